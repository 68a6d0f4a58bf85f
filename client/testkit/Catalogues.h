// Catalogue rows the package's modules fetch, served by a scripted server.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "testkit/ScriptedServer.h"

namespace sor {
class TStdCachedDM;
}
namespace mub2 {
class TExpenseDM;
}

namespace testkit {

// Rows of the provider CODETYPE, one per (name, mask), all of budget BudgetID: IDs 1, 2, ... in
// order, VERSION 1, CAPTION "Классификатор " + name, CODE_LABEL the name, not common.
void ServeCodeTypes(ScriptedServer& Server, const std::vector<std::pair<rtl::String, rtl::String>>& NameMasks,
                    const rtl::String& BudgetID);

// Every store of the module answers, with no rows unless the test adds some.
void ServeStores(ScriptedServer& Server, const sor::TStdCachedDM& Module);

// The expense module's providers as the profile tests need them: every store answers, and the
// code-type catalogue knows KFSR (mask 99.99) and KCSR (999.99.99) of budget BudgetID. The codes
// themselves are the test's (the providers KFSR and KCSR answer no rows until it adds some).
void ServeExpense(ScriptedServer& Server, const mub2::TExpenseDM& Module, const rtl::String& BudgetID);

// A row of the profile module's coordinate catalogue (BUDGET.PROFILECOORDINATE), its columns as the
// server sends them ("" for an empty one).
struct TCoordRow {
    const char* Profile;
    const char* Name;
    const char* FieldName;
    const char* Type;
    const char* Order;
    const char* Caption = "";
    const char* Length = "";
    const char* Reference = "";
    const char* Default = "";
    const char* Required = "0";
    const char* Align = "";
    const char* TypeField = "";
    const char* RefKeyField = "";
    const char* RefField = "";
    const char* RefParams = "";
};

// The profile module's providers: BUDGET.PROFILE with a row NAME for each of Profiles, in order,
// BUDGET.PROFILECOORDINATE with Coords, in order, and BUDGET.COORDINATE and
// BUDGET.ALTERPROFILECOORDINATE without rows. The tables stay the test's to add to.
struct TProfileCatalogue {
    ScriptedServer::TTable& Profiles;
    ScriptedServer::TTable& Coords;
    ScriptedServer::TTable& Coordinates;
    ScriptedServer::TTable& AlterCoords;
};
TProfileCatalogue ServeProfiles(ScriptedServer& Server, const std::vector<rtl::String>& Profiles,
                                std::span<const TCoordRow> Coords);

}  // namespace testkit
