// The expense module's questions about budgets and estimates (declared in Expense_DM.h).
#include <set>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "xml/XMLDoc.h"

namespace mub2 {

namespace {

// The financial body's estimate kind.
const char* const cFOKind = "3";

// The field of the row whose ID is Id, without moving the data set, as text; empty when there is no
// such row or the field is empty.
String IdText(ril::TNDataSet& DataSet, Int64 Id, const char* Field) {
    return rtl::VarToStr(DataSet.Lookup("ID", Variant(Id), Field));
}

// The same as a number; Default when missing or no number.
Int64 IdInt64(ril::TNDataSet& DataSet, Int64 Id, const char* Field, Int64 Default) {
    Int64 value = 0;
    return rtl::TryStrToInt64(IdText(DataSet, Id, Field), value) ? value : Default;
}

// Text that doesn't fit an Integer counts as no number here too, so an oversized value yields
// Default instead of a truncated one.
Integer IdInteger(ril::TNDataSet& DataSet, Int64 Id, const char* Field, Integer Default) {
    Integer value = 0;
    return rtl::TryStrToInt(IdText(DataSet, Id, Field), value) ? value : Default;
}

// The current record's field as a number, 0 for an empty one.
Int64 FieldInt64(const ril::TNDataSet& DataSet, const char* Field) {
    return DataSet.FieldByName(Field)->AsLargeInt();
}

// Runs Body over the data set ordered by IndexFields and restricted to the rows whose leading index
// fields hold Key; afterwards, also when Body fails, the range is removed and the data set gets its
// former order back.
template <class TBody>
auto WithinRange(ril::TNDataSet& DataSet, const String& IndexFields, const std::vector<Variant>& Key,
                 TBody&& Body) {
    // Only the order is saved, not the current record: callers that depend on a position in the
    // data set must locate it again afterwards.
    const String saved = DataSet.IndexFields();
    auto restore = [&] {
        // The range is expressed in the fields of the order in force, so it has to go before the
        // former order comes back.
        DataSet.CancelRange();
        DataSet.SetIndexFields(saved);
    };
    // Setting the order and the range lies inside the try as well, so a failure in either of them
    // also leads to restore.
    try {
        DataSet.SetIndexFields(IndexFields);
        DataSet.SetRange(Key, Key);
        // The result is held by value before the range is lifted. Body must therefore return
        // something that no longer depends on the current record, and it can't return void.
        auto result = Body();
        restore();
        return result;
    } catch (...) {
        restore();
        throw;
    }
}

// The IDs of the data set's records, in its order, as comma text.
String IdsText(ril::TNDataSet& DataSet) {
    rtl::TStringList ids;
    // This moves the data set and leaves it at its end; under WithinRange the walk covers just the
    // rows of the range.
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) ids.Add(rtl::IntToStr(FieldInt64(DataSet, "ID")));
    return ids.CommaText();
}

}  // namespace

// ---- Attributes ----

String TExpenseDM::GetBudgetCaption(Int64 AId) {
    return IdText(sor::OpenedDataSet(cds_Budget_), AId, "CAPTION");
}

Int64 TExpenseDM::GetBudgetAccessMode(Int64 AId) {
    return IdInt64(sor::OpenedDataSet(cds_Budget_), AId, "ACCESS_MODE", 0);
}

Integer TExpenseDM::GetBudgetPlanKind(Int64 AId) {
    // No default: a budget without a plan kind is a conversion error.
    return rtl::StrToInt(IdText(sor::OpenedDataSet(cds_Budget_), AId, "PLANKIND"));
}

// -1 stands both for a budget without a parent and for an unknown budget; callers can't tell the
// two apart.
Int64 TExpenseDM::GetBudgetParent(Int64 AId) {
    return IdInt64(sor::OpenedDataSet(cds_Budget_), AId, "PARENT_ID", -1);
}

Integer TExpenseDM::GetBudgetFinYear(Int64 AId) {
    return IdInteger(sor::OpenedDataSet(cds_Budget_), AId, "FINYEAR", -1);
}

Integer TExpenseDM::GetBudgetPpo(Int64 AId) {
    return IdInteger(sor::OpenedDataSet(cds_Budget_), AId, "PPO_ID", -1);
}

