// What the component tests ask of the toolkit under the components, beyond the components'
// own toolkit-free headers: driving the message loop, pressing keys, and looking at the
// windows as the user sees them. Each backend implements it (gtk/, win32/), so that one test
// source runs on both; what a backend can't show, a test skips there with the reason.
#pragma once

#include <ole2.h>

#include "vcl/rules/MessageBoxes.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class TButton;
class TControl;
class TCustomForm;
class TMemo;

namespace ComponentTests {

using namespace std::chrono_literals;

// The toolkit's name, for the reasons a test gives when it skips: "GTK" or "Win32".
const char* ToolkitName();
// Whether the system is Wine, whose own controls differ from Windows' in places.
bool UnderWine();

// Starts the toolkit for a test program; false, with the reason printed, when it can't.
bool StartToolkitForTests(int& argc, char**& argv);

// Handles messages until `done` answers true or `timeout` passes; answers whether `done` came
// true.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
// Handles messages for the given time.
void RunFor(std::chrono::milliseconds duration);

// A timer that fires in any message loop of the thread, a message box's own among them, every
// `interval` while `tick` answers true; it stops when it goes.
class Timer {
public:
    Timer(std::chrono::milliseconds interval, std::function<bool()> tick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Registers `factory` as the maker of the class's objects in this process, over whatever the
// system has registered; Unregister gives the system's back. COM must be joined.
void RegisterClassFactory(REFCLSID clsid, std::function<HRESULT(REFIID, void**)> factory);
void UnregisterClassFactory(REFCLSID clsid);
// Whether the thread is joined to COM, where the program alone decides that.
std::optional<bool> ComJoined();

// A window an OLE object makes for itself in its container's window, as a browser control
// puts its view there: focusable, and sized by the object.
class ObjectWindow {
public:
    ObjectWindow(HWND parent, const RECT& position);
    ~ObjectWindow();
    ObjectWindow(const ObjectWindow&) = delete;
    ObjectWindow& operator=(const ObjectWindow&) = delete;

    HWND Handle() const;
    // The window it sits in now; null once it has been taken out.
    HWND Parent() const;
    void SetSize(int width, int height);

    struct State;

private:
    std::unique_ptr<State> state_;
};

// A place and size, in pixels: a control's in its form's client area as it shows, a window's
// on the screen.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};
std::ostream& operator<<(std::ostream& out, const Placement& placement);

// Where the control shows in its form's client area, moved by any scrolling: what the user
// sees, not what the control stores.
Placement PlacementOf(TControl& control);
// The form's window on the screen, the window manager's frame included.
Placement FrameOf(TCustomForm& form);

// Whether the toolkit has been asked to show the form's window.
bool IsShowing(TCustomForm& form);
// Whether the window is on the screen: shown, and neither minimised nor withdrawn.
bool IsOnScreen(TCustomForm& form);
bool IsMaximized(TCustomForm& form);
bool IsMinimized(TCustomForm& form);
// The title bar's text, in UTF-8.
std::string TitleOf(TCustomForm& form);
// The name the desktop shows for the program; nothing where the toolkit keeps none.
std::optional<std::string> ProgramDisplayName();

// Shows the form and waits until its window is on screen and drawn; false when it isn't.
[[nodiscard]] bool ShowAndWait(TCustomForm& form);
// Waits until the window has been drawn once more, after everything asked of it before.
[[nodiscard]] bool WaitForDrawing(TCustomForm& form);
// Resizes the window's client area, scroll bars included, and waits until it is laid out.
[[nodiscard]] bool ResizeClientAndWait(TCustomForm& form, int width, int height);
// Whether a window manager runs; the tests that need one wait for it.
bool HasWindowManager();

// What the window manager sends when the user closes the window (its close button, Alt+F4).
void RequestClose(TCustomForm& form);
// Asks the window manager itself, from outside the program, to close the window, as a task
// bar's Close does; false when the request could not be made.
bool CloseFromWindowManager(TCustomForm& form);
// What Close on the program's task-bar button sends, where the button belongs to the
// application rather than to the form; false when the request could not be made.
bool CloseFromTaskBar(TCustomForm& form);

enum class Key { Tab, Return, Escape, Space, C };
// Presses and releases the key in the form's window, as the keyboard would deliver it: to the
// control with the focus, through the toolkit's own key handling.
void SendKey(TCustomForm& form, Key key, bool shift = false);
// Turns the mouse wheel by one notch over the form's client area.
enum class WheelTurn { Up, Down, Left, Right };
void TurnWheel(TCustomForm& form, WheelTurn turn);

// Presses the button as a click of the mouse would.
void PressButton(TButton& button);
// Whether the button is the window's default one, which Enter presses.
bool IsDefaultButton(TButton& button);
// Counts the times the button starts being pressed, by any means, while it lives.
class ButtonPressWatch {
public:
    explicit ButtonPressWatch(TButton& button);
    ~ButtonPressWatch();
    ButtonPressWatch(const ButtonPressWatch&) = delete;
    ButtonPressWatch& operator=(const ButtonPressWatch&) = delete;
    int Count() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// What the memo shows, in UTF-8 with "\n" for each line break.
std::string ShownText(TMemo& memo);
// Puts the text into the memo as the user's typing or pasting would, UTF-8 with "\n" for each
// line break, in place of what it held.
void TypeText(TMemo& memo, const std::string& utf8);
// Types the text, UTF-8 without line breaks, at the memo's cursor, one character at a time as
// the keyboard delivers typed characters to the focused memo.
void TypeCharacters(TMemo& memo, const std::string& utf8);
// Pastes the text, UTF-8 without line breaks, at the memo's cursor from the clipboard, as the
// user's Ctrl+V does; false when the clipboard could not take it or the paste did not come.
[[nodiscard]] bool PasteText(TMemo& memo, const std::string& utf8);
// Puts the cursor at the end of the memo's text.
void MoveCursorToEnd(TMemo& memo);
// Whether the memo shows more lines on screen than its text has: a line wrapped.
bool ShowsWrappedLines(TMemo& memo);
// How the memo looks and takes keys.
struct MemoLook {
    bool wordWrap = false;
    bool horizontalBar = false;
    bool verticalBar = false;
    bool sunkenBorder = false;
    bool tabIsText = false;
    bool selectionHiddenUnfocused = false;
};
MemoLook LookOf(TMemo& memo);

// The colour of the pixel at the point of the form's client area as the window draws it,
// 0xRRGGBB; nothing where it can't be read.
std::optional<unsigned> ClientPixelOf(TCustomForm& form, int x, int y);
// What the system, or on GTK the theme, paints the button face and a window's background in,
// 0xRRGGBB.
unsigned ButtonFaceColor();
unsigned WindowBackgroundColor();

// The form's own scroll bars.
struct ClientBars {
    bool horizontal = false;
    bool vertical = false;
    int x = 0;         // how far it is scrolled
    int y = 0;
    int thickness = 0; // of a bar
};
ClientBars BarsOf(TCustomForm& form);
// Scrolls the form's client area as its scroll bars' thumbs would.
void ScrollClientTo(TCustomForm& form, int x, int y);

// The size in pixels of the characters of the font the control draws its text in.
int FontPixelsOf(TControl& control);
// The height of "0" in the named font with characters `pixels` high, as the system's own
// font machinery measures it; nothing where the tests know the font's metrics better than the
// toolkit (GTK, whose stand-in for the layouts' font is DejaVu Sans).
std::optional<int> SystemTextHeightOf(const char* fontName, int pixels);

// The default window icon, as 32-bit pixels with alpha.
struct IconImage {
    int width = 0;
    int height = 0;
    bool isSystemDefault = false;   // the system's standard icon for a program
    std::vector<unsigned> pixels;   // 0xAARRGGBB, row by row
    unsigned At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
IconImage ApplicationIconImage();

// What a message box showed when a test answered it.
struct SeenMessageBox {
    bool seen = false;
    std::string title;
    std::string text;
    Platform::BoxIcon icon = Platform::BoxIcon::None;
    bool iconShown = false; // the icon's picture is on screen, drawn
    bool modal = false;
    HWND owner = nullptr;   // the window it was shown over
    std::vector<int> buttons; // the answers of its buttons, in order
};

// Whether a message box of this thread is on screen.
bool MessageBoxShows();

// Waits in the background for each message box, notes what it shows and presses its OK
// button (or its first one). Message boxes run a loop of their own, so it answers from a
// timer there.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    const SeenMessageBox& Seen() const { return seen_; }
    int Count() const { return count_; }

private:
    bool Poll();
    Timer timer_;
    SeenMessageBox seen_;
    int count_ = 0;
};

// What an EOleSysError for the result says: the system's own text for it, without its final
// period, or "OLE error" and the number where the system has none. On Linux the layer's texts
// are the system's, in the words `linuxText` gives; Windows has its own words, and Wine lacks
// the texts of several COM results.
std::string OleErrorText(HRESULT result, const char* linuxText);

// Whether the toolkit's loop ends on a quit message of the system's (Win32), not GTK's.
bool HasSystemQuitMessage();
// Posts the system's quit message as any code of the thread may, not through the application
// object.
void PostSystemQuitMessage();
// Takes the quit message waiting in the thread's queue and answers its exit code; nothing
// when none waits, or where the toolkit has no quit message of the system's (GTK).
std::optional<int> TakeQuitMessage();

// A window of the thread that takes its text as UTF-16, as the browser control's windows do,
// and notes the characters that reach it.
class UnicodeWindow {
public:
    UnicodeWindow();
    ~UnicodeWindow();
    UnicodeWindow(const UnicodeWindow&) = delete;
    UnicodeWindow& operator=(const UnicodeWindow&) = delete;

    // Whether the toolkit has such windows; GTK's take all their text as UTF-8.
    bool Exists() const;
    // Posts the character to the window, as the keyboard posts a typed one, for the message
    // loop to take and dispatch.
    void PostCharacter(char32_t character);
    // The characters received so far, as UTF-32.
    const std::u32string& Received() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The browser engine's own view inside the pane of the real browser control, where the
// backend's control has one: its placement as PlacementOf gives it.
std::optional<Placement> EngineViewPlacement(TControl& pane);

} // namespace ComponentTests
