// A COM object for tests that logs every AddRef and Release under a name.
#pragma once

#include "com/Unknown.h"

#include <string>
#include <vector>

struct ITestThing : IUnknown {
    virtual int STDMETHODCALLTYPE Value() = 0;

protected:
    ~ITestThing() = default;
};
DECLARE_INTERFACE_ID(ITestThing, "{6B1E1A55-1F0B-4C63-9E6B-0D1C2B3A4F50}");

namespace UnitTests {

using CallLog = std::vector<std::string>;

class RecordingObject final : public ITestThing {
public:
    RecordingObject(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_ITestThing) {
            *object = static_cast<ITestThing*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        log_.push_back("AddRef " + name_);
        return ++references_;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        log_.push_back("Release " + name_);
        return --references_;
    }
    int STDMETHODCALLTYPE Value() override { return 7; }

    // Lives on the test's stack; the count only tells whether references balance.
    ULONG References() const { return references_; }

private:
    std::string name_;
    CallLog& log_;
    ULONG references_ = 0;
};

} // namespace UnitTests
