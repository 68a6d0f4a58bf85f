#include "sorpack/StdEditorSetup_Form.h"

#include "vcl/Builder.h"

namespace sor {

// ---- Tfr_GridSetupList ----

void Tfr_GridSetupList::SetGrid(ril::TNDBGrid* Value) {
    SetReference(FGrid, Value);
}

void Tfr_GridSetupList::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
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
        if (OnCheckColumnVisible) OnCheckColumnVisible(column, visible);
        column->SetVisible(visible);
    }
}

// ---- Tfrm_StdEditorSetup ----

void Tfrm_StdEditorSetup_Resource(Tfrm_StdEditorSetup& Self) {
    vcl::TBuilder b(Self);
    Self.SetCaption("Настройка");
    Self.SetClientWidth(480);
    Self.SetClientHeight(400);
    b.Create<vcl::TPageControl>(&Self, &Self, "PageControl", &Self.PageControl,
                                [](vcl::TPageControl& c) { c.SetAlign(vcl::alClient); });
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
    Self.FieldList().SetDelimiter(';');
    Self.FieldList().SetStrictDelimiter(true);
    Self.GroupFields().SetDelimiter(';');
    Self.GroupFields().SetStrictDelimiter(true);
}

void Tfrm_StdEditorSetup::ReadResource() {
    Tfrm_StdEditorSetup_Resource(*this);
}

void Tfrm_StdEditorSetup::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    if (Operation == vcl::opRemove) {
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
    if (fr_GridSetupList) fr_GridSetupList->SetGrid(Grid);
    const std::pair<vcl::TTabSheet*, TEditorSetupMode> pages[] = {{tbsOther, esmOther},
                                                                  {tbsGrid, esmColumns},
                                                                  {tbsCategories, esmCategories},
                                                                  {tbsGroupping, esmGroupping}};
    for (const auto& [page, mode] : pages)
        if (page) page->SetTabVisible(Modes.Contains(mode));
}

void Tfrm_StdEditorSetup::SetDefaultAutoLoadLevel(Integer Level) {
    FDefaultAutoLoadLevel = Level;
}

void Tfrm_StdEditorSetup::SetAutoLoadLevel(Integer Level) {
    FAutoLoadLevel = Level < 0 ? -1 : Level;
}

void Tfrm_StdEditorSetup::SetAvailableCategories(const qv::TQvCategories& Categories) {
    FAvailableCategories = Categories.List();
}

void Tfrm_StdEditorSetup::SetGroupMode(bool Value) {
    FGroupMode = Value;
}

}  // namespace sor
