// The engine alone, as the yardstick for the program: a bare WebKitGTK web view of the pane's
// size in a window, with the same web context options and view settings as the browser
// control's engine, fed the same bytes with webkit_web_view_load_bytes. The empty encoding
// keeps the page's own charset, else the view's default, as the control's engine does.
//
//   startup LATER            warmed up as the control warms up: the first load, LATER loads
//   cold                     the first load without the warm-up, for what the warm-up saves
//   load BYTES COUNT LABEL   the clock page, then COUNT loads of a generated page of BYTES
#include "browser/WebProcessRecovery.h"
#include "browser/webkit/Sandbox.h"
#include "browser/webkit/WebKitEngine.h"
#include "glibptr/GLibPtr.h"

#include "Clock.h"
#include "EventLoop.h"
#include "Pages.h"
#include "ProcessTree.h"
#include "RenderedMark.h"
#include "Results.h"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using namespace std::chrono_literals;

namespace {

// As the control's engine: the program's pane is 300 by 345 pixels in a 544 by 375 window.
constexpr int WindowWidth = 544;
constexpr int WindowHeight = 375;
constexpr int PaneWidth = 300;
constexpr int PaneHeight = 345;

// The page the scheme serves next; empty when nothing is to be served.
Platform::GBytesPtr servedPage;

// Served as the control's engine serves its documents: an input stream with its length and
// the content type without a charset.
void ServeRequest(WebKitURISchemeRequest* request, gpointer) {
    if (!servedPage) {
        const Platform::GErrorPtr error(
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such document"));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    const Platform::GObjectPtr<GInputStream> input(
        g_memory_input_stream_new_from_bytes(servedPage.get()));
    const Platform::GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(
        input.get(), static_cast<gint64>(g_bytes_get_size(servedPage.get()))));
    webkit_uri_scheme_response_set_content_type(response.get(), "text/html");
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

Platform::GObjectPtr<WebKitWebContext> NewContext() {
    const Platform::GObjectPtr<WebKitWebsiteDataManager> data(
        webkit_website_data_manager_new_ephemeral());
    Platform::GObjectPtr<WebKitWebContext> owned(WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(), nullptr)));
    WebKitWebContext* context = owned.get();
    if (Platform::SandboxWorks()) {
        webkit_web_context_set_sandbox_enabled(context, TRUE);
    }
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_register_uri_scheme(context, "bare-document", ServeRequest, nullptr,
                                           nullptr);
    return owned;
}

WebKitWebView* NewView(WebKitWebContext* context) {
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_default_charset(settings, Platform::CharsetOfAnsiCodePage());
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    return view;
}

void WarmUp(WebKitWebView* view) {
    bool answered = false;
    webkit_web_view_evaluate_javascript(
        view, "0", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer flag) {
            const Platform::GObjectPtr<JSCValue> value(webkit_web_view_evaluate_javascript_finish(
                WEBKIT_WEB_VIEW(source), result, nullptr));
            *static_cast<bool*>(flag) = true;
        },
        &answered);
    if (!EventLoop::RunUntil([&] { return answered; }, 60s)) {
        Bench::Fail("the bare view's web process did not answer");
    }
}

// A navigation to about:blank, until it has committed: what the program's first click does
// before its second click loads the first page.
void LoadBlank(WebKitWebView* view) {
    bool committed = false;
    const gulong handler = g_signal_connect(
        view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer flag) {
            if (event == WEBKIT_LOAD_COMMITTED) {
                *static_cast<bool*>(flag) = true;
            }
        }),
        &committed);
    webkit_web_view_load_uri(view, "about:blank");
    const bool done = EventLoop::RunUntil([&] { return committed; }, 60s);
    g_signal_handler_disconnect(view, handler);
    if (!done) {
        Bench::Fail("the bare view's navigation to about:blank did not commit");
    }
}

double Load(WebKitWebView* view, Bench::RenderedMark& mark, const std::string& page,
            std::chrono::milliseconds timeout) {
    const Platform::GBytesPtr bytes(g_bytes_new(page.data(), page.size()));
    mark.Arm();
    const std::int64_t start = Bench::MonotonicNs();
    webkit_web_view_load_bytes(view, bytes.get(), "text/html", "", nullptr);
    const std::int64_t rendered = mark.Wait(timeout);
    if (rendered == 0) {
        Bench::Fail("the bare view did not draw the page in time");
    }
    return Bench::Ms(rendered - start);
}

