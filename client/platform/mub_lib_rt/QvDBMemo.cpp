#include "mub_lib_rt/QvDBMemo.h"

namespace qv {

TQvDBMemo::TQvDBMemo(vcl::TComponent* AOwner) : vcl::TMemo(AOwner) {
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { UpdateData(); };
}

TQvDBMemo::~TQvDBMemo() {
    Destroying();
    FDataLink.OnDataChange = nullptr;
    FDataLink.OnUpdateData = nullptr;
    FDataLink.SetDataSource(nullptr);
}

void TQvDBMemo::SetDataSource(vcl::TDataSource* Value) {
    FDataLink.SetDataSource(Value);
    DataChange();
}

void TQvDBMemo::DataChange() {
    if (IsDestroying()) return;
    const vcl::TField* field = Field();
    SetText(field ? field->AsString() : String());
}

void TQvDBMemo::UpdateData() {
    vcl::TField* field = Field();
    if (!field || !Modified() || ReadOnly() || !FDataLink.Edit()) return;
    const String typed = Text();
    SetModified(false);
    field->SetAsString(typed);
}

void TQvDBMemo::DoExit() {
    UpdateData();
    vcl::TMemo::DoExit();
}

}  // namespace qv
