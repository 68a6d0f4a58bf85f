// The component resource of TStdDM.
#include <initializer_list>
#include <tuple>

#include "rilpack/NDataSet.h"
#include "sorpack/StdDM.h"
#include "vcl/Builder.h"

namespace sor {

namespace {

using ril::TNDataType;
using TFieldList = std::initializer_list<std::tuple<const char*, TNDataType, Integer>>;

// Each row of the field tables below is a name, one of these types and a size; the L and D rows
// pass 0 as the size.
constexpr TNDataType L = ril::ndtLargeInt;
constexpr TNDataType S = ril::ndtString;
constexpr TNDataType D = ril::ndtDateTime;

// Name is the component's name and Field the member of TStdDM that receives the new store;
// Provider and Fields reach the store only through the callback.
void Store(vcl::TBuilder& b, TStdDM& Self, const char* Name, ril::TNDataStore** Field, const char* Provider,
           TFieldList Fields) {
    // The callback captures Provider and Fields by reference, and the braced list behind Fields
    // dies with the caller's statement, so it may run only during Create and must not be kept for
    // later.
    b.Create<ril::TNDataStore>(&Self, nullptr, Name, Field, [&](ril::TNDataStore& s) {
        SetupCachedStore(s, Provider);
        for (const auto& [name, type, size] : Fields) s.AddFieldDef(name, type, size);
    });
}

// Store is taken by value, so the pointer must already be filled when the call is made.
void DataSet(vcl::TBuilder& b, TStdDM& Self, const char* Name, ril::TNDataSet** Field,
             ril::TNDataStore* Store) {
    b.Create<ril::TNDataSet>(&Self, nullptr, Name, Field, [&](ril::TNDataSet& d) {
        // The store is attached first because AddStoreFields receives only the data set and has no
        // other way to know whose fields to add.
        d.SetDataStore(Store);
        // All the data sets made here are indexed on ID, a field that the tables in
        // TStdDM_Resource do not list.
        d.SetIndexFields("ID");
        AddStoreFields(d, &Self);
    });
}

}  // namespace

void TStdDM_Resource(TStdDM& Self) {
    vcl::TBuilder b(Self);
    Store(
        b, Self, "Org", &Self.Org, "ORG",
        {{"TERRITORY_ID", L, 0}, {"NAME", S, 50},         {"CAPTION", S, 255},      {"DESCRIPTION", S, 2000},
         {"TAXCODE", S, 20},     {"KPP", S, 20},          {"OKPO", S, 20},          {"OKONH", S, 20},
         {"PROP_FORM", S, 200},  {"LAW_ADDRESS", S, 300}, {"POSTAL_ADDRESS", S, 0}, {"OPEN_DATE", D, 0},
         {"CLOSE_DATE", D, 0},   {"PRIMARY_ID", L, 0},    {"ROLEMASK", L, 0},       {"INSPECTOR_ID", L, 0},
         {"IS_LOCAL", L, 0},     {"PIN", L, 0},           {"KADM_CODE", S, 15},     {"OKOPF", S, 20},
         {"MANAGER_ID", L, 0},   {"OGRN", S, 13},         {"CERT_ID", L, 0},        {"EMAIL", S, 2000}});
    Store(b, Self, "OrgAccount", &Self.OrgAccount, "ORGACCOUNT",
          {{"ORG_ID", L, 0},
           {"BANK_ID", L, 0},
           {"KEEPER_ID", L, 0},
           {"ASSETKIND_ID", L, 0},
           {"CURRENCY_NAME", S, 50},
           {"ACCOUNT_NUMBER", S, 35},
           {"OPEN_DATE", D, 0},
           {"CLOSE_DATE", D, 0},
           {"DESCRIPTION", S, 255},
           {"ORGACCTYPE_ID", L, 0},
           {"DISTRIBUTIVE_FLAG", L, 0},
           {"PRIMARY_ID", L, 0},
           {"FILIAL_ID", L, 0},
           {"HAS_PERMISSION", L, 0},
           {"PPO_ID", L, 0},
           {"RESTRUCT_DATE", D, 0}});
    Store(b, Self, "Bank", &Self.Bank, "BANK",
          {{"BIC", S, 9},
           {"CORACCOUNT", S, 20},
           {"BANK_TYPE", S, 10},
           {"CITY_TYPE", S, 10},
           {"CITY_NAME", S, 30},
           {"DESCRIPTION", S, 255},
           {"IS_ACTIVE", L, 0}});
    Store(b, Self, "Budget", &Self.Budget, "BUDGET",
          {{"CAPTION", S, 512}, {"ORG_ID", L, 0}, {"EXECUTOR_ID", L, 0}});
    Store(b, Self, "Appointment", &Self.Appointment, "APPOINTMENT", {{"CAPTION", S, 255}});
    Store(b, Self, "Filial", &Self.Filial, "FILIAL", {{"NAME", S, 255}, {"CODE", S, 50}});

    // These calls read Self.Org and its siblings, which are null until the Store calls above have
    // run, so the two groups can't be swapped. A new store needs its line above and its data set
    // here.
    DataSet(b, Self, "cds_Org_", &Self.cds_Org_, Self.Org);
    DataSet(b, Self, "cds_OrgAccount_", &Self.cds_OrgAccount_, Self.OrgAccount);
    DataSet(b, Self, "cds_Bank_", &Self.cds_Bank_, Self.Bank);
    DataSet(b, Self, "cdsBudget_", &Self.cdsBudget_, Self.Budget);
    DataSet(b, Self, "cds_Appointment_", &Self.cds_Appointment_, Self.Appointment);
    DataSet(b, Self, "cds_Filial_", &Self.cds_Filial_, Self.Filial);
}

}  // namespace sor
