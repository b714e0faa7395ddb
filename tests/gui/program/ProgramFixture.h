// The program's own window in a test: a fresh application object per test, OLE joined, and
// either the real browser control or the stand-in registered under the browser's class.
#pragma once

#include <vcl.h>

#include "FakeControl.h"
#include "FakeDocument.h"
#include "MainLoop.h"
#include "Toolkit.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ProgramTests {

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

} // namespace ProgramTests