String TExpenseDM::GetConTypeCaption(Int64 AId) {
    return IdText(sor::OpenedDataSet(cds_ConType_), AId, "CAPTION");
}

Int64 TExpenseDM::GetEstimateBudget(Int64 AId) {
    return IdInt64(sor::OpenedDataSet(cds_Estimate_), AId, "BUDGET_ID", -1);
}

String TExpenseDM::GetEstimateCaption(Int64 AId) {
    return IdText(sor::OpenedDataSet(cds_Estimate_), AId, "CAPTION");
}

// The kind stays text because the hierarchy methods compare it with cFOKind. An unknown estimate
// gives an empty text, which matches no kind.
String TExpenseDM::GetEstimateKind(Int64 AId) {
    return IdText(sor::OpenedDataSet(cds_Estimate_), AId, "ESTKIND_ID");
}

Int64 TExpenseDM::GetEstimateOrg(Int64 estimate_ID) {
    return IdInt64(sor::OpenedDataSet(cds_Estimate_), estimate_ID, "ORG_ID", -1);
}

// The -1 for "no parent" is also the stop value of the upward walks in GetGRBS and
// GetFinRouteEstimateParent, so it can't be changed here alone.
Int64 TExpenseDM::GetEstimateParent(Int64 AId) {
    return IdInt64(sor::OpenedDataSet(cds_Estimate_), AId, "PARENT_ID", -1);
}

Int64 TExpenseDM::GetEstimateDefLineGroupCode(Int64 AId) {
    return IdInt64(sor::OpenedDataSet(cds_Estimate_), AId, "DEF_LINEGROUP_CODE", -1);
}

Int64 TExpenseDM::GetEstimateDefMemGroupCode(Int64 AId) {
    return IdInt64(sor::OpenedDataSet(cds_Estimate_), AId, "DEF_MEMGROUP_CODE", -1);
}

// Reads the same field as GetFaceAcc, but answers -1 instead of 0 when the row is missing or the
// field is empty, and leaves the current record where it is.
Int64 TExpenseDM::GetEstimateFaceAcc(Int64 estimate_ID) {
    return IdInt64(sor::OpenedDataSet(cds_Estimate_), estimate_ID, "FACE_ACC", -1);
}

Integer TExpenseDM::GetBudgetType(Int64 aEstimateID) {
    return IdInteger(sor::OpenedDataSet(cds_Estimate_), aEstimateID, "BUDGET_TYPE", 0);
}

// Just the value 1 counts as set; an unknown estimate, an empty field or another number gives
// false.
bool TExpenseDM::GetUseFinFlag(Int64 aEstimateID) {
    return IdInt64(sor::OpenedDataSet(cds_Estimate_), aEstimateID, "USE_FIN_FLAG", 0) == 1;
}

bool TExpenseDM::IsEstimateRecipientsWOPersonalAccounts(Int64 EstimateID) {
    return IdText(sor::OpenedDataSet(cds_Estimate_), EstimateID, "PERSONAL_ACCOUNT_FLAG") == "1";
}

bool TExpenseDM::IsEstimateHasAssFlag(Int64 EstimateID) {
    return IdText(sor::OpenedDataSet(cds_Estimate_), EstimateID, "BRING_ASS_FLAG") == "1";
}

bool TExpenseDM::IsEstimateHasLimFlag(Int64 EstimateID) {
    return IdText(sor::OpenedDataSet(cds_Estimate_), EstimateID, "BRING_LIM_FLAG") == "1";
}

bool TExpenseDM::IsEstimateInterBudgTrans(Int64 EstimateID) {
    return IdText(sor::OpenedDataSet(cds_Estimate_), EstimateID, "INTER_BUDG_TRANS_FLAG") == "1";
}

// Unlike the lookups above, Locate makes the found estimate the current record, so the caller's
// position in cds_Estimate_ changes. 0 means either an unknown estimate or an empty field.
Int64 TExpenseDM::GetFinSource(Int64 Estimate_ID) {
    ril::TNDataSet& estimates = sor::OpenedDataSet(cds_Estimate_);
    return estimates.Locate("ID", Variant(Estimate_ID), {}) ? FieldInt64(estimates, "FINSOURCE_ID") : 0;
}

