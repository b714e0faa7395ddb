// A stand-in for the browser control, registered under CLSID_WebBrowser: it records what the
// container asks of it, and can be told to lack interfaces or refuse sizes, to force the
// container's failure paths. It is a COM object of the tests' own, the same on both backends;
// only the window it shows itself in is the toolkit's (ToolkitTesting.h).
#pragma once

#include <ole2.h>

#include "browser/WebBrowserIds.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GuiTests {

struct FakeControlOptions {
    bool inPlaceObject = true; // offers IOleInPlaceObject
    bool persistence = true;   // offers IPersistStreamInit
    bool events = true;        // offers the DWebBrowserEvents2 connection point
    DWORD miscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT;
    // What SetExtent answers; the extent is kept only when it succeeds.
    HRESULT setExtentResult = S_OK;
    // When set, GetExtent reports this instead of the last extent set.
    bool reportOwnExtent = false;
    SIZEL ownExtent{0, 0};
    // Answers IDispatch::Invoke; DISP_E_MEMBERNOTFOUND when empty.
    std::function<HRESULT(DISPID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*)> invoke;
};

struct FakeControlLog {
    std::vector<std::string> calls;
    std::vector<BYTE> loaded;        // what Load read from its stream
    std::vector<SIZEL> extents;      // every SetExtent asked for, refused ones too
    std::vector<RECT> objectRects;   // every SetObjectRects
    HWND activationParent = nullptr; // DoVerb's window
    RECT activationRect{};
    bool siteGiven = false; // a non-null client site arrived
    int created = 0;
    int destroyed = 0;
    int sinksHeld = 0; // advised sinks not yet unadvised
    // Set while an object shows itself: its focusable window in the container's window, and
    // the window that one sits in.
    HWND window = nullptr;
    HWND windowParent = nullptr;

    bool Called(const std::string& call) const;
    // The calls, kept only if they are in `wanted`, in order.
    std::vector<std::string> Only(const std::vector<std::string>& wanted) const;
};

// Registers the fake under CLSID_WebBrowser, over the system's own control; every object it
// makes shares `options` and `log`, which must outlive them. COM must be joined.
void RegisterFakeBrowser(FakeControlOptions& options, FakeControlLog& log);
// Gives the class back to the system's own control.
void UnregisterFakeBrowser();

} // namespace GuiTests
