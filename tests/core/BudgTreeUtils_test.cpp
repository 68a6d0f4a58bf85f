// The budget-tree routines: editing modes, masks and codes, item lists, string lists, attribute
// copies, the grid's title row and list-box selection.
#include "Mub2SorPack/core/BudgTreeUtils.h"

#include <gtest/gtest.h>

#include "CodeEditsTestKit.h"
#include "ehlib/DBGridEh.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "xml/XMLDoc.h"

namespace codeedits_test {
namespace {

using namespace mub2;

// The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
// The names go straight into a vector of int, so they must convert implicitly, and inserting or
// reordering a member changes a number and fails the comparison.
TEST(BudgTreeUtils, TheEditingModesKeepTheirOrdinals) {
    EXPECT_EQ((std::vector<int>{emNone, emAss, emLim}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{iemNone, iemPlans, iemProgs}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{semNone, semPlans, semProgs}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{nlNothing, nlPrev, nlParent}), (std::vector<int>{0, 1, 2}));
}

TEST(BudgTreeUtils, AttributesAreCopiedUnderTheirNames) {
    xml::TXMLDocument doc =
        xml::TXMLDocument::Parse(R"(<A><S a="1" b="x&lt;y" c=""/><T b="old" d="4"/></A>)");
    const xml::TXMLElement source = doc.DocumentElement().ChildElements("S").front();
    const xml::TXMLElement target = doc.DocumentElement().ChildElements("T").front();
    // The element behaves as a handle onto the document's node, so the target changes although the
    // variable is const.
    copyAttributes(source, target);
    // An attribute already present keeps its place and takes the new value, so b stays first and
    // loses "old". Missing ones are appended in source order, even the empty c, and d, which the
    // source lacks, survives. The value is x<y in memory and is escaped again on output.
    EXPECT_EQ(target.XML(), R"(<T b="x&lt;y" d="4" a="1" c=""/>)");
    EXPECT_EQ(source.AttributeCount(), 3);
}

TEST(BudgTreeUtils, ItemListsCountAndPickTheirItems) {
    struct {
        const char* S;
        char32_t Delimiter;
        Integer Count;
        std::vector<String> Items;  // by index, then one index beyond
    } cases[] = {
        {"a;b;c", U';', 3, {"a", "b", "c", ""}},
        {"a;b", U';', 2, {"a", "b", ""}},
        {"", U';', 0, {"", ""}},
        {";", U';', 2, {"", "", ""}},
        {"a;;b;", U';', 4, {"a", "", "b", "", ""}},
        {"один|два", U'|', 2, {"один", "два", ""}},
        {"а,б", U';', 1, {"а,б", ""}},
        {"x№y№z", U'№', 3, {"x", "y", "z", ""}},
    };
    // The count is the number of delimiters plus one, except that an empty string has no items.
    // For "a;;b;" three delimiters give four items, with empty ones at indexes 1 and 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.S);
        EXPECT_EQ(GetItemsCount(c.S, c.Delimiter), c.Count);
        // An index past the end gives the same empty string as an empty item, so only the count
        // tells the two apart.
        for (std::size_t i = 0; i < c.Items.size(); ++i)
            EXPECT_EQ(GetItem(c.S, c.Delimiter, static_cast<Integer>(i)), c.Items[i]) << i;
    }
    EXPECT_EQ(GetItem("a;b;c", U';', 5), "");
    EXPECT_EQ(GetItem("a;b;c", U';', -1), "");
}

TEST(BudgTreeUtils, SmallConversions) {
    EXPECT_EQ(VarToIntDef(rtl::Null(), -1), -1);
    EXPECT_EQ(VarToIntDef(Variant("12"), -1), 12);
    // This value does not fit in 32 bits, so a narrower result type would fail here.
    EXPECT_EQ(VarToIntDef(Variant(Int64{5000000000}), 0), Int64{5000000000});
    // The default stands in for Null only: an unassigned variant converts to 0, and text that is
    // not a number throws.
    EXPECT_EQ(VarToIntDef(rtl::Unassigned(), 7), 0);
    EXPECT_THROW(VarToIntDef(Variant("abc"), 0), rtl::EVariantTypeCastError);
    // The text holds two of each line-break character. Taking the pair as one break would give 3,
    // and adding up both kinds would give 4.
    EXPECT_EQ(GetReturnsCount("a\r\nb\rc\n"), 2);
    EXPECT_EQ(GetReturnsCount("абв"), 0);
    EXPECT_EQ(DeletePoints("01.02."), "0102");
    EXPECT_EQ(DeletePoints("$1.2"), "$12");
    EXPECT_TRUE(GetChecked("1"));
    // The match is exact, with no trimming and no reading of other numbers or words as true.
    for (const char* s : {"0", "", " 1", "True", "2"}) EXPECT_FALSE(GetChecked(s)) << s;
    EXPECT_EQ(SetChecked(true), "1");
    EXPECT_EQ(SetChecked(false), "0");
}

TEST(BudgTreeUtils, StringListsCompareByPositionOrByPresence) {
    struct {
        std::vector<const char*> A, B;
        // These two are not opposites: reordered lists are unequal, yet every item of A is still
        // found in B.
        bool Equals, Differents;
    } cases[] = {
        {{"a", "b"}, {"a", "b"}, true, false},
        {{"a", "b"}, {"b", "a"}, false, false},
        {{"a"}, {"a", "b"}, false, false},  // what B has beyond A does not count
        {{"a", "b"}, {"a"}, false, true},
        {{"a"}, {"A"}, false, false},  // B's own search ignores case
        {{}, {}, true, false},
        {{"x"}, {}, false, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        rtl::TStringList a, b;
        for (const char* item : cases[i].A) a.Add(item);
        for (const char* item : cases[i].B) b.Add(item);
        EXPECT_EQ(isEquals(a, b), cases[i].Equals) << i;
        EXPECT_EQ(hasDifferents(a, b), cases[i].Differents) << i;
    }
    // The same pair as in the table, "a" against "A", now differs because the second list is the
    // one searched and its case setting decides.
    rtl::TStringList lower, caseSensitive;
    lower.Add("a");
    caseSensitive.SetCaseSensitive(true);
    caseSensitive.Add("A");
    EXPECT_TRUE(hasDifferents(lower, caseSensitive));
}

TEST(BudgTreeUtils, TheTitleRowIsFoundFromAScreenPoint) {
    vcl::TForm form(nullptr);
    // The form's origin plus the grid's offset puts the grid at screen point (110, 70). So (115,
    // 71) is (5, 1) inside the grid and (205, 89) is (95, 19), both in the title, while (115, 90)
    // is (5, 20), just below it. At x = 210 the point is at 100, past the two 50-wide columns.
    form.SetBounds(100, 50, 600, 400);
    // The form is passed as owner, and in the VCL an owner frees its components, so the test never
    // deletes the grid.
    auto* grid = vcl::Create<ehlib::TDBGridEh>(&form);
    grid->SetParent(&form);
    grid->SetBounds(10, 20, 300, 200);
    grid->SetDefaultRowHeight(20);
    grid->Columns().Add().SetWidth(50);
    grid->Columns().Add().SetWidth(50);
    struct {
        Integer X, Y;
        bool Title;
    } cases[] = {
        {115, 70, false},  // the grid's top edge: no vertical coordinate of 1 yet
        {115, 71, true},  {205, 89, true},  {115, 90, false},
        {210, 75, false}, {105, 75, false}, {115, 69, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTitle(*grid, vcl::Point(c.X, c.Y)), c.Title) << c.X << "," << c.Y;
}

TEST(BudgTreeUtils, TheSelectedItemOfAListBox) {
    vcl::TForm form(nullptr);
    auto* list = vcl::Create<vcl::TListBox>(&form);
    list->SetParent(&form);
    for (const char* item : {"a", "b", "c", "d"}) list->Items().Add(item);
    EXPECT_EQ(GetSelectItem(*list), -1);
    list->SetItemIndex(2);
    EXPECT_EQ(GetSelectItem(*list), 2);
    list->SetMultiSelect(true);
    // The single selection at index 2 does not carry over into multi-select mode.
    EXPECT_EQ(GetSelectItem(*list), -1);
    // Item 3 is selected before item 1 to show that the lowest selected index is returned, not the
    // earliest selection.
    list->SetSelected(3, true);
    list->SetSelected(1, true);
    EXPECT_EQ(GetSelectItem(*list), 1);
}

// ---- Masks and codes, over the registered dictionary ----

class BudgTreeMasks : public CodeTypesFixture {};

TEST_F(BudgTreeMasks, MasksAndCodesFollowTheDictionaryAndTheDotSetting) {
    // The flag in each row is the dot setting. Codes are padded on the left, so "102" under
    // "99.99" becomes 0102 and is shown as 01.02; a leading $ moves the padding to the right, so
    // "01" becomes 01000. The highest code pads the same way with the dictionary's top character,
    // even at a 9 position: "1" gives FFF1. An edit mask ends in two more fields, the last being
    // the blank character, cut to the first one given or "_" when that is empty.
    ExpectTexts({
        {"empty mask", [] { return GetEmptyMask("99.999"); }, true, "*****"},
        {"empty mask, left-aligned", [] { return GetEmptyMask("$99.9.99"); }, true, "*****"},
        {"empty mask of no mask", [] { return GetEmptyMask(""); }, true, ""},
        {"caption", [] { return FormatCaption("99.99", "102"); }, true, "01.02"},
        {"caption without dots", [] { return FormatCaption("99.99", "102"); }, false, "0102"},
        {"edit mask", [] { return GetMask("AA.99"); }, true, "aa.99;0;_"},
        {"edit mask C", [] { return GetMaskC("AA.99"); }, true, "aa.99;0;_"},
        {"edit mask without dots", [] { return GetMask("AA.99"); }, false, "aa99;0;_"},
        {"edit mask, blank", [] { return GetMask("99.99", "*x"); }, true, "99.99;0;*"},
        {"edit mask, empty blank", [] { return GetMask("99.99", ""); }, true, "99.99;0;_"},
        {"edit mask of no mask", [] { return GetMask(""); }, true, ""},
        {"edit mask, left-aligned", [] { return GetMask("$99.9"); }, true, "99.9;0;_"},
        {"complete code", [] { return CompliteCode("99.99", "1"); }, true, "0001"},
        {"complete code, left-aligned", [] { return GetCode("$99.9.99", "01"); }, true, "01000"},
        {"complete code, dots", [] { return GetCode("99.99", "01.02"); }, true, "0102"},
        {"highest code", [] { return GetMaxCode("AA.99", "1"); }, true, "FFF1"},
        {"highest code, left-aligned", [] { return GetMaxCode("$99.9.99", "01"); }, true, "01FFF"},
    });
}

TEST_F(BudgTreeMasks, WithAnEmptyDictionaryTheHighestCharacterIsNine) {
    mub2::RegisterBudgetMask(NewStore(Stores.get(), {"NAME", "DICTIONARY"}, {}));
    // The expectations below hold only with no allowed characters registered, so the test stops
    // here otherwise.
    ASSERT_EQ(GetCodeAllowedChars(), "");
    // With nothing to take a top character from, the three padded positions fall back to 9, where
    // the filled dictionary gave F.
    EXPECT_EQ(GetMaxCode("99.99", "1"), "9991");
    EXPECT_EQ(GetMask("AA.99"), "99.99;0;_");  // every letter is numeric now
}

}  // namespace
}  // namespace codeedits_test
