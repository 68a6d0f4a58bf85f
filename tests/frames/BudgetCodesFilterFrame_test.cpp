// The expense budget-code filter frames: their rows and captions after Init, the parameter text and
// FILTER XML of typical filters, the host's budget-line reference and the take-over of its pick.
#include "Mub2SorPack/frames/BudgetCodesFilterFrame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FilterFramesTestKit.h"
#include "Mub2SorPack/frames/BudgetLineFilterFrame.h"
#include "rtl/Exceptions.h"
#include "testkit/StoreFixtures.h"

namespace filtertest {
namespace {

using mub2::Tfr_ExpBudgetCodesFilter;
using mub2::Tfr_ExpBudgetLineFilter;
using sor::TReferenceEdit;
using testkit::FakeReference;
using testkit::TCoordRow;

// EXPENSE_KBK captions every row but the additional economic code (KDE), which it hides.
const TCoordRow cCoords[] = {
    {"EXPENSE_KBK", "KFSR", "KFSR_CODE", "1", "1", "Раздел"},
    {"EXPENSE_KBK", "KCSR", "KCSR_CODE", "1", "2", "Целевая статья"},
    {"EXPENSE_KBK", "KVR", "KVR_CODE", "1", "3", "Вид расходов"},
    {"EXPENSE_KBK", "KES", "KESR_CODE", "1", "4", "КОСГУ"},
    {"EXPENSE_KBK", "KADM", "KADMR_CODE", "1", "5", "Ведомство"},
    {"EXPENSE_KBK", "KDF", "KDF_CODE", "1", "6", "Доп. функциональный"},
    {"EXPENSE_KBK", "KDE", "KDE_CODE", "1", "7", ""},
    {"EXPENSE_KBK", "KDR", "KDR_CODE", "1", "8", "Доп. КР"},
    {"EXPENSE_KBK", "FSR", "FSR_ID", "2", "9", "Вид финансового обеспечения"},
    {"EXPENSE_KBK", "PURPOSEFULGRANT", "PURPOSEFULGRANT_ID", "2", "10", "Цель"},
    {"EXPENSE_LINE", "ESTIMATE_ID", "ESTIMATE_ID", "2", "1", "Роспись"},
    {"EXPENSE_LINE", "RECIPIENT_ID", "RECIPIENT_ID", "2", "2", "Получатель средств"},
};

// The key fields the frame positions the reference with (PURPOSEFULGRANT_CODE left out).
const char* const cKeyFields =
    "KFSR_CODE;KCSR_CODE;KVR_CODE;KESR_CODE;KADMR_CODE;KDF_CODE;KDE_CODE;KDR_CODE;PURPOSEFULGRANT_ID;FSR_ID";

// Runs the expense frames against a fake host kernel that logs the calls made to it, so a test can
// check the order of calls as well as the result. Both profiles are supplied, which lets the same
// fixture serve the budget-line frame with its estimate and recipient.
class ExpBudgetCodesFilterTest : public FilterFramesTest {
protected:
    std::span<const TCoordRow> Coords() const override { return cCoords; }
    std::vector<String> Profiles() const override { return {"EXPENSE_KBK", "EXPENSE_LINE"}; }

