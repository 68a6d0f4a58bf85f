/*
 * Specialises the package's budget-line editor for expenses. The constructor hands the base form
 * its provider, profile, document nodes and default categories; ReadResource then adds the filter
 * frame to the base layout, and InitEditor passes that frame to the base Init, so it must exist by
 * then. The frame itself works in two stages: ReadResource creates the edits and boxes,
 * AfterConstruction registers them as filter fields. The group adapter looks up the captions of
 * estimates and recipients in the shared data modules and leaves other categories to its base.
 */
#include "mub2host/ExpBudgetEditor_Form.h"

#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "mub2host/HostDocumentList.h"
#include "rilpack/NDataSet.h"
#include "sample_server/BudgetEditorProviders.h"
#include "sorpack/StdDM.h"
#include "vcl/Builder.h"

namespace mub2host {

namespace {

// The CAPTION of the row of the data set whose ID is Value; empty when there is none.
String CaptionOf(ril::TNDataSet* DataSet, const String& Value) {
    if (!DataSet) return String();
    // The data set is opened at the first caption asked for and stays open for the next ones.
    if (!DataSet->Active()) DataSet->Open();
    // A failed Lookup gives a null variant, which VarToStr turns into an empty text.
    return rtl::VarToStr(DataSet->Lookup("ID", rtl::Variant(Value), "CAPTION"));
}

}  // namespace

// ---- TExpLinesFilterFrame ----

void TExpLinesFilterFrame::ReadResource() {
    mub2::TCustomFilterFrame::ReadResource();
    vcl::TBuilder b(*this);
    // Makes one row of the panel, an edit with its exclusion box. It takes the addresses of the
    // frame's pointers so that the builder can fill them in.
    auto field = [&](const char* Edit, sor::TReferenceEdit** EditField, const char* Box,
                     vcl::TCheckBox** BoxField, const char* RefName) {
        b.Create<sor::TReferenceEdit>(this, this, Edit, EditField, [&](sor::TReferenceEdit& e) {
            e.SetRefName(RefName);
            e.SetRefOnly(false);
        });
        b.Create<vcl::TCheckBox>(this, this, Box, BoxField,
                                 [](vcl::TCheckBox& c) { c.SetHint("Кроме выбранных значений"); });
    };
    field("edKFSR", &edKFSR, "chkKFSR", &chkKFSR, "KFSR");
    field("edKVR", &edKVR, "chkKVR", &chkKVR, "KVR");
}

void TExpLinesFilterFrame::AfterConstruction() {
    mub2::TCustomFilterFrame::AfterConstruction();
    // The pointers are passed as they stand, so registering before ReadResource has run would hand
    // over nulls.
    FFields.AddObject("KFSR_CODE", new mub2::TStringFieldDef(edKFSR, chkKFSR, mub2::ctCode));
    FFields.AddObject("KVR_CODE", new mub2::TStringFieldDef(edKVR, chkKVR, mub2::ctCode));
}

// ---- TExpBudgetGroupAdapter ----

String TExpBudgetGroupAdapter::GetCategoryCaption(const String& Category, const String& Value) {
    if (Category == "ESTIMATE_ID")
        return CaptionOf(mub2::ExpenseDM ? mub2::ExpenseDM->cds_Estimate_ : nullptr, Value);
    // The value 0 is no organisation's ID but means all recipients, so it is answered before any
    // lookup.
    if (Category == "RECIPIENT_ID")
        return Value == "0" ? String("Все получатели")
                            : CaptionOf(sor::StdDM ? sor::StdDM->cds_Org_ : nullptr, Value);
    return mub2::TGroupAdapter::GetCategoryCaption(Category, Value);
}

// ---- TExpBudgetEditorForm ----

TExpBudgetEditorForm::TExpBudgetEditorForm(vcl::TComponent* AOwner) : mub2::TStdBudgetEditorForm(AOwner) {
    FAdapter = std::make_shared<TExpBudgetGroupAdapter>(sample::cExpBudgetLinesTree);
    // FBlineProvider below gets the same name, so a change of the provider concerns both.
    FBudget = sample::cExpBudgetLinesProvider;
    FProfile = "EXPENSE_LINE";
    FDefaultCategories = "ESTIMATE_ID;KFSR_CODE;KCSR_CODE;KVR_CODE";
    FDocNodePlan = sample::cExpBudgetPlanDoc;
    FLineNodePlan = sample::cExpBudgetPlanLine;
    FDocNodeProg = sample::cExpBudgetProgDoc;
    FLineNodeProg = sample::cExpBudgetProgLine;
    FLineDocListObject = cLineDocListClass;
    FBlineProvider = sample::cExpBudgetLinesProvider;
    FDocClasses = "112";
}

void TExpBudgetEditorForm::ReadResource() {
    // Has to come first: FilterPanel, the parent of the frame created below, belongs to the base
    // layout.
    mub2::TStdBudgetEditorForm_Resource(*this);
    vcl::TBuilder b(*this);
    SetCaption("Роспись расходов");
    b.Create<TExpLinesFilterFrame>(this, FilterPanel, "FilterFrame", &FilterFrame,
                                   [](TExpLinesFilterFrame& f) { f.SetAlign(vcl::alClient); });
}

void TExpBudgetEditorForm::InitEditor(const hostapi::IClientObjectPtr& AObj, const String& AEditParams) {
    Init(AObj, AEditParams, FilterFrame, String());
}

}  // namespace mub2host
