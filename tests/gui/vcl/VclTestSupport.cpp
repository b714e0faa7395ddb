// The test form and the fixtures around it.
#include "VclTestSupport.h"

#include "browser/WebBrowserClass.h"
#include "com/ComObject.h"
#include "vcl/components/Toolkit.h"

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    ++Alive;
}

TForm1::~TForm1() {
    --Alive;
}

int TForm1::Alive = 0;

void TForm1::BitBtn1Click(TObject* Sender) {
    if (onButton) {
        onButton(Sender);
    }
}

const TPublishedTable& TForm1::Published() {
    static const TPublishedTable table{
        {"WebBrowser1", &TForm1::WebBrowser1},
        {"BitBtn1", &TForm1::BitBtn1},
        {"Memo1", &TForm1::Memo1},
        {"BitBtn1Click", &TForm1::BitBtn1Click},
    };
    return table;
}

namespace ComponentTests {

void VclTest::SetUp() {
    Platform::RegisterFontAliases();
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    RegisterFakeBrowser(fakeOptions, fakeLog);
    application = std::make_unique<TApplication>(nullptr);
    Application = application.get();
}

void VclTest::TearDown() {
    application.reset();
    Application = nullptr;
    // A quit message the test left must not end the next test's loop.
    for (int i = 0; i < 10000 && Platform::ToolkitMessagePending(); ++i) {
        if (Platform::HandleToolkitMessage(false)) {
            break;
        }
    }
    // Whatever the forms' controls held is released with them.
    EXPECT_EQ(fakeLog.created, fakeLog.destroyed) << "control objects left alive";
    EXPECT_EQ(fakeLog.sinksHeld, 0) << "event sinks left connected";
    UnregisterFakeBrowser();
    OleUninitialize();
    EXPECT_FALSE(Platform::HasPendingException()) << "an exception was left pending";
    while (Platform::TakePendingException()) {
    }
    EXPECT_EQ(TForm1::Alive, 0);
}

TForm1* VclTest::CreateMainForm() {
    TForm1* form = nullptr;
    Application->CreateForm(__classid(TForm1), &form);
    return form;
}

void VclRealBrowserTest::SetUp() {
    VclTest::SetUp();
    // The class goes back from the stand-in that the base registered to the system's own.
    UnregisterFakeBrowser();
    Platform::RegisterWebBrowserClass();
}

void VclRealBrowserTest::TearDown() {
    application.reset();
    Application = nullptr;
    EXPECT_EQ(Platform::LiveComObjects(), 0u) << "COM objects outlive the window";
    VclTest::TearDown();
}

bool HasRoomForTheStoredControls(TCustomForm& form) {
    const ClientBars bars = BarsOf(form);
    return form.GetClientWidth() + (bars.vertical ? bars.thickness : 0) >= 521 &&
           form.GetClientHeight() + (bars.horizontal ? bars.thickness : 0) >= 345;
}

} // namespace ComponentTests
