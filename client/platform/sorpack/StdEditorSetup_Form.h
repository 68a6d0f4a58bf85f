// Tfrm_StdEditorSetup: the base of the setup dialogs of the editors that show lines in a grid under a
// category tree. The dialog holds what the editor's user may set and what the editor reads back:
//  - the auto-load level: the tree level from which the editor loads a node's lines by itself. The
//    editor gives the default (SetDefaultAutoLoadLevel, 0 unless given); a level the user chose
//    (SetAutoLoadLevel) takes its place, and AutoLoadLevel answers the one in force;
//  - the available categories: every category the editor can group by, whether its tree shows it
//    or not, in the editor's order (SetAvailableCategories copies them);
//  - the group mode and the grouping fields (the fields the server groups lines by while the mode
//    is on);
//  - its own field list: fields the editor offers beside the aggregate fields it hands to Init.
// Init binds the dialog to the editor: its tree, its grid, the registry key of the editor's
// settings, the fields (";"-text, which become the dialog's field list), the root category and the
// setup modes, the pages of the dialog that the editor offers (TEditorSetupModes; the pages of the
// other modes have no tab).
//
// The grid page (Tfr_GridSetupList) decides which columns the user may show or hide, asking the
// editor through its events: OnCanColumnBeVisible and OnCanColumnBeInvisible (true without a
// handler) and OnCheckColumnVisible (which may turn a visibility it is given off).
// CanVisibleChanged is the editor's notice that these answers may have changed (its mode did):
// every column of the grid then shows as its own visibility flag (ril::TNColumn::ColumnVisible) and
// OnCheckColumnVisible say.
//
// Settings and controls. The dialog holds its settings (the auto-load level the user chose, the
// grid's visible columns, the tree's shown categories, the grouping fields, the group mode) apart
// from its controls (the level's edit and the check lists of its three pages), and apart from the
// editor's grid and tree, which take the settings only when they are applied:
//  - InternalLoadFromControls(Value): the columns and categories settings from the editor's grid
//    (the columns whose own visibility flag is on) and tree (its categories); with Value they
//    become the defaults too. Init runs it with Value on, before it loads the stored settings;
//  - Restore: the controls from the settings (the level's edit, then Change of each page, which
//    fills its check list from the settings);
//  - Apply: the settings from the controls (a column the grid page may not show or hide keeps its
//    state), then the settings to the grid (ColumnVisible and Visible of every column) and the tree
//    (the available categories that are shown, in their order; the tree refreshes when the editor
//    says), and the settings are saved;
//  - RestoreDefaults: the columns and categories of the defaults, no level of the user's, then
//    Restore; the grouping stays;
//  - Execute: Restore, then the dialog modally; true when the user confirmed (mrOk). Nothing is
//    applied: the caller applies;
//  - GetFormParams / SetFormParams: the settings as name=value entries AutoLoadLevel (the user's
//    level, -1 none), Columns, Categories and GroupFields (";"-lists); SetFormParams reads what the
//    list has and keeps the rest; a level that is no number counts as none;
//  - SaveParams / LoadParams: GetFormParams / SetFormParams under RegistryKey() + "\Setup" in the
//    settings store (ril::SettingsStore); Init loads them (with a registry key) and applies what it
//    found, Apply saves them.
// Descendants add their own settings in GetFormParams / SetFormParams (base first).
#pragma once

#include <functional>
#include <vector>

#include "mub_lib_rt/QvCategoryTree.h"
#include "rilpack/NDBGrid.h"
#include "rtl/Classes.h"
#include "vcl/CheckLst.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace sor {

using rtl::Integer;
using rtl::String;

// The setup modes: the pages of the dialog.
enum TEditorSetupMode {
    esmOther = 0,       // the auto-load level and other settings of the editor
    esmColumns = 1,     // the grid's columns
    esmCategories = 2,  // the tree's categories
    esmGroupping = 3,   // grouping of lines on the server
    esmProfiles = 4,    // named sets of these settings
};
using TEditorSetupModes = vcl::TSet<TEditorSetupMode>;

using TColumnTestEvent = std::function<bool(ril::TNColumn* Column)>;
using TColumnCheckEvent = std::function<void(ril::TNColumn* Column, bool& Vis)>;

class Tfrm_StdEditorSetup;

// The base of the dialog's pages: a check list that Change fills from the dialog's settings (the
// dialog is the page's owner) and that the dialog reads back when it applies.
class TSetupListFrame : public vcl::TFrame {
public:
    explicit TSetupListFrame(vcl::TComponent* AOwner) : vcl::TFrame(AOwner) {}

    vcl::TCheckListBox* List = nullptr;

    // The check list again from the dialog's settings.
    virtual void Change() = 0;
    // The names of the checked items, in order.
    std::vector<String> CheckedNames() const;

protected:
    void ReadResource() override;
    Tfrm_StdEditorSetup* Setup() const;
    // The list: one item per name, checked as Checked says.
    void Fill(const std::vector<String>& Names, const std::function<bool(const String&)>& Checked);
};

// The columns page: the grid's columns by field name, checked when visible.
class Tfr_GridSetupList : public TSetupListFrame {
public:
    explicit Tfr_GridSetupList(vcl::TComponent* AOwner) : TSetupListFrame(AOwner) {}
    void Change() override;

    ril::TNDBGrid* Grid() const { return FGrid; }
    void SetGrid(ril::TNDBGrid* Value);

