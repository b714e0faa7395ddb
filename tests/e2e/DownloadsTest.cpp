// A download asks where to save it: a click on an <a download> link of the page typed into the
// text box opens the save dialog, offering the link's name in the user's download folder. A
// path typed into the dialog and Enter save the bytes there; a second download answered with
// Escape writes nothing. Standard error says which, a line each, and when the program has
// ended nothing else is left in home, the XDG folders, the runtime folder or /tmp.
#include "EndToEndTest.h"

#include <fstream>
#include <set>
#include <sstream>

namespace EndToEnd {
namespace {

const std::string Payload = "htmlmemo e2e download 5d2a";

std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::filesystem::path> Below(const std::filesystem::path& root) {
    const auto files = FilesBelow({root});
    return {files.begin(), files.end()};
}

class Downloads : public EndToEndTest {
protected:
    // The save dialog, once it shows.
    std::optional<WindowId> SaveDialog() {
        const std::optional<WindowId> dialog = driver_.WaitForWindow("Save Download", 20s);
        if (dialog && !Within(10s, [&] { return driver_.StateOf(*dialog).viewable; })) {
            ADD_FAILURE() << "the save dialog never showed";
        }
        return dialog;
    }
    int DownloadLines(const std::string& name) {
        std::istringstream text(ProgramOutput());
        std::string line;
        int count = 0;
        while (std::getline(text, line)) {
            count += line.starts_with(name + ": download ") ? 1 : 0;
        }
        return count;
    }
};

TEST_F(Downloads, SaveWritesTheChosenFileAndEscapeNothing) {
    const std::filesystem::path root = work_ / "user";
    Launch launch = WithFolders(ProgramLaunch(), root, Folders::Named);
    const std::filesystem::path home = root / "home";
    std::filesystem::create_directories(home / "Downloads");
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
    // What the run may leave: what is there now, and the file the user chooses.
    const std::filesystem::path chosen = root / "chosen/saved copy.txt";
    std::filesystem::create_directories(chosen.parent_path());
    std::set<std::filesystem::path> expected = Below(root);
    expected.insert(chosen);
    const auto started = std::filesystem::file_time_type::clock::now();
    const std::string name = launch.program.filename().string();

    driver_.Start(launch, work_ / "program.log");
    const int pid = driver_.Pid();
    const WindowId window = MainWindow();
    ASSERT_TRUE(UntilPageShows(window, [&] { ClickButton(window); }))
        << "the page never showed in the pane";

    // The link covers the pane, so a click anywhere on it is a click on the link.
    std::string href = Payload;
    for (std::string::size_type space; (space = href.find(' ')) != std::string::npos;) {
        href.replace(space, 1, "%20");
    }
    ClickMemo(window);
    driver_.Key("ctrl+a");
    driver_.Key("Delete");
    driver_.Type("<body style='margin:0'><a download='e2e-file.txt' href='data:text/plain," + href +
                 "' style='display:block;width:300px;height:345px;background:#00ff00'>save</a>");
    ClickButton(window);
    ASSERT_GT(PaneColourShare(window, 0x00ff00, 0.5, 20s), 0.5) << "the page with the link did not show";

    // Save: the offered name is selected in the dialog's name field, and a whole path typed
    // over it names the folder as well.
    ClickInPane(window, 150, 150);
    std::optional<WindowId> dialog = SaveDialog();
    ASSERT_TRUE(dialog) << "no save dialog";
    driver_.Activate(*dialog);
    driver_.Key("ctrl+a");
    driver_.Type(chosen.string());
    driver_.Key("Return");
    const std::string saved = name + ": download \"e2e-file.txt\" saved to " + chosen.string();
    EXPECT_TRUE(Within(30s, [&] { return Logged(saved); })) << "no line '" << saved << "'";
    EXPECT_EQ(TextOf(chosen), Payload);
    EXPECT_TRUE(Within(10s, [&] { return !driver_.WindowTitled("Save Download"); }))
        << "the save dialog stayed after Save";

    // Cancel: Escape closes the dialog, and nothing is written.
    ClickInPane(window, 150, 150);
    dialog = SaveDialog();
    ASSERT_TRUE(dialog) << "no save dialog the second time";
    driver_.Activate(*dialog);
    driver_.Key("Escape");
    const std::string cancelled = name + ": download \"e2e-file.txt\" cancelled";
    EXPECT_TRUE(Within(30s, [&] { return Logged(cancelled); })) << "no line '" << cancelled << "'";
    EXPECT_TRUE(Within(10s, [&] { return !driver_.WindowTitled("Save Download"); }))
        << "the save dialog stayed after Escape";
    EXPECT_EQ(DownloadLines(name), 2) << "not one line for each of the two downloads";

    EXPECT_EQ(CloseAndWait(window), 0);
    const std::set<std::filesystem::path> after = Below(root);
    std::vector<std::filesystem::path> more;
    std::set_symmetric_difference(after.begin(), after.end(), expected.begin(), expected.end(),
                                  std::back_inserter(more));
    EXPECT_TRUE(more.empty()) << "the run left other than the saved file:" << Listed(more);

    // Nothing of the download and nothing named after the program's process in /tmp.
    std::vector<std::filesystem::path> withBytes;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             "/tmp", std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (entry.depth() >= 2) {
            entry.disable_recursion_pending();
        }
        std::error_code ignored;
        const auto& path = entry->path();
        if (path.string().starts_with(work_.string()) || !entry->is_regular_file(ignored) ||
            entry->file_size(ignored) >= 1024 * 1024 || entry->last_write_time(ignored) < started) {
            continue;
        }
        if (TextOf(path).find(Payload) != std::string::npos) {
            withBytes.push_back(path);
        }
    }
    EXPECT_TRUE(withBytes.empty()) << "the download's bytes are in /tmp:" << Listed(withBytes);
    const auto inTmp = LeftInTmp(pid);
    EXPECT_TRUE(inTmp.empty()) << "left in /tmp:" << Listed(inTmp);
}

} // namespace
} // namespace EndToEnd
