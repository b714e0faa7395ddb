// Per-thread join counting and the class registry behind CoCreateInstance.
#include "com/Ole.h"
#include "com/ComEntry.h"
#include "com/ComObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace {

thread_local int joinCount = 0;

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const {
        return std::memcmp(&a, &b, sizeof(GUID)) < 0;
    }
};

std::mutex registryMutex;
std::map<CLSID, Platform::ClassFactory, GuidLess>& Registry() {
    static std::map<CLSID, Platform::ClassFactory, GuidLess> classes;
    return classes;
}

bool IsUnregisteredBySystem(REFCLSID clsid) {
    const char* list = std::getenv(Platform::UnregisteredClassesVariable);
    if (list == nullptr) {
        return false;
    }
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(",; ");
        const std::string_view item = rest.substr(0, end);
        if (item == "*" || Platform::ParseGuid(item) == clsid) {
            return true;
        }
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return false;
}

void Trace(const char* event) {
    const char* path = std::getenv(Platform::TraceFileVariable);
    if (path == nullptr || *path == '\0') {
        return;
    }
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s live-objects=%zu\n", event, Platform::LiveComObjects());
        std::fclose(file);
    }
}

HRESULT Join(const char* how) {
    ++joinCount;
    Trace(how);
    return joinCount == 1 ? S_OK : S_FALSE;
}

void Leave(const char* how) {
    if (joinCount == 0) {
        return;
    }
    Trace(how);
    --joinCount;
}

} // namespace

HRESULT WINAPI OleInitialize(LPVOID) {
    return Join("OleInitialize");
}

void WINAPI OleUninitialize() {
    Leave("OleUninitialize");
}

HRESULT WINAPI CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

HRESULT WINAPI CoInitializeEx(LPVOID, DWORD coInit) {
    // Every thread here is a single-threaded apartment.
    if (coInit & ~COINIT_APARTMENTTHREADED) {
        return joinCount > 0 ? RPC_E_CHANGED_MODE : E_INVALIDARG;
    }
    return Join("CoInitialize");
}

void WINAPI CoUninitialize() {
    Leave("CoUninitialize");
}

HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid,
                                LPVOID* object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (joinCount == 0) {
        return CO_E_NOTINITIALIZED;
    }
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    if ((context & CLSCTX_SERVER) == 0 || IsUnregisteredBySystem(clsid)) {
        return REGDB_E_CLASSNOTREG;
    }
    // The class's factory is a COM entry of its own, and copying it may allocate.
    return Platform::ComEntry([&] {
        Platform::ClassFactory factory;
        {
            std::lock_guard lock(registryMutex);
            const auto found = Registry().find(clsid);
            if (found == Registry().end()) {
                return REGDB_E_CLASSNOTREG;
            }
            factory = found->second;
        }
        return factory(riid, object);
    });
}

namespace Platform {

void RegisterComClass(REFCLSID clsid, ClassFactory factory) {
    std::lock_guard lock(registryMutex);
    Registry()[clsid] = std::move(factory);
}

void UnregisterComClass(REFCLSID clsid) {
    std::lock_guard lock(registryMutex);
    Registry().erase(clsid);
}

bool IsComJoined() {
    return joinCount > 0;
}

} // namespace Platform
