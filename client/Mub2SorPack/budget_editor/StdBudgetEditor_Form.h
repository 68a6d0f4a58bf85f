// StdBudgetEditor_Form: TStdBudgetEditorForm, the base form of the host's budget-line editors,
// viewers and pick lists.
//
// The form shows a category tree (GroupTree, fed by a TGroupAdapter), an optional filter panel (a
// TCustomFilterFrame handed to Init) and a grid of budget lines (Grid over cds over the store
// strLines). The package declares no editor itself: a descendant makes one by filling, before it
// calls Init,
//  - FAdapter (required: a TGroupAdapter made with the server object that answers the tree's
//    get_children requests), FBudget (the lines provider) and FProfile (the line profile);
//  - when it saves, FDocNodePlan, FDocNodeProg, FLineNodePlan and FLineNodeProg;
//  - as it needs, FAdditionalKeyFields (each name with a leading ";"), FDefaultCategories (the
//    ";"-list of the tree categories shown by default beyond BUDGET_ID and FIN_YEAR),
//    FCustomAmtFields, FBlineProvider, FDocClasses, FLineDocListObject, FIsViewer and FIsReference;
// and it overrides the hooks it needs.
//
// Init (AObj, AEditParams, FilterFrame, AgregateFields) reads the edit parameters (comma text of
// name=value entries): "MODE" exactly "PLAN" (plans by quarters) or "PROG" (forecasts by terms),
// anything else no mode; the text "MULTIBUDGET" anywhere in the parameter text (lines of several
// budgets and years together); "FILTERED" = "1" (the filter is on from the start). It gives the line
// stores, the data set and the grid the profile's fields, the tree its categories (FIN_YEAR in
// multi-budget mode, BUDGET_ID, then one per coordinate, image = its position; only the default
// categories stay in the tree, all of them are offered to the setup dialog), the stores their key
// index and providers (FBudget for the lines, FBudget + "DOCS" (+ "PROG" in forecast mode) for the
// documents' amounts), the grid the provider's amount columns, and sets the names:
//  - FObjName, the stem of the host objects the form opens: FBudget, then "PROG" or "PLAN" for the
//    mode, then another "PLAN" for a viewer;
//  - the registry key of its settings: the base form's key, "MultiBudgets" in multi-budget mode,
//    "Plan" or "Prog" for the mode, "Ref" for a pick list.
// A pick list is always a viewer; a viewer shows no editing actions and loads no documents' amounts.
//
// Life cycle: created (the lists and the setup dialog exist, the first showing will load), prepared
// by the descendant, initialised, shown (FormShow refreshes the tree; the selected node decides
// what is loaded, StdBudgetEditor_Load.h), closed (FormClose asks about pending changes first),
// destroyed. Everything runs on the host's user-interface thread.
//
// The operations of this unit (the form's data model, Init and its life cycle, the modes and the
// amount field names that loading reads) are in StdBudgetEditor_Form.cpp; the loading of lines in
// StdBudgetEditor_Load.cpp; the plan terms, modes and amount field names in StdBudgetEditor_Terms.cpp;
// change tracking in StdBudgetEditor_Tracking.cpp; the answers of host objects in
// StdBudgetEditor_Answers.cpp; the save task in StdBudgetEditor_Save.cpp.
#pragma once

#include <memory>

#include "Mub2SorPack/budget_editor/BudgetSetup_Form.h"
#include "Mub2SorPack/budget_editor/FieldPositions.h"
#include "Mub2SorPack/budget_editor/GroupAdapter.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_SaveNames.h"
#include "Mub2SorPack/core/BudgTreeUtils.h"
#include "Mub2SorPack/core/PlanTermsAndColumns.h"
#include "Mub2SorPack/frames/LineFilter_Frame.h"
#include "mub_lib_rt/QvCategoryTree.h"
#include "mub_lib_rt/StringValueList.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "sorpack/Iclientobj.h"
#include "sorpack/StdCustomForm.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBFields.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

// What changed in a budget line: its own amounts, or its limits.
enum TModifiedIndex { miBudgetLine, miLimits };
using TModifiedIndexes = vcl::TSet<TModifiedIndex>;

// A row handed to SetSaveLineParams (StdBudgetEditor_Save.h).
class TSaveLineRow;

class TStdBudgetEditorForm : public sor::TStdCustomForm, public sor::IReferenceHandler {
public:
    explicit TStdBudgetEditorForm(vcl::TComponent* AOwner) : sor::TStdCustomForm(AOwner) {}
    ~TStdBudgetEditorForm() override;