    // Without a template argument this gives the plain budget-code frame. Init runs here, so a
    // test that expects Init to fail, or needs other arguments, has to use NewFrame instead.
    template <class TFrame = Tfr_ExpBudgetCodesFilter>
    TFrame& Initialised(bool MultiSelect = false) {
        TFrame& frame = NewFrame<TFrame>();
        frame.Init(Obj, Counting(Events, "changed"), Counting(Events, "reference"), MultiSelect);
        return frame;
    }
    // Sets the text and no key, so the edit's Value stays empty. In these frames typing alone
    // sends no notice either; a test that wants one has to click.
    static void Type(TReferenceEdit& Edit, const String& Text) { Edit.SetText(Text); }
    // Imitates a user's choice: the pick stores key and caption, and the click after it is what
    // sends "changed".
    static void Pick(TReferenceEdit& Edit, const Variant& Key, const String& Caption) {
        Edit.Pick(Key, Caption);
        Edit.Click();
    }
    // The reference the host makes for the frame, with one budget line.
    std::shared_ptr<FakeReference> BudgetLines() {
        // Registers a factory and creates nothing yet. The row is added whenever the kernel makes
        // an ESTIMATE object, so this has to be called before the press that creates the
        // reference.
        Kernel().AddReferenceClass("ESTIMATE", [](FakeReference& r) {
            r.AddRow({{"ESTIMATE_ID", Variant("12")},
                      {"RECIPIENT_ID", Variant("40")},
                      {"PURPOSEFULGRANT_ID", Variant("7")},
                      {"KFSR_CODE", Variant("0104")},
                      {"KCSR_CODE", Variant("9910000")},
                      {"KVR_CODE", Variant("244")},
                      {"KESR_CODE", Variant("221")},
                      {"KADMR_CODE", Variant("901")},
                      {"KDF_CODE", Variant("000")},
                      {"KDE_CODE", Variant("101")},
                      {"KDR_CODE", Variant("01001")},
                      {"FSR_ID", Variant("3")}});
        });
        // No reference exists until a press makes the frame create one, so there is none to hand
        // out here. Tests get it from Ref() after the press.
        return nullptr;
    }
    // Looks the reference up by its path at each call, because a press may release the child and
    // create another under the same name. A pointer kept across presses could mean the released
    // one.
    std::shared_ptr<FakeReference> Ref() const {
        return Kernel().FindReference("\\DOCLIST\\budget_line_ref");
    }
};

// ---- Rows and captions ----------------------------------------------------------------------

TEST_F(ExpBudgetCodesFilterTest, RowsTakeTheProfileCaptionsAndAnEmptyCaptionHidesItsRow) {
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    struct TCase {
        const char* Name;
        vcl::TLabel* Label;
        TReferenceEdit* Edit;
        vcl::TCheckBox* Box;
        const char* Caption;
    };
    const TCase cases[] = {
        {"KFSR", f.QvLabel1, f.cmb_KFSR, f.chk_KFSR, "Раздел:"},
        {"KCSR", f.QvLabel8, f.cmb_KCSR, f.chk_KCSR, "Целевая статья:"},
        {"KVR", f.QvLabel11, f.cmb_KVR, f.chk_KVR, "Вид расходов:"},
        {"KESR reads KES", f.QvLabel12, f.cmb_KESR, f.chk_KESR, "КОСГУ:"},
        {"KADMR reads KADM", f.QvLabel9, f.cmb_KADMR, f.chk_KADMR, "Ведомство:"},
        {"KDF", f.QvLabel10, f.cmb_KDF, f.chk_KDF, "Доп. функциональный:"},
        {"KDR", f.QvLabel14, f.cmb_KDR, f.chk_KDR, "Доп. КР:"},
        {"FINSOURCE reads FSR", f.Label1, f.cmb_FSR, f.chk_FSR, "Вид финансового обеспечения:"},
        {"purpose", f.lbl_PURPOSEFULGRANT, f.cmb_PURPOSEFULGRANT, f.chk_PURPOSEFULGRANT, "Цель:"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Label->Caption(), c.Caption);
        EXPECT_TRUE(c.Label->Visible() && c.Edit->Visible() && c.Box->Visible());
        EXPECT_EQ(c.Box->Hint(), "Кроме выбранных значений");
    }
    // KDE has no caption in the profile: its row is hidden and leaves the filter.
    EXPECT_FALSE(f.QvLabel13->Visible());
    EXPECT_FALSE(f.cmb_KDE->Visible());
    EXPECT_FALSE(f.chk_KDE->Visible());
    // Nine rows are visible but ten entries come out, since the purpose edit feeds both
    // PURPOSEFULGRANT_ID_LIST and PURPOSEFULGRANT_CODE_LIST.
    EXPECT_EQ(
        f.GetFilterParams(nullptr),
        "KFSR_CODE_LIST=,KCSR_CODE_LIST=,KVR_CODE_LIST=,KESR_CODE_LIST=,KADMR_CODE_LIST=,KDF_CODE_LIST=,"
        "KDR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=");
    EXPECT_EQ(f.actBudgetRef->Caption(), "Бюджет");
    EXPECT_EQ(f.btnBudgetRef->Action(), f.actBudgetRef);
    EXPECT_EQ(f.actBudgetRef->ShortCut(), mub2::Mub2ShortCuts->DocShowBudgRef());
    EXPECT_FALSE(f.Bevel->Visible());
}

TEST_F(ExpBudgetCodesFilterTest, CodeEditsGetTheirMaskOrWithMultiSelectTheMultiSelectParameter) {
    {
        Tfr_ExpBudgetCodesFilter& f = Initialised(false);
        EXPECT_TRUE(f.EditMaskOn());
        // The 0 after the first semicolon keeps the mask's dots out of the text, so 99.99 stands
        // for a code of four digits such as 0104.
        EXPECT_EQ(f.cmb_KFSR->EditMask(), "99.99;0;_");
        EXPECT_EQ(f.cmb_KDR->EditMask(), "99.999;0;_");
        EXPECT_EQ(f.cmb_KESR->EditMask(), "999;0;_");
        EXPECT_EQ(f.cmb_KFSR->RefParams(), "");
        // The financing source is chosen by identifier and not typed as a code, so it has no mask
        // and opens its reference with multi-select in either mode.
        EXPECT_EQ(f.cmb_FSR->EditMask(), "");
        EXPECT_EQ(f.cmb_FSR->RefParams(), "MULTISELECT=1");
        EXPECT_TRUE(f.cmb_PURPOSEFULGRANT->RefOnly());
        EXPECT_FALSE(f.cmb_KFSR->RefOnly());
    }
    Tfr_ExpBudgetCodesFilter& f = Initialised(true);
    EXPECT_FALSE(f.EditMaskOn());
    // A list of several codes would not fit a mask made for one, so multi-select takes the masks
    // away.
    EXPECT_EQ(f.cmb_KFSR->EditMask(), "");
    EXPECT_EQ(f.cmb_KFSR->RefParams(), ",MULTISELECT=1");
    // The edits that open their reference with multi-select already keep their parameters, the
    // purpose edit too though two fields read it.
    EXPECT_EQ(f.cmb_FSR->RefParams(), "MULTISELECT=1");
    EXPECT_EQ(f.cmb_PURPOSEFULGRANT->RefParams(), "MULTISELECT=1");
}

// The same profiles without the KVR coordinate of EXPENSE_KBK.
class ExpBudgetCodesFilterWithoutKVR : public ExpBudgetCodesFilterTest {
protected:
    std::span<const TCoordRow> Coords() const override {
        // The function returns a span, which does not own its rows. The filtered vector is static
        // so that it outlives the call; a local one would leave the span dangling.
        static const std::vector<TCoordRow> coords = [] {
            std::vector<TCoordRow> rows;
            for (const TCoordRow& row : cCoords)
                if (String(row.Name) != "KVR") rows.push_back(row);
            return rows;
        }();
        return coords;
    }
};

TEST_F(ExpBudgetCodesFilterWithoutKVR, ACoordinateTheProfileLacksStopsInit) {
    // The frame is taken without Init, since Init itself is the call that must throw. A coordinate
    // that is missing is an error, unlike one with an empty caption, which just hides its row.
    Tfr_ExpBudgetCodesFilter& f = NewFrame<Tfr_ExpBudgetCodesFilter>();
    EXPECT_THROW(f.Init(Obj, {}, {}, false), rtl::EAssertionFailed);
}

// ---- The filter -----------------------------------------------------------------------------

TEST_F(ExpBudgetCodesFilterTest, ParameterTextAndFilterXMLOfATypicalFilter) {
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    Type(*f.cmb_KFSR, "01.02, 0103");
    f.chk_KFSR->SetChecked(true);
    Type(*f.cmb_KVR, "244");
    Pick(*f.cmb_FSR, Variant("5"), "5");
    Type(*f.cmb_PURPOSEFULGRANT, "0017");  // typed, not picked: the typed purpose code
    // The box on KFSR puts one minus before the whole list, and the comma makes the entry quoted:
    // "01.02, 0103" gives -0102,0103. The picked FSR gives its key, 5. The purpose was typed, so
    // 0017 goes to the code entry and the identifier entry stays empty.
    EXPECT_EQ(
        f.GetFilterParams(nullptr),
        "\"KFSR_CODE_LIST=-0102,0103\",KCSR_CODE_LIST=,KVR_CODE_LIST=244,KESR_CODE_LIST=,KADMR_CODE_LIST=,"
        "KDF_CODE_LIST=,KDR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=0017,"
        "FSR_ID_LIST=5");
    // The XML carries the first code of a list and keeps the exclusion apart in the _FLAG
    // attribute: -0102,0103 of the parameter text becomes KFSR_CODE 0102 with flag 1. The hidden
    // KDE row is left out here as well.
    EXPECT_EQ(f.GetFilterXML(false),
              "<FILTER KFSR_CODE=\"0102\" KFSR_CODE_FLAG=\"1\" KCSR_CODE=\"\" KCSR_CODE_FLAG=\"0\" "
              "KVR_CODE=\"244\" KVR_CODE_FLAG=\"0\" KESR_CODE=\"\" KESR_CODE_FLAG=\"0\" KADMR_CODE=\"\" "
              "KADMR_CODE_FLAG=\"0\" KDF_CODE=\"\" KDF_CODE_FLAG=\"0\" KDR_CODE=\"\" KDR_CODE_FLAG=\"0\" "
              "PURPOSEFULGRANT_ID=\"\" PURPOSEFULGRANT_ID_FLAG=\"0\" PURPOSEFULGRANT_CODE=\"0017\" "
              "PURPOSEFULGRANT_CODE_FLAG=\"0\" FSR_ID=\"5\" FSR_ID_FLAG=\"0\"/>");
    // The box's click and the pick's.
    EXPECT_EQ(Events, (std::vector<String>{"changed", "changed"}));
}

TEST_F(ExpBudgetCodesFilterTest, SetStoreParamsWritesTheListParametersUnderThePrefix) {
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    Type(*f.cmb_KCSR, "991.00.00");
    auto store = testkit::NewStore(Owner.get(), {"ID"}, {});
    store->Close();
    // These are the ten names of the filter text, plus OTHER, which the frame does not know.
    // KDE_CODE_LIST is not declared because the hidden row gives no entry.
    for (const char* name : {"KFSR_CODE_LIST", "KCSR_CODE_LIST", "KVR_CODE_LIST", "KESR_CODE_LIST",
                             "KADMR_CODE_LIST", "KDF_CODE_LIST", "KDR_CODE_LIST", "PURPOSEFULGRANT_ID_LIST",
                             "PURPOSEFULGRANT_CODE_LIST", "FSR_ID_LIST", "OTHER"}) {
        store->Params().Add(String("P_") + name, ril::ndtString);
    }
    store->Params().ParamByName("P_OTHER").SetAsString("kept");
    // The KFSR edit is empty, so this old value has to be overwritten with an empty text;
    // otherwise a condition the user has cleared would go on filtering the store.
    store->Params().ParamByName("P_KFSR_CODE_LIST").SetAsString("old");
    f.SetStoreParams(store, "P_");
    EXPECT_EQ(store->Params().ParamByName("P_KCSR_CODE_LIST").AsString(), "9910000");
    EXPECT_EQ(store->Params().ParamByName("P_KFSR_CODE_LIST").AsString(), "");
    EXPECT_EQ(store->Params().ParamByName("P_OTHER").AsString(), "kept");
}

TEST_F(ExpBudgetCodesFilterTest, APickIntoACodeEditBecomesItsCodesWithoutDotsPaddedToTheMask) {
    // The dots belong to the display of codes. They must not get into the edit's text even with
    // this setting on, since the text is what the filter is built from.
    mub2::Mub2ClientParams->SetDisplayDotInCodes(true);
    {
        Tfr_ExpBudgetCodesFilter& f = Initialised();
        // The mask 99.999 holds five digits, so the key 1001 is filled with a zero on the left to
        // 01001.
        f.cmb_KDR->Pick(Variant("1001"), "01.001");
        EXPECT_EQ(f.cmb_KDR->Text(), "01001");
    }
    // A multi-select reference gives the list of its codes as the key.
    Tfr_ExpBudgetCodesFilter& f = Initialised(true);
    // The edit has no mask in this mode, yet the codes still come out with the four digits of
    // KFSR: 01.02 gives 0102 and 1 gives 0001, joined by a comma without a space.
    f.cmb_KFSR->Pick(Variant("01.02,1"), "01.02, 00.01");
    EXPECT_EQ(f.cmb_KFSR->Text(), "0102,0001");
    // A value handed to the reference is left as it is.
    Variant value("01.02");
    f.cmb_KFSR->DoRefToEdit(value, true);
    EXPECT_EQ(rtl::VarToStr(value), "01.02");
}

// ---- The budget-line reference --------------------------------------------------------------

TEST_F(ExpBudgetCodesFilterTest, APressWithoutEstimateCreatesTheReferenceAndShowsItUnpositioned) {
    BudgetLines();
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    // Init and the set-up may have made calls of their own, so the log is emptied to leave just
    // those of the press.
    Kernel().ClearLog();
    f.actBudgetRef->Execute();
    // The whole log is compared, so the order is fixed: the child is looked for, created, given
    // the frame as its sink and then shown. The sink has to be set before Show for a pick in the
    // shown reference to reach the frame. With no estimate and no extra parameters there is
    // neither a ReleaseChild nor a Locate.
    EXPECT_EQ(Kernel().Log(),
              (std::vector<String>{
                  "\\DOCLIST.FindChild(\"budget_line_ref\") -> nil",
                  "\\DOCLIST.FindChild(\"budget_line_ref\") -> nil",
                  "kernel.CreateObject(\"ESTIMATE\", \\DOCLIST, \"budget_line_ref\", \"\") -> "
                  "\\DOCLIST\\budget_line_ref",
                  "\\DOCLIST\\budget_line_ref.SetNotifySink(sink)",
                  "\\DOCLIST\\budget_line_ref -> sink.RegisterProducer(\\DOCLIST\\budget_line_ref)",
                  "\\DOCLIST\\budget_line_ref.Show()",
              }));
}

TEST_F(ExpBudgetCodesFilterTest, APressAfterTheEstimateChangedReleasesTheChildAndPositionsTheNewOne) {
    BudgetLines();
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    // This press creates a child with empty parameters. Setting the estimate to 12 afterwards
    // changes them to ESTIMATE_ID=12, which makes the child out of date at the next press.
    f.actBudgetRef->Execute();
    Type(*f.cmb_KFSR, "0104");
    Pick(*f.cmb_FSR, Variant("3"), "3");
    f.SetEstimate(Variant("12"));
    Kernel().ClearLog();
    f.actBudgetRef->Execute();
    const std::vector<String> log = Kernel().Log();
    ASSERT_GE(log.size(), 3u);
    // The release has to come before any search for the child, or the search would find the one
    // opened for the former parameters.
    EXPECT_EQ(log[0], "\\DOCLIST.ReleaseChild(\"budget_line_ref\", 0)");
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject"),
              (std::vector<String>{"kernel.CreateObject(\"ESTIMATE\", \\DOCLIST, \"budget_line_ref\", "
                                   "\"ESTIMATE_ID=12\") -> \\DOCLIST\\budget_line_ref"}));
    // The codes are the edits' values: a typed code has none.
    EXPECT_EQ(
        Kernel().LogOf("\\DOCLIST\\budget_line_ref.Locate"),
        (std::vector<String>{String("\\DOCLIST\\budget_line_ref.Locate(\"") + cKeyFields +
                             "\", [\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"3\"]) -> false"}));
    // Locate returned false, because the row has codes where the frame passed empty texts. The
    // reference is shown all the same, just not positioned on a row.
    EXPECT_EQ(log.back(), "\\DOCLIST\\budget_line_ref.Show()");

