/*
 * Keeps the state and runs the events of page control, status bar, tree view, tool bar and
 * up-down. A page control and its sheets point at each other, and InsertPage and RemovePage change
 * both sides together. Tree nodes are owned by their parent's child list or by the root list;
 * deleting one goes through TTreeNodes::Delete, which tells the view before the node is freed. The
 * user's paths, such as SelectPage and ClickButton, check CanInteract first, while the setters
 * they use do not.
 */
#include "vcl/ComCtrls.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"

namespace vcl {

namespace {

template <class T>
Integer IndexIn(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

}  // namespace

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    InitVisible(false);
}

TTabSheet::~TTabSheet() {
    Destroying();
    // The page control must not keep a pointer to the dying sheet; if this was the active page,
    // RemovePage also picks a successor.
    if (FPageControl) FPageControl->RemovePage(this);
}

// A page control given as parent is routed to SetPageControl, so that the sheet also enters its
// page list. Any other parent, nullptr included, first takes the sheet out of its page control.
void TTabSheet::SetParent(TWinControl* AParent) {
    if (auto* pageControl = dynamic_cast<TPageControl*>(AParent)) {
        SetPageControl(pageControl);
        return;
    }
    if (FPageControl) FPageControl->RemovePage(this);
    TWinControl::SetParent(AParent);
}

void TTabSheet::SetPageControl(TPageControl* APageControl) {
    if (APageControl == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    TWinControl::SetParent(APageControl);
    if (APageControl) APageControl->InsertPage(this);
}

Integer TTabSheet::PageIndex() const {
    return FPageControl ? IndexIn(FPageControl->FPages, this) : -1;
}

void TTabSheet::SetPageIndex(Integer Value) {
    if (!FPageControl) return;
    auto& pages = FPageControl->FPages;
    // Value is the position after the move, so the last valid one is size - 1. With pages A, B, C,
    // moving A to 2 erases it, leaving B, C, and inserts it at 2: B, C, A.
    Value = std::clamp(Value, 0, static_cast<Integer>(pages.size()) - 1);
    pages.erase(pages.begin() + PageIndex());
    pages.insert(pages.begin() + Value, this);
}

// Counts only the visible tabs before this one: with pages A, B, C and the tab of A hidden, C has
// PageIndex 2 but TabIndex 1.
Integer TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    Integer index = 0;
    for (const TTabSheet* page : FPageControl->FPages) {
        if (page == this) return index;
        if (page->FTabVisible) ++index;
    }
    return -1;
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    Destroying();
    // A sheet may outlive this destructor body, and its own destructor calls RemovePage through
    // FPageControl, so the links are cut here.
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(Integer Index) const {
    if (Index < 0 || Index >= PageCount()) EListError::IndexError(Index);
    return FPages[static_cast<std::size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    Page->FPageControl = this;
    Realign();
}

void TPageControl::AlignControls() {
    TWinControl::AlignControls();
    for (TTabSheet* page : FPages) page->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TPageControl::RemovePage(TTabSheet* Page) {
    const bool wasActive = Page == FActivePage;
    // The successor is looked up while Page is still in the list, since the search starts from its
    // position. The search wraps around, so a page with the only visible tab finds itself, which
    // means there is no successor.
    TTabSheet* next = wasActive ? FindNextPage(Page, true) : nullptr;
    if (next == Page) next = nullptr;
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    Page->FPageControl = nullptr;
    if (wasActive) {
        // Cleared first, so that SetActivePage neither moves the focus off nor hides the page that
        // has just left.
        FActivePage = nullptr;
        SetActivePage(next);
    }
}

// Ignores the tab's visibility and runs neither OnChanging nor OnChange; SelectPage adds these for
// the user's choice. nullptr leaves no page active.
void TPageControl::SetActivePage(TTabSheet* Page) {
    if (Page && Page->FPageControl != this) return;
    if (Page == FActivePage) return;
    // The focus leaves the page first; a raising OnExit keeps the page.
    TCustomForm* form = GetParentForm(this);
    if (form && FActivePage && form->ActiveControl() && FActivePage->ContainsControl(form->ActiveControl()))
        form->SetActiveControl(CanFocus() ? this : nullptr);
    TTabSheet* old = FActivePage;
    FActivePage = Page;
    if (Page) Page->SetVisible(true);
    if (old) old->SetVisible(false);
}

void TPageControl::SetActivePageIndex(Integer Value) {
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<std::size_t>(Value)] : nullptr);
}

// Goes round the pages, skipping hidden tabs, and looks at the starting page last, so the answer
// may be CurPage itself. Going back from 0 of 3 pages gives (0 + 3 - 1) % 3 = 2.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward) const {
    const Integer count = PageCount();
    if (count == 0) return nullptr;
    Integer i = IndexIn(FPages, CurPage);
    if (i < 0) i = GoForward ? count - 1 : 0;
    const Integer start = i;
    do {
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[static_cast<std::size_t>(i)];
        if (page->TabVisible()) return page;
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectPage(TTabSheet* Page) {
    if (!CanInteract() || !Page || Page->FPageControl != this || Page == FActivePage || !Page->TabVisible())
        return;
    bool allow = true;
    if (EventsAllowed() && OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(Page);
    if (EventsAllowed() && OnChange) OnChange(this);
}

// ---- TStatusBar ----

TStatusPanel& TStatusPanels::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) EListError::IndexError(Index);
    return *FItems[static_cast<std::size_t>(Index)];
}

TStatusPanel& TStatusPanels::Add() {
    // Each panel is allocated on its own, so a reference answered by Add stays valid while the
    // list grows.
    FItems.push_back(std::make_unique<TStatusPanel>());
    return *FItems.back();
}

void TStatusPanels::Delete(Integer Index) {
    // Called only for its range check, which raises before the erase.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetAlign(alBottom);
    SetHeight(19);
}

// ---- TTreeNode ----

TTreeNode::TTreeNode(TTreeNodes& Owner, TTreeNode* Parent, const String& Text, void* Data)
    : FOwner(Owner), FParent(Parent), FText(Text), FData(Data) {}

TTreeNode::~TTreeNode() = default;

TTreeView& TTreeNode::TreeView() const {
    return FOwner.Owner();
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
    return FParent ? FParent->FChildren : FOwner.FRoots;
}

TTreeNode* TTreeNode::Item(Integer Index) const {
    if (Index < 0 || Index >= Count()) EListError::IndexError(Index);
    return FChildren[static_cast<std::size_t>(Index)].get();
}

Integer TTreeNode::Index() const {
    const auto& siblings = Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<Integer>(i);
    }
    return -1;
}

Integer TTreeNode::Level() const {
    Integer level = 0;
    for (const TTreeNode* p = FParent; p; p = p->FParent) ++level;
    return level;
}

Integer TTreeNode::AbsoluteIndex() const {
    Integer index = 0;
    for (const TTreeNode* n = FOwner.GetFirstNode(); n && n != this; n = n->GetNext()) ++index;
    return index;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
    // nullptr stands for the level above the roots, so it counts as a parent of any node.
    if (!Value) return true;
    for (const TTreeNode* p = FParent; p; p = p->FParent) {
        if (p == Value) return true;
    }
    return false;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = Siblings();
    const auto i = static_cast<std::size_t>(Index()) + 1;
    return i < siblings.size() ? siblings[i].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const Integer i = Index();
    return i > 0 ? Siblings()[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

// Pre-order step: the first child, else the next sibling of this node or of its nearest ancestor
// that has one. With root A holding B, and root C after A, the order is A, B, C, then nullptr.
// Collapsed nodes are entered too.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front().get();
    for (const TTreeNode* n = this; n; n = n->FParent) {
        if (TTreeNode* next = n->GetNextSibling()) return next;
    }
    return nullptr;
}

void TTreeNode::SetExpanded(bool Value) {
    if (Value)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
    TTreeView& tree = TreeView();
    const bool events = tree.EventsAllowed();
    if (!FExpanded) {
        // The handler is asked even when there are no children yet, and the emptiness test comes
        // after it, so OnExpanding can fill the node on demand.
        const bool allow = !events || tree.CanExpand(this);
        if (allow && !FChildren.empty()) {
            FExpanded = true;
            if (events && tree.OnExpanded) tree.OnExpanded(&tree, this);
        }
    }
    if (Recurse) {
        for (Integer i = 0; i < Count(); ++i) Item(i)->Expand(true);
    }
}

void TTreeNode::Collapse(bool Recurse) {
    TTreeView& tree = TreeView();
    const bool events = tree.EventsAllowed();
    if (FExpanded) {
        bool allow = true;
        if (events && tree.OnCollapsing) tree.OnCollapsing(&tree, this, allow);
        if (allow) {
            FExpanded = false;
            // A selection inside the closed branch moves up to this node, unless OnChanging
            // refuses. SetSelected opens only the parents of its node, so this one stays closed.
            if (tree.FSelected && tree.FSelected != this && tree.FSelected->HasAsParent(this))
                tree.SetSelected(this);
            if (events && tree.OnCollapsed) tree.OnCollapsed(&tree, this);
        }
    }
    if (Recurse) {
        for (Integer i = 0; i < Count(); ++i) Item(i)->Collapse(true);
    }
}

bool TTreeNode::Selected() const {
    return TreeView().FSelected == this;
}

void TTreeNode::SetSelected(bool Value) {
    if (Value)
        TreeView().SetSelected(this);
    else if (Selected())
        TreeView().SetSelected(nullptr);
}

void TTreeNode::Delete() {
    FOwner.Delete(this);
}

void TTreeNode::DeleteChildren() {
    while (!FChildren.empty()) FOwner.Delete(FChildren.back().get());
}

// ---- TTreeNodes ----

Integer TTreeNodes::Count() const {
    Integer count = 0;
    for (const TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(Integer Index) const {
    TTreeNode* n = Index >= 0 ? GetFirstNode() : nullptr;
    for (Integer i = 0; n && i < Index; ++i) n = n->GetNext();
    if (!n) EListError::IndexError(Index);
    return n;
}

TTreeNode* TTreeNodes::InsertAt(std::vector<std::unique_ptr<TTreeNode>>& List, std::size_t Index,
                                TTreeNode* Parent, const String& S, void* Data) {
    auto* node = new TTreeNode(*this, Parent, S, Data);
    List.insert(List.begin() + static_cast<std::ptrdiff_t>(Index), std::unique_ptr<TTreeNode>(node));
    if (Parent) Parent->FHasChildren = true;
    return node;
}

namespace {

void CheckOwner(const TTreeNodes& Nodes, const TTreeNode* Node) {
    if (Node && &Node->Owner() != &Nodes) throw EInvalidOperation("The node belongs to another tree view");
}

}  // namespace

// Sibling only chooses the list: the node goes to its end, not next to Sibling. With nullptr it
// becomes the last root.
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const String& S, void* Data) {
    CheckOwner(*this, Sibling);
    TTreeNode* parent = Sibling ? Sibling->FParent : nullptr;
    auto& list = parent ? parent->FChildren : FRoots;
    return InsertAt(list, list.size(), parent, S, Data);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const String& S, void* Data) {
    CheckOwner(*this, Parent);
    auto& list = Parent ? Parent->FChildren : FRoots;
    return InsertAt(list, list.size(), Parent, S, Data);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const String& S, void* Data) {
    CheckOwner(*this, Sibling);
    if (!Sibling) return InsertAt(FRoots, FRoots.size(), nullptr, S, Data);
    return InsertAt(Sibling->Siblings(), static_cast<std::size_t>(Sibling->Index()), Sibling->FParent, S,
                    Data);
}

void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node || &Node->FOwner != this) return;
    // Must come before the erase: it clears a selection in the branch and runs OnDeletion while
    // the nodes still exist.
    FOwner.NodeDeleting(Node);
    TTreeNode* parent = Node->FParent;
    auto& siblings = Node->Siblings();
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [Node](const auto& p) { return p.get() == Node; });
    // Erasing the owning pointer frees Node and its whole subtree, which is why parent was read
    // beforehand.
    if (it != siblings.end()) siblings.erase(it);
    if (parent && parent->FChildren.empty()) {
        parent->FHasChildren = false;
        parent->FExpanded = false;
    }
}

