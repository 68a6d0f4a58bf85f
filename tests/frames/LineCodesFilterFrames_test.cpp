// The income and source budget-code filter frames: captions from INCOME_LINE and SOURCE_LINE, the
// purpose fields' names, the KOSGU row of the source frame, masks or multi-select, the budget-line
// references and their picks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FilterFramesTestKit.h"
#include "Mub2SorPack/frames/IncFullBudgetCodesFilter_Frame.h"
#include "Mub2SorPack/frames/SrcBudgetCodesFilter_Frame.h"
#include "testkit/StoreFixtures.h"

namespace filtertest {
namespace {

using mub2::Tfr_CashOperSummarySrcBudgetCodesFilter;
using mub2::Tfr_IncFullBudgetCodesFilter;
using mub2::Tfr_SrcBudgetCodesFilter;
using sor::TReferenceEdit;
using testkit::FakeReference;
using testkit::TCoordRow;

// INCOME_LINE leaves the additional income code without caption; SOURCE_LINE has none for KOSGU.
const TCoordRow cCoords[] = {
    {"INCOME_LINE", "KADM", "KADMD_CODE", "1", "1", "Администратор"},
    {"INCOME_LINE", "KD", "KD_CODE", "1", "2", "Код дохода"},
    {"INCOME_LINE", "KES", "KESD_CODE", "1", "3", "КОСГУ"},
    {"INCOME_LINE", "KDD", "KDD_CODE", "1", "4", ""},
    {"INCOME_LINE", "FSD", "FSD_ID", "2", "5", "КВФО"},
    {"INCOME_LINE", "TERRITORY_ID", "TERRITORY_ID", "2", "6", "Территория"},
    {"INCOME_LINE", "RECEIVER_ID", "RECEIVER_ID", "2", "7", "Получатель"},
    {"INCOME_LINE", "PAYER_ID", "PAYER_ID", "2", "8", "Плательщик"},
    {"INCOME_LINE", "KDT_CODE", "KDT_CODE", "2", "9", "Тип"},
    {"INCOME_LINE", "PURPOSEFULGRANT", "PURPOSEFULGRANTD_ID", "2", "10", "Код цели"},
    {"SOURCE_LINE", "KADM", "KADMI_CODE", "1", "1", "Администратор"},
    {"SOURCE_LINE", "KI", "KI_CODE", "1", "2", "Источник"},
    {"SOURCE_LINE", "KES", "KESI_CODE", "1", "3", ""},
    {"SOURCE_LINE", "KDI", "KDI_CODE", "1", "4", "Доп. КИ"},
    {"SOURCE_LINE", "COUNTERAGENT_ID", "COUNTERAGENT_ID", "2", "5", "Контрагент"},
    {"SOURCE_LINE", "FSI", "FSI_ID", "2", "6", "КВФО"},
    {"SOURCE_LINE", "PURPOSEFULGRANT", "PURPOSEFULGRANTI_ID", "2", "7", "Код цели"},
};

// Both profiles are served in every test, so income and source frames can be created side by side.
// The frames belong to Owner and report to the one Events list.
class LineCodesFilterTest : public FilterFramesTest {
protected:
    std::span<const TCoordRow> Coords() const override { return cCoords; }
    std::vector<String> Profiles() const override { return {"INCOME_LINE", "SOURCE_LINE"}; }