    // ---- Published components ----
    vcl::TToolBar* EditorBar = nullptr;
    vcl::TToolButton* tbRefresh = nullptr;
    vcl::TToolButton* btnDelim1 = nullptr;
    vcl::TToolButton* tbNew = nullptr;
    vcl::TToolButton* tbEdit = nullptr;
    vcl::TToolButton* tbDelete = nullptr;
    vcl::TToolButton* tbSave = nullptr;
    vcl::TToolButton* tbCancel = nullptr;
    vcl::TToolButton* btnDelim2 = nullptr;
    vcl::TToolButton* ChangeModeButton = nullptr;
    vcl::TToolButton* btnDelimC = nullptr;
    vcl::TToolButton* ClearFilterButton = nullptr;
    vcl::TToolButton* FilterButton = nullptr;
    vcl::TToolButton* GroupButton = nullptr;
    vcl::TToolButton* CategoryTreeVisibleButton = nullptr;
    vcl::TToolButton* btnDelim3 = nullptr;
    vcl::TToolButton* CopyGridButton = nullptr;
    vcl::TToolButton* btnDelim4 = nullptr;
    vcl::TToolButton* PrintButton = nullptr;
    vcl::TToolButton* ToolButton5 = nullptr;
    vcl::TToolButton* ToolButton1 = nullptr;
    vcl::TToolButton* SetupButton = nullptr;
    vcl::TToolButton* CloseButton = nullptr;
    vcl::TPanel* TermPanel = nullptr;
    vcl::TLabel* TermsLabel = nullptr;
    vcl::TComboBox* TermsSelector = nullptr;
    vcl::TPanel* FilterPanel = nullptr;
    vcl::TPanel* pnlTree = nullptr;
    qv::TQvCategoryTree* GroupTree = nullptr;
    vcl::TSplitter* Splitter = nullptr;
    vcl::TPanel* PanelGrid = nullptr;
    ril::TNDBGrid* Grid = nullptr;
    vcl::TPanel* pnlBottom = nullptr;
    vcl::TButton* OKButton = nullptr;
    vcl::TButton* CancelButton = nullptr;
    vcl::TLabel* lblRefreshLink = nullptr;
    vcl::TPopupMenu* mnuSetup = nullptr;
    vcl::TMenuItem* miSetup = nullptr;
    vcl::TMenuItem* miRestore = nullptr;
    vcl::TPopupMenu* mnuShowDoc = nullptr;
    vcl::TMenuItem* MenuItem4 = nullptr;
    vcl::TMenuItem* MenuItem5 = nullptr;
    vcl::TMenuItem* MenuItem6 = nullptr;
    vcl::TMenuItem* MenuItem7 = nullptr;
    vcl::TMenuItem* MenuItem8 = nullptr;
    // The form's own action list; XMLLineAction and ChangeCodesAction are in the inherited ActionList.
    vcl::TActionList* Setup = nullptr;
    vcl::TAction* XMLLineAction = nullptr;
    vcl::TAction* ChangeCodesAction = nullptr;
    vcl::TAction* SetupAction = nullptr;
    vcl::TAction* NewAction = nullptr;
    vcl::TAction* NewCopyAction = nullptr;
    vcl::TAction* EditAction = nullptr;
    vcl::TAction* DeleteAction = nullptr;
    vcl::TAction* CancelAction = nullptr;
    vcl::TAction* SaveAction = nullptr;
    vcl::TAction* ShowOneBLineDocAction = nullptr;
    vcl::TAction* ShowOneBLineMemAction = nullptr;
    vcl::TAction* ShowAllDocumentsAction = nullptr;
    vcl::TAction* ShowAllBLineMemAction = nullptr;
    vcl::TAction* ClearFilterAction = nullptr;
    vcl::TAction* FilterAction = nullptr;
    vcl::TAction* actReferenceSelect = nullptr;
    vcl::TAction* actCancel = nullptr;
    vcl::TAction* actRefresh = nullptr;
    vcl::TAction* actClose = nullptr;
    vcl::TAction* actCopyGrid = nullptr;
    vcl::TAction* ChangeModeAction = nullptr;
    vcl::TAction* PrintSetupAction = nullptr;
    vcl::TAction* CategoryTreeVisibleAction = nullptr;
    ril::TNDataStore* strBudget = nullptr;
    ril::TNDataStore* strDocs = nullptr;
    ril::TNDataStore* strLines = nullptr;
    ril::TNDataStore* BackUp = nullptr;
    ril::TNDataSet* cds = nullptr;
    vcl::TLargeintField* cdsID = nullptr;
    vcl::TLargeintField* cdsVERSION = nullptr;
    vcl::TLargeintField* cdsBUDGET_ID = nullptr;
    vcl::TLargeintField* cdsANAL_KIND = nullptr;
    vcl::TDataSource* DataSource = nullptr;
    ril::TNDataSet* cdsPlanTermRef = nullptr;
    vcl::TLargeintField* cdsPlanTermRefID = nullptr;
    vcl::TLargeintField* cdsPlanTermRefTERM = nullptr;
    vcl::TDateTimeField* cdsPlanTermRefTERM_START = nullptr;
    vcl::TWideStringField* cdsPlanTermRefCAPTION = nullptr;

