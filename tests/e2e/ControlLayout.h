// The main window's controls as the system keeps them (on Windows, where each is a window of
// its own), and the layout's arrangement of them: the pane, the memo right of it at its top,
// the button below the memo, and the window's scroll bars showing exactly while the controls
// reach beyond the client area.
#pragma once

#include "Driver.h"

#include <gtest/gtest.h>

namespace EndToEnd {

// The window's style bits for its scroll bars.
inline constexpr std::uint32_t HorizontalBar = 0x00100000; // WS_HSCROLL
inline constexpr std::uint32_t VerticalBar = 0x00200000;   // WS_VSCROLL

struct ControlPlaces {
    WindowFacts window;
    Control pane;
    Control memo;
    Control button;
    bool horizontalBar = false;
    bool verticalBar = false;
};

inline ControlPlaces PlacesOf(Driver& driver, WindowId window) {
    ControlPlaces places;
    places.window = driver.FactsOf(window);
    places.pane = driver.ControlOf(window, "OleControlSite");
    places.memo = driver.ControlOf(window, "Edit");
    places.button = driver.ControlOf(window, "Button");
    places.horizontalBar = (places.window.style & HorizontalBar) != 0;
    places.verticalBar = (places.window.style & VerticalBar) != 0;
    return places;
}

inline std::string Describe(const ControlPlaces& places) {
    return "client " + Describe(places.window.client) + ", pane " + Describe(places.pane.place) +
           ", memo " + Describe(places.memo.place) + ", button " + Describe(places.button.place) +
           ", bars " + (places.horizontalBar ? "h" : "-") + (places.verticalBar ? "v" : "-");
}

// The arrangement, relative to the pane, which the layout puts at the origin of the scrolled
// area.
inline void ExpectArrangement(const ControlPlaces& places) {
    const Rect& pane = places.pane.place;
    const Rect& memo = places.memo.place;
    const Rect& button = places.button.place;
    EXPECT_TRUE(memo.y == pane.y && memo.x >= pane.x + pane.width)
        << "the memo is not right of the pane at its top: " << Describe(places);
    EXPECT_TRUE(button.y >= memo.y + memo.height && button.x >= memo.x &&
                button.x + button.width <= memo.x + memo.width)
        << "the button is not below the memo: " << Describe(places);
    const int right = memo.x + memo.width - pane.x;
    const int bottom = pane.height;
    EXPECT_EQ(places.horizontalBar, right > places.window.client.width)
        << "controls " << right << " wide: " << Describe(places);
    EXPECT_EQ(places.verticalBar, bottom > places.window.client.height)
        << "controls " << bottom << " high: " << Describe(places);
}

// A click in the middle of the control, as a user aims.
inline void ClickControl(Driver& driver, WindowId window, const Control& control) {
    driver.Click(window, control.place.x + control.place.width / 2,
                 control.place.y + control.place.height / 2);
}

} // namespace EndToEnd
