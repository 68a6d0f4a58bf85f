// The filter frame base over a descendant frame made for the tests: its renderings, filling the
// edits, the input guards, the change cycle, the row test, picks and the settings.
#include "Mub2SorPack/frames/LineFilter_Frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/NError.h"
#include "rilpack/Params.h"
#include "sorpack/StdListForm.h"
#include "testkit/PackageFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Builder.h"

namespace mub2 {
namespace {

using sor::TReferenceEdit;

// ---- The frame of the tests ----

// One field of the test frame: its name, kind and definition class, the edit it reads (fields with
// the same edit share it and its box) and the edit's reference.
struct TFieldRow {
    String Name;
    TCtrlType Type;
    // Picks the definition class in AfterConstruction: true builds a TLargeIntFieldDef, which
    // compares values as numbers, false a TStringFieldDef, which compares them as text.
    bool LargeInt;
    // The stem of the component names: "KFSR" yields an edit "edKFSR" and a box "chkKFSR". Two
    // rows with the same stem end up reading the same pair of controls.
    String Edit;
    String RefName;
    // With false no check box is made, Box() returns null and the field definition is built with a
    // null box. For a shared edit the flag of its first row decides, since later rows create
    // nothing.
    bool Box = true;
};

// The fields of a budget-line filter: a classification code, a purpose code read as identifier and
// as typed text over one edit, and a financing source.
const std::vector<TFieldRow> cLineFields = {
    {"KFSR_CODE", ctCode, false, "KFSR", "KFSR"},
    {"PURPOSEFULGRANT_ID", ctRef, true, "Grant", "PURPOSEFULGRANT"},
    {"PURPOSEFULGRANT_CODE", ctRefText, false, "Grant", "PURPOSEFULGRANT"},
    {"FSR_ID", ctRef, true, "FSR", "FINSOURCE"},
};

// A filter frame whose controls come from a table instead of a form resource. The constructor just
// stores the rows; ReadResource turns them into controls and AfterConstruction into field
// definitions, so the rows must be in place before either hook runs, and the controls before the
// definitions that point to them.
class TTestFilterFrame : public TCustomFilterFrame {
public:
    TTestFilterFrame(vcl::TComponent* AOwner, std::vector<TFieldRow> Rows)
        : TCustomFilterFrame(AOwner), FRows(std::move(Rows)) {}

    // Gives null when no component has the name or when it is of another class. The tests
    // dereference the result unchecked, so the name passed has to be the Edit stem of one of the
    // rows.
    TReferenceEdit* Edit(const String& Name) const {
        return dynamic_cast<TReferenceEdit*>(FindComponent("ed" + Name));
    }
    vcl::TCheckBox* Box(const String& Name) const {
        return dynamic_cast<vcl::TCheckBox*>(FindComponent("chk" + Name));
    }
    // The definitions stand in the order of the rows, which the test of Contains relies on when it
    // takes numbers 0 and 3 as the code field and the financing source.
    const rtl::TStringList& Fields() const { return FFields; }

    // A mask of the frame's own for the picks (GetEditorMask); empty: the code type's.
    String EditorMask;
    String GetEditorMask(sor::TCustomReferenceEdit* aEditor) override {
        return EditorMask.empty() ? TCustomFilterFrame::GetEditorMask(aEditor) : EditorMask;
    }

protected:
    // Builds the controls after the base class has read its own resource. Subclasses in the tests
    // extend this hook in the same way, calling it first and then reaching for the edits by name.
    void ReadResource() override {
        TCustomFilterFrame::ReadResource();
        vcl::TBuilder b(*this);
        for (const TFieldRow& s : FRows) {
            // A second row over the same edit must not create it again. PURPOSEFULGRANT_ID makes
            // "edGrant" and "chkGrant"; PURPOSEFULGRANT_CODE finds them and skips, so its own
            // RefName and Box values go unused.
            if (FindComponent("ed" + s.Edit)) continue;
            b.Create<TReferenceEdit>(this, this, "ed" + s.Edit, [&](TReferenceEdit& e) {
                e.SetRefName(s.RefName);
                e.SetRefOnly(false);
            });
            if (s.Box)
                b.Create<vcl::TCheckBox>(this, this, "chk" + s.Edit,
                                         [](vcl::TCheckBox& c) { c.SetHint("Кроме выбранных значений"); });
        }
        // Not tied to a field: it lets the read-only test see that buttons are disabled along with
        // the edits and boxes.
        b.Create<vcl::TButton>(this, this, "btnApply");
    }
    // The fields are registered once the resource has made the edits.
    void AfterConstruction() override {
        TCustomFilterFrame::AfterConstruction();
        for (const TFieldRow& s : FRows) {
            // The two arms create different classes, so one of them is cast to the common base to
            // give the conditional expression a single type.
            TFieldDef* def =
                s.LargeInt ? static_cast<TFieldDef*>(new TLargeIntFieldDef(Edit(s.Edit), Box(s.Edit), s.Type))
                           : new TStringFieldDef(Edit(s.Edit), Box(s.Edit), s.Type);
            // The definition travels in the object slot beside the field name, so name and
            // definition keep the same index in the list.
            FFields.AddObject(s.Name, def);
        }
    }

private:
    std::vector<TFieldRow> FRows;
};

// An in-memory code-type catalogue.
class TCatalogue : public ICodeTypeCatalogue {
public:
    // Code type name to mask. The fixture fills it before installing the catalogue, so lookups
    // made by a frame find the masks from the start.
    std::map<String, String> Masks;
    bool CodeTypeCatalogueIsEmpty() override { return Masks.empty(); }
    // Writes Row on a hit alone; an unknown name returns false and leaves the caller's row as it
    // was.
    bool FindCodeTypeRow(const String& Name, TCodeTypeRow& Row) override {
        auto it = Masks.find(Name);
        if (it == Masks.end()) return false;
        Row = {it->second, Name, Name};
        return true;
    }
    // Nothing to reload: the map itself is the data, and a change to it shows at the next lookup.
    void RefreshCodeTypeCatalogue() override {}
    // An unknown code type gives an empty mask instead of an error, as FINSOURCE does in these
    // tests, where no mask is entered for it.
    String getCodetypeMask(const String& CodeName) override {
        auto it = Masks.find(CodeName);
        return it == Masks.end() ? String() : it->second;
    }
};

using testkit::NewStore;

// Sets up what the frames look up outside themselves, namely client parameters, code types, mask
// dictionaries and a client object, and counts the change events. GoogleTest builds a new fixture
// for each test, so both counters start at zero there.
class FilterFrame : public testkit::PackageFixture {
protected:
    FilterFrame() : Owner(vcl::Create<vcl::TForm>(nullptr)) {
        InitClientParams();
        // Many expected values follow from these masks. "99.99" makes a full KFSR code four
        // characters long, with the dot not counted, so "01.02" and "0102" are the same code.
        // "AA.99" brings in the letter dictionary, and the KCSR mask serves the pick that is not
        // padded with zeros.
        Catalogue.Masks = {{"KFSR", "99.99"}, {"ALFA", "AA.99"}, {"KCSR", "$99.9.99"}};
        FPreviousCatalogue = SetCodeTypeCatalogue(&Catalogue);
        // Each masked code type is also registered with a store that has the two columns but no
        // rows; the tests need the types to be known, not their entries.
        for (const auto& [name, mask] : Catalogue.Masks)
            RegisterCodeType(name, NewStore(Owner.get(), {"CODE", "DESCRIPTION"}, {}), true);
        // The dictionaries behind the mask characters: "9" stands for the ten digits, "A" for the
        // letters A to D. That is why Z and E are refused in the ALFA edit while A and B pass.
        RegisterBudgetMask(
            NewStore(Owner.get(), {"NAME", "DICTIONARY"}, {{"9", "0123456789"}, {"A", "ABCD"}}));
        Obj = Kernel().Register("\\LIST");
    }
    // Puts the previous catalogue back while Catalogue is still alive. The members are destroyed
    // after this body, in reverse order of declaration, so Catalogue goes before Owner and the
    // frames it owns; the shared setting must not point to it by then.
    ~FilterFrame() override { SetCodeTypeCatalogue(FPreviousCatalogue); }

