// StdBudgetEditor_SaveNames: the attribute names that the save task of the budget-line editor
// (StdBudgetEditor_Save.h) makes of the amount fields.
#pragma once

#include <functional>
#include <vector>

#include "rtl/Classes.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

// The delta attribute of a plain amount name: plans replace the first "_AMT" by "_DELTA"
// (Q1_AMT: Q1_DELTA), forecasts the first "PLAN_" by "DELTA_" (PLAN_AMT3: DELTA_AMT3).
String PlanDeltaName(const String& PureName);
String ProgDeltaName(const String& PureName);

// The names that the line element's wire form takes from an amount field (N): its plain name P
// (GetPureAmtName), P's change field "D" + P, and the delta attribute of each mode.
struct TSaveAmountName {
    String Field;
    String Pure;
    String Change;
    String PlanDelta;
    String ProgDelta;
};

// The names of the amount fields (GetAmtFields) for one save task: made when first asked for, and
// again whenever the amount fields differ from the last ones.
class TSaveAmountNames {
public:
    // The names of the amount fields; this object, holding them.
    const TSaveAmountNames& Of(const rtl::TStrings& AmtFields,
                               const std::function<String(const String&)>& PureAmtName);
    const std::vector<TSaveAmountName>& Items() const { return FNames; }
    // Of the names given last: no delta attribute of the mode (plans: PlanDelta; forecasts:
    // ProgDelta and "BUDGCARRY_ID") is one of the plain or change names, so a line's deltas may be
    // set before those are taken away, to the same element.
    bool Apart(bool Plans) const { return Plans ? FPlansApart : FProgsApart; }

private:
    std::vector<TSaveAmountName> FNames;
    bool FPlansApart = true;
    bool FProgsApart = true;
};

}  // namespace mub2
