/*
 * Keeps an editor's column, category, grouping and auto-load settings and moves them between check
 * lists, the settings store and the editor's grid and tree. Init takes the current state as
 * defaults, loads stored values over it, fills the controls and, if anything was stored, applies
 * it. Apply works from the controls and not from the settings, so Restore has to run before it
 * whenever the settings were changed in code. The pages hold no settings of their own: they reach
 * the dialog through their owner and read its lists. Available categories must be set before Init,
 * or stored categories match nothing.
 */
#include "sorpack/StdEditorSetup_Form.h"

#include <algorithm>

#include "rilpack/Params.h"
#include "vcl/Builder.h"

namespace sor {

namespace {

bool Contains(const std::vector<String>& List, const String& Name) {
    return std::find(List.begin(), List.end(), Name) != List.end();
}

// Makes the text that Split takes apart: ID and NAME become "ID;NAME". An item must not contain a
// semicolon itself, or it comes back as two.
String Joined(const std::vector<String>& List) {
    String text;
    for (const String& item : List) text += (text.empty() ? "" : ";") + item;
    return text;
}

std::vector<String> Split(const String& Text) {
    std::vector<String> list;
    rtl::TStringList names;
    names.SetDelimiter(';');
    // Strict mode makes the semicolon the sole separator, so a name with a space stays whole:
    // "A;;B C" gives A and B C, the empty part being dropped below.
    names.SetStrictDelimiter(true);
    names.SetDelimitedText(Text);
    for (Integer i = 0; i < names.Count(); ++i)
        if (!names[i].empty()) list.push_back(names[i]);
    return list;
}

}  // namespace

// ---- TSetupListFrame ----

void TSetupListFrame::ReadResource() {
    vcl::TBuilder b(*this);
    b.Create<vcl::TCheckListBox>(this, this, "List", &List,
                                 [](vcl::TCheckListBox& c) { c.SetAlign(vcl::alClient); });
}

// Null when the owner is not a setup dialog; the Change methods check for this and then leave
// every item unchecked or the list empty.
Tfrm_StdEditorSetup* TSetupListFrame::Setup() const {
    return dynamic_cast<Tfrm_StdEditorSetup*>(Owner());
}

void TSetupListFrame::Fill(const std::vector<String>& Names,
                           const std::function<bool(const String&)>& Checked) {
    List->Clear();
    for (const String& name : Names) {
        List->Items().Add(name);
        // The check goes to the last item, which is right only while the list appends new items; a
        // sorted list would mark the wrong one.
        List->SetChecked(List->Count() - 1, Checked(name));
    }
}

std::vector<String> TSetupListFrame::CheckedNames() const {
    std::vector<String> names;
    for (Integer i = 0; i < List->Count(); ++i)
        if (List->Checked(i)) names.push_back(List->Items()[i]);
    return names;
}

// ---- Tfr_GridSetupList ----

void Tfr_GridSetupList::Change() {
    const Tfrm_StdEditorSetup* setup = Setup();
    std::vector<String> names;
    // Hidden columns are listed too, since the user must be able to turn them on; without a grid
    // the list is empty.
    if (FGrid)
        for (Integer i = 0; i < FGrid->Columns().Count(); ++i) names.push_back(FGrid->Column(i)->FieldName());
    Fill(names, [&](const String& Name) { return setup && Contains(setup->VisibleColumns(), Name); });
}

void Tfr_GridSetupList::SetGrid(ril::TNDBGrid* Value) {
    SetReference(FGrid, Value);
}

void Tfr_GridSetupList::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    // The page does not own the grid, so the pointer is dropped when the grid goes away and later
    // calls see no grid.
    if (Operation == vcl::opRemove && AComponent == FGrid) FGrid = nullptr;
    vcl::TFrame::Notification(AComponent, Operation);
}

bool Tfr_GridSetupList::CanColumnBeVisible(ril::TNColumn* Column) const {
    return !OnCanColumnBeVisible || OnCanColumnBeVisible(Column);
}

