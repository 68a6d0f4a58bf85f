// The spending filter frames: captions from AUBU_WO_WO_SPENDING, masks or multi-select, the change
// notices of typing, and the code lists of the OnlyCode variant.
#include <gtest/gtest.h>

#include "FilterFramesTestKit.h"
#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/frames/AuBuLineWoWoSpendingOnlyCodeFilterFrame.h"

namespace filtertest {
namespace {

using mub2::Tfr_AuBuLineWoWoSpendingAndKvrFilter;
using mub2::Tfr_AuBuLineWoWoSpendingFilter;
using mub2::Tfr_AuBuLineWoWoSpendingOnlyCodeFilter;
using sor::TReferenceEdit;
using testkit::TCoordRow;

// No caption for KVR nor for the financing source.
const TCoordRow cCoords[] = {
    {"AUBU_WO_WO_SPENDING", "KES", "KESR_CODE", "1", "1", "КОСГУ"},
    {"AUBU_WO_WO_SPENDING", "INDUSTRYCODE_ID", "INDUSTRYCODE_ID", "2", "2", "Отраслевой код"},
    {"AUBU_WO_WO_SPENDING", "FSR", "FSR_ID", "2", "3", ""},
    {"AUBU_WO_WO_SPENDING", "GRANTINVESTMENT_ID", "GRANTINVESTMENT_ID", "2", "4", "Субсидии"},
    {"AUBU_WO_WO_SPENDING", "KVR", "KVR_CODE", "1", "5", ""},
};

// Supplies the coordinates of the one profile that the spending frames read. Both notices of a
// frame go into the shared Events list under their names, so a test can check which came, how many
// and in what order.
class SpendingFilterTest : public FilterFramesTest {
protected:
    std::span<const TCoordRow> Coords() const override { return cCoords; }
    std::vector<String> Profiles() const override { return {"AUBU_WO_WO_SPENDING"}; }

