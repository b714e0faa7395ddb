// Automation calls: what reaches IDispatch::Invoke, and how its failures come back.
#include "vcl/components/DispatchCall.h"
#include "com/ComObject.h"
#include "com/ErrorInfo.h"
#include "com/Variant.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Target final : public Platform::ComObject<IDispatch> {
public:
    using Answer = std::function<HRESULT(DISPPARAMS*, VARIANT*, EXCEPINFO*)>;
    explicit Target(Answer answer) : answer_(std::move(answer)) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* info,
                                     UINT*) override {
        this->member = member;
        this->locale = locale;
        this->flags = flags;
        nullIid = riid == GUID_NULL;
        return answer_(parameters, result, info);
    }
    using ComObject::References;

    DISPID member = 0;
    LCID locale = 99;
    WORD flags = 0;
    bool nullIid = false;

private:
    Answer answer_;
};

InterfacePtr<Target> Make(Target::Answer answer) {
    return InterfacePtr<Target>::Adopt(Platform::NewComObject<Target>(std::move(answer)));
}

TEST(DispatchInvoke, PassesTheArgumentsLocaleZeroAndNoNames) {
    UINT count = 0;
    VARTYPE first = VT_EMPTY;
    auto target = Make([&](DISPPARAMS* parameters, VARIANT*, EXCEPINFO*) {
        count = parameters->cArgs;
        first = parameters->rgvarg[0].vt;
        EXPECT_EQ(parameters->cNamedArgs, 0u);
        EXPECT_EQ(parameters->rgdispidNamedArgs, nullptr);
        return S_OK;
    });
    std::vector<VARIANT> arguments{Platform::MissingArgument(), Platform::MissingArgument()};
    Platform::DispatchInvoke(target, 7, DISPATCH_METHOD, arguments, nullptr);
    EXPECT_EQ(target->member, 7);
    EXPECT_EQ(target->locale, 0u);
    EXPECT_EQ(target->flags, DISPATCH_METHOD);
    EXPECT_TRUE(target->nullIid);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(first, VT_ERROR);
    EXPECT_EQ(arguments[0].scode, DISP_E_PARAMNOTFOUND);
}

