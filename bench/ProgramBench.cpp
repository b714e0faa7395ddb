// The program under measurement, started as a fresh process by the bench driver: the layer's
// own process entry and the program's WinMain steps, with the bench's hooks set before the main
// window exists, and scenarios that click the real window, read as a user would see it.
//
//   startup LATER            start-up marks, the first click, the first load, LATER loads
//   load BYTES COUNT LABEL   the clock page, then COUNT loads of a generated page of BYTES
//   soak CLICKS              memory after 20 and after CLICKS loads of the clock page
//   edit KIND [folded]       a paste of the text KIND into the memo, and keys typed in its
//                            middle, each timed to the frame that shows it (Pages.h names the
//                            kinds); "folded" pastes the same text folded at 80 columns
#include "Unit1.h"
#include <vcl.h>

#include "ClickProbe.h"
#include "Clock.h"
#include "EventLoop.h"
#include "Pages.h"
#include "ProcessTree.h"
#include "RenderedMark.h"
#include "Results.h"
#include "StallMeter.h"

#include "browser/WebBrowserControl.h"
#include "browser/WebProcessRecovery.h"
#include "browser/webkit/WebKitEngine.h"
#include "glibptr/GLibPtr.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/components/PushButton.h"
#include "vcl/components/Memo.h"
#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/TextBuffer.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct StartMarks {
    std::int64_t launched = 0;
    std::int64_t winMain = 0;
    std::int64_t firstDraw = 0;
    std::int64_t firstFrame = 0;
    std::int64_t activated = 0;
    std::int64_t webReady = 0;
};

StartMarks marks;
std::string commandLine;

double SinceLaunch(std::int64_t ns) {
    return Bench::Ms(ns - marks.launched);
}

Platform::WebKitEngine* Engine() {
    return dynamic_cast<Platform::WebKitEngine*>(
        Platform::WebBrowserControl::EngineOf(Form1->WebBrowser1->GetOleObject()));
}

void CheckPending() {
    if (std::exception_ptr pending = Platform::TakePendingException()) {
        try {
            std::rethrow_exception(pending);
        } catch (const Exception& e) {
            Bench::Fail("the program reported: " + e.Message.str());
        } catch (const std::exception& e) {
            Bench::Fail(std::string("the program reported: ") + e.what());
        } catch (...) {
            Bench::Fail("the program reported an unknown exception");
        }
    }
}

// ---- start-up marks -----------------------------------------------------------------------

void OnAfterPaint(GdkFrameClock* clock, gpointer) {
    marks.firstFrame = Bench::MonotonicNs();
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(OnAfterPaint), nullptr);
}

// The window's first "draw" is its first paint; the frame it belongs to is finished at the
// frame clock's next after-paint. The toolkit only emits the signal to a window that has a
// handler for it, so the window gets one before anything can draw it.
gboolean OnFirstDraw(GtkWidget* window, cairo_t*, gpointer) {
    marks.firstDraw = Bench::MonotonicNs();
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(OnFirstDraw), nullptr);
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(window)) {
        g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterPaint), nullptr);
    } else {
        marks.firstFrame = marks.firstDraw;
    }
    return FALSE;
}

// The web process answers a script once it runs. A script sent right after the control's own
// warm-up script, on the same channel, answers just after it: that is when the warm-up is done.
gboolean AskWebProcess(gpointer) {
    webkit_web_view_evaluate_javascript(
        Engine()->WebView(), "1", -1, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer) {
            marks.webReady = Bench::MonotonicNs();
            const Platform::GObjectPtr<JSCValue> value(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
        },
        nullptr);
    return G_SOURCE_REMOVE;
}

void OnViewParentSet(GtkWidget* view, GtkWidget*, gpointer) {
    if (gtk_widget_get_parent(view) != nullptr && marks.activated == 0) {
        marks.activated = Bench::MonotonicNs();
        // After the activation that put the view in place has sent its own script.
        g_idle_add_full(G_PRIORITY_HIGH, AskWebProcess, nullptr, nullptr);
    }
}

void WatchStartUp() {
    GtkWidget* view = GTK_WIDGET(Engine()->WebView());
    if (gtk_widget_get_parent(view) != nullptr) {
        OnViewParentSet(view, nullptr, nullptr);
    } else {
        g_signal_connect(view, "parent-set", G_CALLBACK(OnViewParentSet), nullptr);
    }
}

