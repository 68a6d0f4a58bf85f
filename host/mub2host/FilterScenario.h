// The host and the expense filter panel (mub2::Tfr_ExpBudgetCodesFilter): the scenario step that
// embeds the panel as a document list does, sets a filter from the sample's classification as a user
// does (typed codes, an exclusion box), and shows the panel's rows, its filter parameter text, its
// FILTER XML and the budget lines the sample server gives a store that takes the filter.
//
//   WriteExpenseFilter  the step. The panel captions its rows from the profile EXPENSE_KBK by the
//                       coordinates KFSR, KCSR, KVR, KES, KADM, KDF, KDE, KDR, FSR and
//                       PURPOSEFULGRANT, all of which the sample's profile has.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteExpenseFilter(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