    // Makes a new frame and runs Init on it, so captions, masks and notices are in place when the
    // test gets it. Calling it twice in a test gives two separate frames, but they write to the
    // same Events list.
    template <class TFrame>
    TFrame& Initialised(bool MultiSelect = false) {
        TFrame& frame = NewFrame<TFrame>();
        frame.Init(Obj, Counting(Events, "changed"), Counting(Events, "reference"), MultiSelect);
        return frame;
    }
};

TEST_F(SpendingFilterTest, LabelsTakeTheProfileCaptionsAndNothingIsHidden) {
    Tfr_AuBuLineWoWoSpendingFilter& f = Initialised<Tfr_AuBuLineWoWoSpendingFilter>();
    EXPECT_EQ(f.lbl_KESR->Caption(), "КОСГУ:");
    EXPECT_EQ(f.lbl_IndustryCode->Caption(), "Отраслевой код:");
    // FSR and KVR have empty captions in the profile. The colon is added all the same, and the row
    // stays visible and keeps its entry in the filter text.
    EXPECT_EQ(f.lbl_Fsr->Caption(), ":");
    EXPECT_EQ(f.lbl_GrantInvestment->Caption(), "Субсидии:");
    EXPECT_EQ(f.lbl_KVR->Caption(), ":");
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{f.lbl_Fsr, f.cmb_FSR, f.chk_FSR, f.cmb_KVR})
        EXPECT_TRUE(c->Visible()) << c->Name();
    // A null list means that there are no entries of a caller to start from. Rows without a value
    // still give an entry with nothing after the equals sign.
    EXPECT_EQ(f.GetFilterParams(nullptr),
              "KESR_CODE_LIST=,INDUSTRYCODE_ID_LIST=,FSR_ID_LIST=,GRANTINVESTMENT_ID_LIST=,KVR_CODE_LIST=");
    EXPECT_EQ(f.chk_GrantInvestment->Hint(), "Кроме выбранных значений");
}

TEST_F(SpendingFilterTest, CodeEditsGetMasksOrEveryEditTheMultiSelectParameterAppended) {
    {
        Tfr_AuBuLineWoWoSpendingFilter& f = Initialised<Tfr_AuBuLineWoWoSpendingFilter>(false);
        EXPECT_EQ(f.cmb_KESR->EditMask(), "999;0;_");
        EXPECT_EQ(f.cmb_KVR->EditMask(), "999;0;_");
        EXPECT_EQ(f.cmb_IndustryCode->EditMask(), "");
        // This edit carries the multi-select parameter even when the frame is initialised without
        // multi-select, which is why the second half of the test finds it twice.
        EXPECT_EQ(f.cmb_FSR->RefParams(), "MULTISELECT=1");
        EXPECT_TRUE(f.EditMaskOn());
    }
    Tfr_AuBuLineWoWoSpendingFilter& f = Initialised<Tfr_AuBuLineWoWoSpendingFilter>(true);
    EXPECT_EQ(f.cmb_KESR->EditMask(), "");
    EXPECT_EQ(f.cmb_KVR->EditMask(), "");
    // Init appends its parameter with a leading comma whatever is there before: an empty text
    // becomes ",MULTISELECT=1", and the FSR edit's own one is followed by a second.
    for (TReferenceEdit* e : {f.cmb_KESR, f.cmb_IndustryCode, f.cmb_GrantInvestment, f.cmb_KVR})
        EXPECT_EQ(e->RefParams(), ",MULTISELECT=1") << e->Name();
    EXPECT_EQ(f.cmb_FSR->RefParams(), "MULTISELECT=1,MULTISELECT=1");
}

TEST_F(SpendingFilterTest, TypingIntoTheKosguEditTellsChangedAtEveryChange) {
    Tfr_AuBuLineWoWoSpendingAndKvrFilter& f = Initialised<Tfr_AuBuLineWoWoSpendingAndKvrFilter>();
    f.cmb_KESR->SetText("2");
    f.cmb_KESR->SetText("22");
    // Two texts were set without a click, and each gave one notice.
    EXPECT_EQ(Events, (std::vector<String>{"changed", "changed"}));
    // The industry edit has no change handler: only its click tells.
    f.cmb_IndustryCode->Pick(Variant("4"), "01.2");
    EXPECT_EQ(Events.size(), 2u);
    f.cmb_IndustryCode->Click();
    EXPECT_EQ(Events.size(), 3u);
    // The identifier entry takes the picked key 4 and not the shown text 01.2, while the code
    // entry takes the typed 22.
    EXPECT_EQ(f.GetFilterParams(nullptr),
              "KESR_CODE_LIST=22,INDUSTRYCODE_ID_LIST=4,FSR_ID_LIST=,GRANTINVESTMENT_ID_LIST=");
}

// ---- OnlyCode ------------------------------------------------------------------------------

TEST_F(SpendingFilterTest, OnlyCodeReplacesTheIdentifierEntriesByCodeLists) {
    Tfr_AuBuLineWoWoSpendingOnlyCodeFilter& f = Initialised<Tfr_AuBuLineWoWoSpendingOnlyCodeFilter>();
    // The edit is keyed by code and accepts typed text, so both a pick and typing can supply codes
    // for the code list.
    EXPECT_EQ(f.cmb_IndustryCode->KeyFieldName(), "CODE");
    EXPECT_FALSE(f.cmb_IndustryCode->RefOnly());
    struct TCase {
        const char* Name;
        const char* IndustryKey;
        const char* IndustryText;
        bool IndustryExcluded;
        const char* GrantText;
        const char* Expected;
    };
    // Dots and spaces are dropped from the codes and a list with a comma is quoted as a whole:
    // "01.2, 03" becomes 012,03. A checked box puts one minus before the whole list, giving
    // -012,03, but just when the edit has a value; the typed 01.2 has none and stays 012 although
    // the box is checked. A closing star is kept, so 01.* gives 01*.
    const TCase cases[] = {
        {"both empty: the entries still end the text", "", "", false, "",
         "KESR_CODE_LIST=,FSR_ID_LIST=,KVR_CODE_LIST=,INDUSTRYCODE_CODE_LIST=,GRANTINVESTMENT_CODE_LIST="},
        {"picked and excluded", "01.2, 03", "01.2, 03", true, "",
         "KESR_CODE_LIST=,FSR_ID_LIST=,KVR_CODE_LIST=,\"INDUSTRYCODE_CODE_LIST=-012,03\","
         "GRANTINVESTMENT_CODE_LIST="},
        {"typed only: no identifier entry values, no exclusion", "", "01.2", true, "101, 102",
         "KESR_CODE_LIST=,FSR_ID_LIST=,KVR_CODE_LIST=,INDUSTRYCODE_CODE_LIST=012,"
         "\"GRANTINVESTMENT_CODE_LIST=101,102\""},
        {"group codes with a wildcard", "", "01.*", false, "",
         "KESR_CODE_LIST=,FSR_ID_LIST=,KVR_CODE_LIST=,INDUSTRYCODE_CODE_LIST=01*,GRANTINVESTMENT_CODE_LIST="},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // One frame serves all the cases, so every input the table varies is set again each time.
        // An empty key is turned into Null to stand for an edit that was typed into and not picked
        // from.
        f.cmb_IndustryCode->SetValue(String(c.IndustryKey).empty() ? rtl::Null() : Variant(c.IndustryKey));
        f.cmb_IndustryCode->SetText(c.IndustryText);
        f.chk_IndustryCode->SetChecked(c.IndustryExcluded);
        f.cmb_GrantInvestment->SetText(c.GrantText);
        EXPECT_EQ(f.GetFilterParams(nullptr), c.Expected);
    }
}

TEST_F(SpendingFilterTest, OnlyCodeKeepsTheCallersEntriesAndAppendsItsOwn) {
    Tfr_AuBuLineWoWoSpendingOnlyCodeFilter& f = Initialised<Tfr_AuBuLineWoWoSpendingOnlyCodeFilter>();
    f.cmb_IndustryCode->SetText("03");
    rtl::TStringList list;
    list.Add("INDUSTRYCODE_CODE_LIST=99");
    list.Add("KESR_CODE_LIST=226");
    // KESR_CODE_LIST is already in the caller's list, so it keeps 226 and the empty edit adds no
    // second entry. The code lists are appended regardless, so INDUSTRYCODE_CODE_LIST occurs
    // twice, with 99 from the caller and 03 from the edit.
    EXPECT_EQ(
        f.GetFilterParams(&list),
        "INDUSTRYCODE_CODE_LIST=99,KESR_CODE_LIST=226,FSR_ID_LIST=,KVR_CODE_LIST=,INDUSTRYCODE_CODE_LIST=03,"
        "GRANTINVESTMENT_CODE_LIST=");
    // The caller's list is itself extended: its 2 entries are followed by 4 new ones.
    EXPECT_EQ(list.Count(), 6);
}

TEST_F(SpendingFilterTest, OnlyCodeRefusesCodesThatAreNoGroupCodesOrLookLikeAnExclusion) {
    Tfr_AuBuLineWoWoSpendingOnlyCodeFilter& f = Initialised<Tfr_AuBuLineWoWoSpendingOnlyCodeFilter>();
    // An excluded list is written with a leading minus, so a typed minus is refused at the start,
    // before a later code and inside a code. An exclamation mark is refused too, and so is a star
    // ahead of the digits, though a star at the end passes.
    const char* const refused[] = {"-01", "!01", "01,-1.2", "*1.2", "0-.1"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        f.cmb_IndustryCode->SetText(text);
        EXPECT_THROW(f.GetFilterParams(nullptr), mub2::ValidateGroupCodeException);
    }
    // The industry edit is emptied first, so the exception can come from the grant edit alone and
    // shows that both are checked.
    f.cmb_IndustryCode->SetText("");
    f.cmb_GrantInvestment->SetText("-");
    EXPECT_THROW(f.GetFilterParams(nullptr), mub2::ValidateGroupCodeException);
}

}  // namespace
}  // namespace filtertest