Int64 TExpenseDM::GetFaceAcc(Int64 Estimate_ID) {
    ril::TNDataSet& estimates = sor::OpenedDataSet(cds_Estimate_);
    return estimates.Locate("ID", Variant(Estimate_ID), {}) ? FieldInt64(estimates, "FACE_ACC") : 0;
}

// Reads the ExpBudget store through its ID index, so no data set is opened or moved. A missing
// index, a missing budget and a field that holds no number all end in -1.
Int64 TExpenseDM::ExpBudgetInt64(Int64 BudgetID, const char* Field) {
    const ril::TNIndexDef* byId = ExpBudget->IndexDefs().FindKey("ID", false);
    const Integer pos = byId ? byId->FindByKeyWithCheck({Variant(BudgetID)}) : -1;
    if (pos < 0) return -1;
    Int64 value = 0;
    const String text = ExpBudget->GetAsString(byId->Get(pos), ExpBudget->FieldIndexByName(Field));
    return rtl::TryStrToInt64(text, value) ? value : -1;
}

Int64 TExpenseDM::GetFOOrgID(Int64 BudgetID) {
    return ExpBudgetInt64(BudgetID, "ORG_ID");
}

// Finds the counterpart of the current budget: the single other budget with the organisation's
// PPO_ID in the current financial year. With current budget 10, the rows 10 and 12 give 12, while
// 10 alone, 12 and 15 without 10, or 10, 12 and 15 together give 0.
Int64 TExpenseDM::GetCorrespBudget(const Variant& OrgId) {
    if (OrgId.IsNull()) return 0;
    if (!MUB2StdDM)
        throw rtl::EAssertionFailed("The expense module needs the organisation module (MUB2StdDM)");
    const Variant ppo = sor::OpenedDataSet(MUB2StdDM->cds_Org_).Lookup("ID", OrgId, "PPO_ID");
    if (ppo.IsNull()) return 0;
    ril::TNDataSet& budgets = sor::OpenedDataSet(cds_Budget_);
    const Int64 current = Sys().CurBudgetID();
    // The order stays; the range goes, also on failure.
    budgets.SetIndexFields("FINYEAR;PPO_ID;ID");
    Int64 result = 0;
    try {
        // The key covers the two leading fields of the order and leaves ID open, so the range
        // holds every budget of that year and PPO_ID.
        const std::vector<Variant> key = {Variant(Int64(Sys().FinYear())), ppo};
        budgets.SetRange(key, key);
        // With three or more budgets in the range there is no unique counterpart, so the rows
        // needn't be read and the result stays 0.
        if (budgets.RecordCount() <= 2) {
            bool hasCurrent = false;
            Integer others = 0;
            Int64 other = 0;
            for (budgets.First(); !budgets.Eof(); budgets.Next()) {
                const Int64 id = FieldInt64(budgets, "ID");
                if (id == current) {
                    hasCurrent = true;
                } else {
                    other = id;
                    ++others;
                }
            }
            // Two rows alone aren't enough: the current budget must be one of them, otherwise
            // neither is its counterpart.
            if (hasCurrent && others == 1) result = other;
        }
    } catch (...) {
        budgets.CancelRange();
        throw;
    }
    budgets.CancelRange();
    return result;
}

// ---- Estimates of a budget and of an organisation ----

TInt64Array TExpenseDM::GetEstimateFO(Int64 BudgetID) {
    TInt64Array result;
    const Int64 org = GetFOOrgID(BudgetID);
    // GetFOOrgID reports a missing budget or organisation as -1; the list is then empty.
    if (org < 0) return result;
    const ril::TNIndexDef& index =
        *Estimate->IndexDefs().FindKey("BUDGET_ID;ORG_ID;ESTKIND_ID;ACTUAL_FLAG;ID", true);
    // The key leaves out the index's last field, ID, so the matching rows lie next to each other
    // in the index, sorted by ID.
    const std::vector<Variant> key = {Variant(BudgetID), Variant(org), Variant(cFOKind), Variant(1)};
    const Integer id = Estimate->FieldIndexByName("ID");
    // A negative position means no match and skips the loop altogether. Otherwise the walk goes
    // forward from the position found.
    for (Integer pos = index.FindByKeyWithCheck(key); pos >= 0 && pos < index.Count(); ++pos) {
        const Integer row = index.Get(pos);
        // Because the index is sorted, the first row that differs from the key ends the group and
        // nothing after it can match.
        if (!index.RowMatches(row, key)) break;
        result.push_back(Estimate->GetAsLong(row, id));
    }
    return result;
}

