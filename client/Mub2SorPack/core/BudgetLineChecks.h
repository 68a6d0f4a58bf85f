// Budget-line server checks: part of the routines around expense budget lines (ExpBudget_Utils.h).
//
// Three questions about budget lines, and one about the budget, each one synchronous request:
//
//   limits and assignments brought to a line key (getBringLimAss), the flags of the answer's
//   "result": bit 0 limits of budget commitments (HasLimFlag), bit 1 budget assignments (HasAssFlag);
//       <BUDGETLINE action="check_bring_lim_ass" ESTIMATE_ID=".." RECIPIENT_ID=".." KFSR_CODE=".."
//        KCSR_CODE=".." KVR_CODE=".." KESR_CODE=".." KADMR_CODE=".." KDF_CODE=".." KDE_CODE=".."
//        KDR_CODE=".." FSR_ID=".." PURPOSEFULGRANT_ID=".."/>                       (key and element forms)
//       <BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="<current budget>" NAME="value" .../>
//                                                                        (pairs and profile forms)
//   may the limits of a line be switched off (CanDisableLim): "result" is 1;
//       <BUDGETLINE action="check_can_disable_lim" NAME="value" .../>
//   has the budget been voted (IsBudgetCommited): "voted" is "yes" (exactly);
//       <BUDGLOG action="check_budget_voted"/>
//
// Each request is the only element of a fresh document, so that every value is escaped. The answer
// is one XML document whose root element carries the attribute read; "result" is a decimal integer
// whose low 32 bits are the flags. An answer that is no XML document, that lacks the attribute or
// whose "result" is no integer is the package's error (ril::ENError, code -1) naming the request:
// it never reads as a permission. An error answer of the server and a failed send pass on as
// ril::Servintf raises them.
//
// Gates: a line key whose estimate is 0 (key form), a pair list or element without ESTIMATE_ID or
// with ESTIMATE_ID exactly "0" is answered 0 (False for CanDisableLim) without a request.
#pragma once

#include "Mub2SorPack/core/Budget_DM.h"
#include "rilpack/NDataSet.h"
#include "rtl/Classes.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

// Key form: every attribute is sent, ids in decimal (0 as "0"), codes as given.
Integer getBringLimAss(Int64 Estimate_ID, Int64 Recipient_ID, const String& Kfsr_Code,
                       const String& Kcsr_Code, const String& Kvr_Code, const String& Kesr_Code,
                       const String& Kadmr_Code, const String& Kdf_Code, const String& Kde_Code,
                       const String& Kdr_Code, Int64 Fsr_ID, Int64 PurposefulGrant_ID);
// Pairs form: BUDGET_ID (the system module's current budget), then an attribute per line of the
// list in its order, named by the line's name, with the value the list gives for that name (a name
// given twice sends its first value; a BUDGET_ID pair replaces the current budget in its place). A
// line whose name is no attribute name (a line without "=") raises xml::EXMLError before anything is
// sent.
Integer getBringLimAss(const rtl::TStrings& Pairs);
// Profile form: the pairs are the profile key (GetProfileKey, data-set form) of the data set's
// current record, empty values replaced by Default.
Integer getBringLimAss(const TProfileList& Profiles, ril::TNDataSet* DataSet, const String& Default);
// Element form: the twelve key attributes copied from the element in the order above; one the
// element lacks is sent as "0", but PURPOSEFULGRANT_ID as the current budget's default purposeful
// grant, which is asked of the client module for every request sent (a budget without one raises
// its error).
Integer getBringLimAss(const xml::TXMLElement& Element);

bool HasLimFlag(Integer Flags);
bool HasAssFlag(Integer Flags);

// As the pairs and profile forms of getBringLimAss, without BUDGET_ID.
bool CanDisableLim(const rtl::TStrings& Pairs);
bool CanDisableLim(const TProfileList& Profiles, ril::TNDataSet* DataSet, const String& Default);

// The request names no budget: the server answers for the session's current budget, which is the
// one the package's callers ask about.
bool IsBudgetCommited(Int64 BudgetID);

}  // namespace mub2
