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
#pragma once

#include <functional>
#include <vector>

#include "mub_lib_rt/QvCategoryTree.h"
#include "rilpack/NDBGrid.h"
#include "rtl/Classes.h"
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

class Tfr_GridSetupList : public vcl::TFrame {
public:
    explicit Tfr_GridSetupList(vcl::TComponent* AOwner) : vcl::TFrame(AOwner) {}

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
};

// The resource of Tfrm_StdEditorSetup; descendants' resources call it first.
void Tfrm_StdEditorSetup_Resource(Tfrm_StdEditorSetup& Self);

}  // namespace sor
