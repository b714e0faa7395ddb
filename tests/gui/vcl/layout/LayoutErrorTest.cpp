// Layouts that can't be read, and forms that can't be made: a clear error naming the line and
// column, and no half-made form left behind.
#include "VclTestSupport.h"

#include "vcl/layout/LayoutReader.h"

#include <cstdlib>

// A form whose stored layout is not well formed (resource TBROKENFORM).
class TBrokenForm : public TForm {
public:
    // The count rises in the constructor's body, after the base constructor has returned, and
    // falls in the destructor. If TForm's constructor throws, neither runs, so Alive stays
    // balanced and a value of 0 means that no form of this class is left.
    __fastcall TBrokenForm(TComponent* Owner) : TForm(Owner) { ++Alive; }
    ~TBrokenForm() override { --Alive; }
    static int Alive;
};
int TBrokenForm::Alive = 0;

// A form whose layout fails after it has made a control (resource THALFFORM).
class THalfForm : public TForm {
    // Both fields start as null and are reached by name through Published(), so a name there must
    // match the object's name in the stored layout.
    __published : TWebBrowser* WebBrowser1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;

public:
    __fastcall THalfForm(TComponent* Owner) : TForm(Owner) { ++Alive; }
    ~THalfForm() override { --Alive; }
    // Pairs the names a layout uses with the members they fill. The table is built at the first
    // call and shared by later ones. It lists two fields and no method, so the handler name in the
    // layout finds nothing and the read fails with the browser control already made.
    static const TPublishedTable& Published() {
        static const TPublishedTable table = TPublishedTable()
                                                 .Field("WebBrowser1", &THalfForm::WebBrowser1)
                                                 .Field("BitBtn1", &THalfForm::BitBtn1);
        return table;
    }
    static int Alive;
};
int THalfForm::Alive = 0;

// A form with no stored layout at all.
class TNoLayoutForm : public TForm {
public:
    // This class keeps no Alive count; its test checks only the message and the caller's pointer.
    __fastcall TNoLayoutForm(TComponent* Owner) : TForm(Owner) {}
};