bool Tfr_GridSetupList::CanColumnBeInvisible(ril::TNColumn* Column) const {
    return !OnCanColumnBeInvisible || OnCanColumnBeInvisible(Column);
}

void Tfr_GridSetupList::CanVisibleChanged() {
    if (!FGrid) return;
    for (Integer i = 0; i < FGrid->Columns().Count(); ++i) {
        ril::TNColumn* column = FGrid->Column(i);
        bool visible = column->ColumnVisible();
        // The handler gets the flag by reference and may change it. Only Visible is written
        // afterwards, so the column's own flag survives and the column can return once the handler
        // allows it.
        if (OnCheckColumnVisible) OnCheckColumnVisible(column, visible);
        column->SetVisible(visible);
    }
}

// ---- Tfr_TreeSetupList, Tfr_GrouppingSetup ----

namespace {

std::vector<String> CategoryKeys(const Tfrm_StdEditorSetup* Setup) {
    std::vector<String> keys;
    if (Setup)
        for (const qv::TQvCategory& c : Setup->AvailableCategories()) keys.push_back(c.Key);
    return keys;
}

}  // namespace

void Tfr_TreeSetupList::Change() {
    const Tfrm_StdEditorSetup* setup = Setup();
    Fill(CategoryKeys(setup),
         [&](const String& Key) { return setup && Contains(setup->ShownCategories(), Key); });
}

void Tfr_GrouppingSetup::Change() {
    const Tfrm_StdEditorSetup* setup = Setup();
    // Grouping fields are matched by category key, so a field that is no available category has no
    // item on this page.
    Fill(CategoryKeys(setup),
         [&](const String& Key) { return setup && setup->GroupFields().IndexOf(Key) >= 0; });
}

// ---- Tfrm_StdEditorSetup ----

void Tfrm_StdEditorSetup_Resource(Tfrm_StdEditorSetup& Self) {
    vcl::TBuilder b(Self);
    Self.SetCaption("Настройка");
    Self.SetClientWidth(480);
    Self.SetClientHeight(400);
    b.Create<vcl::TPageControl>(&Self, &Self, "PageControl", &Self.PageControl,
                                [](vcl::TPageControl& c) { c.SetAlign(vcl::alClient); });
    // Reads Self.PageControl at each call, so the page control has to exist before the first sheet
    // is made; the sheets in turn are parents of the controls below.
    auto sheet = [&](const char* Name, vcl::TTabSheet** Field, const char* Caption) {
        b.Create<vcl::TTabSheet>(&Self, Self.PageControl, Name, Field,
                                 [&](vcl::TTabSheet& c) { c.SetCaption(Caption); });
    };
    sheet("tbsOther", &Self.tbsOther, "Общие");
    sheet("tbsGrid", &Self.tbsGrid, "Колонки");
    sheet("tbsCategories", &Self.tbsCategories, "Категории");
    sheet("tbsGroupping", &Self.tbsGroupping, "Группировка");
    b.Create<vcl::TPanel>(&Self, Self.tbsOther, "pnlAutoLoadLevel", &Self.pnlAutoLoadLevel,
                          [](vcl::TPanel& c) {
                              c.SetAlign(vcl::alTop);
                              c.SetHeight(33);
                              c.SetBevelOuter(vcl::bvNone);
                          });
    b.Create<vcl::TLabel>(&Self, Self.pnlAutoLoadLevel, "lblAutoLoadLevel", &Self.lblAutoLoadLevel,
                          [](vcl::TLabel& c) {
                              c.SetBounds(8, 8, 220, 16);
                              c.SetCaption("Загружать строки с уровня дерева:");
                          });
    b.Create<vcl::TEdit>(&Self, Self.pnlAutoLoadLevel, "edtAutoLoadLevel", &Self.edtAutoLoadLevel,
                         [](vcl::TEdit& c) { c.SetBounds(236, 4, 49, 24); });
    b.Create<Tfr_GridSetupList>(&Self, Self.tbsGrid, "fr_GridSetupList", &Self.fr_GridSetupList,
                                [](Tfr_GridSetupList& c) { c.SetAlign(vcl::alClient); });
    b.Create<Tfr_TreeSetupList>(&Self, Self.tbsCategories, "fr_TreeSetupList", &Self.fr_TreeSetupList,
                                [](Tfr_TreeSetupList& c) { c.SetAlign(vcl::alClient); });
    b.Create<Tfr_GrouppingSetup>(&Self, Self.tbsGroupping, "fr_GrouppingSetup", &Self.fr_GrouppingSetup,
                                 [](Tfr_GrouppingSetup& c) { c.SetAlign(vcl::alClient); });
    b.Create<vcl::TButton>(&Self, &Self, "OKButton", &Self.OKButton, [](vcl::TButton& c) {
        c.SetCaption("OK");
        c.SetModalResult(vcl::mrOk);
        c.SetDefault(true);
    });
    b.Create<vcl::TButton>(&Self, &Self, "btnCancel", &Self.btnCancel, [](vcl::TButton& c) {
        c.SetCaption("Отмена");
        c.SetModalResult(vcl::mrCancel);
        c.SetCancel(true);
    });
    // Set before Init or Apply assigns delimited text, which would otherwise be split by the
    // list's default rules instead of at semicolons only.
    Self.FieldList().SetDelimiter(';');
    Self.FieldList().SetStrictDelimiter(true);
    Self.GroupFields().SetDelimiter(';');
    Self.GroupFields().SetStrictDelimiter(true);
    // FormShow is virtual, so a descendant's override runs without binding the event again.
    Self.OnShow = vcl::Method(&Self, &Tfrm_StdEditorSetup::FormShow);
}

