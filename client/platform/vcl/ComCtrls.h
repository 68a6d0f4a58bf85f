// Common controls: page controls with tab sheets, status bars, tree views, tool bars.
//
// Page control: the active page is the one visible sheet; setting ActivePage from code runs no
// event, the user's SelectPage asks OnChanging (which may refuse) and runs OnChange. When the focus
// is on the page being left, it moves to the page control first, so that the OnExit of the focused
// control runs (and may stop the change by raising).
//
// Tree view: setting Selected, from code as by the user, asks OnChanging (which may refuse) and runs
// OnChange; expanding asks OnExpanding (which may add the children) and expands a node that has
// children then, collapsing asks OnCollapsing; a collapse that hides the selected node selects the
// collapsed one. Deleting nodes runs OnDeletion for each, children before their parent; a deleted
// selected node leaves no selection, without events. No events run while the tree view is loading
// or being destroyed: whoever put data into the nodes frees it before (Items().Clear()).
#pragma once

#include <memory>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

class TPageControl;

class TTabSheet : public TWinControl {
public:
    // A new sheet is hidden until it becomes the active page.
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    // Puts the sheet at the end of APageControl's pages (nullptr takes it out).
    void SetPageControl(TPageControl* APageControl);
    Integer PageIndex() const;
    void SetPageIndex(Integer Value);
    // Whether the sheet has a tab.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value) { FTabVisible = Value; }
    // Position among the visible tabs, -1 without a tab.
    Integer TabIndex() const;
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageIndex = Value; }

    // Putting a sheet into a page control makes it one of its pages; into another control takes it
    // out of its page control.
    void SetParent(TWinControl* AParent) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    Integer FImageIndex = -1;
};

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
    TTabSheet* Pages(Integer Index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // A sheet of another page control is ignored.
    void SetActivePage(TTabSheet* Page);
    Integer ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
    void SetActivePageIndex(Integer Value);
    // The next (or previous) page after CurPage with a visible tab, wrapping round; nullptr when
    // there is none.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward) const;
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value) { FTabPosition = Value; }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { FMultiLine = Value; }

    // The user clicks the tab of Page: OnChanging, the new active page, OnChange.
    void SelectPage(TTabSheet* Page);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    // Every page fills the page control.
    void AlignControls() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    TTabPosition FTabPosition = tpTop;
    bool FMultiLine = false;
};

class TStatusPanel {
public:
    const String& Text() const { return FText; }
    void SetText(const String& Value) { FText = Value; }
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value) { FWidth = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }

private:
    String FText;
    Integer FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TStatusPanel& Items(Integer Index) const;
    TStatusPanel& operator[](Integer Index) const { return Items(Index); }
    TStatusPanel& Add();
    void Delete(Integer Index);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);

    TStatusPanels& Panels() { return FPanels; }
    const TStatusPanels& Panels() const { return FPanels; }
    // One panel showing SimpleText in place of the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value) { FSimplePanel = Value; }
    const String& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const String& Value) { FSimpleText = Value; }

private:
    TStatusPanels FPanels;
    bool FSimplePanel = false;
    String FSimpleText;
};

class TTreeView;
class TTreeNodes;

class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;
    ~TTreeNode();

    const String& Text() const { return FText; }
    void SetText(const String& Value) { FText = Value; }
    // Data of the caller's; the node neither owns nor frees it.
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageIndex = Value; }
    Integer SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(Integer Value) { FSelectedIndex = Value; }
    Integer StateIndex() const { return FStateIndex; }
    void SetStateIndex(Integer Value) { FStateIndex = Value; }

    TTreeNode* Parent() const { return FParent; }
    Integer Count() const { return static_cast<Integer>(FChildren.size()); }
    TTreeNode* Item(Integer Index) const;
    TTreeNode* operator[](Integer Index) const { return Item(Index); }
    // Position among its siblings.
    Integer Index() const;
    // 0 for a top-level node.
    Integer Level() const;
    // Position in the whole tree, in tree order.
    Integer AbsoluteIndex() const;
    bool HasAsParent(const TTreeNode* Value) const;

    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in tree order (first child, else next sibling, else the next sibling of the
    // nearest parent that has one).
    TTreeNode* GetNext() const;

    // Set when children are added, cleared when the last one goes; may be set beforehand so that
    // the node can be expanded to load its children.
    bool HasChildren() const { return FHasChildren; }
    void SetHasChildren(bool Value) { FHasChildren = Value; }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool Value);

    // Deletes the node with its children.
    void Delete();
    void DeleteChildren();

    TTreeNodes& Owner() const { return FOwner; }
    TTreeView& TreeView() const;