void TTreeNodes::Clear() {
    while (!FRoots.empty()) Delete(FRoots.front().get());
}

// ---- TTreeView ----

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
}

TTreeView::~TTreeView() {
    Destroying();
    FSelected = nullptr;
}

// Runs OnDeletion for the descendants first and Node last: for A with children B and C, the order
// is B, C, A. A selection in the branch is cleared without OnChange.
void TTreeView::NodeDeleting(TTreeNode* Node) {
    if (FSelected && (FSelected == Node || FSelected->HasAsParent(Node))) FSelected = nullptr;
    std::vector<TTreeNode*> children;
    for (Integer i = 0; i < Node->Count(); ++i) children.push_back(Node->Item(i));
    for (TTreeNode* child : children) NodeDeleting(child);
    Delete(Node);
}

bool TTreeView::CanExpand(TTreeNode* Node) {
    bool allow = true;
    if (OnExpanding) OnExpanding(this, Node, allow);
    return allow;
}

void TTreeView::Delete(TTreeNode* Node) {
    if (EventsAllowed() && OnDeletion) OnDeletion(this, Node);
}

// Opens the ancestors but not Node itself. They are collected from the inside out, so the list is
// read backwards: for a node at level 2 it holds levels 1, 0 and expands 0, then 1.
void TTreeView::ShowNode(TTreeNode* Node) {
    std::vector<TTreeNode*> parents;
    for (TTreeNode* p = Node->Parent(); p; p = p->Parent()) parents.push_back(p);
    for (auto it = parents.rbegin(); it != parents.rend(); ++it) (*it)->Expand(false);
}