    // ---- Overrides of the base form ----
    String GetFormRegistryKey() override;
    // Settings (StdBudgetEditor_Settings.cpp): after the base form's, "LeftPanelWidth" (the tree
    // panel's width; a value that is no number keeps the width), "ChangeMode" ("1" in change mode,
    // else "0"; read back, the change-mode button is down exactly for "1"), "ShowCategoryTree"
    // ("True" while the tree-visibility button is down, that is while the tree is hidden; read back,
    // the button is down exactly for "True" and its action runs), and the filter frame's controls
    // under "Filter." keys.
    void GetFormParams(rtl::TStrings& Params) override;
    void SetFormParams(const rtl::TStrings& Params) override;
    // Asks about pending changes first (a Cancel leaves everything as it was), then closes the
    // lines, restores the setup dialog's defaults and applies them, loads the terms again in
    // forecast mode and opens the lines as the selected node allows; the grid's position and controls
    // are kept across it.
    void RestoreParams() override;
    // The setup: asks about pending changes (Cancel aborts silently), runs the dialog and, when the
    // user confirms, closes the lines, applies the dialog, applies the group mode again with the
    // dialog's grouping, then the filter, and opens the lines as the selected node allows.
    void CallSetup() override;
    // What confirming the setup does after the dialog closed with OK: the lines closed, the dialog
    // applied, the group mode applied again with the dialog's grouping (the dialog's group mode is
    // the one that holds: a profile or a stored setting may have changed it), then the filter, and the
    // lines opened as the selected node allows.
    void ApplySetup();

