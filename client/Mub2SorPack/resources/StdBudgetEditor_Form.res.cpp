// The component resource of TStdBudgetEditorForm: the tool bar, the filter, tree, grid and bottom
// panels, the menus, the actions, the line stores, the data sets with their persistent fields, and
// the bindings of the form's handlers.
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"

#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/resources/ResourceDefs.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

using res::L;
using res::S;
using ril::TNDataSet;
using ril::TNDataStore;
using vcl::TAction;
using vcl::TToolButton;

// Makes shortcuts for the actions below. With the default empty Shift it is the bare key; letters
// are passed as upper-case characters, whose codes equal their virtual key codes.
vcl::TShortCut Key(rtl::Word Code, vcl::TShiftState Shift = {}) {
    return vcl::ShortCut(Code, Shift);
}

// Function key codes are consecutive, so F4 is three after F1: 112 + 3 = 115. F8 and F9 follow the
// same rule with 7 and 8, giving 119 and 120.
constexpr rtl::Word VK_F4 = vcl::VK_F1 + 3;
constexpr rtl::Word VK_F8 = vcl::VK_F1 + 7;
constexpr rtl::Word VK_F9 = vcl::VK_F1 + 8;

// A line store: all rows in one fetch, header values with RECORD_COUNT, index on ID; the skeleton
// fields ID and VERSION (always fetched), BUDGET_ID and ANAL_KIND.
TNDataStore& LineStore(vcl::TBuilder& b, TStdBudgetEditorForm& Self, const char* Name, TNDataStore** Field,
                       bool WithParams, bool ProgMode) {
    return b.Create<TNDataStore>(&Self, nullptr, Name, Field, [&](TNDataStore& s) {
        s.SetPacketSize(-1);
        s.SetHeadersUtilized(true);
        s.AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
        // ID and VERSION are marked as required in the fetch, unlike BUDGET_ID and ANAL_KIND
        // below.
        s.AddFieldDef("ID", L).SetFetchRequired(true);
        s.AddFieldDef("VERSION", L).SetFetchRequired(true);
        s.AddFieldDef("BUDGET_ID", L);
        s.AddFieldDef("ANAL_KIND", L);
        // ProgMode counts only together with WithParams, as its test is nested here. A store made
        // with both flags false, such as BackUp, has the same fields and index but no parameters.
        if (WithParams) {
            s.Params().Add("BUDGET_ID", L);
            s.Params().Add("NOT_NULL", L);
            s.Params().Add("GROUP_FIELDS", S, 255);
            if (ProgMode) s.Params().Add("PROGMODE", L);
        }
        // The data set cds selects this index by the same field name, so the two must agree.
        s.IndexDefs().Add("ID");
    });
}

}  // namespace

