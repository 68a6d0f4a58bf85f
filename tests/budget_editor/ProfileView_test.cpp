// The coordinate panel on the fake host: the profile's coordinate form embedded from the host object
// the profile names, its ref_/lbl_/chk_ controls bound to the panel's data source, the read-only
// state, the lookups, and the profile module's data set given back as it was.
#include "Mub2SorPack/budget_editor/ProfileView.h"

#include <gtest/gtest.h>

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "rilpack/NError.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"
#include "vcl/Builder.h"
#include "vcl/DBCheckBox.h"

namespace coordtest {

using rtl::Integer;
using rtl::String;

// The host object's window: the controls of the profile's coordinates, and some of no coordinate.
class TCoordHostForm : public vcl::TForm {
public:
    using vcl::TForm::TForm;
    // ReadResource fills these pointers through the addresses it hands to Create, so a test
    // reaches a control directly and need not search the form by name.
    sor::TDBReferenceEdit* ref_KFSR = nullptr;
    sor::TExDBReferenceEdit* ref_ESTIMATE = nullptr;
    sor::TDBReferenceEdit* ref_PLAIN = nullptr;
    sor::TExDBReferenceEdit* ref_LOOKUP = nullptr;
    vcl::TLabel* lbl_KFSR = nullptr;
    vcl::TLabel* lbl_FLAG = nullptr;
    vcl::TDBCheckBox* chk_FLAG = nullptr;
    vcl::TButton* chk_KFSR = nullptr;  // a component of that name but another class
    // The name has no underscore after ref, so it matches no coordinate. The tests use it to see
    // what binding skips and what unlocking still reaches.
    sor::TDBReferenceEdit* refOther = nullptr;
    vcl::TDBCheckBox* chkOther = nullptr;

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        b.Create<sor::TDBReferenceEdit>(this, this, "ref_KFSR", &ref_KFSR);
        b.Create<sor::TExDBReferenceEdit>(this, this, "ref_ESTIMATE", &ref_ESTIMATE);
        // The mask and the handler are set here, before the panel binds anything. The coordinate
        // PLAIN names the reference KFSR, which has a code mask of its own, so a binding that
        // ignored the coordinate's type would overwrite both.
        b.Create<sor::TDBReferenceEdit>(this, this, "ref_PLAIN", &ref_PLAIN, [](sor::TDBReferenceEdit& c) {
            c.SetEditMask("99;0;_");
            c.OnRefToEdit = [](rtl::TObject*, rtl::Variant& Value, bool) {
                Value = rtl::Variant(String("own"));
            };
        });
        b.Create<sor::TExDBReferenceEdit>(this, this, "ref_LOOKUP", &ref_LOOKUP);
        b.Create<vcl::TLabel>(this, this, "lbl_KFSR", &lbl_KFSR);
        b.Create<vcl::TLabel>(this, this, "lbl_FLAG", &lbl_FLAG);
        b.Create<vcl::TDBCheckBox>(this, this, "chk_FLAG", &chk_FLAG);
        // The name fits the coordinate KFSR and the prefix chk_, but a button is no check box. Its
        // own caption shows whether binding looks at the class as well as at the name.
        b.Create<vcl::TButton>(this, this, "chk_KFSR", &chk_KFSR,
                               [](vcl::TButton& c) { c.SetCaption("своя"); });
        b.Create<sor::TDBReferenceEdit>(this, this, "refOther", &refOther);
        b.Create<vcl::TDBCheckBox>(this, this, "chkOther", &chkOther);
    }
};