    // ---- Virtual operations, in slot order ----
    // Makes exactly the current amount columns editable: a column whose field name contains one of
    // the base amount names (FCustomAmtFields, else Q1_AMT..Q4_AMT and PLAN_AMT) is read-only unless
    // its field is one of GetAmtFields; every other column is read-only.
    virtual void RefreshColumnsReadOnly();
    // FName occurs in the text of the amount field list (one name per line).
    virtual bool IsCanColEdit(const String& FName);
    // Filtering follows FilterButton; the filter list is built again, and when its text changed
    // the tree and the lines are refreshed (StdBudgetEditor_Load.cpp).
    virtual void ApplyFilter();
    // Whether lines without amounts are hidden (NOT_NULL=1 in the filter): no.
    virtual bool GetHideNullLines();
    virtual void SetHideNullLines(bool Value);
    // The current line's ID.
    virtual Int64 GetID();
    // The plan terms and their amount fields (StdBudgetEditor_Terms.h).
    virtual void PerformTerms();
    // Makes a forecast term current (-1: none); asks about pending changes when it changes.
    virtual void SetCurrTerm(Integer Value);
    // Chooses the current forecast term: the first that starts after the kernel's date, else the last.
    virtual void SetCurrentTerm();
    // The editing mode: the term panel and selector follow it, then the columns' read-only states
    // and, unless the mode is changed as part of more (FDoNotUpdateMode), UpdateMode.
    virtual void SetEditorMode(TStdEditMode Value);
    // The presentation of the mode: RefreshGridColors.
    virtual void UpdateMode();
    // Writes onto the element, as text attributes, every key field (FKeyFields) and then every
    // amount field (GetAmtFields) of the store's row; a field the store lacks raises rtl::Exception
    // Field "X" was not found in DataStore "Y". Flag is for descendants.
    virtual void GetXMLRowForDataStore(ril::TNDataStore* Store, Integer Row, const xml::TXMLElement& Element,
                                       bool Flag);
    // The filter frame's change event: ApplyFilter.
    virtual void FilterChanged(rtl::TObject* Sender);
    // The tree refreshed and the selected node applied again; Load: the lines load whatever the
    // node's level.
    virtual void RefreshAll(bool Load);
    // Clear: no lines provider (the documents' provider stays); otherwise FBudget for the lines and
    // FBudget + "DOCS" (+ "PROG" in forecast mode) for the documents.
    virtual void AssignProvider(bool Clear);
    // Empty hooks for descendants.
    virtual void BeforeRowInserted(const xml::TXMLElement& Element);
    virtual void AfterRowInserted(const xml::TXMLElement& Element);
    virtual void AfterGetNewRecordXML(const xml::TXMLElement& Element);
    virtual void AfterEditRecordXML(const xml::TXMLElement& Element);
    // The filter list from the filter frame while filtering is on; NOT_NULL of the line stores.
    virtual void FillFilter();
    // Whether documents are behind a column's amounts.
    virtual bool IsShowBLineDocAvailable(ehlib::TColumnEh* Column);
    // The grid's editing option follows the editor's read-only state; then GridColEnter.
    virtual void RefreshGridColors();
    // The column of the field is editable.
    virtual bool IsEditedColumn(const String& Name);
    virtual void SetAdditionalShowDocParams(rtl::TStrings& List);
    // FIsViewer.
    virtual bool IsEditorReadOnly();
    virtual void BeforeShowDocuments(rtl::TStrings& List);
    // The amount field names (cached; cleared by SetIsOpen, SetCurrTerm and ChangeModeActionExecute):
    // FCustomAmtFields as comma text when it is set; else Q1_AMT..Q4_AMT in plan mode, "PLAN_AMT" +
    // the current term in forecast mode, none without a mode; in change mode each with "D" in front.
    // The list stays the form's.
    virtual rtl::TStringList* GetAmtFields();
    // The first "DPLAN_" replaced by "PLAN_", then the first "DQ" by "Q" (case counts).
    virtual String GetPureAmtName(const String& Name);
    // The line stores' parameters from the tree path (one text per level, keys joined by ",") and
    // the filter list (StdBudgetEditor_Load.cpp).
    virtual void SetDataStoreParams(const rtl::TStringDynArray& Keys, const rtl::TStrings* Filter);
    virtual void SetChangeCodeParams(const xml::TXMLElement& Element);
    // The tree level from which lines load by themselves: 0.
    virtual Integer GetAutoLoadLevel();
    // The setup modes of an editor: the columns and the categories.
    virtual sor::TEditorSetupModes GetDefaultSetupModes();
    // Sets one column's read-only state.
    virtual void SetColumnReadOnly(ril::TNColumn* Column, bool Value);
    // FObjName.
    virtual String GetParentObjName();
    virtual void Init(const hostapi::IClientObjectPtr& AObj, const String& AEditParams,
                      TCustomFilterFrame* FilterFrame, const String& AgregateFields);
    // Loads the lines of the selected node: SetIsOpen(true).
    virtual void LoadLines();
    // Reference mode and code change (StdBudgetEditor_Reference.h).
    bool Select(const String& KeyFields, const Variant& KeyValues) override;
    String GetFieldNames() override;
    Variant GetFieldValues(const String& FieldNames) override;
    // semPlans for a plan change field (DQ1_AMT..DQ4_AMT, DYEAR_AMT; with custom amount fields any
    // name that begins with "D" and contains "_AMT"), semProgs for a name containing "DPLAN_AMT",
    // else semNone.
    virtual TStdEditMode IsChangeModeField(const String& FieldName);
    // The name contains PLAN_AMT, FACT_AMT or RASPR_AMT.
    virtual bool IsTermColumn(const String& FieldName);
    // The host's code-change object class; a descendant that offers code change overrides it (the
    // base raises rtl::EAbstractError).
    virtual String CodeChangeObjectName();