// Skips OnChanging and OnChange; parents opened by ShowNode still go through Expand and its
// events.
void TTreeView::SelectWithoutEvents(TTreeNode* Node) {
    if (Node && &Node->Owner() != &FItems) return;
    if (Node) ShowNode(Node);
    FSelected = Node;
}

void TTreeView::SetSelected(TTreeNode* Node) {
    if (Node == FSelected || (Node && &Node->Owner() != &FItems)) return;
    if (EventsAllowed() && OnChanging) {
        bool allow = true;
        OnChanging(this, Node, allow);
        if (!allow) return;
    }
    // The selected node is shown: its collapsed parents open, outermost first.
    if (Node) ShowNode(Node);
    FSelected = Node;
    if (EventsAllowed() && OnChange) OnChange(this, Node);
}

void TTreeView::FullExpand() {
    for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n = FItems.GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

// ---- TToolBar, TToolButton ----

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetAlign(alTop);
}

void TToolBar::SetImages(TCustomImageList* Value) {
    SetReference(FImages, Value);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

Integer TToolBar::ButtonCount() const {
    Integer count = 0;
    for (Integer i = 0; i < ControlCount(); ++i) {
        if (dynamic_cast<TToolButton*>(Controls(i))) ++count;
    }
    return count;
}

// Index counts tool buttons only: with a button, an edit and a button as controls, Buttons(1) is
// Controls(2).
TToolButton* TToolBar::Buttons(Integer Index) const {
    Integer n = 0;
    for (Integer i = 0; i < ControlCount(); ++i) {
        if (auto* button = dynamic_cast<TToolButton*>(Controls(i))) {
            if (n++ == Index) return button;
        }
    }
    EListError::IndexError(Index);
}

// Finds the unbroken run of grouped check buttons around this one. Any other tool button ends a
// run; controls that are not tool buttons are passed over. For A, B, separator, C, D and this
// being C, A and B are collected, then dropped at the separator, and C, D remain.
std::vector<TToolButton*> TToolButton::Group() const {
    std::vector<TToolButton*> group;
    TWinControl* parent = Parent();
    if (!parent || FStyle != tbsCheck || !FGrouped) return group;
    bool mine = false;
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        auto* button = dynamic_cast<TToolButton*>(parent->Controls(i));
        if (!button) continue;
        if (button->FStyle == tbsCheck && button->FGrouped) {
            group.push_back(button);
            if (button == this) mine = true;
        } else if (mine) {
            break;
        } else {
            group.clear();
        }
    }
    return group;
}