// A document form that places the panel in its resource, as forms do.
class TDocForm : public vcl::TForm {
public:
    using vcl::TForm::TForm;
    // The resource is read while the form is being created, before a test holds the form, so the
    // settings for the panel come in through statics. They have to be set before MakeForm, and
    // SetUp resets them because they outlive a test.
    static inline bool ReadOnlyPanel = false;
    static inline String AlterProfile;
    ril::TNDataStore* Store = nullptr;
    ril::TNDataSet* DataSet = nullptr;
    vcl::TDataSource* Source = nullptr;
    mub2::TCoordinateForm* pnlCoord = nullptr;

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        // The coordinates PLAIN and LOOKUP name the fields NOTE and LK_CODE, which this store does
        // not define. The lookups by an opened field therefore use the other coordinates.
        b.Create<ril::TNDataStore>(this, nullptr, "Store", &Store, [](ril::TNDataStore& c) {
            c.AddFieldDef("ID", ril::ndtLargeInt);
            c.AddFieldDef("KFSR_CODE", ril::ndtString, 10);
            c.AddFieldDef("ESTIMATE_ID", ril::ndtLargeInt);
            c.AddFieldDef("ESTIMATE_CAPTION", ril::ndtString, 100);
            c.AddFieldDef("IS_FLAG", ril::ndtString, 5);
        });
        // The order of the Create calls matters: each setup function reads a pointer that an
        // earlier call has filled, Store here, then DataSet for the source, then Source for the
        // panel.
        b.Create<ril::TNDataSet>(this, nullptr, "DataSet", &DataSet,
                                 [&](ril::TNDataSet& c) { c.SetDataStore(Store); });
        b.Create<vcl::TDataSource>(this, nullptr, "Source", &Source,
                                   [&](vcl::TDataSource& c) { c.SetDataSet(DataSet); });
        b.Create<mub2::TCoordinateForm>(this, this, "pnlCoord", &pnlCoord, [&](mub2::TCoordinateForm& c) {
            c.SetProfile("DOC_LINE");
            c.SetAlterProfile(AlterProfile);
            c.SetDataSource(Source);
            c.SetReadOnly(ReadOnlyPanel);
        });
    }
};

// Serves two profiles that differ in one respect the tests depend on: the object of DOC_LINE is
// registered with an embedded form, while OTHER names an object for which no form is registered
// here. MakeForm gives a document form with the panel in it, and Host gives the embedded form
// behind that panel.
class CoordinatePanelTest : public expensetest::ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        // KFSR is the one code type served here, with the mask 99.99. ESTIMATE is left out, which
        // is why its edit is expected to have no mask.
        testkit::ServeCodeTypes(Server(), {{"KFSR", "99.99"}}, rtl::IntToStr(expensetest::cBudget));
        Server()
            .Provider("BUDGET.PROFILE")
            .AddRow({{"NAME", "DOC_LINE"}, {"CLIENT_OBJECT_NAME", "CoordForm"}});
        Server().Provider("BUDGET.PROFILE").AddRow({{"NAME", "OTHER"}, {"CLIENT_OBJECT_NAME", "OtherForm"}});
        // TYPE decides how a control is bound: 1 is a code, 2 a reference with its own key and
        // result fields, 3 a flag, 0 a plain coordinate and 4 a reference with a lookup default.
        // The empty key and result fields of KFSR are there to be replaced by CODE, while ESTIMATE
        // brings ID and CAPTION.
        const char* const rows[][8] = {
            // NAME, FIELD_NAME, TYPE, CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD, REF_FIELD
            {"KFSR", "KFSR_CODE", "1", "КФСР", "KFSR", "P=1", "", ""},
            {"ESTIMATE", "ESTIMATE_ID", "2", "Бланк", "ESTIMATE", "", "ID", "CAPTION"},
            {"FLAG", "IS_FLAG", "3", "Признак", "", "", "", ""},
            {"PLAIN", "NOTE", "0", "Примечание", "KFSR", "", "", ""},
            {"LOOKUP", "LK_CODE", "4", "По умолчанию", "KFSR", "", "", ""},
        };
        // Raised before use, so ORDER runs from 1 for KFSR to 5 for LOOKUP, in the order of the
        // table.
        Integer order = 0;
        for (const auto& r : rows)
            Server()
                .Provider("BUDGET.PROFILECOORDINATE")
                .AddRow({{"PROFILE_NAME", "DOC_LINE"},
                         {"NAME", r[0]},
                         {"FIELD_NAME", r[1]},
                         {"TYPE", r[2]},
                         {"ORDER", rtl::IntToStr(++order)},
                         {"CAPTION", r[3]},
                         {"REFERENCE", r[4]},
                         {"REF_PARAMS", r[5]},
                         {"REF_KEYFIELD", r[6]},
                         {"REF_FIELD", r[7]}});
        // This profile repeats the coordinate KFSR and the field KFSR_CODE of DOC_LINE. A search
        // by field has to stay within one profile, or it could answer from the wrong one.
        Server()
            .Provider("BUDGET.PROFILECOORDINATE")
            .AddRow(
                {{"PROFILE_NAME", "OTHER"}, {"NAME", "KFSR"}, {"FIELD_NAME", "KFSR_CODE"}, {"TYPE", "1"}});
        // ALT has a row for ESTIMATE alone. Its COORDINATE_NAME ends up as the edit's alternative
        // data field, and its FIELD_NAME as the edit's result field.
        Server()
            .Provider("BUDGET.ALTERPROFILECOORDINATE")
            .AddRow({{"PROFILE_NAME", "ALT"},
                     {"NAME", "ESTIMATE"},
                     {"COORDINATE_NAME", "ESTIMATE_CAPTION"},
                     {"FIELD_NAME", "SHORT_CAPTION"}});
        // Comes after the providers are filled, so that the profile rows are there to be loaded.
        Load();
        // The callback makes a new host form on each call, so two client objects do not share
        // controls.
        Kernel().AddObjectClass("CoordForm", [](testkit::FakeClientObject& Obj) {
            Obj.SetEmbeddedForm(vcl::Create<TCoordHostForm>(nullptr));
        });
        TDocForm::ReadOnlyPanel = false;
        TDocForm::AlterProfile.clear();
    }
    // The application owns the form, so a test works with a reference and does not free it.
    TDocForm& MakeForm() { return *vcl::Create<TDocForm>(vcl::Application); }
    static TCoordHostForm& Host(TDocForm& Form) {
        // The cast gives null both for a missing form and for a form of another class. Throwing
        // stops the test here, before it goes through a null pointer.
        auto* host = dynamic_cast<TCoordHostForm*>(Form.pnlCoord->GetForm());
        if (!host) throw std::runtime_error("no embedded form");
        return *host;
    }
};

