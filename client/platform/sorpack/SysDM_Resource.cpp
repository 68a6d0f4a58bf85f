// The component resource of TSysDM.
#include "rilpack/NDataSet.h"
#include "sorpack/SysDM.h"
#include "vcl/Builder.h"

namespace sor {

// Creates the stores and the user data set, and leaves each pointer in the matching field of Self.
// Store, field and parameter names here must match the strings that the readers in TSysDM look up.
void TSysDM_Resource(TSysDM& Self) {
    vcl::TBuilder b(Self);
    using ril::ndtLargeInt;
    using ril::ndtMemo;
    using ril::ndtString;
    using ril::TNDataStore;

    b.Create<TNDataStore>(&Self, nullptr, "SysParams", &Self.SysParams, [](TNDataStore& s) {
        SetupCachedStore(s, "SYSPARAMS");
        s.AddFieldDef("NAME", ndtString, 255);
        s.AddFieldDef("VALUE", ndtMemo);
        // Indexed by the field that GetSysParamValue searches; the other stores read through
        // FindRow are likewise indexed by their search field.
        s.IndexDefs().Add("NAME");
    });
    b.Create<TNDataStore>(&Self, nullptr, "UserAbilities", &Self.UserAbilities, [](TNDataStore& s) {
        SetupCachedStore(s, "USERABILITY");
        s.AddFieldDef("NAME", ndtString, 255);
        // Init finds this parameter by name to set the user id, so the store needs it declared, as
        // AccessModes does.
        s.Params().Add("USER_ID", ndtLargeInt);
        s.IndexDefs().Add("NAME");
    });
    b.Create<TNDataStore>(&Self, nullptr, "AccessModes", &Self.AccessModes, [](TNDataStore& s) {
        SetupCachedStore(s, "ACCESSMODE");
        s.AddFieldDef("REF_NAME", ndtString, 255);
        s.AddFieldDef("ACCESS_MODE", ndtLargeInt);
        s.Params().Add("USER_ID", ndtLargeInt);
        s.IndexDefs().Add("REF_NAME");
    });
    b.Create<TNDataStore>(&Self, nullptr, "Providers", &Self.Providers, [](TNDataStore& s) {
        SetupCachedStore(s, "PROVIDER");
        s.AddFieldDef("NAME", ndtString, 255);
        s.AddFieldDef("PARAMS", ndtString, 255);
        s.IndexDefs().Add("NAME");
    });
    b.Create<TNDataStore>(&Self, nullptr, "Users", &Self.Users, [](TNDataStore& s) {
        SetupCachedStore(s, "USERS");
        s.AddFieldDef("NAME", ndtString, 255);
        s.AddFieldDef("ORG_ID", ndtLargeInt);
        s.AddFieldDef("DOMEN_ID", ndtLargeInt);
    });
    b.Create<TNDataStore>(&Self, nullptr, "Domens", &Self.Domens, [](TNDataStore& s) {
        SetupCachedStore(s, "DOMEN");
        s.AddFieldDef("PARENT_ID", ndtLargeInt);
        s.AddFieldDef("CAPTION", ndtString, 255);
    });
    // Must come after the Users store, because the setup reads Self.Users.
    b.Create<ril::TNDataSet>(&Self, nullptr, "cds_Users_", &Self.cds_Users_, [&](ril::TNDataSet& d) {
        d.SetDataStore(Self.Users);
        // ID is not among the fields added above; it belongs to the ones every cached store has.
        d.SetIndexFields("ID");
        AddStoreFields(d, &Self);
    });
}

}  // namespace sor
