/*
 * Carries the budget-line editor through its life: creation, set-up from parameters, showing, mode
 * switches, closing and destruction. FormCreate makes the lists and the setup dialog, Init fills
 * them and configures the stores, the grid, the category tree and the dialog, and FormShow does
 * the first load. The mode flags set early in Init (multi-budget, editor mode, viewer, reference)
 * steer key fields, categories, providers and registry keys afterwards, so the order of its steps
 * matters. FDoNotUpdateMode holds back display updates while Init is still deciding the mode. The
 * hooks with empty bodies do nothing here.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"

#include <algorithm>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Save.h"
#include "Mub2SorPack/core/ApplyProfile.h"
#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetLineChecks.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "sorpack/ClientParams.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

// A ";"-list with an empty name kept where it stands (";X" is "", "X").
std::unique_ptr<rtl::TStringList> FieldNameList() {
    // Strict delimiting splits at semicolons only, so spaces inside the text do not separate
    // names.
    auto list = std::make_unique<rtl::TStringList>();
    list->SetDelimiter(';');
    list->SetStrictDelimiter(true);
    return list;
}

void SetGridEditing(ril::TNDBGrid& Grid, bool Value) {
    // Options are read, changed in one element and written back, so the other grid options keep
    // their values.
    ehlib::TDBGridOptions options = Grid.Options();
    if (Value)
        options.Include(ehlib::dgEditing);
    else
        options.Exclude(ehlib::dgEditing);
    Grid.SetOptions(options);
}

}  // namespace

TStdBudgetEditorForm::~TStdBudgetEditorForm() = default;

void TStdBudgetEditorForm::ReadResource() {
    TStdBudgetEditorForm_Resource(*this);
}

// ---- Life cycle ----

void TStdBudgetEditorForm::FormCreate(rtl::TObject* Sender) {
    // Puts the first load off until FormShow; ChangeModeActionExecute tests the same flag, so its
    // call from Init opens no data while the flag stands.
    SetLoadOnFirstShow(true);
    // Init fills this list and FParamList and works with FEditorSetup, so FormCreate has to run
    // before Init.
    FKeyFields = FieldNameList();
    FParamList = std::make_unique<rtl::TStringList>();
    FOriginalValues = std::make_unique<qv::TStringValueList>(true);
    FOriginalValues->SetSorted(true);
    FEditorSetup = vcl::Create<Tfrm_BudgetSetup>(this);
    sor::TStdCustomForm::FormCreate(Sender);
    FDeletedRecords = std::make_unique<rtl::TStringList>();
    FDeletedRecords->SetSorted(true);
    FInsertedRecords = std::make_unique<rtl::TStringList>();
    FInsertedRecords->SetSorted(true);
    FAmtFields = std::make_unique<rtl::TStringList>();
    // Escape first leaves a cell editor; the line's technical information takes the document-XML key.
    if (CloseAction) CloseAction->SetShortCut(0);
    // Without the shared shortcut settings the action simply gets no key.
    if (XMLLineAction) XMLLineAction->SetShortCut(sor::ShortCuts ? sor::ShortCuts->GetDocShowXML() : 0);
}

void TStdBudgetEditorForm::FormShow(rtl::TObject* Sender) {
    if (LoadOnFirstShow()) {
        // The filter is refilled before the data is opened, so the first load already works with
        // its values.
        RefillFilter();
        AutoOpen();
    }
    RefreshAll(FIsReference);
    sor::TStdCustomForm::FormShow(Sender);
    // The first node is selected only when there is one and nothing is selected yet, so an
    // existing selection survives another showing of the form.
    if (GroupTree->Items().Count() > 0 && !GroupTree->Selected())
        GroupTree->SelectNode(GroupTree->FirstNode());
    GridColEnter(Grid);
}

void TStdBudgetEditorForm::FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action) {
    // The form stays open by default: if the save question ends in an exception, the action is
    // still caNone. Only after it returns is the form set to hide, which keeps it alive instead of
    // freeing it.
    Action = vcl::caNone;
    SaveChangesPrompt(String());
    Action = vcl::caHide;
    // The setting profiles go to the server now, not when the form is freed.
    FEditorSetup->fr_ProfileSetup->Release();
    sor::TStdCustomForm::FormClose(Sender, Action);
}

void TStdBudgetEditorForm::FormDestroy(rtl::TObject* Sender) {
    // Comes first, while the form still has its client object, which is needed to release the
    // children.
    ReleaseDocumentLists();
    // The pointer is cleared as well as freed, so GetGroupMode, which tests it, answers false from
    // here on.
    vcl::FreeAndNil(FEditorSetup);
    FTerms.clear();
    FAmtFields.reset();
    FInsertedRecords.reset();
    FDeletedRecords.reset();
    if (FOriginalValues) FOriginalValues->Clear();
    FOriginalValues.reset();
    FParamList.reset();
    FKeyFields.reset();
    // The tree holds the adapter through its interface and lets go of it with itself.
    FAdapter.reset();
    sor::TStdCustomForm::FormDestroy(Sender);
}

void TStdBudgetEditorForm::AddCategories() {
    // The order of the calls sets the order of the categories: year, budget, then the profile's
    // fields. ShowOneBLineDoc matches node keys to categories by position, so that order carries
    // meaning.
    if (FMultiBudget) GroupTree->AddCategory("FIN_YEAR", "Фин. год", 0, 0);
    GroupTree->AddCategory("BUDGET_ID", "Бюджет", 0, 0);
    const TProfileList profile = {"#" + FProfile};
    const rtl::TStringDynArray fields = GetProfileCoordsFieldNamesToArray(profile, "FIELD_NAME");
    const rtl::TStringDynArray captions = GetProfileCoordsFieldNamesToArray(profile, "CAPTION");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto image = static_cast<Integer>(i);
        // Names and captions come from two separate reads; if there are fewer captions than
        // fields, the remaining categories get an empty caption.
        GroupTree->AddCategory(fields[i], i < captions.size() ? captions[i] : String(), image, image);
    }
}

String TStdBudgetEditorForm::NonEmptyFieldsText(const rtl::TStrings& Names) {
    String text;
    // A semicolon goes only between names actually written, so an empty first name leaves no
    // leading one: "", "A", "B" gives "A;B".
    for (Integer i = 0; i < Names.Count(); ++i)
        if (!Names[i].empty()) text += (text.empty() ? "" : ";") + Names[i];
    return text;
}

void TStdBudgetEditorForm::Init(const hostapi::IClientObjectPtr& AObj, const String& AEditParams,
                                TCustomFilterFrame* FilterFrame, const String& AgregateFields) {
    // The adapter must be supplied beforehand, since this method dereferences it and hands it to
    // the tree near the end.
    if (!FAdapter)
        throw rtl::EAssertionFailed("A budget-line editor needs its category adapter (FAdapter) before Init");
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not created");
    // 1-3: the modes of the parameters.
    FMultiBudget = rtl::Pos("MULTIBUDGET", AEditParams) > 0;
    FBudgetCommited = IsBudgetCommited(sor::SysDM->CurBudgetID());
    FParamList->SetCommaText(AEditParams);
    // Held until the mode is set, so SetEditorMode does not refresh the display halfway through;
    // SetReadOnly further down then does it once.
    FDoNotUpdateMode = true;
    FShowOneBLineDefaultValue = "0";
    // 4: the key fields.
    FKeyFields->SetDelimitedText(GetProfileFields({"#" + FProfile}, ";") + FAdditionalKeyFields);
    // The same line key can occur in several budgets, so the budget becomes the first part of the
    // key when they are shown together.
    if (FMultiBudget) FKeyFields->Insert(0, "BUDGET_ID");
    // 5: the profile's fields.
    for (ril::TNDataStore* store : {strLines, BackUp, strBudget, strDocs})
        ApplyProfileToDataStoreFields(store, FProfile, String(), String(), String(), ril::ndtLargeInt, 0,
                                      String());
    ApplyProfileToDataStoreParamsAsList(strDocs, FProfile, String());
    ApplyProfileToDataStoreParamsAsList(strBudget, FProfile, String());
    ApplyProfileToDataSetBudget(cds, FProfile, true);
    ApplyProfileToGrid(*Grid, FProfile);
    // 6-7: the categories.
    FDefaultCategories = "BUDGET_ID;" + FDefaultCategories;
    if (FMultiBudget) {
        FDefaultCategories = "FIN_YEAR;" + FDefaultCategories;
        for (ril::TNDataStore* store : {strBudget, strDocs}) {
            store->Params().Add("FIN_YEAR", ril::ndtLargeInt, 0);
            store->Params().Add("BUDGET_ID_LIST", ril::ndtLargeInt, 0);
        }
    }
    AddCategories();
    // 8: the mode.
    SetModeFromParams();
    FDoNotUpdateMode = false;
    // 9-10: the filter frame and the base form.
    FFilterFrame = FilterFrame;
    // The filter frame is optional. It learns the multi-budget mode before its own Init, which
    // also receives the callback for filter changes.
    if (FFilterFrame) {
        FFilterFrame->SetMultiBudget(FMultiBudget);
        FFilterFrame->Init(AObj, vcl::Method(this, &TStdBudgetEditorForm::FilterChanged), {});
    }
    sor::TStdCustomForm::Init(AObj, AEditParams);
    // 11: one index on the key fields.
    const String keyText = NonEmptyFieldsText(*FKeyFields);
    for (ril::TNDataStore* store : {strLines, strBudget, strDocs}) {
        // Old definitions are removed first, so each store ends with one index, or with none when
        // no key field has a name.
        store->IndexDefs().Clear();
        if (!keyText.empty()) store->IndexDefs().Add(keyText);
    }
    // 12-16: names and the viewer.
    FParamList->SetCommaText(AEditParams);
    FObjName = FBudget;
    sor::TStdDocForm::InitAllReferences(this, GetObj());
    // A reference is a viewer too. This has to be settled before the next line, because
    // IsEditorReadOnly answers from FIsViewer.
    if (FIsReference) FIsViewer = true;
    SetReadOnly(IsEditorReadOnly());
    if (FEditorMode == semProgs) FObjName += "PROG";
    if (FEditorMode == semPlans) FObjName += "PLAN";
    if (FIsViewer) {
        SetGridEditing(*Grid, false);
        FObjName += "PLAN";
        for (vcl::TAction* a :
             {NewAction, EditAction, DeleteAction, SaveAction, CancelAction, ChangeModeAction})
            a->SetVisible(false);
        btnDelim1->SetVisible(false);
        btnDelimC->SetVisible(false);
        GroupButton->SetVisible(!FIsReference);
        FEditorSetup->SetDefaultAutoLoadLevel(GetAutoLoadLevel());
    } else {
        GroupButton->SetVisible(false);
    }
    // 17: the setup modes.
    sor::TEditorSetupModes modes;
    // Tested before the viewer branch, since a reference also has FIsViewer set and would
    // otherwise be offered grouping.
    if (FIsReference) {
        pnlBottom->SetVisible(true);
        FEditorSetup->pnlAutoLoadLevel->SetVisible(false);
        modes = {sor::esmOther, sor::esmColumns, sor::esmCategories};
    } else if (FIsViewer) {
        modes = {sor::esmOther, sor::esmColumns, sor::esmCategories, sor::esmGroupping};
    } else {
        modes = GetDefaultSetupModes();
    }
    // 18-20: the provider's columns.
    String aggregate = AgregateFields;
    if (!ExpenseDM) throw rtl::EAssertionFailed("The expense module (ExpenseDM) is not created");
    // Each provider column is added to the grid and also to the aggregate list; the separator is
    // left out while that list is still empty.
    for (const TProviderColumn& column : ExpenseDM->GetProviderColumns(FBudget)) {
        AddColumn(column);
        aggregate += (aggregate.empty() ? "" : ";") + column.FieldName;
    }
    BackUp->Open();
    for (Integer i = 0; i < Grid->Columns().Count(); ++i) {
        ril::TNColumn* column = Grid->Column(i);
        // Only term columns are forced visible and sized here; the others keep the settings they
        // have.
        if (!IsTermColumn(column->FieldName())) continue;
        const vcl::TField* field = column->Field();
        const String label = field ? field->DisplayLabel() : column->FieldName();
        column->SetVisible(true);
        column->SetColumnVisible(true);
        // The width fits the label plus 5 but never falls below 100: a label of 80 gives 100, one
        // of 140 gives 145.
        column->SetWidth(std::max(100, Grid->Canvas().TextWidth(label) + 5));
    }
    if (FEditorMode == semProgs) SetCurrentTerm();
    // 22-24: the setup dialog.
    FEditorSetup->SetAvailableCategories(GroupTree->Categories());
    // Semicolons around both texts make whole names match, so a key that is only part of a longer
    // name is not taken for a default.
    const String shown = ";" + FDefaultCategories + ";";
    // Runs from the end, because deleting an entry shifts only those after it, which have already
    // been checked.
    for (Integer i = GroupTree->Categories().Count() - 1; i >= 0; --i)
        if (rtl::Pos(";" + GroupTree->Categories()[i].Key + ";", shown) == 0)
            GroupTree->Categories().Delete(i);
    sor::Tfr_GridSetupList& columns = *FEditorSetup->fr_GridSetupList;
    // The two handlers that rule on showing and hiding columns serve editing only; a viewer goes
    // without them.
    if (!FIsViewer) {
        columns.OnCanColumnBeVisible = vcl::Method(this, &TStdBudgetEditorForm::CanColumnBeVisible);
        columns.OnCanColumnBeInvisible = vcl::Method(this, &TStdBudgetEditorForm::CanColumnBeInvisible);
    }
    columns.OnCheckColumnVisible = vcl::Method(this, &TStdBudgetEditorForm::CheckColumnVisible);
    FEditorSetup->Init(GroupTree, Grid, GetFormRegistryKey(),
                       aggregate + ";" + FEditorSetup->FieldList().DelimitedText(),
                       FMultiBudget ? "FIN_YEAR" : "BUDGET_ID", modes);
    // 25-27: the adapter, the providers and the first state.
    FAdapter->FGetIncomplete = !FIsViewer;
    FAdapter->FIsProg = FEditorMode == semProgs;
    GroupTree->SetDataAdapter(FAdapter);
    AssignProvider(false);
    SetIsOpen(false);
    CheckIfNeedToSelect(*FParamList);
    // Called directly to bring the change mode, amount fields, column rights and colours into line
    // with the mode button, as a click would.
    ChangeModeActionExecute(this);
    // A group mode the dialog kept from the user's last session groups the lines again.
    if (FEditorSetup->GroupMode()) ReapplyGroupMode();
    if (EditParams().Values("FILTERED") == "1") {
        FilterButton->SetDown(true);
        FilterActionExecute(FilterButton);
    }
}

// ---- Names, modes and providers ----

String TStdBudgetEditorForm::GetFormRegistryKey() {
    String key = sor::TStdCustomForm::GetFormRegistryKey();
    // Each mode adds its suffix, so settings are stored separately: base key "K" for a
    // multi-budget plan reference gives "KMultiBudgetsPlanRef". The mode flags must be set before
    // the key is used.
    if (FMultiBudget) key += "MultiBudgets";
    if (FEditorMode == semPlans) key += "Plan";
    if (FEditorMode == semProgs) key += "Prog";
    if (FIsReference) key += "Ref";
    return key;
}

String TStdBudgetEditorForm::GetParentObjName() {
    return FObjName;
}

bool TStdBudgetEditorForm::IsEditorReadOnly() {
    return FIsViewer;
}

sor::TEditorSetupModes TStdBudgetEditorForm::GetDefaultSetupModes() {
    return {sor::esmColumns, sor::esmCategories};
}

void TStdBudgetEditorForm::AssignProvider(bool Clear) {
    // Clearing affects the lines' provider only; strDocs keeps its own.
    if (Clear) {
        strBudget->SetProviderName(String());
        return;
    }
    strBudget->SetProviderName(FBudget);
    // Depends on the editor mode, so the mode has to be set first: "X" gives "XDOCS", or
    // "XDOCSPROG" in program mode.
    strDocs->SetProviderName(FBudget + "DOCS" + (FEditorMode == semProgs ? "PROG" : ""));
}

void TStdBudgetEditorForm::SetModeFromParams() {
    const String mode = FParamList->Values("MODE");
    // The comparison is exact, so a missing or any other MODE value gives semNone. FParamList must
    // be filled before the call.
    SetEditorMode(mode == "PLAN" ? semPlans : mode == "PROG" ? semProgs : semNone);
}

void TStdBudgetEditorForm::SetEditorMode(TStdEditMode Value) {
    FEditorMode = Value;
    const bool prog = Value == semProgs;
    // The terms are prepared before their selector is enabled.
    if (prog) PerformTerms();
    TermsSelector->SetEnabled(prog);
    TermsLabel->SetEnabled(prog);
    TermPanel->SetVisible(prog);
    RefreshColumnsReadOnly();
    if (FIsViewer || FIsReference) TermsSelector->SetVisible(false);
    // The label follows the selector's final state, so this must stay after the line that may hide
    // it.
    TermsLabel->SetVisible(TermsSelector->Visible());
    if (!FDoNotUpdateMode) UpdateMode();
}

void TStdBudgetEditorForm::UpdateMode() {
    RefreshGridColors();
}

void TStdBudgetEditorForm::SetReadOnly(bool Value) {
    FReadOnly = Value;
    // Turning read-only on also drops the mark that there are changed lines.
    if (Value) SetBudgetLinesChanged(false);
    SetGridEditing(*Grid, !Value);
    if (!FDoNotUpdateMode) UpdateMode();
}

bool TStdBudgetEditorForm::GetGroupMode() const {
    // Tolerates a missing dialog, so it can be asked after FormDestroy has freed it.
    return FEditorSetup && FEditorSetup->GroupMode();
}

String TStdBudgetEditorForm::CodeChangeObjectName() {
    // There is no default name: a descendant that uses the code changer has to override this.
    throw rtl::EAbstractError();
}

void TStdBudgetEditorForm::GetXMLRowForDataStore(ril::TNDataStore* Store, Integer Row,
                                                 const xml::TXMLElement& Element, bool Flag) {
    (void)Flag;
    // Writes with the key and amount fields in force at the time of the call, so the same store
    // row can yield different fields in change mode.
    WriteSaveLineFields(*Store, Row, Element, *FKeyFields, *GetAmtFields(), FSaveLineFields);
}

// ---- Hooks ----

void TStdBudgetEditorForm::BeforeRowInserted(const xml::TXMLElement& Element) {
    (void)Element;
}

void TStdBudgetEditorForm::AfterRowInserted(const xml::TXMLElement& Element) {
    (void)Element;
}

void TStdBudgetEditorForm::AfterGetNewRecordXML(const xml::TXMLElement& Element) {
    (void)Element;
}

void TStdBudgetEditorForm::AfterEditRecordXML(const xml::TXMLElement& Element) {
    (void)Element;
}

void TStdBudgetEditorForm::SetAdditionalShowDocParams(rtl::TStrings& List) {
    (void)List;
}

void TStdBudgetEditorForm::BeforeShowDocuments(rtl::TStrings& List) {
    (void)List;
}

void TStdBudgetEditorForm::SetChangeCodeParams(const xml::TXMLElement& Element) {
    (void)Element;
}

// ---- Selection, changes and small handlers ----

void TStdBudgetEditorForm::ChangeModeActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    // The position is saved before the data is closed, and the question is asked before the mode
    // changes, so an exception from it leaves FChangeMode as it was.
    SavePosistion();
    SaveChangesPrompt(String());
    if (!LoadOnFirstShow()) SetIsOpen(false);
    if (FIsViewer) return;
    FChangeMode = ChangeModeButton->Down();
    // The amount field names depend on the change mode, so the list built for the previous mode
    // must not be carried over.
    FAmtFields->Clear();
    RefreshColumnsReadOnly();
    RefreshGridColors();
    if (!LoadOnFirstShow()) AutoOpen();
    // Has to follow the reopening, since the saved position can only be found among loaded lines.
    RestorePosistion();
    // Which columns may be shown can change with the mode, so the setup list is told to check
    // again.
    FEditorSetup->fr_GridSetupList->CanVisibleChanged();
}

void TStdBudgetEditorForm::SetupActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    CallSetup();
}

}  // namespace mub2
