/*
 * Keeps a tree view whose levels are categories and fills it on demand from a data adapter.
 * Refresh loads the top level; below it, expanding a node reaches CanExpand, which has
 * LoadChildren ask the adapter once and AddChildren turn the flat answer into nested nodes. FNodes
 * owns one record per tree node and the node's Data points at the same record, so both are set in
 * AddNode and undone in Delete. Refresh takes a snapshot before clearing, then either reopens the
 * matching nodes or, when the adapter fails, rebuilds the old tree from it.
 */
#include "mub_lib_rt/QvCategoryTree.h"

#include "rtl/SysUtils.h"

namespace qv {

using vcl::TTreeNode;

// ---- TQvCategories ----

const TQvCategory& TQvCategories::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

// The reference returned points into the vector, so a later Add, Delete or Clear can leave it
// dangling.
const TQvCategory& TQvCategories::Add(const String& Key, const String& Caption, Integer ImageIndex,
                                      Integer GroupImageIndex) {
    if (IndexOf(Key) >= 0) throw vcl::EListError("Category " + Key + " is in the list already");
    FItems.push_back({Key, Caption, ImageIndex, GroupImageIndex});
    return FItems.back();
}

// Categories after Index move one position down, while nodes already in the tree keep the FLevel
// they were made with.
void TQvCategories::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    FItems.erase(FItems.begin() + Index);
}

// Add refuses a key that differs only in ASCII case, so at most one category can match.
Integer TQvCategories::IndexOf(const String& Key) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (rtl::SameText(FItems[i].Key, Key)) return static_cast<Integer>(i);
    return -1;
}

// ---- TQvCategoryNode ----

TQvCategoryNode* TQvCategoryNode::Parent() const {
    const TTreeNode* parent = FTreeNode->Parent();
    return parent ? static_cast<TQvCategoryNode*>(parent->Data()) : nullptr;
}

void TQvCategoryNode::GetAllSameCategoryChildren(std::vector<TQvCategoryNode*>& List) const {
    for (Integer i = 0; i < FTreeNode->Count(); ++i) {
        auto* child = static_cast<TQvCategoryNode*>(FTreeNode->Item(i)->Data());
        // A node of another category ends the descent on its branch, so nodes of this category are
        // reached only through their own kind.
        if (!child || child->FLevel != FLevel) continue;
        List.push_back(child);
        child->GetAllSameCategoryChildren(List);
    }
}

// ---- TQvCategoryTree ----

TQvCategoryTree::~TQvCategoryTree() {
    Destroying();
    // The adapter frees its data while the records are whole; the nodes go with the base.
    for (auto& entry : FNodes)
        if (FAdapter && entry.second->FData) FAdapter->FreeNodeData(entry.second->FData);
    // With the records gone, a Delete reached from clearing the items finds no entry and cannot
    // free the same data twice.
    FNodes.clear();
    Items().Clear();
}

void TQvCategoryTree::SetDataAdapter(ICategoryDataAdapterPtr Value) {
    // The nodes must go while FAdapter is still the old adapter, because Delete hands their data
    // to whichever adapter is set.
    ClearNodes();
    FAdapter = std::move(Value);
}

void TQvCategoryTree::ClearNodes() {
    // Selection is dropped silently first, so the nodes are removed with none of them selected.
    SelectWithoutEvents(nullptr);
    Items().Clear();
}

// Looks the pointer up without reading through it, so null or a foreign node simply gives none.
TQvCategoryNode* TQvCategoryTree::NodeOf(const TTreeNode* Node) const {
    auto it = FNodes.find(Node);
    return it == FNodes.end() ? nullptr : it->second.get();
}

rtl::TStringDynArray TQvCategoryTree::GetNodeFullKey(const TQvCategoryNode* Node) const {
    if (!Node) return {};
    rtl::TStringDynArray keys(static_cast<std::size_t>(Node->Level()) + 1);
    keys.back() = Node->Key();
    Integer next = Node->Level() - 1;
    // Climbs with next as the category still wanted, which skips parents of the same category. For
    // a level 2 node under a level 2 group, the group is passed over, then the level 1 and level 0
    // keys fill keys[1] and keys[0].
    for (const TQvCategoryNode* n = Node->Parent(); n && next >= 0; n = n->Parent())
        if (n->Level() == next) keys[static_cast<std::size_t>(next--)] = n->Key();
    return keys;
}

