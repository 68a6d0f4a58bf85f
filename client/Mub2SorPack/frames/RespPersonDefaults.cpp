/*
 * Finds the fields behind person edits and other bound controls, and writes to them without
 * disturbing an edit already under way. SetDefRespPerson joins the parts: PersonNameField tells
 * whether a person is already there, the organisation module supplies the ID, and SetFieldPosted
 * stores it. Missing sources and fields mostly come back as nullptr, while a missing organisation
 * module or a field without a data set fails an assertion.
 */
#include "Mub2SorPack/frames/RespPersonDefaults.h"

#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/core/MubUtils.h"
#include "sorpack/RefEdit.h"
#include "vcl/DB.h"

namespace mub2 {

namespace {

bool Editing(const vcl::TDataSet& DataSet) {
    return DataSet.State() == vcl::dsEdit || DataSet.State() == vcl::dsInsert;
}

vcl::TField* FieldOfSource(const vcl::TDataSource* Source, const String& FieldName) {
    vcl::TDataSet* dataSet = Source ? Source->DataSet() : nullptr;
    return dataSet && !FieldName.empty() ? dataSet->FindField(FieldName) : nullptr;
}

}  // namespace

String PickedPersonID(const sor::TCustomReferenceEdit& Edit) {
    const hostapi::IReferencePtr& reference = Edit.Reference();
    return reference ? rtl::VarToStr(reference->GetFieldValue("ID")) : String();
}

vcl::TField* PersonNameField(const sor::TExDBReferenceEdit& Edit) {
    // When this falls back to the id field, SetDefRespPerson's test for an existing person looks
    // at the id itself.
    if (vcl::TField* name = Edit.AlterField()) return name;
    return Edit.Field();
}

vcl::TField* BoundField(rtl::TObject* Control) {
    rtl::TObject* source = nullptr;
    rtl::Variant name;
    if (!getPropValue(Control, "DataSource", source) || !getPropValue(Control, "DataField", name))
        return nullptr;
    // A source of another type becomes nullptr in the cast, which FieldOfSource accepts.
    return FieldOfSource(dynamic_cast<vcl::TDataSource*>(source), rtl::VarToStr(name));
}

void SetFieldPosted(vcl::TField& Field, const rtl::Variant& Value) {
    vcl::TDataSet* dataSet = Field.DataSet();
    rtl::Assert(dataSet != nullptr, "Поле " + Field.FieldName() + " не принадлежит набору данных");
    // Remembered before Edit changes the state: a record the caller is already editing must not be
    // posted halfway through.
    const bool wasEditing = Editing(*dataSet);
    if (!wasEditing) dataSet->Edit();
    Field.SetValue(Value);
    if (!wasEditing) dataSet->Post();
}

void EditDataSource(vcl::TDataSource* DataSource) {
    vcl::TDataSet* dataSet = DataSource ? DataSource->DataSet() : nullptr;
    if (dataSet && !Editing(*dataSet)) dataSet->Edit();
}

void BindOptionalControl(vcl::TControl& Control, vcl::TControl* Label, const vcl::TField* Field) {
    SetObjectsProperty(&Control, "DataField", rtl::Variant(Field ? Field->FieldName() : String()));
    const bool given = Field != nullptr;
    Control.SetVisible(given);
    Control.SetEnabled(given);
    // Reads the state back from the control, so the tab stop follows what it reports.
    SetObjectsProperty(&Control, "TabStop", rtl::Variant(Control.Enabled()));
    if (Label) Label->SetVisible(Control.Visible());
}

Int64 SetDefRespPerson(sor::TExDBReferenceEdit& Edit, Int64 OrgID, Int64 AppointmentID) {
    vcl::TField* idField = Edit.Field();
    const vcl::TField* nameField = PersonNameField(Edit);
    if (!idField || (nameField && !nameField->IsNull())) return 0;
    rtl::Assert(MUB2StdDM != nullptr, "Нет модуля организаций");
    // The values must stand in the order of the field names: ORG_ID first, then APPOINTMENT_ID.
    const rtl::Variant found = MUB2StdDM->cds_Respperson_->Lookup(
        "ORG_ID;APPOINTMENT_ID", rtl::VarArrayOf({rtl::Variant(OrgID), rtl::Variant(AppointmentID)}), "ID");
    const Int64 id = found.IsNull() ? 0 : found.AsInt64();
    if (id <= 0) return 0;
    SetFieldPosted(*idField, rtl::Variant(id));
    return id;
}

}  // namespace mub2