    // The frame is owned by the fixture's form, so a test may simply leave it there. Loops that
    // build one frame per case delete it themselves, which keeps each case free of the state the
    // one before it left.
    TTestFilterFrame& NewFrame(const std::vector<TFieldRow>& Rows = cLineFields) {
        return *vcl::Create<TTestFilterFrame>(Owner.get(), Rows);
    }
    // Init with counting change events; Veto decides each before-change question.
    void InitCounting(TTestFilterFrame& Frame, std::function<bool()> Allow = {}) {
        // Without Allow an empty event is passed, so no question is asked and Questions stays at
        // 0. Allow is captured by value because the frame keeps the event long after this call has
        // returned.
        Frame.Init(
            Obj, [this](rtl::TObject*) { ++Changes; },
            Allow ? TBeforeFilterChangeEvent([this, Allow](rtl::TObject*, bool& CanChange) {
                ++Questions;
                CanChange = Allow();
            })
                  : TBeforeFilterChangeEvent());
    }
    // What a pick of the user in a reference edit does: the key and the text it shows, then the click.
    static void Pick(TReferenceEdit& Edit, const Variant& Key, const String& Caption) {
        // The key and the text have to be set before the click: the click starts the change cycle,
        // which reads the edit, and a veto is judged on the new values.
        Edit.Pick(Key, Caption);
        Edit.Click();
    }

