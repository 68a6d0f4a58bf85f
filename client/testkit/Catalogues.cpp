/*
 * Fills the tables of a ScriptedServer so that modules under test can load their catalogues from
 * it. Rows are appended to the table that Server.Provider returns for a provider name, so a test
 * can add its own afterwards. ServeExpense is built from ServeStores and ServeCodeTypes, while
 * ServeProfiles works alone and hands its tables back. Rows have to be in place before the module
 * loads.
 */
#include "testkit/Catalogues.h"

#include "Mub2SorPack/core/Expense_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"

namespace testkit {

void ServeCodeTypes(ScriptedServer& Server, const std::vector<std::pair<rtl::String, rtl::String>>& NameMasks,
                    const rtl::String& BudgetID) {
    auto& catalogue = Server.Provider("CODETYPE");
    // The count restarts with each call, so a second call on one server would repeat the IDs from
    // 1; pass all code types together.
    rtl::Integer id = 0;
    for (const auto& [name, mask] : NameMasks)
        catalogue.AddRow({{"ID", rtl::IntToStr(++id)},
                          {"VERSION", "1"},
                          {"NAME", name},
                          {"CAPTION", "Классификатор " + name},
                          {"TREE_MASK", mask},
                          {"CODE_LABEL", name},
                          {"IS_COMMON", "0"},
                          {"BUDGET_ID", BudgetID}});
}

void ServeStores(ScriptedServer& Server, const sor::TStdCachedDM& Module) {
    // Asking for the table is enough to make the provider answer, so the result is dropped.
    for (const ril::TNDataStore* store : Module.Stores()) Server.Provider(store->ProviderName());
}

void ServeExpense(ScriptedServer& Server, const mub2::TExpenseDM& Module, const rtl::String& BudgetID) {
    ServeStores(Server, Module);
    // KFSR gets ID 1 and KCSR ID 2, by their place in this list.
    ServeCodeTypes(Server, {{"KFSR", "99.99"}, {"KCSR", "999.99.99"}}, BudgetID);
}

TProfileCatalogue ServeProfiles(ScriptedServer& Server, const std::vector<rtl::String>& Profiles,
                                std::span<const TCoordRow> Coords) {
    // The order must follow the members of TProfileCatalogue: all four are references of one type,
    // so a swap would still compile.
    TProfileCatalogue catalogue{
        Server.Provider("BUDGET.PROFILE"), Server.Provider("BUDGET.PROFILECOORDINATE"),
        Server.Provider("BUDGET.COORDINATE"), Server.Provider("BUDGET.ALTERPROFILECOORDINATE")};
    for (const rtl::String& name : Profiles) catalogue.Profiles.AddRow({{"NAME", name}});
    // A coordinate is tied to its profile by the name in PROFILE_NAME alone, which is not checked
    // against Profiles.
    for (const TCoordRow& c : Coords)
        catalogue.Coords.AddRow({{"PROFILE_NAME", c.Profile},
                                 {"NAME", c.Name},
                                 {"FIELD_NAME", c.FieldName},
                                 {"TYPE", c.Type},
                                 {"ORDER", c.Order},
                                 {"CAPTION", c.Caption},
                                 {"LENGTH", c.Length},
                                 {"REFERENCE", c.Reference},
                                 {"DEFAULT", c.Default},
                                 {"REQUIRED", c.Required},
                                 {"ALIGN", c.Align},
                                 {"TYPEFIELD", c.TypeField},
                                 {"REF_KEYFIELD", c.RefKeyField},
                                 {"REF_FIELD", c.RefField},
                                 {"REF_PARAMS", c.RefParams}});
    return catalogue;
}

}  // namespace testkit
