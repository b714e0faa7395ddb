// Downloads with the real program and engine: each way a page's download starts (the context
// menu's "Download Linked File" by a real right click, a script clicking an <a download> link
// after a real click, a page the engine can't show) opens the toolkit's save dialog with the
// suggested name in the user's download folder; Save writes the bytes where the user chose,
// Cancel writes nothing anywhere; standard error says which. The process runs with home and
// XDG folders of its own, so that "nothing anywhere" can be checked whole.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "PaneTesting.h"
#include "Processes.h"
#include "StandardErrorCapture.h"
#include "vcl/gtk/GtkControl.h"

#include <csignal>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

// The user's folders of this test process: made, and named in the environment, before main
// (the toolkit reads them once, at its start), and removed with all they hold at its end.
class UserFolders {
public:
    UserFolders() {
        char root[] = "/tmp/download-test-XXXXXX";
        if (mkdtemp(root) == nullptr) {
            std::abort();
        }
        root_ = root;
        for (const char* folder : {"/home", "/home/Downloads", "/home/.config", "/home/.local",
                                   "/home/.local/share", "/home/.cache"}) {
            mkdir((root_ + folder).c_str(), 0700);
        }
        mkdir((root_ + "/runtime").c_str(), 0700);
        std::ofstream(root_ + "/home/.config/user-dirs.dirs")
            << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
        setenv("HOME", Home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Home() + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Home() + "/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (Home() + "/.cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
    }
    ~UserFolders() {
        nftw(
            root_.c_str(),
            [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string Home() const { return root_ + "/home"; }
    std::string Downloads() const { return root_ + "/home/Downloads"; }
    std::string Runtime() const { return root_ + "/runtime"; }

private:
    std::string root_;
};

const UserFolders folders;

// Every file and folder under `root`, to `depth` levels, that the test can see.
std::set<std::string> Listing(const std::string& root, int depth = 64) {
    std::set<std::string> paths;
    struct Walk {
        static std::set<std::string>*& Into() {
            static std::set<std::string>* into = nullptr;
            return into;
        }
        static int& Depth() {
            static int depth = 0;
            return depth;
        }
    };
    Walk::Into() = &paths;
    Walk::Depth() = depth;
    nftw(
        root.c_str(),
        [](const char* path, const struct stat*, int, FTW* walk) {
            if (walk->level > 0 && walk->level <= Walk::Depth()) {
                Walk::Into()->insert(path);
            }
            return 0;
        },
        16, FTW_PHYS);
    return paths;
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The bytes each download carries: found nowhere before the test, so a file that holds them
// is the download's.
const std::string Payload = "htmlmemo download payload 7c1f";

// What the user's folders and the shared temporary folder hold of the download: every path
// in home (where the XDG folders are) and the runtime folder but the engine's own data
// folder, and the files of /tmp that hold the payload.
struct Folders {
    std::set<std::string> home;
    std::set<std::string> runtimeWithPayload;
    std::set<std::string> tmpWithPayload;
    bool operator==(const Folders&) const = default;
};

std::set<std::string> WithPayload(const std::set<std::string>& paths) {
    std::set<std::string> found;
    for (const std::string& path : paths) {
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_size < 1 << 20 && Contents(path).find(Payload) != std::string::npos) {
            found.insert(path);
        }
    }
    return found;
}

Folders Look() {
    std::set<std::string> home = Listing(folders.Home());
    // FIXME: the engine asks the media library about a type it can't show, and the library
    // keeps its registry of plugins in the user's cache folder; that is the engine's leftover,
    // not the download's.
    std::erase_if(home, [](const std::string& path) {
        return path.rfind(folders.Home() + "/.cache/gstreamer-1.0", 0) == 0;
    });
    return {home, WithPayload(Listing(folders.Runtime())), WithPayload(Listing("/tmp", 3))};
}

std::string Describe(const std::set<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        text += "  " + path + "\n";
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Folders& f) {
    return out << "home:\n"
               << Describe(f.home) << "runtime, with the payload:\n"
               << Describe(f.runtimeWithPayload) << "/tmp, with the payload:\n"
               << Describe(f.tmpWithPayload);
}

// The save dialog on screen, or null.
GtkFileChooserDialog* FindSaveDialog() {
    GtkFileChooserDialog* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(window->data) &&
            gtk_widget_get_visible(GTK_WIDGET(window->data))) {
            found = GTK_FILE_CHOOSER_DIALOG(window->data);
        }
    }
    g_list_free(windows);
    return found;
}

unsigned SaveDialogs() {
    unsigned count = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
        count += GTK_IS_FILE_CHOOSER_DIALOG(window->data) ? 1 : 0;
    }
    g_list_free(windows);
    return count;
}

// Calls `visit` with each menu item in a menu on screen.
void ForEachMenuItem(const std::function<void(GtkWidget*)>& visit) {
    std::function<void(GtkWidget*)> look = [&](GtkWidget* widget) {
        if (GTK_IS_MENU_ITEM(widget) && gtk_widget_get_mapped(widget)) {
            visit(widget);
        }
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* child = children; child != nullptr; child = child->next) {
                look(GTK_WIDGET(child->data));
            }
            g_list_free(children);
        }
    };
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
        if (gtk_widget_get_mapped(GTK_WIDGET(window->data))) {
            look(GTK_WIDGET(window->data));
        }
    }
    g_list_free(windows);
}

