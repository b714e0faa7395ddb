// The stand-in browser DLL's entry points: its class object, its unloading and its
// registration as the browser control's class.
#include "BrowserControl.h"
#include "Recording.h"

#include <exdisp.h>
#include <olectl.h>

#include <new>
#include <string>

namespace Standin {

namespace {

HINSTANCE instance = nullptr;

constexpr wchar_t ClassKey[] = L"CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}";
constexpr wchar_t ServerKey[] = L"CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}\\InprocServer32";

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The one class object lives as long as the DLL; its references are server locks.
    ULONG STDMETHODCALLTYPE AddRef() override {
        ModuleAddRef();
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        ModuleRelease();
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        auto* control = new (std::nothrow) BrowserControl();
        if (control == nullptr) {
            return E_OUTOFMEMORY;
        }
        const HRESULT result = control->QueryInterface(riid, object);
        control->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            ModuleAddRef();
        } else {
            ModuleRelease();
        }
        return S_OK;
    }
};

ClassFactory factory;

HRESULT SetString(HKEY key, const wchar_t* name, const std::wstring& value) {
    const LONG status =
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    return HRESULT_FROM_WIN32(status);
}

} // namespace

HINSTANCE ModuleInstance() {
    return instance;
}

} // namespace Standin

using namespace Standin;

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        instance = module;
        DisableThreadLibraryCalls(module);
    } else if (reason == DLL_PROCESS_DETACH) {
        BrowserControl::UnregisterWindowClass();
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (clsid != CLSID_WebBrowser) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory.QueryInterface(riid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return ModuleInUse() ? S_FALSE : S_OK;
}

// Registers the DLL as the browser control's in-process server, in place of whatever server
// the class had.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return SELFREG_E_CLASS;
    }
    HKEY classKey = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, ClassKey, 0, nullptr, 0, KEY_WRITE, nullptr, &classKey,
                        nullptr) != ERROR_SUCCESS) {
        return SELFREG_E_CLASS;
    }
    HRESULT result = SetString(classKey, nullptr, L"Stand-in browser control for tests");
    RegCloseKey(classKey);
    HKEY serverKey = nullptr;
    if (SUCCEEDED(result) && RegCreateKeyExW(HKEY_CLASSES_ROOT, ServerKey, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &serverKey, nullptr) != ERROR_SUCCESS) {
        result = SELFREG_E_CLASS;
    }
    if (SUCCEEDED(result)) {
        result = SetString(serverKey, nullptr, std::wstring(path, length));
        if (SUCCEEDED(result)) {
            result = SetString(serverKey, L"ThreadingModel", L"Apartment");
        }
        RegCloseKey(serverKey);
    }
    return SUCCEEDED(result) ? S_OK : SELFREG_E_CLASS;
}

// Removes the class's key, whatever server it named: the class is left unregistered.
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    const LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        return SELFREG_E_CLASS;
    }
    return S_OK;
}
