// The smart pointer releases each reference exactly once: copies, moves, swaps, out-arguments
// and exception paths.
#include "com/InterfacePtr.h"
#include "RecordingObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using UnitTests::CallLog;
using UnitTests::RecordingObject;
using Thing = InterfacePtr<ITestThing>;

TEST(InterfacePtr, RawPointerTakesANewReference) {
    CallLog log;
    RecordingObject object("a", log);
    {
        Thing held(&object);
        EXPECT_EQ(object.References(), 1u);
        EXPECT_EQ(held->Value(), 7);
    }
    EXPECT_EQ(log, (CallLog{"AddRef a", "Release a"}));
}

TEST(InterfacePtr, AdoptTakesOverWithoutAddRef) {
    CallLog log;
    RecordingObject object("a", log);
    object.AddRef();
    log.clear();
    { Thing held = Thing::Adopt(&object); }
    EXPECT_EQ(log, (CallLog{"Release a"}));
    EXPECT_EQ(object.References(), 0u);
}

TEST(InterfacePtr, CopyMoveAndSwapBalance) {
    CallLog log;
    RecordingObject a("a", log);
    RecordingObject b("b", log);
    {
        Thing first(&a);
        Thing copy = first;
        Thing moved = std::move(copy);
        EXPECT_FALSE(copy);
        Thing second(&b);
        swap(moved, second);
        EXPECT_EQ(static_cast<ITestThing*>(moved), &b);
        EXPECT_EQ(static_cast<ITestThing*>(second), &a);
        moved = second; // copy-assign over b
        second = std::move(first);
        second = second; // self-assignment keeps the reference
        EXPECT_EQ(a.References(), 2u);
        EXPECT_EQ(b.References(), 0u);
    }
    EXPECT_EQ(a.References(), 0u);
    EXPECT_EQ(b.References(), 0u);
}

TEST(InterfacePtr, AddressOperatorReleasesThenAdoptsTheOutArgument) {
    CallLog log;
    RecordingObject a("a", log);
    RecordingObject b("b", log);
    Thing held(&a);
    ITestThing** slot = &held;
    EXPECT_EQ(a.References(), 0u) << "the old reference goes before the call fills the slot";
    b.AddRef(); // what a call returning an interface does
    *slot = &b;
    held.Clear();
    EXPECT_EQ(b.References(), 0u);
    EXPECT_EQ(log, (CallLog{"AddRef a", "Release a", "AddRef b", "Release b"}));
}

TEST(InterfacePtr, ReleasesInReverseOrderWhenAnExceptionUnwinds) {
    CallLog log;
    RecordingObject first("first", log);
    RecordingObject second("second", log);
    RecordingObject third("third", log);
    EXPECT_THROW(
        {
            Thing a(&first);
            Thing b(&second);
            Thing c(&third);
            throw std::runtime_error("fails half way");
        },
        std::runtime_error);
    EXPECT_EQ(log, (CallLog{"AddRef first", "AddRef second", "AddRef third", "Release third",
                            "Release second", "Release first"}));
}

TEST(InterfacePtr, SupportsQueriesAndReportsFailure) {
    CallLog log;
    RecordingObject object("a", log);
    Thing held(&object);
    InterfacePtr<IUnknown> unknown;
    EXPECT_TRUE(held.Supports(unknown));
    EXPECT_EQ(object.References(), 2u);
    unknown.Clear();
    Thing empty;
    EXPECT_FALSE(empty.Supports(unknown));
    EXPECT_FALSE(unknown);
}

TEST(InterfacePtr, DetachHandsTheReferenceOver) {
    CallLog log;
    RecordingObject object("a", log);
    Thing held(&object);
    ITestThing* raw = held.Detach();
    EXPECT_FALSE(held);
    EXPECT_EQ(object.References(), 1u);
    raw->Release();
}

} // namespace
