// The category adapter of the budget-line editor: the levels it answers itself, the get_children
// request it sends for the others, and how it reads the answers.
#include "Mub2SorPack/budget_editor/GroupAdapter.h"

#include <gtest/gtest.h>

#include "rilpack/NError.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"

namespace {

using expensetest::cBudget;
using expensetest::cFinYear;
using mub2::TGroupAdapter;
using rtl::Integer;
using rtl::String;

// Russian captions for estimates, so that the order of captions shows.
class TNamedAdapter : public TGroupAdapter {
public:
    using TGroupAdapter::GetCategoryCaption;
    using TGroupAdapter::TGroupAdapter;

    // The base adapter answers an estimate with the category's own name ("3" gives "ESTIMATE_ID",
    // see CaptionsFollowTheirCategory). Sorting by such captions would show nothing, so here the
    // value itself is the caption.
    String GetCategoryCaption(const String& Category, const String& Value) override {
        if (Category == "ESTIMATE_ID") return Value;
        return TGroupAdapter::GetCategoryCaption(Category, Value);
    }
    // The hook writes nothing while Extra is empty, so the tests that compare whole requests see
    // the adapter's own attributes alone. With Extra "x" and the category ESTIMATE_ID it adds
    // EXTRA="x:ESTIMATE_ID", which also shows which category the adapter hands to the hook.
    void SetXmlParams(const xml::TXMLElement& Element, const String& Category) override {
        if (!Extra.empty()) Element.SetAttribute("EXTRA", Extra + ":" + Category);
    }
    String Extra;
};

class GroupAdapterTest : public expensetest::ExpenseModuleTest {
protected:
    // Budget 77 (cBudget) is the current one and 78 a second one to look up. Values without a row,
    // such as budget 99 or grant 6, are left out on purpose: the caption test expects an empty
    // caption for them.
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        // The mask 99.99 gives KFSR codes four digits with a dot in the middle, so "104" becomes
        // the key 0104 and the caption 01.04.
        testkit::ServeCodeTypes(Server(), {{"KFSR", "99.99"}}, rtl::IntToStr(cBudget));
        AddRow("BUDGET", cBudget, {{"CAPTION", "Бюджет района"}, {"FINYEAR", rtl::IntToStr(cFinYear)}});
        AddRow("BUDGET", 78, {{"CAPTION", "Бюджет поселения"}, {"FINYEAR", rtl::IntToStr(cFinYear)}});
        AddRow("PURPOSEFULGRANT", 5, {{"BUDGET_ID", rtl::IntToStr(cBudget)}, {"CODE", "01-05"}});
        Load();
        Form = vcl::Create<vcl::TForm>(vcl::Application);
        Tree = vcl::Create<qv::TQvCategoryTree>(Form);
        Adapter = std::make_shared<TNamedAdapter>("EXPLINES");
        Tree->SetDataAdapter(Adapter);
    }

    // The order of the keys is the order of the tree's levels: the first is level 0, the one
    // Refresh fills, and the second is what expanding a top node asks for.
    void Categories(std::initializer_list<const char*> Keys) {
        Integer image = 0;
        for (const char* key : Keys) {
            Tree->AddCategory(key, key, image, image);
            ++image;
        }
    }
    // Answers get_children of the processor with the text, once.
    void Answer(const String& Text) { Server().On("EXPLINES", "get_children", Text, 1); }
    // Reads the children in the order the tree shows them, so a comparison with its result checks
    // the sorting as well as the contents.
    std::vector<String> Keys(const qv::TQvCategoryNode* Parent) const {
        std::vector<String> keys;
        for (Integer i = 0; i < Parent->TreeNode()->Count(); ++i)
            keys.push_back(Tree->NodeOf(Parent->TreeNode()->Item(i))->Key());
        return keys;
    }

    vcl::TForm* Form = nullptr;
    qv::TQvCategoryTree* Tree = nullptr;
    // Kept here besides being given to the tree, so that a test can change its flags and filter
    // between requests or call it directly.
    std::shared_ptr<TNamedAdapter> Adapter;
};

TEST_F(GroupAdapterTest, TheTopBudgetIsTheCurrentBudgetWithoutARequest) {
    Categories({"BUDGET_ID", "KFSR_CODE"});
    Tree->Refresh();
    ASSERT_NE(Tree->FirstNode(), nullptr);
    EXPECT_EQ(Tree->FirstNode()->Key(), "77");
    EXPECT_EQ(Tree->FirstNode()->Caption(), "Бюджет района");
    // One item although the BUDGET table holds two rows: the top level is the current budget, not
    // a list of budgets, and the KFSR level is not loaded before its parent is expanded.
    EXPECT_EQ(Tree->Items().Count(), 1);
    EXPECT_TRUE(Server().RequestsOf("EXPLINES").empty());
}