std::string LabelOf(GtkWidget* item) {
    const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    std::string text = label != nullptr ? label : "";
    std::erase(text, '_');
    return text;
}

// The menu item with the label (its mnemonic's mark left out), in a menu on screen; null while
// there is none.
GtkWidget* FindMenuItem(const std::string& label) {
    GtkWidget* found = nullptr;
    ForEachMenuItem([&](GtkWidget* item) {
        if (found == nullptr && LabelOf(item) == label) {
            found = item;
        }
    });
    return found;
}

std::string MenuItemsOnScreen() {
    std::string labels;
    ForEachMenuItem([&](GtkWidget* item) { labels += " \"" + LabelOf(item) + "\""; });
    return labels.empty() ? " none" : labels;
}

// How a test answers the dialog: with Save, into the download folder under the offered name
// or a name of the test's, or with Cancel.
enum class Answer { Save, Cancel };

// The page of each way a download starts; each puts its link or button at the pane's top-left
// corner, 200 by 100 page pixels, where a test clicks.
struct StartCase {
    const char* name;
    std::string page;
    // How the test starts it: a left click on the button, or a right click on the link and
    // the context menu's item.
    bool fromMenu;
    std::string offered; // the name the dialog offers
    friend std::ostream& operator<<(std::ostream& out, const StartCase& c) { return out << c.name; }
};

const std::string Box = "position:fixed;left:0;top:0;width:200px;height:100px;display:block";

std::string PayloadBase64() {
    const Platform::GCharPtr encoded(
        g_base64_encode(reinterpret_cast<const guchar*>(Payload.data()), Payload.size()));
    return encoded.get();
}

const StartCase MenuDownload{"ContextMenuDownloadLinkedFile",
                             "<body><a id=l style='" + Box +
                                 "' download='menu-file.txt' href='data:text/plain;base64," +
                                 PayloadBase64() + "'>link</a>",
                             true, "menu-file.txt"};
const StartCase DataLink{
    "ScriptClicksADataLink",
    "<body><a id=l download='../.data-file.txt' href='data:text/plain;base64," + PayloadBase64() +
        "'></a><button id=b style='" + Box +
        "' onclick=\"document.getElementById('l').click()\">go</button>",
    false, "data-file.txt"};
const StartCase BlobLink{
    "ScriptClicksABlobLink",
    "<body><button id=b style='" + Box +
        "' onclick=\"var a = document.createElement('a'); a.download = 'blob-file.bin'; "
        "a.href = window.URL.createObjectURL(new Blob(['" +
        Payload + "'])); document.body.appendChild(a); a.click()\">go</button>",
    false, "blob-file.bin"};
// A page of a type the engine can't show, at a Blob address: engines refuse a page to go to a
// data: address, some silently. The engine suggests no name for it, so the safe one is offered.
const StartCase NotShown{
    "APageTheEngineCantShow",
    "<body><button id=b style='" + Box +
        "' onclick=\"var u = window.URL.createObjectURL(new Blob(['" + Payload +
        "'], {type: 'application/x-htmlmemo-test'})); location.href = u;\">go</button>",
    false, "download"};

