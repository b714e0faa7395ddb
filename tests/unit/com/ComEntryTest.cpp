// The one rule by which an exception becomes a COM entry's result, for plain entries and for
// automation entries, which describe the failure to their caller.
#include "com/ComEntry.h"
#include "com/Bstr.h"
#include "com/ComObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// What a non-standard exception may be: a thrown value of the program's own.
struct NotAStandardException {};

struct FailureCase {
    const char* name;
    std::function<HRESULT()> work;
    HRESULT entryResult;
    HRESULT automationResult;
    const char16_t* description; // what an automation caller is told; null for nothing
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class Failure : public testing::TestWithParam<FailureCase> {};

TEST_P(Failure, BecomesOneResultAtAPlainEntry) {
    EXPECT_EQ(Platform::ComEntry(GetParam().work), GetParam().entryResult);
}

TEST_P(Failure, BecomesOneResultAndDescriptionAtAnAutomationEntry) {
    EXCEPINFO exception{};
    const HRESULT result = Platform::AutomationEntry(&exception, u"Source", GetParam().work);
    EXPECT_EQ(result, GetParam().automationResult);
    if (GetParam().description == nullptr) {
        EXPECT_EQ(exception.bstrDescription, nullptr);
        EXPECT_EQ(exception.bstrSource, nullptr);
        EXPECT_EQ(exception.scode, 0);
    } else {
        ASSERT_NE(exception.bstrDescription, nullptr);
        EXPECT_EQ(std::u16string(exception.bstrDescription), GetParam().description);
        ASSERT_NE(exception.bstrSource, nullptr);
        EXPECT_EQ(std::u16string(exception.bstrSource), u"Source");
        EXPECT_EQ(exception.scode, E_FAIL);
    }
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
}

TEST_P(Failure, NeedsNoPlaceForTheDescription) {
    EXPECT_EQ(Platform::AutomationEntry(nullptr, u"Source", GetParam().work),
              GetParam().automationResult);
}

// A COM object whose constructor fails for some reason other than memory.
class Unmakeable final : public Platform::ComObject<IUnknown> {
public:
    Unmakeable() { throw std::runtime_error("no"); }
};

INSTANTIATE_TEST_SUITE_P(
    Exceptions, Failure,
    testing::Values(
        FailureCase{"NoneTheWorksOwnResultPasses", [] { return S_FALSE; }, S_FALSE, S_FALSE,
                    nullptr},
        FailureCase{"NoneTheWorksOwnFailurePasses", [] { return E_NOTIMPL; }, E_NOTIMPL, E_NOTIMPL,
                    nullptr},
        FailureCase{"FailedAllocation", []() -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY,
                    E_OUTOFMEMORY, nullptr},
        FailureCase{"ArrayTooLongToAllocate",
                    []() -> HRESULT { throw std::bad_array_new_length(); }, E_OUTOFMEMORY,
                    E_OUTOFMEMORY, nullptr},
        FailureCase{"RuntimeError",
                    []() -> HRESULT { throw std::runtime_error("The address is not valid"); },
                    E_FAIL, DISP_E_EXCEPTION, u"The address is not valid"},
        FailureCase{
            "LogicErrorWithUtf8Text",
            []() -> HRESULT { throw std::logic_error("The address \"caf\xC3\xA9\" is not valid"); },
            E_FAIL, DISP_E_EXCEPTION, u"The address \"caf\u00E9\" is not valid"},
        FailureCase{"ObjectsConstructorFailsForAnotherReason",
                    []() -> HRESULT {
                        Platform::NewComObject<Unmakeable>();
                        return S_OK;
                    },
                    E_FAIL, DISP_E_EXCEPTION, u"no"},
        FailureCase{"NotAStandardException", []() -> HRESULT { throw NotAStandardException(); },
                    E_FAIL, E_FAIL, nullptr},
        FailureCase{"AnInteger", []() -> HRESULT { throw 42; }, E_FAIL, E_FAIL, nullptr}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(NewComObject, AnswersNullForAFailedAllocationOnly) {
    struct Huge final : Platform::ComObject<IUnknown> {
        static void* operator new(std::size_t) { throw std::bad_alloc(); }
        static void operator delete(void* memory) { ::operator delete(memory); }
    };
    EXPECT_EQ(Platform::NewComObject<Huge>(), nullptr);
    EXPECT_THROW(Platform::NewComObject<Unmakeable>(), std::runtime_error);
    EXPECT_EQ(Platform::LiveComObjects(), 0u);
}

} // namespace