// Binding goes by name: what follows ref_, lbl_ or chk_ is the coordinate's NAME. The data set is
// not opened, so these are the properties that binding sets without needing a field.
TEST_F(CoordinatePanelTest, LoadingEmbedsTheProfilesFormAndBindsItsControlsByName) {
    TDocForm& form = MakeForm();
    mub2::TCoordinateForm& panel = *form.pnlCoord;
    EXPECT_EQ(panel.ClientObjectName(), "CoordForm");
    // The log is compared as a whole, so the single entry also shows that the several properties
    // set in the resource created the object just once.
    EXPECT_EQ(
        Kernel().LogOf("kernel.CreateObject"),
        (std::vector<String>{"kernel.CreateObject(\"CoordForm\", nil, \"pnlCoord\", \"\") -> \\pnlCoord"}));
    EXPECT_EQ(panel.BevelOuter(), vcl::bvNone);
    TCoordHostForm& host = Host(form);
    // A code coordinate: its data field, reference, "CODE" for the empty key and result fields, the
    // code pick handler and the code type's edit mask.
    EXPECT_EQ(host.ref_KFSR->DataSource(), form.Source);
    EXPECT_EQ(host.ref_KFSR->DataField(), "KFSR_CODE");
    EXPECT_EQ(host.ref_KFSR->RefName(), "KFSR");
    EXPECT_EQ(host.ref_KFSR->RefParams(), "P=1");
    EXPECT_TRUE(host.ref_KFSR->RefOnly());
    EXPECT_EQ(host.ref_KFSR->KeyFieldName(), "CODE");
    EXPECT_EQ(host.ref_KFSR->ResultFieldName(), "CODE");
    // The expected mask comes from the same helper, fed with the 99.99 served in SetUp. The check
    // that follows keeps two empty masks from passing as equal.
    EXPECT_EQ(host.ref_KFSR->EditMask(), mub2::MakeCodeEditMask("99.99", U'c', U'_', false));
    EXPECT_FALSE(host.ref_KFSR->EditMask().empty());
    ASSERT_TRUE(static_cast<bool>(host.ref_KFSR->OnRefToEdit));
    // A reference: its own key and result fields; no alternative profile, so no alternative field.
    EXPECT_EQ(host.ref_ESTIMATE->KeyFieldName(), "ID");
    EXPECT_EQ(host.ref_ESTIMATE->ResultFieldName(), "CAPTION");
    EXPECT_EQ(host.ref_ESTIMATE->EditMask(), "") << "ESTIMATE is no code type";
    EXPECT_EQ(host.ref_ESTIMATE->AlterDataField(), "");
    // A plain coordinate keeps the handler and mask of its form.
    EXPECT_EQ(host.ref_PLAIN->EditMask(), "99;0;_");
    // The handler is run because function objects cannot be compared with each other. The empty
    // variant turns into "own" only if the form's handler is still in place.
    rtl::Variant own;
    host.ref_PLAIN->DoRefToEdit(own, false);
    EXPECT_EQ(rtl::VarToStr(own), "own");
    // A reference with a lookup default picks as a reference, with its code type's mask.
    EXPECT_EQ(host.ref_LOOKUP->EditMask(), host.ref_KFSR->EditMask());
    ASSERT_TRUE(static_cast<bool>(host.ref_LOOKUP->OnRefToEdit));
    // Labels take the caption and ":", check boxes the caption; other classes are left alone.
    EXPECT_EQ(host.lbl_KFSR->Caption(), "КФСР:");
    EXPECT_EQ(host.lbl_FLAG->Caption(), "Признак:");
    EXPECT_EQ(host.chk_FLAG->Caption(), "Признак");
    EXPECT_EQ(host.chk_FLAG->DataField(), "IS_FLAG");
    EXPECT_EQ(host.chk_FLAG->DataSource(), form.Source);
    EXPECT_TRUE(host.chk_FLAG->Enabled());
    EXPECT_EQ(host.chk_KFSR->Caption(), "своя");
    EXPECT_EQ(host.refOther->DataSource(), nullptr);
}

