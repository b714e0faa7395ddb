// The owner of GObjects holds exactly the one reference it was given or took, and gives it
// back once.
#include "glibptr/GLibPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Platform::GObjectPtr;

guint CountOf(gpointer object) {
    return G_OBJECT(object)->ref_count;
}

// Whether the object has been finalized, seen through a weak pointer.
struct Watch {
    explicit Watch(GObject* object) : object_(object) {
        g_object_add_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
    }
    ~Watch() {
        if (object_ != nullptr) {
            g_object_remove_weak_pointer(object_, reinterpret_cast<gpointer*>(&object_));
        }
    }
    bool Gone() const { return object_ == nullptr; }

private:
    GObject* object_;
};

TEST(GObjectPtr, AdoptingSinksAFloatingReferenceAndTheLastOwnerFinalizes) {
    auto* object = static_cast<GObject*>(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
    const Watch watch(object);
    {
        GObjectPtr<GObject> owner(object);
        EXPECT_FALSE(g_object_is_floating(object));
        EXPECT_EQ(CountOf(object), 1u);
        GObjectPtr<GObject> moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved.get(), object);
        EXPECT_EQ(CountOf(object), 1u);
        GObjectPtr<GObject> assigned;
        assigned = std::move(moved);
        EXPECT_EQ(CountOf(object), 1u);
        EXPECT_FALSE(watch.Gone());
    }
    EXPECT_TRUE(watch.Gone());
}

TEST(GObjectPtr, RefTakesAReferenceOfItsOwnAndLeavesAFloatingOneToTheCaller) {
    auto* object = static_cast<GObject*>(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
    const Watch watch(object);
    {
        const GObjectPtr<GObject> second = GObjectPtr<GObject>::Ref(object);
        EXPECT_TRUE(g_object_is_floating(object));
        EXPECT_EQ(CountOf(object), 2u);
    }
    EXPECT_EQ(CountOf(object), 1u);
    GObjectPtr<GObject> owner(object);
    owner.Reset();
    EXPECT_TRUE(watch.Gone());
}

TEST(GObjectPtr, AssigningGivesBackTheReferenceHeldBefore) {
    auto* first = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
    auto* second = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
    const Watch firstWatch(first);
    const Watch secondWatch(second);
    GObjectPtr<GObject> owner(first);
    GObjectPtr<GObject> other(second);
    owner.Swap(other);
    EXPECT_EQ(owner.get(), second);
    owner = std::move(other);
    EXPECT_TRUE(secondWatch.Gone());
    EXPECT_FALSE(firstWatch.Gone());
    owner.Reset();
    EXPECT_TRUE(firstWatch.Gone());
}

} // namespace
