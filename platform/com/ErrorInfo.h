// Error information: the description an object leaves for the thread when a call fails, for
// the caller to read (IErrorInfo), and the object's word that it leaves one (ISupportErrorInfo).
#pragma once

#include "com/Bstr.h"
#include "com/Unknown.h"

struct IErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* helpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

DECLARE_INTERFACE_ID(IErrorInfo, "{1CF2B120-547D-101B-8E65-08002B2BD119}");

struct ISupportErrorInfo : IUnknown {
    // S_OK when the object leaves error information for failures of the interface's calls.
    virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

DECLARE_INTERFACE_ID(ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}");

// The thread's error information: set by a failing object, taken (and cleared) by the caller.
// GetErrorInfo answers S_FALSE with null when there is none. The reserved arguments are 0.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info);
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);
