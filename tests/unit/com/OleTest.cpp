// Joining OLE, and creating objects by class id with the system's failures.
#include "com/Ole.h"
#include "com/ComObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

constexpr CLSID TestClass = Platform::MakeGuid("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");

class Thing final : public Platform::ComObject<IUnknown> {};

class ClassRegistry : public testing::Test {
protected:
    void SetUp() override {
        Platform::RegisterComClass(TestClass, [](REFIID riid, void** object) {
            IUnknown* created = Platform::NewComObject<Thing>();
            const HRESULT result = created->QueryInterface(riid, object);
            created->Release();
            return result;
        });
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        OleUninitialize();
        Platform::UnregisterComClass(TestClass);
        unsetenv(Platform::UnregisteredClassesVariable);
    }

    HRESULT Create(IUnknown** object) {
        return CoCreateInstance(TestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(object));
    }
};

TEST(OleJoin, FirstJoinIsOkLaterOnesFalseAndLeavesBalance) {
    EXPECT_FALSE(Platform::IsComJoined());
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    OleUninitialize();
    EXPECT_TRUE(Platform::IsComJoined());
    OleUninitialize();
    EXPECT_FALSE(Platform::IsComJoined());
    OleUninitialize(); // an extra leave is ignored
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
}

TEST(OleJoin, IsPerThread) {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    std::thread other([] { EXPECT_FALSE(Platform::IsComJoined()); });
    other.join();
    OleUninitialize();
}

TEST(OleJoin, OnlySingleThreadedApartments) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED | 0x8), E_INVALIDARG);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, 0x8), RPC_E_CHANGED_MODE);
    CoUninitialize();
}

TEST_F(ClassRegistry, CreatesARegisteredClass) {
    const std::size_t live = Platform::LiveComObjects();
    IUnknown* object = nullptr;
    ASSERT_EQ(Create(&object), S_OK);
    EXPECT_EQ(Platform::LiveComObjects(), live + 1);
    object->Release();
    EXPECT_EQ(Platform::LiveComObjects(), live);
}

TEST_F(ClassRegistry, SystemFailures) {
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(CoCreateInstance(Platform::MakeGuid("{00000000-1111-2222-3333-444444444444}"),
                               nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(TestClass, object, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
              E_POINTER);

    for (const char* list :
         {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}",
          "{00000000-0000-0000-0000-000000000001},{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", "*"}) {
        setenv(Platform::UnregisteredClassesVariable, list, 1);
        EXPECT_EQ(Create(&object), REGDB_E_CLASSNOTREG) << list;
    }
    setenv(Platform::UnregisteredClassesVariable, "{00000000-0000-0000-0000-000000000001}", 1);
    ASSERT_EQ(Create(&object), S_OK);
    object->Release();
}

TEST_F(ClassRegistry, NeedsTheJoin) {
    OleUninitialize();
    IUnknown* object = nullptr;
    EXPECT_EQ(Create(&object), CO_E_NOTINITIALIZED);
    std::thread other([this] {
        IUnknown* fromOther = nullptr;
        EXPECT_EQ(Create(&fromOther), CO_E_NOTINITIALIZED);
    });
    other.join();
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
}

TEST_F(ClassRegistry, RefusesAggregation) {
    IUnknown* object = nullptr;
    Thing* outer = Platform::NewComObject<Thing>();
    EXPECT_EQ(CoCreateInstance(TestClass, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CLASS_E_NOAGGREGATION);
    outer->Release();
}

} // namespace
