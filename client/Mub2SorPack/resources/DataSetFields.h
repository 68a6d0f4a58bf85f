// The persistent fields of a data module's data set, as its component resource makes them: each
// owned by the module, of the class of its published field, bound to the data set; a text field
// takes the length of its store field. A store field the data set's store lacks raises
// vcl::EDatabaseError "Field '<name>' not found".
#pragma once

#include <cstddef>
#include <type_traits>

#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"
#include "vcl/DBFields.h"

namespace mub2::res {

class TDataSetFields {
public:
    TDataSetFields(vcl::TBuilder& Builder, vcl::TComponent& Owner, ril::TNDataSet& DataSet)
        : FBuilder(Builder), FOwner(Owner), FDataSet(DataSet) {}

    ril::TNDataSet& DataSet() const { return FDataSet; }

    // The field named after the data set and the store field (cds_KES + CODE: cds_KESCODE).
    template <class F>
    F& Add(const char* FieldName, F** Member, const char* Label = nullptr) {
        return Make(FDataSet.Name() + FieldName, FieldName, Member, Label);
    }
    // The fields of the names, in order, one for each published field.
    template <std::size_t N, class... F>
    void AddEach(const char* const (&FieldNames)[N], F**... Members) {
        static_assert(N == sizeof...(F), "one published field for each field name");
        std::size_t i = 0;
        (Add(FieldNames[i++], Members), ...);
    }
    // A field whose component has a name of its own.
    template <class F>
    F& Named(const char* Name, const char* FieldName, F** Member) {
        return Make(Name, FieldName, Member, nullptr);
    }
    // A text lookup field: ResultField of the lookup data set's record whose LookupKeyFields
    // equal KeyFields. The lookup data set is set once it exists.
    vcl::TWideStringField& Lookup(const char* FieldName, vcl::TWideStringField** Member, rtl::Integer Size,
                                  const char* KeyFields, const char* LookupKeyFields,
                                  const char* ResultField) {
        return FBuilder.Create<vcl::TWideStringField>(&FOwner, nullptr, FDataSet.Name() + FieldName, Member,
                                                      [&](vcl::TWideStringField& f) {
                                                          f.SetFieldName(FieldName);
                                                          f.SetFieldKind(vcl::fkLookup);
                                                          f.SetSize(Size);
                                                          f.SetKeyFields(KeyFields);
                                                          f.SetLookupKeyFields(LookupKeyFields);
                                                          f.SetLookupResultField(ResultField);
                                                          f.SetDataSet(&FDataSet);
                                                      });
    }

private:
    template <class F>
    F& Make(const rtl::String& Name, const char* FieldName, F** Member, const char* Label) {
        return FBuilder.Create<F>(&FOwner, nullptr, Name, Member, [&](F& f) {
            f.SetFieldName(FieldName);
            if constexpr (std::is_base_of_v<vcl::TStringField, F>) f.SetSize(StoreFieldSize(FieldName));
            if (Label) f.SetDisplayLabel(Label);
            f.SetDataSet(&FDataSet);
        });
    }

    rtl::Integer StoreFieldSize(const char* FieldName) const {
        const ril::TNDataStore* store = FDataSet.DataStore();
        const ril::TNFieldDef* def = store ? store->FieldDefs().Find(FieldName) : nullptr;
        if (!def) vcl::DatabaseError(rtl::Format("Field '%s' not found", FieldName), &FDataSet);
        return def->Size();
    }

    vcl::TBuilder& FBuilder;
    vcl::TComponent& FOwner;
    ril::TNDataSet& FDataSet;
};

}  // namespace mub2::res