TEST_F(CoordinatePanelTest, TheAlternativeProfileGivesTheExtendedEditItsFieldAndResult) {
    TDocForm::AlterProfile = "ALT";
    TDocForm& form = MakeForm();
    TCoordHostForm& host = Host(form);
    EXPECT_EQ(host.ref_ESTIMATE->AlterDataField(), "ESTIMATE_CAPTION");
    EXPECT_EQ(host.ref_ESTIMATE->AlterDataSource(), form.Source);
    // The row of ALT takes precedence over the coordinate's own REF_FIELD, which is CAPTION.
    EXPECT_EQ(host.ref_ESTIMATE->ResultFieldName(), "SHORT_CAPTION");
    EXPECT_EQ(host.ref_LOOKUP->AlterDataField(), "") << "no row of the alternative profile for it";
    EXPECT_EQ(host.ref_KFSR->ResultFieldName(), "CODE") << "a plain edit never looks at it";
    // The event may choose the alternative profile just before a pass.
    mub2::TCoordinateForm& panel = *form.pnlCoord;
    // The profile and the field it gave are both cleared, so the value found at the end can come
    // only from the pass started below.
    panel.SetAlterProfile("");
    host.ref_ESTIMATE->SetAlterDataField("");
    panel.OnPreInitProfile = [&](rtl::TObject* Sender) {
        EXPECT_EQ(Sender, &panel);
        panel.SetAlterProfile("ALT");
    };
    // The panel already has this source. Setting it again must still run a pass, and the profile
    // chosen in the event must count in that same pass.
    panel.SetDataSource(form.Source);
    EXPECT_EQ(host.ref_ESTIMATE->AlterDataField(), "ESTIMATE_CAPTION");
}

