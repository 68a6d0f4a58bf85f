/*
 * Keeps check marks consistent over a tree, with each node's state image as the only store.
 * SetChecked sets the node, then its descendants, then its ancestors; ClickCheck goes through it
 * and adds the event. The public methods test the node's owner first, and the static helpers rely
 * on getting a node that is not null.
 */
#include "mub_lib_rt/QvTreeView.h"

namespace qv {

using vcl::TCheckBoxState;
using vcl::TTreeNode;

void TQvTreeView::CheckNode(const TTreeNode* Node) const {
    // A null node passes, because the callers give it their own result.
    if (Node && &Node->Owner() != &Items())
        throw vcl::EInvalidOperation("The node belongs to another tree view");
}

TCheckBoxState TQvTreeView::StateOf(const TTreeNode* Node) {
    switch (Node->StateIndex()) {
        case cCheckedStateIndex:
            return vcl::cbChecked;
        case cPartlyCheckedStateIndex:
            return vcl::cbGrayed;
        default:
            return vcl::cbUnchecked;
    }
}

void TQvTreeView::SetState(TTreeNode* Node, TCheckBoxState State) {
    switch (State) {
        case vcl::cbChecked:
            Node->SetStateIndex(cCheckedStateIndex);
            break;
        case vcl::cbGrayed:
            Node->SetStateIndex(cPartlyCheckedStateIndex);
            break;
        default:
            Node->SetStateIndex(cUncheckedStateIndex);
            break;
    }
}

void TQvTreeView::SetStateBelow(TTreeNode* Node, TCheckBoxState State) {
    for (Integer i = 0; i < Node->Count(); ++i) {
        TTreeNode* child = Node->Item(i);
        SetState(child, State);
        SetStateBelow(child, State);
    }
}

void TQvTreeView::UpdateParentsOf(TTreeNode* Node) {
    // Works from the bottom up, since each parent's state is computed from children whose states
    // must already be final.
    for (TTreeNode* parent = Node->Parent(); parent; parent = parent->Parent()) {
        bool all = true, any = false;
        for (Integer i = 0; i < parent->Count(); ++i) {
            const TCheckBoxState state = StateOf(parent->Item(i));
            all = all && state == vcl::cbChecked;
            // A grayed child counts for any but not for all, so one grayed child alone grays its
            // parent. Children with images 2 and 1 leave all false and any true, and the parent
            // gets 3.
            any = any || state != vcl::cbUnchecked;
        }
        SetState(parent, all ? vcl::cbChecked : any ? vcl::cbGrayed : vcl::cbUnchecked);
    }
}

TCheckBoxState TQvTreeView::CheckState(const TTreeNode* Node) const {
    CheckNode(Node);
    return Node ? StateOf(Node) : vcl::cbUnchecked;
}

void TQvTreeView::SetChecked(TTreeNode* Node, bool Value, bool UpdateParents, TCheckDeepLevel DeepLevel) {
    CheckNode(Node);
    if (!Node) return;
    const TCheckBoxState state = Value ? vcl::cbChecked : vcl::cbUnchecked;
    SetState(Node, state);
    if (DeepLevel == cdlAllLevels) SetStateBelow(Node, state);
    if (UpdateParents) UpdateParentsOf(Node);
}

void TQvTreeView::ClickCheck(TTreeNode* Node) {
    CheckNode(Node);
    if (!Node || !CanInteract()) return;
    SetChecked(Node, StateOf(Node) != vcl::cbChecked, true, cdlAllLevels);
    // The event comes last, so the handler sees the new states of the nodes below and above as
    // well.
    if (EventsAllowed() && OnCheckClick) OnCheckClick(this, Node);
}

}  // namespace qv