TEST_F(GroupAdapterTest, AFiscalYearIsLocalAtAnyLevelAndBudgetsBelowItComeFromTheServer) {
    Categories({"FIN_YEAR", "BUDGET_ID"});
    Tree->Refresh();
    EXPECT_EQ(Tree->FirstNode()->Key(), "2024");
    EXPECT_EQ(Tree->FirstNode()->Caption(), "Фин. год (2024)");
    // The answer lists 78 before 77, which is also the order of the captions, so the adapter must
    // keep it when it sorts.
    Answer("<EXPLINES><BUDGET_ID VALUE=\"78\"/><BUDGET_ID VALUE=\"77\"/></EXPLINES>");
    Tree->ExpandNode(Tree->FirstNode());
    EXPECT_EQ(Server().LastRequest(),
              "<EXPLINES action=\"get_children\" GET_CATEGORY=\"BUDGET_ID\" FIN_YEAR=\"2024\"/>");
    // Captions in Russian order: "Бюджет поселения" before "Бюджет района".
    EXPECT_EQ(Keys(Tree->FirstNode()), (std::vector<String>{"78", "77"}));
    // The fiscal year asked for below a budget is local too.
    qv::TQvCategoryNode* budget = Tree->NodeOf(Tree->FirstNode()->TreeNode()->Item(0));
    // Level 0 is FIN_YEAR, here asked for below a budget node. The tree itself would not ask this
    // with its present categories, so the adapter is called directly.
    const qv::TQvNodeChildren years = Adapter->GetNodeChildren(Tree, 0, budget);
    ASSERT_EQ(years.size(), 1u);
    EXPECT_EQ(years[0].Key, "2024");
    // The one request is that for the budgets; the second fiscal year was answered without the
    // server.
    EXPECT_EQ(Server().RequestsOf("EXPLINES").size(), 1u);
}