TEST_F(CoordinatePanelTest, ReadOnlyBindsLockedAndUnlocksEveryDataAwareControlOnce) {
    TDocForm::ReadOnlyPanel = true;
    TDocForm& form = MakeForm();
    TCoordHostForm& host = Host(form);
    EXPECT_TRUE(host.ref_KFSR->ReadOnly());
    EXPECT_TRUE(host.chk_FLAG->ReadOnly());
    // A check box is locked in two ways, read-only and disabled, so unlocking has to undo both.
    EXPECT_FALSE(host.chk_FLAG->Enabled());
    EXPECT_FALSE(host.refOther->ReadOnly()) << "the binding sets only the coordinates' controls";
    // These two belong to no coordinate and are locked by hand. Unlocking must reach them too, so
    // it has to go through the form's controls and not through the profile's coordinates.
    host.refOther->SetReadOnly(true);
    host.chkOther->SetEnabled(false);
    form.pnlCoord->SetReadOnly(false);
    EXPECT_FALSE(host.ref_KFSR->ReadOnly());
    EXPECT_FALSE(host.refOther->ReadOnly()) << "every data-aware reference edit of the form";
    EXPECT_TRUE(host.chkOther->Enabled());
    EXPECT_FALSE(host.chk_FLAG->ReadOnly());
    // Locks the edit behind the panel's back. The panel's own value is already false, so the next
    // call sees no change and leaves the lock on.
    host.ref_KFSR->SetReadOnly(true);
    form.pnlCoord->SetReadOnly(false);
    EXPECT_TRUE(host.ref_KFSR->ReadOnly()) << "the same value again does nothing";
    form.pnlCoord->SetReadOnlyForReference("KFSR_CODE", false);
    EXPECT_TRUE(host.ref_KFSR->ReadOnly()) << "no data set open: the edit is bound to no field";
    // SetReadOnlyForReference looks for an edit by the field it is bound to, and opening the data
    // set provides that field. The call that had no effect above now unlocks the edit.
    form.DataSet->Open();
    form.pnlCoord->SetReadOnlyForReference("KFSR_CODE", false);
    EXPECT_FALSE(host.ref_KFSR->ReadOnly());
}

TEST_F(CoordinatePanelTest, TheLookupsFindControlsByFieldAndCoordinate) {
    TDocForm& form = MakeForm();
    mub2::TCoordinateForm& panel = *form.pnlCoord;
    TCoordHostForm& host = Host(form);
    std::vector<vcl::TComponent*> all, codes;
    panel.GetRefEditComponents(all, false);
    // The form has five reference edits. Four are expected here, as many as carry the ref_ prefix.
    EXPECT_EQ(all.size(), 4u);
    panel.GetRefEditComponents(codes, true);
    // ref_LOOKUP also refers to KFSR and has the code mask, but its TYPE is 4 and not 1, so it
    // does not count as a code.
    EXPECT_EQ(codes, (std::vector<vcl::TComponent*>{host.ref_KFSR}));
    // With true the edit is found although the data set is closed. With false the search needs the
    // bound field, so it has an answer only after the Open below.
    EXPECT_EQ(panel.FinRefEditComponent("KFSR_CODE", true), host.ref_KFSR);
    EXPECT_EQ(panel.FinRefEditComponent("kfsr_code", true), nullptr) << "exact";
    EXPECT_EQ(panel.FinRefEditComponent("KFSR_CODE", false), nullptr) << "no field bound while closed";
    form.DataSet->Open();
    EXPECT_EQ(panel.FinRefEditComponent("ESTIMATE_ID", false), host.ref_ESTIMATE);
    EXPECT_EQ(panel.GetCoordName("ESTIMATE_ID"), "ESTIMATE");
    EXPECT_EQ(panel.GetCoordName("NOPE"), "");
    // Two steps lead from a field to its label: KFSR_CODE gives the coordinate KFSR, and that
    // gives lbl_KFSR.
    EXPECT_EQ(panel.FindLabelComponent(panel.GetCoordName("KFSR_CODE")), host.lbl_KFSR);
    EXPECT_EQ(panel.FindLabelComponent("KFSR_CODE"), nullptr) << "a coordinate name, not a field";
    EXPECT_TRUE(panel.IsProfileCoordSpecifiedType("KFSR_CODE", 1));
    EXPECT_TRUE(panel.IsProfileCoordSpecifiedType("ESTIMATE_ID", 2));
    // Unlike GetCoordName, which answers an unknown field with an empty name, this call asserts,
    // so a caller must know that the field belongs to the profile.
    EXPECT_THROW(panel.IsProfileCoordSpecifiedType("NOPE", 1), rtl::EAssertionFailed);
}