class Downloads : public WithRealBrowser {
protected:
    void SetUp() override {
        WithRealBrowser::SetUp();
        ASSERT_STREQ(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD),
                     folders.Downloads().c_str());
        ClickUntilThereIsADocument();
    }

    static void ShowPage(const std::string& page) {
        SetMemo(page);
        ClickButton();
        ASSERT_TRUE(GuiTests::WaitForScript(
            View(), "document.getElementById('b') || document.getElementById('l') ? 'ready' : ''",
            "ready"));
    }

    // Starts the download as the user does; answers whether its dialog came.
    static bool Start(const StartCase& start) {
        GtkWidget* view = GTK_WIDGET(View());
        if (!start.fromMenu) {
            ClickWidgetAt(view, 50, 30);
            return PumpUntil([] { return FindSaveDialog() != nullptr; }, 20s);
        }
        ClickWidgetAt(view, 50, 30, 3);
        if (!PumpUntil([] { return FindMenuItem("Download Linked File") != nullptr; }, 20s)) {
            ADD_FAILURE() << "no menu item \"Download Linked File\"; the items:"
                          << MenuItemsOnScreen();
            return false;
        }
        GtkWidget* item = FindMenuItem("Download Linked File");
        GtkAllocation allocation;
        gtk_widget_get_allocation(item, &allocation);
        ClickWidgetAt(item, allocation.width / 2, allocation.height / 2);
        return PumpUntil([] { return FindSaveDialog() != nullptr; }, 20s);
    }

    // Answers the dialog through its own buttons; a name, if given, is typed in first.
    static void AnswerDialog(Answer answer, const std::string& name = "") {
        GtkFileChooserDialog* dialog = FindSaveDialog();
        ASSERT_NE(dialog, nullptr);
        if (!name.empty()) {
            gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
        }
        GtkWidget* button = gtk_dialog_get_widget_for_response(
            GTK_DIALOG(dialog), answer == Answer::Save ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
        ASSERT_NE(button, nullptr);
        gtk_button_clicked(GTK_BUTTON(button));
    }

    static bool HasLine(const StandardErrorCapture& capture, const std::string& line) {
        const std::vector<std::string> lines = capture.ProgramLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// What the dialog is: the toolkit's save dialog, on the pane's window, asking before it
// replaces a file, offering the safe name in the download folder.
void ExpectTheSaveDialog(const std::string& offered) {
    GtkFileChooserDialog* dialog = FindSaveDialog();
    ASSERT_NE(dialog, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
    EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(chooser));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(dialog)),
              Platform::GtkWindowOf(*Form1).gobj());
    const Platform::GCharPtr name(gtk_file_chooser_get_current_name(chooser));
    EXPECT_STREQ(name.get(), offered.c_str());
    const Platform::GCharPtr folder(gtk_file_chooser_get_current_folder(chooser));
    EXPECT_STREQ(folder.get(), folders.Downloads().c_str());
}

class EachStart : public Downloads, public testing::WithParamInterface<StartCase> {};

TEST_P(EachStart, SaveWritesTheBytesWhereTheUserChose) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage(GetParam().page);
    const Folders before = Look();
    ASSERT_TRUE(Start(GetParam())) << "no save dialog\n" << Lines(capture.ProgramLines());
    const std::string& offered = GetParam().offered;
    ExpectTheSaveDialog(offered);
    const std::string chosen = folders.Downloads() + "/chosen " + GetParam().name + ".txt";
    AnswerDialog(Answer::Save, "chosen " + std::string(GetParam().name) + ".txt");
    const std::string line = "download \"" + offered + "\" saved to " + chosen;
    EXPECT_TRUE(PumpUntil([&] { return HasLine(capture, line); }, 20s))
        << "no line \"" << line << "\" in\n"
        << Lines(capture.ProgramLines());
    EXPECT_EQ(Contents(chosen), Payload);
    EXPECT_EQ(FindSaveDialog(), nullptr);
    // The chosen file and nothing else.
    Folders expected = before;
    expected.home.insert(chosen);
    expected.tmpWithPayload = {};
    Folders after = Look();
    after.tmpWithPayload = {};
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Look().tmpWithPayload, std::set<std::string>{});
}

TEST_P(EachStart, CancelWritesNothingAnywhere) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage(GetParam().page);
    const Folders before = Look();
    ASSERT_TRUE(Start(GetParam())) << "no save dialog\n" << Lines(capture.ProgramLines());
    const std::string& offered = GetParam().offered;
    ExpectTheSaveDialog(offered);
    AnswerDialog(Answer::Cancel);
    const std::string line = "download \"" + offered + "\" cancelled";
    EXPECT_TRUE(PumpUntil([&] { return HasLine(capture, line); }, 20s))
        << "no line \"" << line << "\" in\n"
        << Lines(capture.ProgramLines());
    EXPECT_EQ(FindSaveDialog(), nullptr);
    // Long enough for a download that went ahead regardless to have been written.
    Pump(1s);
    EXPECT_EQ(Look(), before);
    EXPECT_EQ(capture.ProgramLines().size(), 1u) << Lines(capture.ProgramLines());
}

