#include "testkit/Catalogues.h"

#include "rtl/SysUtils.h"

namespace testkit {

void ServeCodeTypes(ScriptedServer& Server, const std::vector<std::pair<rtl::String, rtl::String>>& NameMasks,
                    const rtl::String& BudgetID) {
    auto& catalogue = Server.Provider("CODETYPE");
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

}  // namespace testkit
