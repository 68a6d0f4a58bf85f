/*
 * Carries a date both ways between a data field and the edit's text. The link's data change shows
 * the field, while leaving the edit or the link's update request runs UpdateData, which writes
 * only a modified text.
 */
#include "rilpack/NDBDateEdit.h"

#include "rtl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace ril {

namespace {

void RegisterNDBDateEditProps() {
    vcl::RegisterPropInfo(vcl::ObjectProp<TNDBDateEdit, vcl::TDataSource>(
        "DataSource", [](TNDBDateEdit& e) { return e.DataSource(); },
        [](TNDBDateEdit& e, vcl::TDataSource* v) { e.SetDataSource(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TNDBDateEdit>(
        "DataField", [](TNDBDateEdit& e) { return e.DataField(); },
        [](TNDBDateEdit& e, const rtl::String& v) { e.SetDataField(v); }));
}

}  // namespace

TNDBDateEdit::TNDBDateEdit(vcl::TComponent* AOwner) : TNDateEdit(AOwner) {
    // The static initialiser runs once, at the first edit created, so the properties are not
    // registered again for later ones.
    static const bool registered = (RegisterNDBDateEditProps(), true);
    (void)registered;
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnUpdateData = [this] { UpdateData(); };
}

TNDBDateEdit::~TNDBDateEdit() {
    // Marked first, so that a data change caused by unbinding the link returns at once from
    // DataChange.
    Destroying();
    FDataLink.OnDataChange = nullptr;
    FDataLink.OnUpdateData = nullptr;
    FDataLink.SetDataSource(nullptr);
}

void TNDBDateEdit::SetDataSource(vcl::TDataSource* Value) {
    FDataLink.SetDataSource(Value);
    DataChange();
}

void TNDBDateEdit::DataChange() {
    if (IsDestroying()) return;
    const vcl::TField* field = Field();
    if (field && !field->IsNull())
        SetDate(field->AsDateTime());
    else
        SetText(rtl::String());
}

void TNDBDateEdit::UpdateData() {
    vcl::TField* field = Field();
    if (!field || ReadOnly() || !Modified()) return;
    // Read before Edit, so that a text that is no date raises while the data set is still
    // browsing.
    const rtl::TDateTime date = Date();  // raises for a text that is no date
    if (!FDataLink.Edit()) return;
    SetModified(false);
    if (date == 0)
        field->Clear();
    else
        field->SetAsDateTime(date);
}

void TNDBDateEdit::DoExit() {
    TNDateEdit::DoExit();
    UpdateData();
}

}  // namespace ril
