// The base list form's settings: form parameters kept under the form's key, and the filter controls
// written into them and read back.
#include "sorpack/StdListForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rilpack/Params.h"
#include "rilpack/Utils.h"
#include "sorpack/RefEdit.h"
#include "vcl/Builder.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

using rtl::String;
using sor::TStdListForm;

// A list form with a filter panel: a reference edit, a plain edit and a box inside the panel, an
// edit outside it and an unnamed edit inside it.
class TListWithFilter : public TStdListForm {
public:
    explicit TListWithFilter(vcl::TComponent* AOwner) : TStdListForm(AOwner) {}

    vcl::TPanel* pnlFilter = nullptr;
    sor::TReferenceEdit* refKFSR = nullptr;
    vcl::TEdit* edtNote = nullptr;
    vcl::TCheckBox* chkKFSR = nullptr;
    vcl::TEdit* edtOutside = nullptr;
    vcl::TEdit* Unnamed = nullptr;
    // A parameter of the form's own, added ahead of the filter entries to show that both kinds
    // share one list.
    String Width = "100";
    // The entries in the order SetFormParams got them, so a test can compare the whole list and
    // not just its effect on the controls.
    std::vector<String> Loaded;

    void GetFormParams(rtl::TStrings& Params) override {
        TStdListForm::GetFormParams(Params);
        Params.Add("Width=" + Width);
        GetFilterFromParams(Params, this, pnlFilter, {}, "Filter.");
    }
    void SetFormParams(const rtl::TStrings& Params) override {
        TStdListForm::SetFormParams(Params);
        for (rtl::Integer i = 0; i < Params.Count(); ++i) Loaded.push_back(Params[i]);
        SetFilterFromParams(Params, this, pnlFilter, {}, "Filter.");
    }

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        // The panel has to come first: its pointer is passed as the parent of the controls below
        // and stays null until this call fills it. The creation order of the controls is also the
        // order in which their entries are written.
        b.Create<vcl::TPanel>(this, this, "pnlFilter", &pnlFilter);
        b.Create<sor::TReferenceEdit>(this, pnlFilter, "refKFSR", &refKFSR);
        b.Create<vcl::TEdit>(this, pnlFilter, "edtNote", &edtNote);
        b.Create<vcl::TCheckBox>(this, pnlFilter, "chkKFSR", &chkKFSR);
        b.Create<vcl::TEdit>(this, this, "edtOutside", &edtOutside);
        b.Create<vcl::TEdit>(this, pnlFilter, "", &Unnamed);
    }
};

class StdListFormTest : public ::testing::Test {
protected:
    // Swaps out the settings store for the length of one test and remembers the old one. The
    // destructor puts it back, so values saved here do not reach other tests.
    StdListFormTest() : FPrevious(ril::SetSettingsStore(nullptr)) {}
    ~StdListFormTest() override { ril::SetSettingsStore(FPrevious); }

    // The form is created without an owner, so the unique_ptr alone is responsible for it.
    static std::unique_ptr<TListWithFilter> NewForm() {
        return std::unique_ptr<TListWithFilter>(vcl::Create<TListWithFilter>(nullptr));
    }
    // Builds the key from the class name, so two forms of one class share their settings.
    static String Key(TStdListForm& Form) { return ril::RegRootKeyPath() + "\\Forms\\" + Form.ClassName(); }

private:
    std::shared_ptr<ril::ISettingsStore> FPrevious;
};

TEST_F(StdListFormTest, TheFilterControlsInsideTheParentAreWrittenUnderThePrefix) {
    auto form = NewForm();
    form->refKFSR->SetValue(rtl::Variant(rtl::Int64{5}));
    // The comma and the space are there to show that the text is written as it is, without
    // quoting.
    form->refKFSR->SetText("01.02, 0103");
    form->edtNote->SetText("");
    form->chkKFSR->SetState(vcl::cbGrayed);
    form->edtOutside->SetText("not mine");
    form->Unnamed->SetText("no name");

    rtl::TStringList params;
    params.Add("Other=1");
    params.Add("Filter.edtNote=old");
    // The empty control test lets every control pass, so the panel and the need for a name do the
    // choosing: edtOutside and the unnamed edit leave no entry.
    TStdListForm::GetFilterFromParams(params, form.get(), form->pnlFilter, {}, "Filter.");
    // The entry for edtNote keeps its second place because it existed before; the others are
    // appended in creation order. The reference edit gives two entries, its text and its picked
    // value, and the grayed box is written as 2.
    EXPECT_EQ(params.Text(), String("Other=1\n"
                                    "Filter.edtNote=\n"  // replaced in place, an empty text kept
                                    "Filter.refKFSR=01.02, 0103\n"
                                    "Filter.refKFSR.Value=5\n"
                                    "Filter.chkKFSR=2\n"));

    // A control test and no parent: every named control of the owner that passes.
    rtl::TStringList some;
    TStdListForm::GetFilterFromParams(
        some, form.get(), nullptr, [](vcl::TControl* c) { return dynamic_cast<vcl::TEdit*>(c) != nullptr; },
        "");
    // Without a parent, edits inside and outside the panel both qualify, and the empty prefix
    // leaves bare names. The reference edit does not pass the cast to TEdit. CommaText quotes the
    // second entry because of its space.
    EXPECT_EQ(some.CommaText(), String("edtNote=,\"edtOutside=not mine\""));
}

