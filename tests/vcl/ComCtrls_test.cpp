/*
 * Checks the tree view, page control, status bar and tool bar, above all which events run, in what
 * order, and whether a handler may refuse. The two fixtures bind handlers that append to a Log
 * vector, and tests clear the log or replace a handler when they need a fresh start. Handlers with
 * a bool reference are asked before a change and can stop it; the others are told afterwards. Page
 * changes made from code stay silent, whereas selecting a tree node from code does run its events.
 */
#include "vcl/ComCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

// GetNext walks the whole tree depth first, children before the next sibling. Each text gets one
// dot per level, so a child "2024" of a root appears as ".2024".
std::string Texts(const TTreeNodes& Nodes) {
    std::string s;
    for (TTreeNode* n = Nodes.GetFirstNode(); n; n = n->GetNext()) {
        if (!s.empty()) s += ",";
        s += std::string(static_cast<std::size_t>(n->Level()), '.') + n->Text();
    }
    return s;
}

// Log is declared after Tree and so is destroyed first. The handlers may still be bound then,
// which relies on a tree running no deletion events while it is freed.
struct TTreeFixture : ::testing::Test {
    TTreeView Tree{nullptr};
    std::vector<std::string> Log;
    TTreeFixture() {
        Tree.OnChanging = [this](TObject*, TTreeNode* Node, bool&) {
            Log.push_back("changing " + Name(Node));
        };
        Tree.OnChange = [this](TObject*, TTreeNode* Node) { Log.push_back("change " + Name(Node)); };
        Tree.OnExpanding = [this](TObject*, TTreeNode* Node, bool&) {
            Log.push_back("expanding " + Name(Node));
        };
        Tree.OnCollapsed = [this](TObject*, TTreeNode* Node) { Log.push_back("collapsed " + Name(Node)); };
        Tree.OnDeletion = [this](TObject*, TTreeNode* Node) { Log.push_back("deletion " + Name(Node)); };
    }
    static std::string Name(const TTreeNode* Node) { return Node ? Node->Text() : "nil"; }
};

TEST_F(TTreeFixture, NodesKeepTheirTreeOrder) {
    TTreeNodes& items = Tree.Items();
    TTreeNode* budget = items.Add(nullptr, "Бюджет");
    TTreeNode* year = items.AddChild(budget, "2024");
    items.AddChild(budget, "2025");
    // Insert puts the new node before the given one on the same level, making it the first root.
    TTreeNode* first = items.Insert(budget, "Первый");
    // Add makes a sibling of the given node and puts it last, so "2026" lands under the budget
    // node after "2025".
    items.Add(year, "2026");
    items.AddChildObject(year, "Январь", &Log);
    EXPECT_EQ(Texts(items), "Первый,Бюджет,.2024,..Январь,.2025,.2026");
    EXPECT_EQ(items.Count(), 6);
    // Indexes follow the order that Texts prints and start at 0, so the grandchild comes fourth.
    EXPECT_EQ(items[3]->Text(), "Январь");
    EXPECT_EQ(items[3]->Data(), &Log);
    EXPECT_EQ(items[3]->Parent(), year);
    EXPECT_EQ(items[3]->AbsoluteIndex(), 3);
    EXPECT_THROW(items.Item(6), EListError);
    EXPECT_EQ(budget->Count(), 3);
    EXPECT_EQ(budget->Item(2)->Text(), "2026");
    EXPECT_EQ(year->Index(), 0);
    EXPECT_EQ(year->GetNextSibling()->Text(), "2025");
    EXPECT_EQ(year->GetPrevSibling(), nullptr);
    EXPECT_EQ(first->GetNextSibling(), budget);
    EXPECT_TRUE(items[3]->HasAsParent(budget));
    EXPECT_FALSE(budget->HasAsParent(year));
    EXPECT_TRUE(budget->HasChildren());
    EXPECT_FALSE(first->HasChildren());
    TTreeView other(nullptr);
    // A node can serve as parent only in the tree it belongs to.
    EXPECT_THROW(other.Items().AddChild(budget, "чужой"), EInvalidOperation);
}