    // The same estimate again: the child stays and is found at the first request.
    Kernel().ClearLog();
    f.actBudgetRef->Execute();
    EXPECT_TRUE(Kernel().LogOf("\\DOCLIST.ReleaseChild").empty());
    EXPECT_TRUE(Kernel().LogOf("kernel.CreateObject").empty());
    // The sink set when the child was created stays in force, so it is not set a second time.
    EXPECT_TRUE(Kernel().LogOf("\\DOCLIST\\budget_line_ref.SetNotifySink").empty());
}

TEST_F(ExpBudgetCodesFilterTest, ExtraParametersReleaseTheChildAtEveryPress) {
    BudgetLines();
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    f.SetExtraRefParams("SHOW_CLOSED=1");
    // The first press compares the empty estimate part with the empty text of no press; every later
    // one with the text of the press before, extra parameters included.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        Kernel().ClearLog();
        f.actBudgetRef->Execute();
        // Press 0 compares "" with "" and releases nothing, then remembers "SHOW_CLOSED=1".
        // Presses 1 and 2 compare "" with that text, find a difference and release the child once
        // each.
        EXPECT_EQ(Kernel().LogOf("\\DOCLIST.ReleaseChild").size(), press == 0 ? 0u : 1u);
        EXPECT_EQ(Kernel().LogOf("kernel.CreateObject"),
                  (std::vector<String>{"kernel.CreateObject(\"ESTIMATE\", \\DOCLIST, \"budget_line_ref\", "
                                       "\"SHOW_CLOSED=1\") -> \\DOCLIST\\budget_line_ref"}));
        // No edit holds a code, but the parameters are not empty, and Locate is called. A press
        // with neither estimate nor extra parameters makes no such call.
        EXPECT_EQ(Kernel().LogOf("\\DOCLIST\\budget_line_ref.Locate").size(), 1u);
    }
}