bool TQvCategoryTree::Locate(const rtl::TStringDynArray& Path) {
    if (Path.empty()) return true;
    if (static_cast<Integer>(Path.size()) > FCategories.Count()) return false;
    TQvCategoryNode* current = nullptr;
    for (std::size_t level = 0; level < Path.size(); ++level) {
        std::vector<TQvCategoryNode*> candidates;
        auto take = [&](vcl::TTreeNode* First) {
            for (vcl::TTreeNode* n = First; n; n = n->GetNextSibling()) {
                TQvCategoryNode* node = NodeOf(n);
                if (!node) continue;
                candidates.push_back(node);
                node->GetAllSameCategoryChildren(candidates);
            }
        };
        if (current) {
            // Expanding loads the children, so it has to come before they are read; nodes opened
            // here stay open even if a later key is not found.
            ExpandNode(current);
            take(current->TreeNode()->Count() > 0 ? current->TreeNode()->Item(0) : nullptr);
        } else {
            take(Items().GetFirstNode());
        }
        TQvCategoryNode* found = nullptr;
        // Dummy nodes are passed over as matches, but their children are already among the
        // candidates. The level test drops same-category children of current, and the first match
        // in tree order wins.
        for (TQvCategoryNode* node : candidates)
            if (!found && !node->IsDummy() && node->Level() == static_cast<Integer>(level) &&
                node->Key() == Path[level])
                found = node;
        if (!found) return false;
        current = found;
    }
    SelectNode(current);
    return true;
}

// Until a node is loaded, a next category is enough to call it expandable; afterwards only real
// children count. With 3 categories, an unloaded level 1 node qualifies, and a level 2 node needs
// children of its own category.
bool TQvCategoryTree::MayHaveChildren(const TQvCategoryNode* Node) const {
    return Node->TreeNode()->Count() > 0 ||
           (!Node->FLoaded && !Node->FDummy && Node->FLevel + 1 < FCategories.Count());
}

void TQvCategoryTree::UpdateHasChildren(TQvCategoryNode* Node) const {
    Node->TreeNode()->SetHasChildren(MayHaveChildren(Node));
}

TQvCategoryNode* TQvCategoryTree::AddNode(TTreeNode* Parent, const TQvNodeChild& Child, Integer Level) {
    TTreeNode* node = Items().AddChild(Parent, Child.Caption);
    auto record = std::unique_ptr<TQvCategoryNode>(new TQvCategoryNode(node, Child, Level));
    TQvCategoryNode* result = record.get();
    // The map takes ownership; result stays valid because moving the unique_ptr does not move the
    // record.
    FNodes.emplace(node, std::move(record));
    node->SetData(result);
    const Integer image =
        Level >= 0 && Level < FCategories.Count()
            ? (Child.Dummy ? FCategories[Level].GroupImageIndex : FCategories[Level].ImageIndex)
            : -1;
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    UpdateHasChildren(result);
    return result;
}

std::vector<TQvCategoryNode*> TQvCategoryTree::AddChildren(TQvCategoryNode* Parent, Integer Level,
                                                           const TQvNodeChildren& Children) {
    // The parent of each child among the children: the first child of its parent key.
    const std::size_t n = Children.size();
    std::map<String, std::size_t> byKey;
    // emplace keeps the first entry, so of duplicate keys the earliest child becomes the parent.
    for (std::size_t i = 0; i < n; ++i) byKey.emplace(Children[i].Key, i);
    std::vector<std::ptrdiff_t> parentOf(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        if (Children[i].ParentKey.empty()) continue;
        auto it = byKey.find(Children[i].ParentKey);
        // A child naming its own key as parent is left at the top.
        if (it != byKey.end() && it->second != i) parentOf[i] = static_cast<std::ptrdiff_t>(it->second);
    }
    // A chain that comes back to where it started is broken there.
    for (std::size_t i = 0; i < n; ++i) {
        std::ptrdiff_t p = parentOf[i];
        // The step limit ends walks that enter a loop not containing i. For A under B and B under
        // A, the walk from A goes B, A and cuts A's link, leaving A on top with B below it.
        for (std::size_t steps = 0; p >= 0 && steps < n; ++steps) {
            if (static_cast<std::size_t>(p) == i) {
                parentOf[i] = -1;
                break;
            }
            p = parentOf[static_cast<std::size_t>(p)];
        }
    }
    std::vector<std::vector<std::size_t>> below(n);
    std::vector<std::size_t> top;
    for (std::size_t i = 0; i < n; ++i)
        (parentOf[i] < 0 ? top : below[static_cast<std::size_t>(parentOf[i])]).push_back(i);

    std::vector<TQvCategoryNode*> made;
    TTreeNode* const root = Parent ? Parent->TreeNode() : nullptr;
    std::vector<std::pair<std::size_t, TTreeNode*>> stack;
    // Pushing in reverse makes the stack pop in answer order, each parent before its children. For
    // A, B under A, and C, the nodes are made as A, B, C.
    for (auto it = top.rbegin(); it != top.rend(); ++it) stack.emplace_back(*it, root);
    while (!stack.empty()) {
        const auto [index, under] = stack.back();
        stack.pop_back();
        TQvCategoryNode* node = AddNode(under, Children[index], Level);
        made.push_back(node);
        for (auto it = below[index].rbegin(); it != below[index].rend(); ++it)
            stack.emplace_back(*it, node->TreeNode());
    }
    // AddNode judged each node before its children existed, so a dummy or last-category node that
    // gained some needs judging again.
    for (TQvCategoryNode* node : made) UpdateHasChildren(node);
    if (Parent) UpdateHasChildren(Parent);
    return made;
}