TEST_F(TTreeFixture, SelectingAsksFirstAndOpensTheParents) {
    TTreeNode* root = Tree.Items().Add(nullptr, "root");
    TTreeNode* child = Tree.Items().AddChild(root, "child");
    TTreeNode* leaf = Tree.Items().AddChild(child, "leaf");
    // The question comes first, then the parents open from the top down so the leaf can be seen,
    // and the change is reported last.
    leaf->SetSelected(true);
    EXPECT_EQ(
        Log, (std::vector<std::string>{"changing leaf", "expanding root", "expanding child", "change leaf"}));
    EXPECT_TRUE(root->Expanded());
    EXPECT_TRUE(leaf->Selected());
    Log.clear();
    Tree.OnChanging = [this](TObject*, TTreeNode*, bool& Allow) {
        Log.push_back("refused");
        Allow = false;
    };
    // A refusal keeps the old selection and runs no OnChange.
    Tree.SetSelected(root);
    EXPECT_EQ(Tree.Selected(), leaf);
    EXPECT_EQ(Log, (std::vector<std::string>{"refused"}));
    Log.clear();
    // With no handler left to refuse, the collapse below can move the selection; this is also why
    // the log has no "changing" entry.
    Tree.OnChanging = nullptr;
    // Collapsing a node that hides the selection selects the collapsed node.
    root->Collapse(false);
    EXPECT_EQ(Tree.Selected(), root);
    EXPECT_EQ(Log, (std::vector<std::string>{"change root", "collapsed root"}));
}

TEST_F(TTreeFixture, ExpandingLoadsChildrenOnDemand) {
    TTreeNode* node = Tree.Items().Add(nullptr, "Категория");
    // Marks the node as having children although none exist yet; this gives Expand a reason to ask
    // OnExpanding for them.
    node->SetHasChildren(true);
    int loads = 0;
    Tree.OnExpanding = [&](TObject*, TTreeNode* Node, bool&) {
        ++loads;
        // Adds children on the second request only, so the first one shows what happens when a
        // handler loads nothing.
        if (Node->Count() == 0 && loads == 2) {
            Tree.Items().AddChild(Node, "a");
            Tree.Items().AddChild(Node, "b");
        }
    };
    node->Expand(false);  // the handler added nothing: nothing to show
    EXPECT_FALSE(node->Expanded());
    node->SetExpanded(true);
    EXPECT_TRUE(node->Expanded());
    EXPECT_EQ(node->Count(), 2);
    node->Expand(false);  // already open: no question
    EXPECT_EQ(loads, 2);
    // Deleting the last child leaves a node without children, collapsed.
    node->DeleteChildren();
    EXPECT_FALSE(node->HasChildren());
    EXPECT_FALSE(node->Expanded());
    // A refused expansion stays closed.
    Tree.Items().AddChild(node, "c");
    Tree.OnExpanding = [](TObject*, TTreeNode*, bool& Allow) { Allow = false; };
    node->Expand(true);
    EXPECT_FALSE(node->Expanded());
}

TEST_F(TTreeFixture, DeletingRunsOnDeletionChildrenFirstAndDropsTheSelection) {
    TTreeNode* a = Tree.Items().Add(nullptr, "a");
    TTreeNode* a1 = Tree.Items().AddChild(a, "a1");
    Tree.Items().AddChild(a1, "a11");
    Tree.Items().AddChild(a, "a2");
    Tree.Items().Add(nullptr, "b");
    // The selection lies inside the branch to be deleted, and selecting it logs events, which the
    // next line discards.
    Tree.SetSelected(a1);
    Log.clear();
    a->Delete();
    // A node is reported after its children, so a handler still sees the parent. Losing the
    // selection adds no "change" entry.
    EXPECT_EQ(Log, (std::vector<std::string>{"deletion a11", "deletion a1", "deletion a2", "deletion a"}));
    EXPECT_EQ(Tree.Selected(), nullptr);
    EXPECT_EQ(Texts(Tree.Items()), "b");
    Log.clear();
    Tree.Items().Clear();
    EXPECT_EQ(Log, (std::vector<std::string>{"deletion b"}));
    EXPECT_EQ(Tree.Items().GetFirstNode(), nullptr);
}

