// Code edits and code texts: the pick handlers over reference edits, the financing-source key
// filter, code-field texts, parent codes, dashed groups, group-code validation and the default codes
// of a profile, over registered code types and a budget-mask dictionary.
#include "Mub2SorPack/core/BudgetCodeEdits.h"

#include <gtest/gtest.h>

#include <functional>

#include "CodeEditsTestKit.h"
#include "rtl/SysUtils.h"
#include "sorpack/RefEdit.h"
#include "vcl/DBFields.h"

namespace codeedits_test {
namespace {

using namespace mub2;

// Fixture for the tests that need components. NewEdit and NewDataSet hand out raw pointers that
// belong to Owner, so a loop can make a new edit for each case without deleting the one before.
class CodeEdits : public CodeTypesFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so whatever a test creates under
        // Owner lives entirely inside the environment the base provides.
        CodeTypesFixture::SetUp();
        Owner = std::make_unique<vcl::TComponent>(nullptr);
    }
    void TearDown() override {
        // Frees the edits and data sets while the base fixture's environment still stands.
        // Pointers returned by the helpers are invalid from here on.
        Owner.reset();
        CodeTypesFixture::TearDown();
    }

    // The reference name is what ties the edit to a code type: in these tests "KFSR" leads to the
    // mask 99.99, while "ORG" has no code type and so no mask.
    sor::TReferenceEdit* NewEdit(const String& RefName) {
        auto* edit = vcl::Create<sor::TReferenceEdit>(Owner.get());
        edit->SetRefName(RefName);
        return edit;
    }

    // A data set with a text field for each name of Texts and a 64-bit integer field ID, one record.
    ril::TNDataSet* NewDataSet(const std::vector<String>& Texts, const std::vector<String>& Values,
                               Int64 Id = 5) {
        // Texts and Values must have the same length and order, because the row is matched to the
        // fields by position. ID is appended to both lists, which keeps it last in each.
        std::vector<String> fields = Texts;
        fields.push_back("ID");
        std::vector<String> row = Values;
        row.push_back(rtl::IntToStr(Id));
        auto* ds = new ril::TNDataSet(Owner.get());
        // The counter gives data sets under the shared owner different names: cds_Lines1, then
        // cds_Lines2.
        ds->SetName("cds_Lines" + rtl::IntToStr(++FDataSets));
        ds->SetDataStore(NewStore(Owner.get(), fields, {row}, {"ID"}));
        ds->Open();
        return ds;
    }

    // Owns the components made by the helpers; it exists from SetUp to TearDown, so the helpers
    // cannot be used outside a running test.
    std::unique_ptr<vcl::TComponent> Owner;

private:
    // Numbers the data sets within one test. The test framework builds a new fixture object for
    // each test, so the count starts at 0 again.
    Integer FDataSets = 0;
};

// ---- Field names and code types ----