    // Declared first and therefore destroyed last of the members: frames and stores created by the
    // tests belong to this form.
    std::unique_ptr<vcl::TForm> Owner;
    TCatalogue Catalogue;
    std::shared_ptr<testkit::FakeClientObject> Obj;
    int Changes = 0;
    int Questions = 0;

private:
    ICodeTypeCatalogue* FPreviousCatalogue = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Renderings

TEST_F(FilterFrame, AnEmptyFrameRendersNothingAndFiltersNothing) {
    TTestFilterFrame& frame = NewFrame({});
    EXPECT_EQ(frame.GetFilter().Count(), 0);
    EXPECT_EQ(frame.GetFilterParams(), "");
    EXPECT_EQ(frame.GetFilterXML(false), "<FILTER/>");
    // The store's only column is no field of the frame. With no definitions there is nothing to
    // look up, so the row passes and no missing-field error is raised.
    ril::TNDataStore* store = NewStore(Owner.get(), {"X"}, {{"1"}});
    bool accept = true;
    frame.Filter(store, 0, accept);
    EXPECT_TRUE(accept);
    EXPECT_TRUE(frame.IsEmpty());
}

TEST_F(FilterFrame, ParameterTextAndFilterXmlForCodeReferenceAndTextFields) {
    // One state of the frame and its renderings. Params is the comma text, Xml the form with plain
    // field names, ExtraXml the form with the _LIST suffix; an empty ExtraXml means that form is
    // not compared for the case.
    struct TCase {
        const char* What;
        std::function<void(TTestFilterFrame&)> Set;
        String Params;
        String Xml;
        String ExtraXml;
    };
    // The plain XML form carries the first value of a list, the _LIST form the whole list:
    // "0102,0103" becomes KFSR_CODE="0102" but KFSR_CODE_LIST="0102,0103". Exclusion shows as a
    // leading minus in the parameter text and as a separate flag in the XML.
    const TCase cases[] = {
        {"nothing set", [](TTestFilterFrame&) {},
         "KFSR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=",
         "<FILTER KFSR_CODE=\"\" KFSR_CODE_FLAG=\"0\" PURPOSEFULGRANT_ID=\"\" PURPOSEFULGRANT_ID_FLAG=\"0\" "
         "PURPOSEFULGRANT_CODE=\"\" PURPOSEFULGRANT_CODE_FLAG=\"0\" FSR_ID=\"\" FSR_ID_FLAG=\"0\"/>",
         "<FILTER KFSR_CODE_LIST=\"\" KFSR_CODE_LIST_FLAG=\"0\" PURPOSEFULGRANT_ID_LIST=\"\" "
         "PURPOSEFULGRANT_ID_LIST_FLAG=\"0\" PURPOSEFULGRANT_CODE_LIST=\"\" "
         "PURPOSEFULGRANT_CODE_LIST_FLAG=\"0\" "
         "FSR_ID_LIST=\"\" FSR_ID_LIST_FLAG=\"0\"/>"},
        {"codes excluded, a source picked",
         [](TTestFilterFrame& f) {
             // The dot and the blank drop out, giving 0102,0103, and the checked box puts one
             // minus before the whole list, not before each code. As the value now holds a comma,
             // the comma text quotes the complete entry, name included.
             f.Edit("KFSR")->SetText("01.02, 0103");
             f.Box("KFSR")->SetChecked(true);
             // A reference field renders its key: 5 appears in the output, the caption set next
             // does not.
             f.Edit("FSR")->SetValue(rtl::Variant(rtl::Int64{5}));
             f.Edit("FSR")->SetText("Местный бюджет");
         },
         "\"KFSR_CODE_LIST=-0102,0103\",PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=5",
         "<FILTER KFSR_CODE=\"0102\" KFSR_CODE_FLAG=\"1\" PURPOSEFULGRANT_ID=\"\" "
         "PURPOSEFULGRANT_ID_FLAG=\"0\" "
         "PURPOSEFULGRANT_CODE=\"\" PURPOSEFULGRANT_CODE_FLAG=\"0\" FSR_ID=\"5\" FSR_ID_FLAG=\"0\"/>",
         "<FILTER KFSR_CODE_LIST=\"0102,0103\" KFSR_CODE_LIST_FLAG=\"1\" PURPOSEFULGRANT_ID_LIST=\"\" "
         "PURPOSEFULGRANT_ID_LIST_FLAG=\"0\" PURPOSEFULGRANT_CODE_LIST=\"\" "
         "PURPOSEFULGRANT_CODE_LIST_FLAG=\"0\" "
         "FSR_ID_LIST=\"5\" FSR_ID_LIST_FLAG=\"0\"/>"},
        {"a source excluded, the grant picked",
         [](TTestFilterFrame& f) {
             f.Edit("FSR")->SetValue(rtl::Variant(rtl::Int64{5}));
             f.Edit("FSR")->SetText("Местный бюджет");
             f.Box("FSR")->SetChecked(true);
             // Both grant fields read this edit, but a picked key goes to the identifier field
             // alone: PURPOSEFULGRANT_ID gets 77 and the caption does not leak into
             // PURPOSEFULGRANT_CODE.
             f.Edit("Grant")->SetValue(rtl::Variant(rtl::Int64{77}));
             f.Edit("Grant")->SetText("Цель 77");
         },
         "KFSR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=77,PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=-5",
         "<FILTER KFSR_CODE=\"\" KFSR_CODE_FLAG=\"0\" PURPOSEFULGRANT_ID=\"77\" "
         "PURPOSEFULGRANT_ID_FLAG=\"0\" "
         "PURPOSEFULGRANT_CODE=\"\" PURPOSEFULGRANT_CODE_FLAG=\"0\" FSR_ID=\"5\" FSR_ID_FLAG=\"1\"/>",
         ""},
        {"grant codes typed and excluded: the text field, the shared box",
         [](TTestFilterFrame& f) {
             // The reverse of a pick: with text and no key, the identifier field stays empty and
             // the code field takes the text, normalised to 12,14. The shared box sets the flag of
             // both fields, yet the empty identifier list gets no minus.
             f.Edit("Grant")->SetText("12, 1.4");
             f.Box("Grant")->SetChecked(true);
         },
         "KFSR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,\"PURPOSEFULGRANT_CODE_LIST=-12,14\",FSR_ID_LIST=",
         "<FILTER KFSR_CODE=\"\" KFSR_CODE_FLAG=\"0\" PURPOSEFULGRANT_ID=\"\" PURPOSEFULGRANT_ID_FLAG=\"1\" "
         "PURPOSEFULGRANT_CODE=\"12\" PURPOSEFULGRANT_CODE_FLAG=\"1\" FSR_ID=\"\" FSR_ID_FLAG=\"0\"/>",
         ""},
        {"an excluded empty field: no prefix, but the flag",
         [](TTestFilterFrame& f) { f.Box("KFSR")->SetChecked(true); },
         "KFSR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=",
         "<FILTER KFSR_CODE=\"\" KFSR_CODE_FLAG=\"1\" PURPOSEFULGRANT_ID=\"\" PURPOSEFULGRANT_ID_FLAG=\"0\" "
         "PURPOSEFULGRANT_CODE=\"\" PURPOSEFULGRANT_CODE_FLAG=\"0\" FSR_ID=\"\" FSR_ID_FLAG=\"0\"/>",
         ""},
        {"a hidden field takes no part",
         [](TTestFilterFrame& f) {
             // The text is set on purpose before hiding: even a filled field leaves no entry in
             // any of the renderings. Hiding the grant edit removes two fields at once, so FSR_ID
             // alone remains.
             f.Edit("KFSR")->SetText("0102");
             f.Edit("KFSR")->Hide();
             f.Edit("Grant")->Hide();
         },
         "FSR_ID_LIST=", "<FILTER FSR_ID=\"\" FSR_ID_FLAG=\"0\"/>",
         "<FILTER FSR_ID_LIST=\"\" FSR_ID_LIST_FLAG=\"0\"/>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTestFilterFrame& frame = NewFrame();
        c.Set(frame);
        EXPECT_EQ(frame.GetFilterParams(), c.Params) << c.What;
        EXPECT_EQ(frame.GetFilterXML(false), c.Xml) << c.What;
        // GetFilterParams and both XML forms are read from the same frame in turn, so the case
        // also shows that one rendering does not disturb the next.
        if (!c.ExtraXml.empty()) {
            EXPECT_EQ(frame.GetFilterXML(true), c.ExtraXml) << c.What;
        }
        EXPECT_EQ(frame.GetFilterXMLElement(false).ParentNode().IsNull(), true) << "not appended";
        delete &frame;
    }
}

TEST_F(FilterFrame, TypedTextStaysOneValueInTheParameterTextAndTheXml) {
    TTestFilterFrame& frame = NewFrame();
    // The text combines what could break either format: a quote, angle brackets, an ampersand, and
    // a comma followed by something that looks like an entry for another field. FSR gets a real
    // value so that a forged entry would be told from the true one.
    frame.Edit("Grant")->SetText("x\"y<z>&,FSR_ID_LIST=9");
    frame.Edit("FSR")->SetValue(rtl::Variant(rtl::Int64{5}));
    frame.Edit("FSR")->SetText("5");

    rtl::TStringList read;
    // Reads the text back with the list's own parser instead of comparing strings. Unquoted, the
    // comma would split the typed text and give a fifth entry.
    read.SetCommaText(frame.GetFilterParams());
    ASSERT_EQ(read.Count(), 4);
    EXPECT_EQ(read.Values("PURPOSEFULGRANT_CODE_LIST"), "x\"y<z>&,FSR_ID_LIST=9");
    EXPECT_EQ(read.Values("FSR_ID_LIST"), "5") << "the typed text names no entry of its own";

    const xml::TXMLElement back = xml::TXMLDocument::Parse(frame.GetFilterXML(true)).DocumentElement();
    EXPECT_EQ(back.GetAttribute("PURPOSEFULGRANT_CODE_LIST"), "x\"y<z>&,FSR_ID_LIST=9");
    EXPECT_EQ(back.GetAttribute("FSR_ID_LIST"), "5");
    // Four fields with two attributes each, the list and its flag; more would mean that the typed
    // text had broken out of its attribute.
    EXPECT_EQ(back.AttributeCount(), 8);
}

TEST_F(FilterFrame, ExclusionPrefixesByFieldName) {
    // The names differ by a suffix or a prefix to show that the exclusion sign goes by the exact
    // field name. BUDGET_ID_LIST is marked with "!", while BUDGET_ID, whose parameter merely ends
    // up with that name, and XBUDGET_ID_LIST keep the minus.
    const std::vector<TFieldRow> rows = {
        {"BUDGET_ID", ctRef, true, "Budget", "BUDGET"},
        {"BUDGET_ID_LIST", ctRef, true, "Budgets", "BUDGET"},
        {"XBUDGET_ID_LIST", ctRef, true, "Other", "BUDGET"},
    };
    TTestFilterFrame& frame = NewFrame(rows);
    for (const char* edit : {"Budget", "Budgets", "Other"}) {
        frame.Edit(edit)->SetValue(rtl::Variant(rtl::Int64{5}));
        frame.Edit(edit)->SetText("Бюджет");
        frame.Box(edit)->SetChecked(true);
    }
    EXPECT_EQ(frame.GetFilterParams(), "BUDGET_ID_LIST=-5,BUDGET_ID_LIST_LIST=!5,XBUDGET_ID_LIST_LIST=-5");
}

TEST_F(FilterFrame, TheCallersListKeepsItsValuesAndAnEmptyOneGetsASecondEntry) {
    TTestFilterFrame& frame = NewFrame();
    // Competes with the caller's KFSR_CODE_LIST=01; the caller's value stays and 0104 does not
    // appear.
    frame.Edit("KFSR")->SetText("0104");
    rtl::TStringList list;
    list.Add("KFSR_CODE_LIST=01");
    list.Add("FSR_ID_LIST=");
    list.Add("MODE=PLAN");
    // An entry counts as given when it has a value. KFSR_CODE_LIST is therefore skipped, while the
    // empty FSR_ID_LIST does not stop the frame from adding its own: three entries from the caller
    // plus three from the frame make six.
    EXPECT_EQ(frame.GetFilterParams(&list),
              "KFSR_CODE_LIST=01,FSR_ID_LIST=,MODE=PLAN,PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=,"
              "FSR_ID_LIST=");
    EXPECT_EQ(list.Count(), 6) << "the caller's list holds the entries";
}

TEST_F(FilterFrame, ValuesAreNormalised) {
    // Dots vanish, blanks and tabs separate values just as commas do, and empty values are
    // dropped, so "..." leaves nothing. Quotes protect a blank inside a value: "01 02" in quotes
    // stays one value and comes out without them.
    const std::pair<String, String> cases[] = {
        {"01.02 , 0.3", "0102,03"},
        {" 0102 ", "0102"},
        {",,01,,", "01"},
        {"\"01 02\",3", "01 02,3"},
        {"", ""},
        {"...", ""},
        {"1.2.3", "123"},
        {"a b\tc", "a,b,c"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(TCustomFilterFrame::NormFilterValues(value), expected) << value;
}

TEST_F(FilterFrame, ValueListsTakeSingleValuesAndNeverExcludedOnes) {
    struct TCase {
        const char* What;
        // Multi lets a list of several values through; Forced also writes fields that have no
        // single value to give, with an empty one.
        bool Multi, Forced;
        String Expected;
    };
    // The grant edit holds 12,14. Without Multi that is no single value, so the field is left out,
    // or written empty when Forced; with Multi the list is kept and quoted. FSR_ID is missing from
    // all four results because its box is checked.
    const TCase cases[] = {
        {"single values only", false, false, "KFSR_CODE=0102"},
        {"forced: empty values written", false, true,
         "KFSR_CODE=0102,PURPOSEFULGRANT_ID=,PURPOSEFULGRANT_CODE="},
        {"multi: lists kept", true, false, "KFSR_CODE=0102,\"PURPOSEFULGRANT_CODE=12,14\""},
        {"multi and forced", true, true, "KFSR_CODE=0102,PURPOSEFULGRANT_ID=,\"PURPOSEFULGRANT_CODE=12,14\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTestFilterFrame& frame = NewFrame();
        frame.Edit("KFSR")->SetText("01.02");
        frame.Edit("Grant")->SetText("12,14");
        frame.Edit("FSR")->SetValue(rtl::Variant(rtl::Int64{5}));
        frame.Edit("FSR")->SetText("Бюджет");
        frame.Box("FSR")->SetChecked(true);
        qv::TStringValueList list;
        frame.GetFilterValues(list, c.Multi, c.Forced);
        EXPECT_EQ(list.CommaText(), c.Expected) << c.What;
        delete &frame;
    }
    // An excluded list of two codes is left out too, also when every field is to be written.
    TTestFilterFrame& frame = NewFrame();
    frame.Edit("KFSR")->SetText("0102,0103");
    frame.Box("KFSR")->SetChecked(true);
    qv::TStringValueList list;
    // Forced writes an empty KFSR_CODE for a plain list of two codes, but exclusion takes
    // precedence: a bare name and value could not say that the codes are excluded, so the name
    // must be absent.
    frame.GetFilterValues(list, false, true);
    EXPECT_EQ(list.IndexOfName("KFSR_CODE"), -1);
}

TEST_F(FilterFrame, TheFilterHandlerMayChangeTheList) {
    TTestFilterFrame& frame = NewFrame();
    // The handler sees the list under plain field names, before the _LIST suffix and the sign are
    // added. An entry of its own goes through the same steps: BUDGET_ID=7 with the exclusion mark
    // in its object slot comes out as BUDGET_ID_LIST=-7.
    frame.OnGetFilter = [](rtl::TObject*, rtl::TStringList* Filter) {
        Filter->Delete(Filter->IndexOfName("PURPOSEFULGRANT_CODE"));
        Filter->AddObject("BUDGET_ID=7", TCustomFilterFrame::ExclusionMark(true));
    };
    EXPECT_EQ(frame.GetFilterParams(),
              "KFSR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,FSR_ID_LIST=,BUDGET_ID_LIST=-7");
}

// ---------------------------------------------------------------------------------------------
// Filling the edits

TEST_F(FilterFrame, SetFilterFillsAndLocksTheEditsByFieldName) {
    TTestFilterFrame& frame = NewFrame();
    frame.Edit("Grant")->SetText("keep");
    frame.Box("KFSR")->SetChecked(true);
    // With the prefix "DOC." a field is looked up as FILTER_DOC.name, which locks the edit, and as
    // DOC.name, which does not. FSR_ID therefore becomes 5 and not 6, as the entry without the
    // prefix is passed over, and so is KFSR_CODE_LIST.
    frame.SetFilter("FILTER_DOC.KFSR_CODE=0102,DOC.KFSR_CODE=0304,DOC.FSR_ID=5,FSR_ID=6,KFSR_CODE_LIST=9",
                    "DOC.", false);
    EXPECT_EQ(rtl::VarToStr(frame.Edit("KFSR")->Value()), "0102") << "the forced value wins";
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "0102");
    EXPECT_TRUE(frame.Edit("KFSR")->ReadOnly());
    EXPECT_FALSE(frame.Box("KFSR")->Enabled()) << "a locked edit's box is disabled";
    EXPECT_TRUE(frame.Box("KFSR")->Checked()) << "boxes are not touched";
    EXPECT_EQ(rtl::VarToStr(frame.Edit("FSR")->Value()), "5");
    EXPECT_FALSE(frame.Edit("FSR")->ReadOnly());
    EXPECT_TRUE(frame.Box("FSR")->Enabled());
    EXPECT_EQ(frame.Edit("Grant")->Text(), "keep") << "no entry, left as it is";

    // A later plain value unlocks.
    frame.SetFilter("DOC.KFSR_CODE=0405", "DOC.", false);
    EXPECT_FALSE(frame.Edit("KFSR")->ReadOnly());
    EXPECT_EQ(rtl::VarToStr(frame.Edit("KFSR")->Value()), "0405");
}

TEST_F(FilterFrame, TheAllZeroCodeClearsUnlessZeroValuesAreAsked) {
    struct TCase {
        String Params;
        bool Zero;
        bool Cleared;
    };
    // Which code counts as all zero depends on the mask: under 99.99 it is 0000, so a lone 0 is an
    // ordinary value and is kept. Asking for zero values switches the clearing off, and the
    // locking FILTER_ form clears in the same way as the plain one.
    const TCase cases[] = {
        {"KFSR_CODE=0000", false, true},
        {"KFSR_CODE=0000", true, false},
        {"KFSR_CODE=0", false, false},  // not the mask's all-zero code
        {"FSR_ID=0", false, true},      // no mask: "0" is the zero code
        {"FILTER_KFSR_CODE=0000", false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Params);
        TTestFilterFrame& frame = NewFrame();
        // Both edits start with a value; otherwise a null afterwards could not be told from an
        // edit that was never touched.
        frame.Edit("KFSR")->SetValue(Variant("0101"));
        frame.Edit("FSR")->SetValue(Variant("3"));
        frame.SetFilter(c.Params, "", c.Zero);
        // Picks the edit the case is about by the start of the parameter text; "FILTER_KFSR_CODE"
        // does not start with "FSR" and so rightly falls to KFSR.
        const TReferenceEdit* edit = frame.Edit(rtl::StartsStr("FSR", c.Params) ? "FSR" : "KFSR");
        EXPECT_EQ(edit->Value().IsNull(), c.Cleared) << c.Params << " zero " << c.Zero;
        delete &frame;
    }
}

// ---------------------------------------------------------------------------------------------
// Input guards

TEST_F(FilterFrame, CodeEditsTakeOnlyWhatTheirMaskAllows) {
    struct TCase {
        const char* What;
        String Field;  // edit of the test frame
        String Typed;
        String Text;
    };
    // Dots do not count towards the length, so in "01.02.03" the code is full after 01.02 and the
    // rest is undone. In a list the count starts again after a comma: 0102,0304 is complete and
    // the final 5 goes. Characters are checked against the mask as a set, not by position, so "A1"
    // is accepted under AA.99.
    const TCase cases[] = {
        {"digits", "KFSR", "0102", "0102"},
        {"a letter is dropped", "KFSR", "01a2", "012"},
        {"a second comma is dropped", "KFSR", "01,,02", "01,02"},
        {"a second dot is dropped", "KFSR", "01..02", "01.02"},
        {"stars pass", "KFSR", "01**", "01**"},
        {"a dot after a full code is undone", "KFSR", "0102.", "0102"},
        {"a code longer than the mask is undone", "KFSR", "01020", "0102"},
        {"dotted codes count without dots", "KFSR", "01.02.03", "01.02"},
        {"each code of a list counts", "KFSR", "0102,03045", "0102,0304"},
        {"blanks are no code characters", "KFSR", "01 02", "0102"},
        {"letters of the mask's dictionary", "Alfa", "AB12", "AB12"},
        {"letters outside it are dropped", "Alfa", "ZAE1", "A1"},
        {"reference fields are not guarded", "FSR", "x,,y", "x,,y"},
    };
    const std::vector<TFieldRow> rows = {
        {"KFSR_CODE", ctCode, false, "KFSR", "KFSR"},
        {"ALFA_CODE", ctCode, false, "Alfa", "ALFA"},
        {"FSR_ID", ctRef, true, "FSR", "FINSOURCE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTestFilterFrame& frame = NewFrame(rows);
        // TypeText, not SetText, because the guards act on typed keys; text set by code may hold
        // things a user could not enter, as the exit check test shows with "0102.".
        frame.Edit(c.Field)->TypeText(c.Typed);
        EXPECT_EQ(frame.Edit(c.Field)->Text(), c.Text) << c.What;
        delete &frame;
    }
}

TEST_F(FilterFrame, BackspaceAlwaysPassesAndTheEditsOwnKeyHandlerRunsFirst) {
    const std::vector<TFieldRow> rows = {{"KFSR_CODE", ctCode, false, "KFSR", "KFSR"}};
    // The edit's own handler, set in the resource, turns "o" into "0".
    struct TFrame : TTestFilterFrame {
        using TTestFilterFrame::TTestFilterFrame;
        // The handler is set here, before AfterConstruction registers the field, so the frame's
        // own guard arrives second and has to call the one it finds.
        void ReadResource() override {
            TTestFilterFrame::ReadResource();
            Edit("KFSR")->OnKeyPress = [](rtl::TObject*, char32_t& Key) {
                if (Key == U'o') Key = U'0';
            };
        }
    };
    auto& frame = *vcl::Create<TFrame>(Owner.get(), rows);
    // Proves the order: the edit's handler first makes a 0 of each "o", and the guard accepts it,
    // giving 010. Were the guard first, both letters would be dropped and just 1 would remain.
    frame.Edit("KFSR")->TypeText("o1o");
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "010");
    // A control character, in no mask dictionary; the guard has to let it by or the user could not
    // correct a code. It is a variable because key handlers take the key by reference and may
    // change it.
    char32_t backspace = 8;
    frame.Edit("KFSR")->KeyPress(backspace);
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "01");
}

TEST_F(FilterFrame, MultiBudgetModeSetBeforeInitTakesEffectOnTheGuards) {
    const std::vector<TFieldRow> rows = {{"KFSR_CODE", ctCode, false, "KFSR", "KFSR"}};
    TTestFilterFrame& frame = NewFrame(rows);
    frame.SetMultiBudget(true);  // as the editor does: after registration, before Init
    InitCounting(frame);
    // Multi-budget mode swaps the mask's characters for a wider set: Ё and Й are dropped, Б and q
    // pass. Eight characters and a closing dot stay although the mask has room for four, since the
    // length is not checked in this mode.
    frame.Edit("KFSR")->TypeText("Ё01БЙq0203.");
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "01Бq0203.") << "the multi-budget set, and no length guard";
    // Switching back works at once, without another Init: Б is refused again, 0102 fills the mask
    // and the remaining 034 is undone.
    frame.SetMultiBudget(false);
    frame.Edit("KFSR")->SetText("");
    frame.Edit("KFSR")->TypeText("01Б02034");
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "0102");
}

TEST_F(FilterFrame, TheBoxIsEnabledWhileItsEditShowsText) {
    TTestFilterFrame& frame = NewFrame();
    EXPECT_FALSE(frame.Box("KFSR")->Enabled()) << "the initial state";
    frame.Edit("KFSR")->SetText("01");
    EXPECT_TRUE(frame.Box("KFSR")->Enabled());
    frame.Edit("KFSR")->SetText("");
    EXPECT_FALSE(frame.Box("KFSR")->Enabled());
    frame.Edit("FSR")->SetText("Бюджет");
    // Changing the read-only state alone leaves the box as it was, unlike a change of text. Code
    // that locks an edit directly has to call UpdateCheckBoxEnabled afterwards.
    frame.Edit("FSR")->SetReadOnly(true);
    EXPECT_TRUE(frame.Box("FSR")->Enabled());
    frame.UpdateCheckBoxEnabled();
    EXPECT_FALSE(frame.Box("FSR")->Enabled()) << "read-only edits disable their box";
}

TEST_F(FilterFrame, LeavingACodeEditChecksTheCodeLengthWhenAskedBeforeInit) {
    struct TCase {
        String Text;
        bool Raises;
    };
    // An empty edit may be left. Otherwise each code must fill the mask: "0102,03" fails because
    // of its second code, and "0102." fails on the closing dot although the four digits are there,
    // while the dot inside "01.02" does no harm.
    const TCase cases[] = {{"", false},       {"0102", false}, {"01.02", false},    {"01", true},
                           {"0102,03", true}, {"0102.", true}, {"0102,0304", false}};
    TTestFilterFrame& frame = NewFrame();
    // The flag is read when Init installs the handlers, so it has to be set before; the frame at
    // the end of the test sets it afterwards and gets no handler.
    frame.SetCheckOnExit(true);
    InitCounting(frame);
    TReferenceEdit* edit = frame.Edit("KFSR");
    ASSERT_TRUE(edit->OnExit);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        edit->SetText(c.Text);
        if (c.Raises) {
            // Caught by hand instead of with EXPECT_THROW, because the message shown to the user
            // is compared too.
            try {
                edit->OnExit(edit);
                ADD_FAILURE() << c.Text << " passed";
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Введенное значение не соответствует длине маски кода.") << c.Text;
            }
        } else {
            EXPECT_NO_THROW(edit->OnExit(edit)) << c.Text;
        }
    }
    EXPECT_FALSE(frame.Edit("FSR")->OnExit) << "reference fields get no exit check";

