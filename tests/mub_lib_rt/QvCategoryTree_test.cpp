/*
 * Checks a category tree that loads its nodes level by level from an adapter as they are expanded.
 * A table-driven adapter answers by the path of keys and records each question, so the tests can
 * tell what was loaded and when as well as how the tree looks. The fixture builds three categories
 * and a small set of answers; tests change the answers or make a question fail, then compare a
 * text picture of the tree. Nothing is loaded until a test calls Refresh, which comes before any
 * expansion or selection.
 */
#include "mub_lib_rt/QvCategoryTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace {

using qv::TQvCategoryNode;
using qv::TQvCategoryTree;
using qv::TQvNodeChild;
using qv::TQvNodeChildren;
using rtl::String;

// An adapter that answers from a table: the children of the node whose full key, joined by "/",
// is the table's key ("" for the top level); it writes down every question.
class TableAdapter : public qv::ICategoryDataAdapter {
public:
    // A question is written as level, colon, path: the top level is "0:", and the children of 0102
    // below 7 are "2:7/0102". It is recorded before a failure is raised, so failed questions count
    // as asked too.
    TQvNodeChildren GetNodeChildren(TQvCategoryTree* Sender, rtl::Integer ChildrenLevel,
                                    TQvCategoryNode* Node) override {
        String path;
        for (const String& key : Sender->GetNodeFullKey(Node)) path += (path.empty() ? "" : "/") + key;
        const String question = rtl::IntToStr(ChildrenLevel) + ":" + path;
        Asked.push_back(question);
        // Both triggers are cleared before the throw, so a retry of the same question succeeds. An
        // empty FailAt matches nothing, since a question contains at least a level and a colon.
        if (FailNext || question == FailAt) {
            FailNext = false;
            FailAt.clear();
            throw std::runtime_error("adapter failed");
        }
        auto it = Answers.find(path);
        // A path missing from the table is no error; it means a node without children.
        return it == Answers.end() ? TQvNodeChildren{} : it->second;
    }
    // Counts the calls, so a test can compare them with the number of nodes removed. The data
    // itself is not touched, which lets tests pass any address.
    void FreeNodeData(void*& Data) override {
        ++Freed;
        Data = nullptr;
    }

    std::map<String, TQvNodeChildren> Answers;
    std::vector<String> Asked;
    bool FailNext = false;
    String FailAt;  // the question that fails once
    int Freed = 0;
};

struct QvCategoryTreeTest : ::testing::Test {
    // The form is passed as the tree's owner and destroys it, so the raw pointer must not be
    // deleted here.
    QvCategoryTreeTest() : Form(nullptr), Tree(new TQvCategoryTree(&Form)) {
        Tree->SetParent(&Form);
        // The two numbers are the image for ordinary nodes and the image for dummy nodes. With 1
        // and 11, 0102 shows as "[1]" and the dummy 0100 as "*[11]".
        Tree->AddCategory("BUDGET_ID", "Бюджет", 0, 0);
        Tree->AddCategory("KFSR_CODE", "КФСР", 1, 11);
        Tree->AddCategory("KCSR_CODE", "КЦСР", 2, 12);
        Adapter = std::make_shared<TableAdapter>();
        // A child is given as key, key of its parent within the same answer, caption and dummy
        // flag. An empty parent key puts it directly below the node that was asked about.
        Adapter->Answers[""] = {{"7", "", "Бюджет района", false}};
        // Sections as dummy groups with their subsections below them, out of order on purpose.
        Adapter->Answers["7"] = {{"0102", "0100", "01.02", false},
                                 {"0100", "", "01.00", true},
                                 {"0104", "0100", "01.04", false},
                                 {"0409", "0400", "04.09", false}};
        Adapter->Answers["7/0102"] = {{"9910000110", "", "99.1.00.00110", false}};
        Tree->SetDataAdapter(Adapter);
        Tree->OnChange = [this](rtl::TObject*, vcl::TTreeNode*) { ++Changes; };
    }