// ---- clicks -----------------------------------------------------------------------------

std::uint64_t Hash(const char* bytes, std::size_t length) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (std::size_t i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
    }
    return hash;
}

struct Loaded {
    double ms = 0;
    Bench::ClickSplit split;
    bool blockHoldsText = false;
};

// One click of the button, as the user makes it, timed from the button's clicked signal to the
// mark of the loaded page; `text` describes the memo's text, for the copy-once checks. A traced
// click has the engine's reads watched, which slows them: its time is not one to record.
Loaded LoadByClick(Bench::RenderedMark& mark, std::size_t textLength, std::uint64_t textHash,
                   std::chrono::milliseconds timeout, Bench::StallMeter* meter = nullptr,
                   bool traced = false) {
    mark.Arm();
    Loaded loaded;
    const std::int64_t clicked = Bench::MonotonicNs();
    Bench::ClickProbe::Begin(traced);
    Platform::GtkButtonOf(*Form1->BitBtn1).clicked();
    loaded.split = Bench::ClickProbe::End();
    CheckPending();
    if (meter != nullptr) {
        meter->Exclude(loaded.split.readBeginNs, loaded.split.readEndNs);
    }
    loaded.blockHoldsText =
        loaded.split.block != nullptr && loaded.split.blockBytes == textLength + 1 &&
        Hash(static_cast<const char*>(loaded.split.block), textLength) == textHash &&
        static_cast<const char*>(loaded.split.block)[textLength] == '\0';
    const std::int64_t rendered = mark.Wait(timeout);
    CheckPending();
    if (rendered == 0) {
        Bench::Fail("the page was not drawn in time");
    }
    loaded.ms = Bench::Ms(rendered - clicked);
    return loaded;
}

void RecordWork(const std::string& label, const Loaded& loaded) {
    const Bench::ClickSplit& split = loaded.split;
    Bench::Record("work." + label + ".wall_ms", split.wallMs);
    Bench::Record("work." + label + ".cpu_ms", split.cpuMs);
    Bench::Record("work." + label + ".navigate_ms", split.navigateMs);
    Bench::Record("work." + label + ".read_ms", split.readMs);
    if (split.codePageMs >= 0) {
        Bench::Record("work." + label + ".codepage_ms", split.codePageMs);
    }
    Bench::Record("work." + label + ".alloc_ms", split.allocMs);
    Bench::Record("work." + label + ".copy_ms", split.copyMs);
    Bench::Record("work." + label + ".handover_ms", split.handOverMs);
    Bench::Record("work." + label + ".alloc_calls", split.allocCalls);
    Bench::Record("work." + label + ".block_holds_text", loaded.blockHoldsText ? 1 : 0);
    // Checked once the page is drawn, so the engine has read its stream by then.
    Bench::Record("work." + label + ".allocs_until_drawn",
                  Bench::ClickProbe::AllocCallsSinceBegin());
    Bench::Record("work." + label + ".readers", Bench::ClickProbe::ReadersSinceBegin());
}

// A traced click, once its page is drawn: whether every byte WebKit read of the document was
// copied into its read buffer straight out of the click's block, the whole text at least.
void TracedClick(const std::string& label, Bench::RenderedMark& mark, std::size_t textLength,
                 std::uint64_t textHash, std::chrono::milliseconds timeout) {
    const Loaded loaded = LoadByClick(mark, textLength, textHash, timeout, nullptr, true);
    RecordWork(label + ".traced", loaded);
    const std::uint64_t read = Bench::ClickProbe::BytesRead();
    const std::uint64_t straight = Bench::ClickProbe::BytesReadStraightFromBlock();
    Bench::Record("work." + label + ".traced.bytes_read", static_cast<double>(read));
    Bench::Record("work." + label + ".traced.bytes_straight_from_block",
                  static_cast<double>(straight));
    Bench::Record("work." + label + ".traced.straight_from_block",
                  read >= textLength && straight >= read ? 1 : 0);
}

// Lets the memory settle before it is read: until the tree's resident size holds steady.
void SettleMemory(const std::string& what) {
    const double ms = Bench::RunUntilMemorySteady(getpid(), 60s);
    Bench::Record("settle." + what + "_ms", ms);
    if (ms < 0) {
        Bench::Note(what + ": the memory was still moving after 60 s; read as it stood");
    }
}