    TTestFilterFrame& late = NewFrame();
    InitCounting(late);
    late.SetCheckOnExit(true);
    EXPECT_FALSE(late.Edit("KFSR")->OnExit) << "set after Init: no check";
}

// ---------------------------------------------------------------------------------------------
// The change cycle

TEST_F(FilterFrame, AnAcceptedClickIsToldOnce) {
    TTestFilterFrame& frame = NewFrame();
    InitCounting(frame, [] { return true; });
    Pick(*frame.Edit("FSR"), rtl::Variant(rtl::Int64{5}), "Бюджет");
    EXPECT_EQ(Questions, 1);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(frame.GetFilterParams(),
              "KFSR_CODE_LIST=,PURPOSEFULGRANT_ID_LIST=,PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=5");
    EXPECT_EQ(frame.GetObj(), Obj);
}

TEST_F(FilterFrame, AVetoPutsBackThePreviousValuesEvenWhenTheHandlerReadsTheFilter) {
    TTestFilterFrame& frame = NewFrame();
    bool allow = true;
    // Init is called directly here, as this handler needs the sender. The variable allow is
    // captured by reference, which lets the same handler accept the first pick and refuse the
    // later clicks.
    frame.Init(
        Obj, [this](rtl::TObject*) { ++Changes; },
        [&](rtl::TObject* Sender, bool& CanChange) {
            ++Questions;
            // The handler rebuilds the filter from the new, still undecided values. The values to
            // go back to must therefore be kept apart from the list being built, or a veto would
            // put back what it has just refused.
            static_cast<TCustomFilterFrame*>(Sender)->GetFilterParams();  // builds the list anew
            CanChange = allow;
        });
    frame.Edit("KFSR")->SetText("0102");
    frame.Edit("Grant")->SetText("12");
    // An accepted change sets the state that a veto returns to: KFSR 0102, the source 5 and both
    // boxes unchecked.
    Pick(*frame.Edit("FSR"), rtl::Variant(rtl::Int64{5}), "Бюджет");  // accepted, the filter built
    ASSERT_EQ(Changes, 1);
    const String accepted = frame.GetFilterParams();

    allow = false;
    Questions = 0;
    frame.Edit("KFSR")->SetText("0304");
    frame.Edit("Grant")->SetText("99");
    frame.Box("KFSR")->UserClick();  // the user's click on a code field's box
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "0102");
    EXPECT_FALSE(frame.Box("KFSR")->Checked());
    EXPECT_EQ(Questions, 1) << "a code field's box is put back without a nested cycle";
    EXPECT_EQ(frame.Edit("Grant")->Text(), "99") << "typed-text fields are not put back";
    // Undone by hand, since the veto left the typed 99 in place; without this the parameter text
    // could not equal the accepted one.
    frame.Edit("Grant")->SetText("12");
    EXPECT_EQ(frame.GetFilterParams(), accepted);