TEST_F(ExpBudgetCodesFilterTest, APickFillsTheEditsAndTellsChangedOnceThenReference) {
    BudgetLines();
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    f.actBudgetRef->Execute();
    Ref()->Pick(0);
    // Twelve fields of the row are read, yet "changed" comes once: the notices of the single edits
    // are held back while they are filled. "reference" follows when the frame already has its new
    // values, so a handler can read them.
    EXPECT_EQ(Events, (std::vector<String>{"changed", "reference"}));
    EXPECT_EQ(rtl::VarToStr(f.Estimate()), "12");
    EXPECT_EQ(rtl::VarToStr(f.Recipient()), "40");
    EXPECT_EQ(rtl::VarToStr(f.Purposefulgrant()), "7");
    EXPECT_EQ(f.cmb_KFSR->Text(), "0104");
    EXPECT_EQ(f.cmb_KDE->Text(), "101");  // hidden rows are filled too
    EXPECT_EQ(rtl::VarToStr(f.cmb_FSR->Value()), "3");
    // The purpose came as an identifier, so 7 goes to the ID entry and the code entry stays empty,
    // the reverse of a typed purpose. KDE was filled with 101 but is hidden, so it gives no entry.
    EXPECT_EQ(f.GetFilterParams(nullptr),
              "KFSR_CODE_LIST=0104,KCSR_CODE_LIST=9910000,KVR_CODE_LIST=244,KESR_CODE_LIST=221,"
              "KADMR_CODE_LIST=901,KDF_CODE_LIST=000,KDR_CODE_LIST=01001,PURPOSEFULGRANT_ID_LIST=7,"
              "PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=3");
}