// Runs top to bottom in dependency order: actions before the buttons and menu items that take
// them, parents before children, stores before data sets, data sets before their fields and the
// grid's source. The members are read when each call is made, so a block moved above what it uses
// would pass on an unset pointer. The handlers at the end are bound to components that exist by
// then.
void TStdBudgetEditorForm_Resource(TStdBudgetEditorForm& Self) {
    // The inherited components come first. ActionList, used below for XMLLineAction and
    // ChangeCodesAction, is not created in this function and has to exist before those calls.
    sor::TStdCustomForm_Resource(Self);
    vcl::TBuilder b(Self);
    Self.SetCaption("Редактор");
    Self.SetClientWidth(930);
    Self.SetClientHeight(554);
    // The minimums limit the outer size of the window, while the two lines above set its client
    // area.
    Self.Constraints().SetMinWidth(696);
    Self.Constraints().SetMinHeight(150);
    // Assigned after the size, so the setters above do not run FormResize through this binding
    // while the panels are still missing.
    Self.OnResize = vcl::Method(&Self, &TStdBudgetEditorForm::FormResize);

    // ---- Actions ----
    auto action = [&](vcl::TActionList* List, const char* Name, TAction** Field, const char* Caption,
                      const char* Hint, vcl::TShortCut ShortCut = 0) -> TAction& {
        // The setup lambda captures this call's arguments by reference, so it has to run inside
        // Create. The action is returned so that callers can chain a handler, an image or the
        // visibility; a ShortCut of 0 means no key.
        return b.Create<TAction>(&Self, List, Name, Field, [&](TAction& a) {
            a.SetCaption(Caption);
            a.SetHint(Hint);
            a.SetShortCut(ShortCut);
        });
    };
    // These two actions belong to ActionList; those that follow go to the form's own list Setup.
    action(Self.ActionList, "XMLLineAction", &Self.XMLLineAction, "Показать техническую информацию о строке",
           "");
    action(Self.ActionList, "ChangeCodesAction", &Self.ChangeCodesAction, "",
           "Изменить коды бюджетной классификации");
    // Created before the calls below, which pass Self.Setup by value as the parent list.
    b.Create<vcl::TActionList>(&Self, nullptr, "Setup", &Self.Setup);
    action(Self.Setup, "SetupAction", &Self.SetupAction, "Настроить", "").OnExecute =
        vcl::Method(&Self, &TStdBudgetEditorForm::SetupActionExecute);
    Self.SetupAction->SetImageIndex(36);
    action(Self.Setup, "NewAction", &Self.NewAction, "", "Новая строка", Key(VK_F9));
    Self.NewAction->OnUpdate = vcl::Method(&Self, &TStdBudgetEditorForm::NewActionUpdate);
    // The same key as NewAction with Ctrl added, so F9 starts an empty line and Ctrl+F9 a copy of
    // the current one.
    action(Self.Setup, "NewCopyAction", &Self.NewCopyAction, "Создать с копированием",
           "Создать с копированием текущей строки", Key(VK_F9, {vcl::ssCtrl}));
    action(Self.Setup, "EditAction", &Self.EditAction, "", "Редактирование", Key(VK_F4));
    // OnUpdate handlers run while the application is idle, and controls linked to the action
    // follow its state. The enabling rules therefore belong in these handlers rather than in the
    // buttons.
    Self.EditAction->OnUpdate = vcl::Method(&Self, &TStdBudgetEditorForm::EditActionUpdate);
    action(Self.Setup, "DeleteAction", &Self.DeleteAction, "", "Удаление", Key(VK_F8));
    Self.DeleteAction->OnExecute = vcl::Method(&Self, &TStdBudgetEditorForm::DeleteActionExecute);
    Self.DeleteAction->OnUpdate = vcl::Method(&Self, &TStdBudgetEditorForm::DeleteActionUpdate);
    action(Self.Setup, "CancelAction", &Self.CancelAction, "", "Отмена изменений", Key('Z', {vcl::ssCtrl}));
    Self.CancelAction->OnExecute = vcl::Method(&Self, &TStdBudgetEditorForm::CancelActionExecute);
    Self.CancelAction->OnUpdate = vcl::Method(&Self, &TStdBudgetEditorForm::CancelActionUpdate);
    action(Self.Setup, "SaveAction", &Self.SaveAction, "", "Сохранить изменения", Key('S', {vcl::ssCtrl}));
    Self.SaveAction->OnExecute = vcl::Method(&Self, &TStdBudgetEditorForm::SaveActionExecute);
    Self.SaveAction->OnUpdate = vcl::Method(&Self, &TStdBudgetEditorForm::SaveActionUpdate);
    action(Self.Setup, "ShowOneBLineDocAction", &Self.ShowOneBLineDocAction, "Документы по строке", "");
    action(Self.Setup, "ShowOneBLineMemAction", &Self.ShowOneBLineMemAction, "Проводки по строке", "");
    action(Self.Setup, "ShowAllDocumentsAction", &Self.ShowAllDocumentsAction, "Документы по всем строкам",
           "");
    action(Self.Setup, "ShowAllBLineMemAction", &Self.ShowAllBLineMemAction, "Проводки по всем строкам", "");
    action(Self.Setup, "ClearFilterAction", &Self.ClearFilterAction, "", "Очистить фильтр").OnExecute =
        vcl::Method(&Self, &TStdBudgetEditorForm::ClearFilterActionExecute);
    action(Self.Setup, "FilterAction", &Self.FilterAction, "", "Включить фильтр").OnExecute =
        vcl::Method(&Self, &TStdBudgetEditorForm::FilterActionExecute);
    action(Self.Setup, "actReferenceSelect", &Self.actReferenceSelect, "Выбрать", "");
    // The action of the bottom panel's CancelButton; CancelAction above is a different one, for
    // undoing changes with Ctrl+Z.
    action(Self.Setup, "actCancel", &Self.actCancel, "Отмена", "");
    Self.actCancel->OnExecute = vcl::Method(&Self, &TStdBudgetEditorForm::actCancelExecute);
    action(Self.Setup, "actRefresh", &Self.actRefresh, "", "Обновить").OnExecute =
        vcl::Method(&Self, &TStdBudgetEditorForm::RefreshClick);
    action(Self.Setup, "actClose", &Self.actClose, "Закрыть окно", "").SetImageIndex(5);
    action(Self.Setup, "actCopyGrid", &Self.actCopyGrid, "Копировать таблицу в буфер обмена", "")
        .SetImageIndex(34);
    action(Self.Setup, "ChangeModeAction", &Self.ChangeModeAction, "Режим редактирования изменений", "")
        .OnExecute = vcl::Method(&Self, &TStdBudgetEditorForm::ChangeModeActionExecute);
    // Hidden at the action, so PrintButton, which is linked to it, is hidden too. Make the action
    // visible to bring the button back; setting the button alone leaves the two out of step.
    action(Self.Setup, "PrintSetupAction", &Self.PrintSetupAction, "&Печать", "Печать").SetVisible(false);
    TAction& treeVisible =
        action(Self.Setup, "CategoryTreeVisibleAction", &Self.CategoryTreeVisibleAction, "", "");
    // Caption and hint are left empty at creation; the update handler is the place where this
    // action's state is refreshed.
    treeVisible.OnExecute = vcl::Method(&Self, &TStdBudgetEditorForm::CategoryTreeVisibleActionExecute);
    treeVisible.OnUpdate = vcl::Method(&Self, &TStdBudgetEditorForm::CategoryTreeVisibleActionUpdate);

    // ---- Tool bar ----
    b.Create<vcl::TToolBar>(&Self, &Self, "EditorBar", &Self.EditorBar, [](vcl::TToolBar& c) {
        c.SetAlign(vcl::alTop);
        c.SetFlat(true);
    });
    // Separators and GroupButton pass a null Action. For the others the caption, hint, image,
    // enabled state and click handler come from the action, so these are changed there.
    auto button = [&](const char* Name, TToolButton** Field, TAction* Action,
                      vcl::TToolButtonStyle Style = vcl::tbsButton) -> TToolButton& {
        return b.Create<TToolButton>(&Self, Self.EditorBar, Name, Field, [&](TToolButton& c) {
            c.SetStyle(Style);
            if (Action) c.SetAction(Action);
        });
    };
    button("tbRefresh", &Self.tbRefresh, Self.actRefresh);
    button("btnDelim1", &Self.btnDelim1, nullptr, vcl::tbsSeparator);
    button("tbNew", &Self.tbNew, Self.NewAction);
    button("tbEdit", &Self.tbEdit, Self.EditAction);
    button("tbDelete", &Self.tbDelete, Self.DeleteAction);
    button("tbSave", &Self.tbSave, Self.SaveAction);
    button("tbCancel", &Self.tbCancel, Self.CancelAction);
    button("btnDelim2", &Self.btnDelim2, nullptr, vcl::tbsSeparator);
    // A check button keeps its pressed look between clicks, which suits actions that switch a mode
    // on and off. ChangeModeAction, FilterAction and CategoryTreeVisibleAction get this style.
    button("ChangeModeButton", &Self.ChangeModeButton, Self.ChangeModeAction, vcl::tbsCheck);
    button("btnDelimC", &Self.btnDelimC, nullptr, vcl::tbsSeparator);
    button("ClearFilterButton", &Self.ClearFilterButton, Self.ClearFilterAction);
    button("FilterButton", &Self.FilterButton, Self.FilterAction, vcl::tbsCheck);
    // This button has no action, so its hint and image are set by hand here and its click handler
    // is bound to the button itself near the end of the function.
    TToolButton& group = button("GroupButton", &Self.GroupButton, nullptr, vcl::tbsCheck);
    group.SetHint("Группировать");
    group.SetImageIndex(20);
    button("CategoryTreeVisibleButton", &Self.CategoryTreeVisibleButton, Self.CategoryTreeVisibleAction,
           vcl::tbsCheck);
    button("btnDelim3", &Self.btnDelim3, nullptr, vcl::tbsSeparator);
    button("CopyGridButton", &Self.CopyGridButton, Self.actCopyGrid);
    button("btnDelim4", &Self.btnDelim4, nullptr, vcl::tbsSeparator);
    button("PrintButton", &Self.PrintButton, Self.PrintSetupAction);
    button("ToolButton5", &Self.ToolButton5, nullptr, vcl::tbsSeparator);
    button("ToolButton1", &Self.ToolButton1, Self.ChangeCodesAction);
    button("SetupButton", &Self.SetupButton, Self.SetupAction);
    button("CloseButton", &Self.CloseButton, Self.actClose);
    // The panel groups the period label and its selector so that the tool bar moves them as one
    // item. Its width of 260 holds the selector, which ends at 56 + 200 = 256.
    b.Create<vcl::TPanel>(&Self, Self.EditorBar, "TermPanel", &Self.TermPanel, [](vcl::TPanel& c) {
        c.SetWidth(260);
        c.SetBevelOuter(vcl::bvNone);
    });
    b.Create<vcl::TLabel>(&Self, Self.TermPanel, "TermsLabel", &Self.TermsLabel, [](vcl::TLabel& c) {
        c.SetBounds(4, 4, 45, 16);
        c.SetCaption("Период:");
    });
    b.Create<vcl::TComboBox>(&Self, Self.TermPanel, "TermsSelector", &Self.TermsSelector,
                             [&](vcl::TComboBox& c) {
                                 c.SetBounds(56, 0, 200, 24);
                                 // The list style forbids free typing, so the text is one of the
                                 // listed periods or empty. The items are not filled in here.
                                 c.SetStyle(vcl::csDropDownList);
                                 c.OnClick = vcl::Method(&Self, &TStdBudgetEditorForm::TermsSelectorClick);
                             });

    // ---- Panels ----
    b.Create<vcl::TPanel>(&Self, &Self, "FilterPanel", &Self.FilterPanel, [](vcl::TPanel& c) {
        c.SetAlign(vcl::alTop);
        // Starts hidden; being aligned to the top, it takes no room until it is shown.
        c.SetVisible(false);
        c.SetBevelOuter(vcl::bvNone);
    });
    b.Create<vcl::TPanel>(&Self, &Self, "pnlBottom", &Self.pnlBottom, [](vcl::TPanel& c) {
        c.SetAlign(vcl::alBottom);
        c.SetHeight(41);
        // Hidden at the start together with its OK and Cancel buttons, which serve the reference
        // selection.
        c.SetVisible(false);
        c.SetBevelOuter(vcl::bvNone);
    });
    b.Create<vcl::TButton>(&Self, Self.pnlBottom, "OKButton", &Self.OKButton, [&](vcl::TButton& c) {
        c.SetAction(Self.actReferenceSelect);
        // Default makes Enter press this button, and Cancel on the next one does the same for Esc.
        c.SetDefault(true);
    });
    b.Create<vcl::TButton>(&Self, Self.pnlBottom, "CancelButton", &Self.CancelButton, [&](vcl::TButton& c) {
        c.SetAction(Self.actCancel);
        c.SetCancel(true);
    });
    b.Create<vcl::TPanel>(&Self, &Self, "pnlTree", &Self.pnlTree, [](vcl::TPanel& c) {
        c.SetAlign(vcl::alLeft);
        c.SetWidth(225);
        c.SetBevelOuter(vcl::bvNone);
    });
    b.Create<qv::TQvCategoryTree>(
        &Self, Self.pnlTree, "GroupTree", &Self.GroupTree, [&](qv::TQvCategoryTree& c) {
            c.SetAlign(vcl::alClient);
            // Keeps the selected node marked while the focus is in the grid, so the user still
            // sees which group is current.
            c.SetHideSelection(false);
            // A right click moves the selection first, so a menu opened on a node refers to that
            // node.
            c.SetRightClickSelect(true);
            c.SetReadOnly(true);
            c.OnChange = vcl::Method(&Self, &TStdBudgetEditorForm::GroupTreeChange);
            // OnChanging comes before the selection moves and can refuse the move; OnChange comes
            // after it.
            c.OnChanging = vcl::Method(&Self, &TStdBudgetEditorForm::GroupTreeChanging);
        });
    b.Create<vcl::TSplitter>(&Self, &Self, "Splitter", &Self.Splitter, [](vcl::TSplitter& c) {
        // Shares the left alignment of pnlTree, so dragging it resizes the tree panel and the
        // client-aligned grid panel takes the rest. MinSize keeps the panes from shrinking below
        // 50.
        c.SetAlign(vcl::alLeft);
        c.SetMinSize(50);
    });
    b.Create<vcl::TPanel>(&Self, &Self, "PanelGrid", &Self.PanelGrid, [](vcl::TPanel& c) {
        c.SetAlign(vcl::alClient);
        c.SetBevelOuter(vcl::bvNone);
    });

    // ---- Stores and data sets ----
    LineStore(b, Self, "strBudget", &Self.strBudget, true, false);
    // The one line store that also gets the PROGMODE parameter.
    LineStore(b, Self, "strDocs", &Self.strDocs, true, true);
    LineStore(b, Self, "strLines", &Self.strLines, true, false);
    // Has the four common fields of the line stores but no parameters.
    LineStore(b, Self, "BackUp", &Self.BackUp, false, false);
    b.Create<TNDataSet>(&Self, nullptr, "cds", &Self.cds, [&](TNDataSet& d) {
        // The editor's data set works over strLines; strBudget, strDocs and BackUp are not
        // attached to it here.
        d.SetDataStore(Self.strLines);
        d.SetIndexFields("ID");
        d.SetValidateRequiredFields(true);
        // Filtering is on from the start, so cdsFilterRecord decides which lines are visible and
        // the grid can show fewer rows than strLines holds.
        d.SetFiltered(true);
        d.OnFilterRecord = vcl::Method(&Self, &TStdBudgetEditorForm::cdsFilterRecord);
        d.AfterPost = vcl::Method(&Self, &TStdBudgetEditorForm::cdsAfterPost);
    });
    // The data set is taken by value when the call is made, so it must already be created. Name is
    // the component's name and FieldName the column: cdsID reads ID.
    auto largeint = [&](TNDataSet* DataSet, const char* Name, const char* FieldName,
                        vcl::TLargeintField** Field) -> vcl::TLargeintField& {
        return b.Create<vcl::TLargeintField>(&Self, nullptr, Name, Field, [&](vcl::TLargeintField& f) {
            f.SetFieldName(FieldName);
            f.SetDataSet(DataSet);
        });
    };
    largeint(Self.cds, "cdsID", "ID", &Self.cdsID);
    largeint(Self.cds, "cdsVERSION", "VERSION", &Self.cdsVERSION).SetDisplayLabel("Версия");
    // The handler supplies the displayed text, while the field's value stays the numeric id. Code
    // that needs the id should read the value, not the text.
    largeint(Self.cds, "cdsBUDGET_ID", "BUDGET_ID", &Self.cdsBUDGET_ID).OnGetText =
        vcl::Method(&Self, &TStdBudgetEditorForm::cdsBUDGET_IDGetText);
    largeint(Self.cds, "cdsANAL_KIND", "ANAL_KIND", &Self.cdsANAL_KIND);
    b.Create<vcl::TDataSource>(&Self, nullptr, "DataSource", &Self.DataSource,
                               [&](vcl::TDataSource& s) { s.SetDataSet(Self.cds); });
    b.Create<TNDataSet>(&Self, nullptr, "cdsPlanTermRef", &Self.cdsPlanTermRef, [&](TNDataSet& d) {
        // The form can be built without the expense module or its PlanTerm store. The data set
        // then has no store, yet its four fields are still created and attached, so their members
        // can be used without a null check but the data set cannot be opened on that basis.
        if (ExpenseDM && ExpenseDM->PlanTerm) {
            d.SetDataStore(ExpenseDM->PlanTerm);
            // Terms are ordered by their start, and those with an equal start by ID, which keeps
            // the order stable.
            d.SetIndexFields("TERM_START;ID");
        }
    });
    largeint(Self.cdsPlanTermRef, "cdsPlanTermRefID", "ID", &Self.cdsPlanTermRefID);
    largeint(Self.cdsPlanTermRef, "cdsPlanTermRefTERM", "TERM", &Self.cdsPlanTermRefTERM);
    b.Create<vcl::TDateTimeField>(&Self, nullptr, "cdsPlanTermRefTERM_START", &Self.cdsPlanTermRefTERM_START,
                                  [&](vcl::TDateTimeField& f) {
                                      f.SetFieldName("TERM_START");
                                      f.SetDataSet(Self.cdsPlanTermRef);
                                  });
    b.Create<vcl::TWideStringField>(&Self, nullptr, "cdsPlanTermRefCAPTION", &Self.cdsPlanTermRefCAPTION,
                                    [&](vcl::TWideStringField& f) {
                                        f.SetFieldName("CAPTION");
                                        f.SetSize(100);
                                        f.SetDataSet(Self.cdsPlanTermRef);
                                    });

    // ---- Grid ----
    b.Create<ril::TNDBGrid>(&Self, Self.PanelGrid, "Grid", &Self.Grid, [&](ril::TNDBGrid& g) {
        g.SetAlign(vcl::alClient);
        g.SetDataSource(Self.DataSource);
        // One footer row, whose contents are supplied through GridGetFooterParams bound below.
        g.SetFooterRowCount(1);
        // With dgCancelOnExit a newly inserted line that was left untouched is dropped when the
        // focus leaves the grid instead of being posted. dgConfirmDelete asks before the grid
        // itself deletes a row.
        g.SetOptions({ehlib::dgEditing, ehlib::dgTitles, ehlib::dgColumnResize, ehlib::dgColLines,
                      ehlib::dgRowLines, ehlib::dgAlwaysShowSelection, ehlib::dgConfirmDelete,
                      ehlib::dgCancelOnExit});
        // Both incremental search options are on: typing in a cell looks for a value rather than
        // starting to edit it.
        g.SetOptionsEh({ehlib::dghFixed3D, ehlib::dghHighlightFocus, ehlib::dghMultiSortMarking,
                        ehlib::dghTraceColSizing, ehlib::dghIncSearch, ehlib::dghPreferIncSearch,
                        ehlib::dghColumnResize, ehlib::dghColumnMove, ehlib::dghHotTrack});
        g.SetMainIndex("ID");
    });
    b.Create<vcl::TLabel>(&Self, Self.PanelGrid, "lblRefreshLink", &Self.lblRefreshLink, [&](vcl::TLabel& c) {
        c.SetCaption("Запросить данные");
        // The link starts hidden; a click on it goes to lblRefreshLinkClick.
        c.SetVisible(false);
        c.OnClick = vcl::Method(&Self, &TStdBudgetEditorForm::lblRefreshLinkClick);
    });

    // ---- Menus ----
    b.Create<vcl::TPopupMenu>(&Self, nullptr, "mnuSetup", &Self.mnuSetup);
    // The caption is set after the action because assigning the action copies its caption. In the
    // reverse order the item would read "Настроить" without the dots.
    b.Create<vcl::TMenuItem>(&Self, Self.mnuSetup, "miSetup", &Self.miSetup, [&](vcl::TMenuItem& m) {
        m.SetAction(Self.SetupAction);
        m.SetCaption("Настроить..");
    });
    b.Create<vcl::TMenuItem>(&Self, Self.mnuSetup, "miRestore", &Self.miRestore,
                             [](vcl::TMenuItem& m) { m.SetCaption("Восстановить"); });
    b.Create<vcl::TPopupMenu>(&Self, nullptr, "mnuShowDoc", &Self.mnuShowDoc);
    // A null Action makes a separator, since a menu item with the caption "-" is drawn as a line.
    auto item = [&](const char* Name, vcl::TMenuItem** Field, TAction* Action) {
        b.Create<vcl::TMenuItem>(&Self, Self.mnuShowDoc, Name, Field, [&](vcl::TMenuItem& m) {
            if (Action)
                m.SetAction(Action);
            else
                m.SetCaption("-");
        });
    };
    item("MenuItem4", &Self.MenuItem4, Self.ShowOneBLineDocAction);
    item("MenuItem5", &Self.MenuItem5, Self.ShowAllDocumentsAction);
    // Separates the two document items above from the two items of the Mem actions below.
    item("MenuItem6", &Self.MenuItem6, nullptr);
    item("MenuItem7", &Self.MenuItem7, Self.ShowOneBLineMemAction);
    item("MenuItem8", &Self.MenuItem8, Self.ShowAllBLineMemAction);

    // ---- Drill-down, reference and code-change handlers ----
    using F = TStdBudgetEditorForm;
    Self.ShowOneBLineDocAction->OnExecute = vcl::Method(&Self, &F::ShowOneBLineDocActionExecute);
    // The one-line and the all-lines document actions share this update handler, so a change to
    // its rule affects both. The two Mem actions below share ShowOneBLineMemActionUpdate in the
    // same way.
    Self.ShowOneBLineDocAction->OnUpdate = vcl::Method(&Self, &F::ShowBLineDocActionUpdate);
    Self.ShowAllDocumentsAction->OnExecute = vcl::Method(&Self, &F::ShowAllDocumentsActionExecute);
    Self.ShowAllDocumentsAction->OnUpdate = vcl::Method(&Self, &F::ShowBLineDocActionUpdate);
    Self.ShowOneBLineMemAction->OnExecute = vcl::Method(&Self, &F::ShowOneBLineMemActionExecute);
    Self.ShowOneBLineMemAction->OnUpdate = vcl::Method(&Self, &F::ShowOneBLineMemActionUpdate);
    Self.ShowAllBLineMemAction->OnExecute = vcl::Method(&Self, &F::ShowAllBLineMemActionExecute);
    Self.ShowAllBLineMemAction->OnUpdate = vcl::Method(&Self, &F::ShowOneBLineMemActionUpdate);
    // Runs just before the menu opens, the last point at which its items can be adjusted.
    Self.mnuShowDoc->OnPopup = vcl::Method(&Self, &F::mnuShowDocPopup);
    // No popup menu is assigned to the grid here, so a right click is left to this handler.
    Self.Grid->OnContextPopup = vcl::Method(&Self, &F::GridContextPopup);
    Self.actReferenceSelect->OnExecute = vcl::Method(&Self, &F::actReferenceSelectExecute);
    // OKButton is linked to this action and follows the state set by the handler.
    Self.actReferenceSelect->OnUpdate = vcl::Method(&Self, &F::actReferenceSelectUpdate);
    Self.ChangeCodesAction->OnExecute = vcl::Method(&Self, &F::ChangeCodesActionExecute);
    Self.ChangeCodesAction->OnUpdate = vcl::Method(&Self, &F::ChangeCodesActionUpdate);
    Self.ChangeCodesAction->SetImageIndex(35);
    Self.Grid->OnColEnter = vcl::Method(&Self, &F::GridColEnter);
    Self.Grid->OnGetFooterParams = vcl::Method(&Self, &F::GridGetFooterParams);
    Self.Grid->OnGetCellParams = vcl::Method(&Self, &F::GridGetCellParams);
    // GridGetCellParams supplies a cell's look before it is painted, while this handler takes part
    // in the painting itself.
    Self.Grid->OnDrawColumnCell = vcl::Method(&Self, &F::GridDrawColumnCell);
    Self.Grid->OnKeyDown = vcl::Method(&Self, &F::GridKeyDown);
    Self.Grid->OnGetSortField = vcl::Method(&Self, &F::GridGetSortField);
    Self.actClose->OnExecute = vcl::Method(&Self, &F::actCloseExecute);
    Self.actCopyGrid->OnExecute = vcl::Method(&Self, &F::actCopyGridExecute);
    Self.actCopyGrid->OnUpdate = vcl::Method(&Self, &F::actCopyGridUpdate);
    // GroupButton has no action, hence the handler on the button's own click.
    Self.GroupButton->OnClick = vcl::Method(&Self, &F::GroupButtonClick);
    Self.miRestore->OnClick = vcl::Method(&Self, &F::miRestoreClick);
    Self.NewAction->OnExecute = vcl::Method(&Self, &F::NewActionExecute);
    Self.EditAction->OnExecute = vcl::Method(&Self, &F::EditActionExecute);
    Self.XMLLineAction->OnExecute = vcl::Method(&Self, &F::XMLLineActionExecute);
    // A double click has its own handler and is not linked to EditAction here, so disabling that
    // action does not by itself stop it.
    Self.Grid->OnDblClick = vcl::Method(&Self, &F::GridDblClick);
    // Set on the actions after the buttons were linked; the linked buttons pick the images up from
    // their actions.
    Self.NewAction->SetImageIndex(2);
    Self.EditAction->SetImageIndex(1);
    Self.NewCopyAction->SetImageIndex(10);
}

}  // namespace mub2