    // ---- Other operations ----
    // MODE of the edit parameters: exactly "PLAN" semPlans, exactly "PROG" semProgs, else semNone.
    void SetModeFromParams();
    // The read-only state; on, pending changes are dropped and grid editing is switched off.
    void SetReadOnly(bool Value);
    // The setup dialog's group mode.
    bool GetGroupMode() const;
    // Group mode on or off (StdBudgetEditor_Terms.h); the same value does nothing.
    void SetGroupMode(bool Value);
    // The caption and the index in FTerms of the term with that number; empty and -1 when none.
    String GetTermCaption(Integer Term) const;
    Integer GetTermIndex(Integer Term) const;
    const TTerms& Terms() const { return FTerms; }
    // One provider amount column: a currency field in the four stores and the data set, a grid
    // column with a sum footer, tag 1 when the column has memorial-order documents, visible as the
    // column says by default, read-only until RefreshColumnsReadOnly decides.
    void AddColumn(const TProviderColumn& AColumn);
    // Column visibility callbacks of the setup dialog's grid page.
    bool CanColumnBeVisible(ril::TNColumn* Column);
    bool CanColumnBeInvisible(ril::TNColumn* Column);
    void CheckColumnVisible(ril::TNColumn* Column, bool& Vis);
    // ---- Opening line editors (StdBudgetEditor_LineEditors.h) ----
    void NewActionExecute(rtl::TObject* Sender);
    void NewRecord();
    void EditActionExecute(rtl::TObject* Sender);
    void EditRecord();
    void GridDblClick(rtl::TObject* Sender);
    void XMLLineActionExecute(rtl::TObject* Sender);
    // The XML text handed to a new-line editor, built on the element of the template text.
    String GetNewRecordXML(const String& Template);
    // The XML text handed to the editor of the line at the row of strLines.
    String GetEditRecordXML(Integer Row);

    // ---- Grid presentation (StdBudgetEditor_Grid.h) ----
    void GridGetFooterParams(rtl::TObject* Sender, Integer DataCol, Integer Row, ehlib::TColumnEh* Column,
                             vcl::TFont& AFont, vcl::TColor& Background, vcl::TAlignment& Alignment,
                             ehlib::TGridDrawState State, String& Text);
    void GridGetCellParams(rtl::TObject* Sender, ehlib::TColumnEh* Column, vcl::TFont& AFont,
                           vcl::TColor& Background, ehlib::TGridDrawState State);
    void GridDrawColumnCell(rtl::TObject* Sender, const vcl::TRect& Rect, Integer DataCol,
                            ehlib::TColumnEh* Column, ehlib::TGridDrawState State);
    void GridKeyDown(rtl::TObject* Sender, rtl::Word& Key, vcl::TShiftState Shift);
    void GridGetSortField(rtl::TObject* Sender, vcl::TField*& Field);
    // The base package's move to the next editable column, with IsEditedColumn as the test.
    void GoNextEditCol(ehlib::TDBGridEh& AGrid);
    void FormKeyDown(rtl::TObject* Sender, rtl::Word& Key, vcl::TShiftState Shift) override;
    void actCloseExecute(rtl::TObject* Sender);
    void actCopyGridExecute(rtl::TObject* Sender);
    void actCopyGridUpdate(rtl::TObject* Sender);
    void GroupButtonClick(rtl::TObject* Sender);
    void miRestoreClick(rtl::TObject* Sender);

    // ---- Drill-down to documents (StdBudgetEditor_DrillDown.h) ----
    void ShowOneBLineDoc(bool OneLine, bool Documents);
    void ShowDocuments(rtl::TStringList& Params);
    void ShowOneBLineDocActionExecute(rtl::TObject* Sender);
    void ShowAllDocumentsActionExecute(rtl::TObject* Sender);
    void ShowOneBLineMemActionExecute(rtl::TObject* Sender);
    void ShowAllBLineMemActionExecute(rtl::TObject* Sender);
    void ShowBLineDocActionUpdate(rtl::TObject* Sender);
    void ShowOneBLineMemActionUpdate(rtl::TObject* Sender);
    void GridContextPopup(rtl::TObject* Sender, vcl::TPoint MousePos, bool& Handled);
    void mnuShowDocPopup(rtl::TObject* Sender);
    // Releases the document lists this editor opened (the editor goes); a host that fails to
    // release one is not asked again.
    void ReleaseDocumentLists();