TEST_F(ExpBudgetCodesFilterTest, APickOfAForeignObjectWithTheSameNameChangesNothing) {
    BudgetLines();
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    f.actBudgetRef->Execute();
    // Another object of the host that carries the reference's name, and the frame's own reference
    // with another event code.
    auto foreign = Kernel().RegisterReference("\\OTHER\\budget_line_ref", "ESTIMATE");
    foreign->AddRow({{"KFSR_CODE", Variant("9999")}});
    // The frame is made the sink of the foreign object too, so the pick really arrives and it is
    // the frame that has to turn it down. Comparing names would not do, as both objects are called
    // budget_line_ref.
    foreign->SetNotifySink(&f);
    foreign->Pick(0);
    rtl::Word result = 0;
    // Here the object is the right one and the event code is not that of a pick, so the frame must
    // check both before it takes anything over.
    f.NotifyEvent(Ref(), hostapi::neSelect, Variant(""), result);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(f.cmb_KFSR->Text(), "");
    EXPECT_TRUE(f.Estimate().IsNull());
    // The foreign reference was given the frame's address, so it is detached before the fixture
    // takes the frame down.
    foreign->SetNotifySink(nullptr);
}

TEST_F(ExpBudgetCodesFilterTest, APickLeavesAnEditLockedBySetFilter) {
    BudgetLines();
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    f.SetFilter("FILTER_KFSR_CODE=0102", "", false);
    // The rest of the test means something only if SetFilter has really locked the edit, hence an
    // assertion that stops the test.
    ASSERT_TRUE(f.cmb_KFSR->ReadOnly());
    f.actBudgetRef->Execute();
    Ref()->Pick(0);
    EXPECT_EQ(f.cmb_KFSR->Text(), "0102");
    // The lock holds for the one edit: the other fields of the same row are still taken over.
    EXPECT_EQ(f.cmb_KCSR->Text(), "9910000");
}

