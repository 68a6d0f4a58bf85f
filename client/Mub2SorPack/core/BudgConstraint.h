// BudgConstraint: the budget-control checks, their masks and the editors of those masks.
//
// The server's budget control runs numbered checks; a budget line or a document records the
// checks switched off for it as a 64-bit mask in which bit n stands for the check whose Order is
// n (users see the number Order + 1). The unit publishes the lists of checks as constant tables,
// turns a mask into the numbers or captions of its checks, and offers two editors of masks:
//  - TBudgConstraintList: a tree with one top-level node per check and, under every check, one
//    node per estimate kind; the mask of a check has bit (kind ID - 1) set for each kind switched
//    on. Masks are kept in a name=value list under the check's name (a system-parameter key);
//  - TBudgConstraintCheckHelper and TExBudgConstraintCheckHelper: a check-list box with one item
//    per check; the mask has bit Order set for each checked item (each unchecked one when
//    inverse).
//
// Bits. A mask has bits 0 to 63. A number outside 0..63 (an Order, an item's index, an estimate
// kind ID outside 1..64) stands for no bit: it sets nothing in a mask and finds nothing set.
//
// Image indexes of the tree (the host's image list): 16 on, 17 partly on (some kinds of a check, not
// all), 18 off.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "mub_lib_rt/StringValueList.h"
#include "rtl/Types.h"
#include "vcl/CheckLst.h"
#include "vcl/ComCtrls.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

// One check: its bit in a mask, its key (a system-parameter name; empty in the tables shown only
// by number) and its caption.
struct TBudgConstraintRec {
    Integer Order;
    String Name;
    String Caption;
};
using PBudgConstraintRec = const TBudgConstraintRec*;
using TBudgConstraintRecs = std::span<const TBudgConstraintRec>;

// An expense classification code with its label.
struct TRecKBKRec {
    Integer Order;
    String Name;
    String Caption;
};

// The expense budget checks; with LimDocsConstraints they use each of the bits 0 to 31 once.
extern const std::array<TBudgConstraintRec, 24> BudgConstraints;
// The checks of the limit-documents module.
extern const std::array<TBudgConstraintRec, 8> LimDocsConstraints;
// Source-budget checks.
extern const std::array<TBudgConstraintRec, 5> SrcBudgConstraints;
// Income-budget checks.
extern const std::array<TBudgConstraintRec, 4> IncBudgConstraints;
// Purposeful-grant checks.
extern const std::array<TBudgConstraintRec, 8> PurposefulGrantConstraints;
extern const std::array<TBudgConstraintRec, 1> PurposefulGrantLimConstraints;
// The checks of autonomous and budget institutions.
extern const std::array<TBudgConstraintRec, 51> AuBuBudgConstraints;
// The expense classification codes with their labels.
extern const std::array<TRecKBKRec, 8> RecKBK;

// ---- Masks as text ----

// The check of that Order: its caption when ShowCaption, else Order + 1 as at least two digits
// ("05", "10"); empty when no check has that Order.
String FindConstraint(Integer Order, TBudgConstraintRecs Constraints, bool ShowCaption);

// The checks of the mask's set bits, from bit 0 upwards, joined by Separator: each bit is looked up
// in C1 and, when C1 gives nothing and UseC2 is on, in C2; bits that neither gives are passed
// over. The walk stops when what is left of the mask, read as a signed number, is not above 0: a
// mask of 0, and any mask with bit 63 set, gives an empty text.
String DisabledChecksString(Int64 Mask, TBudgConstraintRecs C1, TBudgConstraintRecs C2, bool UseC2,
                            bool ShowCaption, const String& Separator);
// The numbers of the checks of C, joined by ";".
String DisabledChecksString(Int64 Mask, TBudgConstraintRecs C);
// The captions of the checks, one a line (joined by carriage return and line feed).
String DisabledChecksHint(Int64 Mask, TBudgConstraintRecs C1, TBudgConstraintRecs C2, bool UseC2);
String DisabledChecksHint(Int64 Mask, TBudgConstraintRecs C);

// ---- The tree of checks and estimate kinds ----

// Image indexes of the tree's nodes.
inline constexpr Integer cConstraintImageOn = 16;
inline constexpr Integer cConstraintImagePartly = 17;
inline constexpr Integer cConstraintImageOff = 18;

// One check as a top-level node of the tree ("%.2d. %s" of Order + 1 and the caption), with one
// child node per estimate kind (text: the kind's caption; data: the kind's ID, carried in the
// node's data slot and read back with EstKindID). The node belongs to the tree view, which must
// outlive the check.
class TBudgConstraint : public rtl::TObject {
public:
    TBudgConstraint(vcl::TTreeView& SetupTree, const TBudgConstraintRec& Constraint);

    const String& Name() const { return FName; }
    const String& Caption() const { return FCaption; }
    vcl::TTreeNode* SetupNode() const { return FSetupNode; }

    void AddEstKind(Integer ID, const String& Caption);
    // The estimate-kind ID of a kind's node.
    static Integer EstKindID(const vcl::TTreeNode* Node);