namespace ComponentTests {
namespace {

using CreateFormFailure = VclTest;

// Covers a layout that fails on its syntax. The checks after the catch look at what a failed
// CreateForm could leave behind: the caller's pointer, a live form, a component in Application's
// list and a main form.
TEST_F(CreateFormFailure, MalformedLayoutNamesLineAndColumn) {
    // With null as the starting value, the null check below would pass even if CreateForm left the
    // pointer alone. The test only compares this pointer and doesn't dereference it.
    TBrokenForm* form = reinterpret_cast<TBrokenForm*>(&application); // anything but null
    try {
        Application->CreateForm(__classid(TBrokenForm), &form);
        // FAIL records a fatal failure and returns from the test, so the handler below sees only
        // what CreateForm throws. An exception of another type passes the handler and GoogleTest
        // reports it as a failure.
        FAIL() << "the form was made";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.Message, "TBROKENFORM, line 4, column 9: expected '=' but found '5'");
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(TBrokenForm::Alive, 0);
    EXPECT_EQ(Application->GetComponentCount(), 0);
    EXPECT_EQ(Application->GetMainForm(), nullptr);
}

// The failure comes when the browser control already exists, so undoing it must take down both the
// form and that control.
TEST_F(CreateFormFailure, AFailureAfterControlsExistDestroysTheFormAtOnce) {
    THalfForm* form = nullptr;
    try {
        Application->CreateForm(__classid(THalfForm), &form);
        FAIL() << "the form was made";
    } catch (const EReadError& e) {
        EXPECT_EQ(
            e.Message,
            "THALFFORM, line 8, column 15: method NoSuchHandler not found in class THalfForm");
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(THalfForm::Alive, 0);
    EXPECT_EQ(fakeLog.created, 1);
    // Read straight after the catch, before another form is made or the fixture is torn down, so
    // the one destruction can only come from the failed CreateForm itself.
    EXPECT_EQ(fakeLog.destroyed, 1) << "the browser control made before the failure is gone";
    EXPECT_EQ(Application->GetComponentCount(), 0);
    EXPECT_EQ(Application->GetMainForm(), nullptr);

    // The next form made is the main form.
    TForm1* main = CreateMainForm();
    // The failed form must not keep the main form's place: it was null just above, and the next
    // form made takes it.
    EXPECT_EQ(Application->GetMainForm(), main);
}

TEST_F(CreateFormFailure, AFormWithoutLayoutIsNotFound) {
    TNoLayoutForm* form = nullptr;
    try {
        Application->CreateForm(__classid(TNoLayoutForm), &form);
        FAIL() << "the form was made";
    } catch (const EResNotFound& e) {
        // The resource looked for is the class name in capitals, TNoLayoutForm giving
        // TNOLAYOUTFORM.
        EXPECT_EQ(e.Message, "Resource TNOLAYOUTFORM not found");
    }
    EXPECT_EQ(form, nullptr);
}

// How the browser's class comes to be missing.
enum class Missing {
    RefusedByItsMaker,  // a maker of the class fails as an unregistered class does
    NeverRegistered,    // nothing is registered under the class
    NamedBySystem,      // the system is told that the class is not there
};

class UnregisteredBrowser : public VclTest, public testing::WithParamInterface<Missing> {
protected:
    // Undoes every way of losing the class, whichever one the case used, and runs after a failed
    // or skipped body too. The environment variable belongs to the whole process, so left set it
    // would hide the browser's class from later tests. The base fixture's teardown comes last.
    void TearDown() override {
        UnregisterClassFactory(CLSID_WebBrowser);
#ifndef _WIN32
        unsetenv(Platform::UnregisteredClassesVariable);
#endif
        VclTest::TearDown();
    }
};

// Stands in for a class's maker. It clears the caller's pointer before failing, as COM expects of
// a call that returns no object.
HRESULT NotRegistered(REFIID, void** object) {
    *object = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// Each way of losing the class must end in the same exception, with the same text and code.
// GTEST_SKIP returns from the test, so on Windows only RefusedByItsMaker gets past the switch.
TEST_P(UnregisteredBrowser, CreateFormRaisesClassNotRegistered) {
    switch (GetParam()) {
    case Missing::RefusedByItsMaker:
        RegisterClassFactory(CLSID_WebBrowser, NotRegistered);
        break;
    case Missing::NeverRegistered:
#ifdef _WIN32
        GTEST_SKIP() << "the system's registry holds its own browser control under the class, "
                        "and a test may not take it away";
#else
        UnregisterFakeBrowser();
        break;
#endif
    case Missing::NamedBySystem:
#ifdef _WIN32
        GTEST_SKIP() << "the system takes no list of missing classes, where the Linux layer's "
                        "COM_UNREGISTERED_CLASSES stands for a system without the class";
#else
        // Set before CreateForm, since the class is needed while the layout's controls are being
        // made. The final 1 replaces a value the environment may already hold.
        setenv(Platform::UnregisteredClassesVariable,
               Platform::GuidToString(CLSID_WebBrowser).c_str(), 1);
        break;
#endif
    }
    TForm1* form = nullptr;
    try {
        Application->CreateForm(__classid(TForm1), &form);
        FAIL() << "the form was made";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.Message, OleErrorText(REGDB_E_CLASSNOTREG, "Class not registered"));
        EXPECT_EQ(e.ErrorCode, REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.ClassName(), "EOleSysError");
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(TForm1::Alive, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnregisteredBrowser,
                         testing::Values(Missing::RefusedByItsMaker, Missing::NeverRegistered,
                                         Missing::NamedBySystem),
                         [](const testing::TestParamInfo<Missing>& info) {
                             // NamedBySystem leaves the switch and takes the return after it, so
                             // every path returns a name without a default label that would hide a
                             // newly added enumerator.
                             switch (info.param) {
                             case Missing::RefusedByItsMaker:
                                 return "RefusedByItsMaker";
                             case Missing::NeverRegistered:
                                 return "NeverRegistered";
                             case Missing::NamedBySystem:
                                 break;
                             }
                             return "NamedBySystem";
                         });

// Here creation succeeds and the fault shows only when Run first shows the form. Unlike the
// failures above, the form therefore outlives the exception and can still be examined afterwards.
TEST_F(CreateFormFailure, AControlWithoutInPlaceObjectFailsTheFirstShowing) {
    // The option has to be set before the form is made, as that is when the fake control comes
    // into being.
    fakeOptions.inPlaceObject = false;
    TForm1* form = CreateMainForm();
    ASSERT_NE(form, nullptr);
    try {
        Application->Run();
        FAIL() << "the main form showed";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.Message, "OLE control activation failed");
        EXPECT_EQ(e.ClassName(), "EOleError");
    }
    EXPECT_FALSE(IsShowing(*form));
    EXPECT_FALSE(form->WebBrowser1->HandleAllocated());
    // Run registers the teardown of the forms, and it has done so even though it ended in an
    // exception. The form lives until this call, which brings Alive back to 0.
    Platform::RunExitProcs();
    EXPECT_EQ(TForm1::Alive, 0);
}

TEST_F(CreateFormFailure, ExtremeValuesStayWithinWhatTheDisplayCanShow) {
    // Made through its class and not through CreateForm, so that the layout read is the text
    // below. Application is the owner, so the test doesn't delete the form.
    auto* form = static_cast<TForm1*>(__classid(TForm1)->Create(Application));
    Platform::ReadComponentLayout(*form,
                                  "object Form1: TForm1\n"
                                  "  Left = -2147483648\n"
                                  "  Width = 2147483647\n"
                                  "  Font.Height = -2147483647\n"
                                  "  Font.Name = 'Bad\"Name'#0#10\n"
                                  "  TextHeight = 13\n"
                                  "  object Memo1: TMemo\n"
                                  "    Left = 2147483647\n"
                                  "    Height = 2147483647\n"
                                  "    Lines.Strings = ('a'#0'b')\n"
                                  "  end\n"
                                  "end\n",
                                  "TEST", &TForm1::Published());
    // Positions and sizes are held to the signed 16-bit range: -2147483648 becomes -32768 and
    // 2147483647 becomes 32767.
    EXPECT_EQ(form->GetLeft(), -32768);
    EXPECT_EQ(form->GetWidth(), 32767);
    EXPECT_EQ(form->Memo1->GetLeft(), 32767);
    EXPECT_EQ(form->Memo1->GetHeight(), 32767);
    // The #0 is dropped and doesn't end the line, so 'a'#0'b' gives "ab", followed by the line end
    // each stored line gets.
    EXPECT_EQ(form->Memo1->GetText(), "ab\r\n");
    // The extreme font height and the font name with a quote, a null and a line feed aren't
    // compared with anything; scaling and showing the form must simply get through with them.
    form->ScaleForScreen();
    EXPECT_TRUE(ShowAndWait(*form));
}

struct ReadErrorCase {
    const char* name;
    std::string layout;
    std::string message;
    // A row that leaves this out expects a plain EReadError; only UnknownClass and Malformed name
    // another kind.
    enum { Parser, Read, ClassNotFound } kind = Read;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const ReadErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadErrors : public VclTest, public testing::WithParamInterface<ReadErrorCase> {};

TEST_P(ReadErrors, NameTheLineAndColumn) {
    const ReadErrorCase& c = GetParam();
    auto* form = static_cast<TForm1*>(__classid(TForm1)->Create(Application));
    try {
        // "TEST" is the source name that opens each expected message, where CreateForm's messages
        // have the resource's name.
        Platform::ReadComponentLayout(*form, c.layout, "TEST", &TForm1::Published());
        FAIL() << "the layout was read";
    } catch (const EParserError& e) {
        EXPECT_EQ(c.kind, ReadErrorCase::Parser);
        EXPECT_EQ(e.Message, c.message);
    } catch (const EClassNotFound& e) {
        // In the VCL, EClassNotFound derives from EReadError, so this handler must stand before
        // that one. The other way round, UnknownClass would be caught as Read and fail the check
        // of its kind.
        EXPECT_EQ(c.kind, ReadErrorCase::ClassNotFound);
        EXPECT_EQ(e.Message, c.message);
    } catch (const EReadError& e) {
        EXPECT_EQ(c.kind, ReadErrorCase::Read);
        EXPECT_EQ(e.Message, c.message);
    }
}

const std::string Head = "object Form1: TForm1\n";

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadErrors,
    testing::Values(
        ReadErrorCase{"UnknownClass", Head + "  object Label1: TLabel\n  end\nend\n",
                      "TEST, line 2, column 18: class TLabel not found",
                      ReadErrorCase::ClassNotFound},
        ReadErrorCase{"UnknownProperty", Head + "  Colour = clRed\nend\n",
                      "TEST, line 2, column 3: property Colour does not exist in TForm1"},
        ReadErrorCase{"PropertyOfAnotherClass",
                      Head + "  object Memo1: TMemo\n    Caption = 'x'\n  end\nend\n",
                      "TEST, line 3, column 5: property Caption does not exist in TMemo"},
        ReadErrorCase{"WrongKind", Head + "  Width = 'wide'\nend\n",
                      "TEST, line 2, column 11: invalid property value: Width takes an integer, "
                      "not a string"},
        ReadErrorCase{"UnknownMethod",
                      Head + "  object BitBtn1: TBitBtn\n    OnClick = Nowhere\n  end\nend\n",
                      "TEST, line 3, column 15: method Nowhere not found in class TForm1"},
        ReadErrorCase{"FieldOfAnotherClass", Head + "  object Memo1: TBitBtn\n  end\nend\n",
                      "TEST, line 2, column 17: field Memo1 of TForm1 holds a TMemo, not a "
                      "TBitBtn"},
        ReadErrorCase{"AnotherFormsLayout", "object Form2: TForm2\nend\n",
                      "TEST, line 1, column 15: the layout is for class TForm2, not for TForm1"},
        ReadErrorCase{"DuplicateName",
                      Head + "  object Memo1: TMemo\n  end\n  object Memo1: TMemo\n  end\nend\n",
                      "TEST, line 4, column 10: A component named Memo1 already exists"},
        ReadErrorCase{"UnknownColour", Head + "  Color = clPlaid\nend\n",
                      "TEST, line 2, column 11: invalid property value: 'clPlaid' is not a valid "
                      "value here"},
        ReadErrorCase{"NotABoolean", Head + "  Visible = Maybe\nend\n",
                      "TEST, line 2, column 13: invalid property value: expected True or False "
                      "but found 'Maybe'"},
        ReadErrorCase{"IntegerOutOfRange", Head + "  Width = 99999999999\nend\n",
                      "TEST, line 2, column 11: invalid property value: the value is out of "
                      "range"},
        ReadErrorCase{"LineThatIsNoString",
                      Head + "  object Memo1: TMemo\n    Lines.Strings = ('a' 5)\n  end\nend\n",
                      "TEST, line 3, column 26: invalid property value: expected a string but "
                      "found an integer"},
        ReadErrorCase{"ControlInsideAControl",
                      Head +
                          "  object Memo1: TMemo\n    object Memo2: TMemo\n    end\n  end\nend\n",
                      "TEST, line 3, column 12: Memo1 (TMemo) can't hold other components"},
        ReadErrorCase{"Malformed", Head + "  Width 5\nend\n",
                      "TEST, line 2, column 9: expected '=' but found '5'", ReadErrorCase::Parser}),
    [](const testing::TestParamInfo<ReadErrorCase>& info) { return info.param.name; });

} // namespace
} // namespace ComponentTests
