// The click and its two routines against a stand-in control and document: every path of the
// load, the references it takes and gives back, the order of the releases, and the bytes the
// document receives.
#include "ProgramFixture.h"

#include "com/testing/HGlobalStreamTesting.h"
#include "kernel/testing/GlobalMemoryTesting.h"
#include "kernel/LastError.h"
#include "rtl/ErrorReports.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ProgramTests {
namespace {

using Log = std::vector<std::string>;

// The log without the AddRef lines, which say nothing about the order of the releases.
Log Releases(const Log& log) {
    Log releases;
    for (const std::string& line : log) {
        if (line.rfind("AddRef", 0) != 0) {
            releases.push_back(line);
        }
    }
    return releases;
}

class Load : public WithFakeBrowser {
protected:
    void SetUp() override {
        WithFakeBrowser::SetUp();
        browser = std::make_unique<TWebBrowser>(nullptr);
        document.blocksBefore = KernelTesting::LiveGlobalBlocks();
    }
    void TearDown() override {
        browser.reset();
        EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), document.blocksBefore) << "a block leaked";
        WithFakeBrowser::TearDown();
    }

    std::unique_ptr<TWebBrowser> browser;
};

TEST_F(Load, WithoutADocumentNothingIsAllocatedOrRaised) {
    hasDocument = false;
    const auto allocations = KernelTesting::GlobalAllocCalls();
    EXPECT_NO_THROW(LoadHtmlIntoBrowser(browser.get(), "<p>x</p>"));
    EXPECT_EQ(KernelTesting::GlobalAllocCalls(), allocations);
    EXPECT_EQ(calls, Log{"Document"});
    EXPECT_TRUE(document.log.empty());
}

struct TextCase {
    const char* name;
    std::string text;
    friend std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }
};

class LoadedText : public Load, public testing::WithParamInterface<TextCase> {};