TEST(TreeView, NoEventsWhileTheTreeIsFreed) {
    int deletions = 0;
    auto* tree = new TTreeView(nullptr);
    tree->OnDeletion = [&](TObject*, TTreeNode*) { ++deletions; };
    tree->Items().AddChild(tree->Items().Add(nullptr, "x"), "y");
    // Freed by hand so the counter can be checked afterwards; Clear on a living tree does report
    // its nodes.
    delete tree;
    EXPECT_EQ(deletions, 0);
}

// The form owns everything here and is initialised first, because the other members pass it to
// their constructors. A test may delete parts early: a deleted component leaves its owner's list,
// so the destructor does not free it twice.
struct TPagesFixture : ::testing::Test {
    TForm* Form = new TForm(nullptr);
    TPageControl* Pages = new TPageControl(Form);
    TTabSheet* Sheet1 = new TTabSheet(Form);
    TTabSheet* Sheet2 = new TTabSheet(Form);
    TTabSheet* Sheet3 = new TTabSheet(Form);
    TEdit* EditOn1 = new TEdit(Form);
    TEdit* EditOn2 = new TEdit(Form);
    std::vector<std::string> Log;
    TPagesFixture() {
        Pages->SetParent(Form);
        // The three sheets are attached in three different ways, and the tests expect the same
        // result from each.
        Sheet1->SetParentComponent(Pages);
        Sheet2->SetPageControl(Pages);
        Sheet3->SetParent(Pages);
        EditOn1->SetParent(Sheet1);
        EditOn2->SetParent(Sheet2);
        Sheet1->SetCaption("All");
        Sheet2->SetCaption("Raw");
        Pages->SetActivePage(Sheet1);
        Pages->OnChanging = [this](TObject*, bool&) { Log.push_back("changing"); };
        // Runs after the switch, so ActivePage is already the new page.
        Pages->OnChange = [this](TObject*) { Log.push_back("change " + Pages->ActivePage()->Caption()); };
    }
    ~TPagesFixture() override { delete Form; }
};

TEST_F(TPagesFixture, TheActivePageIsTheVisibleOne) {
    ASSERT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Sheet3->PageIndex(), 2);
    EXPECT_EQ(Sheet3->PageControl(), Pages);
    EXPECT_TRUE(Sheet1->Visible());
    EXPECT_FALSE(Sheet2->Visible());
    EXPECT_TRUE(EditOn1->CanFocus());
    EXPECT_FALSE(EditOn2->CanFocus());  // on a hidden page
    Pages->SetActivePageIndex(1);
    EXPECT_FALSE(Sheet1->Visible());
    EXPECT_TRUE(Sheet2->Visible());
    EXPECT_TRUE(EditOn2->CanFocus());
    EXPECT_TRUE(Log.empty());  // from code: no events
    TPageControl other(nullptr);
    other.SetActivePage(Sheet1);  // not one of its pages
    EXPECT_EQ(other.ActivePage(), nullptr);
}

TEST_F(TPagesFixture, TheUsersTabClickAsksAndTells) {
    Pages->SelectPage(Sheet2);
    EXPECT_EQ(Log, (std::vector<std::string>{"changing", "change Raw"}));
    Pages->OnChanging = [](TObject*, bool& Allow) { Allow = false; };
    Pages->SelectPage(Sheet1);
    EXPECT_EQ(Pages->ActivePage(), Sheet2);
    Pages->OnChanging = nullptr;
    Sheet3->SetTabVisible(false);
    Pages->SelectPage(Sheet3);  // no tab to click
    EXPECT_EQ(Pages->ActivePage(), Sheet2);
    // TabIndex counts shown tabs and is -1 for a hidden one, while PageIndex counts all pages.
    EXPECT_EQ(Sheet3->TabIndex(), -1);
    EXPECT_EQ(Sheet2->TabIndex(), 1);
}

