// Budget lines and the lines tree: part of the routines around expense budget lines
// (ExpBudget_Utils.h).
//
// An expense budget line is keyed by a budget recipient, a purposeful grant and eight
// classification codes (KFSR, KCSR, KVR, KESR, KADMR, KDF, KDE, KDR). An id of 0 means "any", and so
// does a purposeful grant equal to the budget's default grant; a code whose lower groups are zero
// (written as dashes by FormatCodeWithDotsAndGroups) is open there. So one line can cover another,
// and the lines of an estimate form a containment tree.
//
// TExpBudgetLine::CompareTo(Line) answers, for Self against Line:
//   2  equal keys          1  Self covers Line          -1  Self lies inside Line
//   0  disjoint            3  crossing: Self covers Line in one part and lies inside it in another
// The parts are compared in the order recipient, purposeful grant, KFSR, KCSR, KVR, KESR, KADMR,
// KDF, KDE, KDR, each giving 2, 1, -1 or 0 in the same sense; the first deciding part wins:
//  - a part giving 0 ends the comparison with 0;
//  - while every part so far was equal, the result is the part's code;
//  - a part giving -1 after a 1, or 1 after a -1, ends it with 3; any other part leaves the result.
// Ids (recipient, purposeful grant): 0 against 0 is 2, 0 against a value 1, a value against 0 -1,
// two values 2 when equal and 0 otherwise; a grant equal to Self's default grant reads as 0 on
// either side. Codes: equal texts are 2 at once; otherwise both codes and the mask of their code
// type (GetCodeMask of KFSR ... KDR, aliases applied) are trimmed (an empty mask raises
// "Сравнение кодов невозможно.Отсутствует маска"), written with FormatCodeWithDotsAndGroups and
// walked group by group from the left, driven by Self's code: two numbers that are equal go on, two
// that differ give 0; a number in Self against a group that is none in Line (dashes) gives -1, the
// reverse 1; two groups that are no numbers go on; Self's code exhausted gives 2. The estimate, the
// line group and the amounts take no part.
//
// TExpLinesTree loads an estimate's lines from a store (parameter ESTIMATE_ID) and arranges them by
// containment. Inserting a line into a level: the items that lie inside it move below it (in their
// order) and it is appended; when an item covers it, it goes into that item's level instead and the
// items found inside it so far stay where they are; an equal or crossing item leaves it beside. The
// tree owns every line it made (the loaded lines and the answers of GetUpperLineByCodes) until the
// next clear or rebuild or its destruction; callers never free them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "rtl/Classes.h"
#include "rtl/Currency.h"

namespace mub2 {

using rtl::Byte;
using rtl::Currency;
using rtl::Int64;
using rtl::Integer;
using rtl::String;

// A budget line record.
class TBudgetLine : public rtl::TObject {
public:
    Int64 Id() const { return FId; }
    void SetId(Int64 Value) { FId = Value; }
    Int64 Budget_id() const { return FBudget_id; }
    void SetBudget_id(Int64 Value) { FBudget_id = Value; }
    Int64 Version() const { return FVersion; }
    void SetVersion(Int64 Value) { FVersion = Value; }
    Byte Anal_kind() const { return FAnal_kind; }
    void SetAnal_kind(Byte Value) { FAnal_kind = Value; }
    Currency Q1_Amt() const { return FQ1_Amt; }
    void SetQ1_Amt(Currency Value) { FQ1_Amt = Value; }
    Currency Q2_Amt() const { return FQ2_Amt; }
    void SetQ2_Amt(Currency Value) { FQ2_Amt = Value; }
    Currency Q3_Amt() const { return FQ3_Amt; }
    void SetQ3_Amt(Currency Value) { FQ3_Amt = Value; }
    Currency Q4_Amt() const { return FQ4_Amt; }
    void SetQ4_Amt(Currency Value) { FQ4_Amt = Value; }

protected:
    Currency FQ1_Amt, FQ3_Amt, FQ4_Amt, FQ2_Amt;
    Byte FAnal_kind = 0;
    Int64 FVersion = 0;
    Int64 FBudget_id = 0;
    Int64 FId = 0;
};

class TExpBudgetLine;

// A list of lines that does not own them.
class TExpLineList {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // vcl::EListError outside 0 .. Count() - 1.
    TExpBudgetLine* Items(Integer Index) const;
    TExpBudgetLine* operator[](Integer Index) const { return Items(Index); }
    void SetItems(Integer Index, TExpBudgetLine* Line);
    Integer Add(TExpBudgetLine* Line);
    Integer IndexOf(const TExpBudgetLine* Line) const;
    // Takes the line out; its former index, -1 when it was not there.
    Integer Remove(const TExpBudgetLine* Line);
    void Delete(Integer Index);
    void Clear() { FItems.clear(); }
    std::vector<TExpBudgetLine*>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TExpBudgetLine*>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<TExpBudgetLine*> FItems;
};

// The key of an expense budget line. Its Children (the lines it contains in a tree) are its own
// list, which does not own them.
class TExpBudgetLine : public TBudgetLine {
public:
    TExpBudgetLine() = default;

