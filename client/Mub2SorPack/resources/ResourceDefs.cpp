/*
 * Fills data stores from short literal lists: CachedStore creates a store through the builder, has
 * sor::SetupCachedStore prepare it, and then adds the parameters, fields and indexes it was given,
 * using AddFieldDefs for the fields.
 */
#include "Mub2SorPack/resources/ResourceDefs.h"

#include "sorpack/StdCachedDM.h"
#include "vcl/Builder.h"

namespace mub2::res {

void AddFieldDefs(ril::TNDataStore& Store, std::initializer_list<TDef> Fields) {
    for (const TDef& f : Fields) Store.AddFieldDef(f.Name, f.DataType, f.Size);
}

ril::TNDataStore& CachedStore(vcl::TBuilder& b, vcl::TComponent& Self, const char* Name,
                              ril::TNDataStore** Field, const char* Provider,
                              std::initializer_list<TParamDef> Params, std::initializer_list<TDef> Fields,
                              std::initializer_list<const char*> Indexes) {
    return b.Create<ril::TNDataStore>(&Self, nullptr, Name, Field, [&](ril::TNDataStore& s) {
        sor::SetupCachedStore(s, Provider);
        for (const TParamDef& p : Params) s.Params().Add(p.Name, p.DataType).SetUtilized(p.Utilized);
        AddFieldDefs(s, Fields);
        // Indexes are added after the fields they name; an empty list leaves those of the common
        // setup.
        for (const char* fields : Indexes) s.IndexDefs().Add(fields);
    });
}

}  // namespace mub2::res
