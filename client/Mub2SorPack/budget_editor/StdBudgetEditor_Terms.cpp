/*
 * Builds the forecast columns from the plan terms, chooses the term being edited and switches
 * between grouped and ungrouped lines. PerformTerms fills FTerms and the selector in one order, so
 * a selector index is also an index into FTerms. A term choice, automatic or clicked, ends in
 * SetCurrTerm, which settles pending changes, drops the cached amount names and resets column
 * access. GetAmtFields rebuilds those names on demand from the mode, FCurrTerm and FChangeMode.
 * SetGroupMode closes the editor before it changes keys and provider parameters, then reopens it.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Terms.h"

#include <algorithm>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

constexpr const char* cPlanAmtFields = "Q1_AMT,Q2_AMT,Q3_AMT,Q4_AMT";
// The semicolons at both ends let a name wrapped in semicolons match only as a whole: ";Q1_AMT;"
// is not found here, though DQ1_AMT contains it.
constexpr const char* cPlanChangeFields = ";DQ1_AMT;DQ2_AMT;DQ3_AMT;DQ4_AMT;DYEAR_AMT;";

bool ContainsAny(const String& Text, std::initializer_list<const char*> Parts) {
    return std::any_of(Parts.begin(), Parts.end(), [&](const char* p) { return rtl::Pos(p, Text) > 0; });
}

}  // namespace

rtl::TDateTime KernelCurrentDate(const hostapi::IClientObjectPtr& Obj) {
    hostapi::ILocalKernelPtr kernel = Obj ? Obj->GetLocalKernel() : nullptr;
    if (!kernel) kernel = hostapi::LocalKernel;
    if (kernel) return kernel->GetCurrentDate();
    if (sor::SysDM) return sor::SysDM->CurDate();
    throw rtl::EAssertionFailed("The editor has no local kernel to tell the current date");
}

// ---- Plan terms ----

Int64 TStdBudgetEditorForm::GetID() {
    return cdsID ? cdsID->AsLargeInt() : 0;
}

// The plan field is defined in strLines first, because the other three stores copy that
// definition. The caller has to check that the term has no fields yet; nothing here guards against
// adding them twice.
void TStdBudgetEditorForm::AddTermFields(const TTermRec& Term) {
    const String t = rtl::IntToStr(Term.Term);
    const String plan = "PLAN_AMT" + t;
    const String change = "DPLAN_AMT" + t;
    // Every term's amount is fetched; the change amounts are the client's own in the stores the
    // server fills.
    strLines->AddCurrencyFieldDef(plan, false).SetUtilized(true);
    strLines->AddCurrencyFieldDef(change, false).SetUtilized(true);
    const ril::TNFieldDef& planDef = *strLines->FieldDefs().Find(plan);
    for (ril::TNDataStore* store : {BackUp, strBudget, strDocs}) {
        store->FieldDefs().AddCopy(planDef);
        store->AddCurrencyFieldDef(change, true).SetUtilized(true);
    }
    auto field = [&](const String& Name, const String& Label) {
        auto* f = vcl::NewField<vcl::TCurrencyField>(this, cds, Name);
        f->SetDisplayLabel(Label);
        f->SetDisplayFormat(", 0.00");
        f->SetEditFormat("0.00");
        f->OnSetText = vcl::Method(this, &TStdBudgetEditorForm::cdsQ_AMTSetText);
        ril::TNColumn& column = ril::AddColumn(*Grid, Name, ehlib::fvtSum, String());
        // The width follows the caption but is never below 100.
        column.SetWidth(std::max(100, Grid->Canvas().TextWidth(Label) + 5));
        return &column;
    };
    ril::TNColumn* planColumn = field(plan, "Прогноз " + Term.Caption);
    planColumn->SetVisible(true);
    planColumn->SetColumnVisible(true);
    ril::TNColumn* changeColumn = field(change, "Прогноз " + Term.Caption + "(изм)");
    changeColumn->SetVisible(FChangeMode);
    changeColumn->SetColumnVisible(FChangeMode);
    FEditorSetup->FieldList().Add(plan);
}

void TStdBudgetEditorForm::PerformTerms() {
    if (!cdsPlanTermRef->DataStore())
        throw rtl::EAssertionFailed("The plan terms (ExpenseDM.PlanTerm) are not loaded");
    cdsPlanTermRef->Open();
    FTerms.clear();
    try {
        for (cdsPlanTermRef->First(); !cdsPlanTermRef->Eof(); cdsPlanTermRef->Next()) {
            TTermRec term;
            term.Caption = cdsPlanTermRefCAPTION->AsString();
            term.Start = cdsPlanTermRefTERM_START->AsDateTime();
            term.Term = static_cast<Integer>(cdsPlanTermRefTERM->AsLargeInt());
            term.Utilize = true;
            FTerms.push_back(term);
        }
    } catch (...) {
        cdsPlanTermRef->Close();
        throw;
    }
    cdsPlanTermRef->Close();
    TermsSelector->Items().Clear();
    for (const TTermRec& term : FTerms) {
        TermsSelector->Items().Add(term.Caption);
        // PerformTerms can run again, for instance from RestoreParams; fields, columns and the
        // setup entry are added only for a term whose plan field strLines lacks.
        if (strLines->GetFieldIndex("PLAN_AMT" + rtl::IntToStr(term.Term)) < 0) AddTermFields(term);
    }
}

void TStdBudgetEditorForm::SetCurrentTerm() {
    rtl::TStringList& items = TermsSelector->Items();
    items.BeginUpdate();
    // Runs on both the normal and the failing path, since SetCurrTerm can abort through the
    // question about pending changes.
    auto finish = [&] {
        items.EndUpdate();
        cdsPlanTermRef->Close();
    };
    try {
        TermsSelector->SetItemIndex(-1);
        const rtl::TDateTime today = KernelCurrentDate(GetObj());
        bool taken = false;
        cdsPlanTermRef->Open();
        for (cdsPlanTermRef->First(); !taken && !cdsPlanTermRef->Eof(); cdsPlanTermRef->Next()) {
            // A term that starts exactly today is passed over. With today 15 March and terms
            // starting 1 January, 1 April and 1 July, the April term is taken, provided the rows
            // come in start order.
            if (!(cdsPlanTermRefTERM_START->AsDateTime() > today)) continue;
            const Integer index = items.IndexOf(cdsPlanTermRefCAPTION->AsString());
            if (index < 0) continue;
            taken = true;
            TermsSelector->SetItemIndex(index);
            SetCurrTerm(static_cast<Integer>(cdsPlanTermRefTERM->AsLargeInt()));
        }
        if (!taken && items.Count() > 0) {
            const Integer last = items.Count() - 1;
            TermsSelector->SetItemIndex(last);
            // A selector entry without a matching FTerms element gives -1, meaning no current
            // term.
            SetCurrTerm(static_cast<std::size_t>(last) < FTerms.size()
                            ? FTerms[static_cast<std::size_t>(last)].Term
                            : -1);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TStdBudgetEditorForm::SetCurrTerm(Integer Value) {
    // Asked before anything is altered: a save made here still sees the old term and its amount
    // names, and an abort leaves both in place. Setting the same term again asks nothing but still
    // refreshes the columns.
    if (Value != FCurrTerm)
        SaveChangesPrompt(
            "При изменении текущего периода планирования \r\nсделанные изменения будут потеряны. Сохранить?");
    // An empty list makes GetAmtFields build the names anew. FCurrTerm keeps the old term until
    // the end of this method, so names requested before then would belong to that term.
    FAmtFields->Clear();
    if (FEditorMode == semProgs) {
        const String prefix = FChangeMode ? "DPLAN_AMT" : "PLAN_AMT";
        ehlib::TColumnEh* shown = nullptr;
        Integer previous = -1;
        for (Integer i = 0; i < Grid->Columns().Count(); ++i) {
            ril::TNColumn* column = Grid->Column(i);
            // With a negative Value no column matches, so every grid column becomes read-only.
            if (Value >= 0 && column->FieldName() == prefix + rtl::IntToStr(Value)) {
                if (!column->Visible()) {
                    column->SetVisible(true);
                    column->SetColumnVisible(true);
                    shown = column;
                    if (ril::TNFieldDef* def = strLines->FieldDefs().Find(column->FieldName()))
                        def->SetUtilized(true);
                    for (Integer j = 0; j < Grid->Columns().Count() && previous < 0; ++j)
                        if (Grid->Column(j)->FieldName() == prefix + rtl::IntToStr(Value - 1)) previous = j;
                }
                SetColumnReadOnly(column, FReadOnly);
            } else {
                SetColumnReadOnly(column, true);
            }
        }
        // The move waits until the loop is over, because shifting columns while they are visited
        // by index would skip or repeat some.
        if (shown && previous >= 0) {
            const Integer from = shown->Index();
            // Taking the column out shifts later ones down by one. From 2 with the previous term
            // at 5, that term drops to 4 and the target is 5; from 7 it stays at 5 and the target
            // is 6.
            Grid->Columns().Move(from, from < previous ? previous : previous + 1);
        }
    } else {
        RefreshColumnsReadOnly();
    }
    FCurrTerm = Value;
    RefreshGridColors();
}

void TStdBudgetEditorForm::TermsSelectorClick(rtl::TObject* Sender) {
    (void)Sender;
    const Integer index = TermsSelector->ItemIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= FTerms.size()) {
        SetCurrTerm(-1);
        return;
    }
    try {
        SetCurrTerm(FTerms[static_cast<std::size_t>(index)].Term);
    } catch (const rtl::EAbort&) {
        // FCurrTerm is still the old term here, as SetCurrTerm assigns it only after the question;
        // the abort is then passed on to end the click.
        TermsSelector->SetItemIndex(GetTermIndex(FCurrTerm));
        throw;
    }
}

String TStdBudgetEditorForm::GetTermCaption(Integer Term) const {
    const Integer index = GetTermIndex(Term);
    return index < 0 ? String() : FTerms[static_cast<std::size_t>(index)].Caption;
}

Integer TStdBudgetEditorForm::GetTermIndex(Integer Term) const {
    for (std::size_t i = 0; i < FTerms.size(); ++i)
        if (FTerms[i].Term == Term) return static_cast<Integer>(i);
    return -1;
}

// ---- Amount field names ----

rtl::TStringList* TStdBudgetEditorForm::GetAmtFields() {
    // A filled list is returned as it stands, so a change of mode, term or change mode shows only
    // after the list is cleared. An empty result is not kept and is worked out again at each call.
    if (FAmtFields->Count() > 0) return FAmtFields.get();
    if (!FCustomAmtFields.empty())
        FAmtFields->SetCommaText(FCustomAmtFields);
    else if (FEditorMode == semPlans)
        FAmtFields->SetCommaText(cPlanAmtFields);
    else if (FEditorMode == semProgs && FCurrTerm >= 0)
        FAmtFields->Add("PLAN_AMT" + rtl::IntToStr(FCurrTerm));
    // The prefix goes onto custom names too: Q1_AMT becomes DQ1_AMT, and PLAN_AMT3 becomes
    // DPLAN_AMT3.
    if (FChangeMode)
        for (Integer i = 0; i < FAmtFields->Count(); ++i) FAmtFields->SetStrings(i, "D" + (*FAmtFields)[i]);
    return FAmtFields.get();
}

// Undoes the change-mode prefix: DPLAN_AMT3 gives PLAN_AMT3 and DQ2_AMT gives Q2_AMT, while a name
// with neither part is returned unchanged.
String TStdBudgetEditorForm::GetPureAmtName(const String& Name) {
    return rtl::StringReplace(rtl::StringReplace(Name, "DPLAN_", "PLAN_", {}), "DQ", "Q", {});
}

TStdEditMode TStdBudgetEditorForm::IsChangeModeField(const String& FieldName) {
    // With custom amount fields the fixed lists are not consulted: a name that starts with "D" and
    // contains "_AMT" counts as a plan change field, even DPLAN_AMT3.
    if (!FCustomAmtFields.empty())
        return rtl::StartsStr("D", FieldName) && rtl::Pos("_AMT", FieldName) > 0 ? semPlans : semNone;
    if (rtl::Pos(";" + FieldName + ";", cPlanChangeFields) > 0) return semPlans;
    return rtl::Pos("DPLAN_AMT", FieldName) > 0 ? semProgs : semNone;
}

bool TStdBudgetEditorForm::IsTermColumn(const String& FieldName) {
    return ContainsAny(FieldName, {"PLAN_AMT", "FACT_AMT", "RASPR_AMT"});
}

// ---- Group mode and the tree panel ----

void TStdBudgetEditorForm::SetIndexFieldsOfLines(const String& Fields) {
    // Both stores, the grid and the data set get the same key fields, so they have to be changed
    // together. The former index definitions are dropped first, and an empty Fields leaves the
    // stores with none.
    for (ril::TNDataStore* store : {strLines, strBudget}) {
        store->BeginUpdate();
        try {
            store->SetIndexFields(Fields);
            store->IndexDefs().Clear();
            if (!Fields.empty()) store->IndexDefs().Add(Fields);
        } catch (...) {
            store->EndUpdate();
            throw;
        }
        store->EndUpdate();
    }
    Grid->SetMainIndex(Fields);
    cds->SetIndexFields(Fields);
}

// FDoNotUpdateMode is raised for the whole switch and has to be lowered on every way out. A
// request for the mode already in force does nothing more.
void TStdBudgetEditorForm::SetGroupMode(bool Value) {
    FDoNotUpdateMode = true;
    if (Value == GetGroupMode()) {
        FDoNotUpdateMode = false;
        return;
    }
    try {
        // Comes before the editor is closed, so a cancelled question leaves the data and the
        // grouping as they were.
        SaveChangesPrompt(String());
        SetIsOpen(false);
        FEditorSetup->SetGroupMode(Value);
        FEditorSetup->Apply();
        GroupButton->SetDown(Value);
        SetReadOnly(IsEditorReadOnly() || Value);
        SetModeFromParams();
        String fields;
        if (Value) {
            GroupButton->SetHint("Разгруппировать");
            const rtl::TStringList& group = FEditorSetup->GroupFields();
            for (Integer i = 0; i < group.Count(); ++i) fields += (i ? ";" : "") + group[i];
            // No separator is put in here, so a non-empty FAdditionalKeyFields has to bring its
            // own leading semicolon.
            fields += FAdditionalKeyFields;
        } else {
            GroupButton->SetHint("Сгруппировать");
            fields = NonEmptyFieldsText(*FKeyFields);
        }
        SetIndexFieldsOfLines(fields);
        // Read back from the data set, so this has to follow SetIndexFieldsOfLines; ungrouped
        // lines send an empty text to both providers.
        const String groupFields = Value ? cds->IndexFields() : String();
        strBudget->Params().ParamByName("GROUP_FIELDS").SetAsString(groupFields);
        strDocs->Params().ParamByName("GROUP_FIELDS").SetAsString(groupFields);
        AssignProvider(false);
        RefreshAll(false);
        AutoOpen();
        // Grouped lines are read-only and need no current term; on return to single forecast lines
        // it is chosen again once they are open.
        if (!Value && FEditorMode == semProgs) SetCurrentTerm();
    } catch (...) {
        FDoNotUpdateMode = false;
        throw;
    }
    FDoNotUpdateMode = false;
    // Called only after the flag is lowered and the switch has succeeded.
    UpdateMode();
}

void TStdBudgetEditorForm::CategoryTreeVisibleActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    // Visibility is taken from the button alone, which lets SetFormParams set the button and then
    // call this directly.
    pnlTree->SetVisible(!CategoryTreeVisibleButton->Down());
}

void TStdBudgetEditorForm::CategoryTreeVisibleActionUpdate(rtl::TObject* Sender) {
    (void)Sender;
    const bool hidden = CategoryTreeVisibleButton->Down();
    CategoryTreeVisibleAction->SetImageIndex(hidden ? 15 : 14);
    CategoryTreeVisibleAction->SetHint(hidden ? "Отобразить дерево категорий" : "Скрыть дерево категорий");
}

}  // namespace mub2