    Int64 Estimate_id() const { return FEstimate_id; }
    void SetEstimate_id(Int64 Value) { FEstimate_id = Value; }
    Int64 Recipient_id() const { return FRecipient_id; }
    void SetRecipient_id(Int64 Value) { FRecipient_id = Value; }
    const String& Kfsr_code() const { return FKfsr_code; }
    void SetKfsr_code(const String& Value) { FKfsr_code = Value; }
    const String& Kcsr_code() const { return FKcsr_code; }
    void SetKcsr_code(const String& Value) { FKcsr_code = Value; }
    const String& Kvr_code() const { return FKvr_code; }
    void SetKvr_code(const String& Value) { FKvr_code = Value; }
    const String& Kesr_code() const { return FKesr_code; }
    void SetKesr_code(const String& Value) { FKesr_code = Value; }
    const String& Kadmr_code() const { return FKadmr_code; }
    void SetKadmr_code(const String& Value) { FKadmr_code = Value; }
    const String& Kdf_code() const { return FKdf_code; }
    void SetKdf_code(const String& Value) { FKdf_code = Value; }
    const String& Kde_code() const { return FKde_code; }
    void SetKde_code(const String& Value) { FKde_code = Value; }
    const String& Kdr_code() const { return FKdr_code; }
    void SetKdr_code(const String& Value) { FKdr_code = Value; }
    Int64 Purposefulgrant_id() const { return FPurposefulgrant_id; }
    void SetPurposefulgrant_id(Int64 Value) { FPurposefulgrant_id = Value; }
    Int64 Linegroup_code() const { return FLinegroup_code; }
    void SetLinegroup_code(Int64 Value) { FLinegroup_code = Value; }
    TExpLineList& Children() { return FChildren; }
    const TExpLineList& Children() const { return FChildren; }

    // The default purposeful grant of the line's budget, which counts as "any grant"; the lines
    // tree gives its lines the budget's.
    Int64 DefaultPurposefulGrantID() const { return FDefaultPurposefulGrantID; }
    void SetDefaultPurposefulGrantID(Int64 Value) { FDefaultPurposefulGrantID = Value; }

    // Self against Line: 2, 1, -1, 0 or 3 (see the unit's comment).
    Integer CompareTo(const TExpBudgetLine& Line) const;

    // Copies the key (estimate, recipient, the eight codes and the purposeful grant) of Line.
    void AssignKey(const TExpBudgetLine& Line);

private:
    Int64 FEstimate_id = 0;
    Int64 FLinegroup_code = 0;
    String FKfsr_code, FKvr_code, FKdf_code, FKdr_code;
    Int64 FRecipient_id = 0;
    String FKadmr_code, FKesr_code, FKcsr_code, FKde_code;
    Int64 FPurposefulgrant_id = 0;
    Int64 FDefaultPurposefulGrantID = 0;
    TExpLineList FChildren;
};

// The budget-line tree of an estimate.
class TExpLinesTree : public rtl::TObject {
public:
    // BudgetID -1 takes the system module's current budget. The budget's default purposeful grant
    // is taken now (DefPurposefulGrant; raises when the budget has none). An EstimateID other than
    // -1 loads that estimate's lines (LoadLines).
    TExpLinesTree(ril::TNDataStore* DataStore, Int64 EstimateID, Int64 BudgetID);
    ~TExpLinesTree() override;
    TExpLinesTree(const TExpLinesTree&) = delete;
    TExpLinesTree& operator=(const TExpLinesTree&) = delete;