TEST_F(ExpBudgetCodesFilterTest, AFailingReadOfThePickTellsNothingAndPassesOn) {
    BudgetLines();
    Tfr_ExpBudgetCodesFilter& f = Initialised();
    f.actBudgetRef->Execute();
    // Makes the next field read of the reference throw, so the take-over breaks off while the
    // frame is holding its notices back.
    Ref()->FailNext("GetFieldValue", "Справочник закрыт");
    EXPECT_THROW(Ref()->Pick(0), hostapi::EHostError);
    EXPECT_TRUE(Events.empty());
    // The notifications are not held back afterwards.
    Type(*f.cmb_KFSR, "0104");
    // If the exception had left the notices held back, this click would tell nothing. The click is
    // needed because typing alone sends no notice in this frame.
    f.cmb_KFSR->Click();
    EXPECT_EQ(Events, (std::vector<String>{"changed"}));
}

TEST_F(ExpBudgetCodesFilterTest, APressWithoutAClientObjectIsRefused) {
    Tfr_ExpBudgetCodesFilter& f = NewFrame<Tfr_ExpBudgetCodesFilter>();
    // Init accepts a null client object. The object is needed when the reference is opened, so the
    // exception is expected at the press.
    f.Init(nullptr, {}, {}, false);
    EXPECT_THROW(f.actBudgetRef->Execute(), rtl::Exception);
}