private:
    friend class TTreeNodes;
    TTreeNode(TTreeNodes& Owner, TTreeNode* Parent, const String& Text, void* Data);
    std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;

    TTreeNodes& FOwner;
    TTreeNode* FParent;
    String FText;
    void* FData;
    Integer FImageIndex = -1;
    Integer FSelectedIndex = -1;
    Integer FStateIndex = -1;
    bool FHasChildren = false;
    bool FExpanded = false;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView& Owner) : FOwner(Owner) {}
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    // All nodes, in tree order.
    Integer Count() const;
    TTreeNode* Item(Integer Index) const;
    TTreeNode* operator[](Integer Index) const { return Item(Index); }
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }

    // A node after the last sibling of Sibling (a top-level node for nullptr).
    TTreeNode* Add(TTreeNode* Sibling, const String& S) { return AddObject(Sibling, S, nullptr); }
    TTreeNode* AddObject(TTreeNode* Sibling, const String& S, void* Data);
    // A node after the last child of Parent (a top-level node for nullptr).
    TTreeNode* AddChild(TTreeNode* Parent, const String& S) { return AddChildObject(Parent, S, nullptr); }
    TTreeNode* AddChildObject(TTreeNode* Parent, const String& S, void* Data);
    // A node just before Sibling (after the last top-level node for nullptr).
    TTreeNode* Insert(TTreeNode* Sibling, const String& S) { return InsertObject(Sibling, S, nullptr); }
    TTreeNode* InsertObject(TTreeNode* Sibling, const String& S, void* Data);
    void Delete(TTreeNode* Node);
    void Clear();

    TTreeView& Owner() const { return FOwner; }

private:
    friend class TTreeNode;
    TTreeNode* InsertAt(std::vector<std::unique_ptr<TTreeNode>>& List, std::size_t Index, TTreeNode* Parent,
                        const String& S, void* Data);

    TTreeView& FOwner;
    std::vector<std::unique_ptr<TTreeNode>> FRoots;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TWinControl {
public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;

    TTreeNodes& Items() { return FItems; }
    const TTreeNodes& Items() const { return FItems; }
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* Node);
    void FullExpand();
    void FullCollapse();

    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    TTVChangingEvent OnChanging;
    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnDeletion;

protected:
    // Whether Node may expand: OnExpanding's answer (true without a handler). A tree that loads its
    // nodes when they are first opened adds Node's children here.
    virtual bool CanExpand(TTreeNode* Node);
    // Node is being deleted (children before their parent): OnDeletion. Runs while the tree view
    // is loading or being destroyed too, where the base raises no event.
    virtual void Delete(TTreeNode* Node);
    // Makes Node the selected node without OnChanging and OnChange (a tree that rebuilds its nodes
    // puts back the selection the user had); its collapsed parents open. A node of another tree is
    // ignored.
    void SelectWithoutEvents(TTreeNode* Node);

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    void NodeDeleting(TTreeNode* Node);
    void ShowNode(TTreeNode* Node);

    TTreeNodes FItems{*this};
    TTreeNode* FSelected = nullptr;
    bool FHideSelection = true;
    bool FRightClickSelect = false;
    bool FReadOnly = false;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton;

class TCustomImageList;

class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);

    // Its tool buttons, in the order they were put in.
    Integer ButtonCount() const;
    TToolButton* Buttons(Integer Index) const;
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { FFlat = Value; }
    // Whether the bar takes the height of its buttons (kept for the host that draws it).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    // The pictures of the buttons (their ImageIndex); nullptr when none.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FFlat = false;
    bool FAutoSize = false;
    TCustomImageList* FImages = nullptr;
};

class TPopupMenu;

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {}

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value) { FStyle = Value; }
    // Check buttons next to each other on the tool bar with Grouped set form a group of which one
    // is down; a group without AllowAllUp keeps one down.
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool Value) { FGrouped = Value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value) { FImageIndex = Value; }
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);

    // The user's click: a check button goes down or up (as its group allows), then the click.
    void UserClick() override;

protected:
    bool GetActionChecked() const override { return FDown; }
    void SetActionChecked(bool Value) override { SetDown(Value); }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The grouped check buttons next to this one on its tool bar, this one included.
    std::vector<TToolButton*> Group() const;

    TToolButtonStyle FStyle = tbsButton;
    bool FGrouped = false;
    bool FAllowAllUp = false;
    bool FDown = false;
    Integer FImageIndex = -1;
    TPopupMenu* FDropdownMenu = nullptr;
};

enum TUDBtnType { btNext, btPrev };

// An up-down: two arrows that step a position between Min and Max, shown by its associate (an edit
// whose text it sets to the position).
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* AOwner) : TWinControl(AOwner) {}

    // The range keeps the position inside it.
    Integer Min() const { return FMin; }
    void SetMin(Integer Value);
    Integer Max() const { return FMax; }
    void SetMax(Integer Value);
    Integer Increment() const { return FIncrement; }
    void SetIncrement(Integer Value) { FIncrement = Value; }
    // Stepping past Max goes to Min and back.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }
    Integer Position() const { return FPosition; }
    // Kept within Min .. Max; the associate shows it.
    void SetPosition(Integer Value);
    TWinControl* Associate() const { return FAssociate; }
    // The associate shows the position from now on.
    void SetAssociate(TWinControl* Value);

    // The user clicks an arrow: the position starts from the associate's text when that is an
    // integer, moves by Increment (up for btNext) within Min .. Max, and the associate shows it.
    void ClickButton(TUDBtnType Button);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ShowPosition();

    Integer FMin = 0;
    Integer FMax = 100;
    Integer FIncrement = 1;
    bool FWrap = false;
    Integer FPosition = 0;
    TWinControl* FAssociate = nullptr;
};

}  // namespace vcl