// The engine's web processes, which run under this process.
std::vector<pid_t> WebProcesses() {
    std::vector<pid_t> found;
    for (pid_t pid : Bench::ProcessTree(getpid())) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string command;
        std::getline(comm, command);
        if (command.rfind("WebKitWebProces", 0) == 0) {
            found.push_back(pid);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The memo's read split apart outside a click: the toolkit's copy of its text, then the
// conversion to narrow text (line breaks and code page), each on the same text.
void RecordConversion(const std::string& label, int repetitions) {
    Glib::RefPtr<Gtk::TextBuffer> buffer = Platform::GtkTextViewOf(*Form1->Memo1).get_buffer();
    for (int i = 0; i < repetitions; ++i) {
        std::int64_t start = Bench::ThreadCpuNs();
        const Glib::ustring text = buffer->get_text(buffer->begin(), buffer->end(), true);
        Bench::Record("convert." + label + ".toolkit_copy_ms",
                      Bench::Ms(Bench::ThreadCpuNs() - start));
        start = Bench::ThreadCpuNs();
        const std::string narrow = Platform::BufferToNarrow(text.raw());
        Bench::Record("convert." + label + ".to_narrow_ms",
                      Bench::Ms(Bench::ThreadCpuNs() - start));
    }
}

std::string MemoText() {
    return Form1->Memo1->GetText().str();
}

void WaitForStartUp() {
    if (!EventLoop::RunUntil([] { return marks.firstFrame != 0 && marks.webReady != 0; }, 60s)) {
        Bench::Fail("start-up marks missing: draw " + std::to_string(marks.firstDraw) + ", frame " +
                    std::to_string(marks.firstFrame) + ", activation " +
                    std::to_string(marks.activated) + ", web process " +
                    std::to_string(marks.webReady));
    }
}

// Clicks once so the pane holds a document, as the first click after start does.
double FirstClick() {
    const std::int64_t clicked = Bench::MonotonicNs();
    Platform::GtkButtonOf(*Form1->BitBtn1).clicked();
    CheckPending();
    if (!EventLoop::RunUntil([] { return Engine()->HasDocument(); }, 60s)) {
        Bench::Fail("the first click's navigation did not commit");
    }
    return Bench::Ms(Bench::MonotonicNs() - clicked);
}

void RecordTree(const std::string& name) {
    const Bench::Memory tree = Bench::MemoryOfTree(getpid());
    Bench::Record(name, tree.rssMb);
    Bench::Record(name + ".processes", tree.processes);
    Bench::Record(name + ".hwm", tree.hwmMb);
    for (pid_t pid : Bench::ProcessTree(getpid())) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string command;
        std::getline(comm, command);
        Bench::Note(name + ": " + std::to_string(pid) + " " + command + " " +
                    std::to_string(Bench::MemoryOf(pid).rssMb) + " MB");
    }
}

// ---- scenarios ----------------------------------------------------------------------------

void StartUpScenario(int later) {
    WaitForStartUp();
    Bench::Record("start.winmain_ms", SinceLaunch(marks.winMain));
    Bench::Record("start.first_draw_ms", SinceLaunch(marks.firstDraw));
    Bench::Record("start.first_frame_ms", SinceLaunch(marks.firstFrame));
    Bench::Record("start.activated_ms", SinceLaunch(marks.activated));
    Bench::Record("start.web_ready_ms", SinceLaunch(marks.webReady));
    SettleMemory("idle");
    RecordTree("mem.tree.idle_mb");
    Bench::Record("mem.ui.idle_mb", Bench::MemoryOf(getpid()).rssMb);

    const std::string clock = MemoText();
    if (const char* path = std::getenv("HTMLMEMO_BENCH_CLOCK")) {
        Bench::WriteFile(path, clock);
    }
    const std::uint64_t clockHash = Hash(clock.data(), clock.size());
    Bench::Record("page.clock.bytes", static_cast<double>(clock.size()));

    Bench::RenderedMark mark(Engine()->WebView(), Platform::DocumentScheme() + ":");
    Bench::Record("click.first_navigation_ms", FirstClick());
    const Loaded first = LoadByClick(mark, clock.size(), clockHash, 60s);
    Bench::Record("load.clock.first.ours_ms", first.ms);
    RecordWork("clock.first", first);
    Bench::Record("load.clock.elements.ours", static_cast<double>(mark.WaitForElements(10s)));
    SettleMemory("clock");
    RecordTree("mem.tree.clock_mb");
    for (int i = 0; i < later; ++i) {
        EventLoop::RunFor(100ms);
        const Loaded loaded = LoadByClick(mark, clock.size(), clockHash, 60s);
        Bench::Record("load.clock.later.ours_ms", loaded.ms);
        RecordWork("clock", loaded);
    }
    for (int i = 0; i < 2; ++i) {
        TracedClick("clock", mark, clock.size(), clockHash, 60s);
    }
    RecordConversion("clock", 5);
}

void LoadScenario(std::size_t bytes, int count, const std::string& label) {
    WaitForStartUp();
    Bench::RenderedMark mark(Engine()->WebView(), Platform::DocumentScheme() + ":");
    FirstClick();
    const std::string clock = MemoText();
    LoadByClick(mark, clock.size(), Hash(clock.data(), clock.size()), 60s);
    SettleMemory(label + ".idle");
    const double idleUi = Bench::MemoryOf(getpid()).rssMb;
    Bench::Record("mem.ui." + label + ".idle_mb", idleUi);
    RecordTree("mem.tree." + label + ".before_mb");

    // The page is made, put into the memo and dropped again before anything is measured, so
    // the bench's own copy of it doesn't count as the program's.
    std::uint64_t hash = 0;
    {
        std::string page = Bench::GeneratedPage(bytes);
        hash = Hash(page.data(), page.size());
        const std::int64_t start = Bench::MonotonicNs();
        Form1->Memo1->SetText(AnsiString(std::move(page)));
        Bench::Record("memo." + label + ".fill_ms", Bench::Ms(Bench::MonotonicNs() - start));
    }
    Bench::Record("memo." + label + ".settle_ms", EventLoop::RunUntilQuiet(900s));
    const double filledUi = Bench::MemoryOf(getpid()).rssMb;
    Bench::Record("mem.ui." + label + ".filled_mb", filledUi);
    const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);

    for (int i = 0; i < count; ++i) {
        // After a page this large the engine gives the next one a fresh web process.
        const bool again = i > 0 && bytes >= Platform::WebProcessRecovery::FreshProcessAfterBytes;
        const std::string suffix = again ? "again" : "later";
        const std::vector<pid_t> webBefore = WebProcesses();
        Bench::ResetPeak(getpid());
        Loaded loaded;
        double stall = 0;
        double treePeak = 0;
        {
            Bench::TreeSampler sampler(getpid());
            Bench::StallMeter meter;
            loaded = LoadByClick(mark, bytes, hash, 3600s, &meter);
            stall = meter.LongestMs();
            treePeak = sampler.PeakMb();
        }
        const double peakUi = Bench::MemoryOf(getpid()).hwmMb;
        if (again) {
            // Served by a fresh process: none of the web processes there before is left.
            const std::vector<pid_t> webAfter = WebProcesses();
            std::vector<pid_t> kept;
            std::set_intersection(webBefore.begin(), webBefore.end(), webAfter.begin(),
                                  webAfter.end(), std::back_inserter(kept));
            Bench::Record("load." + label + ".again.fresh_process",
                          !webAfter.empty() && kept.empty() ? 1 : 0);
        }
        Bench::Record("load." + label + "." + suffix + ".ours_ms", loaded.ms);
        RecordWork(label + "." + suffix, loaded);
        Bench::Record("stall." + label + "." + suffix + "_ms", stall);
        Bench::Record("stall." + label + "." + suffix + ".click_outside_read_ms",
                      loaded.split.wallMs -
                          Bench::Ms(loaded.split.readEndNs - loaded.split.readBeginNs));
        Bench::Record("stall." + label + "." + suffix + ".read_ms",
                      Bench::Ms(loaded.split.readEndNs - loaded.split.readBeginNs));
        Bench::Record("mem.ui." + label + "." + suffix + ".peak_mb", peakUi);
        Bench::Record("mem.ui." + label + "." + suffix + ".over_idle_L",
                      (peakUi - idleUi) / megabytes);
        Bench::Record("mem.ui." + label + "." + suffix + ".over_filled_L",
                      (peakUi - filledUi) / megabytes);
        Bench::Record("mem.tree." + label + "." + suffix + ".peak.ours_mb", treePeak);
        if (i == 0) {
            Bench::Record("load." + label + ".elements.ours",
                          static_cast<double>(mark.WaitForElements(600s)));
        }
        SettleMemory(label + "." + suffix + ".after");
        RecordTree("mem.tree." + label + "." + suffix + ".after.ours_mb");
    }
    TracedClick(label, mark, bytes, hash, 3600s);
    Bench::Record("mem.ui." + label + ".memo_L", (filledUi - idleUi) / megabytes);
    RecordConversion(label, 1);
    Bench::Record("memo." + label + ".round_trip", MemoText().size() == bytes ? 1 : 0);
}