    // The user may show / hide the column.
    bool CanColumnBeVisible(ril::TNColumn* Column) const;
    bool CanColumnBeInvisible(ril::TNColumn* Column) const;
    // See the unit's comment; nothing without a grid.
    void CanVisibleChanged();

    TColumnTestEvent OnCanColumnBeVisible;
    TColumnTestEvent OnCanColumnBeInvisible;
    TColumnCheckEvent OnCheckColumnVisible;

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    ril::TNDBGrid* FGrid = nullptr;
};

// The categories page: the available categories by key, checked when the tree shows them.
class Tfr_TreeSetupList : public TSetupListFrame {
public:
    explicit Tfr_TreeSetupList(vcl::TComponent* AOwner) : TSetupListFrame(AOwner) {}
    void Change() override;
};

// The grouping page: the available categories by key, checked when lines are grouped by them.
class Tfr_GrouppingSetup : public TSetupListFrame {
public:
    explicit Tfr_GrouppingSetup(vcl::TComponent* AOwner) : TSetupListFrame(AOwner) {}
    void Change() override;
};

class Tfrm_StdEditorSetup : public vcl::TForm {
public:
    explicit Tfrm_StdEditorSetup(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}

    // Published components.
    vcl::TPageControl* PageControl = nullptr;
    vcl::TTabSheet* tbsOther = nullptr;
    vcl::TTabSheet* tbsGrid = nullptr;
    vcl::TTabSheet* tbsCategories = nullptr;
    vcl::TTabSheet* tbsGroupping = nullptr;
    vcl::TPanel* pnlAutoLoadLevel = nullptr;  // hidden by pick lists, which load at their first showing
    vcl::TLabel* lblAutoLoadLevel = nullptr;
    vcl::TEdit* edtAutoLoadLevel = nullptr;
    Tfr_GridSetupList* fr_GridSetupList = nullptr;
    Tfr_TreeSetupList* fr_TreeSetupList = nullptr;
    Tfr_GrouppingSetup* fr_GrouppingSetup = nullptr;
    vcl::TButton* OKButton = nullptr;
    vcl::TButton* btnCancel = nullptr;

    virtual void Init(qv::TQvCategoryTree* Tree, ril::TNDBGrid* Grid, const String& RegistryKey,
                      const String& Fields, const String& RootCategory, TEditorSetupModes Modes);

    Integer DefaultAutoLoadLevel() const { return FDefaultAutoLoadLevel; }
    void SetDefaultAutoLoadLevel(Integer Level);
    // The user's level; below 0 takes it away (the default is in force again).
    void SetAutoLoadLevel(Integer Level);
    Integer AutoLoadLevel() const { return FAutoLoadLevel >= 0 ? FAutoLoadLevel : FDefaultAutoLoadLevel; }

    void SetAvailableCategories(const qv::TQvCategories& Categories);
    const std::vector<qv::TQvCategory>& AvailableCategories() const { return FAvailableCategories; }

    bool GroupMode() const { return FGroupMode; }
    virtual void SetGroupMode(bool Value);
    rtl::TStringList& GroupFields() { return FGroupFields; }
    const rtl::TStringList& GroupFields() const { return FGroupFields; }

    // The dialog's field list (";"-delimited).
    rtl::TStringList& FieldList() { return FFieldList; }
    const rtl::TStringList& FieldList() const { return FFieldList; }

    // ---- Settings (see above) ----
    virtual bool Execute();
    virtual void Apply();
    virtual void Restore();
    virtual void RestoreDefaults();
    virtual void InternalLoadFromControls(bool Value);
    virtual void GetFormParams(rtl::TStrings& Params);
    virtual void SetFormParams(const rtl::TStrings& Params);
    void SaveParams();
    // False when nothing is stored (the settings stay as they are).
    bool LoadParams();
    // The visible columns (field names, in grid order) and the shown categories (keys) as set.
    const std::vector<String>& VisibleColumns() const { return FVisibleColumns; }
    const std::vector<String>& ShownCategories() const { return FShownCategories; }
    // The user's level; -1 when none was chosen.
    Integer UserAutoLoadLevel() const { return FAutoLoadLevel; }

    // The handler of OnShow.
    virtual void FormShow(rtl::TObject* Sender);

    // What Init was given.
    qv::TQvCategoryTree* Tree() const { return FTree; }
    ril::TNDBGrid* Grid() const { return FGrid; }
    const String& RegistryKey() const { return FRegistryKey; }
    const String& RootCategory() const { return FRootCategory; }
    TEditorSetupModes Modes() const { return FModes; }

protected:
    void ReadResource() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    qv::TQvCategoryTree* FTree = nullptr;
    ril::TNDBGrid* FGrid = nullptr;
    String FRegistryKey;
    String FRootCategory;
    TEditorSetupModes FModes;
    Integer FDefaultAutoLoadLevel = 0;
    Integer FAutoLoadLevel = -1;
    std::vector<qv::TQvCategory> FAvailableCategories;
    bool FGroupMode = false;
    rtl::TStringList FGroupFields;
    rtl::TStringList FFieldList;
    std::vector<String> FVisibleColumns;
    std::vector<String> FShownCategories;
    std::vector<String> FDefaultColumns;
    std::vector<String> FDefaultCategories;
};

// The resource of Tfrm_StdEditorSetup; descendants' resources call it first.
void Tfrm_StdEditorSetup_Resource(Tfrm_StdEditorSetup& Self);

}  // namespace sor