TEST_F(CoordinatePanelTest, WithoutAnEmbeddedFormNothingIsBoundOrFound) {
    mub2::TCoordinateForm& panel = *vcl::Create<mub2::TCoordinateForm>(vcl::Application);
    bool called = false;
    // The event belongs to a binding pass. With no form to bind there is no pass, and the flag has
    // to stay false.
    panel.OnPreInitProfile = [&](rtl::TObject*) { called = true; };
    panel.SetProfile("OTHER");  // its host object has no form
    EXPECT_EQ(panel.ClientObjectName(), "OtherForm");
    EXPECT_FALSE(called);
    std::vector<vcl::TComponent*> list;
    panel.GetRefEditComponents(list, true);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(panel.FinRefEditComponent("KFSR_CODE", true), nullptr);
    EXPECT_EQ(panel.FindLabelComponent("KFSR"), nullptr);
    // OTHER does have a row for KFSR_CODE, and the answer is still empty because there is no
    // embedded form.
    EXPECT_EQ(panel.GetCoordName("KFSR_CODE"), "");
    // DOC_LINE names CoordForm, yet the panel keeps the object name it took first. Setting another
    // profile later does not move it to another host object.
    panel.SetProfile("DOC_LINE");
    EXPECT_EQ(panel.ClientObjectName(), "OtherForm") << "a name once set stays";
}

TEST_F(CoordinatePanelTest, AnUnknownProfileIsRefusedAndTheValueKept) {
    mub2::TCoordinateForm& panel = *vcl::Create<mub2::TCoordinateForm>(vcl::Application);
    // The inner handler checks the text and throws again so that EXPECT_THROW can check the type.
    // An exception of another type passes the handler by and fails the outer check.
    EXPECT_THROW(
        {
            try {
                panel.SetProfile("NONE");
            } catch (const ril::ENError& e) {
                EXPECT_EQ(e.Message(), "Unknown profile: \"NONE\"");
                throw;
            }
        },
        ril::ENError);
    // The property takes the new name before the refusal, so a caller that catches the error finds
    // the refused name here and not the former one.
    EXPECT_EQ(panel.Profile(), "NONE");
}

TEST_F(CoordinatePanelTest, TheProfileCoordinatesAreGivenBackWithTheirRangeAndRecord) {
    // The panel reads its coordinates from this same data set, which other users may have ranged
    // and positioned, so a pass must leave no trace in it.
    ril::TNDataSet& coords = *Budget->cds_ProfileCoord;
    if (!coords.Active()) coords.Open();
    // A range on a profile other than the panel's DOC_LINE, so that a range left behind by the
    // pass would show.
    coords.SetRange({rtl::Variant(String("OTHER"))}, {rtl::Variant(String("OTHER"))});
    ASSERT_FALSE(coords.Eof());
    const String before = coords.FieldByName("NAME")->AsString();
    TDocForm& form = MakeForm();
    EXPECT_TRUE(coords.RangeActive());
    // Both profiles have a coordinate KFSR, so NAME alone would not tell them apart. The low bound
    // of the range does.
    EXPECT_EQ(coords.RangeLow(), (std::vector<rtl::Variant>{rtl::Variant(String("OTHER"))}));
    EXPECT_EQ(coords.FieldByName("NAME")->AsString(), before);
    // Without a range before the pass there is none after it, and the record is the one it was on.
    coords.CancelRange();
    // Moves to the second record, because the first is also where a simple rewind would end.
    coords.First();
    coords.Next();
    const String second = coords.FieldByName("NAME")->AsString();
    // Changing the source, even to none, runs one more pass over the coordinates, this time with
    // no range to restore.
    form.pnlCoord->SetDataSource(nullptr);
    EXPECT_FALSE(coords.RangeActive());
    EXPECT_EQ(coords.FieldByName("NAME")->AsString(), second);
}

}  // namespace coordtest