void SoakScenario(int clicks) {
    WaitForStartUp();
    // A web process that ends during the clicks would make the memory after them look low.
    static int terminations = 0;
    g_signal_connect(Engine()->WebView(), "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) {
                         ++terminations;
                     }),
                     nullptr);
    Bench::RenderedMark mark(Engine()->WebView(), Platform::DocumentScheme() + ":");
    FirstClick();
    const std::string clock = MemoText();
    const std::uint64_t hash = Hash(clock.data(), clock.size());
    for (int i = 1; i <= clicks; ++i) {
        LoadByClick(mark, clock.size(), hash, 60s);
        EventLoop::RunFor(20ms);
        if (i == 20 || i == clicks) {
            SettleMemory("soak" + std::to_string(i));
            const std::string at = std::to_string(i == 20 ? 20 : 200);
            RecordTree("mem.soak.tree" + at + "_mb");
            Bench::Record("mem.soak.ui" + at + "_mb", Bench::MemoryOf(getpid()).rssMb);
            Bench::Record("mem.soak.web_process_ends" + at, terminations);
        }
    }
}

// ---- the memo as a person edits it -------------------------------------------------------

// Watches for the end of the first frame in which the memo's view has drawn its text after a
// change: what the user sees of a key's doing.
class FrameAfterChange {
public:
    FrameAfterChange() : view_(Platform::GtkTextViewOf(*Form1->Memo1).gobj()) {
        changed_ = g_signal_connect(gtk_text_view_get_buffer(view_), "changed",
                                    G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                                        static_cast<FrameAfterChange*>(self)->change_ = true;
                                    }),
                                    this);
        drawn_ = g_signal_connect_after(
            view_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer self) -> gboolean {
                auto& watch = *static_cast<FrameAfterChange*>(self);
                watch.drawnSinceChange_ = watch.drawnSinceChange_ || watch.change_;
                return FALSE;
            }),
            this);
        clock_ = gtk_widget_get_frame_clock(GTK_WIDGET(view_));
        painted_ = g_signal_connect(clock_, "after-paint",
                                    G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                                        auto& watch = *static_cast<FrameAfterChange*>(self);
                                        if (watch.drawnSinceChange_ && watch.shownNs_ == 0) {
                                            watch.shownNs_ = Bench::MonotonicNs();
                                        }
                                    }),
                                    this);
    }
    ~FrameAfterChange() {
        g_signal_handler_disconnect(gtk_text_view_get_buffer(view_), changed_);
        g_signal_handler_disconnect(view_, drawn_);
        g_signal_handler_disconnect(clock_, painted_);
    }
    FrameAfterChange(const FrameAfterChange&) = delete;
    FrameAfterChange& operator=(const FrameAfterChange&) = delete;

    void Arm() {
        change_ = false;
        drawnSinceChange_ = false;
        shownNs_ = 0;
    }
    // The milliseconds from `fromNs` to the end of that frame.
    double WaitMs(std::int64_t fromNs) {
        if (!EventLoop::RunUntil([this] { return shownNs_ != 0; }, 600s)) {
            Bench::Fail("the memo never showed the change");
        }
        return Bench::Ms(shownNs_ - fromNs);
    }