void Tfrm_StdEditorSetup::ReadResource() {
    Tfrm_StdEditorSetup_Resource(*this);
}

void Tfrm_StdEditorSetup::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    if (Operation == vcl::opRemove) {
        // Tree and grid belong to the editor and may be destroyed before the dialog; the null
        // checks in the other methods rely on this reset.
        if (AComponent == FTree) FTree = nullptr;
        if (AComponent == FGrid) FGrid = nullptr;
    }
    vcl::TForm::Notification(AComponent, Operation);
}

void Tfrm_StdEditorSetup::Init(qv::TQvCategoryTree* Tree, ril::TNDBGrid* Grid, const String& RegistryKey,
                               const String& Fields, const String& RootCategory, TEditorSetupModes Modes) {
    SetReference(FTree, Tree);
    SetReference(FGrid, Grid);
    FRegistryKey = RegistryKey;
    FFieldList.SetDelimitedText(Fields);
    FRootCategory = RootCategory;
    FModes = Modes;
    // The page needs the grid before Restore below, because its Change lists the columns of its
    // own grid pointer.
    if (fr_GridSetupList) fr_GridSetupList->SetGrid(Grid);
    // esmProfiles has no page here, so including it in Modes shows no tab.
    const std::pair<vcl::TTabSheet*, TEditorSetupMode> pages[] = {{tbsOther, esmOther},
                                                                  {tbsGrid, esmColumns},
                                                                  {tbsCategories, esmCategories},
                                                                  {tbsGroupping, esmGroupping}};
    for (const auto& [page, mode] : pages)
        if (page) page->SetTabVisible(Modes.Contains(mode));
    // Must precede LoadParams: the defaults are to be what the editor started with, not what the
    // user stored earlier.
    InternalLoadFromControls(true);
    const bool stored = !FRegistryKey.empty() && LoadParams();
    Restore();
    // The user's stored settings take their place in the grid and the tree.
    if (stored) Apply();
}

bool Tfrm_StdEditorSetup::Execute() {
    // Refilling the controls discards edits left over from an earlier showing that was cancelled.
    Restore();
    return ShowModal() == vcl::mrOk;
}

