// DocProcConstraint: document-processing constraints on a check tree.
//
// A constraint is a name (a system-parameter key) with a caption; its setting is kept in a
// name=value list as "1" (on) or "0" (off). TDocProcConstraintList shows the constraints as nodes of
// a check tree view: a top-level node per constraint, and below a node further constraints, such as
// one per financing type of the expense module. Each node carries, as its data, the constraint's
// record, which the list allocates and frees; the list reads only the nodes that carry one of its
// records.
//
// Constraints whose name contains one of the "inverse" names are on unless switched off: such a
// node is checked unless its value is "0", so also when the list has no value for it. Any other
// node is checked only when its value is "1". Names are matched exactly, as substrings; an empty
// inverse name matches nothing.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <unordered_map>

#include "mub_lib_rt/QvTreeView.h"
#include "mub_lib_rt/StringValueList.h"
#include "rtl/Classes.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

struct TDocProcConstraintRec {
    String Name;
    String Caption;
};
using PDocProcConstraintRec = TDocProcConstraintRec*;
using TDocProcConstraintRecs = std::span<const TDocProcConstraintRec>;

class TDocProcConstraintList : public rtl::TObject {
public:
    // A top-level node per constraint (text: its caption), in order.
    TDocProcConstraintList(qv::TQvTreeView& SetupTree, TDocProcConstraintRecs Constraints);
    // Clear: the nodes stay in the tree without records. A tree view freed before the list is left
    // alone.
    ~TDocProcConstraintList() override;

    // A top-level node for the constraint.
    vcl::TTreeNode* AddConstraint(const TDocProcConstraintRec& Constraint);
    // A child node for the constraint under the node of ParamName; nothing (nullptr) when there is
    // no such node.
    vcl::TTreeNode* AddCommonSubNode(const String& ParamName, const TDocProcConstraintRec& Constraint);
    // Under the node of ParamName, when there is one: a node per financing type of the expense
    // module (ExpenseDM's cds_FinType_, in its order) whose VISIBLE_FLAG is 1, named
    // "<ParamName>.fintype.<ID>" and captioned "Тип финансирования <ID>". The data set is walked
    // with its controls disabled and left on the record it was on, also when an error passes
    // through. rtl::EAssertionFailed when there is no expense module.
    void AddFinTypeSubNodes(const String& ParamName);

    // The first node, in tree order at any depth, whose constraint has that name (compared
    // exactly); nullptr when none.
    vcl::TTreeNode* FindNode(const String& Name) const;
    // The constraint of a node; nullptr for a node that carries none of this list's records.
    const TDocProcConstraintRec* NodeConstraint(const vcl::TTreeNode* Node) const;
    // Adds the name of every node's constraint, in tree order.
    void AddNamesToList(rtl::TStrings& List) const;

    // Checks each node, in tree order, from the list's value under its constraint's name (see
    // above); each node is checked through the tree view with the nodes below it and brings the
    // nodes above it in line, so a parent ends up as its children say.
    void LoadFromList(const qv::TStringValueList& List, const rtl::TStringDynArray& InverseNames);
    // Each node's constraint name := "1" when the node is fully checked, else "0".
    void SaveToList(qv::TStringValueList& List) const;

    // Frees the records of all nodes; the nodes stay, carrying none.
    void Clear();

    qv::TQvTreeView* SetupTree() const { return FSetupTree; }

private:
    class TTreeWatch;
    using TNodeVisitor = std::function<bool(vcl::TTreeNode* Node, const TDocProcConstraintRec& Record)>;

    // Visits the nodes that carry one of the list's records, in tree order, while Visit answers
    // true; false when a visit stopped the walk.
    bool ForEachNode(const TNodeVisitor& Visit) const;
    vcl::TTreeNode* AddNode(vcl::TTreeNode* Parent, const TDocProcConstraintRec& Constraint);

    qv::TQvTreeView* FSetupTree;
    // Hears of the tree view's destruction, so that the list never reaches a freed tree view.
    std::unique_ptr<TTreeWatch> FWatch;
    std::unordered_map<const void*, std::unique_ptr<TDocProcConstraintRec>> FRecords;
};

}  // namespace mub2