// One search for AId as a PARENT_ID answers the question; children of any budget count, and the
// current record of cds_Estimate_ isn't touched.
bool TExpenseDM::IsEstimateHasChildren(Int64 AId) {
    return Estimate->IndexDefs().FindKey("PARENT_ID;ID", true)->FindByKeyWithCheck({Variant(AId)}) >= 0;
}

// Asks the server for the estimate's child entries of the RECIPIENT_ID category and returns the
// VALUE of the only one. One entry with VALUE 57 gives 57; no entry or several give -1. A VALUE
// that is no number raises a conversion error.
Int64 TExpenseDM::GetEstimateRecipientIfOne(Int64 estimate_id) {
    const xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("EXPBUDGETTREE"));
    root.SetAttribute("action", "get_children");
    root.SetAttribute("GET_CATEGORY", "RECIPIENT_ID");
    root.SetAttribute("ESTIMATE_ID", rtl::IntToStr(estimate_id));
    const xml::TXMLDocument answer = ril::TServintf::ParseResult(ril::Servintf->ExecXML(request.XML()));
    Int64 result = -1;
    bool first = true;
    for (xml::TXMLElement child = answer.DocumentElement().FirstChildElement(); child;
         child = child.NextSiblingElement()) {
        // A second entry settles the answer, even if it carries the same VALUE as the first.
        if (!first) return -1;
        result = rtl::StrToInt64(ril::GetStrAttr(child, "VALUE"));
        first = false;
    }
    return result;
}

// Returns the organisation's estimate with the highest ID in the current budget, or 0 when it has
// none. The overload with a kind reports -1 in that case, so the two results need different
// checks.
Int64 TExpenseDM::GetOrgEstimate(Int64 Org_ID) {
    ril::TNDataSet& estimates = sor::OpenedDataSet(cds_Estimate_);
    return WithinRange(estimates, "ORG_ID;BUDGET_ID;ID", {Variant(Org_ID), Variant(Sys().CurBudgetID())},
                       [&] {
                           // The explicit Int64 keeps both returns of the lambda the same type,
                           // which the deduced return type requires.
                           if (estimates.IsEmpty()) return Int64(0);
                           // Organisation and budget are fixed by the range, so the rest of the
                           // order is by ID and the last row has the largest one.
                           estimates.Last();
                           return FieldInt64(estimates, "ID");
                       });
}

Int64 TExpenseDM::GetOrgEstimate(Int64 Org_ID, Integer EstKindID) {
    const ril::TNIndexDef& index = *Estimate->IndexDefs().FindKey("ORG_ID;BUDGET_ID;ESTKIND_ID;ID", true);
    const Integer pos = index.FindByKeyWithCheck(
        {Variant(Org_ID), Variant(rtl::IntToStr(Sys().CurBudgetID())), Variant(EstKindID)});
    return pos < 0 ? -1 : Estimate->GetAsLong(index.Get(pos), Estimate->FieldIndexByName("ID"));
}

String TExpenseDM::GetOrgEstimateList(Int64 Org_ID) {
    ril::TNDataSet& estimates = sor::OpenedDataSet(cds_Estimate_);
    return WithinRange(estimates, "ORG_ID;BUDGET_ID;ID", {Variant(Org_ID), Variant(Sys().CurBudgetID())},
                       [&] { return IdsText(estimates); });
}

// Adds to the given IDs the estimates of the current budget found below them, in one pass by ID.
// An ID added on the way serves as a parent for the rows after it: from "5", with 7 under 5 and 9
// under 7, comes "5,7,9". The given IDs stay at the front.
String TExpenseDM::GetEstimateDownsList(const String& EstimateList) {
    rtl::TStringList list;
    list.SetCommaText(EstimateList);
    ril::TNDataSet& estimates = sor::OpenedDataSet(cds_Estimate_);
    return WithinRange(estimates, "BUDGET_ID;ID", {Variant(Sys().CurBudgetID())}, [&] {
        for (estimates.First(); !estimates.Eof(); estimates.Next()) {
            const String id = estimates.FieldByName("ID")->AsString();
            // The second test keeps an estimate that was already passed in from being listed
            // twice.
            if (list.IndexOf(estimates.FieldByName("PARENT_ID")->AsString()) >= 0 && list.IndexOf(id) < 0)
                list.Add(id);
        }
        return list.CommaText();
    });
}