    // ---- Reference mode and code change (StdBudgetEditor_Reference.h) ----
    void SetRefReadOnly(bool Value) override;
    void SetRefMultiSelect(bool Value) override;
    bool GetIsRefReadOnly() const { return FIsReference && FIsRefReadOnly; }
    bool GetIsRefMultiSelect() const { return FIsRefMultiSelect; }
    void actReferenceSelectUpdate(rtl::TObject* Sender);
    void actReferenceSelectExecute(rtl::TObject* Sender);
    void actReferenceCancelUpdate(rtl::TObject* Sender);
    void ChangeCodesActionUpdate(rtl::TObject* Sender);
    void ChangeCodesActionExecute(rtl::TObject* Sender);
    // Whether the current line's codes may be changed now (see StdBudgetEditor_Reference.h).
    bool CanChangeCodes();
    // Selects the line named by key values among the parameters, when they name one.
    void CheckIfNeedToSelect(const rtl::TStrings& Params);
    // Change tracking (StdBudgetEditor_Tracking.h).
    // Posts a pending edit of cds; with changes pending asks Msg ("Сохранить изменения?" when
    // empty): Yes saves, No gives them up, Cancel raises rtl::EAbort.
    void SaveChangesPrompt(const String& Msg);
    // Tracking on (the backup taken, no lines provider) or off (changes given up, lines reloaded).
    void SetBudgetLinesChanged(bool Value);
    bool BudgetLinesChanged() const { return FBudgetLinesChanged; }
    // Changes of any kind are pending.
    bool HasPendingChanges() const;
    void ClearOriginalValues();
    // rtl::EAbort when the editor is read-only.
    void CheckReadOnly();
    // The bookkeeping of one cell of the row (row id of cds / strLines) that went from Before to
    // After: its first change records Before as the cell's first value, a change back to it drops the record.
    void NoteCellChange(Integer RowID, const String& FieldName, const String& Before, const String& After);
    bool IsCellChanged(Integer RowID, const String& FieldName) const;
    // The cell's text before its first change; empty when it has none recorded.
    String CellOriginal(Integer RowID, const String& FieldName) const;
    static String CellKey(Integer RowID, const String& FieldName);
    // Removes the line of that ID: an inserted line at once, a forecast line's amounts set to 0, a
    // plan line marked deleted (hidden).
    void DeleteRow(Int64 ID);
    void RestoreDeletedRow(const String& ID);
    bool IsDeletedRecord(const String& ID) const;
    bool IsInsertedRecord(const String& ID) const;
    const rtl::TStringList& DeletedRecords() const { return *FDeletedRecords; }
    const rtl::TStringList& InsertedRecords() const { return *FInsertedRecords; }
    const qv::TStringValueList& OriginalValues() const { return *FOriginalValues; }

    // Loading (StdBudgetEditor_Load.cpp).
    rtl::TStringList& GetFilter();
    void SetFiltered(bool Value);
    void AutoOpen();
    void SetIsOpen(bool Value);
    bool GetIsOpen() const;
    void SynchronizeStoresFields();
    void SavePosistion();
    void RestorePosistion();
    void BeginUpdate();
    void EndUpdate();
    void BeginUpdateCDS();
    void EndUpdateCDS();

    // ---- What the form is ----
    TStdEditMode EditorMode() const { return FEditorMode; }
    bool MultiBudget() const { return FMultiBudget; }
    bool IsViewer() const { return FIsViewer; }
    bool IsReference() const { return FIsReference; }
    bool ReadOnly() const { return FReadOnly; }
    bool ChangeMode() const { return FChangeMode; }
    bool Filtered() const { return FFiltered; }
    bool BudgetCommited() const { return FBudgetCommited; }
    const String& ObjName() const { return FObjName; }
    Integer CurrTerm() const { return FCurrTerm; }
    const rtl::TStringList& KeyFields() const { return *FKeyFields; }
    const rtl::TStringList& ParamList() const { return *FParamList; }
    Tfrm_BudgetSetup* EditorSetup() const { return FEditorSetup; }
    TCustomFilterFrame* FilterFrame() const { return FFilterFrame; }
    const std::shared_ptr<TGroupAdapter>& Adapter() const { return FAdapter; }
    const String& DefaultCategories() const { return FDefaultCategories; }
    const String& ShowOneBLineDefaultValue() const { return FShowOneBLineDefaultValue; }

