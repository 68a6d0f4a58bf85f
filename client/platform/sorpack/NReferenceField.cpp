/*
 * Computes a field's value from a row of a host object: CalcLookupValue collects the source keys,
 * gets the shared object, locates the row and reads one of its fields.
 */
#include "sorpack/NReferenceField.h"

#include <vector>

#include "rtl/Classes.h"

namespace sor {

hostapi::IClientObjectPtr SharedReferenceObject(const hostapi::ILocalKernelPtr& Kernel,
                                                const String& ReferenceName, const String& RefParams) {
    const String name = "ref_" + ReferenceName + RefParams;
    rtl::TStringList names;
    // A string list ignores case by default, which would take "ref_Org" for "ref_ORG".
    names.SetCaseSensitive(true);
    names.SetCommaText(Kernel->GetObjectNames());
    hostapi::IClientObjectPtr object;
    if (names.IndexOf(name) >= 0) object = Kernel->FindObject(name);
    // Also reached when the name was listed but FindObject returned nothing.
    if (!object) object = Kernel->CreateObject(ReferenceName, Kernel, name, RefParams);
    return object;
}

void TNReferenceStringField::Bind(bool) {}

void TNReferenceStringField::CalcLookupValue() {
    SetValue(ReferenceValue());
}

rtl::Variant TNReferenceStringField::ReferenceValue() const {
    rtl::TStringDynArray names = vcl::SplitFieldNames(KeyFields());
    if (names.empty()) names.push_back(KeyFields());  // names no field: FieldByName raises
    std::vector<rtl::Variant> keys;
    for (const String& name : names) {
        rtl::Variant value = DataSet()->FieldByName(name)->Value();
        // One Null part makes the whole key Null, before the host is asked for anything.
        if (value.IsNull()) return rtl::Null();
        keys.push_back(std::move(value));
    }

    const hostapi::ILocalKernelPtr kernel = hostapi::LocalKernel;
    if (!kernel) return rtl::Null();
    hostapi::IReferencePtr reference;
    try {
        reference =
            hostapi::Supports<hostapi::IReference>(SharedReferenceObject(kernel, FReferenceName, FRefParams));
    } catch (const hostapi::EHostError&) {
        return rtl::Null();  // the host has no such reference
    }
    if (!reference) return rtl::Null();
    // A single key goes as a bare value, several as an array in the order of KeyFields, so
    // FKeyField must list its names in that same order.
    if (!reference->Locate(FKeyField, keys.size() == 1 ? keys[0] : rtl::VarArrayOf(keys))) return rtl::Null();
    return reference->GetFieldValue(FResultField);
}

}  // namespace sor