void TToolButton::SetDown(bool Value) {
    if (Value == FDown) return;
    FDown = Value;
    if (FDown) {
        for (TToolButton* other : Group()) {
            if (other != this) other->FDown = false;
        }
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
    SetReference(FDropdownMenu, Value);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropdownMenu) FDropdownMenu = nullptr;
}

void TToolButton::UserClick() {
    if (!CanInteract()) return;
    // A down button in a group goes up only with FAllowAllUp; Click runs even when the state stays
    // as it was.
    if (FStyle == tbsCheck) {
        if (!FGrouped)
            SetDown(!FDown);
        else if (!FDown)
            SetDown(true);
        else if (FAllowAllUp)
            SetDown(false);
    }
    Click();
}

// ---- TUpDown ----

void TUpDown::SetMin(Integer Value) {
    FMin = Value;
    // std::clamp needs its bounds in order, and FMin may be above FMax, for instance while the two
    // are set one after the other, so they are ordered here.
    FPosition = std::clamp(FPosition, std::min(FMin, FMax), std::max(FMin, FMax));
}

void TUpDown::SetMax(Integer Value) {
    FMax = Value;
    FPosition = std::clamp(FPosition, std::min(FMin, FMax), std::max(FMin, FMax));
}

void TUpDown::SetPosition(Integer Value) {
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
    ShowPosition();
}

void TUpDown::SetAssociate(TWinControl* Value) {
    if (SetReference(FAssociate, Value)) ShowPosition();
}

void TUpDown::ShowPosition() {
    if (FAssociate && !IsLoading()) FAssociate->SetText(rtl::IntToStr(FPosition));
}

void TUpDown::ClickButton(TUDBtnType Button) {
    if (!CanInteract()) return;
    Integer position = FPosition;
    // The step starts from the number the user typed into the associate, when there is one, not
    // from the last position.
    if (FAssociate) rtl::TryStrToInt(FAssociate->Text(), position);
    const Integer low = std::min(FMin, FMax);
    const Integer high = std::max(FMin, FMax);
    // Added in 64 bits, so that a step near the Integer limits does not overflow before the
    // comparison.
    const rtl::Int64 next = static_cast<rtl::Int64>(position) + (Button == btNext ? FIncrement : -FIncrement);
    // Wrapping goes to the opposite bound and drops the excess: with 0 to 10, position 9 and
    // increment 5, the 14 gives 0 with FWrap and 10 without.
    if (next > high)
        position = FWrap ? low : high;
    else if (next < low)
        position = FWrap ? high : low;
    else
        position = static_cast<Integer>(next);
    FPosition = position;
    ShowPosition();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

}  // namespace vcl