void TQvCategoryTree::LoadChildren(TQvCategoryNode* Node) {
    const Integer level = Node->FLevel + 1;
    if (Node->FLoaded) return;
    if (level < FCategories.Count() && FAdapter && !Node->FDummy) {
        // The adapter is asked before anything changes, so if it throws, FLoaded stays false and
        // the next expansion asks again.
        const TQvNodeChildren children = FAdapter->GetNodeChildren(this, level, Node);
        AddChildren(Node, level, children);
    }
    Node->FLoaded = true;
    UpdateHasChildren(Node);
}

bool TQvCategoryTree::CanExpand(TTreeNode* Node) {
    // FLoading holds back the adapter while PutBack expands restored nodes.
    if (TQvCategoryNode* node = NodeOf(Node); node && !FLoading) LoadChildren(node);
    return vcl::TTreeView::CanExpand(Node);
}

void TQvCategoryTree::Delete(TTreeNode* Node) {
    auto it = FNodes.find(Node);
    if (it != FNodes.end()) {
        Node->SetData(nullptr);
        // The record leaves the map before the adapter is called, while this local owner keeps
        // FData alive for FreeNodeData, which takes it by reference.
        std::unique_ptr<TQvCategoryNode> record = std::move(it->second);
        FNodes.erase(it);
        if (FAdapter && record->FData) FAdapter->FreeNodeData(record->FData);
    }
    vcl::TTreeView::Delete(Node);
}

// Copies the siblings from First on, each with its subtree. FData is not copied, since ClearNodes
// has it freed before the snapshot is used.
std::vector<TQvCategoryTree::TSnapshot> TQvCategoryTree::TakeSnapshot(TTreeNode* First) const {
    std::vector<TSnapshot> nodes;
    for (TTreeNode* n = First; n; n = n->GetNextSibling()) {
        const TQvCategoryNode* record = NodeOf(n);
        if (!record) continue;
        TSnapshot s;
        s.Child = {record->FKey, record->FParentKey, n->Text(), record->FDummy};
        s.Level = record->FLevel;
        s.Loaded = record->FLoaded;
        s.Expanded = n->Expanded();
        s.Selected = n == Selected();
        s.Children = TakeSnapshot(n->GetFirstChild());
        nodes.push_back(std::move(s));
    }
    return nodes;
}

void TQvCategoryTree::PutBack(TTreeNode* Parent, const std::vector<TSnapshot>& Nodes, TTreeNode*& Selected) {
    for (const TSnapshot& s : Nodes) {
        TQvCategoryNode* node = AddNode(Parent, s.Child, s.Level);
        // AddNode ran with FLoaded false, so the expand mark is worked out again below once the
        // flag and children are back.
        node->FLoaded = s.Loaded;
        if (s.Selected) Selected = node->TreeNode();
        PutBack(node->TreeNode(), s.Children, Selected);
        UpdateHasChildren(node);
    }
    // Expanded after the children are back, so that nothing is asked of the adapter.
    TTreeNode* n = Parent ? Parent->GetFirstChild() : Items().GetFirstNode();
    for (const TSnapshot& s : Nodes) {
        if (!n) break;
        if (s.Expanded) n->Expand(false);
        n = n->GetNextSibling();
    }
}

// Matches by level and key among the siblings from First only, so a node that came back under
// another parent is not found. Selected is left untouched when nothing matches.
void TQvCategoryTree::Reopen(TTreeNode* First, const std::vector<TSnapshot>& Nodes, TTreeNode*& Selected) {
    for (const TSnapshot& s : Nodes) {
        TTreeNode* match = nullptr;
        for (TTreeNode* n = First; n && !match; n = n->GetNextSibling()) {
            const TQvCategoryNode* record = NodeOf(n);
            if (record && record->FLevel == s.Level && record->FKey == s.Child.Key) match = n;
        }
        if (!match) continue;
        if (s.Selected) Selected = match;
        // Expanding asks the adapter for the children, which the recursive call below then
        // searches.
        if (s.Expanded) match->Expand(false);
        Reopen(match->GetFirstChild(), s.Children, Selected);
    }
}

void TQvCategoryTree::Refresh() {
    // The snapshot must precede ClearNodes, as it is the only copy of the old tree if the adapter
    // fails.
    const std::vector<TSnapshot> before = TakeSnapshot(Items().GetFirstNode());
    ClearNodes();
    if (!FAdapter || FCategories.Count() == 0) return;
    try {
        const TQvNodeChildren top = FAdapter->GetNodeChildren(this, 0, nullptr);
        AddChildren(nullptr, 0, top);
        TTreeNode* selected = nullptr;
        Reopen(Items().GetFirstNode(), before, selected);
        SelectWithoutEvents(selected);
    } catch (...) {
        // Removes whatever part of the new tree was built, so that PutBack starts from an empty
        // one.
        ClearNodes();
        FLoading = true;
        try {
            TTreeNode* selected = nullptr;
            PutBack(nullptr, before, selected);
            SelectWithoutEvents(selected);
        } catch (...) {
            // The flag is reset on this path too, otherwise later expansions would never load
            // children.
            FLoading = false;
            throw;
        }
        FLoading = false;
        // Passes on the adapter's original exception after the old tree is back.
        throw;
    }
}

}  // namespace qv