    // The same on a reference field: its box is put back through its setter, one nested cycle.
    Questions = 0;
    frame.Box("FSR")->UserClick();
    EXPECT_FALSE(frame.Box("FSR")->Checked());
    EXPECT_EQ(Questions, 2) << "the box's own click asked once more";
    EXPECT_EQ(rtl::VarToStr(frame.Edit("FSR")->Value()), "5");
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(frame.GetFilterParams(), accepted);
}

TEST_F(FilterFrame, InitGivesTheClientObjectToEveryReferenceEditWithoutKeepingItAlive) {
    TTestFilterFrame& frame = NewFrame();
    EXPECT_EQ(frame.Edit("KFSR")->Obj(), nullptr);
    InitCounting(frame);
    EXPECT_EQ(frame.Edit("KFSR")->Obj(), Obj);
    EXPECT_EQ(frame.Edit("FSR")->Obj(), Obj);
    // An object of the host's own, held by nothing else, goes away.
    auto own = std::make_shared<testkit::FakeClientObject>("LIST", "own", "");
    // A second Init replaces the client object in the edits. From here on the local pointer is the
    // one owner.
    frame.Init(own, {}, {});
    EXPECT_EQ(frame.Edit("KFSR")->Obj(), own);
    // Dropping the last owner must turn the edits' reference to null. If the frame or an edit held
    // a shared pointer, the object would live on and the next check would fail.
    own.reset();
    EXPECT_EQ(frame.Edit("KFSR")->Obj(), nullptr);
}

TEST_F(FilterFrame, AFailingQuestionPutsBackAndPassesTheError) {
    TTestFilterFrame& frame = NewFrame();
    frame.Init(Obj, [this](rtl::TObject*) { ++Changes; }, {});
    frame.Edit("KFSR")->SetText("0102");
    // Builds the filter once so that 0102 is the remembered state; no click has been accepted yet
    // that would have recorded it.
    frame.GetFilter();
    // Replaces the empty event given to Init, which shows that the event is read at the time of
    // the click. The exception leaves through UserClick, but after the edit and the box are back,
    // and without a change being told.
    frame.OnBeforeFilterChange = [](rtl::TObject*, bool&) { throw rtl::Exception("Нет прав"); };
    frame.Edit("KFSR")->SetText("0304");
    EXPECT_THROW(frame.Box("KFSR")->UserClick(), rtl::Exception);
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "0102");
    EXPECT_FALSE(frame.Box("KFSR")->Checked());
    EXPECT_EQ(Changes, 0);
}

