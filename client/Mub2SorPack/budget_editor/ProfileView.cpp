/*
 * Connects the controls of an embedded form to a data source according to the coordinate rows of a
 * profile. Setting the profile or the data source, or finishing the load, leads to the same
 * binding pass: it narrows the shared coordinate data set to one profile, walks its rows and binds
 * controls found by name, then puts the data set back. The name prefix is the only link between a
 * coordinate and its control, and the later lookups use it in the opposite direction. Those
 * lookups by field give useful answers only after a binding pass, since the pass is what sets the
 * field names.
 */
#include "Mub2SorPack/budget_editor/ProfileView.h"

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"
#include "vcl/DBCheckBox.h"
#include "vcl/Forms.h"

namespace mub2 {

namespace {

// Four characters long; the Copy calls that start at 5 (counted from 1) depend on this length.
constexpr const char* cRefPrefix = "ref_";
constexpr Integer cCodeType = 1;
constexpr Integer cReferenceType = 2;
// A reference whose default may be a lookup: picked as a reference.
constexpr Integer cLookupReferenceType = 4;

// Turns a missing module into an exception with a clear text instead of a null dereference.
TBudgetDM& ProfileModule() {
    if (!BudgetDM) throw rtl::EAssertionFailed("The profile module (BudgetDM) is not created");
    return *BudgetDM;
}

// Gives a data set back as it was found: its range (or none) and its record, also when an error
// passes through.
class TDataSetState {
public:
    // Must be constructed before the range or the record is changed, since it records what it
    // finds at that moment.
    explicit TDataSetState(ril::TNDataSet& DataSet)
        : FDataSet(DataSet),
          FRange(DataSet.RangeActive()),
          FLow(DataSet.RangeLow()),
          FHigh(DataSet.RangeHigh()),
          FBookmark(DataSet.GetBookmark()) {}
    // After an explicit Restore this does nothing. The catch is needed because a destructor is
    // noexcept by default, so an exception leaving it would end the program.
    ~TDataSetState() {
        try {
            Restore();
        } catch (...) {
            // An error is passing through: that one reaches the caller.
        }
    }
    TDataSetState(const TDataSetState&) = delete;
    TDataSetState& operator=(const TDataSetState&) = delete;

    void Restore() {
        if (FRestored) return;
        // Set before the work, so a Restore that throws is not tried a second time by the
        // destructor.
        FRestored = true;
        // The range comes back before the bookmark, because the remembered record may lie outside
        // the range used in between.
        if (FRange)
            FDataSet.SetRange(FLow, FHigh);
        else
            FDataSet.CancelRange();
        // A record that no longer exists is not looked for; the data set then stays where the
        // range change left it.
        if (FBookmark.Assigned() && FDataSet.BookmarkValid(FBookmark)) FDataSet.GotoBookmark(FBookmark);
    }

private:
    // Held by reference, so the data set has to outlive this object.
    ril::TNDataSet& FDataSet;
    bool FRange;
    std::vector<Variant> FLow;
    std::vector<Variant> FHigh;
    vcl::TBookmark FBookmark;
    bool FRestored = false;
};

String OrDefault(const String& Value) {
    return Value.empty() ? String("CODE") : Value;
}

}  // namespace

// Drops the pointer when the data source is being destroyed, so a later binding pass cannot hand a
// dangling pointer to the controls.
void TCoordinateForm::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    if (Operation == vcl::opRemove && AComponent == FDataSource) FDataSource = nullptr;
    sor::TNClientObjectPanel::Notification(AComponent, Operation);
}

void TCoordinateForm::SetProfile(const String& Value) {
    FProfile = Value;
    _InitClientObjectName();
    // During loading the other properties may not have been read yet; Loaded does the binding once
    // they have.
    if (IsLoading()) return;
    _InitClientObjectName();
    InitProfile();
}

void TCoordinateForm::SetDataSource(vcl::TDataSource* Value) {
    SetReference(FDataSource, Value);
    if (IsLoading()) return;
    _InitClientObjectName();
    // A full pass is needed because each bound control holds its own data source; a null value is
    // handed on to them in the same way.
    InitProfile();
}

void TCoordinateForm::_InitClientObjectName() {
    // Without a profile there is nothing to ask the profile module.
    if (FProfile.empty()) return;
    // Asked before looking at the present name, so an unknown profile is reported even when the
    // panel already has a client object.
    const String name = GetProfileClientObject(FProfile);
    if (ClientObjectName().empty() && !name.empty()) SetClientObjectName(name);
}