    // ---- Handlers ----
    void FormCreate(rtl::TObject* Sender) override;
    void FormShow(rtl::TObject* Sender) override;
    void FormClose(rtl::TObject* Sender, vcl::TCloseAction& Action) override;
    void FormDestroy(rtl::TObject* Sender) override;
    void FormResize(rtl::TObject* Sender);
    void GroupTreeChange(rtl::TObject* Sender, vcl::TTreeNode* Node);
    void GroupTreeChanging(rtl::TObject* Sender, vcl::TTreeNode* Node, bool& AllowChange);
    void lblRefreshLinkClick(rtl::TObject* Sender);
    void RefreshClick(rtl::TObject* Sender);
    void FilterActionExecute(rtl::TObject* Sender);
    void ClearFilterActionExecute(rtl::TObject* Sender);
    void ChangeModeActionExecute(rtl::TObject* Sender);
    void TermsSelectorClick(rtl::TObject* Sender);
    // Change tracking's handlers (StdBudgetEditor_Tracking.cpp).
    void cdsSetEditedFieldText(vcl::TField* Sender, const String& Text);
    void cdsQ_AMTSetText(vcl::TField* Sender, const String& Text);
    void cdsAfterPost(vcl::TDataSet* DataSet);
    void cdsFilterRecord(vcl::TDataSet* DataSet, bool& Accept);
    void DeleteActionExecute(rtl::TObject* Sender);
    void CancelActionExecute(rtl::TObject* Sender);
    void actCancelExecute(rtl::TObject* Sender);
    void SaveActionUpdate(rtl::TObject* Sender);
    void CancelActionUpdate(rtl::TObject* Sender);
    void NewActionUpdate(rtl::TObject* Sender);
    void DeleteActionUpdate(rtl::TObject* Sender);
    void EditActionUpdate(rtl::TObject* Sender);
    // The save task (StdBudgetEditor_Save.h).
    void SaveActionExecute(rtl::TObject* Sender);
    // The request of the save; Flag goes to every GetXMLRowForDataStore.
    xml::TXMLElement GetSaveTask(bool Flag);
    // Turns a line element into its wire form (keys, inserted/deleted/BUDGETLINE_ID, deltas); OldRow
    // and NewRow are the backup copy's row and the line's (none when there is none: their elements
    // are empty ROW elements). False: the line is not sent (no mode).
    virtual bool SetSaveLineParams(TStdEditMode Mode, const TSaveLineRow& OldRow, const TSaveLineRow& NewRow,
                                   const xml::TXMLElement& Element, bool NewLine, bool DeletedLine);
    // BUDGET_ID, CHANGE_DATE, action (and TERM for forecasts) of the document element.
    virtual void SetSaveTaskParams(TStdEditMode Mode, const xml::TXMLElement& Element);

    // ---- Answers of host objects (StdBudgetEditor_Answers.h) ----
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Data, bool& Processed) override;
    // The line editors and the code changer that the form opened or found for itself: only their
    // answers are taken.
    void RegisterLineEditor(const hostapi::IClientObjectPtr& Obj);
    bool IsLineEditor(const hostapi::IClientObjectPtr& Obj) const;
    void RegisterCodeChanger(const hostapi::IClientObjectPtr& Obj);
    bool IsCodeChanger(const hostapi::IClientObjectPtr& Obj) const;
    // A key field differs between the elements (missing and present differ, two missing are equal).
    bool KeyChanged(const xml::TXMLElement& NewElement, const xml::TXMLElement& OldElement);
    // The element's values of the key fields, in FKeyFields' order (missing: empty).
    rtl::TStringDynArray GetRowKeyFromXML(const xml::TXMLElement& Element);
    // In change mode moves each amount between its plain name and its "D" name (towards "D" when
    // ToChangeMode); nothing otherwise.
    void MoveAttrMode(const xml::TXMLElement& Element, bool ToChangeMode);
    void CategoryTreeVisibleActionExecute(rtl::TObject* Sender);
    void CategoryTreeVisibleActionUpdate(rtl::TObject* Sender);
    void SetupActionExecute(rtl::TObject* Sender);
    void GridColEnter(rtl::TObject* Sender);
    // Code fields: the code formatted by the mask of the code type the field names.
    void cdsCODEGetText(vcl::TField* Sender, String& Text, bool DisplayText);
    // The budget's CAPTION in ExpenseDM.cds_Budget_ for display; the empty text to edit.
    void cdsBUDGET_IDGetText(vcl::TField* Sender, String& Text, bool DisplayText);