    // The tree as text: one line per node, indented by depth, "*" for dummies, "[n]" the image.
    String Shape() const {
        String s;
        for (rtl::Integer i = 0; i < Tree->Items().Count(); ++i) {
            const vcl::TTreeNode* n = Tree->Items()[i];
            const TQvCategoryNode* c = Tree->NodeOf(n);
            // Two blanks per level of real depth, so a node below a dummy group is indented
            // further although it belongs to the same category.
            s += String(static_cast<std::size_t>(2 * n->Level()), ' ') + c->Key() +
                 (c->IsDummy() ? "*" : "") + "[" + rtl::IntToStr(n->ImageIndex()) + "]\n";
        }
        return s;
    }
    // Searches the nodes loaded so far, in display order, and gives the first match or null. A
    // node must have been loaded by an earlier expansion before it can be found.
    TQvCategoryNode* Find(const String& Key) const {
        for (rtl::Integer i = 0; i < Tree->Items().Count(); ++i)
            if (Tree->NodeOf(Tree->Items()[i])->Key() == Key) return Tree->NodeOf(Tree->Items()[i]);
        return nullptr;
    }

    vcl::TForm Form;
    TQvCategoryTree* Tree;
    std::shared_ptr<TableAdapter> Adapter;
    int Changes = 0;
};

TEST_F(QvCategoryTreeTest, RefreshAsksTheTopLevelOnly) {
    Tree->Refresh();
    EXPECT_EQ(Adapter->Asked, (std::vector<String>{"0:"}));
    EXPECT_EQ(Shape(), "7[0]\n");
    EXPECT_EQ(Tree->FirstNode()->Caption(), "Бюджет района");
    EXPECT_TRUE(Tree->FirstNode()->TreeNode()->HasChildren()) << "a node of an upper category can expand";
    EXPECT_EQ(Tree->SelectedNode(), nullptr);
}

TEST_F(QvCategoryTreeTest, ExpandingPlacesChildrenUnderTheirParentKeysInAnswerOrder) {
    Tree->Refresh();
    Tree->ExpandNode(Tree->FirstNode());
    EXPECT_EQ(Adapter->Asked, (std::vector<String>{"0:", "1:7"}));
    // 0409's parent 0400 is not in the answer: it stands under the budget.
    EXPECT_EQ(Shape(),
              "7[0]\n"
              "  0100*[11]\n"
              "    0102[1]\n"
              "    0104[1]\n"
              "  0409[1]\n");
    TQvCategoryNode* node = Find("0102");
    EXPECT_EQ(node->Level(), 1) << "the category's index, not the depth";
    EXPECT_EQ(node->ParentKey(), "0100");
    // The dummy group 0100 is left out of the full key. The adapter is therefore asked for
    // "7/0102", not "7/0100/0102".
    EXPECT_EQ(Tree->GetNodeFullKey(node), (rtl::TStringDynArray{"7", "0102"}));
    Tree->ExpandNode(node);
    TQvCategoryNode* kcsr = Find("9910000110");
    EXPECT_EQ(Tree->GetNodeFullKey(kcsr), (rtl::TStringDynArray{"7", "0102", "9910000110"}));
    EXPECT_FALSE(kcsr->TreeNode()->HasChildren()) << "the last category has no further level";
    Tree->ExpandNode(kcsr);
    // The three questions are the top level, the children of 7 and the children of 0102.
    EXPECT_EQ(Adapter->Asked.size(), 3u) << "nothing is asked below the last category";
}

TEST_F(QvCategoryTreeTest, SameCategoryChildrenAreTheNodesOfItsCategoryBelowIt) {
    Tree->Refresh();
    Tree->ExpandNode(Tree->FirstNode());
    Tree->ExpandNode(Find("0102"));
    Tree->ExpandNode(Find("0100"));
    EXPECT_EQ(Adapter->Asked, (std::vector<String>{"0:", "1:7", "2:7/0102"}))
        << "a dummy node has no children of the next category to ask for";
    std::vector<TQvCategoryNode*> list;
    Find("0100")->GetAllSameCategoryChildren(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Key(), "0102") << "the KCSR node below 0102 is of another category";
    EXPECT_EQ(list[1]->Key(), "0104");
    list.clear();
    // The top node is of category 0 and the nodes below it are of categories 1 and 2, so none
    // qualifies.
    Tree->FirstNode()->GetAllSameCategoryChildren(list);
    EXPECT_TRUE(list.empty());
}