void TCoordinateForm::Loaded() {
    // Has to precede the inherited Loaded, which embeds the form by this name; InitProfile has to
    // follow it, as it needs that form.
    _InitClientObjectName();
    sor::TNClientObjectPanel::Loaded();
    InitProfile();
    SetBorderStyle(vcl::bsNone);
    SetBevelOuter(vcl::bvNone);
    SetBevelInner(vcl::bvNone);
}

// A null result is fine for the callers: dynamic_cast of a null pointer gives null, so a missing
// form and a missing component are handled alike.
vcl::TComponent* TCoordinateForm::FormComponent(const String& Name) const {
    const vcl::TCustomForm* form = GetForm();
    return form ? form->FindComponent(Name) : nullptr;
}

void TCoordinateForm::InitProfile() {
    if (!GetForm()) return;
    // Runs before any row is read, so a property the handler changes is used in this same pass.
    if (OnPreInitProfile) OnPreInitProfile(this);
    ril::TNDataSet& coords = sor::OpenedDataSet(ProfileModule().cds_ProfileCoord);
    TDataSetState state(coords);
    // Equal lower and upper bounds leave just the rows whose leading index value is this profile.
    coords.SetRange({Variant(FProfile)}, {Variant(FProfile)});
    for (coords.First(); !coords.Eof(); coords.Next()) {
        const auto text = [&](const char* Field) { return coords.FieldByName(Field)->AsString(); };
        const String typeText = text("TYPE");
        // A TYPE that is empty or not a number becomes 0, which matches none of the pick types, so
        // the edit keeps its own handler and mask.
        BindCoordinate(text("NAME"), text("FIELD_NAME"), text("CAPTION"), text("REFERENCE"),
                       text("REF_PARAMS"), text("REF_KEYFIELD"), text("REF_FIELD"),
                       rtl::StrToIntDef(typeText, 0));
    }
    // Called explicitly so that an error while restoring reaches the caller; the destructor would
    // swallow it.
    state.Restore();
}

// Handles three independent controls for one coordinate; any of them may be absent without
// affecting the others.
void TCoordinateForm::BindCoordinate(const String& Name, const String& FieldName, const String& Caption,
                                     const String& Reference, const String& RefParams,
                                     const String& RefKeyField, const String& RefField, Integer Type) {
    if (auto* edit = dynamic_cast<sor::TDBReferenceEdit*>(FormComponent(cRefPrefix + Name))) {
        edit->SetDataSource(FDataSource);
        edit->SetDataField(FieldName);
        edit->SetRefName(Reference);
        edit->SetRefParams(RefParams);
        edit->SetRefOnly(true);
        edit->SetKeyFieldName(OrDefault(RefKeyField));
        edit->SetResultFieldName(OrDefault(RefField));
        // Example: TYPE 1 gets OnCodeRefToEdit, 2 and 4 get OnRefToEdit, and 3 gets neither
        // handler nor mask here.
        if (Type == cCodeType || Type == cReferenceType || Type == cLookupReferenceType) {
            edit->OnRefToEdit = Type == cCodeType ? vcl::Method(this, &TCoordinateForm::OnCodeRefToEdit)
                                                  : vcl::Method(this, &TCoordinateForm::OnRefToEdit);
            edit->SetEditMask(MakeCodeEditMask(GetCodeMask(Reference), U'c', U'_', false));
        }
        edit->SetReadOnly(FReadOnly);
        auto* extended = dynamic_cast<sor::TExDBReferenceEdit*>(edit);
        if (extended && !FAlterProfile.empty()) {
            ril::TNDataSet& alter = sor::OpenedDataSet(ProfileModule().cds_AlterProfileCoord);
            if (alter.Locate("PROFILE_NAME;NAME", rtl::VarArrayOf({Variant(FAlterProfile), Variant(Name)}),
                             {})) {
                extended->SetAlterDataSource(FDataSource);
                extended->SetAlterDataField(alter.FieldByName("COORDINATE_NAME")->AsString());
                // Replaces the result field set above from REF_FIELD, so this block must stay
                // after that assignment.
                extended->SetResultFieldName(alter.FieldByName("FIELD_NAME")->AsString());
            }
        }
    }
    if (auto* label = dynamic_cast<vcl::TLabel*>(FormComponent("lbl_" + Name)))
        label->SetCaption(Caption + ":");
    if (auto* check = dynamic_cast<vcl::TDBCheckBox*>(FormComponent("chk_" + Name))) {
        check->SetDataSource(FDataSource);
        check->SetDataField(FieldName);
        check->SetCaption(Caption);
        check->SetReadOnly(FReadOnly);
        check->SetEnabled(!FReadOnly);
    }
}