bool TExpenseDM::IsOrgAccountBelongsToEstimate(Int64 OrgAccount_ID, Int64 Estimate_ID) {
    if (!sor::StdDM) throw rtl::EAssertionFailed("The expense module needs the organisation module (StdDM)");
    ril::TNDataSet& accounts = sor::OpenedDataSet(sor::StdDM->cds_OrgAccount_);
    ril::TNDataSet& estimates = sor::OpenedDataSet(cds_Estimate_);
    // Both searches run before the test, so both data sets may move whatever the outcome; the
    // comparison below reads the two records found here.
    const bool account = accounts.Locate("ID", Variant(OrgAccount_ID), {});
    const bool estimate = estimates.Locate("ID", Variant(Estimate_ID), {});
    return account && estimate && FieldInt64(accounts, "ORG_ID") == FieldInt64(estimates, "ORG_ID");
}

// Picks the known kinds that are in the list, or with with_out those that aren't. With kinds 1, 2
// and 3 and id "2", the result is "2" or "1,3". The order is that of EstKind, and an ID unknown
// there is dropped.
String TExpenseDM::getEstKindList(const String& id, bool with_out) {
    rtl::TStringList list;
    list.SetCommaText(id);
    rtl::TStringList kinds;
    const Integer idField = EstKind->FieldIndexByName("ID");
    for (Integer row = 0; row < EstKind->RowCount(); ++row) {
        const String kind = EstKind->GetAsString(row, idField);
        // The inequality works as an exclusive or: with_out simply reverses the membership test.
        if ((list.IndexOf(kind) >= 0) != with_out) kinds.Add(kind);
    }
    return kinds.CommaText();
}

// ---- The estimate hierarchy ----

bool TExpenseDM::IsGRBS(Int64 Estimate_id) {
    // What counts is the kind of the direct parent, not of the estimate itself; an estimate at the
    // top has no parent and gives false.
    const Int64 parent = GetEstimateParent(Estimate_id);
    return parent != -1 && GetEstimateKind(parent) == cFOKind;
}

// Climbs to the nearest ancestor that satisfies IsGRBS. If 12 lies under 9, 9 under 4, and 4 under
// 1 of kind "3", then 12 gives 4. An estimate that satisfies IsGRBS itself gives -1, not its own
// ID, as does one with no such ancestor.
Int64 TExpenseDM::GetGRBS(Int64 Estimate_id) {
    ril::TNDataSet& estimates = sor::OpenedDataSet(cds_Estimate_);
    return WithinRange(estimates, "BUDGET_ID;ID", {Variant(Sys().CurBudgetID())}, [&] {
        if (IsGRBS(Estimate_id)) return Int64(-1);
        // The visited IDs, starting with the estimate itself, end the climb with -1 if the parent
        // links form a circle; without them the loop would never finish.
        std::set<Int64> passed = {Estimate_id};
        for (Int64 estimate = GetEstimateParent(Estimate_id); estimate != -1;
             estimate = GetEstimateParent(estimate)) {
            if (!passed.insert(estimate).second) return Int64(-1);
            if (IsGRBS(estimate)) return estimate;
        }
        return Int64(-1);
    });
}

// Looks for the nearest ancestor with USE_FIN_FLAG set that isn't of the kind cFOKind. The
// starting estimate is never a candidate, and ancestors that don't qualify are stepped over, not
// treated as the end. -1 means the top or a circle was reached.
Int64 TExpenseDM::GetFinRouteEstimateParent(Int64 aEstimate) {
    std::set<Int64> passed = {aEstimate};
    for (Int64 estimate = GetEstimateParent(aEstimate); estimate != -1;
         estimate = GetEstimateParent(estimate)) {
        if (!passed.insert(estimate).second) return -1;
        if (GetEstimateKind(estimate) != cFOKind && GetUseFinFlag(estimate)) return estimate;
    }
    return -1;
}

