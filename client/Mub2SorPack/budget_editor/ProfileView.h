// ProfileView: TCoordinateForm, a panel that shows the coordinates of one profile as data-aware
// controls bound to a document's data source.
//
// The panel embeds the form of the host object that the profile names (its client object,
// GetProfileClientObject) and binds that form's controls by name: for a coordinate NAME the
// reference edit ref_<NAME> (sor::TDBReferenceEdit, or the extended sor::TExDBReferenceEdit), the
// label lbl_<NAME> and the check box chk_<NAME> (vcl::TDBCheckBox); a component of another class, or
// none, is passed over. Forms place the panel in their resource and set Profile, AlterProfile,
// DataSource and ReadOnly there.
//
// Binding (InitProfile), after OnPreInitProfile (which may still set AlterProfile), for each
// coordinate of Profile in the order of ORDER and NAME:
//  - ref_: DataSource, DataField := FIELD_NAME, RefName := REFERENCE, RefParams := REF_PARAMS, RefOnly;
//    KeyFieldName := REF_KEYFIELD and ResultFieldName := REF_FIELD ("CODE" for an empty one); a code
//    coordinate (TYPE 1) picks through OnCodeRefToEdit, a reference (TYPE 2, and TYPE 4, a reference
//    whose default may be a lookup) through OnRefToEdit, and both get the edit mask of the code type
//    their reference names (MakeCodeEditMask(GetCodeMask(REFERENCE), 'c', '_', false)); other types
//    keep the handler and mask their form has. ReadOnly := the panel's. An extended edit, when
//    AlterProfile has a row for the coordinate in BudgetDM.cds_AlterProfileCoord, shows that row's
//    COORDINATE_NAME (its alternative field, from the same data source) and takes its FIELD_NAME as
//    ResultFieldName;
//  - lbl_: caption CAPTION + ":";
//  - chk_: DataSource, DataField, caption CAPTION, ReadOnly and Enabled := not ReadOnly.
// The pass gives BudgetDM.cds_ProfileCoord back as it found it (the range it had, or none, and the
// record it was on), also when a control's error ends it. No binding without an embedded form.
//
// Life cycle. While the panel is read from its form's resource the setters only store their values
// (Profile also takes the profile's client-object name, _InitClientObjectName); Loaded takes the
// client-object name, embeds the object's form (sor::TNClientObjectPanel), binds, and clears the
// panel's border and bevels. Afterwards Profile and DataSource bind again when set; AlterProfile
// takes effect at the next binding. A client-object name, once set (by the resource or a profile),
// stays. ReadOnly set to a new value visits every data-aware reference edit and check box of the
// embedded form, bound or not; the same value again does nothing.
//
// A profile the profile module does not hold raises ril::ENError "Unknown profile: "<name>"" out of
// loading or the setter (the property keeps the value written); an empty Profile names no profile
// and asks nothing.
#pragma once

#include <functional>

#include "sorpack/NClientObjectPanel.h"
#include "sorpack/RefEdit.h"
#include "vcl/DB.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;
using rtl::Variant;

class TCoordinateForm : public sor::TNClientObjectPanel {
public:
    explicit TCoordinateForm(vcl::TComponent* AOwner) : sor::TNClientObjectPanel(AOwner) {}

    const String& Profile() const { return FProfile; }
    void SetProfile(const String& Value);
    const String& AlterProfile() const { return FAlterProfile; }
    void SetAlterProfile(const String& Value) { FAlterProfile = Value; }
    vcl::TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(vcl::TDataSource* Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    vcl::TNotifyEvent OnPreInitProfile;

    // The binding pass (see above).
    void InitProfile();
    // The panel takes the profile's client-object name when it has none yet.
    void _InitClientObjectName();

    // Pick handlers: CodeEditRefToEdit / EditRefToEdit with the same arguments.
    void OnCodeRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference);
    void OnRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference);

    // ---- Lookups over the embedded form (none without one) ----
    // Appends every component whose name begins with "ref_", in component order, whatever its class;
    // OnlyCodeType: only those whose coordinate (the name from its fifth character) has TYPE 1 in
    // Profile (a coordinate the profile lacks fails the profile module's assertion; a TYPE that is no
    // integer raises rtl::EConvertError).
    void GetRefEditComponents(std::vector<vcl::TComponent*>& List, bool OnlyCodeType);
    // The first "ref_" reference edit bound to the field: by its DataField text (IgnoreFieldInitialised)
    // or by the FieldName of the field it is bound to (an edit without one does not count); exact.
    sor::TDBReferenceEdit* FinRefEditComponent(const String& FieldName, bool IgnoreFieldInitialised);
    // "lbl_" + the coordinate name, when it is a label.
    vcl::TLabel* FindLabelComponent(const String& FieldName);
    // ReadOnly of the reference edit bound to the field (FinRefEditComponent without ignoring).
    void SetReadOnlyForReference(const String& FieldName, bool AReadOnly);
    // The coordinate whose "ref_" reference edit has that DataField; empty when none.
    String GetCoordName(const String& FieldName);
    // The TYPE of GetCoordName(FieldName) in Profile is cType (errors as GetRefEditComponents).
    bool IsProfileCoordSpecifiedType(const String& FieldName, Integer cType);

protected:
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    // The embedded form's component of that name; nullptr without a form.
    vcl::TComponent* FormComponent(const String& Name) const;
    Integer CoordType(const String& Coord) const;
    void BindCoordinate(const String& Name, const String& FieldName, const String& Caption,
                        const String& Reference, const String& RefParams, const String& RefKeyField,
                        const String& RefField, Integer Type);

    String FProfile;
    String FAlterProfile;
    vcl::TDataSource* FDataSource = nullptr;
    bool FReadOnly = false;
};

}  // namespace mub2
