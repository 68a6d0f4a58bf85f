// What the cheque frames and the responsible-persons frame share about the persons they bind: the
// person picked in a person edit, the field that holds the person's name, writing a field of a
// document that may be browsing, the controls bound to optional fields, and the default
// responsible persons of an organisation.
//
// A person edit (sor::TExDBReferenceEdit on the host reference RESPPERSON) binds the person's id
// (DataField) and name (AlterDataField) of the document's data set.
#pragma once

#include <functional>

#include "rtl/Variant.h"

namespace vcl {
class TControl;
class TDataSource;
class TField;
}  // namespace vcl

namespace sor {
class TCustomReferenceEdit;
class TExDBReferenceEdit;
}  // namespace sor

namespace mub2 {

using rtl::Int64;
using rtl::String;

// The ID of the row picked in the edit's host reference, as text; empty when nothing was picked
// through the reference or the ID is Null.
String PickedPersonID(const sor::TCustomReferenceEdit& Edit);

// The field of the edit's data source that holds the person's name: the alternative field when the
// data set has it, else the id field (DataField); nullptr when it has neither.
vcl::TField* PersonNameField(const sor::TExDBReferenceEdit& Edit);

// The field named by the control's published DataField in the data set of its published DataSource;
// nullptr when the control has no such properties, no data source or data set, an empty name or a
// name the data set lacks.
vcl::TField* BoundField(rtl::TObject* Control);

// Writes Value into Field; a data set that is neither editing nor inserting is put into edit first
// and posted afterwards.
void SetFieldPosted(vcl::TField& Field, const rtl::Variant& Value);

// Puts the data set of the data source into edit when it is neither editing nor inserting.
void EditDataSource(vcl::TDataSource* DataSource);

// The control bound to an optional field (nullptr: not given): its published DataField becomes the
// field's name (empty without one); it is visible and enabled only with a field, its tab stop follows
// its enabled state, and its label (when given) is visible exactly when the control is.
void BindOptionalControl(vcl::TControl& Control, vcl::TControl* Label, const vcl::TField* Field);

// The default person of an organisation in an appointment, for a person edit: nothing when the edit
// has no id field or its name field (PersonNameField) already holds a person; else the ID of the
// organisation module's responsible person whose ORG_ID and APPOINTMENT_ID are the given ones (a
// lookup in cds_Respperson_; none or Null counts as 0) is written into the edit's id field
// (SetFieldPosted) when it is above 0. Answers the ID written, 0 when none was. The organisation
// module must be there (rtl::EAssertionFailed).
Int64 SetDefRespPerson(sor::TExDBReferenceEdit& Edit, Int64 OrgID, Int64 AppointmentID);

}  // namespace mub2