TEST(CodeTypeRules, EachRuleReadsTheCodeTypeOfAFieldNameItsOwnWay) {
    // Four rules applied to the same names. Two of them cut by length and two look for the text
    // "_CODE", so they agree on a plain "KFSR_CODE" at most and part ways on lookup names, doubled
    // suffixes and names without a suffix.
    struct {
        const char* Name;
        const char* OfCodeField;
        const char* WithoutSuffix;
        const char* BeforeSuffix;
        const char* OfLookupField;
    } cases[] = {
        {"KFSR_CODE", "KFSR", "KFSR", "KFSR", "K"},
        {"KFSR_CODE_LU", "KFSR_CO", "KFSR_LU", "KFSR", "KFSR"},
        {"KFSR_CODE_CODE", "KFSR_CODE", "KFSR", "KFSR", "KFSR_C"},
        {"KES", "", "KES", "KES", ""},
        {"FINSOURCE_ID", "FINSOUR", "FINSOURCE_ID", "FINSOURCE_ID", "FINS"},
        {"kfsr_code", "kfsr", "kfsr_code", "kfsr_code", "k"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cuts the last five characters whatever they are: "KFSR_CODE_LU" has 12, so "KFSR_CO"
        // remains, and "KES" is too short and gives an empty text.
        EXPECT_EQ(CodeTypeOfCodeField(c.Name), c.OfCodeField);
        // Takes out "_CODE" wherever it stands, twice in "KFSR_CODE_CODE", and keeps what follows
        // it, as in "KFSR_LU". Lower case does not match.
        EXPECT_EQ(CodeTypeWithoutCodeSuffix(c.Name), c.WithoutSuffix);
        // Keeps what precedes the first "_CODE", so "KFSR_CODE_LU" gives "KFSR"; a name without
        // that text comes back whole.
        EXPECT_EQ(CodeTypeBeforeCodeSuffix(c.Name), c.BeforeSuffix);
        // Cuts eight characters, the length of "_CODE_LU". Applied to the nine characters of
        // "KFSR_CODE" it leaves just "K", so it suits lookup names only.
        EXPECT_EQ(CodeTypeOfCodeLookupField(c.Name), c.OfLookupField);
    }
}

// ---- Pick handlers ----

TEST_F(CodeEdits, PickHandlersFormatTheEditsValueOrTheLookupResultByTheEditsMask) {
    using THandler = std::function<void(rtl::TObject*, Variant&, bool)>;
    // The handlers are named locals because the table below stores pointers to them; they have to
    // outlive the loop.
    const THandler codeEdit = CodeEditRefToEdit;
    // The pick event passes three arguments and this handler takes a fourth, so the lambda fixes
    // it at true to fit the event's signature.
    const THandler codeEditDots = [](rtl::TObject* S, Variant& V, bool T) {
        CodeEditRefToEditDots(S, V, T, true);
    };
    const THandler edit = EditRefToEdit;
    const THandler editDots = [](rtl::TObject* S, Variant& V, bool T) { EditRefToEditDots(S, V, T, true); };
    // Key and LookupResult differ in each row so that the expected text shows which of the two was
    // formatted. The CodeEdit handlers use the key: 102 by the mask 99.99 becomes "01.02". The
    // other pair formats the lookup result and ignores the key 9.
    struct {
        const char* What;
        const THandler* Handler;
        const char* RefName;
        Variant Key;
        Variant LookupResult;
        bool Dots;
        const char* Shown;
    } cases[] = {
        {"the edit's value, padded", &codeEdit, "KFSR", Variant("102"), Variant("Раздел"), true, "0102"},
        {"with dots", &codeEditDots, "KFSR", Variant("102"), Variant("Раздел"), true, "01.02"},
        {"dots follow DisplayDotInCodes", &codeEditDots, "KFSR", Variant("102"), Variant("x"), false, "0102"},
        {"aliases read the mask", &codeEditDots, "KADMR", Variant(1), Variant("x"), true, "001"},
        {"no mask: as picked", &codeEdit, "KDR", Variant("1"), Variant("x"), true, "x"},
        {"unknown reference: as picked", &codeEdit, "ORG", Variant("1"), Variant("x"), true, "x"},
        {"a Null value is not formatted", &codeEdit, "KFSR", rtl::Null(), Variant("x"), true, "x"},
        {"the lookup result, padded", &edit, "KFSR", Variant("9"), Variant("102"), true, "0102"},
        {"the lookup result with dots", &editDots, "KFSR", Variant("9"), Variant("102"), true, "01.02"},
        {"the lookup result, left-aligned", &editDots, "KCSR", Variant("9"), Variant("011"), true, "01.1"},
        {"a Null lookup result is not formatted", &editDots, "KFSR", Variant("9"), rtl::Null(), true, ""},
        {"no mask: the lookup result as it is", &edit, "KDR", Variant("9"), Variant("1.2"), true, "1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Set for each row, since the setting would otherwise carry over from the row before; it
        // has to be in place before Pick calls the handler.
        SetDots(c.Dots);
        sor::TReferenceEdit* e = NewEdit(c.RefName);
        e->OnRefToEdit = *c.Handler;
        // Pick stores the key as the edit's value and passes the lookup result through
        // OnRefToEdit; the text shown is what the handler left in its Variant.
        e->Pick(c.Key, c.LookupResult);
        EXPECT_EQ(e->Text(), c.Shown);
        // Towards the reference nothing changes.
        Variant handed = Variant("102");
        // The flag true means the value travels from the edit to the reference. "102" must stay
        // "102" here, although the first row's handler would make it "0102" in the other
        // direction.
        e->DoRefToEdit(handed, true);
        EXPECT_EQ(rtl::VarToStr(handed), "102");
    }
}

TEST_F(CodeEdits, APickHandlerWantsAReferenceEdit) {
    // A plain edit has neither a reference name nor a value to read, so the handlers check the
    // sender's type before they do anything with it.
    vcl::TEdit plain(nullptr);
    Variant v = Variant("1");
    EXPECT_THROW(CodeEditRefToEdit(&plain, v, false), rtl::EAssertionFailed);
    // A null sender is refused by the same kind of assertion as a sender of the wrong class.
    EXPECT_THROW(CODERefToEdit(nullptr, v, false, false, "99"), rtl::EAssertionFailed);
    char32_t key = U'1';
    // The key is an acceptable digit, so the error can come only from the sender and not from the
    // filter's rules.
    EXPECT_THROW(FSRKeyPress(&plain, key), rtl::EAssertionFailed);
}

TEST_F(CodeEdits, CodePicksFormatTheValueAndReplaceTheLastTypedItem) {
    // Mode 2 returns the typed text itself, or Null if it is empty. In mode 0 the edit's value is
    // formatted and takes the place of the last item: with "01,02" and key 3 the handler cuts the
    // text to "01," and returns "01,00.03". Multi-select ignores the typed text and formats the
    // value as a list, trimming blanks and skipping empty items: "1, 102,,5" becomes
    // "00.01,01.02,00.05".
    struct {
        const char* What;
        rtl::Integer EditMode;
        const char* Text;  // before the pick
        Variant Key;
        Variant LookupResult;
        bool ToReference;
        bool MultiSelect;
        const char* Mask;
        Variant Result;
        const char* TextInHandler;  // the edit's text when the handler returns
    } cases[] = {
        {"text mode: the typed text", 2, "01,02", Variant("3"), Variant("x"), false, false, "99.99",
         Variant("01,02"), "01,02"},
        {"text mode: an empty text is Null", 2, "", Variant("3"), Variant("x"), false, false, "99.99",
         rtl::Null(), ""},
        {"text mode, towards the reference", 2, "0102", rtl::Null(), rtl::Null(), true, false, "99.99",
         Variant("0102"), "0102"},
        {"towards the reference: unchanged", 0, "01", Variant("3"), Variant("x"), true, false, "99.99",
         Variant("x"), "01"},
        {"a Null lookup result: unchanged", 0, "01", Variant("3"), rtl::Null(), false, false, "99.99",
         rtl::Null(), "01"},
        {"a single code", 0, "", Variant("3"), Variant("x"), false, false, "99.99", Variant("00.03"), ""},
        {"replaces the last typed item", 0, "01,02", Variant("3"), Variant("x"), false, false, "99.99",
         Variant("01,00.03"), "01,"},
        {"after a trailing comma", 0, "01,", Variant("3"), Variant("x"), false, false, "99.99",
         Variant("01,00.03"), "01,"},
        {"multi-select: every picked code", 0, "01", Variant("1, 102,,5"), Variant("x"), false, true, "99.99",
         Variant("00.01,01.02,00.05"), "01"},
        {"multi-select: nothing picked", 0, "01", rtl::Null(), Variant("x"), false, true, "99.99",
         Variant(""), "01"},
        {"an empty mask shows the code itself", 0, "", Variant("0.12"), Variant("x"), false, false, "",
         Variant("012"), ""},
        {"a left-aligned mask", 0, "", Variant("011"), Variant("x"), false, false, "$99.9.99",
         Variant("01.1"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        sor::TReferenceEdit* e = NewEdit("KFSR");
        e->SetEditMode(c.EditMode);
        e->SetText(c.Text);
        // The handler is called directly and not through Pick, so the key it formats has to be put
        // into the edit by hand.
        e->SetValue(c.Key);
        Variant result = c.LookupResult;
        CODERefToEdit(e, result, c.ToReference, c.MultiSelect, c.Mask);
        EXPECT_EQ(rtl::VarToStr(result), rtl::VarToStr(c.Result));
        // VarToStr gives an empty text for Null too, so the line above cannot tell them apart. An
        // empty text in text mode must yield Null, while an empty multi-select pick must yield an
        // empty string.
        EXPECT_EQ(result.IsNull(), c.Result.IsNull());
        EXPECT_EQ(e->Text(), c.TextInHandler);
    }
    // Bound as the pick event, the edit shows the result.
    sor::TReferenceEdit* e = NewEdit("KFSR");
    // The lambda supplies the two arguments the event does not carry: no multi-select, and the
    // mask.
    e->OnRefToEdit = [](rtl::TObject* S, Variant& V, bool T) { CODERefToEdit(S, V, T, false, "99.99"); };
    e->SetText("01,02");
    e->Pick(Variant("3"), Variant("Раздел 3"));
    EXPECT_EQ(e->Text(), "01,00.03");
    // The formatted list is for display only; the value stays the picked key, 3, and not
    // "01,00.03".
    EXPECT_EQ(rtl::VarToStr(e->Value()), "3");
}

TEST_F(CodeEdits, InitCodeRefEditGivesTheEditTheEditMaskOfItsCodeType) {
    // Positions turn into edit-mask letters, "9" for digits and "a" for letters as in KIF,
    // followed by the fixed part ";0;_". With dots switched off the mask loses them: 99.99 becomes
    // "9999;0;_". The "$" of a left-aligned mask is dropped.
    struct {
        const char* RefName;
        bool Dots;
        const char* EditMask;
    } cases[] = {
        {"KFSR", true, "99.99;0;_"},   {"KFSR", false, "9999;0;_"}, {"KIF", true, "aa.99;0;_"},
        {"KCSR", true, "99.9.99;0;_"}, {"KDR", true, ""},           {"ORG", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.RefName);
        SetDots(c.Dots);
        sor::TReferenceEdit* e = NewEdit(c.RefName);
        // Starting from a non-empty mask proves that a code type without a mask, or an unknown
        // reference, clears the old one instead of leaving it.
        e->SetEditMask("old");
        InitCodeRefEdit(e);
        EXPECT_EQ(e->EditMask(), c.EditMask);
    }
}

// ---- The financing-source key filter ----

TEST_F(CodeEdits, TheFinancingSourceKeyFilterTakesDigitsAndCommaListsOnly) {
    // The rules are tried in the order given and the first that applies decides. That is why ","
    // is accepted in an empty edit, where rule 2 comes before the comma rule, and why Enter (13)
    // is refused in a filled single edit. MULTISELECT=1 is also found behind other parameters.
    struct {
        const char* Params;
        const char* Text;
        rtl::Integer SelStart;
        rtl::Integer SelLength;
        char32_t Key;
        bool Accepted;
    } cases[] = {
        // Rule 1: printable keys other than digits and "," are refused, even in an empty edit.
        {"", "", 0, 0, U'a', false},
        {"", "", 0, 0, U'.', false},
        {"MULTISELECT=1", "1,", 2, 0, U'Ж', false},
        // Rule 2: an empty text or backspace.
        {"", "", 0, 0, U'7', true},
        {"", "", 0, 0, U',', true},
        {"", "", 0, 0, 13, true},
        {"", "1", 1, 0, 8, true},
        {"MULTISELECT=1", "1,2", 3, 0, 8, true},
        // Rule 3: the whole text selected.
        {"", "1", 0, 1, U'5', true},
        {"MULTISELECT=1", "1,2", 0, 3, U'5', true},
        // Rule 4: a single edit holds one character.
        {"", "1", 1, 0, U'5', false},
        {"", "1", 0, 0, U'5', false},
        {"", "1", 1, 0, U',', false},
        {"", "1", 1, 0, 13, false},
        {"MULTISELECT=0", "1,", 2, 0, U'5', false},
        // Rule 5: a comma, not right after a comma nor at the start.
        {"MULTISELECT=1", "1,2", 3, 0, U',', true},
        {"MULTISELECT=1", "1,", 2, 0, U',', false},
        {"MULTISELECT=1", "12", 0, 0, U',', false},
        {"MULTISELECT=1", "12", 1, 0, U',', true},
        {"ACC=2,MULTISELECT=1", "1,2", 3, 0, U',', true},
        // Rule 6: other keys only into an empty last item.
        {"MULTISELECT=1", "1,", 2, 0, U'5', true},
        {"MULTISELECT=1", "1,2", 3, 0, U'5', false},
        {"MULTISELECT=1", "1,2", 2, 0, U'5', false},
        {"MULTISELECT=1", "1,", 1, 0, U'5', false},
        {"MULTISELECT=1", "1,,", 2, 0, U'5', false},
        {"MULTISELECT=1", "1,", 1, 1, U'5', false},
        {"MULTISELECT=1", "1,", 2, 0, 13, true},
        {"MULTISELECT=1", "1,2", 3, 0, 13, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Params) + " [" + c.Text + "] " + rtl::IntToStr(c.SelStart) + "+" +
                     rtl::IntToStr(c.SelLength) + " key " + rtl::IntToStr(static_cast<Int64>(c.Key)));
        sor::TReferenceEdit* e = NewEdit("FINSOURCE");
        e->SetRefParams(c.Params);
        e->SetText(c.Text);
        // Text first, then the caret, then the length: in VCL edits setting SelStart collapses the
        // selection, so the length has to come after it.
        e->SetSelStart(c.SelStart);
        e->SetSelLength(c.SelLength);
        char32_t key = c.Key;
        FSRKeyPress(e, key);
        // The filter refuses a key by setting it to zero through the reference parameter; an
        // accepted key must come back unchanged.
        EXPECT_EQ(key, c.Accepted ? c.Key : U'\0');
    }
}

TEST_F(CodeEdits, BoundAsTheKeyFilterItKeepsTypedTextAList) {
    vcl::TForm form(nullptr);
    auto* e = vcl::Create<sor::TReferenceEdit>(&form);
    e->SetParent(&form);
    e->SetRefParams("MULTISELECT=1");
    e->OnKeyPress = FSRKeyPress;
    // Key by key: "1" enters the empty edit, "2" is refused because the item is taken, "," is
    // accepted, the second "," is refused, "3" fills the new item and "a" is not a digit. "1,3"
    // remains.
    e->TypeText("12,,3a");
    EXPECT_EQ(e->Text(), "1,3");
    e->SelectAll();
    // With the whole text selected the "9" replaces it by rule 3; without the selection the last
    // item "3" would block the digit.
    e->TypeText("9,8");
    EXPECT_EQ(e->Text(), "9,8");
}

// ---- Code fields ----

TEST_F(CodeEdits, CodeFieldsShowTheirCodesByTheirCodeTypesMasks) {
    // One column for each situation: a dotted mask, an alias, a code type without a mask, an empty
    // text that reads as Null, a name that is no code type, and a list with an empty item.
    ril::TNDataSet* ds = NewDataSet({"KFSR_CODE", "KESR_CODE", "KDR_CODE", "KVR_CODE", "X", "LIST_CODE"},
                                    {"0102", "211", "1.2", "", "1", "102,,1"});
    vcl::TField* kfsr = ds->FieldByName("KFSR_CODE");
    vcl::TField* id = ds->FieldByName("ID");
    // The flag after each call is the dot setting. The fill and the side matter for "X": "1"
    // padded on the right with "*" by 99.99 gives "1*.**". Without a mask a field's text stays as
    // it is, "1.2", whereas the form taking a name and a code drops the dot, "12". A formatted
    // list loses its empty items; an unformatted one keeps them.
    ExpectTexts({
        {"dotted", [&] { return FormatCodeField(kfsr); }, true, "01.02"},
        {"without dots", [&] { return FormatCodeField(kfsr); }, false, "0102"},
        {"no display text", [&] { return FormatCodeFieldEx(kfsr, false, U'0'); }, true, "0102"},
        {"aliases", [&] { return FormatCodeField(ds->FieldByName("KESR_CODE")); }, true, "2.1.1"},
        {"no mask: unchanged", [&] { return FormatCodeField(ds->FieldByName("KDR_CODE")); }, true, "1.2"},
        {"a Null field", [&] { return FormatCodeField(ds->FieldByName("KVR_CODE")); }, true, ""},
        {"a code type given",
         [&] { return FormatCodeFieldEx(ds->FieldByName("X"), true, "KFSR", U'*', false); }, true, "1*.**"},
        {"not a wide string, no display text",
         [&] { return FormatCodeFieldEx(id, false, "KFSR", U'0', true); }, true, "5"},
        {"a name and a code", [] { return FormatCodeField("KFSR_CODE", "102"); }, true, "01.02"},
        {"a name and a code, dots off", [] { return FormatCodeField("KFSR_CODE", "01.02"); }, false, "0102"},
        {"a name without mask: the code itself", [] { return FormatCodeField("KDR_CODE", "1.2"); }, true,
         "12"},
        {"a list",
         [&] { return FormatMultiCodeFieldEx(ds->FieldByName("LIST_CODE"), true, "KFSR", U'0', true); }, true,
         "01.02,00.01"},
        {"a list without mask",
         [&] { return FormatMultiCodeFieldEx(ds->FieldByName("LIST_CODE"), true, "KDR", U'0', true); }, true,
         "102,,1"},
        {"a list, no display text",
         [&] { return FormatMultiCodeFieldEx(ds->FieldByName("LIST_CODE"), false, "KFSR", U'0', true); },
         true, "102,,1"},
        {"a Null list",
         [&] { return FormatMultiCodeFieldEx(ds->FieldByName("KVR_CODE"), true, "KVR", U'0', true); }, true,
         ""},
    });
    // Only wide-string fields have code texts.
    for (const auto& call : std::vector<std::function<String()>>{
             [&] { return FormatCodeFieldEx(id, true, "KFSR", U'0', true); },
             [&] { return FormatMultiCodeFieldEx(id, true, "KFSR", U'0', true); }}) {
        try {
            call();
            // Records the failure without leaving the test, so the second call is still tried when
            // the first raises nothing.
            ADD_FAILURE() << "no error";
        } catch (const rtl::EAssertionFailed& e) {
            EXPECT_STREQ(e.what(), "Неизвестный тип данных");
        }
    }
}

TEST_F(CodeEdits, AsAGetTextHandlerTheCodeFieldShowsItsFormattedCode) {
    ril::TNDataSet* ds = NewDataSet({"KFSR_CODE"}, {"0102"});
    vcl::TField* kfsr = ds->FieldByName("KFSR_CODE");
    // Passes DisplayText on, because the field asks the same handler for both of its texts: the
    // one shown and the one for editing.
    kfsr->OnGetText = [](vcl::TField* Sender, String& Text, bool DisplayText) {
        Text = FormatCodeFieldEx(Sender, DisplayText, U'0');
    };
    EXPECT_EQ(kfsr->DisplayText(), "01.02");
    // For editing, the raw code is returned, so that dots do not get into the stored value.
    EXPECT_EQ(kfsr->Text(), "0102");
}

// ---- Parent codes ----

TEST_F(CodeEdits, ParentCodesRunFromTheTopUntilTheCodeItself) {
    // For each mask group from the left, the code with all later groups zeroed is a parent; the
    // walk stops when it reaches the code itself. "123" gives 100, then 120. "120" stops after
    // 100. A code is first brought to the mask's length: "12345" keeps its last four digits, 2345,
    // and has the parent 2300. With IncludeSelf the code stands first. A zero or empty code has no
    // result at all.
    struct {
        const char* FieldName;
        const char* Code;
        bool IncludeSelf;
        const char* Parents;
    } cases[] = {
        {"KES_CODE", "123", false, "100,120"},
        {"KES_CODE", "123", true, "123,100,120"},
        {"KES_CODE", "120", false, "100"},
        {"KES_CODE", "100", false, ""},
        {"KES_CODE", "100", true, "100"},
        {"KES_CODE", "003", false, "000,000"},  // zero parents are not left out
        {"KES_CODE", "000", true, ""},
        {"KES_CODE", "", true, ""},
        {"KES", "1.2.3", false, "100,120"},
        {"KESR_CODE", "123", false, "100,120"},
        {"KFSR_CODE", "0102", true, "0102,0100"},
        {"KFSR_CODE", "102", false, "0100"},
        {"KFSR_CODE_CODE", "0102", false, "0100"},
        {"KFSR_CODE", "12345", false, "2300"},  // normalised to the mask's last positions
        {"KCSR_CODE", "01102", false, "01000,01100"},
        {"KCSR_CODE", "011", false, "01000"},
        {"KDR_CODE", "12", true, ""},
        {"ORG_CODE", "12", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.FieldName) + " " + c.Code);
        EXPECT_EQ(GetParentCodes(c.Code, c.FieldName, c.IncludeSelf), c.Parents);
    }
}

// ---- Group codes ----

TEST_F(CodeEdits, TrailingZeroGroupsShowAsDashes) {
    // Only the unbroken run of zero groups at the end is dashed: in "0100003" the middle "00"
    // stays, because "003" follows it. Short codes are padded first, so "102" becomes "00.00.102".
    // In a left-aligned mask groups that the code does not reach are left out and not dashed.
    struct {
        const char* Mask;
        const char* Code;
        const char* Shown;
    } cases[] = {
        {"99.99.999", "0102000", "01.02.---"},
        {"99.99.999", "0100003", "01.00.003"},
        {"99.99.999", "0000000", "--.--.---"},
        {"99.99.999", "0100000", "01.--.---"},
        {"99.99.999", "102", "00.00.102"},
        {"99.99.999", "01.02.000", "01.02.---"},
        {"999", "000", "---"},
        {"$99.9.99", "01", "01"},
        {"$99.9.99", "01000", "01.-.--"},
    };
    for (const bool dots : {true, false}) {
        SetDots(dots);  // always dotted
        for (const auto& c : cases)
            EXPECT_EQ(FormatCodeWithDotsAndGroups(c.Mask, c.Code), c.Shown) << c.Mask << " " << c.Code;
    }
}

TEST_F(CodeEdits, DashedGroupsMayHoldZerosButNothingElse) {
    // A group containing a dash may otherwise hold nothing but dashes and zeros, so "-0" passes
    // and "-1" fails. An empty mask has no groups to check and accepts "-1".
    struct {
        const char* Mask;
        const char* Code;
        bool Valid;
    } cases[] = {
        {"99.99", "01.-0", true},        {"99.99", "01.--", true},
        {"99.99", "0102", true},         {"99.99", "01.-1", false},
        {"99.99", "-1.00", false},       {"99.99", "1-", false},
        {"99.99.99", "01.-2.--", false}, {"$99.9.99", "01.-.--", true},
        {"$99.9.99", "01.1.-3", false},  {"", "-1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Mask) + " " + c.Code);
        EXPECT_EQ(ValidateDashByCode(c.Mask, c.Code, false), c.Valid);
        if (c.Valid) {
            // The last argument only chooses how a failure is reported, by false or by an
            // exception; a valid code must give true either way.
            EXPECT_TRUE(ValidateDashByCode(c.Mask, c.Code, true));
            continue;
        }
        try {
            ValidateDashByCode(c.Mask, c.Code, true);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_STREQ(e.what(), "Ошибка ввода группировочных символов (-).");
        }
    }
}

TEST_F(CodeEdits, GroupCodesHoldOneKindPerGroupInTheirOrder) {
    // In the three group messages %s stands for the offending group. Which message appears depends
    // on the character that breaks the group's kind: "-1" complains about the digit, "1-" about
    // the dash.
    const String codeWithOthers =
        "Ошибка ввода [%s]: цифра/буква недопустима с (*) или (-) в одной группе маски";
    const String starWithOthers =
        "Ошибка ввода [%s]: (*) недопустим с цифрой/буквой или (-) в одной группе маски";
    const String dashWithOthers =
        "Ошибка ввода [%s]: (-) недопустим с цифрой/буквой или (*) в одной группе маски";
    // Between groups the order is code, then stars, then dashes. These two messages name no group,
    // since here the groups are consistent in themselves and only their sequence is wrong.
    const String codeAfter = "Ошибка ввода: символы (*) и (-) недопустимы перед цифрой/буквой.";
    const String starAfterDash = "Ошибка ввода: символ (-) недопустим перед символом (*).";
    const auto group = [](const String& Message, const String& Group) { return rtl::Format(Message, Group); };
    struct {
        const char* Mask;
        const char* Code;
        String Error;  // empty: valid
    } cases[] = {
        {"99.99.999", "01.**.---", ""},
        {"99.99.999", "01.02.003", ""},
        {"99.99.999", "**.**.***", ""},
        {"99.99.999", "--.--.---", ""},
        {"99.99.999", "**.--.---", ""},
        {"99.99", "01.-1", group(codeWithOthers, "-1")},
        {"99.99.99", "01.02.-3", group(codeWithOthers, "-3")},
        {"99.99", "*1.00", group(codeWithOthers, "*1")},
        {"99.99", "-0.00", group(codeWithOthers, "-0")},
        {"99.99", "1*.00", group(starWithOthers, "1*")},
        {"99.99", "-*.00", group(starWithOthers, "-*")},
        {"99.99", "1-.00", group(dashWithOthers, "1-")},
        {"99.99", "*-.00", group(dashWithOthers, "*-")},
        {"99.99", "**.01", codeAfter},
        {"99.99", "--.01", codeAfter},
        {"99.99.999", "01.**.001", codeAfter},
        {"99.99", "--.**", starAfterDash},
        {"AA.99", "AB.**", ""},
        {"AA.99", "A1.00", group(dashWithOthers, "A1")},  // "1" is no letter of "A"
        {"$99.9.99", "01.*", ""},
        {"99.99", "01", ""},  // the last group is empty
        {"99.99", "", ""},
        {"", "**.01", ""},
        {"99.99", "01.XY", ""},  // characters that no letter allows count as "-"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Mask) + " " + c.Code);
        // With the flag false the same faults are reported by the return value, so an expected
        // message means false here.
        EXPECT_EQ(ValidateGroupCode(c.Mask, c.Code, false), c.Error.empty());
        try {
            EXPECT_TRUE(ValidateGroupCode(c.Mask, c.Code, true));
            // Reached only if nothing was thrown. A row that expects a message therefore fails
            // here when the exception does not come.
            EXPECT_EQ(c.Error, "");
        } catch (const ValidateGroupCodeException& e) {
            EXPECT_EQ(String(e.what()), c.Error);
        }
    }
}

// ---- Default codes ----

TEST_F(CodeEdits, DefaultCodesAreTheZeroCodesOfTheProfilesFields) {
    // Five fields belong to LINE. KVR_CODE belongs to OTHER, so its value 244 must survive
    // everything done for LINE.
    LoadProfiles({{"LINE", "KFSR", "KFSR_CODE", "1"},
                  {"LINE", "KES", "KES_CODE", "2"},
                  {"LINE", "KDR", "KDR_CODE", "3"},
                  {"LINE", "FINSOURCE", "FINSOURCE_ID", "4"},
                  {"LINE", "KESR", "KESR_CODE_X", "5"},
                  {"OTHER", "KVR", "KVR_CODE", "1"}});
    ril::TNDataSet* ds =
        NewDataSet({"KFSR_CODE", "KES_CODE", "KDR_CODE", "FINSOURCE_ID", "KESR_CODE_X", "KVR_CODE"},
                   {"0102", "", "", "", "", "244"});
    // A leading "#" before the profile name makes no difference.
    for (const char* profile : {"LINE", "#LINE"}) {
        SCOPED_TRACE(profile);
        rtl::TStringList list;
        list.Add("KES_CODE=999");
        list.Add("OTHER=1");
        // Merges into the list: KES_CODE=999 is overwritten in its place, OTHER=1 stays and new
        // names are appended. A field that already has a code contributes it, as in
        // KFSR_CODE=0102; empty fields contribute the zero code of their mask, or "0" where there
        // is no mask.
        GetDefaultCodes(profile, ds, &list);
        EXPECT_EQ(list.CommaText(),
                  "KES_CODE=000,OTHER=1,KFSR_CODE=0102,KDR_CODE=0,FINSOURCE_ID=0,KESR_CODE_X=000");
    }
    // Unlike the list above, this overwrites codes already present: KFSR_CODE goes from 0102 to
    // 0000.
    SetDefaultCodes("LINE", ds);
    // The record is left in edit state, so posting or cancelling it is up to the caller.
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    ds->Post();
    const std::pair<const char*, const char*> written[] = {
        {"KFSR_CODE", "0000"}, {"KES_CODE", "000"},    {"KDR_CODE", "0"},
        {"FINSOURCE_ID", "0"}, {"KESR_CODE_X", "000"}, {"KVR_CODE", "244"},
    };
    for (const auto& [field, value] : written) EXPECT_EQ(ds->FieldByName(field)->AsString(), value) << field;
    // A data set without some of the fields takes the others.
    ril::TNDataSet* partial = NewDataSet({"KES_CODE"}, {"211"});
    SetDefaultCodes("#LINE", partial);
    EXPECT_EQ(partial->FieldByName("KES_CODE")->AsString(), "000");
}

}  // namespace
}  // namespace codeedits_test
