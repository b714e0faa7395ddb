// The engine behind the browser control: everything the control needs of a web view. The
// control speaks COM on one side and only this interface on the other, so swapping the engine
// touches one place.
#pragma once

#include "com/PersistStreamInit.h"
#include "kernel/WinTypes.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Platform {

// A navigation the engine refuses to start; the message describes why, for the user.
class NavigationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;

    // Puts the view into the window `parent` (the window an OLE object is activated in) at
    // `position`, in the parent's pixels, and starts the engine's helper processes so the
    // first page doesn't wait for them.
    virtual void Activate(HWND parent, const RECT& position) = 0;
    virtual void SetPosition(const RECT& position) = 0;
    // Takes the view out of its parent; the engine stays usable.
    virtual void Deactivate() = 0;
    // The view's window.
    virtual HWND View() const = 0;

    // Starts a navigation and returns; throws NavigationError when it can't start.
    virtual void Navigate(const std::u16string& url) = 0;
    // True once some navigation has committed: from then on the view holds a document.
    virtual bool HasDocument() const = 0;

    // Resets the current document to an empty one. A document loaded before the engine has
    // read the empty one takes its place, with no load of its own.
    virtual void ResetDocument() = 0;
    // Makes the stream's bytes the current document's HTML. The engine reads the stream at its
    // own pace and keeps a reference to it until it has read it.
    virtual void LoadDocument(IStream* stream) = 0;
};

// A new engine of the kind the build chose (browser/webkit: WebKitGTK).
std::unique_ptr<BrowserEngine> CreateBrowserEngine();

} // namespace Platform