double LoadThroughScheme(WebKitWebView* view, Bench::RenderedMark& mark, const std::string& page,
                         std::chrono::milliseconds timeout) {
    static unsigned next = 0;
    servedPage.reset(g_bytes_new(page.data(), page.size()));
    mark.Arm();
    const std::int64_t start = Bench::MonotonicNs();
    webkit_web_view_load_uri(view, ("bare-document:///" + std::to_string(++next)).c_str());
    const std::int64_t rendered = mark.Wait(timeout);
    if (rendered == 0) {
        Bench::Fail("the bare view did not draw the served page in time");
    }
    return Bench::Ms(rendered - start);
}

std::string ClockPage() {
    const char* path = std::getenv("HTMLMEMO_BENCH_CLOCK");
    if (path == nullptr) {
        Bench::Fail("HTMLMEMO_BENCH_CLOCK is not set");
    }
    return Bench::ReadFile(path);
}

int Run(const std::string& commandLine) {
    std::istringstream words(commandLine);
    std::string scenario;
    words >> scenario;

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare engine");
    gtk_window_set_default_size(GTK_WINDOW(window), WindowWidth, WindowHeight);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), fixed);
    const Platform::GObjectPtr<WebKitWebContext> context = NewContext();
    WebKitWebView* view = NewView(context.get());
    gtk_widget_set_size_request(GTK_WIDGET(view), PaneWidth, PaneHeight);
    gtk_fixed_put(GTK_FIXED(fixed), GTK_WIDGET(view), 0, 0);
    gtk_widget_show_all(window);
    if (!EventLoop::RunUntil([&] { return gtk_widget_get_mapped(window) != FALSE; }, 30s)) {
        Bench::Fail("the bare window was not shown");
    }
    // The mark's address test passes every page: the bare view's pages are all about:blank.
    auto owned = std::make_unique<Bench::RenderedMark>(view, "");
    Bench::RenderedMark& mark = *owned;
    const std::string clock = ClockPage();

    if (scenario == "cold") {
        Bench::Record("load.clock.cold.bare_ms", Load(view, mark, clock, 60s));
    } else if (scenario == "startup") {
        int later = 10;
        words >> later;
        WarmUp(view);
        LoadBlank(view);
        Bench::Record("load.clock.first.bare_ms", Load(view, mark, clock, 60s));
        Bench::Record("load.clock.elements.bare", static_cast<double>(mark.WaitForElements(10s)));
        for (int i = 0; i < later; ++i) {
            EventLoop::RunFor(100ms);
            Bench::Record("load.clock.later.bare_ms", Load(view, mark, clock, 60s));
        }
    } else if (scenario == "load" || scenario == "scheme") {
        std::size_t size = 0;
        int count = 1;
        std::string label;
        words >> size >> count >> label;
        WarmUp(view);
        Load(view, mark, clock, 60s);
        const std::string page = Bench::GeneratedPage(size);
        // The program's engine gives a page after one this large a fresh web process; the
        // bare view keeps its own, and its loads after the first are named the same.
        const bool large = size >= Platform::WebProcessRecovery::FreshProcessAfterBytes;
        Bench::RunUntilMemorySteady(getpid(), 60s);
        if (scenario == "scheme") {
            for (int i = 0; i < count; ++i) {
                const std::string suffix = i == 0 || !large ? "later" : "again";
                Bench::Record("load." + label + "." + suffix + ".scheme_ms",
                              LoadThroughScheme(view, mark, page, 3600s));
            }
            count = 0;
        }
        for (int i = 0; i < count; ++i) {
            const std::string suffix = i == 0 || !large ? "later" : "again";
            double ms = 0;
            double peak = 0;
            {
                Bench::TreeSampler sampler(getpid());
                ms = Load(view, mark, page, 3600s);
                peak = sampler.PeakMb();
            }
            Bench::Record("load." + label + "." + suffix + ".bare_ms", ms);
            Bench::Record("mem.tree." + label + "." + suffix + ".peak.bare_mb", peak);
            if (i == 0) {
                Bench::Record("load." + label + ".elements.bare",
                              static_cast<double>(mark.WaitForElements(600s)));
            }
            Bench::RunUntilMemorySteady(getpid(), 60s);
            Bench::Record("mem.tree." + label + "." + suffix + ".after.bare_mb",
                          Bench::MemoryOfTree(getpid()).rssMb);
        }
    } else {
        Bench::Fail("no such scenario: \"" + commandLine + "\"");
    }
    owned.reset();
    gtk_widget_destroy(window);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (!gtk_init_check(&argc, &argv)) {
        Bench::Fail("no display");
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += std::string(i > 1 ? " " : "") + argv[i];
    }
    return Run(commandLine);
}