    // Bit (ID - 1) for each kind node shown on (image 16).
    Int64 GetMask() const;
    // Each kind node on (16) when its bit is set, off (18) otherwise; the check's node off when no
    // kind is on (also when it has none), on when every kind is, partly on (17) otherwise.
    void SetMask(Int64 Mask);

private:
    String FName;
    String FCaption;
    vcl::TTreeNode* FSetupNode;
};

// The checks of a table in one tree. Names are unique in a list (compared exactly), so the tables
// with empty names do not fit here.
class TBudgConstraintList : public rtl::TObject {
public:
    // Adds every check of Constraints in order (AddConstraint).
    TBudgConstraintList(vcl::TTreeView& SetupTree, TBudgConstraintRecs Constraints);
    ~TBudgConstraintList() override;

    // A new check; rtl::Exception "Дублируется бюджетный контроль!" when the list has one of that
    // name already.
    TBudgConstraint* AddConstraint(const TBudgConstraintRec& Constraint);
    // The estimate kind under every check.
    void AddEstKind(Integer ID, const String& Caption);
    // The check of that name; nullptr when none.
    TBudgConstraint* FindConstraint(const String& Name) const;
    Integer Count() const { return static_cast<Integer>(FList.size()); }
    TBudgConstraint* Items(Integer Index) const;

    // The mask of a check missing from a saved list: 0 for "budget.check_expense_assign_without_obl",
    // 255 for every other name.
    static Int64 GetDefaultMask(const String& Name);
    // Each check's mask from the list's value under its name (a 64-bit integer), the default mask
    // when the name is absent or its value is no integer.
    void LoadFromList(const qv::TStringValueList& List);
    // Each check's mask into the list under its name, in decimal.
    void SaveToList(qv::TStringValueList& List) const;
    // SetMask of the check of that name; nothing when there is none.
    void SetConstraintMask(const String& Name, Int64 Mask);

private:
    vcl::TTreeView* FSetupTree;
    std::vector<std::unique_ptr<TBudgConstraint>> FList;
};

// ---- The check-list box of checks ----

// The object of a check's item in the box: the check's record.
class TBudgConstraintItem : public rtl::TObject {
public:
    explicit TBudgConstraintItem(const TBudgConstraintRec& Rec) : FRec(Rec) {}
    const TBudgConstraintRec& Rec() const { return FRec; }

private:
    TBudgConstraintRec FRec;
};

// One item per check ("%.2d. %s" of Order + 1 and the caption), carrying a TBudgConstraintItem.
// The box is the caller's; the items' objects belong to the helper, so nothing may read them
// after the helper is freed (a new helper on the same box clears it first).
class TBudgConstraintCheckHelper : public rtl::TObject {
public:
    // Clears the box and adds the items of Constraints in order.
    TBudgConstraintCheckHelper(vcl::TCheckListBox& TargetCheckListBox, TBudgConstraintRecs Constraints,
                               bool aInverse);
    ~TBudgConstraintCheckHelper() override;

    // Bit Order of each item's check (the item's index for an item that carries no check) for each
    // checked item, or for each unchecked item when inverse.
    virtual Int64 GetChecks() const;
    // Each item checked when its bit is set in Value (unchecked when inverse).
    virtual void SetChecks(Int64 Value);
    // SetChecks of the list's value of ParamName read as a 64-bit integer; defValue when the name is
    // absent or its value is no integer.
    virtual void LoadFromList(const qv::TStringValueList& List, const String& ParamName, Int64 defValue);
    // ParamName := GetChecks in decimal.
    virtual void SaveToList(qv::TStringValueList& List, const String& ParamName) const;

    Int64 Checks() const { return GetChecks(); }

    bool Inverse() const { return FInverse; }
    vcl::TCheckListBox* CheckListBox() const { return FCheckListBox; }

protected:
    // An item per check of Constraints, in order (where the box's sorting puts it).
    void AddItems(TBudgConstraintRecs Constraints);

    bool FInverse;
    vcl::TCheckListBox* FCheckListBox;

private:
    std::vector<std::unique_ptr<TBudgConstraintItem>> FItemObjects;
};

// A box of the checks C1, to which the checks C2 of the limit-documents module are added when that
// module is enabled. When it is not, C2 is not shown and the bits of C2's checks keep the state
// they were set to (SetChecks), since the user cannot change them; bits of neither table are
// dropped.
class TExBudgConstraintCheckHelper : public TBudgConstraintCheckHelper {
public:
    using TBudgConstraintCheckHelper::TBudgConstraintCheckHelper;
    // The items of C1, the box's sorting set to Sorted, then the items of C2 when aLimDocsEnabled.
    TExBudgConstraintCheckHelper(vcl::TCheckListBox& TargetCheckListBox, TBudgConstraintRecs C1,
                                 TBudgConstraintRecs C2, bool aLimDocsEnabled, bool aInverse, bool Sorted);

    // The base's mask with the kept bits of the hidden checks.
    Int64 GetChecks() const override;
    // The base's SetChecks; the bits of the hidden checks are kept.
    void SetChecks(Int64 Value) override;

    bool LimDocsEnabled() const { return FLimDocsEnabled; }

private:
    bool FLimDocsEnabled = false;
    Int64 FUnModifiedBitMask = 0;
    Int64 FSavedValue = 0;
};

}  // namespace mub2