TEST_F(GroupAdapterTest, TheRequestCarriesTheFlagsThePathAndTheFilterInOrder) {
    Categories({"BUDGET_ID", "KFSR_CODE", "ESTIMATE_ID"});
    struct TCase {
        const char* What;
        bool Incomplete;
        bool Prog;
        // Entries of the form NAME=value. The name becomes PARAM_NAME and the rest PARAM_VALUE, so
        // "KVR_CODE_LIST=244,247" stays one parameter with its comma.
        std::vector<String> Filter;
        bool Deeper;  // the children of the KFSR node rather than of the budget
        const char* Extra;
        // Compared as text, so the order of attributes counts: the flags, GET_CATEGORY, the path
        // from the top down, then what the hook adds. The filter follows as a child element and is
        // absent when empty.
        const char* Request;
    };
    const TCase cases[] = {
        {"plain",
         false,
         false,
         {},
         false,
         "",
         "<EXPLINES action=\"get_children\" GET_CATEGORY=\"KFSR_CODE\" BUDGET_ID=\"77\"/>"},
        {"flags and a filter",
         true,
         true,
         {"KVR_CODE_LIST=244,247", "NOT_NULL=1"},
         false,
         "",
         "<EXPLINES action=\"get_children\" GET_INCOMPLETE=\"yes\" PROGMODE=\"yes\" "
         "GET_CATEGORY=\"KFSR_CODE\" "
         "BUDGET_ID=\"77\"><FILTER><FILTER PARAM_NAME=\"KVR_CODE_LIST\" PARAM_VALUE=\"244,247\"/>"
         "<FILTER PARAM_NAME=\"NOT_NULL\" PARAM_VALUE=\"1\"/></FILTER></EXPLINES>"},
        {"values are escaped",
         false,
         false,
         {"NOTE_LIST=a\"b<c&d"},
         false,
         "",
         "<EXPLINES action=\"get_children\" GET_CATEGORY=\"KFSR_CODE\" BUDGET_ID=\"77\"><FILTER>"
         "<FILTER PARAM_NAME=\"NOTE_LIST\" PARAM_VALUE=\"a&quot;b&lt;c&amp;d\"/></FILTER></EXPLINES>"},
        {"one attribute per level down to the node, the hook last",
         false,
         true,
         {},
         true,
         "x",
         "<EXPLINES action=\"get_children\" PROGMODE=\"yes\" GET_CATEGORY=\"ESTIMATE_ID\" BUDGET_ID=\"77\" "
         "KFSR_CODE=\"0102\" EXTRA=\"x:ESTIMATE_ID\"/>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // One adapter serves all cases, so each sets every flag and clears the filter; otherwise
        // settings of the case before would show in its request.
        Adapter->FGetIncomplete = c.Incomplete;
        Adapter->FIsProg = c.Prog;
        Adapter->Extra = c.Extra;
        Adapter->ClientFilter().Clear();
        for (const String& entry : c.Filter) Adapter->ClientFilter().Add(entry);
        // Starts the tree over, so that expanding the budget asks the server again although the
        // previous case has already expanded it.
        Tree->Refresh();
        Server().ClearRequests();
        // The KFSR node must exist before its children can be asked for. The first expansion just
        // makes node 0102, with the mode and the hook off; they are set back before the second
        // expansion, whose request is the one checked.
        if (c.Deeper) {
            Adapter->FIsProg = false;
            Adapter->Extra.clear();
            Answer("<EXPLINES><KFSR_CODE VALUE=\"0102\"/></EXPLINES>");
            Tree->ExpandNode(Tree->FirstNode());
            Adapter->FIsProg = c.Prog;
            Adapter->Extra = c.Extra;
            Answer("<EXPLINES/>");
            Tree->ExpandNode(Tree->NodeOf(Tree->FirstNode()->TreeNode()->Item(0)));
        } else {
            // An answer without elements is enough, since the request is what matters here.
            Answer("<EXPLINES/>");
            Tree->ExpandNode(Tree->FirstNode());
        }
        EXPECT_EQ(Server().LastRequest(), c.Request);
    }
}

TEST_F(GroupAdapterTest, AnswerElementsAtAnyDepthAreChildrenWithTheirKeysParentsAndDummies) {
    Categories({"BUDGET_ID", "KFSR_CODE"});
    Tree->Refresh();
    Answer(
        "<EXPLINES><GROUP><KFSR_CODE VALUE=\"104\" PARENT=\"0100\"/>"
        "<KFSR_CODE VALUE=\"01.00\" PARENT=\"0\" DUMMY=\"\"/></GROUP>"
        "<KFSR_CODE VALUE=\"0409\"/><OTHER VALUE=\"9\"/></EXPLINES>");
    // Called directly to see the list as the adapter returns it, before the tree arranges it by
    // parent. Level 1 is KFSR_CODE.
    const qv::TQvNodeChildren children = Adapter->GetNodeChildren(Tree, 1, Tree->FirstNode());
    // Elements are picked by the name of the category asked for: the two inside GROUP count like
    // the one outside it, and OTHER is passed over.
    ASSERT_EQ(children.size(), 3u);
    // Sorted by caption: 01.00, 01.04, 04.09.
    EXPECT_EQ(children[0].Key, "0100") << "the key is the code without dots";
    // The zero is taken as "no parent" and not padded like a code, which would give the key 0000
    // that no node has.
    EXPECT_EQ(children[0].ParentKey, "") << "PARENT 0 is none";
    EXPECT_EQ(children[0].Caption, "01.00");
    EXPECT_TRUE(children[0].Dummy) << "an empty DUMMY makes a dummy";
    EXPECT_EQ(children[1].Key, "0104") << "padded on the left to the mask";
    // The parent's key has the same form as children[0].Key, though the answer writes that code as
    // "01.00" and lists it after its child. This lets the two be matched.
    EXPECT_EQ(children[1].ParentKey, "0100");
    EXPECT_EQ(children[1].Caption, "01.04");
    EXPECT_FALSE(children[1].Dummy);
    EXPECT_EQ(children[2].Key, "0409");
    EXPECT_EQ(children[2].ParentKey, "") << "an absent PARENT is none";
}

TEST_F(GroupAdapterTest, CaptionsFollowTheirCategory) {
    // The plain class, since TNamedAdapter replaces the caption of ESTIMATE_ID that the last case
    // checks.
    TGroupAdapter plain("EXPLINES");
    // The parameter object is shared by the client's code, not part of the adapter, so the test
    // sets it explicitly before each group of checks.
    mub2::Mub2ClientParams->SetDisplayDotInCodes(false);
    const struct {
        const char* Category;
        const char* Value;
        const char* Caption;
    } cases[] = {
        {"BUDGET_ID", "78", "Бюджет поселения"},
        {"BUDGET_ID", "99", ""},
        {"PURPOSEFULGRANT_ID", "5", "01-05"},
        {"PURPOSEFULGRANTD_ID", "5", "01-05"},
        {"PURPOSEFULGRANTI_ID", "6", ""},
        {"KFSR_CODE", "102", "0102"},
        {"NOSUCH_CODE", "1.2", "12"},
        {"ESTIMATE_ID", "3", "ESTIMATE_ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Category) + " " + c.Value);
        // The three grant categories look up the same table. A code is padded to its mask ("102"
        // gives "0102"); one without a mask merely loses its dots ("1.2" gives "12").
        EXPECT_EQ(plain.GetCategoryCaption(c.Category, c.Value), c.Caption);
    }
    mub2::Mub2ClientParams->SetDisplayDotInCodes(true);
    EXPECT_EQ(plain.GetCategoryCaption("KFSR_CODE", "102"), "01.02");
    // Dots are switched on at this point, yet the key has none: the option changes captions, not
    // keys.
    EXPECT_EQ(plain.GetCategoryKey("NOSUCH_CODE", "1.2"), "12") << "no mask: the value without dots";
    // ESTIMATE_ID is not treated as a code, so the dot in its value stays.
    EXPECT_EQ(plain.GetCategoryKey("ESTIMATE_ID", "1.2"), "1.2");
}

TEST_F(GroupAdapterTest, ChildrenAreSortedByCaptionIgnoringCaseInRussianOrder) {
    Categories({"BUDGET_ID", "ESTIMATE_ID"});
    Tree->Refresh();
    Answer(
        "<EXPLINES><ESTIMATE_ID VALUE=\"бюджетный\"/><ESTIMATE_ID VALUE=\"Zeta\"/>"
        "<ESTIMATE_ID VALUE=\"Ель\"/><ESTIMATE_ID VALUE=\"ёлка\"/><ESTIMATE_ID VALUE=\"Администрация\"/>"
        "<ESTIMATE_ID VALUE=\"alpha\"/></EXPLINES>");
    Tree->ExpandNode(Tree->FirstNode());
    // Plain comparison of character codes would fail here. It puts ё after all other small letters
    // and capitals before small ones; in Russian order ё counts as е, so "ёлка" precedes "Ель"
    // because к comes before ь. Cyrillic goes before Latin.
    EXPECT_EQ(Keys(Tree->FirstNode()),
              (std::vector<String>{"Администрация", "бюджетный", "ёлка", "Ель", "alpha", "Zeta"}));
}

TEST_F(GroupAdapterTest, UnreadableAnswersRaiseNamingTheRequestAndTheTreeKeepsWhatItHad) {
    Categories({"BUDGET_ID", "KFSR_CODE"});
    Tree->Refresh();
    const struct {
        const char* What;
        const char* Answer;
        const char* Message;  // a part of the message
        // The adapter's own complaints about an answer carry -1, while an error the server reports
        // keeps its code, here 2112.
        Integer Code;
    } cases[] = {
        {"no XML", "<EXPLINES>",
         "Ответ сервера на запрос EXPLINES action=\"get_children\" (категория KFSR_CODE) "
         "не прочитан: ",
         -1},
        {"no VALUE", "<EXPLINES><KFSR_CODE PARENT=\"0100\"/></EXPLINES>",
         "элемент KFSR_CODE без атрибута VALUE", -1},
        {"the server's error", "<ERROR code=\"2112\" message=\"Нет доступа к бюджету\"/>",
         "Нет доступа к бюджету", 2112},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Answer(c.Answer);
        try {
            Tree->ExpandNode(Tree->FirstNode());
            // Reached when the expansion did not raise; the failure is noted and the loop goes on
            // to the next case.
            ADD_FAILURE() << "no error";
        } catch (const ril::ENError& e) {
            EXPECT_NE(e.Message().find(c.Message), String::npos) << e.Message();
            EXPECT_EQ(e.Code(), c.Code);
        }
        EXPECT_EQ(Tree->FirstNode()->TreeNode()->Count(), 0);
        // A failed expansion leaves the node unloaded, so expanding it again sends a new request.
        // The next case and the final check below depend on this.
        EXPECT_FALSE(Tree->FirstNode()->Loaded());
    }
    Answer("<EXPLINES/>");
    Tree->ExpandNode(Tree->FirstNode());
    // An empty answer is a valid one: the node counts as loaded, unlike after the failures above,
    // though it has no children in both situations.
    EXPECT_TRUE(Tree->FirstNode()->Loaded());
    EXPECT_EQ(Tree->FirstNode()->TreeNode()->Count(), 0) << "no element: no children";
}

TEST_F(GroupAdapterTest, TheAdapterKeepsNoDataPerNode) {
    int data = 0;
    void* p = &data;
    // The pointer is passed by reference and comes back null. It points to a local variable, so an
    // adapter that tried to free it would break the test.
    Adapter->FreeNodeData(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Adapter->ProcessorName(), "EXPLINES");
}

}  // namespace