TEST_P(LoadedText, TheDocumentGetsTheTextThenZeroBytesFromOneBlock) {
    const std::string& text = GetParam().text;
    const auto allocations = KernelTesting::GlobalAllocCalls();
    LoadHtmlIntoBrowser(browser.get(), text.c_str());
    EXPECT_EQ(KernelTesting::GlobalAllocCalls(), allocations + 1) << "one block per load";
    EXPECT_TRUE(document.streamOverBlock) << "the stream reads the block itself, no copy of it";
    EXPECT_EQ(document.blockSize, text.size() + 1);
    ASSERT_GT(document.received.size(), text.size());
    EXPECT_EQ(document.received.substr(0, text.size()), text);
    EXPECT_EQ(document.received.substr(text.size()),
              std::string(document.received.size() - text.size(), '\0'));
    EXPECT_EQ(Releases(document.log),
              (Log{"InitNew", "Load", "Release persist", "persist gone, block alive",
                   "Release document", "document gone, block freed"}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoadedText,
    testing::Values(TextCase{"LinesAndAByteAbove127", "<p>caf\xE9</p>\r\n<p>two</p>\r\n"},
                    TextCase{"EmptyTextGivesOneZeroByte", ""}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    std::function<void(FakeDocument&)> arrange;
    const char* exceptionClass;
    std::string message;
    Log releases;
    friend std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
        return out << c.name;
    }
};

const Log DocumentOnly{"Release document", "document gone, block freed"};
const Log AllThree{"Release persist", "persist gone, block alive", "Release document",
                   "document gone, block freed"};

class LoadFailure : public Load, public testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailure, RaisesAndReleasesWhatItHeld) {
    const FailureCase& c = GetParam();
    c.arrange(document);
    try {
        LoadHtmlIntoBrowser(browser.get(), "<p>x</p>");
        FAIL() << "the load did not raise";
    } catch (const Exception& error) {
        EXPECT_EQ(error.ClassName().str(), c.exceptionClass);
        EXPECT_EQ(error.Message.str(), c.message);
    }
    Log releases = Releases(document.log);
    std::erase(releases, "InitNew");
    std::erase(releases, "Load");
    EXPECT_EQ(releases, c.releases);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LoadFailure,
    testing::Values(
        FailureCase{"AllocationFailsWithCode8",
                    [](FakeDocument&) { KernelTesting::FailGlobalAllocs(ERROR_NOT_ENOUGH_MEMORY); },
                    "EOSError",
                    "System Error.  Code: 8.\r\nNot enough memory resources are available to "
                    "process this command",
                    DocumentOnly},
        FailureCase{"AllocationFailsWithCode0",
                    [](FakeDocument&) { KernelTesting::FailGlobalAllocs(0); }, "EOSError",
                    "A call to an OS function failed", DocumentOnly},
        FailureCase{"StreamCreationFails",
                    [](FakeDocument&) { ComTesting::FailCreateStreamOnHGlobal(E_OUTOFMEMORY); },
                    "EOleSysError",
                    "Not enough memory resources are available to complete this operation",
                    DocumentOnly},
        FailureCase{"NoPersistence",
                    [](FakeDocument& document) { document.options.offersPersistence = false; },
                    "EOleSysError", "No such interface supported", DocumentOnly},
        FailureCase{"InitNewFailsKnown",
                    [](FakeDocument& document) { document.options.initNewResult = E_FAIL; },
                    "EOleSysError", "Unspecified error", AllThree},
        FailureCase{"InitNewFailsUnknown",
                    [](FakeDocument& document) {
                        document.options.initNewResult = MakeHResult(0x8ABCDEF0);
                    },
                    "EOleSysError", "OLE error 8ABCDEF0", AllThree},
        FailureCase{"LoadFailsKnown",
                    [](FakeDocument& document) { document.options.loadResult = E_INVALIDARG; },
                    "EOleSysError", "The parameter is incorrect", AllThree},
        FailureCase{
            "LoadFailsUnknown",
            [](FakeDocument& document) { document.options.loadResult = MakeHResult(0x80001234); },
            "EOleSysError", "OLE error 80001234", AllThree}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(Load, PositiveResultsPass) {
    for (HRESULT result : {S_FALSE, HRESULT{2}}) {
        document.options.initNewResult = result;
        document.options.loadResult = result;
        document.log.clear();
        EXPECT_NO_THROW(LoadHtmlIntoBrowser(browser.get(), "<p>x</p>"));
        EXPECT_EQ(Releases(document.log),
                  (Log{"InitNew", "Load", "Release persist", "persist gone, block alive",
                       "Release document", "document gone, block freed"}));
    }
}

TEST(ReportText, WhatTheUserReadsForTheFailures) {
    // The message-loop report adds the closing period after a letter.
    EXPECT_EQ(MessageLoopReportText("No such interface supported").str(),
              "No such interface supported.");
    EXPECT_EQ(MessageLoopReportText("OLE error 8ABCDEF0").str(), "OLE error 8ABCDEF0.");
    EXPECT_EQ(MessageLoopReportText("A call to an OS function failed").str(),
              "A call to an OS function failed.");
}

// ---- the click ----------------------------------------------------------------------------

struct MemoCase {
    const char* name;
    std::vector<std::string> lines;
    std::string received; // what the document reads: the memo's text, then the block's zero
    friend std::ostream& operator<<(std::ostream& out, const MemoCase& c) { return out << c.name; }
};

class ClickWithMemo : public WithFakeBrowser, public testing::WithParamInterface<MemoCase> {};

TEST_P(ClickWithMemo, NavigatesThenLoadsTheMemosWholeText) {
    CreateForm1();
    Form1->Memo1->Lines->Clear();
    for (const std::string& line : GetParam().lines) {
        Form1->Memo1->Lines->Add(line.c_str());
    }
    calls.clear();
    Form1->BitBtn1Click(Form1->BitBtn1);
    EXPECT_EQ(calls, (Log{"Navigate about:blank", "Document"}));
    EXPECT_TRUE(navigateArgumentsMissing);
    EXPECT_EQ(document.received, GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(
    Memos, ClickWithMemo,
    testing::Values(MemoCase{"TwoLines",
                             {"<p>one</p>", "<p>two</p>"},
                             std::string("<p>one</p>\r\n<p>two</p>\r\n\0", 25)},
                    MemoCase{"EmptyMemoLoadsOneZeroByte", {}, std::string(1, '\0')}),
    [](const testing::TestParamInfo<MemoCase>& info) { return std::string(info.param.name); });

TEST_F(WithFakeBrowser, FailingClickStillNavigatedAndLeavesNothingBehind) {
    CreateForm1();
    document.options.offersPersistence = false;
    document.blocksBefore = KernelTesting::LiveGlobalBlocks();
    EXPECT_THROW(Form1->BitBtn1Click(Form1->BitBtn1), EOleSysError);
    EXPECT_EQ(calls, (Log{"Navigate about:blank", "Document"}));
    EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), document.blocksBefore);
}

} // namespace
} // namespace ProgramTests