INSTANTIATE_TEST_SUITE_P(Starts, EachStart,
                         testing::Values(MenuDownload, DataLink, BlobLink, NotShown),
                         [](const testing::TestParamInfo<StartCase>& info) {
                             return std::string(info.param.name);
                         });

// A page that starts the same download again and again gets one dialog; the downloads it
// starts while the dialog is open are refused, each with a line, and write nothing.
TEST_F(Downloads, DownloadsStartedWhileTheDialogIsOpenAreRefused) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    // Once now, from the user's click, and four times more from a timer, with no click.
    ShowPage("<body><a id=l download='again.txt' href='data:text/plain;base64," + PayloadBase64() +
             "'></a><button id=b style='" + Box +
             "' onclick=\"var n = 0; document.getElementById('l').click(); var t = "
             "setInterval(function() { document.getElementById('l').click(); "
             "if (++n == 4) clearInterval(t); }, 300)\">go</button>");
    const Folders before = Look();
    ASSERT_TRUE(Start(DataLink));
    const std::string refused =
        "download \"again.txt\" refused: the dialog for another download is open";
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::vector<std::string> lines = capture.ProgramLines();
            return std::count(lines.begin(), lines.end(), refused) == 4;
        },
        20s))
        << Lines(capture.ProgramLines());
    Pump(500ms);
    EXPECT_EQ(SaveDialogs(), 1u);
    AnswerDialog(Answer::Cancel);
    EXPECT_TRUE(PumpUntil([&] { return HasLine(capture, "download \"again.txt\" cancelled"); }))
        << Lines(capture.ProgramLines());
    EXPECT_EQ(SaveDialogs(), 0u);
    EXPECT_EQ(Look(), before);
    EXPECT_EQ(capture.ProgramLines().size(), 5u) << Lines(capture.ProgramLines());
}

// Saving over a file the user agreed to replace replaces it.
TEST_F(Downloads, SaveOverAFileReplacesIt) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    const std::string chosen = folders.Downloads() + "/data-file.txt";
    std::ofstream(chosen) << "older";
    ShowPage(DataLink.page);
    ASSERT_TRUE(Start(DataLink));
    // The toolkit asks before it replaces the file, in a box of its own, and waits for the
    // answer there; the answer comes from a timer on that box's loop.
    bool asked = false;
    const guint answerer = g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
            GList* windows = gtk_window_list_toplevels();
            for (GList* window = windows; window != nullptr; window = window->next) {
                if (GTK_IS_MESSAGE_DIALOG(window->data) &&
                    gtk_widget_get_visible(GTK_WIDGET(window->data))) {
                    *static_cast<bool*>(data) = true;
                    gtk_dialog_response(GTK_DIALOG(window->data), GTK_RESPONSE_ACCEPT);
                }
            }
            g_list_free(windows);
            return G_SOURCE_CONTINUE;
        },
        &asked);
    AnswerDialog(Answer::Save);
    const std::string line = "download \"data-file.txt\" saved to " + chosen;
    EXPECT_TRUE(PumpUntil([&] { return HasLine(capture, line); }, 20s))
        << Lines(capture.ProgramLines());
    g_source_remove(answerer);
    EXPECT_TRUE(asked) << "the dialog did not ask before replacing the file";
    EXPECT_EQ(Contents(chosen), Payload);
    unlink(chosen.c_str());
}

// A file where nothing can be written: the line says the download failed, and why.
TEST_F(Downloads, AFailedSaveSaysSo) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage(DataLink.page);
    ASSERT_TRUE(Start(DataLink));
    GtkFileChooserDialog* dialog = FindSaveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), "/proc"));
    AnswerDialog(Answer::Save, "htmlmemo-download.txt");
    const std::string start = "download \"data-file.txt\" to /proc/htmlmemo-download.txt failed: ";
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::vector<std::string> lines = capture.ProgramLines();
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.rfind(start, 0) == 0 && line.size() > start.size();
            });
        },
        20s))
        << Lines(capture.ProgramLines());
    EXPECT_EQ(capture.ProgramLines().size(), 1u) << Lines(capture.ProgramLines());
}