// ---- The budget-line filter -----------------------------------------------------------------

TEST_F(ExpBudgetCodesFilterTest, TheLineFilterAddsTheEstimateAndTheRecipient) {
    Tfr_ExpBudgetLineFilter& f = Initialised<Tfr_ExpBudgetLineFilter>(true);
    // These two labels take the profile's caption as it is, without the colon that the code rows
    // add.
    EXPECT_EQ(f.lblEstimate1->Caption(), "Роспись");
    EXPECT_EQ(f.lblRecipient1->Caption(), "Получатель средств");
    EXPECT_EQ(f.cmb_Estimate->RefParams(), ",MULTISELECT=1,ESTIMATES");
    EXPECT_EQ(f.cmb_Recipient->RefParams(), ",MULTISELECT=1,CAPTION=Бюджетополучатели");
    Pick(*f.cmb_Recipient, Variant("40"), "Школа № 1");
    EXPECT_EQ(rtl::VarToStr(f.Recipient()), "40");
    // The estimate edit stays hidden: its field takes no part in the filter.
    EXPECT_EQ(
        f.GetFilterParams(nullptr),
        "KFSR_CODE_LIST=,KCSR_CODE_LIST=,KVR_CODE_LIST=,KESR_CODE_LIST=,KADMR_CODE_LIST=,KDF_CODE_LIST=,"
        "KDR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=,RECIPIENT_ID_LIST="
        "40");
    // The edit is hidden and gives no entry, but it still stores the estimate: Estimate() returns
    // the key picked into it.
    f.cmb_Estimate->Pick(Variant("12"), "Роспись 2026");
    EXPECT_EQ(rtl::VarToStr(f.Estimate()), "12");
}

TEST_F(ExpBudgetCodesFilterTest, TheLineFilterPositionsOnItsOwnFieldsToo) {
    BudgetLines();
    Tfr_ExpBudgetLineFilter& f = Initialised<Tfr_ExpBudgetLineFilter>();
    f.SetEstimate(Variant("12"));
    f.actBudgetRef->Execute();
    const std::vector<String> locate = Kernel().LogOf("\\DOCLIST\\budget_line_ref.Locate");
    ASSERT_EQ(locate.size(), 1u);
    // The frame's own two fields are appended after the ten common ones. Locate matches names and
    // values by position, so the values have to be added in the same order.
    EXPECT_THAT(locate[0], testing::HasSubstr(String(cKeyFields) + ";ESTIMATE_ID;RECIPIENT_ID\""));
    Ref()->Pick(0);
    // The estimate and the recipient of the picked row land in the edits that this frame adds, the
    // hidden estimate edit included.
    EXPECT_EQ(rtl::VarToStr(f.cmb_Recipient->Value()), "40");
    EXPECT_EQ(rtl::VarToStr(f.cmb_Estimate->Value()), "12");
}

}  // namespace
}  // namespace filtertest
