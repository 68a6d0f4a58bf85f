/*
 * Derives, for each amount field, the plain, change and delta attribute names of a save task and
 * keeps them until the field list differs. The two delta helpers replace only the first match, so
 * a name without the searched part comes back unchanged. The Of method rebuilds the list through
 * them and then works out, for each mode, whether deltas can collide with plain or change names.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_SaveNames.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace mub2 {

namespace {

String ReplaceFirst(const String& Text, const String& From, const String& To) {
    return rtl::StringReplace(Text, From, To, {});
}

}  // namespace

String PlanDeltaName(const String& PureName) {
    return ReplaceFirst(PureName, "_AMT", "_DELTA");
}

String ProgDeltaName(const String& PureName) {
    return ReplaceFirst(PureName, "PLAN_", "DELTA_");
}

const TSaveAmountNames& TSaveAmountNames::Of(const rtl::TStrings& AmtFields,
                                             const std::function<String(const String&)>& PureAmtName) {
    // Only field names and their order are compared; a different PureAmtName with an equal list
    // keeps the old names.
    bool same = FNames.size() == static_cast<std::size_t>(AmtFields.Count());
    for (std::size_t i = 0; same && i < FNames.size(); ++i)
        same = FNames[i].Field == AmtFields[static_cast<Integer>(i)];
    if (same) return *this;
    FNames.clear();
    for (Integer i = 0; i < AmtFields.Count(); ++i) {
        String pure = PureAmtName(AmtFields[i]);
        FNames.push_back({AmtFields[i], pure, "D" + pure, PlanDeltaName(pure), ProgDeltaName(pure)});
    }
    const auto taken = [&](const String& Name) {
        return std::any_of(FNames.begin(), FNames.end(),
                           [&](const TSaveAmountName& a) { return a.Pure == Name || a.Change == Name; });
    };
    const auto none = [&](String TSaveAmountName::*Delta) {
        return std::none_of(FNames.begin(), FNames.end(),
                            [&](const TSaveAmountName& a) { return taken(a.*Delta); });
    };
    // Q1_AMT has no "PLAN_", so its forecast delta stays Q1_AMT, equals the plain name and makes
    // FProgsApart false.
    FPlansApart = none(&TSaveAmountName::PlanDelta);
    FProgsApart = none(&TSaveAmountName::ProgDelta) && !taken("BUDGCARRY_ID");
    return *this;
}

}  // namespace mub2
