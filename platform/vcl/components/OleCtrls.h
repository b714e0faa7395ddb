// OLE controls: controls whose content is a COM object that draws itself in a window of the
// form, its in-place activation and its size in HIMETRIC units.
#pragma once

#include "com/Dispatch.h"
#include "com/OleControl.h"
#include "vcl/components/ControlWindows.h"
#include "vcl/components/Controls.h"

#include <memory>
#include <vector>

class TOleControl : public TWinControl {
public:
    ~TOleControl() override;

    // Resizing tells the object its new extent first; an object that refuses keeps the
    // control at its size.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The state the object loads when its window is made, as the layout stores it.
    const std::vector<BYTE>& GetControlData() const { return controlData_; }
    void SetControlData(const std::vector<BYTE>& data) { controlData_ = data; }

    _di_IOleObject GetOleObject() const { return oleObject_; }
    // The object's automation interface.
    _di_IDispatch GetControlDispatch() const;
    // What IOleObject::GetMiscStatus reported at creation (OLEMISC_...).
    DWORD GetMiscStatus() const { return miscStatus_; }

    // The object's own view does: the browser engine's, once its page has no further element
    // for Tab.
    bool GivesFocusAwayItself() const override { return true; }
    const Platform::PropertyTable& StoredProperties() const override;

protected:
    // Creates the object of class `clsid` (an unregistered class raises EOleSysError). Its
    // events are connected through `eventsIid` once it is activated.
    __fastcall TOleControl(TComponent* AOwner, REFCLSID clsid, REFIID eventsIid);

    // Loads the stored state, connects the events, and activates the object in place.
    void CreateWnd() override;

private:
    void SetSite();
    void LoadControlData();
    void ConnectEvents();
    void AdoptReportedExtent();
    void SetObjectRects();
    // Undoes whatever activation got done; never raises.
    void DestroyControl() noexcept;

    CLSID clsid_;
    IID eventsIid_;
    // The window the object is activated in; the object puts its own window into it.
    std::unique_ptr<Platform::OleSiteWindow> siteWindow_;
    std::vector<BYTE> controlData_;
    DWORD miscStatus_ = 0;
    _di_IOleObject oleObject_;
    _di_IOleClientSite site_;
    _di_IOleInPlaceObject inPlaceObject_;
    _di_IConnectionPoint eventPoint_;
    DWORD eventCookie_ = 0;
    bool siteSet_ = false;
};
