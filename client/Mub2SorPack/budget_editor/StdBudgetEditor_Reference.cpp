/*
 * Lets the budget-line editor serve as a pick list and start a code change for the current line.
 * Select turns names and values into a tree path, loads the lines under that node and then locates
 * one of them in cds; CheckIfNeedToSelect feeds it from name=value parameters. The code change
 * uses one condition, CanChangeCodes, both for enabling its action and for running it, and passes
 * the line's row to a child object as XML.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Reference.h"

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "xml/XMLDoc.h"

namespace mub2 {

namespace {

// The value normalised as a code of the type the field names, when the field holds codes.
String NormalisedValue(const String& Name, const String& Value) {
    // The cut suits names that end in "_CODE": for "ABC_CODE" the length is 8, so Copy keeps the
    // first 3 characters, "ABC", as the code type.
    if (rtl::Pos("_CODE", Name) == 0 || Value.empty()) return Value;
    const String codeType = rtl::Copy(Name, 1, rtl::Length(Name) - 5);
    return FormatCodeNoDots(GetCodeMask(codeType), Value, U'0', true);
}

}  // namespace

// ---- IReferenceHandler ----

void TStdBudgetEditorForm::SetRefReadOnly(bool Value) {
    FIsRefReadOnly = Value;
    // Takes effect at once, but actReferenceSelectUpdate later works the state out again with
    // further conditions.
    actReferenceSelect->SetEnabled(!Value);
}

void TStdBudgetEditorForm::SetRefMultiSelect(bool Value) {
    FIsRefMultiSelect = Value;
}

bool TStdBudgetEditorForm::Select(const String& KeyFields, const Variant& KeyValues) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not created");
    rtl::TStringDynArray names = hostapi::SplitKeyFields(KeyFields);
    const std::vector<Variant> given = ril::TNDataStore::KeyValues(KeyValues);
    // Surplus values are accepted and ignored, because the loops run over the names.
    if (names.size() > given.size()) throw rtl::Exception("Insufficient field values array.");
    rtl::TStringDynArray values;
    for (std::size_t i = 0; i < names.size(); ++i) values.push_back(rtl::VarToStr(given[i]));
    // The session's budget, once.
    const String budget = rtl::IntToStr(sor::SysDM->CurBudgetID());
    bool hasBudget = false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (rtl::SameText(names[i], "BUDGET_ID")) {
            // When BUDGET_ID is named more than once, just the first entry is filled in if it is
            // empty.
            if (!hasBudget && values[i].empty()) values[i] = budget;
            hasBudget = true;
        }
    if (!hasBudget) {
        names.push_back("BUDGET_ID");
        values.push_back(budget);
    }
    // Runs before the path is built, so the tree and the search in cds both get the same
    // normalised codes.
    for (std::size_t i = 0; i < names.size(); ++i) values[i] = NormalisedValue(names[i], values[i]);
    // The tree's path: the values of its categories from the top, up to the first one without.
    rtl::TStringDynArray path;
    for (Integer c = 0; c < GroupTree->Categories().Count(); ++c) {
        const String& key = GroupTree->Categories()[c].Key;
        std::size_t found = names.size();
        for (std::size_t i = 0; i < names.size() && found == names.size(); ++i)
            if (rtl::SameText(names[i], key)) found = i;
        // A path may have no gap: with values for the first and third categories only, it holds
        // just the first.
        if (found == names.size() || values[found].empty()) break;
        path.push_back(values[found]);
    }
    if (!path.empty() && !GroupTree->Locate(path)) return false;
    // The search below works on the rows of cds, so the lines of the new node have to be there
    // first.
    LoadLines();
    String kept;
    std::vector<Variant> keptValues;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Empty values do not narrow the search: "ID;A_CODE" with 5 and an empty text searches by
        // "ID;BUDGET_ID".
        if (values[i].empty()) continue;
        kept += (kept.empty() ? "" : ";") + names[i];
        keptValues.emplace_back(values[i]);
    }
    bool result = true;
    if (!kept.empty()) {
        if (!cds->Active())
            result = false;
        else
            result = cds->Locate(
                kept, keptValues.size() == 1 ? keptValues.front() : rtl::VarArrayOf(keptValues), {});
    }
    if (Grid->CanFocus()) Grid->SetFocus();
    return result;
}

String TStdBudgetEditorForm::GetFieldNames() {
    const ril::TNDataStore& store = *cds->DataStore();
    String names;
    for (Integer i = 0; i < store.FieldCount(); ++i) names += (i ? ";" : "") + store.FieldDefs()[i].Name();
    return names;
}

Variant TStdBudgetEditorForm::GetFieldValues(const String& FieldNames) {
    if (!cds->Active()) return rtl::Null();
    return cds->FieldValues(FieldNames);
}

void TStdBudgetEditorForm::CheckIfNeedToSelect(const rtl::TStrings& Params) {
    bool any = false;
    std::vector<Variant> values;
    for (Integer i = 0; i < FKeyFields->Count(); ++i) {
        const String& name = (*FKeyFields)[i];
        const String value = name.empty() ? String() : Params.Values(name);
        any = any || !value.empty();
        values.emplace_back(value);
    }
    if (!any) return;
    // Names and values come from the same list in the same order, since Select pairs them by
    // position. Its answer is not used, so a line that is not found goes unreported here.
    Select(FKeyFields->DelimitedText(), rtl::VarArrayOf(values));
}

// ---- The pick-list buttons ----

void TStdBudgetEditorForm::actReferenceSelectUpdate(rtl::TObject* Sender) {
    (void)Sender;
    actReferenceSelect->SetEnabled(FIsReference && !GetIsRefReadOnly() && cds->Active() && !cds->IsEmpty());
}

void TStdBudgetEditorForm::actReferenceSelectExecute(rtl::TObject* Sender) {
    (void)Sender;
    // As in the VCL, Close on a modal form only sets a cancel result and leaves the form visible
    // until the modal loop ends; mrOk then replaces that result. A form that Close has already
    // hidden gets none.
    SetModalResult(vcl::mrNone);
    Close();
    if (Visible()) SetModalResult(vcl::mrOk);
}

void TStdBudgetEditorForm::actReferenceCancelUpdate(rtl::TObject* Sender) {
    if (auto* action = dynamic_cast<vcl::TAction*>(Sender)) action->SetEnabled(FIsReference);
}

// ---- Code change ----

bool TStdBudgetEditorForm::CanChangeCodes() {
    // A missing SysDM gives false here, where Select raises.
    return !FMultiBudget && !GetGroupMode() && !FBudgetLinesChanged && GetID() > 0 && sor::SysDM &&
           sor::SysDM->HasAbility(cAllowChangeBudgetCode);
}

void TStdBudgetEditorForm::ChangeCodesActionUpdate(rtl::TObject* Sender) {
    (void)Sender;
    ChangeCodesAction->SetEnabled(CanChangeCodes());
}

void TStdBudgetEditorForm::ChangeCodesActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    if (!CanChangeCodes()) throw rtl::EAbort();
    Integer row = -1;
    // The row number in strLines is looked up by row ID, because the XML is taken from strLines
    // and not from cds.
    if (!cds->Active() || cds->IsEmpty() || !strLines->GetByRowID(cds->GetRowID(), row)) return;
    const hostapi::IClientObjectPtr self = HostObject();
    // The child is found by its fixed name, so running the action again shows the open one instead
    // of making a second.
    if (const hostapi::IClientObjectPtr found = self->FindChild(cLineCodeChanger)) {
        RegisterCodeChanger(found);
        found->Notify(found, hostapi::neShowParams, String());
        found->Show();
        found->SetCaller(self);
        return;
    }
    const hostapi::IClientObjectPtr made =
        HostKernel()->CreateObject(CodeChangeObjectName(), self, cLineCodeChanger, String());
    if (!made) throw hostapi::EHostError(String("The host made no ") + cLineCodeChanger);
    RegisterCodeChanger(made);
    xml::TXMLDocument document;
    const xml::TXMLElement line = document.CreateElement("BUDGLINE");
    document.SetDocumentElement(line);
    strLines->GetXMLRow(row, line);
    // Called after the row is written, so it works on an element that already has the line's
    // fields.
    SetChangeCodeParams(line);
    made->SetXMLData(line.XML());
    made->Show();
}

}  // namespace mub2