    template <class TFrame>
    TFrame& Initialised(bool MultiSelect = false, bool Old = false) {
        // Both handlers keep a reference to Events. This holds because TearDown destroys Owner and
        // its frames while the fixture's members still exist.
        TFrame& frame = NewFrame<TFrame>();
        frame.Init(Obj, Counting(Events, "changed"), Counting(Events, "reference"), MultiSelect, Old);
        return frame;
    }
    // The income line the host's references give.
    void IncomeLines(const char* ClassName) {
        // The callback fills the references of the class, so a test can pick row 0 of the one the
        // frame has the host create. The row carries income and source fields together and serves
        // INCBUDGET and SRCBUDGET alike; the two purpose identifiers differ, 14 for income and 15
        // for source, to show which one was read.
        Kernel().AddReferenceClass(ClassName, [](FakeReference& r) {
            r.AddRow({{"KADMD_CODE", Variant("182")},
                      {"KD_CODE", Variant("10102010")},
                      {"KESD_CODE", Variant("110")},
                      {"KDD_CODE", Variant("0")},
                      {"FSD_ID", Variant("1")},
                      {"RECEIVER_ID", Variant("11")},
                      {"KDT_CODE", Variant("2")},
                      {"PAYER_ID", Variant("12")},
                      {"TERRITORY_ID", Variant("13")},
                      {"PURPOSEFULGRANTD_ID", Variant("14")},
                      {"PURPOSEFULGRANTI_ID", Variant("15")},
                      {"KADMI_CODE", Variant("092")},
                      {"KI_CODE", Variant("0105")},
                      {"KESI_CODE", Variant("510")},
                      {"KDI_CODE", Variant("0")},
                      {"FSI_ID", Variant("2")},
                      {"COUNTERAGENT_ID", Variant("16")}});
        });
    }
    // The path is that of a child of Obj, which SetUp registers as \DOCLIST. Call this only after
    // the frame has opened the reference.
    std::shared_ptr<FakeReference> Ref(const String& Name) const {
        return Kernel().FindReference("\\DOCLIST\\" + Name);
    }
    // The click comes after the pick, so whatever runs on it already finds the new value in the
    // edit.
    static void Pick(TReferenceEdit& Edit, const Variant& Key, const String& Caption) {
        Edit.Pick(Key, Caption);
        Edit.Click();
    }
};

// ---- The income frame -----------------------------------------------------------------------

TEST_F(LineCodesFilterTest, IncomeRowsTakeTheirCaptionsAndThePurposeFieldsTheirNames) {
    Tfr_IncFullBudgetCodesFilter& f = Initialised<Tfr_IncFullBudgetCodesFilter>();
    EXPECT_EQ(f.lblKADMD->Caption(), "Администратор:");
    EXPECT_EQ(f.lblKES->Caption(), "КОСГУ:");
    EXPECT_EQ(f.lblPayer->Caption(), "Плательщик:");
    EXPECT_EQ(f.lblKDT->Caption(), "Тип:");
    // The empty caption of KDD in INCOME_LINE switches the row off: edit and label are hidden, and
    // KDD_CODE_LIST is missing from the filter parameters below.
    EXPECT_FALSE(f.edtKDD->Visible());
    EXPECT_FALSE(f.lblKDD->Visible());
    EXPECT_EQ(f.chk_PURPOSEFULGRANT->Hint(), "Кроме выбранных значений");
    // Fields without a value are still listed, with nothing after the "=". The purpose is one edit
    // but gives two names, ID and CODE, with the letter D that INCOME_LINE uses.
    EXPECT_EQ(f.GetFilterParams(nullptr),
              "KADMD_CODE_LIST=,KD_CODE_LIST=,KESD_CODE_LIST=,FSD_ID_LIST=,RECEIVER_ID_LIST=,KDT_CODE_LIST=,"
              "PAYER_ID_LIST=,TERRITORY_ID_LIST=,PURPOSEFULGRANTD_ID_LIST=,PURPOSEFULGRANTD_CODE_LIST=");
    // Masks for the code fields and the financing source, none for the reference fields.
    EXPECT_EQ(f.edtKD->EditMask(), "9.99.99;0;_");
    EXPECT_EQ(f.edtKES->EditMask(), "999;0;_");
    EXPECT_EQ(f.edtKDT->EditMask(), "");
    EXPECT_EQ(f.edtReceiver->RefParams(), "CAPTION=Получатели доходов,MULTISELECT=1");
    // A second Init keeps the fields it registered the first time.
    f.Init(Obj, {}, {}, false, true);
    // That second call passed true for the old name, which on a new frame gives
    // PURPOSEFULGRANT_ID_LIST. The string is nevertheless unchanged: the names of the first Init
    // stay, and no field is listed twice.
    EXPECT_EQ(f.GetFilterParams(nullptr),
              "KADMD_CODE_LIST=,KD_CODE_LIST=,KESD_CODE_LIST=,FSD_ID_LIST=,RECEIVER_ID_LIST=,KDT_CODE_LIST=,"
              "PAYER_ID_LIST=,TERRITORY_ID_LIST=,PURPOSEFULGRANTD_ID_LIST=,PURPOSEFULGRANTD_CODE_LIST=");
}

TEST_F(LineCodesFilterTest, WithTheOldNameThePurposeFieldsArePurposefulGrant) {
    Tfr_IncFullBudgetCodesFilter& f = Initialised<Tfr_IncFullBudgetCodesFilter>(false, true);
    // The key 14 goes to the ID list. The caption 0007 is not taken for a code, so the CODE list
    // stays empty.
    Pick(*f.cmb_PURPOSEFULGRANT, Variant("14"), "0007");
    EXPECT_THAT(f.GetFilterParams(nullptr),
                testing::EndsWith("PURPOSEFULGRANT_ID_LIST=14,PURPOSEFULGRANT_CODE_LIST="));
}

TEST_F(LineCodesFilterTest, IncomeMultiSelectReplacesTheReferenceParameters) {
    Tfr_IncFullBudgetCodesFilter& f = Initialised<Tfr_IncFullBudgetCodesFilter>(true);
    EXPECT_FALSE(f.EditMaskOn());
    EXPECT_EQ(f.edtKD->EditMask(), "");
    // Here the whole string is replaced, unlike setMultiselect of the classification frames, which
    // appends. The receiver edit shows it: without multi-select it has a CAPTION part before
    // MULTISELECT=1, and that part is gone.
    for (TReferenceEdit* e : {f.edtKADMD, f.edtReceiver, f.edtPayer, f.edtTerritory, f.cmb_PURPOSEFULGRANT})
        EXPECT_EQ(e->RefParams(), "MULTISELECT=1") << e->Name();
    EXPECT_TRUE(f.cmb_PURPOSEFULGRANT->RefOnly());
}

TEST_F(LineCodesFilterTest, CodesCompareAsIntegersAndPicksOfIdentifiersPassAsTheyAre) {
    Tfr_IncFullBudgetCodesFilter& f = Initialised<Tfr_IncFullBudgetCodesFilter>();
    // Row 0 of the store holds 101 without the leading zero. A comparison as text would reject it;
    // as integers 0101 and 101 are equal.
    f.edtKD->SetText("0101");
    auto store = testkit::NewStore(Owner.get(), {"KD_CODE"}, {{"101"}, {"102"}});
    bool accept = true;
    // Only KD_CODE is in the store: the test asks for that field alone.
    f.OnGetFilter = [](rtl::TObject*, rtl::TStringList* Filter) {
        // The loop runs from the end, so a deletion does not shift the entries still to be
        // visited.
        for (Integer i = Filter->Count() - 1; i >= 0; --i)
            if (Filter->Names(i) != "KD_CODE") Filter->Delete(i);
    };
    // The verdict comes back in accept. Row 0 leaves it true, and row 1 with 102 turns it to
    // false.
    f.Filter(store, 0, accept);
    EXPECT_TRUE(accept);
    f.Filter(store, 1, accept);
    EXPECT_FALSE(accept);
    f.OnGetFilter = {};
    // A code pick becomes the padded code; a pick of a receiver stays its caption.
    f.edtKD->Pick(Variant("102"), "");
    // The mask 9.99.99 has five digits, so 102 gets two zeros in front.
    EXPECT_EQ(f.edtKD->Text(), "00102");
    f.edtReceiver->Pick(Variant("11"), "Налоговая");
    EXPECT_EQ(f.edtReceiver->Text(), "Налоговая");
}

TEST_F(LineCodesFilterTest, TheFirstIncomeReferenceKeepsTerritoryPayerAndTypeTheSecondTakesAll) {
    IncomeLines("INCBUDGET");
    Tfr_IncFullBudgetCodesFilter& f = Initialised<Tfr_IncFullBudgetCodesFilter>();
    // A territory other than the row's 13 is chosen first, so that the test can tell a kept value
    // from one taken over.
    Pick(*f.edtTerritory, Variant("3"), "Район");
    // The pick above may have left entries of its own; with both logs emptied, the checks below
    // see the press and its pick alone.
    Events.clear();
    Kernel().ClearLog();
    f.actBudgetRef->Execute();
    // One request, then the child is created with no parameters and shown unpositioned.
    EXPECT_EQ(Kernel().Log(),
              (std::vector<String>{
                  "\\DOCLIST.FindChild(\"inc_budget_line_ref\") -> nil",
                  "kernel.CreateObject(\"INCBUDGET\", \\DOCLIST, \"inc_budget_line_ref\", \"\") -> "
                  "\\DOCLIST\\inc_budget_line_ref",
                  "\\DOCLIST\\inc_budget_line_ref.SetNotifySink(sink)",
                  "\\DOCLIST\\inc_budget_line_ref -> sink.RegisterProducer(\\DOCLIST\\inc_budget_line_ref)",
                  "\\DOCLIST\\inc_budget_line_ref.Show()",
              }));
    // The pick changes several edits, yet the owner hears of it once: one "changed" and then one
    // "reference".
    Ref("inc_budget_line_ref")->Pick(0);
    EXPECT_EQ(Events, (std::vector<String>{"changed", "reference"}));
    EXPECT_EQ(f.edtTerritory->Text(), "Район");
    EXPECT_EQ(rtl::VarToStr(f.edtTerritory->Value()), "3");
    // The row has 12 for the payer, but this reference does not pass it on.
    EXPECT_TRUE(f.edtPayer->Value().IsNull());
    EXPECT_EQ(f.edtKD->Text(), "10102010");
    // 14 is the row's PURPOSEFULGRANTD_ID; the 15 beside it belongs to the source line.
    EXPECT_EQ(rtl::VarToStr(f.cmb_PURPOSEFULGRANT->Value()), "14");

    // The second reference opens under a child name of its own, so the first one may stay open.
    // Its pick overwrites the territory, 3 becoming 13, and also fills payer and type.
    f.actBudgetRefExecute2(nullptr);
    Ref("inc_budget_line_ref2")->Pick(0);
    EXPECT_EQ(rtl::VarToStr(f.edtTerritory->Value()), "13");
    EXPECT_EQ(rtl::VarToStr(f.edtPayer->Value()), "12");
    EXPECT_EQ(rtl::VarToStr(f.edtKDT->Value()), "2");
}

TEST_F(LineCodesFilterTest, ExtraParametersPositionTheIncomeReferenceAndReleaseItAtLaterPresses) {
    IncomeLines("INCBUDGET");
    Tfr_IncFullBudgetCodesFilter& f = Initialised<Tfr_IncFullBudgetCodesFilter>(false, true);
    f.SetExtraRefParams("MODE=PLAN");
    // This is the only field with a value, so Locate gets "1" in the fifth of its ten places,
    // under FSD_ID, and empty strings elsewhere. Names and values are matched by position, and
    // KDD_CODE keeps its place although its row is hidden.
    Pick(*f.edtFinsource, Variant("1"), "1");
    f.actBudgetRef->Execute();
    // At the first press there is no child yet, so there is nothing to release.
    EXPECT_TRUE(Kernel().LogOf("\\DOCLIST.ReleaseChild").empty());
    // The purpose code is left out; the identifier goes under the frame's letter.
    EXPECT_EQ(
        Kernel().LogOf("\\DOCLIST\\inc_budget_line_ref.Locate"),
        (std::vector<String>{"\\DOCLIST\\inc_budget_line_ref.Locate(\"KADMD_CODE;KD_CODE;KESD_CODE;KDD_CODE;"
                             "FSD_ID;RECEIVER_ID;KDT_CODE;PAYER_ID;TERRITORY_ID;PURPOSEFULGRANTD_ID\", "
                             "[\"\", \"\", \"\", \"\", \"1\", \"\", \"\", \"\", \"\", \"\"]) -> false"}));
    // The log is emptied so that the second press is counted alone. It releases the open child
    // once and creates it again under the same name, with the extra parameters as the last
    // argument.
    Kernel().ClearLog();
    f.actBudgetRef->Execute();
    EXPECT_EQ(Kernel().LogOf("\\DOCLIST.ReleaseChild").size(), 1u);
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject"),
              (std::vector<String>{"kernel.CreateObject(\"INCBUDGET\", \\DOCLIST, \"inc_budget_line_ref\", "
                                   "\"MODE=PLAN\") -> \\DOCLIST\\inc_budget_line_ref"}));
    // The pick reads the purpose under the frame's letter.
    Ref("inc_budget_line_ref")->Pick(0);
    // The frame was set up with the old name, which changes its filter parameters only; the row is
    // still read by PURPOSEFULGRANTD_ID.
    EXPECT_EQ(rtl::VarToStr(f.cmb_PURPOSEFULGRANT->Value()), "14");
}

TEST_F(LineCodesFilterTest, APickOfAnotherObjectOrIntoALockedEditChangesNothingThere) {
    IncomeLines("INCBUDGET");
    Tfr_IncFullBudgetCodesFilter& f = Initialised<Tfr_IncFullBudgetCodesFilter>();
    f.actBudgetRef->Execute();
    // The last part of the path equals that of the frame's own child, and only the parent differs.
    // The frame is set as its sink by hand, so the pick really reaches it and has to be turned
    // down there.
    auto foreign = Kernel().RegisterReference("\\OTHER\\inc_budget_line_ref", "INCBUDGET");
    foreign->AddRow({{"KD_CODE", Variant("99")}});
    foreign->SetNotifySink(&f);
    foreign->Pick(0);
    // The sink is a plain pointer to the frame, so it is taken off while both objects exist.
    foreign->SetNotifySink(nullptr);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(f.edtKD->Text(), "");
    // The filter gives KD_CODE a fixed value. The pick that follows brings 10102010 for it, but
    // the edit keeps 10101000, while KADMD, which the filter does not name, takes 182 from the
    // same row.
    f.SetFilter("FILTER_KD_CODE=10101000", "", false);
    Ref("inc_budget_line_ref")->Pick(0);
    EXPECT_EQ(f.edtKD->Text(), "10101000");
    EXPECT_EQ(f.edtKADMD->Text(), "182");
}

// ---- The source frames ----------------------------------------------------------------------

TEST_F(LineCodesFilterTest, TheSourceKosguRowIsCaptionedOnlyInACashOperationSummary) {
    {
        Tfr_SrcBudgetCodesFilter& f = Initialised<Tfr_SrcBudgetCodesFilter>();
        EXPECT_EQ(f.Label1->Caption(), "КОСГУ:");  // the resource's: the profile has none
        // In INCOME_LINE an empty caption hides the row of KDD, but here the KOSGU row stays
        // visible and KESI_CODE_LIST is among the parameters.
        EXPECT_TRUE(f.edt_KESI->Visible());
        EXPECT_EQ(f.lbl2->Caption(), "Источник:");
        EXPECT_EQ(f.GetFilterParams(nullptr),
                  "KADMI_CODE_LIST=,KI_CODE_LIST=,KESI_CODE_LIST=,KDI_CODE_LIST=,FSI_ID_LIST=,COUNTERAGENT_"
                  "ID_LIST=,"
                  "PURPOSEFULGRANTI_ID_LIST=,PURPOSEFULGRANTI_CODE_LIST=");
    }
    // The property must be set before the next frame is initialised with Obj. The frame created
    // above was set up without it and showed the row.
    Obj->SetTextProperty("Text", "CASHOPERSUMMARY");
    Tfr_SrcBudgetCodesFilter& f = Initialised<Tfr_SrcBudgetCodesFilter>();
    EXPECT_FALSE(f.edt_KESI->Visible());
    EXPECT_FALSE(f.Label1->Visible());
    // This frame goes with the cash operation summary, and its parameters have no KESI_CODE_LIST.
    Tfr_CashOperSummarySrcBudgetCodesFilter& summary = Initialised<Tfr_CashOperSummarySrcBudgetCodesFilter>();
    EXPECT_EQ(summary.GetFilterParams(nullptr),
              "KADMI_CODE_LIST=,KI_CODE_LIST=,KDI_CODE_LIST=,FSI_ID_LIST=,COUNTERAGENT_ID_LIST=,"
              "PURPOSEFULGRANTI_ID_LIST=,PURPOSEFULGRANTI_CODE_LIST=");
}

TEST_F(LineCodesFilterTest, TheSourceReferenceTakesEveryFieldOver) {
    // The same row as for income is served under the class name of the source reference.
    IncomeLines("SRCBUDGET");
    Tfr_SrcBudgetCodesFilter& f = Initialised<Tfr_SrcBudgetCodesFilter>();
    f.actBudgetRef->Execute();
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject"),
              (std::vector<String>{
                  "kernel.CreateObject(\"SRCBUDGET\", \\DOCLIST, \"src_budget_line_ref\", \"\") -> "
                  "\\DOCLIST\\src_budget_line_ref"}));
    Ref("src_budget_line_ref")->Pick(0);
    EXPECT_EQ(Events, (std::vector<String>{"changed", "reference"}));
    EXPECT_EQ(f.edt_KI->Text(), "0105");
    EXPECT_EQ(f.edt_KESI->Text(), "510");
    // The counteragent is taken over at the first reference, whereas the first income reference
    // leaves payer and territory alone.
    EXPECT_EQ(rtl::VarToStr(f.edt_CounterAgent->Value()), "16");
    EXPECT_EQ(rtl::VarToStr(f.cmb_PURPOSEFULGRANT->Value()), "15");
    EXPECT_EQ(f.GetFilterParams(nullptr),
              "KADMI_CODE_LIST=092,KI_CODE_LIST=0105,KESI_CODE_LIST=510,KDI_CODE_LIST=0,FSI_ID_LIST=2,"
              "COUNTERAGENT_ID_LIST=16,PURPOSEFULGRANTI_ID_LIST=15,PURPOSEFULGRANTI_CODE_LIST=");
}

}  // namespace
}  // namespace filtertest
