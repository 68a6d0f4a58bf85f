// The host's expense budget editor: the descendant of the package's budget-line editor that the
// host opens over the sample server.
//
// It shows the lines of the provider EXPBUDGETLINES with the profile EXPENSE_LINE; its tree asks
// the server object EXPLINESTREE for the nodes below the budget, and shows by default the estimate,
// KFSR, KCSR and KVR levels (every coordinate stays available to the setup dialog). Estimates and
// recipients are captioned with their names (the estimate's CAPTION in the expense module, the
// organisation's CAPTION in the organisation module; a recipient 0 is "Все получатели"). Its filter
// panel (TExpLinesFilterFrame) filters by KFSR and KVR codes, each with its "all but" box. Its
// drill-down opens the host's document list (HostDocumentList.h, cLineDocListClass) of the expense
// listing's documents (class 112) over the lines provider; its code changer is the host's
// "BudgetCodeChanger".
#pragma once

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "sorpack/RefEdit.h"

namespace mub2host {

using rtl::String;

class TExpLinesFilterFrame : public mub2::TCustomFilterFrame {
public:
    explicit TExpLinesFilterFrame(vcl::TComponent* AOwner) : mub2::TCustomFilterFrame(AOwner) {}

    // Published components.
    sor::TReferenceEdit* edKFSR = nullptr;
    vcl::TCheckBox* chkKFSR = nullptr;
    sor::TReferenceEdit* edKVR = nullptr;
    vcl::TCheckBox* chkKVR = nullptr;

protected:
    void ReadResource() override;
    // The fields are registered once the resource has made their edits.
    void AfterConstruction() override;
};

class TExpBudgetGroupAdapter : public mub2::TGroupAdapter {
public:
    using mub2::TGroupAdapter::GetCategoryCaption;
    using mub2::TGroupAdapter::TGroupAdapter;

    String GetCategoryCaption(const String& Category, const String& Value) override;
};

class TExpBudgetEditorForm : public mub2::TStdBudgetEditorForm {
public:
    explicit TExpBudgetEditorForm(vcl::TComponent* AOwner);

    // Published components.
    TExpLinesFilterFrame* FilterFrame = nullptr;

    // Init with the editor's filter frame and no aggregate fields of its own.
    void InitEditor(const hostapi::IClientObjectPtr& AObj, const String& AEditParams);
    // The host's code changer of budget lines.
    String CodeChangeObjectName() override { return "BudgetCodeChanger"; }

protected:
    void ReadResource() override;
};

}  // namespace mub2host
