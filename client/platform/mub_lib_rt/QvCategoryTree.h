// TQvCategoryTree: the category tree of the control library, a tree view whose levels are
// categories (the dimensions lines are grouped by: a fiscal year, a budget, a classification code)
// and whose nodes a data adapter supplies, one category at a time.
//
// Categories. The tree's categories are an ordered list of keys (field names such as "BUDGET_ID",
// compared ignoring ASCII case) with a caption, an image and a group image. Category i is the level
// i of the tree: the top nodes are children of category 0, the children of a node of category i are
// of category i + 1, and a node of the last category has no children of another category.
//
// Nodes. The tree asks its adapter (ICategoryDataAdapter) for the children of a node in the next
// category when the node is first expanded (for the top level when it is refreshed):
// GetNodeChildren(tree, category index, node), the node being none for the top level. Each child
// (TQvNodeChild) is a key, a parent key, a caption and a dummy flag:
//  - the key is the node's value in its category;
//  - the parent key places the child under another child of the same answer whose key it is (a
//    code under its group code); a child without a parent key, or whose parent key no child of the
//    answer has, stands directly under the expanded node. Children keep the order of the answer
//    under each parent. A parent chain that comes back to itself is broken at the child where it
//    was found, which then stands directly under the expanded node;
//  - a dummy node stands for a group of its same-category children and is no value of its own:
//    it has no children of the next category (the adapter is not asked for them), and it shows
//    the category's group image, other nodes its image (the selected image likewise).
// A node's category children (GetAllSameCategoryChildren) are the nodes below it that are of its own
// category, at any depth below it through nodes of that category, in tree order. A node's full key
// (GetNodeFullKey) is one key per category from the top down to the node's own: the node's key, and
// for each category above it the key of the nearest node of that category above it.
// The tree keeps its own record (TQvCategoryNode) of each node in the node's Data; the record's
// Data is the adapter's, handed to the adapter's FreeNodeData when the node goes.
//
// Refresh asks the adapter for the top level again and rebuilds the tree: the nodes that were
// expanded are expanded again when a node of the same keys comes back (asking the adapter for their
// children again), and the node that was selected is selected again, without OnChanging and
// OnChange, when it comes back; otherwise no node is selected. A failure of the adapter on the way
// leaves the tree with the nodes, expansion and selection it had before and passes on. Expanding a
// node whose children the adapter fails to give leaves the node unexpanded and unloaded (it asks
// again next time), and the failure passes on.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "vcl/ComCtrls.h"

namespace qv {

using rtl::Integer;
using rtl::String;

class TQvCategoryTree;
class TQvCategoryNode;

struct TQvCategory {
    String Key;
    String Caption;
    Integer ImageIndex = -1;
    Integer GroupImageIndex = -1;
};

// The categories of a tree, in level order.
class TQvCategories {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // vcl::EListError outside 0 .. Count() - 1.
    const TQvCategory& Items(Integer Index) const;
    const TQvCategory& operator[](Integer Index) const { return Items(Index); }
    // Appends a category; a key the list has already raises vcl::EListError.
    const TQvCategory& Add(const String& Key, const String& Caption, Integer ImageIndex,
                           Integer GroupImageIndex);
    // vcl::EListError outside 0 .. Count() - 1.
    void Delete(Integer Index);
    void Clear() { FItems.clear(); }
    // The position of the category of that key (ASCII case ignored); -1 when none.
    Integer IndexOf(const String& Key) const;
    const std::vector<TQvCategory>& List() const { return FItems; }

private:
    std::vector<TQvCategory> FItems;
};

// One child as the adapter gives it.
struct TQvNodeChild {
    String Key;
    String ParentKey;
    String Caption;
    bool Dummy = false;
};
using TQvNodeChildren = std::vector<TQvNodeChild>;

// What the tree asks for its nodes. Reference counted: the tree holds its adapter through the
// interface, and whoever gave it may let go of it.
class ICategoryDataAdapter {
public:
    virtual ~ICategoryDataAdapter() = default;
    // The children of Node (none: the top level) in the category at index ChildrenLevel of
    // Sender's categories.
    virtual TQvNodeChildren GetNodeChildren(TQvCategoryTree* Sender, Integer ChildrenLevel,
                                            TQvCategoryNode* Node) = 0;
    // Frees the adapter's data of a node that goes away and sets it to none.
    virtual void FreeNodeData(void*& Data) = 0;
};
using ICategoryDataAdapterPtr = std::shared_ptr<ICategoryDataAdapter>;

// The tree's record of one of its nodes.
class TQvCategoryNode {
public:
    TQvCategoryNode(const TQvCategoryNode&) = delete;
    TQvCategoryNode& operator=(const TQvCategoryNode&) = delete;

    vcl::TTreeNode* TreeNode() const { return FTreeNode; }
    const String& Key() const { return FKey; }
    const String& ParentKey() const { return FParentKey; }
    const String& Caption() const { return FTreeNode->Text(); }
    bool IsDummy() const { return FDummy; }
    // The index of the node's category: 0 for the top category (not the depth in the tree, which
    // counts same-category parents too).
    Integer Level() const { return FLevel; }
    // The category node above, none for a top node.
    TQvCategoryNode* Parent() const;
    // The adapter's data.
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    // The node's children of the next category have been asked for.
    bool Loaded() const { return FLoaded; }