TEST_F(StdListFormTest, ReadingBackSetsOnlyTheControlsThatHaveEntriesAndRunsNoClick) {
    auto form = NewForm();
    int clicks = 0, changes = 0;
    form->chkKFSR->OnClick = [&](rtl::TObject*) { ++clicks; };
    form->refKFSR->OnChange = [&](rtl::TObject*) { ++changes; };
    form->edtNote->SetText("kept");
    // A pick made beforehand makes it visible that the empty value entry below clears it to Null.
    form->refKFSR->SetValue(rtl::Variant(rtl::Int64{9}));

    rtl::TStringList params;
    // The entry for edtOutside carries the right prefix, so the parent check alone keeps it from
    // being applied. There is no entry for edtNote on purpose.
    params.SetText("Filter.refKFSR=0103\nFilter.refKFSR.Value=\nFilter.chkKFSR=1\nFilter.edtOutside=x\n");
    TStdListForm::SetFilterFromParams(params, form.get(), form->pnlFilter, {}, "Filter.");
    EXPECT_EQ(form->refKFSR->Text(), "0103");
    EXPECT_TRUE(form->refKFSR->Value().IsNull()) << "an empty value is no pick";
    EXPECT_EQ(changes, 1) << "the text is set as from code";
    EXPECT_TRUE(form->chkKFSR->Checked());
    EXPECT_EQ(clicks, 0) << "restoring is not the user's click";
    EXPECT_EQ(form->edtNote->Text(), "kept") << "no entry, left alone";
    EXPECT_EQ(form->edtOutside->Text(), "") << "outside the parent";

    // Now the box gets a text that is no number and the reference edit gets a value without a
    // text, so each half has to be handled without the other.
    params.SetText("Filter.chkKFSR=checked\nFilter.refKFSR.Value=12\n");
    TStdListForm::SetFilterFromParams(params, form.get(), form->pnlFilter, {}, "Filter.");
    EXPECT_TRUE(form->chkKFSR->Checked()) << "a text that is no state leaves the box";
    EXPECT_EQ(rtl::VarToStr(form->refKFSR->Value()), "12");
    EXPECT_EQ(form->refKFSR->Text(), "0103") << "the text keeps without its entry";
    // Changing the box from code does run OnClick, so the restoring above had to hold the handler
    // back and then put it in place again.
    form->chkKFSR->SetChecked(false);
    EXPECT_EQ(clicks, 1) << "the box's clicks are back after restoring";
}

TEST_F(StdListFormTest, FormParametersRoundTripUnderTheFormsKeyAndStaleNamesGo) {
    auto form = NewForm();
    form->refKFSR->SetValue(rtl::Variant(rtl::Int64{5}));
    form->refKFSR->SetText("Местный бюджет");
    form->chkKFSR->SetChecked(true);
    // Written past the form, so that saving has a name to remove which the form does not produce.
    ril::SettingsStore().WriteValue(Key(*form), "Stale", "1");
    form->SaveFormParams();

    const String key = Key(*form);
    EXPECT_EQ(key, "Software\\Mub2SorPack\\Forms\\TListWithFilter");
    // Width comes first because GetFormParams adds it before the filter entries; Stale is gone.
    EXPECT_EQ(ril::SettingsStore().ValueNames(key),
              (std::vector<String>{"Width", "Filter.refKFSR", "Filter.refKFSR.Value", "Filter.edtNote",
                                   "Filter.chkKFSR"}));
    String value;
    ASSERT_TRUE(ril::SettingsStore().ReadValue(key, "Filter.refKFSR", value));
    EXPECT_EQ(value, "Местный бюджет");

    // A fresh form of the same class resolves to the same key, so whatever it shows can only have
    // come from the store.
    auto other = NewForm();
    other->LoadFormParams();
    EXPECT_EQ(other->Loaded,
              (std::vector<String>{"Width=100", "Filter.refKFSR=Местный бюджет", "Filter.refKFSR.Value=5",
                                   "Filter.edtNote=", "Filter.chkKFSR=1"}));
    EXPECT_EQ(other->refKFSR->Text(), "Местный бюджет");
    EXPECT_EQ(rtl::VarToStr(other->refKFSR->Value()), "5");
    EXPECT_TRUE(other->chkKFSR->Checked());

    // Saving again with fewer entries leaves exactly those under the key.
    struct TBare : TStdListForm {
        // A form with no parameters of its own. Its key is overridden so that it saves over the
        // values of the other form.
        explicit TBare(vcl::TComponent* AOwner) : TStdListForm(AOwner) {}
        String GetFormRegistryKey() override { return Key; }
        String Key;
    };
    std::unique_ptr<TBare> bare(vcl::Create<TBare>(nullptr));
    bare->Key = key;
    // An empty parameter list still counts as a full replacement: the five values saved before are
    // removed.
    bare->SaveFormParams();
    EXPECT_TRUE(ril::SettingsStore().ValueNames(key).empty());
}

}  // namespace