    // Empties the tree and frees every line it made.
    void ClearLines();
    // Sets the store's parameter ESTIMATE_ID, fetches the store (again, when it was active), rebuilds
    // the tree from it through a data set of its own and deactivates the store, also on failure.
    // Fetch errors pass unchanged; an error of the rebuild is raised as "Во время загрузки бюджетных
    // строк бланка расходов "<caption>" произошла ошибка: "<message>"" (the tree then holds the
    // lines added before it). rtl::Exception "DataStore not assigned." without a store. True.
    bool LoadLines(Int64 EstimateID);
    // RefreshTree; True.
    bool LoadLinesFromDataSet(ril::TNDataSet* DataSet);
    // Empties the tree; when the data set is open, reads every row of its store in row order (the
    // data set's order, range and filter take no part; the store's change events are held back
    // meanwhile) and inserts one line per row. The store must have the fields ESTIMATE_ID,
    // RECIPIENT_ID, KFSR_CODE, KCSR_CODE, KVR_CODE, KESR_CODE, KADMR_CODE, KDF_CODE, KDE_CODE,
    // KDR_CODE and PURPOSEFULGRANT_ID (ril::ENError naming the one missing). Estimate and recipient
    // read as 0, the grant as the default grant, when empty or no number.
    void RefreshTree(ril::TNDataSet* DataSet);
    // Inserts Line into the level List (see the unit's comment).
    void AddToTree(TExpBudgetLine* Line, TExpLineList& List);
    // A new line of the tree with the key of the most specific tree line that covers or equals the
    // given key; nullptr (nothing made) when no line does.
    TExpBudgetLine* GetUpperLineByCodes(Int64 Estimate_id, Int64 Recipient_id, const String& Kfsr_code,
                                        const String& Kcsr_code, const String& Kvr_code,
                                        const String& Kesr_code, const String& Kadmr_code,
                                        const String& Kdf_code, const String& Kde_code,
                                        const String& Kdr_code, Int64 Purposefulgrant_id);
    // The search behind it: for each item of List in order, what the search of its children finds,
    // else the item when it covers or equals Line; nullptr when nothing does.
    TExpBudgetLine* GetOuterLine(const TExpBudgetLine& Line, const TExpLineList& List) const;

    // Store rows read by the last rebuild that read rows.
    Integer Count() const { return static_cast<Integer>(FCount); }
    ril::TNDataStore* DataStore() const { return FDataStore; }
    void SetDataStore(ril::TNDataStore* Value) { FDataStore = Value; }
    Int64 BudgetID() const { return FBudgetID; }
    Int64 DefaultPurposefulGrantID() const { return FDefaultPurposefulGrantID; }
    // The top level of the tree.
    const TExpLineList& Lines() const { return FLines; }

private:
    // A new line of the tree's budget, owned by the caller until it is kept.
    std::unique_ptr<TExpBudgetLine> NewLine() const;
    void Keep(std::unique_ptr<TExpBudgetLine> Line) { FScrap.push_back(std::move(Line)); }

    std::vector<std::unique_ptr<TExpBudgetLine>> FScrap;
    TExpLineList FLines;
    std::uint32_t FCount = 0;
    ril::TNDataStore* FDataStore = nullptr;
    Int64 FBudgetID = 0;
    Int64 FDefaultPurposefulGrantID = 0;
};

// The default purposeful grant of the budget, as the client module (ClientDM) gives it; raises its
// error when the budget has none, rtl::EAssertionFailed without a client module.
Int64 DefPurposefulGrant(Int64 BudgetID);

// ---- Small routines ----

// 0 for an empty text, else the number of separators plus 1.
Integer GetItemsCount(const String& Text, char Separator);
// The Index-th piece (from 0) between separators; empty for a negative index or one past the last.
String GetItem(const String& Text, char Separator, Integer Index);

// The object of a list entry that carries a 64-bit integer.
class TInt64Object : public rtl::TObject {
public:
    explicit TInt64Object(Int64 AValue) : Value(AValue) {}
    Int64 Value;
};
// The index of the first entry whose object is a TInt64Object holding Value (entries without one
// are passed over); -1 when none.
Integer IndexOfInt64(const rtl::TStrings& List, Int64 Value);

// Sets the store's parameter Prefix + Name to Value (as text) for each Name=Value pair of the comma
// text, the pairs taken in sorted order; with ClearFirst every parameter value of the store is
// emptied first. Every name must be a parameter of the store: otherwise rtl::Exception "Parameter
// "<name>" not found." and nothing is set or emptied. True when the text held a pair.
bool SetDataStoreParams(ril::TNDataStore* DataStore, const String& Params, bool ClearFirst,
                        const String& Prefix = String());
// Closes the data set, then deactivates its store.
void CloseNDataSet(ril::TNDataSet* DataSet);

}  // namespace mub2
