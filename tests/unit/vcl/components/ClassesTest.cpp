// Components owning components, their names, string lists, class references and the
// published names a form lists.
#include "vcl/components/Component.h"
#include "vcl/components/ComponentErrors.h"
#include "vcl/components/Strings.h"
#include "vcl/components/MetaClass.h"
#include "vcl/layout/Published.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> destroyed;

class TPart : public TComponent {
public:
    explicit __fastcall TPart(TComponent* AOwner) : TComponent(AOwner) {}
    ~TPart() override { destroyed.push_back(GetName().str()); }
};

class TOtherPart : public TComponent {
public:
    explicit __fastcall TOtherPart(TComponent* AOwner) : TComponent(AOwner) {}
};

class TBoard : public TComponent {
public:
    explicit __fastcall TBoard(TComponent* AOwner) : TComponent(AOwner) {}
    TPart* Part1 = nullptr;
    void __fastcall Part1Click(TObject* Sender) { clickedBy = Sender; }
    TObject* clickedBy = nullptr;

    static const TPublishedTable& Published() {
        static const TPublishedTable table = TPublishedTable()
                                                 .Field("Part1", &TBoard::Part1)
                                                 .Method("Part1Click", &TBoard::Part1Click);
        return table;
    }
};

TPart* MakePart(TComponent* owner, const char* name) {
    auto* part = static_cast<TPart*>(__classid(TPart)->Create(owner));
    part->SetName(name);
    return part;
}

TEST(Component, TheOwnerDestroysWhatItOwnsTheLastMadeFirst) {
    destroyed.clear();
    {
        auto owner = std::make_unique<TBoard>(nullptr);
        MakePart(owner.get(), "A");
        TPart* b = MakePart(owner.get(), "B");
        MakePart(b, "B1");
        MakePart(owner.get(), "C");
        EXPECT_EQ(owner->GetComponentCount(), 3);
        EXPECT_EQ(b->GetOwner(), owner.get());
    }
    // A component's own destructor runs before what it owns goes.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"C", "B", "B1", "A"}));
}

TEST(Component, DestroyingAComponentTakesItFromItsOwner) {
    destroyed.clear();
    auto owner = std::make_unique<TBoard>(nullptr);
    TPart* a = MakePart(owner.get(), "A");
    MakePart(owner.get(), "B");
    std::unique_ptr<TComponent>(a).reset();
    EXPECT_EQ(owner->GetComponentCount(), 1);
    EXPECT_EQ(owner->FindComponent("A"), nullptr);
    owner.reset();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B"}));
}

TEST(Component, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
    TBoard owner(nullptr);
    TPart* part = MakePart(&owner, "Part1");
    EXPECT_EQ(owner.FindComponent("PART1"), part);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    TPart* other = MakePart(&owner, "Part2");
    EXPECT_THROW(other->SetName("part1"), EComponentError);
    EXPECT_EQ(other->GetName(), "Part2");
    for (const char* bad : {"1st", "with space", "dot.ted", "ü"}) {
        EXPECT_THROW(other->SetName(bad), EComponentError) << bad;
    }
    EXPECT_NO_THROW(other->SetName("_Part_2"));
    EXPECT_NO_THROW(part->SetName("Part1")); // its own name again
}

TEST(ClassReference, NamesMakesAndCastsItsClass) {
    TMetaClass* board = __classid(TBoard);
    EXPECT_EQ(board->ClassName(), "TBoard");
    EXPECT_EQ(board, __classid(TBoard));
    EXPECT_NE(board->Published(), nullptr);
    EXPECT_EQ(__classid(TPart)->Published(), nullptr);
    std::unique_ptr<TComponent> made(board->Create(nullptr));
    EXPECT_TRUE(board->IsInstance(made.get()));
    EXPECT_FALSE(__classid(TPart)->IsInstance(made.get()));
    EXPECT_EQ(board->Cast(made.get()), static_cast<void*>(dynamic_cast<TBoard*>(made.get())));

    RegisterClass(__classid(TPart));
    EXPECT_EQ(GetClass("tpart"), __classid(TPart));
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    EXPECT_NE(GetClass("TMemo"), nullptr) << "the layer's own controls are registered";
}

TEST(PublishedTable, BindsFieldsOfTheirOwnClassAndMethodsByName) {
    TBoard board(nullptr);
    const TPublishedTable& table = TBoard::Published();
    const TPublishedEntry* field = table.FindField("part1");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(table.FindField("Part1Click"), nullptr) << "a method is no field";
    EXPECT_EQ(table.FindMethod("Part1"), nullptr) << "a field is no method";

    TOtherPart wrong(nullptr);
    EXPECT_FALSE(field->BindField(board, &wrong));
    EXPECT_EQ(board.Part1, nullptr);
    TPart right(nullptr);
    EXPECT_TRUE(field->BindField(board, &right));
    EXPECT_EQ(board.Part1, &right);

    const TPublishedEntry* method = table.FindMethod("PART1CLICK");
    ASSERT_NE(method, nullptr);
    const TNotifyEvent handler = method->BindMethod(board);
    handler(&right);
    EXPECT_EQ(board.clickedBy, &right);
}

TEST(StringList, TextIsEveryLineWithCrLf) {
    TStringList list;
    list.SetText("one\r\ntwo\nthree\rfour");
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetStrings(3), "four");
    EXPECT_EQ(list.GetText(), "one\r\ntwo\r\nthree\r\nfour\r\n");
    EXPECT_EQ(list.IndexOf("TWO"), 1);
    EXPECT_THROW(list.GetStrings(4), EStringListError);
    EXPECT_THROW(list.GetStrings(-1), EStringListError);
    list.Clear();
    EXPECT_EQ(list.GetText(), "");
}

struct SplitCase {
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, AtEveryKindOfLineBreak) {
    std::vector<std::string> lines;
    for (const AnsiString& line : Platform::SplitLines(GetParam().text)) {
        lines.push_back(line.str());
    }
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitLines,
                         testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}},
                                         SplitCase{"a\r\n", {"a"}},
                                         SplitCase{"a\r\n\r\n", {"a", ""}}, SplitCase{"\r\n", {""}},
                                         SplitCase{"a\n\rb", {"a", "", "b"}},
                                         SplitCase{"a\r\r\nb", {"a", "", "b"}}));

} // namespace