TEST_F(TPagesFixture, LeavingAPageRunsTheExitOfItsFocusedControl) {
    EditOn1->SetFocus();
    EditOn1->OnExit = [](TObject*) { throw rtl::Exception("Введите значение"); };
    // The exception from OnExit passes through SetActivePage and stops the switch, so page and
    // focus stay where they were.
    EXPECT_THROW(Pages->SetActivePage(Sheet2), rtl::Exception);
    EXPECT_EQ(Pages->ActivePage(), Sheet1);
    EXPECT_TRUE(EditOn1->Focused());
    EditOn1->OnExit = nullptr;
    Pages->SetActivePage(Sheet2);
    // The focused edit is now on a hidden page, so the form's active control falls back to the
    // page control.
    EXPECT_EQ(Form->ActiveControl(), Pages);
}

TEST_F(TPagesFixture, RemovingTheActivePageActivatesTheNext) {
    // With this tab hidden, Sheet2 is the one page that can take over.
    Sheet3->SetTabVisible(false);
    delete Sheet1;  // frees EditOn1 with it
    EXPECT_EQ(Pages->ActivePage(), Sheet2);
    EXPECT_TRUE(Sheet2->Visible());
    // The search skips the hidden tab and wraps round to the page it started from.
    EXPECT_EQ(Pages->FindNextPage(Sheet2, true), Sheet2);
    Sheet2->SetPageControl(nullptr);
    // Sheet3 is still a page, but without a tab it is not activated in place of Sheet2.
    EXPECT_EQ(Pages->ActivePage(), nullptr);
    EXPECT_EQ(Sheet2->Parent(), nullptr);
    EXPECT_EQ(Pages->PageCount(), 1);
    // Sheet2 has left the page control but still belongs to the form, so deleting Pages would not
    // free it.
    delete Sheet2;
    delete Pages;                          // the last sheet goes with its page control
    EXPECT_EQ(Form->ComponentCount(), 0);  // the edits went with their sheets
}

TEST(StatusBar, PanelsHoldTheirTexts) {
    TStatusBar bar(nullptr);
    EXPECT_EQ(bar.Align(), alBottom);
    bar.Panels().Add();
    bar.Panels().Add().SetAlignment(taCenter);
    bar.Panels().Add();
    bar.Panels()[0].SetText("Линия:   1 Колонка:   1");
    bar.Panels()[1].SetText("Изменено");
    EXPECT_EQ(bar.Panels().Count(), 3);
    EXPECT_EQ(bar.Panels()[1].Alignment(), taCenter);
    EXPECT_EQ(bar.Panels()[0].Text(), "Линия:   1 Колонка:   1");
    // The later panels move down by one, leaving indexes 0 and 1 valid.
    bar.Panels().Delete(0);
    EXPECT_EQ(bar.Panels()[0].Text(), "Изменено");
    EXPECT_THROW(bar.Panels()[2], EListError);
}

TEST(ToolBar, CheckButtonsGoDownAndGroupsKeepOne) {
    TForm form(nullptr);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    // Sets style and grouping before the parent, so a button joins the bar fully set up; the bar
    // numbers its buttons in the order they are made.
    auto make = [&](TToolButtonStyle style, bool grouped) {
        auto* b = new TToolButton(&form);
        b->SetStyle(style);
        b->SetGrouped(grouped);
        b->SetParent(bar);
        return b;
    };
    TToolButton* filter = make(tbsCheck, false);
    TToolButton* sep = make(tbsSeparator, false);
    TToolButton* left = make(tbsCheck, true);
    TToolButton* center = make(tbsCheck, true);
    make(tbsDivider, false);
    TToolButton* other = make(tbsCheck, true);
    EXPECT_EQ(bar->ButtonCount(), 6);
    EXPECT_EQ(bar->Buttons(1), sep);
    std::vector<bool> seen;
    // Records Down from inside the handler, which shows that the state has already flipped when
    // OnClick runs.
    filter->OnClick = [&](TObject*) { seen.push_back(filter->Down()); };
    filter->UserClick();
    filter->UserClick();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    left->UserClick();
    // Both stay down because the divider separates their groups.
    other->UserClick();
    EXPECT_TRUE(left->Down());
    center->UserClick();
    EXPECT_FALSE(left->Down());
    EXPECT_TRUE(center->Down());
    EXPECT_TRUE(other->Down());  // a group of its own, past the divider
    // A second click does not release a grouped button, so the group keeps one down.
    center->UserClick();
    EXPECT_TRUE(center->Down());
}

}  // namespace
