// The program's own window in a test: a fresh application object per test, OLE joined, and
// either the real browser control or the stand-in registered under the browser's class.
#pragma once

#include <vcl.h>

#include "FakeControl.h"
#include "FakeDocument.h"
#include "MainLoop.h"
#include "Toolkit.h"
#include "Unit1.h"

#include "browser/webkit/WebKitEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ProgramTests {

using GuiTests::FakeDocument;

// The stand-in control answers Navigate by noting it and Document with `document` (or null
// while `hasDocument` is false).
class WithFakeBrowser : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's main window, made from its stored layout as the program makes it.
    void CreateForm1();

    GuiTests::FakeControlOptions fakeOptions;
    GuiTests::FakeControlLog fakeLog;
    std::unique_ptr<TApplication> application;

    FakeDocument document;
    bool hasDocument = true;
    // "Navigate <url>" and "Document", in the order the control was asked.
    std::vector<std::string> calls;
    bool navigateArgumentsMissing = true; // the four optional arguments came as missing
};

// The program's window with the real browser control, shown, as after start-up. A test may
// name a locale to make the window in, so the ANSI code page is that locale's.
class WithRealBrowser : public testing::Test {
protected:
    void SetUp() override { MakeWindow(); }
    void TearDown() override;
    void MakeWindow(const char* locale = nullptr);

    static Platform::WebKitEngine* Engine();
    static WebKitWebView* View();

    // Handles messages as the program's loop does (see HandleMessages).
    static void Pump(std::chrono::milliseconds duration);
    // The same until `done` answers true or `timeout` passes; answers whether it came true.
    static bool PumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Handles the messages waiting now. What escapes a handler goes to the program's report,
    // a message box, where a test has a MessageBoxAnswerer waiting for it, and fails the test
    // anywhere else, rather than wait for an answer that never comes.
    static void HandleMessages();
    // A click on the button, as the user makes it: through the toolkit's own signal.
    static void ClickButton();
    // Clicks until the pane holds a document, as a user would on the first click.
    static void ClickUntilThereIsADocument();
    static void SetMemo(const std::string& text);

    std::unique_ptr<TApplication> application;
    std::string savedLocale_;
};

} // namespace ProgramTests
