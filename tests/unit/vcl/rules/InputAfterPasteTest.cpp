// A click made while a paste is on its way is carried out once the paste has landed, in the
// order the clicks came; with no paste on its way it goes through at once.
#include "vcl/rules/InputAfterPaste.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Platform::InputAfterPaste;

// Runs what the barrier lets through, as a backend does.
void RunAll(const std::vector<std::function<void()>>& ready) {
    for (const std::function<void()>& input : ready) {
        input();
    }
}

TEST(InputAfterPaste, AClickWithNoPasteOnItsWayIsNotHeld) {
    InputAfterPaste order;
    std::string ran;
    EXPECT_FALSE(order.Held(&order, [&] { ran += "a"; }));
    EXPECT_EQ(ran, "") << "the caller carries it out itself, at once";
    EXPECT_FALSE(order.PastePending());
}

TEST(InputAfterPaste, ClicksDuringAPasteFollowItInTheirOrder) {
    InputAfterPaste order;
    std::string ran;
    order.PasteStarted();
    EXPECT_TRUE(order.PastePending());
    EXPECT_TRUE(order.Held(&order, [&] { ran += "a"; }));
    EXPECT_TRUE(order.Held(&order, [&] { ran += "b"; }));
    EXPECT_EQ(ran, "");
    RunAll(order.PasteLanded());
    EXPECT_EQ(ran, "ab");
    EXPECT_FALSE(order.PastePending());
    EXPECT_FALSE(order.Held(&order, [&] { ran += "c"; })) << "nothing is on its way any more";
}

TEST(InputAfterPaste, ClicksWaitForEveryPasteOnItsWay) {
    InputAfterPaste order;
    std::string ran;
    order.PasteStarted();
    order.PasteStarted();
    EXPECT_TRUE(order.Held(&order, [&] { ran += "a"; }));
    EXPECT_TRUE(order.PasteLanded().empty()) << "the second paste is still on its way";
    EXPECT_TRUE(order.Held(&order, [&] { ran += "b"; }));
    RunAll(order.PasteLanded());
    EXPECT_EQ(ran, "ab");
}

TEST(InputAfterPaste, AGoingOwnersClicksAreDropped) {
    InputAfterPaste order;
    std::string ran;
    const int going = 0;
    const int staying = 0;
    order.PasteStarted();
    order.Held(&going, [&] { ran += "a"; });
    order.Held(&staying, [&] { ran += "b"; });
    order.Forget(&going);
    RunAll(order.PasteLanded());
    EXPECT_EQ(ran, "b");
}

TEST(InputAfterPaste, APasteThatNeverStartedCannotLand) {
    InputAfterPaste order;
    EXPECT_THROW(order.PasteLanded(), std::logic_error);
}

} // namespace