void Tfrm_StdEditorSetup::InternalLoadFromControls(bool Value) {
    // Both lists are rebuilt from nothing, so without a grid or a tree the matching setting ends
    // up empty.
    FVisibleColumns.clear();
    if (FGrid)
        for (Integer i = 0; i < FGrid->Columns().Count(); ++i)
            if (FGrid->Column(i)->ColumnVisible()) FVisibleColumns.push_back(FGrid->Column(i)->FieldName());
    FShownCategories.clear();
    if (FTree)
        for (const qv::TQvCategory& c : FTree->Categories().List()) FShownCategories.push_back(c.Key);
    if (Value) {
        FDefaultColumns = FVisibleColumns;
        FDefaultCategories = FShownCategories;
    }
}

void Tfrm_StdEditorSetup::Restore() {
    // The edit is blank when the user chose no level, and Apply reads blank as -1 again, so the
    // default isn't turned into a user's choice.
    if (edtAutoLoadLevel)
        edtAutoLoadLevel->SetText(FAutoLoadLevel >= 0 ? rtl::IntToStr(FAutoLoadLevel) : String());
    for (TSetupListFrame* page :
         std::initializer_list<TSetupListFrame*>{fr_GridSetupList, fr_TreeSetupList, fr_GrouppingSetup})
        if (page) page->Change();
}

// Changes settings and controls only; the grid, the tree and the stored values keep their state
// until Apply.
void Tfrm_StdEditorSetup::RestoreDefaults() {
    FVisibleColumns = FDefaultColumns;
    FShownCategories = FDefaultCategories;
    FAutoLoadLevel = -1;
    Restore();
}

void Tfrm_StdEditorSetup::Apply() {
    // The settings from the controls.
    if (edtAutoLoadLevel) {
        const String level = rtl::Trim(edtAutoLoadLevel->Text());
        // Blank gives -1, " 3 " gives 3, and text that is no number keeps the present level. A
        // negative number also ends as -1, through SetAutoLoadLevel.
        SetAutoLoadLevel(level.empty() ? -1 : rtl::StrToIntDef(level, FAutoLoadLevel));
    }
    if (fr_GridSetupList && FGrid) {
        const std::vector<String> checked = fr_GridSetupList->CheckedNames();
        std::vector<String> visible;
        // Walking the grid's columns rather than the checked names keeps the result in grid order.
        for (Integer i = 0; i < FGrid->Columns().Count(); ++i) {
            ril::TNColumn* column = FGrid->Column(i);
            // The editor is asked only about a change. A hidden column that the user checks stays
            // hidden if CanColumnBeVisible refuses; right after Restore both lists agree, so no
            // question is asked.
            const bool was = Contains(FVisibleColumns, column->FieldName());
            bool show = Contains(checked, column->FieldName());
            if (show && !was && !fr_GridSetupList->CanColumnBeVisible(column)) show = false;
            if (!show && was && !fr_GridSetupList->CanColumnBeInvisible(column)) show = true;
            if (show) visible.push_back(column->FieldName());
        }
        FVisibleColumns = visible;
    }
    if (fr_TreeSetupList) {
        const std::vector<String> shown = fr_TreeSetupList->CheckedNames();
        // Unchecking every category is ignored while there are categories to choose from, so the
        // tree is not left without levels; the previous choice stays.
        if (!shown.empty() || FAvailableCategories.empty()) FShownCategories = shown;
    }
    if (fr_GrouppingSetup) FGroupFields.SetDelimitedText(Joined(fr_GrouppingSetup->CheckedNames()));
    // The settings to the grid and the tree.
    if (FGrid)
        for (Integer i = 0; i < FGrid->Columns().Count(); ++i) {
            ril::TNColumn* column = FGrid->Column(i);
            const bool visible = Contains(FVisibleColumns, column->FieldName());
            column->SetColumnVisible(visible);
            column->SetVisible(visible);
        }
    // The tree is rebuilt in the order of the available categories. If the editor gave none, there
    // is nothing to rebuild from and the tree is left alone.
    if (FTree && !FAvailableCategories.empty()) {
        FTree->Categories().Clear();
        for (const qv::TQvCategory& c : FAvailableCategories)
            if (Contains(FShownCategories, c.Key))
                FTree->AddCategory(c.Key, c.Caption, c.ImageIndex, c.GroupImageIndex);
    }
    if (!FRegistryKey.empty()) SaveParams();
}