TEST_F(FilterFrame, ClearFilterTellsEveryBoxThatChangesAndThenOnceMore) {
    TTestFilterFrame& frame = NewFrame();
    InitCounting(frame);
    frame.Edit("KFSR")->SetText("0102");
    frame.Box("KFSR")->SetChecked(true);
    frame.Edit("FSR")->SetText("Бюджет");
    frame.Box("FSR")->SetChecked(true);
    frame.Edit("Grant")->SetText("12");
    // Checking the boxes above has already told changes, so the counter starts afresh for
    // ClearFilter.
    Changes = 0;
    // Fills the edit shared by the two grant fields with key 77 and makes it read-only, which is
    // what protects it from the clear and later keeps the frame from being empty.
    frame.SetFilter("FILTER_PURPOSEFULGRANT_ID=77", "", false);  // locks the grant's edit
    frame.ClearFilter();
    EXPECT_EQ(Changes, 3) << "two boxes unchecked, then the clear itself";
    EXPECT_EQ(frame.Edit("KFSR")->Text(), "");
    EXPECT_TRUE(frame.Edit("FSR")->Value().IsNull());
    EXPECT_FALSE(frame.Box("KFSR")->Checked());
    EXPECT_EQ(rtl::VarToStr(frame.Edit("Grant")->Value()), "77") << "a read-only edit is not cleared";
    EXPECT_FALSE(frame.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The row test

TEST_F(FilterFrame, ContainsComparesByFieldKindAndExclusion) {
    TTestFilterFrame& frame = NewFrame();
    auto* code = static_cast<TFieldDef*>(frame.Fields().Objects(0));  // string, KFSR box
    auto* id = static_cast<TFieldDef*>(frame.Fields().Objects(3));    // 64-bit, FSR box
    struct TCase {
        TFieldDef* Def;
        String List, Value;
        bool Excluded, Expected;
    };
    // An empty or blank list accepts every value, excluded or not. Text is compared after dots are
    // dropped but leading zeros matter, so 102 is not 0102. The 64-bit kind compares numbers: 05
    // equals 5, and "abc" matches 0.
    const TCase cases[] = {
        {code, "", "0102", false, true},
        {code, "", "0102", true, true},
        {code, "0102,0103", "01.03", false, true},
        {code, "0102,0103", "0104", false, false},
        {code, "0102,0103", "01.03", true, false},
        {code, "0102,0103", "0104", true, true},
        {code, "01.02 0103", "0102", false, true},
        {code, "  ", "0104", false, true},
        {code, "0102", "102", false, false},
        {id, "5", "05", false, true},
        {id, "abc", "0", false, true},
        {id, "5,6", "7", true, true},
        {id, "5,6", "6", true, false},
    };
    // Contains takes no exclusion argument; it reads the box of its definition, so the box is set
    // before each comparison.
    for (const TCase& c : cases) {
        (c.Def == code ? frame.Box("KFSR") : frame.Box("FSR"))->SetChecked(c.Excluded);
        EXPECT_EQ(c.Def->Contains(c.List, c.Value), c.Expected)
            << c.List << " / " << c.Value << " excl " << c.Excluded;
    }
}

TEST_F(FilterFrame, TheRowTestAcceptsTheRowsOfTheFilter) {
    const std::vector<TFieldRow> rows = {
        {"KFSR_CODE", ctCode, false, "KFSR", "KFSR"},
        {"FSR_ID", ctRef, true, "FSR", "FINSOURCE"},
    };
    ril::TNDataStore* store =
        NewStore(Owner.get(), {"ID", "KFSR_CODE", "FSR_ID"},
                 {{"1", "0102", "5"}, {"2", "0103", "6"}, {"3", "0104", "5"}, {"4", "", ""}});
    // Runs the row test over the whole store and joins the ID values of the accepted rows, so "13"
    // means the first and third rows. The flag is reset to true per row because Filter leaves a
    // false one as it is.
    auto accepted = [&](TTestFilterFrame& f) {
        String ids;
        for (rtl::Integer row = 0; row < store->RowCount(); ++row) {
            bool accept = true;
            f.Filter(store, row, accept);
            if (accept) ids += store->GetAsString(row, 0);
        }
        return ids;
    };
    TTestFilterFrame& frame = NewFrame(rows);
    EXPECT_EQ(accepted(frame), "1234") << "an empty filter takes every row";
    // Matches codes 0102 and 0104, rows 1 and 3. With the box checked the answer turns round to 2
    // and 4; row 4 passes since its empty code is not among the excluded ones.
    frame.Edit("KFSR")->SetText("01.02, 0104");
    EXPECT_EQ(accepted(frame), "13");
    frame.Box("KFSR")->SetChecked(true);
    EXPECT_EQ(accepted(frame), "24");
    // Fields combine as "and": of rows 2 and 4, which pass the code test, just row 2 has source 6.
    frame.Edit("FSR")->SetValue(rtl::Variant(rtl::Int64{6}));
    frame.Edit("FSR")->SetText("Бюджет 6");
    EXPECT_EQ(accepted(frame), "2");

    bool accept = false;
    // Has the code column but no FSR_ID. Code 0105 is not among the excluded ones, so the code
    // field does not refuse the row and the missing column comes to light. With the flag already
    // false the same store raises nothing.
    ril::TNDataStore* narrow = NewStore(Owner.get(), {"KFSR_CODE"}, {{"0105"}});
    frame.Filter(narrow, 0, accept);
    EXPECT_FALSE(accept) << "a refused row stays refused, nothing is looked at";
    accept = true;
    try {
        frame.Filter(narrow, 0, accept);
        FAIL() << "FSR_ID is no field of the store";
    } catch (const ril::ENError& e) {
        EXPECT_STREQ(e.what(), "Не найдено поле с именем FSR_ID");
        EXPECT_EQ(e.Code(), -1);
    }
}

// ---------------------------------------------------------------------------------------------
// Picks

TEST_F(FilterFrame, PicksBecomeCodeText) {
    // Mode, Text, Key and RefName describe the edit at the time of the pick. Lookup is what goes
    // in as the result, Result what must come out, and TextAfter the text left in the edit.
    struct TCase {
        const char* What;
        String RefName;
        rtl::Integer Mode;
        String Text;
        Variant Key;
        Variant Lookup;
        bool ToReference, Multi;
        Variant Result;
        String TextAfter;
    };
    const Variant null = rtl::Null();
    // Key 3 is padded to the mask's four digits, 0003. Codes typed before the last comma are kept
    // and the unfinished one is replaced: "01,02" gives 01,0003 and the edit keeps "01,". In multi
    // mode each key is padded and empty ones are skipped; under the left-aligned KCSR mask dots go
    // but no zeros are added, so 1.2 becomes 12.
    const TCase cases[] = {
        {"text mode, text", "KFSR", 2, "01,02", Variant("3"), Variant("x"), false, false, Variant("01,02"),
         "01,02"},
        {"text mode, empty", "KFSR", 2, "", Variant("3"), Variant("x"), false, false, null, ""},
        {"to the reference", "KFSR", 0, "01,", Variant("3"), Variant("x"), true, false, Variant("x"), "01,"},
        {"nothing picked", "KFSR", 0, "01,", Variant("3"), null, false, false, null, "01,"},
        {"single pick", "KFSR", 0, "", Variant("3"), Variant("Раздел 3"), false, false, Variant("0003"), ""},
        {"pick after a typed list", "KFSR", 0, "0101,", Variant("102"), Variant("x"), false, false,
         Variant("0101,0102"), "0101,"},
        {"pick replaces the last typed code", "KFSR", 0, "01,02", Variant("3"), Variant("x"), false, false,
         Variant("01,0003"), "01,"},
        {"multi: the key list", "KFSR", 0, "", Variant("1, 2,,0102"), Variant("x"), false, true,
         Variant("0001,0002,0102"), ""},
        {"multi over grant investments: the lookup", "GRANTINVESTMENT", 0, "", Variant("9"), Variant("1,2"),
         false, true, Variant("1,2"), ""},
        {"multi over a left-aligned mask", "KCSR", 0, "", Variant("1.2,011.02"), Variant("x"), false, true,
         Variant("12,01102"), ""},
    };
    TTestFilterFrame& frame = NewFrame();
    TReferenceEdit* edit = frame.Edit("KFSR");
    // One edit serves all cases, so each pass sets its reference name, mode, key and text anew; a
    // property left out would carry over from the case before.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        edit->SetRefName(c.RefName);
        edit->SetEditMode(c.Mode);
        edit->SetValue(c.Key);
        edit->SetText(c.Text);
        // Passed in and out: it enters as the looked-up value and leaves as the code text.
        Variant result = c.Lookup;
        TCustomFilterFrame::CODERefToEdit(edit, result, c.ToReference, c.Multi, {});
        EXPECT_EQ(rtl::VarToStr(result), rtl::VarToStr(c.Result)) << c.What;
        // Compared separately because VarToStr turns null into an empty string, which would hide
        // the difference between no value and an empty code.
        EXPECT_EQ(result.IsNull(), c.Result.IsNull()) << c.What;
        EXPECT_EQ(edit->Text(), c.TextAfter) << c.What;
    }
}

TEST_F(FilterFrame, TheInstalledPickHandlerUsesTheFramesMaskAndMultiSelection) {
    TTestFilterFrame& frame = NewFrame();
    InitCounting(frame);
    TReferenceEdit* edit = frame.Edit("KFSR");
    ASSERT_TRUE(edit->OnRefToEdit);
    EXPECT_FALSE(frame.Edit("FSR")->OnRefToEdit) << "only code fields";
    // Set after Init, so the handler has to ask for the mask at the time of the pick. Six digits
    // turn key 12 into 000012; the catalogue's 99.99 would have given 0012.
    frame.EditorMask = "999.999";
    edit->SetValue(Variant("12"));
    Variant result = "x";
    edit->OnRefToEdit(edit, result, false);
    EXPECT_EQ(rtl::VarToStr(result), "000012");
    // Also read at the time of the pick: the handler installed by Init now treats the key as a
    // list and pads both parts to six digits.
    frame.SetMultiSelectKBK(true);
    edit->SetValue(Variant("1,2"));
    edit->OnRefToEdit(edit, result, false);
    EXPECT_EQ(rtl::VarToStr(result), "000001,000002");
}

// ---------------------------------------------------------------------------------------------
// Read-only state, emptiness, settings

TEST_F(FilterFrame, ReadOnlyReachesEditsBoxesAndButtons) {
    TTestFilterFrame& frame = NewFrame();
    frame.Edit("KFSR")->SetText("01");
    frame.SetReadOnly(true);
    EXPECT_TRUE(frame.GetReadOnly());
    EXPECT_TRUE(frame.Edit("KFSR")->ReadOnly());
    EXPECT_FALSE(frame.Box("KFSR")->Enabled());
    auto* button = dynamic_cast<vcl::TButton*>(frame.FindComponent("btnApply"));
    EXPECT_FALSE(button->Enabled());
    // Unlocks one edit behind the frame's back. If the repeated SetReadOnly(true) went through the
    // controls again, this edit would be locked once more.
    frame.Edit("FSR")->SetReadOnly(false);
    frame.SetReadOnly(true);  // the same state: nothing changes
    EXPECT_FALSE(frame.Edit("FSR")->ReadOnly());
    frame.SetReadOnly(false);
    EXPECT_FALSE(frame.Edit("KFSR")->ReadOnly());
    EXPECT_TRUE(frame.Box("FSR")->Enabled()) << "boxes are enabled again, whatever their edit shows";
}

TEST_F(FilterFrame, IsEmptyLooksAtEveryEditVisibleOrNot) {
    TTestFilterFrame& frame = NewFrame();
    EXPECT_TRUE(frame.IsEmpty());
    frame.Edit("Grant")->SetText("  ");
    EXPECT_TRUE(frame.IsEmpty()) << "blanks only";
    frame.Edit("Grant")->SetText(" 1");
    // Hiding takes a field out of the renderings but not out of this test, so a frame can be
    // non-empty although its parameter text shows no value.
    frame.Edit("Grant")->Hide();
    EXPECT_FALSE(frame.IsEmpty());
}

TEST_F(FilterFrame, TheFilterSurvivesTheFormSettings) {
    // A list form that keeps its filter panel's controls under "Filter.".
    struct TForm : sor::TStdListForm {
        explicit TForm(vcl::TComponent* AOwner) : sor::TStdListForm(AOwner) {}
        // Set by make() right after the form is created. The hooks below use it unchecked, so
        // settings may be saved or loaded only after that.
        TTestFilterFrame* Frame = nullptr;
        // Writes the form's own settings first, then the frame's controls under a prefix that
        // keeps the names apart. SetFormParams has to use the same prefix or nothing would be
        // found again.
        void GetFormParams(rtl::TStrings& Params) override {
            sor::TStdListForm::GetFormParams(Params);
            Frame->GetParams(Params, "Filter.");
        }
        void SetFormParams(const rtl::TStrings& Params) override {
            sor::TStdListForm::SetFormParams(Params);
            Frame->SetParams(Params, "Filter.");
        }
    };
    // Builds two forms of the same class one after the other, so the second can load what the
    // first saved. Init comes before loading, which makes any change event raised by the restore
    // count.
    auto make = [this] {
        auto* form = vcl::Create<TForm>(Owner.get());
        form->Frame = vcl::Create<TTestFilterFrame>(form, cLineFields);
        form->Frame->SetParent(form);
        InitCounting(*form->Frame);
        return form;
    };
    TForm* first = make();
    first->Frame->Edit("KFSR")->SetText("01.02,0103");
    first->Frame->Box("KFSR")->SetChecked(true);
    // A picked source has both a key and a caption; the second form must get both back, the key
    // for the parameter text and the caption for display.
    Pick(*first->Frame->Edit("FSR"), rtl::Variant(rtl::Int64{5}), "Местный бюджет");
    first->Frame->Edit("Grant")->SetText("12");
    const String params = first->Frame->GetFilterParams();
    first->SaveFormParams();

    // Clears what the first form's box and pick have counted, so the final check speaks for the
    // second form alone.
    Changes = 0;
    TForm* second = make();
    second->LoadFormParams();
    EXPECT_EQ(second->Frame->GetFilterParams(), params);
    EXPECT_EQ(second->Frame->Edit("FSR")->Text(), "Местный бюджет");
    EXPECT_TRUE(second->Frame->Box("KFSR")->Enabled());
    EXPECT_EQ(Changes, 0) << "restoring settings is no change of the user";
}

}  // namespace
}  // namespace mub2