// A names B as its parent and B names A. The loop is cut at A, the first in the answer, which
// moves up under the budget and keeps B below it. C names itself and is placed under the budget as
// well.
TEST_F(QvCategoryTreeTest, ParentChainsThatComeBackAreBroken) {
    Adapter->Answers["7"] = {{"A", "B", "a", false}, {"B", "A", "b", false}, {"C", "C", "c", false}};
    Tree->Refresh();
    Tree->ExpandNode(Tree->FirstNode());
    EXPECT_EQ(Shape(),
              "7[0]\n"
              "  A[1]\n"
              "    B[1]\n"
              "  C[1]\n");
}

TEST_F(QvCategoryTreeTest, RefreshKeepsExpansionAndSelectionWithoutEvents) {
    Tree->Refresh();
    Tree->ExpandNode(Tree->FirstNode());
    Tree->SelectNode(Find("0104"));
    ASSERT_EQ(Changes, 1);
    // Forgets the questions of the setup, so the next check sees just those of the second Refresh.
    Adapter->Asked.clear();
    Adapter->Answers["7"].push_back({"0111", "0100", "01.11", false});
    Tree->Refresh();
    // The budget node was expanded and is asked again; 0102 was not, so no "2:7/0102" appears.
    EXPECT_EQ(Adapter->Asked, (std::vector<String>{"0:", "1:7"}));
    ASSERT_NE(Tree->SelectedNode(), nullptr);
    EXPECT_EQ(Tree->SelectedNode()->Key(), "0104");
    EXPECT_EQ(Changes, 1) << "putting the selection back is no change of the user's";
    EXPECT_NE(Find("0111"), nullptr);
}

TEST_F(QvCategoryTreeTest, ANodeThatDoesNotComeBackLeavesNoSelection) {
    Tree->Refresh();
    Tree->ExpandNode(Tree->FirstNode());
    Tree->SelectNode(Find("0409"));
    // The last answer is 0409, the selected node. Its selection must be dropped and not moved to a
    // neighbour.
    Adapter->Answers["7"].pop_back();
    Tree->Refresh();
    EXPECT_EQ(Tree->SelectedNode(), nullptr);
}

TEST_F(QvCategoryTreeTest, AFailedRefreshPutsTheTreeBack) {
    // Both passes use the same tree. The failure happens once, so the second pass can start with a
    // Refresh that works. In the "1:7" pass the new top level has already been answered when the
    // error comes, so the old nodes must still be available to put back.
    for (const char* failing : {"0:", "1:7"}) {
        SCOPED_TRACE(failing);
        Tree->Refresh();
        Tree->ExpandNode(Tree->FirstNode());
        Tree->SelectNode(Find("0102"));
        const String before = Shape();
        Adapter->FailAt = failing;  // the top level, or the re-expansion of the budget node
        EXPECT_THROW(Tree->Refresh(), std::runtime_error);
        EXPECT_EQ(Shape(), before);
        ASSERT_NE(Tree->SelectedNode(), nullptr);
        EXPECT_EQ(Tree->SelectedNode()->Key(), "0102");
        EXPECT_TRUE(Tree->FirstNode()->TreeNode()->Expanded());
        EXPECT_TRUE(Tree->FirstNode()->Loaded());
    }
}

