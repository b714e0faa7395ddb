// The program writes no files: a run that renders pages, one of them storing what it can in
// the browser (local storage, session storage, a cookie, IndexedDB), ends with nothing of its
// own left in the user's home, cache, data, configuration or runtime folders, nor in the
// temporary folder. The sandbox's folder and the engine's data folder of a crashed earlier run
// go (a link in the latter is removed, not followed); those of a running process stay.
// With the inspector open (from the pane's context menu, in a window of its own), closing the
// program's window still ends it with exit code 0, OLE joined and left once each with nothing
// alive, and nothing left: the inspector keeps settings and caches in the data and cache
// folders while it runs.
#include "EndToEndTest.h"

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace EndToEnd {
namespace {

const char StoringPage[] =
    "<body><script>localStorage.setItem('k','v');sessionStorage.setItem('k','v');"
    "document.cookie='c=1; max-age=9999';var q=indexedDB.open('d');"
    "q.onupgradeneeded=function(){q.result.createObjectStore('s')};"
    "q.onsuccess=function(){q.result.transaction('s','readwrite').objectStore('s').put('v','k')"
    ".onsuccess=function(){document.body.style.background='#00ff00'}}</script>";

enum class Use { StoringPage, Inspector };

struct FilesRow {
    const char* name;
    Folders folders;
    Use use;
};

void PrintTo(const FilesRow& row, std::ostream* out) { *out << row.name; }

const FilesRow FilesRows[] = {
    {"StoringPageDefaultFolders", Folders::Defaults, Use::StoringPage},
    {"StoringPageNamedFolders", Folders::Named, Use::StoringPage},
    {"InspectorDefaultFolders", Folders::Defaults, Use::Inspector},
    {"InspectorNamedFolders", Folders::Named, Use::Inspector},
};

// A pid that no process has any more.
int DeadPid() {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

class NoFilesLeft : public EndToEndTest, public testing::WithParamInterface<FilesRow> {
protected:
    void StorePage(WindowId window) {
        // The storing page, typed in place of the memo's text; it turns green once all is stored.
        ClickMemo(window);
        driver_.Key("ctrl+a");
        driver_.Type(StoringPage);
        ClickButton(window);
        EXPECT_GT(PaneColourShare(window, 0x00ff00, 0.5, 20s), 0.5)
            << "the storing page did not finish";
    }

    void OpenInspector(WindowId window) {
        // A right click in the pane, below the clock page's switches, opens its context menu,
        // whose last item is "Inspect Element"; the keyboard picks it once the menu shows.
        driver_.Activate(window);
        ClickInPane(window, 150, 200, 3);
        ASSERT_TRUE(Within(10s, [&] { return driver_.PopupMenuShown("htmlmemo"); }))
            << "a right click in the pane showed no menu";
        driver_.Key("Up");
        driver_.Key("Return");
        const std::optional<WindowId> inspector = driver_.WaitForWindow("Web Inspector", 60s);
        ASSERT_TRUE(inspector) << "no inspector window";
        EXPECT_NE(*inspector, window) << "the inspector is not in a window of its own";
        EXPECT_EQ(driver_.ProcessOf(*inspector), driver_.Pid())
            << "the inspector's window is not the program's";
        ASSERT_TRUE(Holds(30s, [&] { return driver_.StateOf(*inspector).viewable; }))
            << "the inspector's window is not shown";
        // The next click renders the page again, with the inspector open. The window manager
        // may have put the inspector over the button, so the program's window comes first.
        driver_.Activate(window);
        EXPECT_TRUE(UntilPageShows(window, [&] { ClickButton(window); }))
            << "the page did not show again with the inspector open";
        EXPECT_TRUE(driver_.StateOf(*inspector).viewable) << "the inspector's window went with the click";
        Keep(driver_.PictureOf(*inspector), std::string("inspector-") + GetParam().name);
    }
};

TEST_P(NoFilesLeft, NothingOfTheRunIsLeft) {
    const FilesRow& row = GetParam();
    const std::filesystem::path root = work_ / "row";
    const std::filesystem::path runtime = root / "runtime";
    const Launch launch = WithFolders(ProgramLaunch(), root, row.folders);
    const int dead = DeadPid();
    const std::string running = std::to_string(getpid());
    if (row.folders == Folders::Named && row.use == Use::StoringPage) {
        // The sandbox folder and the engine's data folder a crashed run left, with what its
        // pages stored, and those of a process still running (this one).
        for (const std::string& pid : {std::to_string(dead), running}) {
            std::filesystem::create_directories(runtime / ".flatpak" / ("webkit-" + pid + "-3"));
            std::ofstream(runtime / ".flatpak" / ("webkit-" + pid + "-3") / "bwrapinfo.json") << "{}";
        }
        const std::filesystem::path crashed = runtime / (".webkit-data-" + std::to_string(dead));
        std::filesystem::create_directories(crashed / "storage/x");
        std::filesystem::create_directories(runtime / (".webkit-data-" + running));
        std::ofstream(crashed / "storage/x/file") << "data";
        std::filesystem::create_directory_symlink(runtime / (".webkit-data-" + running),
                                                  crashed / "storage/link");
    }

    driver_.Start(launch, work_ / "program.log");
    const int pid = driver_.Pid();
    const WindowId window = MainWindow();
    ASSERT_TRUE(UntilPageShows(window, [&] { ClickButton(window); }))
        << "the page never showed in the pane";
    if (row.use == Use::StoringPage) {
        StorePage(window);
    } else {
        OpenInspector(window);
    }
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CloseAndWait(window), 0);
    if (row.use == Use::Inspector) {
        EXPECT_EQ(ComTrace(), (std::vector<std::string>{"OleInitialize live-objects=0",
                                                        "OleUninitialize live-objects=0"}))
            << "OLE was not joined and left once each with no object alive";
    }

    std::vector<std::filesystem::path> folders{root / "home", root / "tmp"};
    if (row.folders == Folders::Named) {
        folders.push_back(runtime);
    }
    if (row.folders == Folders::Named && row.use == Use::StoringPage) {
        const std::string crashed = std::to_string(dead);
        EXPECT_TRUE(std::filesystem::exists(runtime / ".flatpak" / ("webkit-" + running + "-3") / "bwrapinfo.json"))
            << "the sandbox folder of a running process was removed";
        EXPECT_FALSE(std::filesystem::exists(runtime / ".flatpak" / ("webkit-" + crashed + "-3")))
            << "the sandbox folder of a crashed run is still there";
        EXPECT_TRUE(std::filesystem::is_directory(runtime / (".webkit-data-" + running)))
            << "the data folder of a running process was removed";
        EXPECT_FALSE(std::filesystem::exists(runtime / (".webkit-data-" + crashed)))
            << "the data folder of a crashed run is still there";
        std::error_code error;
        std::filesystem::remove_all(runtime / ".flatpak" / ("webkit-" + running + "-3"), error);
        std::filesystem::remove(runtime / ".flatpak", error);
        std::filesystem::remove(runtime / (".webkit-data-" + running), error);
    }
    const auto left = FilesBelow(folders);
    EXPECT_TRUE(left.empty()) << "files left behind:" << Listed(left);
    const auto inTmp = LeftInTmp(pid);
    EXPECT_TRUE(inTmp.empty()) << "left in /tmp:" << Listed(inTmp);
}

INSTANTIATE_TEST_SUITE_P(Rows, NoFilesLeft, testing::ValuesIn(FilesRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