// Closing the window with the dialog open takes the dialog along, cancels the download and
// writes nothing.
TEST_F(Downloads, TheDialogGoesWithTheWindow) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage(DataLink.page);
    const Folders before = Look();
    ASSERT_TRUE(Start(DataLink));
    application.reset();
    Application = nullptr;
    Form1 = nullptr;
    EXPECT_EQ(SaveDialogs(), 0u);
    EXPECT_TRUE(GuiTests::RunUntil(
        [&] {
            const std::vector<std::string> lines = capture.ProgramLines();
            return lines.size() == 1 &&
                   lines[0].rfind("download \"data-file.txt\" cancelled", 0) == 0;
        },
        5s))
        << Lines(capture.ProgramLines());
    GuiTests::RunUntil([] { return false; }, 1s);
    EXPECT_EQ(Look(), before);
}

// A server on the loopback address that answers every request with the start of a file the
// engine can't show, and never its end: a download that stays in flight.
class StalledServer {
public:
    StalledServer() : service_(g_socket_service_new()) {
        const Platform::GObjectPtr<GInetAddress> loopback(
            g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
        const Platform::GObjectPtr<GSocketAddress> address(
            g_inet_socket_address_new(loopback.get(), 0));
        GSocketAddress* bound = nullptr;
        if (g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(),
                                          G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr,
                                          &bound, nullptr)) {
            port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
            g_object_unref(bound);
        }
        g_signal_connect(service_.get(), "incoming", G_CALLBACK(OnIncoming), this);
        g_socket_service_start(service_.get());
    }
    ~StalledServer() {
        g_socket_service_stop(service_.get());
        g_signal_handlers_disconnect_by_data(service_.get(), this);
        for (GSocketConnection* connection : connections_) {
            g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
            g_object_unref(connection);
        }
    }
    StalledServer(const StalledServer&) = delete;
    StalledServer& operator=(const StalledServer&) = delete;

    guint16 Port() const { return port_; }

private:
    static gboolean OnIncoming(GSocketService*, GSocketConnection* connection, GObject*,
                               gpointer self) {
        const std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                  "Content-Length: 1000000\r\n\r\n" +
                                  Payload + std::string(60000, 'x');
        g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)),
                                  start.data(), start.size(), nullptr, nullptr, nullptr);
        static_cast<StalledServer*>(self)->connections_.push_back(
            G_SOCKET_CONNECTION(g_object_ref(connection)));
        return TRUE;
    }

    Platform::GObjectPtr<GSocketService> service_;
    guint16 port_ = 0;
    std::vector<GSocketConnection*> connections_;
};

// Closing the window while a download is being written cancels it and removes what was
// written of it.
TEST_F(Downloads, ADownloadInFlightGoesWithTheWindow) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    StalledServer server;
    ASSERT_NE(server.Port(), 0);
    ShowPage("<body><button id=b style='" + Box +
             "' onclick=\"location.href = "
             "'http://127.0.0.1:" +
             std::to_string(server.Port()) + "/stalled.bin'\">go</button>");
    const Folders before = Look();
    ASSERT_TRUE(Start(DataLink)) << Lines(capture.ProgramLines());
    const std::string chosen = folders.Downloads() + "/in-flight.bin";
    AnswerDialog(Answer::Save, "in-flight.bin");
    // The engine writes what has come into a file beside the chosen one.
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (const std::string& path : Listing(folders.Downloads())) {
                if (path != chosen && Contents(path).find(Payload) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        20s))
        << "nothing of the download was written\n"
        << Describe(Listing(folders.Downloads())) << Lines(capture.ProgramLines());
    // The engine's network process, which writes the download, is held still, as one ended
    // with the program would be before it got to the cancel: what was written goes all the
    // same.
    const std::vector<pid_t> network = GuiTests::DescendantsNamed("WebKitNetworkPr");
    ASSERT_EQ(network.size(), 1u);
    ASSERT_EQ(kill(network[0], SIGSTOP), 0);
    application.reset();
    Application = nullptr;
    Form1 = nullptr;
    EXPECT_TRUE(GuiTests::RunUntil(
        [&] { return HasLine(capture, "download \"stalled.bin\" cancelled: its window closed"); },
        5s))
        << Lines(capture.ProgramLines());
    EXPECT_EQ(Look(), before);
    kill(network[0], SIGCONT);
    // Once it goes on, the network process has nothing left to write either.
    GuiTests::RunUntil([] { return false; }, 1s);
    EXPECT_EQ(Look(), before);
}

} // namespace
} // namespace ProgramTests