private:
    GtkTextView* view_;
    GdkFrameClock* clock_;
    gulong changed_ = 0;
    gulong drawn_ = 0;
    gulong painted_ = 0;
    bool change_ = false;
    bool drawnSinceChange_ = false;
    std::int64_t shownNs_ = 0;
};

void EditScenario(const std::string& kind, bool folded) {
    WaitForStartUp();
    // A blinking caret would draw frames of its own.
    g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
    const std::string label = "edit." + kind + (folded ? ".folded" : "");
    const std::string text = folded ? Bench::FoldedAt80(Bench::PastedText(kind))
                                    : Bench::PastedText(kind);
    GtkTextView* view = Platform::GtkTextViewOf(*Form1->Memo1).gobj();
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    Form1->Memo1->SetFocus();
    EventLoop::RunUntilQuiet(60s);
    FrameAfterChange frame;

    constexpr int Pastes = 3;
    for (int i = 0; i < Pastes; ++i) {
        Form1->Memo1->SetText("");
        gtk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(view), GDK_SELECTION_CLIPBOARD),
                               text.data(), static_cast<gint>(text.size()));
        EventLoop::RunUntilQuiet(600s);
        frame.Arm();
        double stall = 0;
        double ms = 0;
        {
            Bench::StallMeter meter;
            const std::int64_t pressed = Bench::MonotonicNs();
            // What Ctrl+V does in the view.
            g_signal_emit_by_name(view, "paste-clipboard");
            ms = frame.WaitMs(pressed);
            EventLoop::RunUntilQuiet(600s);
            stall = meter.LongestMs();
        }
        if (gtk_text_buffer_get_char_count(buffer) != static_cast<gint>(text.size())) {
            Bench::Fail("the paste did not land whole");
        }
        Bench::Record(label + ".paste_ms", ms);
        Bench::Record(label + ".paste_stall_ms", stall);
    }

    // Keys typed in the middle of the first line, a person's pace apart.
    const std::size_t firstBreak = text.find('\n');
    const gint middle = static_cast<gint>(std::min(firstBreak, text.size()) / 2);
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(buffer, &at, middle);
    gtk_text_buffer_place_cursor(buffer, &at);
    gtk_text_view_scroll_mark_onscreen(view, gtk_text_buffer_get_insert(buffer));
    EventLoop::RunUntilQuiet(600s);
    constexpr int Keys = 20;
    for (int i = 0; i < Keys; ++i) {
        frame.Arm();
        const std::int64_t pressed = Bench::MonotonicNs();
        // What a typed character does in the view.
        g_signal_emit_by_name(view, "insert-at-cursor", "x");
        Bench::Record(label + ".key_ms", frame.WaitMs(pressed));
        EventLoop::RunFor(100ms);
    }
}

