// The units' start-up and shutdown steps: registration order, reverse shutdown, and only for
// the units that started.
#include "vcl/startup/UnitSections.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// At namespace scope because the steps below are plain functions without captures. It is defined
// above the UnitSections objects, and objects in one source file are constructed in the order of
// their definitions.
std::vector<std::string> steps;
bool failSecond = false;
bool failFinalization = false;

void InitFirst() {
    steps.push_back("init first");
}
void FinFirst() {
    steps.push_back("fin first");
}
void InitSecond() {
    // Throws before it records anything, so a failed start leaves no entry in steps.
    if (failSecond) {
        throw std::runtime_error("second failed");
    }
    steps.push_back("init second");
}
void FinSecond() {
    // Records before it may throw, so steps shows that the finalization ran even when it failed.
    steps.push_back("fin second");
    if (failFinalization) {
        throw std::runtime_error("second's finalization failed");
    }
}
void InitThird() {
    steps.push_back("init third");
}

// The order of these three definitions is the registration order the tests expect.
UnitSections First("First", InitFirst, FinFirst);
UnitSections Second("Second", InitSecond, FinSecond);
UnitSections Third("Third", InitThird); // no finalization

class Units : public testing::Test {
protected:
    void SetUp() override {
        steps.clear();
        failSecond = false;
        failFinalization = false;
    }
    // A test that stopped halfway could leave units started for the next one, so they are finished
    // here. The flag is cleared first to keep the second unit from throwing again.
    void TearDown() override {
        failFinalization = false;
        try {
            Platform::RunUnitFinalizations();
        } catch (...) {
        }
    }
};

TEST_F(Units, StartInRegistrationOrderAndFinishInReverse) {
    Platform::RunUnitInitializations();
    Platform::RunUnitInitializations(); // each runs once
    Platform::RunUnitFinalizations();
    Platform::RunUnitFinalizations();
    EXPECT_EQ(steps, (std::vector<std::string>{"init first", "init second", "init third",
                                               "fin second", "fin first"}));
}

// The second unit threw, so it does not count as started and the third is not tried: only the
// first has something to finish.
TEST_F(Units, AFailedStartStopsTheRestAndOnlyStartedUnitsFinish) {
    failSecond = true;
    EXPECT_THROW(Platform::RunUnitInitializations(), std::runtime_error);
    Platform::RunUnitFinalizations();
    EXPECT_EQ(steps, (std::vector<std::string>{"init first", "fin first"}));
}

// The second unit's failure reaches the caller, yet "fin first" is still recorded after it.
TEST_F(Units, EveryUnitFinishesEvenAfterAFailure) {
    Platform::RunUnitInitializations();
    failFinalization = true;
    EXPECT_THROW(Platform::RunUnitFinalizations(), std::runtime_error);
    EXPECT_EQ(steps, (std::vector<std::string>{"init first", "init second", "init third",
                                               "fin second", "fin first"}));
}

} // namespace
