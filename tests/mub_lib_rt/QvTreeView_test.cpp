/*
 * Checks a tree view with three-state check marks: how a change spreads down to children and up to
 * parents, and how a click uses the same rules. The fixture builds one fixed tree of six nodes,
 * and the tests compare the states of all six as a short string after each action. The mark is
 * kept in the node's state image and nowhere else visible to these tests, so reading and writing
 * the image reads and writes the check.
 */
#include "mub_lib_rt/QvTreeView.h"

#include <gtest/gtest.h>

#include <functional>

#include "vcl/Forms.h"

namespace {

using qv::TQvTreeView;
using vcl::TTreeNode;

// A  (B, C (D, E)),  F
struct QvTreeViewTest : ::testing::Test {
    QvTreeViewTest() : Form(nullptr), Tree(new TQvTreeView(&Form)) {
        Tree->SetParent(&Form);
        auto& items = Tree->Items();
        A = items.AddChild(nullptr, "A");
        B = items.AddChild(A, "B");
        C = items.AddChild(A, "C");
        D = items.AddChild(C, "D");
        E = items.AddChild(C, "E");
        F = items.AddChild(nullptr, "F");
    }
    // The states of A..F: "1" checked, "0" unchecked, "g" partly checked.
    std::string States() const {
        // The position in the string is the node: "g0g100" means A and C partly checked, D
        // checked, and B, E and F unchecked.
        std::string s;
        for (const TTreeNode* n : {A, B, C, D, E, F}) {
            const vcl::TCheckBoxState st = Tree->CheckState(n);
            s += st == vcl::cbChecked ? '1' : st == vcl::cbGrayed ? 'g' : '0';
        }
        return s;
    }
    vcl::TForm Form;
    TQvTreeView* Tree;
    TTreeNode *A, *B, *C, *D, *E, *F;
};

TEST_F(QvTreeViewTest, ANewNodeIsUnchecked) {
    EXPECT_EQ(States(), "000000");
    EXPECT_FALSE(Tree->Checked(nullptr));
}

// The third argument asks for the parents to be recalculated, and the fourth says how far down the
// change goes. The two work independently of each other.
TEST_F(QvTreeViewTest, SetCheckedWithDeepLevelAndParents) {
    struct TCase {
        const char* What;
        std::function<void(QvTreeViewTest&)> Act;
        const char* States;  // A B C D E F
    };
    const TCase cases[] = {
        {"a parent with all levels takes its subtree",
         [](QvTreeViewTest& f) { f.Tree->SetChecked(f.A, true, true, qv::cdlAllLevels); }, "111110"},
        {"one leaf makes its parents partly checked",
         [](QvTreeViewTest& f) { f.Tree->SetChecked(f.D, true, true, qv::cdlAllLevels); }, "g0g100"},
        {"both leaves check their parent fully, the grandparent partly",
         [](QvTreeViewTest& f) {
             f.Tree->SetChecked(f.D, true, true, qv::cdlAllLevels);
             f.Tree->SetChecked(f.E, true, true, qv::cdlAllLevels);
         },
         "g01110"},
        {"every leaf checks every parent",
         [](QvTreeViewTest& f) {
             for (TTreeNode* n : {f.B, f.D, f.E}) f.Tree->SetChecked(n, true, true, qv::cdlAllLevels);
         },
         "111110"},
        {"unchecking a leaf of a checked subtree",
         [](QvTreeViewTest& f) {
             // Unchecking E leaves C with one checked child of two, so C turns partly checked. A
             // then has B checked and C partly checked, so it is partly checked as well, while B
             // keeps its mark.
             f.Tree->SetChecked(f.A, true, true, qv::cdlAllLevels);
             f.Tree->SetChecked(f.E, false, true, qv::cdlAllLevels);
         },
         "g1g100"},
        {"without parents the ancestors stay",
         [](QvTreeViewTest& f) { f.Tree->SetChecked(f.D, true, false, qv::cdlAllLevels); }, "000100"},
        {"the node alone leaves its children",
         [](QvTreeViewTest& f) { f.Tree->SetChecked(f.C, true, false, qv::cdlNodeOnly); }, "001000"},
        {"the node alone still brings its parents in line",
         [](QvTreeViewTest& f) {
             // A is worked out from its direct children: B and C are both checked, so A becomes
             // checked although D and E below C are not.
             f.Tree->SetChecked(f.B, true, false, qv::cdlNodeOnly);
             f.Tree->SetChecked(f.C, true, true, qv::cdlNodeOnly);
         },
         "111000"},
        {"a top-level node has no parents",
         [](QvTreeViewTest& f) { f.Tree->SetChecked(f.F, true, true, qv::cdlAllLevels); }, "000001"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The cases share one tree, so each starts from all unchecked. Every node is reset by
        // itself, without touching parents or children, which makes the order irrelevant.
        for (TTreeNode* n : {A, B, C, D, E, F}) Tree->SetChecked(n, false, false, qv::cdlNodeOnly);
        c.Act(*this);
        EXPECT_EQ(States(), c.States) << c.What;
    }
}

TEST_F(QvTreeViewTest, TheStateIsTheNodesStateImage) {
    Tree->SetChecked(D, true, true, qv::cdlAllLevels);
    EXPECT_EQ(D->StateIndex(), TQvTreeView::cCheckedStateIndex);
    EXPECT_EQ(C->StateIndex(), TQvTreeView::cPartlyCheckedStateIndex);
    // E has never been set, so it still has no state image; recalculating its parent C does not
    // give it one. No image reads as unchecked.
    EXPECT_EQ(E->StateIndex(), -1) << "untouched";
    Tree->SetChecked(D, false, true, qv::cdlAllLevels);
    // A node once recalculated gets the explicit unchecked image and does not go back to -1. Code
    // that looks for unchecked nodes by index has to accept both.
    EXPECT_EQ(C->StateIndex(), TQvTreeView::cUncheckedStateIndex);
    // Setting the image directly is enough to check the node, which shows that no second flag has
    // to be kept in step.
    E->SetStateIndex(TQvTreeView::cCheckedStateIndex);
    EXPECT_TRUE(Tree->Checked(E));
}

TEST_F(QvTreeViewTest, TheUsersClickTogglesTheSubtree) {
    int clicks = 0;
    Tree->OnCheckClick = [&](rtl::TObject*, TTreeNode* Node) {
        EXPECT_EQ(Node, C);
        ++clicks;
    };
    // Puts C in the partly checked state, from which a click must check and not uncheck.
    Tree->SetChecked(D, true, true, qv::cdlAllLevels);
    Tree->ClickCheck(C);  // partly checked -> checked
    EXPECT_EQ(States(), "g01110");
    Tree->ClickCheck(C);
    // C was fully checked, so this click clears it with D and E, and A falls back to unchecked.
    EXPECT_EQ(States(), "000000");
    EXPECT_EQ(clicks, 2);
    // A disabled tree ignores the click altogether: the marks stay and the event is not raised.
    Tree->SetEnabled(false);
    Tree->ClickCheck(C);
    EXPECT_EQ(States(), "000000");
    EXPECT_EQ(clicks, 2);
}

TEST_F(QvTreeViewTest, ANodeOfAnotherTreeIsRefused) {
    TQvTreeView other(nullptr);
    TTreeNode* foreign = other.Items().AddChild(nullptr, "X");
    // Both changing and reading a foreign node throw. The node itself is fine, as its own tree
    // shows two lines below.
    EXPECT_THROW(Tree->SetChecked(foreign, true, true, qv::cdlAllLevels), vcl::EInvalidOperation);
    EXPECT_THROW(Tree->CheckState(foreign), vcl::EInvalidOperation);
    EXPECT_FALSE(other.Checked(foreign));
    Tree->SetChecked(nullptr, true, true, qv::cdlAllLevels);  // nothing
}

}  // namespace