    // Appends the category children (see the unit's comment) to List.
    void GetAllSameCategoryChildren(std::vector<TQvCategoryNode*>& List) const;

private:
    friend class TQvCategoryTree;
    TQvCategoryNode(vcl::TTreeNode* TreeNode, const TQvNodeChild& Child, Integer Level)
        : FTreeNode(TreeNode),
          FKey(Child.Key),
          FParentKey(Child.ParentKey),
          FDummy(Child.Dummy),
          FLevel(Level) {}

    vcl::TTreeNode* FTreeNode;
    String FKey;
    String FParentKey;
    bool FDummy;
    Integer FLevel;
    bool FLoaded = false;
    void* FData = nullptr;
};

class TQvCategoryTree : public vcl::TTreeView {
public:
    explicit TQvCategoryTree(vcl::TComponent* AOwner) : vcl::TTreeView(AOwner) {}
    ~TQvCategoryTree() override;

    TQvCategories& Categories() { return FCategories; }
    const TQvCategories& Categories() const { return FCategories; }
    // Shorthand of Categories().Add.
    void AddCategory(const String& Key, const String& Caption, Integer ImageIndex, Integer GroupImageIndex) {
        FCategories.Add(Key, Caption, ImageIndex, GroupImageIndex);
    }

    const ICategoryDataAdapterPtr& DataAdapter() const { return FAdapter; }
    // Takes the adapter; the nodes of the one before are removed (its FreeNodeData frees their
    // data). None leaves the tree without nodes.
    void SetDataAdapter(ICategoryDataAdapterPtr Value);

    // See the unit's comment. Without an adapter the tree is emptied.
    void Refresh();
    // Removes every node (the adapter frees their data), without events.
    void ClearNodes();

    // The record of a node of this tree; none for none and for a node of another tree.
    TQvCategoryNode* NodeOf(const vcl::TTreeNode* Node) const;
    TQvCategoryNode* SelectedNode() const { return NodeOf(Selected()); }
    TQvCategoryNode* FirstNode() const { return NodeOf(Items().GetFirstNode()); }
    // Selects the node as the user does (OnChanging, OnChange); none clears the selection.
    void SelectNode(TQvCategoryNode* Node) { SetSelected(Node ? Node->TreeNode() : nullptr); }

    // The node's full key (see the unit's comment); empty for none.
    rtl::TStringDynArray GetNodeFullKey(const TQvCategoryNode* Node) const;
    // Selects, as the user does, the node of a path of keys, Path[i] the key in category i from the
    // top: the node of each key is looked for among the category children of the node of the key
    // before (the top nodes and their category children for the first), expanding that node, and a
    // dummy node is no value of its own; the node of the last key is selected. False, the selection
    // unchanged, when a key has no node or the path is longer than the categories; an empty path
    // selects nothing and is true. The adapter's failure passes on.
    bool Locate(const rtl::TStringDynArray& Path);
    // Expands the node when it may have children (asking the adapter when it has not yet); the
    // adapter's failure passes on.
    void ExpandNode(TQvCategoryNode* Node) { Node->TreeNode()->Expand(false); }

protected:
    bool CanExpand(vcl::TTreeNode* Node) override;
    void Delete(vcl::TTreeNode* Node) override;

private:
    // What Refresh keeps of a node to put the tree back.
    struct TSnapshot {
        TQvNodeChild Child;
        Integer Level = 0;
        bool Loaded = false;
        bool Expanded = false;
        bool Selected = false;
        std::vector<TSnapshot> Children;
    };

    // Adds the children under Parent (none: at the top) as nodes of category Level; answers the
    // nodes made, in tree order.
    std::vector<TQvCategoryNode*> AddChildren(TQvCategoryNode* Parent, Integer Level,
                                              const TQvNodeChildren& Children);
    TQvCategoryNode* AddNode(vcl::TTreeNode* Parent, const TQvNodeChild& Child, Integer Level);
    // Asks the adapter for the node's next-category children and adds them.
    void LoadChildren(TQvCategoryNode* Node);
    bool MayHaveChildren(const TQvCategoryNode* Node) const;
    void UpdateHasChildren(TQvCategoryNode* Node) const;

    std::vector<TSnapshot> TakeSnapshot(vcl::TTreeNode* First) const;
    void PutBack(vcl::TTreeNode* Parent, const std::vector<TSnapshot>& Nodes, vcl::TTreeNode*& Selected);
    // Expands again what was expanded and finds the node that was selected.
    void Reopen(vcl::TTreeNode* First, const std::vector<TSnapshot>& Nodes, vcl::TTreeNode*& Selected);

    TQvCategories FCategories;
    ICategoryDataAdapterPtr FAdapter;
    std::map<const vcl::TTreeNode*, std::unique_ptr<TQvCategoryNode>> FNodes;
    bool FLoading = false;
};

}  // namespace qv
