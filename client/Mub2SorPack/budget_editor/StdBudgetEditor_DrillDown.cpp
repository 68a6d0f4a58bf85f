/*
 * Turns the focused amount cell into a request for what lies behind it. The four execute handlers
 * differ only in the two flags they pass to ShowOneBLineDoc, which reads the grid, the tree, the
 * filter and the data set into a name=value list; ShowDocuments then finds or makes the host
 * object for that list. The names of the objects made collect in FDocListObjects until
 * ReleaseDocumentLists empties it. The update and popup handlers work from the same focused
 * column, and columns are told apart by text searches in their field names, where a Pos result
 * above 0 means found.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_DrillDown.h"

#include <algorithm>
#include <iterator>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "Mub2SorPack/core/BudgTreeUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

// The plain amount names that have documents behind them, followed by the descendant's own.
constexpr const char* cDocumentedPlainAmounts =
    "Q1_AMT,Q2_AMT,Q3_AMT,Q4_AMT,YEAR_AMT,DQ1_AMT,DQ2_AMT,DQ3_AMT,DQ4_AMT,";
// The columns whose list caption is "Планы".
constexpr const char* cPlanColumns = "Q1_AMT;Q2_AMT;Q3_AMT;Q4_AMT";
// Parts of field names of the columns whose amounts may have documents behind them.
const char* const cDocumentedAmounts[] = {"PLAN_AMT",
                                          "FACT_AMT",
                                          "RASPR_AMT",
                                          "ENROLMENT_AMT",
                                          "TRANSFER_AMT",
                                          "FINANCE_AMT",
                                          "REST_AMT",
                                          "CHARGE_AMT",
                                          "REST_YEAR_AMT",
                                          "EXPENSE_AMT",
                                          "CASH_AMT",
                                          "FUTURE_AMT",
                                          "SOURCE_AMT",
                                          "INCOME_AMT",
                                          "ASSIGN_SBR_25N",
                                          "ASSIGN_25N",
                                          "NOEXP_AMT",
                                          "UNKNOWN_EARNINGS_LY_AMT",
                                          "INCOME_ACCOUNTING_AMT"};

// The kinds of amount, by the first part of the field name that matches, in this order.
struct TAmountKind {
    // An initializer_list does not own its elements. The table is brace-initialised at namespace
    // scope, so the elements live as long as the table; an entry filled later from a temporary
    // list would be left pointing at nothing.
    std::initializer_list<const char*> Parts;
    const char* Kind;
};
// The order matters because the parts are searched as substrings: EXT_ENROLMENT_AMT and
// INT_ENROLMENT_AMT also contain ENROLMENT_AMT, so they must stand before it to get their own
// captions. A new part that contains an existing one belongs above it.
const TAmountKind cAmountKinds[] = {
    {{"SOURCE_AMT", "INCOME_AMT"}, "Бюджетные назначения"},
    {{"CASH_AMT"}, "Кассовые планы"},
    {{"PLAN_AMT"}, "Прогнозы"},
    {{"FACT_AMT"}, "Исполнение"},
    {{"RASPR_AMT"}, "Перераспределение"},
    {{"EXT_ENROLMENT_AMT"}, "Внешнее зачисление"},
    {{"INT_ENROLMENT_AMT"}, "Внутреннее зачисление"},
    {{"CHARGE_AMT"}, "Начислено"},
    {{"ENROLMENT_AMT"}, "Зачислено"},
    {{"TRANSFER_AMT"}, "Передано"},
    {{"FINANCE_AMT"}, "Финансирование"},
    {{"REST_AMT"}, "Остаток"},
    {{"EXPENSE_AMT"}, "Расход"},
    {{"ASSIGN_SBR_25N"}, "Ассигнования СБР (БУ)"},
    {{"ASSIGN_25N"}, "Ассигнования (БУ)"},
    {{"NOEXP_AMT"}, "Средства без права расходования"},
    {{"UNKNOWN_EARNINGS_LY"}, "Невыясненные поступления прошлых лет"},
    {{"INCOME_ACCOUNTING_AMT"}, "Бюджетные назначения (бух.уч.)"},
};

const char* BoolText(bool Value) {
    return Value ? "1" : "0";
}

vcl::TAction* AsAction(rtl::TObject* Sender) {
    auto* action = dynamic_cast<vcl::TAction*>(Sender);
    // dynamic_cast gives null both for a null sender and for a sender of another class, so either
    // raises the assertion.
    if (!action) throw rtl::EAssertionFailed("An update handler of the budget-line editor needs its action");
    return action;
}

}  // namespace

// Takes the first table entry with a part inside the field name. INT_ENROLMENT_AMT stops at its
// own entry and never reaches ENROLMENT_AMT, while Q1_AMT matches no part and falls through to the
// default.
String ShowDocAmountKind(const String& FieldName) {
    for (const TAmountKind& kind : cAmountKinds)
        for (const char* part : kind.Parts)
            if (rtl::Pos(part, FieldName) > 0) return kind.Kind;
    return "Планы";
}

void SetShowDocCaptions(ehlib::TColumnEh* Column, vcl::TAction* OneLineAction, vcl::TAction* AllLinesAction) {
    // With no column the captions keep their previous text. Each action may also be null, and the
    // other one is still captioned.
    if (!Column) return;
    const String kind = ShowDocAmountKind(Column->FieldName());
    if (OneLineAction) OneLineAction->SetCaption("Список документов по строке (" + kind + ")");
    if (AllLinesAction) AllLinesAction->SetCaption("Список документов по всем строкам (" + kind + ")");
}

// ---- The form's operations ----

bool TStdBudgetEditorForm::IsShowBLineDocAvailable(ehlib::TColumnEh* Column) {
    if (!Column) return false;
    // The search runs the other way round from the one below: the column's name is looked for
    // inside the list. The constant ends with a comma, so the first of FCustomAmtFields does not
    // run into DQ4_AMT.
    if (rtl::Pos(GetPureAmtName(Column->FieldName()), String(cDocumentedPlainAmounts) + FCustomAmtFields) > 0)
        return true;
    // Here a known part is looked for inside the full field name, so a name with a prefix or
    // suffix around PLAN_AMT counts too.
    return std::any_of(std::begin(cDocumentedAmounts), std::end(cDocumentedAmounts),
                       [&](const char* name) { return rtl::Pos(name, Column->FieldName()) > 0; });
}

void TStdBudgetEditorForm::ShowOneBLineDoc(bool OneLine, bool Documents) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not created");
    // The column may be null; the field name and the caption then stay empty instead of failing.
    const ehlib::TColumnEh* column = Grid->SelectedColumn();
    const String fieldName = column ? column->FieldName() : String();
    auto valueOf = [&](const String& Field) {
        const vcl::TField* field = cds->FieldByName(Field);
        return field->IsNull() ? FShowOneBLineDefaultValue : field->AsString();
    };
    rtl::TStringList params;
    params.Add(String("ONEBLINE=") + BoolText(OneLine));
    params.Add(String("GROUP=") + BoolText(GetGroupMode()));
    if (OneLine && GetGroupMode()) {
        params.Assign(GetFilter());
        const rtl::TStringList& groupFields = FEditorSetup->GroupFields();
        for (Integer i = 0; i < groupFields.Count(); ++i)
            params.Add(groupFields[i] + "=" + valueOf(groupFields[i]));
    } else if (OneLine) {
        // A line without a positive id cannot be named by its id, so it is described by its key
        // values instead.
        if (GetID() > 0) {
            params.Add("BUDGETLINE_ID=" + rtl::IntToStr(GetID()));
        } else {
            // FKeyFields can hold empty names, because its delimiter parsing keeps them in place;
            // they name no field and are skipped.
            for (Integer i = 0; i < FKeyFields->Count(); ++i)
                if (!(*FKeyFields)[i].empty()) params.Add((*FKeyFields)[i] + "=" + valueOf((*FKeyFields)[i]));
        }
    } else {
        params.Assign(GetFilter());
        const rtl::TStringDynArray keys = GroupTree->GetNodeFullKey(GroupTree->SelectedNode());
        // Keys and categories are paired by position, and the shorter of the two ends the loop: a
        // node two levels deep under three categories sets the first two only. This relies on the
        // categories standing in the same order as the levels of the tree.
        for (std::size_t i = 0; i < keys.size() && static_cast<Integer>(i) < GroupTree->Categories().Count();
             ++i)
            params.SetValues(GroupTree->Categories()[static_cast<Integer>(i)].Key, keys[i]);
    }
    params.Add("PROVIDER=" + FBlineProvider);
    params.Add("ORIGIN_PROVIDER=" + FBudget);
    params.Add("DOCUMENTCLASS_ID_LIST=" + FDocClasses);
    if (FDocClasses == "112")
        params.Add("ARM_MODE=0");
    else if (FDocClasses == "162")
        params.Add("ARM_MODE=1");
    else if (FDocClasses == "112,162")
        params.Add("ARM_MODE=2");
    // Several budgets are shown together in multi-budget mode, so the year marks the scope there;
    // otherwise the session's current budget does.
    if (FMultiBudget)
        params.Add("FIN_YEAR=" + rtl::IntToStr(sor::SysDM->FinYear()));
    else
        params.Add("BUDGET_ID=" + rtl::IntToStr(sor::SysDM->CurBudgetID()));
    params.Add("FIELDNAME=" + fieldName);
    // The empty name is tested first so that the outcome does not hang on how Pos treats an empty
    // search text. Q2_AMT is found in the list, whereas DQ2_AMT is not, since the list holds no
    // such text, and takes the column title.
    if (!fieldName.empty() && rtl::Pos(fieldName, cPlanColumns) > 0)
        params.Add("CAPTION=Планы");
    else
        params.Add("CAPTION=" + (column ? column->Title().Caption() : String()));
    if (Documents) {
        const bool parent = FIsViewer || (FChangeMode && GetAmtFields()->IndexOf(fieldName) >= 0);
        params.Add(String("PARENT_DOC=") + (parent ? "1" : "3"));
    }
    params.Add("NegativeAmtColor=" + rtl::IntToStr(FEditorSetup->NegativeAmtColor()));
    // Runs after the standard entries are in place, so a descendant sees the complete list and can
    // add to it or replace values.
    SetAdditionalShowDocParams(params);
    ShowDocuments(params);
}

void TStdBudgetEditorForm::ShowDocuments(rtl::TStringList& Params) {
    // Must come before the comma text is taken: the text serves as both the object's name and its
    // parameters, so a later change would reach neither.
    BeforeShowDocuments(Params);
    const String text = Params.CommaText();
    const String name = "BdgtLineDocList" + text;
    const hostapi::IClientObjectPtr self = HostObject();
    // The name contains the whole list, so asking again for the same line, column and filter finds
    // the same child, while one differing value leads to another object.
    if (const hostapi::IClientObjectPtr found = self->FindChild(name)) {
        found->Notify(found, hostapi::neShowParams, text);
        found->Show();
        found->SetCaller(self);
        return;
    }
    const hostapi::IClientObjectPtr made = HostKernel()->CreateObjectEx(FLineDocListObject, self, name, text);
    // Raised before the name is recorded, so FDocListObjects holds only names of objects that were
    // really made.
    if (!made) throw hostapi::EHostError("The host made no document list \"" + name + "\"");
    // A name may already be recorded from an earlier opening whose child is no longer found; it is
    // kept once, so it is released once.
    if (std::find(FDocListObjects.begin(), FDocListObjects.end(), name) == FDocListObjects.end())
        FDocListObjects.push_back(name);
    made->Show();
    made->SetCaller(self);
}

void TStdBudgetEditorForm::ReleaseDocumentLists() {
    std::vector<String> names;
    // The names are moved out before any release, so the loop is untouched by changes to the
    // member and a second call finds nothing to do.
    names.swap(FDocListObjects);
    // GetObj is used instead of HostObject because this runs while the form is being destroyed,
    // where a missing client object should end the work quietly and not raise.
    const hostapi::IClientObjectPtr self = GetObj();
    if (!self) return;
    for (const String& name : names) {
        // The try block stands inside the loop so that one refused release does not keep the
        // remaining lists from being released.
        try {
            self->ReleaseChild(name, 0);
        } catch (const hostapi::EHostError&) {
            // The host keeps an object it cannot let go of; nothing is left to do about it here.
        }
    }
}

void TStdBudgetEditorForm::ShowOneBLineDocActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    ShowOneBLineDoc(true, true);
}

void TStdBudgetEditorForm::ShowAllDocumentsActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    ShowOneBLineDoc(false, true);
}

void TStdBudgetEditorForm::ShowOneBLineMemActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    ShowOneBLineDoc(true, false);
}

void TStdBudgetEditorForm::ShowAllBLineMemActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    ShowOneBLineDoc(false, false);
}

void TStdBudgetEditorForm::ShowBLineDocActionUpdate(rtl::TObject* Sender) {
    // The open check comes first, so the data set is asked only when the editor is open.
    AsAction(Sender)->SetEnabled(GetIsOpen() && !cds->IsEmpty() &&
                                 IsShowBLineDocAvailable(Grid->SelectedColumn()));
}

void TStdBudgetEditorForm::ShowOneBLineMemActionUpdate(rtl::TObject* Sender) {
    const ehlib::TColumnEh* column = Grid->SelectedColumn();
    // Narrower than the document actions: the column must also carry tag 1.
    AsAction(Sender)->SetEnabled(GetIsOpen() && !cds->IsEmpty() &&
                                 IsShowBLineDocAvailable(Grid->SelectedColumn()) && column &&
                                 column->Tag() == 1);
}

void TStdBudgetEditorForm::GridContextPopup(rtl::TObject* Sender, vcl::TPoint MousePos, bool& Handled) {
    (void)Sender;
    (void)MousePos;
    const vcl::TWinControl* active = ActiveControl();
    // When the focus is outside the grid, Handled is left alone and the normal context menu
    // processing goes on.
    if (!active || !Grid->ContainsControl(active)) return;
    // Popup expects screen coordinates, which the cursor position already is; MousePos is relative
    // to the control and therefore ignored.
    const vcl::TPoint point = vcl::Mouse().CursorPos();
    if (IsTitle(*Grid, point))
        mnuSetup->Popup(point.X, point.Y);
    else
        mnuShowDoc->Popup(point.X, point.Y);
    Handled = true;
}

void TStdBudgetEditorForm::mnuShowDocPopup(rtl::TObject* Sender) {
    (void)Sender;
    // The captions are set as the menu opens, so they name the column focused at that moment.
    SetShowDocCaptions(Grid->SelectedColumn(), ShowOneBLineDocAction, ShowAllDocumentsAction);
}

// ---- The host objects of the editor ----

hostapi::IClientObjectPtr TStdBudgetEditorForm::HostObject() const {
    // For callers that cannot go on without the client object; code that can do without it calls
    // GetObj and tests for null.
    hostapi::IClientObjectPtr self = GetObj();
    if (!self) throw rtl::Exception("У редактора нет объекта хоста");
    return self;
}

hostapi::ILocalKernelPtr TStdBudgetEditorForm::HostKernel() const {
    const hostapi::IClientObjectPtr self = GetObj();
    // The kernel of the form's own object takes precedence, then the global one; only when both
    // are missing does the call raise.
    hostapi::ILocalKernelPtr kernel = self ? self->GetLocalKernel() : nullptr;
    if (!kernel) kernel = hostapi::LocalKernel;
    if (!kernel) throw rtl::Exception("У хоста нет локального ядра");
    return kernel;
}

}  // namespace mub2
