/*
 * Answers questions about parameters, abilities, providers and access modes by searching cached
 * stores for a row by name, and keeps the session values beside them. Init must run after the user
 * id is set, since it copies the id into the store parameters.
 */
#include "sorpack/SysDM.h"

#include <utility>

namespace sor {

TSysDM* SysDM = nullptr;

TSysDM::TSysDM(vcl::TComponent* AOwner) : TStdCachedDM(AOwner) {}

TSysDM::~TSysDM() {
    // Another module may have taken the global over by now, and its pointer must stay.
    if (SysDM == this) SysDM = nullptr;
}

void TSysDM::ReadResource() {
    TSysDM_Resource(*this);
}

void TSysDM::Init(TCacheManager& Manager) {
    TStdCachedDM::Init(Manager);
    for (ril::TNDataStore* store : {UserAbilities, AccessModes}) {
        // A later SetUserID does not reach these parameters until Init runs again.
        if (store) store->Params().ParamByName("USER_ID").SetAsInt64(FUserID);
    }
}

Integer TSysDM::FindRow(const ril::TNDataStore* Store, const String& Field, const String& Value) {
    if (!Store) return -1;
    return Store->FindFirstRow(Field, {rtl::Variant(Value)});
}

String TSysDM::GetSysParamValue(const String& Key, bool Flag, const String& Default) const {
    (void)Flag;
    // FindRow also gives -1 for a null store, so past the check below SysParams is set.
    const Integer row = FindRow(SysParams, "NAME", Key);
    if (row < 0) return Default;
    return SysParams->GetAsString(row, SysParams->FieldIndexByName("VALUE"));
}

bool TSysDM::HasAbility(const String& Name) const {
    return FindRow(UserAbilities, "NAME", Name) >= 0;
}

String TSysDM::GetProviderParams(const String& Provider) const {
    const Integer row = FindRow(Providers, "NAME", Provider);
    if (row < 0) return {};
    return Providers->GetAsString(row, Providers->FieldIndexByName("PARAMS"));
}

Integer TSysDM::GetAccessMode(const String& RefName) {
    const Integer row = FindRow(AccessModes, "REF_NAME", RefName);
    if (row < 0) return 0;
    return static_cast<Integer>(AccessModes->GetAsLong(row, AccessModes->FieldIndexByName("ACCESS_MODE")));
}

void TSysDM::SetCurDate(TDateTime Value) {
    const TDateTime old = FCurDate;
    if (old == Value) return;
    // Stored before the handler runs, so CurDate() already answers the new date there and setting
    // the same date again ends at the check above.
    FCurDate = Value;
    if (FOnCurDateChange) {
        // A copy: the handler may install another one.
        TCurDateChangeEvent handler = FOnCurDateChange;
        handler(old, Value);
    }
}

void TSysDM::SetOnCurDateChange(TCurDateChangeEvent Handler, const void* Owner) {
    FOnCurDateChange = std::move(Handler);
    // An empty handler clears the owner too, so no owner is left without a handler.
    FOnCurDateChangeOwner = FOnCurDateChange ? Owner : nullptr;
}

void TSysDM::RemoveOnCurDateChange(const void* Owner) {
    if (!FOnCurDateChange || FOnCurDateChangeOwner != Owner) return;
    FOnCurDateChange = nullptr;
    FOnCurDateChangeOwner = nullptr;
}

}  // namespace sor
