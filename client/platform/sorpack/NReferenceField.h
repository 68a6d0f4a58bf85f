// NReferenceField: the reference field, a text field that shows a value of a host reference's row.
//
// A line holds the key of a reference row (the id of a financing source, say); the reference field
// beside it shows what the user reads for that key: the value of the field ResultField of the row
// whose KeyField equals the value of the data set's field named by KeyFields. The row is the one of
// the shared host reference of ReferenceName with the parameter text RefParams (see
// SharedReferenceObject). The profile code makes these fields as lookup fields named after a
// coordinate's data field F with the suffix "_LU" and KeyFields F; the data set computes them with
// its calculated values, without a lookup data set.
//
// The value is Null when the source value is Null, when the host has set no local kernel, when
// there is no such reference (the host cannot make it, or the object of that name is no reference)
// and when the reference has no row with the key. A host error of the reference itself (Locate,
// GetFieldValue) passes.
#pragma once

#include "hostapi/HostIntf.h"
#include "vcl/DBFields.h"

namespace sor {

using rtl::String;

// The shared host reference of ReferenceName with the parameter text RefParams: the object named
// "ref_" + ReferenceName + RefParams that Kernel holds at the top (its name listed by
// GetObjectNames, compared exactly), or else the one Kernel creates (CreateObject) of class
// ReferenceName at the top with that name and the parameter text RefParams. So every user that names
// the same reference with the same parameters uses one host object. Errors of the host pass; the
// object is returned as the host gives it (it may be no reference).
hostapi::IClientObjectPtr SharedReferenceObject(const hostapi::ILocalKernelPtr& Kernel,
                                                const String& ReferenceName, const String& RefParams);

class TNReferenceStringField : public vcl::TWideStringField {
public:
    explicit TNReferenceStringField(vcl::TComponent* AOwner) : vcl::TWideStringField(AOwner) {}

    // The reference's class name.
    const String& ReferenceName() const { return FReferenceName; }
    void SetReferenceName(const String& Value) { FReferenceName = Value; }
    // The reference's key field(s) (names joined by ";"), matched against the source value(s).
    const String& KeyField() const { return FKeyField; }
    void SetKeyField(const String& Value) { FKeyField = Value; }
    // The reference's parameter text.
    const String& RefParams() const { return FRefParams; }
    void SetRefParams(const String& Value) { FRefParams = Value; }
    // The reference's field whose value the field shows.
    const String& ResultField() const { return FResultField; }
    void SetResultField(const String& Value) { FResultField = Value; }

    // The field needs no lookup data set: binding does nothing.
    void Bind(bool Binding) override;
    // Sets the value from the reference (see the unit's comment). EDatabaseError when the data set
    // has no field named by KeyFields.
    void CalcLookupValue() override;

private:
    rtl::Variant ReferenceValue() const;

    String FReferenceName;
    String FKeyField;
    String FRefParams;
    String FResultField;
};

}  // namespace sor
