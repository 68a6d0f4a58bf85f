/*
 * Keeps a check box and one field in step: the link's callback sets the state without a click, and
 * a user's click runs the other way, through edit mode, the toggle and the field's text.
 */
#include "vcl/DBCheckBox.h"

namespace vcl {

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TCheckBox(AOwner) {
    FDataLink.OnDataChange = [this] { DataChange(); };
}

TDBCheckBox::~TDBCheckBox() {
    Destroying();
    FDataLink.OnDataChange = nullptr;
    FDataLink.SetDataSource(nullptr);
}

void TDBCheckBox::SetDataSource(TDataSource* Value) {
    FDataLink.SetDataSource(Value);
    DataChange();
}

void TDBCheckBox::DataChange() {
    const TField* field = Field();
    if (!field) return;
    const String text = field->IsNull() ? String() : field->AsString();
    SetStateWithoutClick(text == FValueChecked || text == "1" ? cbChecked : cbUnchecked);
}

void TDBCheckBox::UserClick() {
    if (FReadOnly || !CanInteract()) return;
    TField* field = Field();
    if (!field) {
        TCheckBox::UserClick();
        return;
    }
    // A refused edit returns before the toggle, so the box keeps the state it had.
    if (!field->CanModify() || !FDataLink.Edit()) return;
    TCheckBox::UserClick();
    field->SetText(Checked() ? FValueChecked : FValueUnchecked);
}

}  // namespace vcl