// Extends the route by one step, from RootEstimate while the store is empty and from the route's
// last line later on. The method doesn't add the line itself; the store must have grown before the
// next call for the route to advance.
bool TExpenseDM::GetNextFinRouteEstimate(Int64& ANewEstimate_ID, ril::TNDataStore* BackRouteStore,
                                         Int64 RootEstimate) {
    rtl::Assert(BackRouteStore != nullptr, "GetNextFinRouteEstimate needs the route's store");
    const Integer lines = BackRouteStore->RowCount();
    if (lines == 0) {
        // This branch returns true whatever was found, so on the first step the caller has to look
        // at ANewEstimate_ID, which may be -1.
        ANewEstimate_ID = GetFinRouteEstimateParent(RootEstimate);
        return true;
    }
    const Integer last = BackRouteStore->FindFirstRow("LINE_NUMBER", {Variant(lines)});
    if (last < 0) return false;
    const Int64 estimate = BackRouteStore->GetAsLong(last, BackRouteStore->FieldIndexByName("ESTIMATE_ID"));
    ANewEstimate_ID = sor::OpenedDataSet(cds_Estimate_).Locate("ID", Variant(estimate), {})
                          ? GetFinRouteEstimateParent(estimate)
                          : -1;
    return ANewEstimate_ID > 0;
}

// ---- Budget kind and settings ----

bool TExpenseDM::IsPlanningBudget(Int64 aBudget_ID) {
    // An unknown budget raises an exception instead of passing as a non-planning one. A found
    // budget becomes the current record of cds_Budget_.
    ril::TNDataSet& budgets = sor::OpenedDataSet(cds_Budget_);
    if (!budgets.Locate("ID", Variant(aBudget_ID), {}))
        throw rtl::Exception(rtl::Format("Budget (id=%s) not found.", rtl::IntToStr(aBudget_ID)));
    return FieldInt64(budgets, "BUDGKIND") == 1;
}

bool TExpenseDM::IsCurrBudgPlanning() {
    return IsPlanningBudget(Sys().CurBudgetID());
}

bool TExpenseDM::IsBudgetOneYear(Int64 AId) {
    (void)AId;  // the current budget's period answers for every budget
    return CurBudgetPeriod() == 1;
}

// A parameter that is missing or holds no number gives 0.
Integer TExpenseDM::GetSysYearLimPeriod() {
    return rtl::StrToIntDef(Sys().GetSysParamValue("budget.year_lim_period", false, ""), 0);
}

bool TExpenseDM::ExpCashPlanByQuarter() {
    if (!MUB2StdDM)
        throw rtl::EAssertionFailed("The expense module needs the organisation module (MUB2StdDM)");
    return MUB2StdDM->GetCashPlanPeriod("cashplan.expense.period") == "1";
}

// ---- Contract groups ----

String TExpenseDM::GetCongroupCaption(Int64 aCongroupID) {
    ril::TNDataSet& groups = sor::OpenedDataSet(cds_Congroup_);
    // An unknown group gives a visible placeholder here, whereas the other caption methods return
    // an empty text.
    if (!groups.Locate("ID", Variant(aCongroupID), {})) return "<Не найдено в справочнике>";
    return FormatCode(NormalizeMask(GetCongroupCodeMask(), U'A'), groups.FieldByName("CODE")->AsString(),
                      U'0', true) +
           " " + groups.FieldByName("CAPTION")->AsString();
}

String GetCongroupCodeMask() {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The contract-group mask needs the system module (SysDM)");
    const String mask = sor::SysDM->GetSysParamValue("contract.congroup.code_mask", false, "");
    // An empty parameter falls back to a mask of one three-digit group, so callers always get a
    // non-empty mask.
    return mask.empty() ? String("3") : mask;
}

// Adds up the mask's digits, each being the width of one group, and skips other characters: "3"
// gives 3 and "2.3.1" gives 6. Digits are taken singly, so "12" counts as 1 + 2 = 3, and a group
// can't be wider than 9.
Integer GetCongroupCodeMaskLength() {
    Integer length = 0;
    for (const char c : GetCongroupCodeMask())
        if (c >= '0' && c <= '9') length += c - '0';
    return length;
}

}  // namespace mub2