struct FailureCase {
    const char* name;
    std::function<HRESULT(EXCEPINFO*)> fail;
    bool described; // EOleException rather than EOleSysError
    AnsiString message;
    HRESULT code;
    AnsiString source;
    AnsiString helpFile;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class DispatchFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(DispatchFailure, RaisesWhatTheObjectSaid) {
    const FailureCase& c = GetParam();
    auto target = Make([&](DISPPARAMS*, VARIANT*, EXCEPINFO* info) { return c.fail(info); });
    std::vector<VARIANT> none;
    try {
        Platform::DispatchInvoke(target, 1, DISPATCH_METHOD, none, nullptr);
        FAIL() << "nothing raised";
    } catch (const EOleException& e) {
        EXPECT_TRUE(c.described);
        EXPECT_EQ(e.Message, c.message);
        EXPECT_EQ(e.ErrorCode, c.code);
        EXPECT_EQ(e.Source, c.source);
        EXPECT_EQ(e.HelpFile, c.helpFile);
    } catch (const EOleSysError& e) {
        EXPECT_FALSE(c.described);
        EXPECT_EQ(e.Message, c.message);
        EXPECT_EQ(e.ErrorCode, c.code);
    }
}

HRESULT Deferred(EXCEPINFO* info) {
    info->bstrDescription = SysAllocString(u"Filled in later");
    info->scode = E_ABORT;
    return S_OK;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DispatchFailure,
    testing::Values(FailureCase{"Described",
                                [](EXCEPINFO* info) {
                                    info->bstrDescription = SysAllocString(u"The page said no");
                                    info->bstrSource = SysAllocString(u"Browser");
                                    info->bstrHelpFile = SysAllocString(u"browser.hlp");
                                    info->scode = E_ACCESSDENIED;
                                    return DISP_E_EXCEPTION;
                                },
                                true, "The page said no", E_ACCESSDENIED, "Browser", "browser.hlp"},
                    FailureCase{"Undescribed",
                                [](EXCEPINFO* info) {
                                    info->scode = E_ACCESSDENIED;
                                    return DISP_E_EXCEPTION;
                                },
                                true, "Access is denied", E_ACCESSDENIED, "", ""},
                    FailureCase{"DeferredFillIn",
                                [](EXCEPINFO* info) {
                                    info->pfnDeferredFillIn = Deferred;
                                    return DISP_E_EXCEPTION;
                                },
                                true, "Filled in later", E_ABORT, "", ""},
                    FailureCase{"PlainFailure", [](EXCEPINFO*) { return DISP_E_MEMBERNOTFOUND; },
                                false, "Member not found", DISP_E_MEMBERNOTFOUND, "", ""},
                    FailureCase{"FailureThatLeftStrings",
                                [](EXCEPINFO* info) {
                                    info->bstrSource = SysAllocString(u"stray");
                                    return E_FAIL;
                                },
                                false, "Unspecified error", E_FAIL, "", ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The description an object leaves in the thread's error information.
class LeftError final : public Platform::ComObject<IErrorInfo> {
public:
    HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) override {
        *guid = GUID_NULL;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) override {
        *source = SysAllocString(u"Browser");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) override {
        *description = SysAllocString(u"The address is not allowed");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* helpFile) override {
        *helpFile = SysAllocString(u"browser.hlp");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* context) override {
        *context = 7;
        return S_OK;
    }
};

// An object that fails with `result`, leaving error information first when `leaves`, and
// saying that it leaves some when `says`.
class FailingTarget final : public Platform::ComObject<IDispatch, ISupportErrorInfo> {
public:
    FailingTarget(HRESULT result, bool leaves, bool says)
        : result_(result), leaves_(leaves), says_(says) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                     EXCEPINFO* info, UINT*) override {
        if (leaves_) {
            const auto left = InterfacePtr<LeftError>::Adopt(Platform::NewComObject<LeftError>());
            SetErrorInfo(0, left);
        }
        if (result_ == DISP_E_EXCEPTION) {
            info->bstrDescription = SysAllocString(u"The page said no");
            info->scode = E_ACCESSDENIED;
        }
        return result_;
    }
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override {
        return says_ && riid == IID_IDispatch ? S_OK : S_FALSE;
    }

private:
    HRESULT result_;
    bool leaves_;
    bool says_;
};

struct DescribedCase {
    const char* name;
    HRESULT result;
    bool leaves;
    bool says;
    AnsiString message;
    HRESULT code;
    AnsiString source;
};

void PrintTo(const DescribedCase& c, std::ostream* out) {
    *out << c.name;
}

class DescribedFailure : public testing::TestWithParam<DescribedCase> {};

TEST_P(DescribedFailure, EveryFailureRaisesEOleExceptionWithTheBestDescription) {
    const DescribedCase& c = GetParam();
    const auto target = InterfacePtr<FailingTarget>::Adopt(
        Platform::NewComObject<FailingTarget>(c.result, c.leaves, c.says));
    std::vector<VARIANT> none;
    try {
        Platform::DispatchInvoke(target, 1, DISPATCH_METHOD, none, nullptr,
                                 Platform::DispatchFailure::Described);
        FAIL() << "nothing raised";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message, c.message);
        EXPECT_EQ(e.ErrorCode, c.code);
        EXPECT_EQ(e.Source, c.source);
    } catch (const Exception& e) {
        ADD_FAILURE() << "not an EOleException: " << e.Message.c_str();
    }
    // The error information is taken, or left to the next caller only where the object said
    // it leaves none, as with any call.
    IErrorInfo* left = nullptr;
    GetErrorInfo(0, &left);
    if (left != nullptr) {
        left->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DescribedFailure,
    testing::Values(
        DescribedCase{"ExceptionInformation", DISP_E_EXCEPTION, false, false, "The page said no",
                      E_ACCESSDENIED, ""},
        DescribedCase{"ErrorInformation", E_ACCESSDENIED, true, true,
                      "The address is not allowed", E_ACCESSDENIED, "Browser"},
        DescribedCase{"NoDescription", E_ACCESSDENIED, false, true, "Access is denied",
                      E_ACCESSDENIED, ""},
        // Error information that the object does not vouch for is another call's.
        DescribedCase{"UnclaimedErrorInformation", E_FAIL, true, false, "Unspecified error",
                      E_FAIL, ""},
        DescribedCase{"NoSystemText", static_cast<HRESULT>(0x80041234), false, false,
                      "OLE error 80041234", static_cast<HRESULT>(0x80041234), ""}),
    [](const testing::TestParamInfo<DescribedCase>& info) { return info.param.name; });

TEST(DispatchResult, TakesOverTheReferenceOnce) {
    auto document = Make([](DISPPARAMS*, VARIANT*, EXCEPINFO*) { return S_OK; });
    ASSERT_EQ(document->References(), 1u);
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_DISPATCH;
    result.pdispVal = document;
    document->AddRef(); // what the callee hands over
    {
        const _di_IDispatch taken = Platform::TakeDispatchResult(result);
        EXPECT_EQ(static_cast<IDispatch*>(taken), static_cast<IDispatch*>(document));
        EXPECT_EQ(result.vt, VT_EMPTY);
        EXPECT_EQ(document->References(), 2u);
    }
    EXPECT_EQ(document->References(), 1u);

    VariantInit(&result);
    result.vt = VT_DISPATCH;
    result.pdispVal = nullptr;
    EXPECT_FALSE(Platform::TakeDispatchResult(result));
    result.vt = VT_BSTR;
    result.bstrVal = SysAllocString(u"not a document");
    EXPECT_FALSE(Platform::TakeDispatchResult(result));
    EXPECT_EQ(result.vt, VT_EMPTY) << "other results are freed";
}

} // namespace
