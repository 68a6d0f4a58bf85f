// TQvTreeView: the check tree view of the control library, a tree view whose nodes carry a check
// box each.
//
// A node's check state is unchecked, checked or partly checked (some of the nodes below it are
// checked, not all); it is kept as the node's state image (StateIndex: 1 unchecked, 2 checked,
// 3 partly checked), and a node without a state image is unchecked. Checking a node can take the
// nodes below it along (the deep level) and can bring the nodes above it in line with their
// children: a parent is checked when every child is, unchecked when none is checked or partly
// checked, and partly checked otherwise. Setting the state from code runs no event.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace qv {

using rtl::Integer;

// How far down a check goes: the node and every node below it, or the node alone.
enum TCheckDeepLevel { cdlAllLevels, cdlNodeOnly };

class TQvTreeView : public vcl::TTreeView {
public:
    // The state images of the check states.
    static constexpr Integer cUncheckedStateIndex = 1;
    static constexpr Integer cCheckedStateIndex = 2;
    static constexpr Integer cPartlyCheckedStateIndex = 3;

    explicit TQvTreeView(vcl::TComponent* AOwner) : vcl::TTreeView(AOwner) {}

    // cbChecked, cbUnchecked or cbGrayed (partly checked). A node of another tree view raises
    // vcl::EInvalidOperation; nullptr is unchecked.
    vcl::TCheckBoxState CheckState(const vcl::TTreeNode* Node) const;
    // True only when the node is fully checked.
    bool Checked(const vcl::TTreeNode* Node) const { return CheckState(Node) == vcl::cbChecked; }

    // Checks or unchecks Node, and with cdlAllLevels every node below it; with UpdateParents the
    // nodes above it then take the state their children give them. Nothing for nullptr; a node of
    // another tree view raises vcl::EInvalidOperation.
    void SetChecked(vcl::TTreeNode* Node, bool Value, bool UpdateParents, TCheckDeepLevel DeepLevel);

    // The user clicks the check box of Node: a checked node becomes unchecked, any other checked,
    // with every node below it, and the nodes above follow; then OnCheckClick. Nothing on a tree
    // view the user cannot reach, or for nullptr.
    void ClickCheck(vcl::TTreeNode* Node);

    vcl::TTVExpandedEvent OnCheckClick;

private:
    void CheckNode(const vcl::TTreeNode* Node) const;
    static void SetState(vcl::TTreeNode* Node, vcl::TCheckBoxState State);
    static void SetStateBelow(vcl::TTreeNode* Node, vcl::TCheckBoxState State);
    static vcl::TCheckBoxState StateOf(const vcl::TTreeNode* Node);
    static void UpdateParentsOf(vcl::TTreeNode* Node);
};

}  // namespace qv
