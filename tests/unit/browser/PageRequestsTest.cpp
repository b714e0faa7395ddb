// What the pane decides about a page's requests, over plain values: where a page's window
// goes, which permission requests are put to the user and which the machine can't give, and
// the lines and notice the pane writes about a page.
#include "browser/PageNotices.h"
#include "browser/PagePermissions.h"
#include "browser/PageWindowPlace.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Platform {

// Runs the pane's decision functions on plain values, with no window or engine needed, and
// compares their results with written expectations. Most checks are tables: each row becomes one
// gtest case, its fixture hands the row to a single test body, and the row's name labels the
// result. The functions feed one another: WhyUnavailable supplies the reason that
// PermissionRefusedLine prints. PermissionAnswers is the one object here that keeps state between
// calls. The PrintTo overloads must stand in the namespace of the type they print, because gtest
// finds them by argument-dependent lookup.
void PrintTo(const PageWindowPlace& p, std::ostream* out) {
    *out << p.width << "x" << p.height;
    // An empty place means the desktop chooses the position, so only the size is printed, such as
    // "800x600"; with a place it reads "300x200 at 100,200".
    if (p.place) {
        *out << " at " << p.place->x << "," << p.place->y;
    }
}

} // namespace Platform

namespace {

using namespace Platform;

// ---- a page's window ------------------------------------------------------------------------

struct PlaceCase {
    // Becomes the suffix of the gtest case name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    // Left, top, width and height as the page gave them. Zeros count as not asked: {0, 0, 300,
    // 200} asks for a size only, and {600, 600, 0, 0} for a place only.
    WindowRect asked;
    // The place is optional, and where present its rectangle repeats the width and height that
    // follow it, so both copies must agree in a new row.
    PageWindowPlace expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PageWindow : public testing::TestWithParam<PlaceCase> {};

// A screen of 1280x1024 whose work area leaves a panel of 30 pixels at the top.
const WindowRect WorkArea{0, 30, 1280, 994};

// Needs equality on PageWindowPlace that covers the optional place as well as the size; a mismatch
// is printed through the PrintTo in namespace Platform.
TEST_P(PageWindow, IsPlacedAsThePageAsksWithinTheScreen) {
    EXPECT_EQ(PlacePageWindow(GetParam().asked, WorkArea), GetParam().expected);
}

// The size is settled first, then the place is moved so that the whole window fits the work area,
// which spans 0 to 1280 across and 30 to 1024 down. A 300x200 window asked at 5000,5000 lands at
// 1280-300=980 and 1024-200=824. Asked at -50,0 it moves to 0,30, below the panel. With only a
// place asked, the default 800x600 applies before the move, so 600,600 becomes 1280-800=480 and
// 1024-600=424.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageWindow,
    testing::Values(
        PlaceCase{"NothingAskedGetsTheDefaultSizeWhereverTheDesktopPutsIt", {}, {{}, 800, 600}},
        PlaceCase{"SizeAsked", {0, 0, 300, 200}, {{}, 300, 200}},
        PlaceCase{
            "PlaceAndSizeAsked", {100, 200, 300, 200}, {WindowRect{100, 200, 300, 200}, 300, 200}},
        PlaceCase{"TooSmallGrowsToTheSmallest", {0, 0, 10, 1}, {{}, 100, 100}},
        PlaceCase{"LargerThanTheScreenShrinksToIt", {0, 0, 5000, 4000}, {{}, 1280, 994}},
        PlaceCase{"OffTheRightAndBottomComesBack",
                  {5000, 5000, 300, 200},
                  {WindowRect{980, 824, 300, 200}, 300, 200}},
        PlaceCase{"AboveTheWorkAreaComesDown",
                  {-50, 0, 300, 200},
                  {WindowRect{0, 30, 300, 200}, 300, 200}},
        PlaceCase{"OnlyAPlaceGetsTheDefaultSize",
                  {600, 600, 0, 0},
                  {WindowRect{480, 424, 800, 600}, 800, 600}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The two size limits conflict here, and the smallest size wins: 300x300 cannot fit an 80x60 work
// area, yet the result is 100x100, not 80x60. The window is then larger than the area, and its
// place becomes the area's top left corner. Clamping to the far edges alone would give 80-100=-20
// and 60-100=-40.
TEST(PageWindowOnATinyScreen, IsNeverSmallerThanTheSmallest) {
    EXPECT_EQ(PlacePageWindow({10, 10, 300, 300}, {0, 0, 80, 60}),
              (PageWindowPlace{WindowRect{0, 0, 100, 100}, 100, 100}));
}

// ---- permissions ----------------------------------------------------------------------------

struct AvailabilityCase {
    const char* name;
    PermissionKind kind;
    // What the machine can provide. Rows usually take one offer away from a full set, so that the
    // outcome can be traced to that offer.
    MachineOffers offers;
    bool asked; // put to the user, rather than refused at once
};

void PrintTo(const AvailabilityCase& c, std::ostream* out) {
    *out << c.name;
}

class Permission : public testing::TestWithParam<AvailabilityCase> {};

// WhyUnavailable answers with a reason for refusing, or with nothing when the request may go to
// the user; an empty optional is therefore the good outcome.
TEST_P(Permission, IsAskedOnlyWhereTheMachineCanGiveIt) {
    const std::optional<std::string> why = WhyUnavailable(GetParam().kind, GetParam().offers);
    // The negation turns "no reason" into "asked". On a mismatch the message shows the reason that
    // was returned.
    EXPECT_EQ(!why.has_value(), GetParam().asked) << (why ? *why : "asked");
    // A refusal must come with words, since the reason ends up in the line that
    // PermissionRefusedLine writes.
    if (why) {
        EXPECT_FALSE(why->empty());
    }
}

// The values are matched to the fields by position. An offer added to MachineOffers needs a
// further true here, or this would no longer describe a machine that has everything.
MachineOffers Everything() {
    return {true, true, true, true, true};
}

// Takes a pointer to member, so one helper can switch off whichever offer a row names:
// Without(&MachineOffers::camera) leaves the other four true.
MachineOffers Without(bool MachineOffers::*offer) {
    MachineOffers offers = Everything();
    offers.*offer = false;
    return offers;
}

// Kinds that depend on an offer have a row that is asked and a row that lacks just that offer.
// Several of the asked rows drop an unrelated offer instead, which shows that it has no influence:
// a camera request still passes without a microphone. CameraAndMicrophone needs both, so losing
// either one refuses it. MediaPlugins is refused even with everything on offer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Permission,
    testing::Values(
        AvailabilityCase{"ClipboardOnABareMachine", PermissionKind::Clipboard, {}, true},
        AvailabilityCase{"PointerLockOnABareMachine", PermissionKind::PointerLock, {}, true},
        AvailabilityCase{"DeviceListOnABareMachine", PermissionKind::DeviceList, {}, true},
        AvailabilityCase{"SiteDataOnABareMachine", PermissionKind::SiteData, {}, true},
        AvailabilityCase{"GeolocationWithALocationService", PermissionKind::Geolocation,
                         Without(&MachineOffers::camera), true},
        AvailabilityCase{"GeolocationWithout", PermissionKind::Geolocation,
                         Without(&MachineOffers::locationService), false},
        AvailabilityCase{"NotificationsWithAService", PermissionKind::Notifications,
                         Without(&MachineOffers::locationService), true},
        AvailabilityCase{"NotificationsWithout", PermissionKind::Notifications,
                         Without(&MachineOffers::notificationService), false},
        AvailabilityCase{"CameraWith", PermissionKind::Camera, Without(&MachineOffers::microphone),
                         true},
        AvailabilityCase{"CameraWithout", PermissionKind::Camera, Without(&MachineOffers::camera),
                         false},
        AvailabilityCase{"MicrophoneWith", PermissionKind::Microphone,
                         Without(&MachineOffers::camera), true},
        AvailabilityCase{"MicrophoneWithout", PermissionKind::Microphone,
                         Without(&MachineOffers::microphone), false},
        AvailabilityCase{"BothWithBoth", PermissionKind::CameraAndMicrophone, Everything(), true},
        AvailabilityCase{"BothWithoutACamera", PermissionKind::CameraAndMicrophone,
                         Without(&MachineOffers::camera), false},
        AvailabilityCase{"BothWithoutAMicrophone", PermissionKind::CameraAndMicrophone,
                         Without(&MachineOffers::microphone), false},
        AvailabilityCase{"ScreenWithThePortal", PermissionKind::Screen, Everything(), true},
        AvailabilityCase{"ScreenWithout", PermissionKind::Screen,
                         Without(&MachineOffers::screenSharing), false},
        AvailabilityCase{"MediaPluginsNever", PermissionKind::MediaPlugins, Everything(), false}),
    [](const testing::TestParamInfo<AvailabilityCase>& info) {
        return std::string(info.param.name);
    });

// The wording after "asks to" is the same phrase the log lines use after "asked to", so a change
// of wording shows up in both tests.
TEST(PermissionQuestion, NamesTheRequest) {
    EXPECT_EQ(PermissionQuestion(PermissionKind::Clipboard),
              "The page asks to read the clipboard.");
    EXPECT_EQ(PermissionQuestion(PermissionKind::Geolocation),
              "The page asks to know your location.");
}

// Covers the four ways a request can end: answered, refused without asking, of an unknown kind,
// and dropped because its page went. Each line starts with the name passed as first argument.
TEST(PermissionLines, SayWhatWasDecided) {
    EXPECT_EQ(PermissionAnsweredLine("htmlmemo", PermissionKind::Clipboard, true),
              "htmlmemo: the page asked to read the clipboard; allowed for this page");
    EXPECT_EQ(PermissionAnsweredLine("htmlmemo", PermissionKind::Notifications, false),
              "htmlmemo: the page asked to show notifications; refused for this page");
    // Dereferencing the result relies on WhyUnavailable returning a reason for a camera with empty
    // offers; an empty optional here would be undefined behaviour rather than a failed check.
    EXPECT_EQ(PermissionRefusedLine("htmlmemo", PermissionKind::Camera,
                                    *WhyUnavailable(PermissionKind::Camera, {})),
              "htmlmemo: the page asked to use your camera; refused without asking: the machine "
              "has no camera");
    EXPECT_EQ(UnknownPermissionLine("htmlmemo", "WebKitNewPermissionRequest"),
              "htmlmemo: the page asked for a permission the program does not know "
              "(WebKitNewPermissionRequest); refused");
    EXPECT_EQ(PermissionDismissedLine("htmlmemo", PermissionKind::Clipboard),
              "htmlmemo: the page asked to read the clipboard; refused: its page went before an "
              "answer");
}

// An answer has three states: nothing, allowed and refused. A remembered refusal must stay
// distinct from nothing, or the user would be asked again after saying no.
TEST(PermissionAnswers, HoldForThePageUntilItGoes) {
    PermissionAnswers answers;
    EXPECT_EQ(answers.AnswerFor(PermissionKind::Clipboard), std::nullopt);
    answers.Remember(PermissionKind::Clipboard, true);
    // Stored next to the clipboard's answer, so the checks that follow also show that one kind
    // does not overwrite another.
    answers.Remember(PermissionKind::Geolocation, false);
    EXPECT_EQ(answers.AnswerFor(PermissionKind::Clipboard), true);
    EXPECT_EQ(answers.AnswerFor(PermissionKind::Geolocation), false);
    // A kind that was never answered stays empty even though others are remembered.
    EXPECT_EQ(answers.AnswerFor(PermissionKind::Notifications), std::nullopt);
    // After this the earlier "allowed" must be gone, so the next page cannot inherit it.
    answers.Forget();
    EXPECT_EQ(answers.AnswerFor(PermissionKind::Clipboard), std::nullopt);
}

// ---- lines and the notice -------------------------------------------------------------------

struct LineCase {
    const char* name;
    // Computed while the case table is built, before the test body runs; the body only compares
    // two strings.
    std::string line;
    std::string expected;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class PaneLine : public testing::TestWithParam<LineCase> {};

TEST_P(PaneLine, SaysWhatHappened) {
    EXPECT_EQ(GetParam().line, GetParam().expected);
}

// Text that comes from the page is escaped so that an entry stays on one line and cannot drive a
// terminal: the escape byte becomes the four characters \x1b and a newline becomes \n. The third
// argument of ProcessEndLine is the memory limit in megabytes. It appears only when the limit was
// the cause, so the crash row passes 8192 and expects no number.
INSTANTIATE_TEST_SUITE_P(
    Lines, PaneLine,
    testing::Values(
        LineCase{"RefusedWindow", RefusedWindowLine("htmlmemo", "about:blank"),
                 "htmlmemo: a window the page opened without a click or a key was refused "
                 "(about:blank)"},
        LineCase{"RefusedWindowOfAnAddressWithControls",
                 RefusedWindowLine("htmlmemo", "data:text/html,\x1b[2J\n"),
                 "htmlmemo: a window the page opened without a click or a key was refused "
                 "(data:text/html,\\x1b[2J\\n)"},
        LineCase{"OpenedWindow", OpenedWindowLine("htmlmemo", "blob:x"),
                 "htmlmemo: the page opened a window (blob:x)"},
        LineCase{"ClosedWindow", ClosedWindowLine("htmlmemo", "Results"),
                 "htmlmemo: the page's window \"Results\" was closed with its page"},
        LineCase{"DismissedAlert",
                 DismissedDialogLine("htmlmemo", ScriptDialogKind::Alert, "Hello\nthere"),
                 "htmlmemo: the page's alert \"Hello\\nthere\" was closed unanswered: its page is "
                 "gone"},
        LineCase{"DismissedConfirm",
                 DismissedDialogLine("htmlmemo", ScriptDialogKind::Confirm, "Sure?"),
                 "htmlmemo: the page's confirm dialog \"Sure?\" was closed unanswered: its page "
                 "is gone"},
        LineCase{"DismissedPrompt",
                 DismissedDialogLine("htmlmemo", ScriptDialogKind::Prompt, "Name"),
                 "htmlmemo: the page's prompt \"Name\" was closed unanswered: its page is gone"},
        LineCase{"Crash", ProcessEndLine("htmlmemo", ProcessEnd::Crashed, 8192),
                 "htmlmemo: the page's process ended: it crashed"},
        LineCase{"MemoryLimit", ProcessEndLine("htmlmemo", ProcessEnd::ExceededMemoryLimit, 4096),
                 "htmlmemo: the page's process ended: it used more memory than allowed (4096 MB)"},
        LineCase{"Stuck", StuckProcessLine("htmlmemo"),
                 "htmlmemo: the page's process stopped answering; a new one loads the next "
                 "page"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ProcessEndNotice, SaysWhyAndWhatToDo) {
    // The notice is searched for fragments instead of being compared whole, so the markup around
    // the sentences can change without breaking the test. Unlike the log line, its sentence gives
    // no megabyte figure.
    const std::string memory = ProcessEndNotice(ProcessEnd::ExceededMemoryLimit);
    EXPECT_NE(memory.find("The page's process ended: it used more memory than allowed."),
              std::string::npos)
        << memory;
    EXPECT_NE(memory.find("Click the button to load the text again."), std::string::npos);
    EXPECT_NE(ProcessEndNotice(ProcessEnd::Crashed).find("The page's process ended: it crashed."),
              std::string::npos);
    EXPECT_EQ(memory.find("<script"), std::string::npos) << "a notice runs no script";
}

} // namespace