protected:
    void ReadResource() override;
    // The base form's Init, which the editor's own calls on its way.
    using sor::TStdCustomForm::Init;

    // ---- Fields, in declaration order ----
    String FEditParams;
    TTerms FTerms;
    bool FBudgetLinesChanged = false;
    std::unique_ptr<rtl::TStringList> FDeletedRecords;
    std::unique_ptr<rtl::TStringList> FInsertedRecords;
    bool FReadOnly = false;
    String FObjName;
    bool FFiltered = false;
    Integer FUpdateCounter = 0;
    TCustomFilterFrame* FFilterFrame = nullptr;
    bool FDoNotUpdateMode = false;
    bool FChangeMode = false;
    std::unique_ptr<rtl::TStringList> FAmtFields;
    Integer FLockDocProcCnt = 0;
    bool FMultiBudget = false;
    String FShowOneBLineDefaultValue;
    std::unique_ptr<qv::TStringValueList> FOriginalValues;
    // The current forecast term; none (-1) until a term is made current.
    Integer FCurrTerm = -1;
    TStdEditMode FEditorMode = semNone;
    Tfrm_BudgetSetup* FEditorSetup = nullptr;
    std::unique_ptr<rtl::TStringList> FParamList;
    std::shared_ptr<TGroupAdapter> FAdapter;
    String FProfile;
    bool FIsReference = false;
    bool FIsRefReadOnly = false;
    bool FIsRefMultiSelect = false;
    String FBudget;
    String FDefaultCategories;
    String FAdditionalKeyFields;
    String FDocNodePlan;
    String FDocNodeProg;
    String FLineNodePlan;
    String FLineNodeProg;
    String FDocClasses;
    String FLineDocListObject;
    String FBlineProvider;
    std::unique_ptr<rtl::TStringList> FKeyFields;
    String FSavedFields;
    Variant FSavedValues;
    bool FIsViewer = false;
    bool FBudgetCommited = false;
    String FCustomAmtFields;

private:
    // The open line editor of that name: at GetParentObjName + "\" + Name, or at the top when there
    // is no object at GetParentObjName; none when it is not open.
    hostapi::IClientObjectPtr FindLineEditor(const String& Name);
    // A line editor made under the object at GetParentObjName (with no parent when there is none).
    hostapi::IClientObjectPtr CreateLineEditor(const String& Name);
    // Registered, shown and given the editor's client object as caller.
    void ShowLineEditor(const hostapi::IClientObjectPtr& Editor);
    // The current line's cell of the field counts as changed (drawn bold).
    bool IsCellShownChanged(const vcl::TField& Field) const;
    // The names of the document lists opened under the editor's client object, in order.
    std::vector<String> FDocListObjects;
    // The kernel of the editor's client object (the host's when the object has none); rtl::Exception
    // when there is neither.
    hostapi::ILocalKernelPtr HostKernel() const;
    // The editor's client object; rtl::Exception when it has none.
    hostapi::IClientObjectPtr HostObject() const;

    // Answers: the steps of NotifyEvent.
    bool IsListenedTo(const hostapi::IClientObjectPtr& Obj) const;
    void ApplyEditAnswer(const String& SenderName, const xml::TXMLElement& Answered);
    void InsertAnsweredLine(const xml::TXMLElement& Answered);
    void ShowAnsweredLine(const xml::TXMLElement& Answered);
    std::vector<std::weak_ptr<hostapi::IClientObject>> FLineEditors;
    std::weak_ptr<hostapi::IClientObject> FCodeChanger;
    // PerformTerms: the stores', data set's, grid's and setup dialog's fields of one term.
    void AddTermFields(const TTermRec& Term);
    // The index fields of the lines (strLines, strBudget, the grid, cds).
    void SetIndexFieldsOfLines(const String& Fields);
    // The field names of a ";"-list without the empty ones, joined by ";".
    static String NonEmptyFieldsText(const rtl::TStrings& Names);
    // The lines' merge key: the grouping fields in group mode, else the key fields.
    rtl::TStringDynArray MergeKeyFields() const;
    // Init's categories: FIN_YEAR, BUDGET_ID and the profile's coordinates.
    void AddCategories();
    // The filter list emptied and filled again (FillFilter), as one change of the list.
    void RefillFilter();
    // The dialog's group mode applied to the editor in full (StdBudgetEditor_Settings.cpp).
    void ReapplyGroupMode();
    // Places the link over the grid, centred.
    void PlaceRefreshLink();
    // Where GetXMLRowForDataStore found its fields, kept from one row to the next; the names of the
    // amount fields for SetSaveLineParams in the save task being built.
    TFieldPositions FSaveLineFields;
    TSaveAmountNames FSaveAmountNames;
};

// The resource of TStdBudgetEditorForm; descendants' resources call it first.
void TStdBudgetEditorForm_Resource(TStdBudgetEditorForm& Self);

}  // namespace mub2
