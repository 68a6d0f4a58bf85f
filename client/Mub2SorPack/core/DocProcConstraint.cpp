/*
 * Keeps a check tree and a set of constraint records in step: each node made here holds, as its
 * data pointer, the address of a record that FRecords owns. AddNode makes the node and its record
 * together, and finding, listing, loading, saving and clearing all walk through ForEachNode, which
 * passes over nodes whose data is not a key of FRecords. The tree view is not owned. When it is
 * destroyed the watch component resets FSetupTree, after which a walk visits nothing and
 * AddConstraint raises.
 */
#include "Mub2SorPack/core/DocProcConstraint.h"

#include "Mub2SorPack/core/DataSetWalks.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Component.h"
#include "vcl/DB.h"

namespace mub2 {

using vcl::TTreeNode;

class TDocProcConstraintList::TTreeWatch : public vcl::TComponent {
public:
    // The list must have set FSetupTree before it makes the watch, because the tree is reached
    // through it here; the order of the members in the class gives that order.
    explicit TTreeWatch(TDocProcConstraintList& List) : vcl::TComponent(nullptr), FList(List) {
        FList.FSetupTree->FreeNotification(this);
    }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
        vcl::TComponent::Notification(AComponent, Operation);
        // Other components can be announced here too, so only the removal of this very tree resets
        // the pointer.
        if (Operation == vcl::opRemove && AComponent == FList.FSetupTree) FList.FSetupTree = nullptr;
    }

private:
    TDocProcConstraintList& FList;
};

TDocProcConstraintList::TDocProcConstraintList(qv::TQvTreeView& SetupTree, TDocProcConstraintRecs Constraints)
    : FSetupTree(&SetupTree), FWatch(std::make_unique<TTreeWatch>(*this)) {
    for (const TDocProcConstraintRec& c : Constraints) AddConstraint(c);
}

TDocProcConstraintList::~TDocProcConstraintList() {
    Clear();
}

TTreeNode* TDocProcConstraintList::AddNode(TTreeNode* Parent, const TDocProcConstraintRec& Constraint) {
    if (!FSetupTree)
        throw rtl::EAssertionFailed("TDocProcConstraintList: its check tree view has been freed");
    // Until the map takes the record over, this local pointer owns it, so an error while the node
    // is being added frees it.
    auto record = std::make_unique<TDocProcConstraintRec>(Constraint);
    TTreeNode* node = FSetupTree->Items().AddChildObject(Parent, record->Caption, record.get());
    FRecords.emplace(record.get(), std::move(record));
    return node;
}

TTreeNode* TDocProcConstraintList::AddConstraint(const TDocProcConstraintRec& Constraint) {
    return AddNode(nullptr, Constraint);
}

TTreeNode* TDocProcConstraintList::AddCommonSubNode(const String& ParamName,
                                                    const TDocProcConstraintRec& Constraint) {
    TTreeNode* parent = FindNode(ParamName);
    return parent ? AddNode(parent, Constraint) : nullptr;
}

void TDocProcConstraintList::AddFinTypeSubNodes(const String& ParamName) {
    TTreeNode* parent = FindNode(ParamName);
    // A missing parent ends the call quietly before the expense module is looked at, so the
    // assertion below can only come when there is a node to fill.
    if (!parent) return;
    if (!ExpenseDM || !ExpenseDM->cds_FinType_ || !ExpenseDM->cds_FinType_ID ||
        !ExpenseDM->cds_FinType_VISIBLE_FLAG)
        throw rtl::EAssertionFailed("The financing types need the expense module (ExpenseDM)");
    const TExpenseDM& dm = *ExpenseDM;
    WalkDataSet(*dm.cds_FinType_, [&] {
        if (dm.cds_FinType_VISIBLE_FLAG->AsLargeInt() != 1) return;
        const String id = rtl::IntToStr(dm.cds_FinType_ID->AsLargeInt());
        AddNode(parent, TDocProcConstraintRec{ParamName + "." + "fintype." + id, "Тип финансирования " + id});
    });
}

const TDocProcConstraintRec* TDocProcConstraintList::NodeConstraint(const TTreeNode* Node) const {
    if (!Node) return nullptr;
    // The data pointer is only looked up as an address and not read through, so a node with other
    // data, or none, gives nullptr.
    auto it = FRecords.find(Node->Data());
    return it == FRecords.end() ? nullptr : it->second.get();
}

bool TDocProcConstraintList::ForEachNode(const TNodeVisitor& Visit) const {
    if (!FSetupTree) return true;
    for (TTreeNode* node = FSetupTree->Items().GetFirstNode(); node; node = node->GetNext()) {
        const TDocProcConstraintRec* record = NodeConstraint(node);
        if (record && !Visit(node, *record)) return false;
    }
    return true;
}

TTreeNode* TDocProcConstraintList::FindNode(const String& Name) const {
    TTreeNode* found = nullptr;
    ForEachNode([&](TTreeNode* Node, const TDocProcConstraintRec& Record) {
        if (Record.Name == Name) found = Node;
        return !found;
    });
    return found;
}

void TDocProcConstraintList::AddNamesToList(rtl::TStrings& List) const {
    ForEachNode([&](TTreeNode*, const TDocProcConstraintRec& Record) {
        List.Add(Record.Name);
        return true;
    });
}

void TDocProcConstraintList::LoadFromList(const qv::TStringValueList& List,
                                          const rtl::TStringDynArray& InverseNames) {
    ForEachNode([&](TTreeNode* Node, const TDocProcConstraintRec& Record) {
        const String value = List.Values(Record.Name);
        bool inverse = false;
        for (const String& name : InverseNames) inverse = inverse || rtl::Pos(name, Record.Name) > 0;
        // Tree order matters: checking a parent also sets the nodes below it, and their own values
        // are applied afterwards. With "1" for a parent and "0" for its child, the child is first
        // checked and then unchecked.
        FSetupTree->SetChecked(Node, inverse ? value != "0" : value == "1", true, qv::cdlAllLevels);
        return true;
    });
}

void TDocProcConstraintList::SaveToList(qv::TStringValueList& List) const {
    ForEachNode([&](TTreeNode* Node, const TDocProcConstraintRec& Record) {
        List.SetValues(Record.Name, FSetupTree->Checked(Node) ? "1" : "0");
        return true;
    });
}

void TDocProcConstraintList::Clear() {
    ForEachNode([](TTreeNode* Node, const TDocProcConstraintRec&) {
        // The nodes let go of their records before the map frees them; afterwards ForEachNode
        // could no longer recognise these nodes, and they would keep dangling pointers.
        Node->SetData(nullptr);
        return true;
    });
    FRecords.clear();
}

}  // namespace mub2