// The names written here must match those SetFormParams looks up. The group mode is not among
// them, so it isn't stored.
void Tfrm_StdEditorSetup::GetFormParams(rtl::TStrings& Params) {
    Params.Add("AutoLoadLevel=" + rtl::IntToStr(FAutoLoadLevel));
    Params.Add("Columns=" + Joined(FVisibleColumns));
    Params.Add("Categories=" + Joined(FShownCategories));
    Params.Add("GroupFields=" + FGroupFields.DelimitedText());
}

void Tfrm_StdEditorSetup::SetFormParams(const rtl::TStrings& Params) {
    if (Params.IndexOfName("AutoLoadLevel") >= 0)
        SetAutoLoadLevel(rtl::StrToIntDef(Params.Values("AutoLoadLevel"), -1));
    // A missing entry keeps the columns, while an entry with an empty value hides them all.
    if (Params.IndexOfName("Columns") >= 0) FVisibleColumns = Split(Params.Values("Columns"));
    if (Params.IndexOfName("Categories") >= 0) {
        // Only categories the editor has; without any the tree keeps what it shows.
        std::vector<String> shown;
        // Stored keys match in any letter case, but the category's own spelling is kept because
        // Contains compares with ==: a stored "date" becomes "DATE" if that is the key. Repeated
        // keys are added once.
        for (const String& key : Split(Params.Values("Categories")))
            for (const qv::TQvCategory& c : FAvailableCategories)
                if (rtl::SameText(c.Key, key) && !Contains(shown, c.Key)) shown.push_back(c.Key);
        if (!shown.empty()) FShownCategories = shown;
    }
    if (Params.IndexOfName("GroupFields") >= 0) FGroupFields.SetDelimitedText(Params.Values("GroupFields"));
}

// GetFormParams is virtual, so entries added by a descendant are saved as well, each as a separate
// value under the key.
void Tfrm_StdEditorSetup::SaveParams() {
    rtl::TStringList params;
    GetFormParams(params);
    const String key = FRegistryKey + "\\Setup";
    ril::ISettingsStore& store = ril::SettingsStore();
    for (Integer i = 0; i < params.Count(); ++i)
        store.WriteValue(key, params.Names(i), params.ValueFromIndex(i));
}

bool Tfrm_StdEditorSetup::LoadParams() {
    const String key = FRegistryKey + "\\Setup";
    ril::ISettingsStore& store = ril::SettingsStore();
    rtl::TStringList params;
    for (const String& name : store.ValueNames(key)) {
        String value;
        // Values that can't be read are skipped; if none remain, the result is false and Init does
        // not apply anything.
        if (store.ReadValue(key, name, value)) params.Add(name + params.NameValueSeparator() + value);
    }
    if (params.Count() == 0) return false;
    SetFormParams(params);
    return true;
}

void Tfrm_StdEditorSetup::FormShow(rtl::TObject* Sender) {
    (void)Sender;
}

void Tfrm_StdEditorSetup::SetDefaultAutoLoadLevel(Integer Level) {
    FDefaultAutoLoadLevel = Level;
}

void Tfrm_StdEditorSetup::SetAutoLoadLevel(Integer Level) {
    // Any negative level becomes -1, so -7 and -1 are stored alike and "no choice" has a single
    // form.
    FAutoLoadLevel = Level < 0 ? -1 : Level;
}

void Tfrm_StdEditorSetup::SetAvailableCategories(const qv::TQvCategories& Categories) {
    // Neither the pages nor the tree are refreshed here; the new categories show after the next
    // Restore and Apply.
    FAvailableCategories = Categories.List();
}

void Tfrm_StdEditorSetup::SetGroupMode(bool Value) {
    // Records the mode only; the grouping fields are kept when it is turned off.
    FGroupMode = Value;
}

}  // namespace sor