void TCoordinateForm::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    // Stored before the form is looked for, so a value set while there is no form is applied by
    // the next binding pass.
    FReadOnly = Value;
    const vcl::TCustomForm* form = GetForm();
    if (!form) return;
    for (Integer i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* component = form->Components(i);
        if (auto* edit = dynamic_cast<sor::TDBReferenceEdit*>(component)) {
            edit->SetReadOnly(Value);
        } else if (auto* check = dynamic_cast<vcl::TDBCheckBox*>(component)) {
            check->SetReadOnly(Value);
            check->SetEnabled(!Value);
        }
    }
}

void TCoordinateForm::OnCodeRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference) {
    CodeEditRefToEdit(Sender, Value, ToReference);
}

void TCoordinateForm::OnRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference) {
    EditRefToEdit(Sender, Value, ToReference);
}

// Strict conversion, unlike the binding pass: a TYPE that is no integer raises here instead of
// counting as 0.
Integer TCoordinateForm::CoordType(const String& Coord) const {
    return rtl::StrToInt(ProfileModule().GetProfileCoordAnyField(FProfile, Coord, "TYPE"));
}

// Appends to List without clearing it, so the caller can collect from several panels. An error
// from CoordType leaves the entries found so far in it.
void TCoordinateForm::GetRefEditComponents(std::vector<vcl::TComponent*>& List, bool OnlyCodeType) {
    const vcl::TCustomForm* form = GetForm();
    if (!form) return;
    for (Integer i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* component = form->Components(i);
        if (!rtl::StartsStr(cRefPrefix, component->Name())) continue;
        // For "ref_ABC" the copy from position 5 gives "ABC", the coordinate name.
        if (OnlyCodeType && CoordType(rtl::Copy(component->Name(), 5)) != cCodeType) continue;
        List.push_back(component);
    }
}

sor::TDBReferenceEdit* TCoordinateForm::FinRefEditComponent(const String& FieldName,
                                                            bool IgnoreFieldInitialised) {
    const vcl::TCustomForm* form = GetForm();
    if (!form) return nullptr;
    for (Integer i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* component = form->Components(i);
        if (!rtl::StartsStr(cRefPrefix, component->Name())) continue;
        auto* edit = dynamic_cast<sor::TDBReferenceEdit*>(component);
        if (!edit) continue;
        // The DataField text is there as soon as it is assigned, while the other way needs a field
        // object behind the edit; the first match in component order wins.
        if (IgnoreFieldInitialised) {
            if (edit->DataField() == FieldName) return edit;
        } else if (const vcl::TField* field = edit->Field(); field && field->FieldName() == FieldName) {
            return edit;
        }
    }
    return nullptr;
}

vcl::TLabel* TCoordinateForm::FindLabelComponent(const String& FieldName) {
    return dynamic_cast<vcl::TLabel*>(FormComponent("lbl_" + FieldName));
}

// Lasts only until the next binding pass or the next change of the panel's ReadOnly, both of which
// write the panel's value into the edit again.
void TCoordinateForm::SetReadOnlyForReference(const String& FieldName, bool AReadOnly) {
    if (sor::TDBReferenceEdit* edit = FinRefEditComponent(FieldName, false)) edit->SetReadOnly(AReadOnly);
}

// Reverses the naming used for binding: an edit "ref_ABC" with DataField "F1" makes "F1" give
// "ABC". With several edits on one field the first in component order counts.
String TCoordinateForm::GetCoordName(const String& FieldName) {
    const vcl::TCustomForm* form = GetForm();
    if (!form) return String();
    for (Integer i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* component = form->Components(i);
        if (!rtl::StartsStr(cRefPrefix, component->Name())) continue;
        const auto* edit = dynamic_cast<const sor::TDBReferenceEdit*>(component);
        if (edit && edit->DataField() == FieldName) return rtl::Copy(component->Name(), 5);
    }
    return String();
}

// A field without a reference edit gives an empty coordinate name, which is still passed to the
// profile module; the result is not simply false.
bool TCoordinateForm::IsProfileCoordSpecifiedType(const String& FieldName, Integer cType) {
    return CoordType(GetCoordName(FieldName)) == cType;
}

}  // namespace mub2