TEST_F(QvCategoryTreeTest, AFailedExpansionAsksAgainNextTime) {
    Tree->Refresh();
    Adapter->FailNext = true;
    EXPECT_THROW(Tree->ExpandNode(Tree->FirstNode()), std::runtime_error);
    // A failed load must not mark the node as loaded, or the next expansion would show it empty
    // without asking again.
    EXPECT_FALSE(Tree->FirstNode()->Loaded());
    EXPECT_FALSE(Tree->FirstNode()->TreeNode()->Expanded());
    Tree->ExpandNode(Tree->FirstNode());
    EXPECT_TRUE(Tree->FirstNode()->TreeNode()->Expanded());
    EXPECT_EQ(Adapter->Asked, (std::vector<String>{"0:", "1:7", "1:7"}));
}

TEST_F(QvCategoryTreeTest, TheAdapterFreesTheDataOfEveryNodeThatGoes) {
    Tree->Refresh();
    Tree->ExpandNode(Tree->FirstNode());
    int withData = 0;
    // Gives each node non-null data and counts the nodes in the same loop. The address serves as a
    // mere marker.
    for (rtl::Integer i = 0; i < Tree->Items().Count(); ++i, ++withData)
        Tree->NodeOf(Tree->Items()[i])->SetData(&withData);
    const int nodes = withData;
    Tree->ClearNodes();
    EXPECT_EQ(Adapter->Freed, nodes);
    EXPECT_EQ(Tree->Items().Count(), 0);
}

TEST_F(QvCategoryTreeTest, NoAdapterOrNoCategoryGivesNoNodes) {
    Tree->Refresh();
    Tree->SetDataAdapter(nullptr);
    // Removing the adapter empties the tree at once, without waiting for a Refresh.
    EXPECT_EQ(Tree->Items().Count(), 0);
    Tree->Refresh();
    EXPECT_EQ(Tree->Items().Count(), 0);
    Tree->SetDataAdapter(Adapter);
    Tree->Categories().Clear();
    Tree->Refresh();
    EXPECT_EQ(Tree->Items().Count(), 0);
}

TEST(QvCategoriesTest, KeysAreUniqueIgnoringCase) {
    qv::TQvCategories list;
    list.Add("BUDGET_ID", "Бюджет", 0, 0);
    list.Add("KFSR_CODE", "КФСР", 1, 1);
    EXPECT_EQ(list.IndexOf("kfsr_code"), 1);
    EXPECT_EQ(list.IndexOf("KCSR_CODE"), -1);
    EXPECT_THROW(list.Add("budget_id", "x", 0, 0), vcl::EListError);
    list.Delete(0);
    EXPECT_EQ(list[0].Key, "KFSR_CODE");
    // After the first deletion one entry is left at index 0, so index 1 is out of range.
    EXPECT_THROW(list.Delete(1), vcl::EListError);
}

TEST_F(QvCategoryTreeTest, LocateSelectsTheNodeOfAPathOfKeysThroughGroupsAndOnlyWhenEveryKeyIsThere) {
    // Only the top level is loaded here. The deeper paths below can be found just because Locate
    // loads the levels it passes through.
    Tree->Refresh();
    struct TCase {
        const char* What;
        rtl::TStringDynArray Path;
        bool Found;
        const char* Selected;  // the full key selected afterwards
    };
    // The cases run in order on one tree, and a failed search leaves the selection alone. A
    // failing case therefore expects the node selected by the last successful one; inserting or
    // moving a case changes the expectations after it.
    const TCase cases[] = {
        {"through a dummy group", {"7", "0104"}, true, "7/0104"},
        {"three levels", {"7", "0102", "9910000110"}, true, "7/0102/9910000110"},
        {"a dummy is no value", {"7", "0100"}, false, "7/0102/9910000110"},
        {"a key the tree has not", {"7", "0999"}, false, "7/0102/9910000110"},
        {"longer than the categories", {"7", "0102", "9910000110", "x"}, false, "7/0102/9910000110"},
        {"the top alone", {"7"}, true, "7"},
        {"an empty path selects nothing", {}, true, "7"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Tree->Locate(c.Path), c.Found);
        String selected;
        for (const String& key : Tree->GetNodeFullKey(Tree->SelectedNode()))
            selected += (selected.empty() ? "" : "/") + key;
        EXPECT_EQ(selected, c.Selected);
    }
}

}  // namespace