gboolean RunScenario(gpointer) {
    std::istringstream words(commandLine);
    std::string scenario;
    words >> scenario;
    if (scenario == "startup") {
        int later = 10;
        words >> later;
        StartUpScenario(later);
    } else if (scenario == "load") {
        std::size_t bytes = 0;
        int count = 1;
        std::string label;
        words >> bytes >> count >> label;
        LoadScenario(bytes, count, label);
    } else if (scenario == "soak") {
        int clicks = 200;
        words >> clicks;
        SoakScenario(clicks);
    } else if (scenario == "edit") {
        std::string kind;
        std::string folded;
        words >> kind >> folded;
        EditScenario(kind, folded == "folded");
    } else {
        Bench::Fail("no such scenario: \"" + commandLine + "\"");
    }
    Application->Terminate();
    return G_SOURCE_REMOVE;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR line, int) {
    marks.winMain = Bench::MonotonicNs();
    const char* launched = std::getenv(Bench::StartTimeVariable);
    marks.launched = launched != nullptr ? std::strtoll(launched, nullptr, 10) : 0;
    if (marks.launched == 0) {
        Bench::Fail(std::string(Bench::StartTimeVariable) + " is not set");
    }
    commandLine = line != nullptr ? line : "";

    // The program's own WinMain, step by step.
    Application->Initialize();
    Application->CreateForm(__classid(TForm1), &Form1);
    // The form may be shown already, but nothing is drawn before the loop runs.
    if (Platform::GtkWindowOf(*Form1).get_realized()) {
        Bench::Fail("the window was realized before the bench could watch its first draw");
    }
    g_signal_connect(Platform::GtkWindowOf(*Form1).gobj(), "draw", G_CALLBACK(OnFirstDraw),
                     nullptr);
    WatchStartUp();
    g_idle_add(RunScenario, nullptr);
    Application->Run();
    return 0;
}
