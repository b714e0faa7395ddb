// IDispatch::Invoke with the exception information turned into EOleException.
#include "vcl/components/DispatchCall.h"
#include "com/ErrorInfo.h"
#include "com/Variant.h"
#include "rtl/Exceptions.h"
#include "rtl/WideString.h"

namespace Platform {

namespace {

AnsiString TakeBstr(BSTR& text) {
    AnsiString narrow = text != nullptr
                            ? AnsiString(WideString(Platform::WideTextView(text, SysStringLen(text))))
                            : AnsiString();
    SysFreeString(text);
    text = nullptr;
    return narrow;
}

[[noreturn]] void RaiseDispatchException(EXCEPINFO& info) {
    if (info.pfnDeferredFillIn != nullptr) {
        info.pfnDeferredFillIn(&info);
    }
    const AnsiString source = TakeBstr(info.bstrSource);
    AnsiString description = TakeBstr(info.bstrDescription);
    const AnsiString helpFile = TakeBstr(info.bstrHelpFile);
    const HRESULT code = info.scode != 0 ? info.scode : DISP_E_EXCEPTION;
    if (description.IsEmpty()) {
        description = SysErrorMessage(static_cast<DWORD>(code));
    }
    throw EOleException(description, code, source, helpFile, static_cast<int>(info.dwHelpContext));
}

// A failure other than DISP_E_EXCEPTION, with the description that the object left in the
// thread's error information, if it says that it leaves one for its dispatch interface.
[[noreturn]] void RaiseDescribedFailure(IDispatch* target, HRESULT status) {
    AnsiString description;
    AnsiString source;
    AnsiString helpFile;
    DWORD helpContext = 0;
    InterfacePtr<ISupportErrorInfo> supports;
    InterfacePtr<IErrorInfo> info;
    if (SUCCEEDED(target->QueryInterface(IID_ISupportErrorInfo,
                                         reinterpret_cast<void**>(&supports))) &&
        supports && supports->InterfaceSupportsErrorInfo(IID_IDispatch) == S_OK &&
        GetErrorInfo(0, &info) == S_OK && info) {
        BSTR text = nullptr;
        if (SUCCEEDED(info->GetDescription(&text))) {
            description = TakeBstr(text);
        }
        if (SUCCEEDED(info->GetSource(&text))) {
            source = TakeBstr(text);
        }
        if (SUCCEEDED(info->GetHelpFile(&text))) {
            helpFile = TakeBstr(text);
        }
        if (FAILED(info->GetHelpContext(&helpContext))) {
            helpContext = 0;
        }
    }
    // An empty description becomes the system's text for the result.
    throw EOleException(description, status, source, helpFile, static_cast<int>(helpContext));
}

} // namespace

void DispatchInvoke(IDispatch* target, DISPID member, WORD flags, std::vector<VARIANT>& arguments,
                    VARIANT* result, DispatchFailure failure) {
    if (target == nullptr) {
        OleError(E_POINTER);
    }
    DISPPARAMS parameters{arguments.empty() ? nullptr : arguments.data(), nullptr,
                          static_cast<UINT>(arguments.size()), 0};
    EXCEPINFO info{};
    UINT argumentError = 0;
    const HRESULT status =
        target->Invoke(member, GUID_NULL, 0, flags, &parameters, result, &info, &argumentError);
    if (status == DISP_E_EXCEPTION) {
        RaiseDispatchException(info);
    }
    // The object should fill the exception information only with DISP_E_EXCEPTION; free
    // whatever it left anyway.
    TakeBstr(info.bstrSource);
    TakeBstr(info.bstrDescription);
    TakeBstr(info.bstrHelpFile);
    if (FAILED(status) && failure == DispatchFailure::Described) {
        RaiseDescribedFailure(target, status);
    }
    OleCheck(status);
}

VARIANT MissingArgument() {
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    return missing;
}

_di_IDispatch TakeDispatchResult(VARIANT& result) {
    if (result.vt == VT_DISPATCH) {
        // The result's reference becomes the pointer's; the variant lets go of it.
        _di_IDispatch dispatch = _di_IDispatch::Adopt(result.pdispVal);
        result.vt = VT_EMPTY;
        result.pdispVal = nullptr;
        return dispatch;
    }
    VariantClear(&result);
    return {};
}

} // namespace Platform
