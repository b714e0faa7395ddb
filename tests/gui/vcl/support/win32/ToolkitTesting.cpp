// The component tests' view of the Win32 backend: the system windows behind the components,
// keys posted to the message loop as the keyboard's would arrive, and message boxes as the
// system's dialog windows.
#include "ToolkitTesting.h"

#include "com/ComObject.h"
#include "kernel/CodePages.h"
#include "vcl/components/Forms.h"
#include "vcl/components/PushButton.h"
#include "vcl/components/Memo.h"
#include "vcl/components/Toolkit.h"
#include "vcl/win32/Win32Control.h"

#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace ComponentTests {

namespace {

// The control must already have its window: the result of GetControlWindow is used without a
// check.
HWND WindowOf(TControl& control) {
    return control.GetControlWindow()->Handle();
}

std::string Utf8Of(const std::wstring& text) {
    return Platform::WideToCodePage(Platform::WideTextView(text.data(), text.size()), CP_UTF8);
}

// Sizes the buffer one unit past the reported length, since GetWindowTextW writes a terminator
// too, then cuts it to the count really copied. A title of "OK" takes a buffer of 3 and comes back
// as 2 units; a window without text gives an empty string.
std::wstring WindowTextOf(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(),
                                                        static_cast<int>(text.size()))));
    return text;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The children of a window, in the order the system keeps them (the order they were made).
