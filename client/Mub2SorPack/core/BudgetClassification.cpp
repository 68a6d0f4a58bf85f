// GetBudgetClassificationString of Budget_DM.h.
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Income_DM.h"
#include "Mub2SorPack/core/Source_DM.h"
#include "Mub2SorPack/core/ValueLookuper.h"

namespace mub2 {

namespace {

// The lookuper of the line module of that kind; none when the kind names no module, the module is
// not there or has no lookuper yet.
TValueLookuper* LineLookuper(Int64 Kind) {
    switch (Kind) {
        case 1:
            return IncomeDM ? IncomeDM->IncomeLineLookuper() : nullptr;
        case 2:
            return ExpenseDM ? ExpenseDM->ExpenseLineLookuper() : nullptr;
        case 3:
            return SourceDM ? SourceDM->SourceLineLookuper() : nullptr;
        default:
            return nullptr;
    }
}

}  // namespace

String GetBudgetClassificationString(Int64 Kind, vcl::TDataSet* DataSet) {
    TValueLookuper* lookuper = LineLookuper(Kind);
    if (!lookuper) return String();
    TDataSetValueAccessor values(DataSet);
    return lookuper->Lookup(values, ";");
}

}  // namespace mub2