std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// The thread's top-level windows that show.
std::vector<HWND> ShownTopLevelWindows() {
    std::vector<HWND> windows;
    // The lambda captures nothing, so that it can serve as the system's callback; the vector
    // travels through the LPARAM instead. Returning TRUE keeps the enumeration going to the last
    // window.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
            if (IsWindowVisible(hwnd)) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Handles one message, if there is one, as a modal loop does: a quit message ends the
// handling and goes back into the queue for the loop that runs the program. Answers whether
// it was the quit message.
bool HandleOneMessage() {
    if (Platform::HandleToolkitMessage(false)) {
        // The quit goes back with exit code 0, whatever code the first one carried.
        PostQuitMessage(0);
        return true;
    }
    return false;
}

// Stops at a quit message, because HandleOneMessage has just put it back and the loop would
// otherwise take the same quit again and again. The limit of 10000 ends the loop when handling
// messages keeps producing new ones.
void PumpWaitingMessages() {
    for (int i = 0; i < 10000 && Platform::ToolkitMessagePending(); ++i) {
        if (HandleOneMessage()) {
            return;
        }
    }
}

// The size of the client area with no scroll bar taking its room.
SIZE ClientWithoutBars(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
    // The client rectangle starts at 0,0, so right and bottom are its width and height. With a
    // vertical bar 17 wide, a client area of 283 counts as 300.
    return {client.right + ((style & WS_VSCROLL) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0),
            client.bottom + ((style & WS_HSCROLL) != 0 ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
}

// The system's class objects registered in this process, by class.
struct Registration {
    CLSID clsid;
    DWORD cookie;
};
// Shared by RegisterClassFactory and UnregisterClassFactory. The cookie is what the system asks
// for to revoke a registration, so an entry must stay here for as long as its class is registered.
std::vector<Registration> registrations;

class ClassFactory final : public Platform::ComObject<IClassFactory> {
public:
    explicit ClassFactory(std::function<HRESULT(REFIID, void**)> make) : make_(std::move(make)) {}

    // Clears the caller's pointer before anything can fail, so that a refusal never leaves an old
    // value behind. Making an object as part of an outer one is refused; all other requests go to
    // the function given at registration, whose result is passed on.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid,
                                             void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        return outer != nullptr ? CLASS_E_NOAGGREGATION : make_(riid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    std::function<HRESULT(REFIID, void**)> make_;
};

} // namespace

const char* ToolkitName() {
    return "Win32";
}

bool UnderWine() {
    // Wine's own loader answers to a name that Windows' lacks.
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

bool StartToolkitForTests(int& argc, char**& argv) {
    return Platform::StartToolkit(argc, argv);
}

// The condition is tested once before any message is handled, and again after each message or
// short wait, so a condition that already holds returns at once and a timeout of zero still gets
// one test. A quit message ends the run early, but only after a last test. The deadline is looked
// at between messages: a handler that takes long is not cut short.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool reached = done();
    while (!reached && std::chrono::steady_clock::now() < deadline) {
        bool quit = false;
        if (Platform::ToolkitMessagePending()) {
            quit = HandleOneMessage();
        } else {
            // Wakes for the next message, or after a few milliseconds to look again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        reached = done();
        if (quit) {
            break;
        }
    }
    return reached;
}

void RunFor(std::chrono::milliseconds duration) {
    // The condition never holds, so only the deadline or a quit message ends the run.
    RunUntil([] { return false; }, duration);
}

// A thread timer: the system calls it from whichever loop takes its message.
struct Timer::State {
    // Answers true to be called again and false to end the timer.
    std::function<bool()> tick;
    // Zero stands for no timer running, which tells the destructor that there is nothing to stop.
    UINT_PTR id = 0;
    bool running = false;
};

namespace {

// The system hands the callback only an id, and this finds the state behind it. The pointers are
// not owned: an entry has to go before its Timer's state does, which both OnTimer and the
// destructor see to.
std::map<UINT_PTR, Timer::State*> timers;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = timers.find(id);
    if (found == timers.end() || found->second->running) {
        return; // gone, or still busy further up: a tick may run a loop of its own
    }
    Timer::State* state = found->second;
    // Held while the tick runs. If the tick runs a message loop, the same timer can fire inside
    // it, and that nested call then returns without starting a second tick.
    state->running = true;
    const bool again = state->tick();
    // The state belongs to the Timer and is freed with it, so the map is asked first, by id,
    // before the state is touched again.
    if (timers.count(id) == 0) {
        return; // the tick ended the timer itself
    }
    state->running = false;
    if (!again) {
        KillTimer(nullptr, id);
        timers.erase(id);
        // Without this the destructor would stop the id a second time, when the system may already
        // have given it to another timer.
        state->id = 0;
    }
}

} // namespace

Timer::Timer(std::chrono::milliseconds interval, std::function<bool()> tick)
    : state_(std::make_unique<State>()) {
    state_->tick = std::move(tick);
    // With no window the system picks the id itself. The callback runs only when a loop dispatches
    // the timer's message, so the entry made on the next line is in place before the first tick.
    state_->id = SetTimer(nullptr, 0, static_cast<UINT>(interval.count()), OnTimer);
    timers[state_->id] = state_.get();
}

Timer::~Timer() {
    if (state_->id != 0) {
        KillTimer(nullptr, state_->id);
        timers.erase(state_->id);
    }
}

void RegisterClassFactory(REFCLSID clsid, std::function<HRESULT(REFIID, void**)> factory) {
    // Keeps one registration at most for a class: registering again replaces the earlier factory.
    UnregisterClassFactory(clsid);
    ClassFactory* made = Platform::NewComObject<ClassFactory>(std::move(factory));
    DWORD cookie = 0;
    // Registered for use inside this process, so a request for the class made here finds the
    // factory without a registry entry. MULTIPLEUSE lets the one factory serve repeated requests.
    const HRESULT result = CoRegisterClassObject(clsid, static_cast<IClassFactory*>(made),
                                                 CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                                 &cookie);
    made->Release(); // the system holds the reference it needs
    if (SUCCEEDED(result)) {
        registrations.push_back({clsid, cookie});
    } else {
        std::fprintf(stderr, "CoRegisterClassObject failed: 0x%08lx\n",
                     static_cast<unsigned long>(result));
    }
}

// Does nothing for a class that isn't registered. Erasing gives back the iterator to the next
// entry, so the loop steps forward itself only when it keeps one.
void UnregisterClassFactory(REFCLSID clsid) {
    for (auto it = registrations.begin(); it != registrations.end();) {
        if (IsEqualCLSID(it->clsid, clsid)) {
            CoRevokeClassObject(it->cookie);
            it = registrations.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<bool> ComJoined() {
    // The system joins a thread with windows to COM itself, for its input methods, and keeps
    // it joined: the thread's state can't tell whether the program left its own join.
    return std::nullopt;
}

struct ObjectWindow::State {
    HWND hwnd = nullptr;
};

ObjectWindow::ObjectWindow(HWND parent, const RECT& position) : state_(std::make_unique<State>()) {
    Platform::RegisterWindowClass("TestObjectView", DefWindowProcA, COLOR_WINDOW);
    // The system wants a size where the rectangle has edges: left 10 and right 110 make a width of
    // 100. As a child window it needs a parent, and its place counts from the parent's client
    // area.
    state_->hwnd = CreateWindowExA(0, "TestObjectView", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                   position.left, position.top, position.right - position.left,
                                   position.bottom - position.top, parent, nullptr,
                                   Platform::ProgramModule(), nullptr);
}

ObjectWindow::~ObjectWindow() {
    if (state_->hwnd != nullptr) {
        // The system lets only the thread that made a window destroy it, so the object has to end
        // on the thread it was made on.
        DestroyWindow(state_->hwnd);
    }
}

HWND ObjectWindow::Handle() const {
    return state_->hwnd;
}

HWND ObjectWindow::Parent() const {
    return state_->hwnd != nullptr ? GetParent(state_->hwnd) : nullptr;
}

void ObjectWindow::SetSize(int width, int height) {
    // SWP_NOMOVE makes the system ignore the two zeros, so the window keeps its place.
    SetWindowPos(state_->hwnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
    return out << placement.width << "x" << placement.height << " at (" << placement.x << ","
               << placement.y << ")";
}

Placement PlacementOf(TControl& control) {
    const HWND hwnd = WindowOf(control);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // Relative to the client area of the form it sits in.
    const HWND form = GetAncestor(hwnd, GA_ROOT);
    // Maps the rectangle's two corners together from the screen to the form. With the form's
    // client area starting at 110,150 on the screen, a control at 120,180 is placed at 10,30; its
    // width and height don't change.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Measures the whole window, with its border and title bar, in screen coordinates, unlike
// PlacementOf, which counts from the form's client area.
Placement FrameOf(TCustomForm& form) {
    RECT rect{};
    GetWindowRect(WindowOf(form), &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

bool IsShowing(TCustomForm& form) {
    return IsWindowVisible(WindowOf(form)) != FALSE;
}

// A minimised window still counts as visible to the system, so being on the screen needs the
// second test. IsShowing leaves that test out.
bool IsOnScreen(TCustomForm& form) {
    return IsWindowVisible(WindowOf(form)) && !IsIconic(WindowOf(form));
}

bool IsMaximized(TCustomForm& form) {
    return IsZoomed(WindowOf(form)) != FALSE;
}

bool IsMinimized(TCustomForm& form) {
    // Minimised to the task-bar button, the form hides and the application's window is
    // minimised.
    return IsIconic(WindowOf(form)) ||
           (!IsWindowVisible(WindowOf(form)) && IsIconic(Platform::ApplicationWindow()));
}

std::string TitleOf(TCustomForm& form) {
    return Utf8Of(WindowTextOf(WindowOf(form)));
}

std::optional<std::string> ProgramDisplayName() {
    // The task bar shows the title of the window that carries the program's button.
    return Utf8Of(WindowTextOf(Platform::ApplicationWindow()));
}

bool ShowAndWait(TCustomForm& form) {
    form.Show();
    // The drawing is waited for only when the form came on the screen in time; otherwise the
    // answer is false straight away.
    return RunUntil([&] { return IsOnScreen(form); }) && WaitForDrawing(form);
}

bool WaitForDrawing(TCustomForm& form) {
    // The system's windows take their sizes and places at once; what is left is the drawing,
    // which an update draws before it returns.
    PumpWaitingMessages();
    const HWND hwnd = WindowOf(form);
    // A hidden window has nothing to draw, so the answer is false without trying. The flags
    // invalidate the window and all its children and have them painted before the call returns.
    return IsWindowVisible(hwnd) &&
           RedrawWindow(hwnd, nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN) != FALSE;
}

bool ResizeClientAndWait(TCustomForm& form, int width, int height) {
    const HWND hwnd = WindowOf(form);
    RECT outer{0, 0, width, height};
    // Works out the outer size that leaves the wanted client area. With borders of 8 and a title
    // bar reaching 31 up, 300 by 200 becomes the rectangle -8,-31 to 308,208, that is 316 by 239.
    // The scroll bars are left out here, because ClientWithoutBars adds their room back when the
    // result is checked.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)) &
                                   ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL),
                       FALSE, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return RunUntil([&] {
        const SIZE client = ClientWithoutBars(hwnd);
        return client.cx == width && client.cy == height;
    });
}

bool HasWindowManager() {
    // The system manages its own windows; under Wine the tests run with a window manager
    // that Wine hands its windows to.
    return true;
}

// Sent rather than posted, so the form has dealt with the request by the time this returns.
void RequestClose(TCustomForm& form) {
    // The close button, Alt+F4 and a window manager's close all arrive as this.
    SendMessageA(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Only puts the request in the queue. The answer tells whether it was posted, not whether the form
// closed: the caller has to run the messages to see that.
bool CloseFromWindowManager(TCustomForm& form) {
    // Wine hands the window manager's close request to the window as this.
    return PostMessageA(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
}

bool CloseFromTaskBar(TCustomForm& form) {
    // The button is the application window's, which owns the form.
    const HWND button = GetWindow(WindowOf(form), GW_OWNER);
    // A form that the application's window doesn't own has no such button: the answer is then
    // false and nothing is posted.
    return button == Platform::ApplicationWindow() &&
           PostMessageA(button, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
}

// Posts the key going down and coming up, with the messages handled after each, so whatever the
// key sets off has run when this returns, unless a quit message cut the handling short.
void SendKey(TCustomForm& form, Key key, bool shift) {
    BYTE virtualKey = 0;
    switch (key) {
    case Key::Tab: virtualKey = VK_TAB; break;
    case Key::Return: virtualKey = VK_RETURN; break;
    case Key::Escape: virtualKey = VK_ESCAPE; break;
    case Key::Space: virtualKey = VK_SPACE; break;
    case Key::C: virtualKey = 'C'; break;
    }
    HWND target = GetFocus();
    // The key goes to the focused control only when that sits in this form; with the focus
    // elsewhere or nowhere, the form's own window gets it.
    if (target == nullptr || GetAncestor(target, GA_ROOT) != WindowOf(form)) {
        target = WindowOf(form);
    }
    // The keyboard's state as it would be with Shift held, for the message loop and for the
    // translation of the key into its character.
    BYTE saved[256] = {};
    GetKeyboardState(saved);
    BYTE state[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(state));
    // The high bit, 0x80, marks a key as held down. Ctrl and Alt are cleared so that a key really
    // held on the keyboard can't turn the test's key into another one.
    state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_MENU] = 0;
    SetKeyboardState(state);
    const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    // The low word is the repeat count, 1, and the scan code sits above it from bit 16. For Tab,
    // scan code 0x0F, this makes 0x000F0001.
    PostMessageA(target, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | scan << 16));
    PumpWaitingMessages();
    // Bits 30 and 31 say that the key was down before and is now being released: for Tab,
    // 0xC00F0001.
    PostMessageA(target, WM_KEYUP, virtualKey,
                 static_cast<LPARAM>(1 | scan << 16 | 1u << 30 | 1u << 31));
    PumpWaitingMessages();
    // Put back only after both messages were handled, since handling them reads the state set
    // above.
    SetKeyboardState(saved);
}

void TurnWheel(TCustomForm& form, WheelTurn turn) {
    const HWND hwnd = WindowOf(form);
    POINT point{5, 5};
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so the point just
    // inside the client area is converted first.
    ClientToScreen(hwnd, &point);
    const LPARAM where = MAKELPARAM(point.x, point.y);
    const bool across = turn == WheelTurn::Left || turn == WheelTurn::Right;
    // Away from the user, up, is positive; a tilt right is positive.
    const int delta = turn == WheelTurn::Up || turn == WheelTurn::Right ? WHEEL_DELTA : -WHEEL_DELTA;
    // The distance goes in the high word as a signed 16-bit number: -120 becomes 0xFF88. The low
    // word, the keys and buttons held, is zero.
    SendMessageA(hwnd, across ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                 MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), where);
}

// The click is sent, so the button's handler has run when this returns. If the handler shows
// something modal, this returns only after that has ended.
void PressButton(TButton& button) {
    SendMessageA(WindowOf(button), BM_CLICK, 0, 0);
}

bool IsDefaultButton(TButton& button) {
    // The button types are numbers in the low bits, not separate flags, so the type is masked out
    // and compared whole.
    return (GetWindowLongPtrA(WindowOf(button), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

struct ButtonPressWatch::State {
    HWND hwnd = nullptr;
    int count = 0;
};

namespace {

// A press, by the mouse or by a key, first shows the button pushed in.
LRESULT CALLBACK WatchPresses(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) {
    // The button gets this message with TRUE when it is pushed in and with FALSE when it comes up;
    // counting only the first makes one press count once. The message goes on to the button either
    // way.
    if (message == BM_SETSTATE && wParam != FALSE) {
        ++reinterpret_cast<ButtonPressWatch::State*>(data)->count;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

ButtonPressWatch::ButtonPressWatch(TButton& button) : state_(std::make_unique<State>()) {
    state_->hwnd = WindowOf(button);
    // The procedure and the number 1 together name this subclass, and the destructor removes it by
    // the same pair. The state is passed as a bare pointer; it lives on the heap, so its address
    // holds for as long as the watch does.
    SetWindowSubclass(state_->hwnd, WatchPresses, 1, reinterpret_cast<DWORD_PTR>(state_.get()));
}

ButtonPressWatch::~ButtonPressWatch() {
    // Has to come before the state is freed, or the next press would count into freed memory.
    RemoveWindowSubclass(state_->hwnd, WatchPresses, 1);
}

int ButtonPressWatch::Count() const {
    return state_->count;
}

// Gives the text with plain line feeds, undoing what TypeText does: "a\r\nb" comes back as "a\nb".
// A carriage return without a line feed after it is kept.
std::string ShownText(TMemo& memo) {
    std::string text = Utf8Of(WindowTextOf(WindowOf(memo)));
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue; // the edit's line break is CR LF
        }
        shown += text[i];
    }
    return shown;
}

// Replaces the whole text in one step instead of sending keys. The edit control breaks lines only
// at CR LF, so "a\nb" is set as "a\r\nb"; the text is expected with bare line feeds.
void TypeText(TMemo& memo, const std::string& utf8) {
    std::string withBreaks;
    for (const char c : utf8) {
        withBreaks += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const Platform::WideText wide = Platform::CodePageToWide(withBreaks, CP_UTF8);
    SetWindowTextW(WindowOf(memo), reinterpret_cast<const wchar_t*>(wide.c_str()));
}

void TypeCharacters(TMemo& memo, const std::string& utf8) {
    const HWND edit = WindowOf(memo);
    SetFocus(edit);
    const Platform::WideText wide = Platform::CodePageToWide(utf8, CP_UTF8);
    // One message for each UTF-16 unit, so a character above U+FFFF arrives as two messages in a
    // row, its high surrogate first.
    for (const auto unit : wide) {
        PostMessageW(edit, WM_CHAR, static_cast<WPARAM>(unit), 1);
    }
    PumpWaitingMessages();
}

// Goes through the real clipboard, whose earlier contents are lost. Answers false when the text
// couldn't be put there, and the memo is then left as it was.
bool PasteText(TMemo& memo, const std::string& utf8) {
    const HWND edit = WindowOf(memo);
    const Platform::WideText wide = Platform::CodePageToWide(utf8, CP_UTF8);
    // Counts the terminating zero, which the clipboard's text format needs: "ab" takes 3 units, 6
    // bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    // The clipboard takes only movable memory, which has to be locked to get an address to write
    // to.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) {
        return false;
    }
    std::memcpy(GlobalLock(block), wide.c_str(), bytes);
    GlobalUnlock(block);
    if (!OpenClipboard(edit)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    // The system owns the block once it is placed, so it is freed here only when placing it
    // failed.
    if (!placed) {
        GlobalFree(block);
        return false;
    }
    SetFocus(edit);
    // Ctrl+V: the edit control pastes on WM_PASTE.
    SendMessageW(edit, WM_PASTE, 0, 0);
    return true;
}

void MoveCursorToEnd(TMemo& memo) {
    const HWND edit = WindowOf(memo);
    const int end = GetWindowTextLengthW(edit);
    // A selection that starts and ends at the same place is empty and just sets the caret there.
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
}

bool ShowsWrappedLines(TMemo& memo) {
    const HWND edit = WindowOf(memo);
    const std::wstring text = WindowTextOf(edit);
    // Counts the lines the text itself has, one more than its breaks. The control's own count is
    // higher only when it wrapped a line: "a\r\nb" has 2, so 3 shown lines mean wrapping. An empty
    // memo has 1 of each and gives false.
    LRESULT lines = 1;
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos;
         at = text.find(L"\r\n", at + 2)) {
        ++lines;
    }
    return SendMessageW(edit, EM_GETLINECOUNT, 0, 0) > lines;
}

MemoLook LookOf(TMemo& memo) {
    const HWND edit = WindowOf(memo);
    const LONG_PTR style = GetWindowLongPtrA(edit, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrA(edit, GWL_EXSTYLE);
    MemoLook look;
    // An edit control with several lines wraps them unless it may scroll sideways, so wrapping
    // shows as this style being absent.
    look.wordWrap = (style & ES_AUTOHSCROLL) == 0;
    look.horizontalBar = (style & WS_HSCROLL) != 0;
    look.verticalBar = (style & WS_VSCROLL) != 0;
    look.sunkenBorder = (extended & WS_EX_CLIENTEDGE) != 0;
    look.selectionHiddenUnfocused = (style & ES_NOHIDESEL) == 0;
    return look;
}

ClientBars BarsOf(TCustomForm& form) {
    const HWND hwnd = WindowOf(form);
    const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
    ClientBars bars;
    bars.horizontal = (style & WS_HSCROLL) != 0;
    bars.vertical = (style & WS_VSCROLL) != 0;
    // A bar that isn't there counts as standing at 0, whatever position the system may still hold
    // for it.
    bars.x = bars.horizontal ? GetScrollPos(hwnd, SB_HORZ) : 0;
    bars.y = bars.vertical ? GetScrollPos(hwnd, SB_VERT) : 0;
    bars.thickness = GetSystemMetrics(SM_CXVSCROLL);
    return bars;
}

void ScrollClientTo(TCustomForm& form, int x, int y) {
    // As the thumbs dragged there would.
    const HWND hwnd = WindowOf(form);
    const auto thumb = [](int position) {
        // The message has 16 bits for the position. Without the limits 70000 would wrap round to
        // 4464; with them it becomes 65535, and a negative position becomes 0.
        return static_cast<WORD>(std::clamp(position, 0, 0xFFFF));
    };
    SendMessageA(hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, thumb(x)), 0);
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, thumb(y)), 0);
}

int FontPixelsOf(TControl& control) {
    const HWND hwnd = WindowOf(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    // A control that was given no font answers null and draws in the system's font; that case is
    // reported as 0.
    if (font == nullptr) {
        return 0;
    }
    const HDC dc = GetDC(hwnd);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The window's font belongs to the control, so it is only taken out of the device context here
    // and not deleted.
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    // The characters' height: the cell's without the room above them.
    return metrics.tmHeight - metrics.tmInternalLeading;
}

std::optional<int> SystemTextHeightOf(const char* fontName, int pixels) {
    // A negative height asks for characters that tall, not for a cell that tall. The result is the
    // cell's height, so 13 pixels may give 16 when the font keeps 3 above its characters. The
    // system picks a substitute for a name it doesn't know, so a result doesn't show that the font
    // exists.
    const HFONT font = CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, fontName);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    const BOOL measured = GetTextMetricsA(dc, &metrics);
    // The font has to be out of the device context before it can be deleted.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return measured ? std::optional<int>(metrics.tmHeight) : std::nullopt;
}

IconImage ApplicationIconImage() {
    IconImage image;
    // The icon of the window that carries the program's task-bar button.
    const auto icon = reinterpret_cast<HICON>(
        SendMessageA(Platform::ApplicationWindow(), WM_GETICON, ICON_BIG, 0));
    // The system's stock icons are shared, and loading one again gives the same handle, so
    // comparing handles is enough.
    image.isSystemDefault = icon == LoadIconA(nullptr, IDI_APPLICATION);
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return image;
    }
    BITMAP bitmap{};
    GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    image.width = bitmap.bmWidth;
    // An icon without a colour bitmap keeps two images one above the other in its mask, so a mask
    // of 32 by 64 belongs to an icon 32 high.
    image.height = info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = image.width;
    // A negative height asks for the rows from the top down; a positive one would give the picture
    // upside down. At 32 bits a pixel the rows need no padding, so one unsigned for each pixel
    // fits exactly.
    format.bmiHeader.biHeight = -image.height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    const std::size_t count = static_cast<std::size_t>(image.width * image.height);
    std::vector<unsigned> colour(count);
    std::vector<unsigned> mask(count);
    const HDC dc = GetDC(nullptr);
    // Without a colour bitmap the colours stay zero, and the opaque pixels come out black.
    if (info.hbmColor != nullptr) {
        GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(image.height), colour.data(), &format,
                  DIB_RGB_COLORS);
    }
    GetDIBits(dc, info.hbmMask, 0, static_cast<UINT>(image.height), mask.data(), &format,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // The mask is white where the icon is clear.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned alpha = (mask[i] & 0xFFFFFF) != 0 ? 0 : 0xFF;
        // Packs alpha, red, green and blue from the top byte down. Colour 0x336699 gives
        // 0xFF336699 where the mask is black and 0x00336699 where it is white.
        image.pixels.push_back(alpha << 24 | (colour[i] & 0xFFFFFF));
    }
    // GetIconInfo makes copies of the bitmaps for the caller, who has to delete them; the icon
    // itself is left alone.
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    DeleteObject(info.hbmMask);
    return image;
}

namespace {

// The system's message box of this thread that shows, or null.
HWND FindMessageBox() {
    for (const HWND hwnd : ShownTopLevelWindows()) {
        // This is the system's class for dialog windows in general, so another dialog of this
        // thread that shows would be found as well.
        if (ClassOf(hwnd) == "#32770") {
            return hwnd;
        }
    }
    return nullptr;
}

// Recognises an icon by its handle, which is the same each time a stock icon is loaded. A null or
// unfamiliar icon counts as none.
Platform::BoxIcon IconKindOf(HICON icon) {
    const struct {
        LPCSTR name;
        Platform::BoxIcon kind;
    } icons[] = {{IDI_HAND, Platform::BoxIcon::Error},
                 {IDI_QUESTION, Platform::BoxIcon::Question},
                 {IDI_EXCLAMATION, Platform::BoxIcon::Warning},
                 {IDI_ASTERISK, Platform::BoxIcon::Information}};
    for (const auto& known : icons) {
        if (icon != nullptr && icon == LoadIconA(nullptr, known.name)) {
            return known.kind;
        }
    }
    return Platform::BoxIcon::None;
}

} // namespace

bool MessageBoxShows() {
    return FindMessageBox() != nullptr;
}

// A message box keeps its caller waiting in a loop of its own, and the thread timer is called from
// that loop too, so Poll can look at the box and answer it while the code that opened it is still
// waiting.
MessageBoxAnswerer::MessageBoxAnswerer() : timer_(20ms, [this] { return Poll(); }) {}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;

// Looks for a box, notes what it shows and presses one of its buttons. It answers true in every
// case, so the timer goes on and later boxes are answered too; seen_ keeps only the latest one,
// while count_ adds up.
bool MessageBoxAnswerer::Poll() {
    const HWND box = FindMessageBox();
    if (box == nullptr) {
        return true;
    }
    ++count_;
    seen_ = SeenMessageBox{};
    seen_.seen = true;
    seen_.title = Utf8Of(WindowTextOf(box));
    seen_.owner = GetWindow(box, GW_OWNER);
    HWND okButton = nullptr;
    HWND firstButton = nullptr;
    std::wstring longest;
    for (const HWND child : ChildrenOf(box)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        const std::string kind = ClassOf(child);
        if (kind == "Button") {
            const int answer = GetDlgCtrlID(child);
            seen_.buttons.push_back(answer);
            firstButton = firstButton != nullptr ? firstButton : child;
            // The OK button wins wherever it stands. Without one the first button is pressed, so a
            // box with Yes and No is answered with Yes if that comes first.
            okButton = answer == IDOK ? child : okButton;
        } else if (kind == "Static") {
            if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
                seen_.icon = IconKindOf(icon);
                seen_.iconShown = icon != nullptr;
            } else if (const std::wstring text = WindowTextOf(child); text.size() > longest.size()) {
                longest = text; // the message; the box's other texts are its buttons'
            }
        }
    }
    std::string text = Utf8Of(longest);
    // Leaves plain line feeds in the message, so a test can compare it with ordinary text.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    seen_.text = text;
    // Modal: the window it is shown over, or every other window of the program when it is
    // over none, takes no input while it shows.
    seen_.modal = seen_.owner != nullptr ? !IsWindowEnabled(seen_.owner) : true;
    for (const HWND other : ShownTopLevelWindows()) {
        // The application's window has no size: nobody reaches it but through the task-bar
        // button, which activates the window it owns that was last active, the box.
        if (other != box && other != Platform::ApplicationWindow() && IsWindowEnabled(other)) {
            seen_.modal = false;
        }
    }
    const HWND press = okButton != nullptr ? okButton : firstButton;
    if (press != nullptr) {
        // This is the message the box gets from its button when it is clicked. It is posted, so
        // the box closes after Poll has returned and not in the middle of it. The system makes
        // timer messages only when no posted ones wait, so the press is normally handled before
        // the next tick could count the same box again.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(press), BN_CLICKED),
                     reinterpret_cast<LPARAM>(press));
    }
    return true;
}

std::string OleErrorText(HRESULT result, const char*) {
    char buffer[512];
    // No arguments are given for the places a system text may leave open, so they have to be left
    // unfilled. A code the system has no text for gives length 0 and so an empty string.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(result), 0, buffer,
                                        sizeof buffer, nullptr);
    std::string text(buffer, length);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) {
        text.pop_back();
    }
    if (text.empty()) {
        // Eight hexadecimal digits with leading zeros, so code 5 reads "OLE error 00000005".
        std::snprintf(buffer, sizeof buffer, "OLE error %.8X", static_cast<unsigned>(result));
        text = buffer;
    }
    return text;
}

std::optional<Placement> EngineViewPlacement(TControl&) {
    return std::nullopt; // the system's control draws in a window of its own making
}

bool HasSystemQuitMessage() {
    return true;
}

void PostSystemQuitMessage() {
    PostQuitMessage(0);
}

// Looks for a quit message alone and takes it out of the queue, leaving other messages waiting.
// Gives its exit code, or nothing when no quit was posted.
std::optional<int> TakeQuitMessage() {
    MSG message{};
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        return static_cast<int>(message.wParam);
    }
    return std::nullopt;
}

struct UnicodeWindow::State {
    HWND hwnd = nullptr;
    std::u32string received;
    // The first half of a character that comes in two units, kept until the second arrives; zero
    // when none is waiting.
    wchar_t highSurrogate = 0;

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null until the constructor has stored the pointer, so the messages sent while the window
        // is being made go to the default procedure.
        auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_CHAR && state != nullptr) {
            const auto unit = static_cast<wchar_t>(wParam);
            if (unit >= 0xD800 && unit < 0xDC00) {
                state->highSurrogate = unit;
            } else if (unit >= 0xDC00 && unit < 0xE000 && state->highSurrogate != 0) {
                // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200,
                // which is 0x1F600.
                state->received.push_back(0x10000 + ((state->highSurrogate - 0xD800) << 10) +
                                          (unit - 0xDC00));
                state->highSurrogate = 0;
            } else {
                state->received.push_back(unit);
            }
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

UnicodeWindow::UnicodeWindow() : state_(std::make_unique<State>()) {
    // A class can be registered only once in a process, so this runs for the first window and
    // later ones use its result. When it failed, the window stays null and Exists answers false.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = State::Procedure;
        windowClass.hInstance = Platform::ProgramModule();
        windowClass.lpszClassName = L"TestUnicodeView";
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (registered) {
        // Made without the visible style and never shown: it is there only to receive characters.
        state_->hwnd = CreateWindowExW(0, L"TestUnicodeView", L"", WS_POPUP, 0, 0, 10, 10,
                                       nullptr, nullptr, Platform::ProgramModule(), nullptr);
        SetWindowLongPtrW(state_->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
    }
}

UnicodeWindow::~UnicodeWindow() {
    if (state_->hwnd != nullptr) {
        // The window goes while the state still exists, since members are freed after this body;
        // messages sent during the destruction can still find it.
        DestroyWindow(state_->hwnd);
    }
}

bool UnicodeWindow::Exists() const {
    // Only a window made through the wide functions gets its characters as UTF-16 units, which
    // Procedure counts on.
    return state_->hwnd != nullptr && IsWindowUnicode(state_->hwnd) != FALSE;
}

// Splits a character above U+FFFF into two units, the reverse of what Procedure does: for U+1F600
// the rest is 0xF600, giving 0xD83D and 0xDE00. The messages are only posted, so a loop has to run
// before Received shows the character.
void UnicodeWindow::PostCharacter(char32_t character) {
    if (character >= 0x10000) {
        const char32_t rest = character - 0x10000;
        PostMessageW(state_->hwnd, WM_CHAR, 0xD800 + (rest >> 10), 1);
        PostMessageW(state_->hwnd, WM_CHAR, 0xDC00 + (rest & 0x3FF), 1);
    } else {
        PostMessageW(state_->hwnd, WM_CHAR, character, 1);
    }
}

const std::u32string& UnicodeWindow::Received() const {
    return state_->received;
}

namespace {

unsigned RgbOf(COLORREF color) {
    // The system keeps red in the lowest byte, and the tests want it in the highest: 0x00332211
    // becomes 0x112233.
    return static_cast<unsigned>(GetRValue(color)) << 16 |
           static_cast<unsigned>(GetGValue(color)) << 8 | GetBValue(color);
}

} // namespace

std::optional<unsigned> ClientPixelOf(TCustomForm& form, int x, int y) {
    const HWND hwnd = WindowOf(form);
    HDC dc = GetDC(hwnd);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    // The system gives this value for a point it can't read, such as one outside the client area,
    // and the caller then gets no colour.
    if (color == CLR_INVALID) {
        return std::nullopt;
    }
    return RgbOf(color);
}

unsigned ButtonFaceColor() {
    return RgbOf(GetSysColor(COLOR_BTNFACE));
}

unsigned WindowBackgroundColor() {
    return RgbOf(GetSysColor(COLOR_WINDOW));
}

} // namespace ComponentTests
