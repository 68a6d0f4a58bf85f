// Budget-line keys, their containment comparison, the lines tree and the small routines beside them.
#include "Mub2SorPack/core/ExpBudgetLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "rilpack/NError.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"

namespace {

using namespace expensetest;
using mub2::TExpBudgetLine;
using mub2::TExpLinesTree;

// The ID of the grant row with CODE "0" that SetUp serves for cBudget. A line holding this grant
// compares as if it held none.
constexpr Int64 cDefaultGrant = 500;

// A line key written "recipient grant KFSR KCSR KVR KESR KADMR KDF KDE KDR" ("_" for an empty code).
struct TKey {
    Int64 Recipient = 0;
    Int64 Grant = 0;
    // Index order is KFSR, KCSR, KVR, KESR, KADMR, KDF, KDE, KDR. MakeLine, LinesStore and the
    // call of GetUpperLineByCodes all rely on it.
    String Codes[8];
};

// Parts are split at blanks, so an empty code needs the "_" mark, and a code with a trailing blank
// cannot be written this way. Tests that want one call the setter afterwards.
TKey ParseKey(const String& Text) {
    std::istringstream in(Text);
    TKey key;
    in >> key.Recipient >> key.Grant;
    for (String& code : key.Codes) {
        in >> code;
        if (code == "_") code.clear();
    }
    return key;
}

// Makes a line that belongs to no tree. Its default grant must be given here, because otherwise it
// is the loading tree that puts it on its lines.
std::unique_ptr<TExpBudgetLine> MakeLine(const String& Text, Int64 DefaultGrant = cDefaultGrant) {
    const TKey key = ParseKey(Text);
    auto line = std::make_unique<TExpBudgetLine>();
    line->SetRecipient_id(key.Recipient);
    line->SetPurposefulgrant_id(key.Grant);
    line->SetKfsr_code(key.Codes[0]);
    line->SetKcsr_code(key.Codes[1]);
    line->SetKvr_code(key.Codes[2]);
    line->SetKesr_code(key.Codes[3]);
    line->SetKadmr_code(key.Codes[4]);
    line->SetKdf_code(key.Codes[5]);
    line->SetKde_code(key.Codes[6]);
    line->SetKdr_code(key.Codes[7]);
    line->SetDefaultPurposefulGrantID(DefaultGrant);
    return line;
}

// The code types the comparison reads masks of; KDE has none.
void ServeMasks(testkit::ScriptedServer& Server) {
    // Masks are served for cBudget under the type names KES and KADM, although the line's own
    // fields are called KESR and KADMR.
    testkit::ServeCodeTypes(Server,
                            {{"KFSR", "99.99"},
                             {"KCSR", "99.9.99.99999"},
                             {"KVR", "9.9.9"},
                             {"KES", "999"},
                             {"KADM", "999"},
                             {"KDF", "999"},
                             {"KDR", "99.999"}},
                            rtl::IntToStr(cBudget));
}

class ExpBudgetLinesTest : public ExpenseModuleTest {
protected:
    // Only serves rows. Each test calls Load itself, so a row added here is already on the server
    // by then.
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        ServeMasks(Server());
        AddRow("PURPOSEFULGRANT", cDefaultGrant, {{"BUDGET_ID", rtl::IntToStr(cBudget)}, {"CODE", "0"}});
        AddRow("PURPOSEFULGRANT", 501, {{"BUDGET_ID", rtl::IntToStr(cBudget)}, {"CODE", "1"}});
        // Budget 79 has a default grant of its own, 800. Budget 78 gets no row at all, which the
        // test of the missing default relies on.
        AddRow("PURPOSEFULGRANT", 800, {{"BUDGET_ID", "79"}, {"CODE", "0"}});
        // The caption of estimate 5 is quoted in the error messages of a failed rebuild.
        AddRow("ESTIMATE", 5, {{"BUDGET_ID", rtl::IntToStr(cBudget)}, {"CAPTION", "Смета учреждения"}});
    }

    // A store of budget lines (the tree's fields as text, RECIPIENT_ID and PURPOSEFULGRANT_ID
    // included) holding the keys, estimate 5.
    ril::TNDataStore* LinesStore(const std::vector<String>& Keys) {
        std::vector<std::vector<String>> rows;
        for (const String& text : Keys) {
            const TKey key = ParseKey(text);
            // The values must stand in the order of cLineFields: three IDs, then the eight codes.
            // A grant of 0 is written as an empty text, which the tree reads as the default grant,
            // while a recipient of 0 is written as "0".
            std::vector<String> row = {"5", rtl::IntToStr(key.Recipient),
                                       key.Grant ? rtl::IntToStr(key.Grant) : ""};
            row.insert(row.end(), std::begin(key.Codes), std::end(key.Codes));
            rows.push_back(row);
        }
        return testkit::NewStore(&Owner, cLineFields, rows);
    }
    // The tree rebuilt from a data set over the store.
    void Build(TExpLinesTree& Tree, ril::TNDataStore* Store) {
        // The data set is gone when Build returns, so the tree's lines have to hold their own
        // values and not refer back to it.
        ril::TNDataSet lines(&Owner);
        lines.SetDataStore(Store);
        lines.Open();
        EXPECT_TRUE(Tree.LoadLinesFromDataSet(&lines));
    }

    // The tree as text: each line as its KFSR code (with "/r" and the recipient when it has one),
    // its children in parentheses.
    static String Shape(const mub2::TExpLineList& List) {
        // Goes down recursively: 0100(0102,0104) is a top line with two children, and 0102/r7 is a
        // line with recipient 7. Lines that differ only in other codes or in the grant look alike
        // here.
        String text;
        for (const TExpBudgetLine* line : List) {
            if (!text.empty()) text += ",";
            text += line->Kfsr_code();
            if (line->Recipient_id()) text += "/r" + rtl::IntToStr(line->Recipient_id());
            if (line->Children().Count()) text += "(" + Shape(line->Children()) + ")";
        }
        return text;
    }

    static inline const std::vector<String> cLineFields = {
        "ESTIMATE_ID", "RECIPIENT_ID", "PURPOSEFULGRANT_ID", "KFSR_CODE", "KCSR_CODE", "KVR_CODE",
        "KESR_CODE",   "KADMR_CODE",   "KDF_CODE",           "KDE_CODE",  "KDR_CODE"};

    // Owns the stores that NewStore makes for the tests, so they live as long as the fixture.
    vcl::TComponent Owner{nullptr};
};

// ---- The containment comparison ----

// KFSR 99.99, KCSR 99.9.99.99999, KVR 9.9.9, KES 999, KADM 999, KDF 999, KDR 99.999, KDE no mask.
const char* const cBase = "0102 0110200000 121 211 901 000 000 01001";

// With the default codes two keys differ only in recipient and grant, so a case has to spell out
// codes just where they matter.
String Key(Int64 Recipient, Int64 Grant, const String& Codes = cBase) {
    return rtl::IntToStr(Recipient) + " " + rtl::IntToStr(Grant) + " " + Codes;
}

// The answers are 2 for equal keys, 1 when Self covers Line, -1 when Self lies inside Line, 0 for
// disjoint keys and 3 for crossing ones, where each side is wider in some part. A recipient or
// grant of 0 is open and covers any value, and so does a code group of zeros.
TEST_F(ExpBudgetLinesTest, ContainmentComparisonOfLinePairs) {
    Load();
    // Parts are compared in turn and their answers combined. Equal parts change nothing, 1 after 1
    // stays 1, but 1 together with -1 gives 3; both 0 and 3 end the comparison. The cases with
    // differing KDE codes prove that early end, since reaching KDE would raise for want of a mask.
    const struct {
        const char* Name;
        // A mask cuts a code into groups. Under 99.99, 0100 is 01 and 00, so it covers 0102, which
        // is 01 and 02. Under 99.9.99.99999, 0200000000 begins with 02 against 01 in the base key;
        // that first difference makes the keys disjoint, although the groups after it are open.
        String Self, Line;
        Integer Expected;
    } cases[] = {
        {"equal keys", Key(0, 0), Key(0, 0), 2},
        {"any recipient covers a recipient", Key(0, 0), Key(7, 0), 1},
        {"a recipient lies inside any", Key(7, 0), Key(0, 0), -1},
        {"recipients that differ are disjoint, later parts unread", Key(5, 0),
         Key(7, 0, "0100 0110200000 121 211 901 000 999 01001"), 0},
        {"the default grant is any grant", Key(0, cDefaultGrant), Key(0, 0), 2},
        {"the default grant on Line's side too", Key(0, 0), Key(0, cDefaultGrant), 2},
        {"any grant covers a grant", Key(0, cDefaultGrant), Key(0, 501), 1},
        {"a grant lies inside any", Key(0, 501), Key(0, 0), -1},
        {"grants that differ", Key(0, 501), Key(0, 502), 0},
        {"a covering part after a covering one keeps covering",
         Key(0, 0, "0100 0110200000 121 211 901 000 000 01001"), Key(7, 0), 1},
        // Self covers in the recipient and lies inside in KFSR: crossing; the KDE codes (no mask)
        // are never reached.
        {"crossing ends the comparison", Key(0, 0, "0102 0110200000 121 211 901 000 111 01001"),
         Key(7, 0, "0100 0110200000 121 211 901 000 222 01001"), 3},
        {"crossing the other way", Key(7, 0, "0100 0110200000 121 211 901 000 000 01001"), Key(0, 0), 3},
        {"KFSR open in Self", Key(0, 0, "0100 0110200000 121 211 901 000 000 01001"), Key(0, 0), 1},
        {"KFSR open in Line", Key(0, 0), Key(0, 0, "0100 0110200000 121 211 901 000 000 01001"), -1},
        {"KCSR: dashes in Self where Line has digits", Key(0, 0, "0102 0110000000 121 211 901 000 000 01001"),
         Key(0, 0), 1},
        {"KCSR: digits in both that differ", Key(0, 0, "0102 0110100000 121 211 901 000 000 01001"),
         Key(0, 0), 0},
        {"the first group that differs decides", Key(0, 0, "0102 0200000000 121 211 901 000 000 01001"),
         Key(0, 0), 0},
        {"an all-zero code covers every code", Key(0, 0, "0000 0110200000 121 211 901 000 000 01001"),
         Key(0, 0), 1},
        {"groups that are no numbers on both sides go on",
         Key(0, 0, "0102 01102L3040 121 211 901 000 000 01001"),
         Key(0, 0, "0102 0110200000 121 211 901 000 000 01001"), 2},
        {"KVR open in Self, KDR open in Line: crossing",
         Key(0, 0, "0102 0110200000 100 211 901 000 000 01001"),
         Key(0, 0, "0102 0110200000 121 211 901 000 000 01000"), 3},
        {"KESR and KADMR read their masks through KES and KADM",
         Key(0, 0, "0102 0110200000 121 000 000 000 000 01001"), Key(0, 0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MakeLine(c.Self)->CompareTo(*MakeLine(c.Line)), c.Expected);
    }
    // Texts that differ only by blanks are not equal texts: the mask compares them, as equal.
    auto blank = MakeLine(Key(0, 0));
    // Set directly because ParseKey would drop the blank.
    blank->SetKvr_code("121 ");
    EXPECT_EQ(blank->CompareTo(*MakeLine(Key(0, 0))), 2);
}

// CompareTo reads a grant equal to Self's default as no grant, on both sides. The answer is
// therefore not symmetric when the defaults differ: here it is 1 one way and 2, not -1, the other
// way.
TEST_F(ExpBudgetLinesTest, TheDefaultGrantIsAlwaysSelfs) {
    Load();
    // Line's own default grant takes no part: 600 is a grant to Self.
    const auto self = MakeLine(Key(0, 0), cDefaultGrant);
    const auto line = MakeLine(Key(0, 600), 600);
    EXPECT_EQ(self->CompareTo(*line), 1);
    EXPECT_EQ(line->CompareTo(*self), 2);  // to Line, 600 is its default: any grant
}

// Equal texts are settled before a mask is looked up, so a type without a mask does no harm until
// two codes differ.
TEST_F(ExpBudgetLinesTest, CodesOfATypeWithoutMaskCompareOnlyWhenTheyDiffer) {
    Load();
    // KDE has no mask: equal texts need none.
    EXPECT_EQ(MakeLine(Key(0, 0))->CompareTo(*MakeLine(Key(0, 0))), 2);
    // The second case differs by a blank only. For KVR above such a pair went to the mask and came
    // out equal; here there is no mask to ask, so it raises like any other difference.
    const struct {
        const char* Name;
        const char* Kde;
    } cases[] = {{"another code", "101"}, {"the same code with a blank", "000 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto other = MakeLine(Key(0, 0));
        other->SetKde_code(c.Kde);
        try {
            MakeLine(Key(0, 0))->CompareTo(*other);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Сравнение кодов невозможно.Отсутствует маска");
        }
    }
}

// ---- The tree ----

TEST_F(ExpBudgetLinesTest, TreeShapeFollowsTheOrderOfInsertion) {
    Load();
    // KFSR 0100 is open in its second group, so a covers b and c, which are disjoint from each
    // other (02 against 04).
    const String a = Key(0, 0, "0100 0110200000 121 211 901 000 000 01001");
    const String b = Key(0, 0, "0102 0110200000 121 211 901 000 000 01001");
    const String c = Key(0, 0, "0104 0110200000 121 211 901 000 000 01001");
    const String d = Key(0, 0, "0100 0110200000 121 211 901 000 000 01001");  // equal to a
    const String e = Key(0, 0, "0200 0110200000 121 211 901 000 000 01001");  // disjoint from all
    const String f = Key(7, 0, "0102 0110200000 121 211 901 000 000 01001");  // inside b
    // A new line goes below the first line of a level that covers it, and takes over the lines of
    // that level that it covers itself. Equal lines do neither, so they end up side by side.
    const struct {
        const char* Name;
        std::vector<String> Keys;
        const char* Shape;
    } cases[] = {
        {"covering line first", {a, b, c}, "0100(0102,0104)"},
        {"covering line last: the covered move below it in their order", {b, c, a}, "0100(0102,0104)"},
        {"it is appended at the end of its level", {b, e, a}, "0200,0100(0102)"},
        {"equal lines are siblings, the first one takes the covered", {a, d, b}, "0100(0102),0100"},
        {"equal line after the covered", {a, b, d}, "0100(0102),0100"},
        {"three levels", {f, a, b}, "0100(0102(0102/r7))"},
        {"three levels, deepest last", {a, b, f}, "0100(0102(0102/r7))"},
        {"disjoint lines", {e, c}, "0200,0104"},
    };
    // Traced for f, a, b: a covers f and takes it, giving 0100(0102/r7). Then b lies inside a,
    // goes down one level, covers f there and takes it in turn, giving 0100(0102(0102/r7)).
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.Name);
        // With no store and an estimate of -1 the constructor loads nothing, so the tree is empty
        // until Build fills it.
        TExpLinesTree tree(nullptr, -1, -1);
        Build(tree, LinesStore(cs.Keys));
        EXPECT_EQ(Shape(tree.Lines()), cs.Shape);
        // Count takes in lines at every depth, not just the top level.
        EXPECT_EQ(tree.Count(), static_cast<Integer>(cs.Keys.size()));
    }
}

// AddToTree meets B first and notes it as covered by Line, then meets X, which covers Line. Line
// goes below X and B must stay on its level, so covered items may be moved only after the whole
// level has been looked at.
TEST_F(ExpBudgetLinesTest, ItemsFoundInsideStayWhereTheyAreWhenALaterItemCovers) {
    Load();
    TExpLinesTree tree(nullptr, -1, -1);
    // A level as a caller may hand one: B lies inside Line and X covers Line.
    const auto b = MakeLine(Key(0, 0, "0102 0110200000 121 211 901 000 000 01001"));
    const auto x = MakeLine(Key(0, 0, "0000 0110200000 121 211 901 000 000 01001"));
    const auto line = MakeLine(Key(0, 0, "0100 0110200000 121 211 901 000 000 01001"));
    // The three lines remain owned by the unique_ptrs above; the level is filled with bare
    // pointers to them.
    mub2::TExpLineList level;
    level.Add(b.get());
    level.Add(x.get());
    tree.AddToTree(line.get(), level);
    EXPECT_EQ(Shape(level), "0102,0000(0100)");
}

// The search starts at the top, enters the first line that covers the key or equals it, and goes
// on among its children until none covers it. For KFSR 0105 that is 0100 and no further, since
// 0102 is disjoint from it.
TEST_F(ExpBudgetLinesTest, UpperLineIsACopyOfTheDeepestCoveringLineOnTheFirstBranch) {
    Load();
    TExpLinesTree tree(nullptr, -1, -1);
    Build(tree, LinesStore({Key(0, 0, "0100 0110200000 121 211 901 000 000 01001"),
                            Key(0, 0, "0102 0110200000 121 211 901 000 000 01001"),
                            Key(0, 0, "0200 0110200000 121 211 901 000 000 01001")}));
    ASSERT_EQ(Shape(tree.Lines()), "0100(0102),0200");
    // Kept to show that the answer is a separate object even when its values are those of this
    // line.
    const TExpBudgetLine* deep = tree.Lines()[0]->Children()[0];

    struct {
        const char* Name;
        String Key;
        const char* Kfsr;  // of the answer; nullptr: none
    } const cases[] = {
        {"a key below the deepest line", Key(7, 0), "0102"},
        {"a key equal to a line", Key(0, 0), "0102"},
        {"a key only the top line covers", Key(0, 0, "0105 0110200000 121 211 901 000 000 01001"), "0100"},
        {"a key of the second branch", Key(3, 0, "0201 0110200000 121 211 901 000 000 01001"), "0200"},
        {"a key no line covers", Key(0, 0, "0300 0110200000 121 211 901 000 000 01001"), nullptr},
        {"a key wider than every line", Key(0, 0, "0000 0110200000 121 211 901 000 000 01001"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TKey key = ParseKey(c.Key);
        // The recipient comes before the codes and the grant after them, unlike the order in TKey.
        // The 9 passed first does not show up in the answer, whose estimate is the 5 of the tree's
        // line.
        const TExpBudgetLine* upper =
            tree.GetUpperLineByCodes(9, key.Recipient, key.Codes[0], key.Codes[1], key.Codes[2], key.Codes[3],
                                     key.Codes[4], key.Codes[5], key.Codes[6], key.Codes[7], key.Grant);
        if (!c.Kfsr) {
            EXPECT_EQ(upper, nullptr);
            // Null is the right answer both for a key that no line covers and for one wider than
            // the lines, such as KFSR 0000: lines inside the key do not count as upper ones.
            continue;
        }
        ASSERT_NE(upper, nullptr);
        EXPECT_EQ(upper->Kfsr_code(), c.Kfsr);
        EXPECT_NE(upper, deep);  // a copy, not the tree's line
        // The key is the tree line's: its estimate (5), recipient 0 and grant.
        EXPECT_EQ(upper->Estimate_id(), 5);
        EXPECT_EQ(upper->Recipient_id(), 0);
        // The store held an empty grant for this line; loading had already put the default in its
        // place.
        EXPECT_EQ(upper->Purposefulgrant_id(), cDefaultGrant);
        EXPECT_EQ(upper->Budget_id(), cBudget);
    }
    // The tree is as it was.
    EXPECT_EQ(Shape(tree.Lines()), "0100(0102),0200");
}

// A bad ID in one row does not stop the load: "x", "семь" and an empty text read as 0, and a grant
// that is empty or no number becomes the default. Only a real grant such as 501 is kept.
TEST_F(ExpBudgetLinesTest, LoadedLinesReadEmptyOrBadIdsAsZeroAndTheGrantAsTheDefault) {
    Load();
    TExpLinesTree tree(nullptr, -1, -1);
    // The KFSR codes differ in their first group, 01, 02 and 03, so the three lines are disjoint
    // and stay on the top level in row order, which the indexes below need.
    ril::TNDataStore* store = testkit::NewStore(&Owner, cLineFields,
                                                {{"x", "", "", "0100", "", "", "", "", "", "", ""},
                                                 {"5", "семь", "другой", "0200", "", "", "", "", "", "", ""},
                                                 {"5", "7", "501", "0300", "", "", "", "", "", "", ""}});
    Build(tree, store);
    ASSERT_EQ(Shape(tree.Lines()), "0100,0200,0300/r7");
    const TExpBudgetLine& first = *tree.Lines()[0];
    EXPECT_EQ(first.Estimate_id(), 0);
    EXPECT_EQ(first.Recipient_id(), 0);
    EXPECT_EQ(first.Purposefulgrant_id(), cDefaultGrant);
    // The store has no field for the budget or the default grant; the line gets both from the
    // tree.
    EXPECT_EQ(first.Budget_id(), cBudget);
    EXPECT_EQ(first.DefaultPurposefulGrantID(), cDefaultGrant);
    EXPECT_EQ(tree.Lines()[1]->Purposefulgrant_id(), cDefaultGrant);
    EXPECT_EQ(tree.Lines()[2]->Purposefulgrant_id(), 501);
}

// RefreshTree empties the tree before it looks at the data set, and a closed one gives it nothing
// to read. Count keeps the 2 of the last load, so it does not tell whether the tree is empty;
// Lines().Count() does.
TEST_F(ExpBudgetLinesTest, ClosedDataSetLeavesAnEmptyTreeAndTheCount) {
    Load();
    TExpLinesTree tree(nullptr, -1, -1);
    Build(tree, LinesStore({Key(0, 0), Key(7, 0)}));
    ASSERT_EQ(tree.Count(), 2);
    ril::TNDataSet closed(&Owner);
    closed.SetDataStore(LinesStore({Key(0, 0)}));
    tree.RefreshTree(&closed);
    EXPECT_EQ(tree.Lines().Count(), 0);
    EXPECT_EQ(tree.Count(), 2);
}

// A budget of -1 stands for the current one. The default grant is looked up in the constructor,
// which therefore throws when the budget has no such grant, before any line is loaded.
TEST_F(ExpBudgetLinesTest, TreeTakesTheBudgetAndItsDefaultGrant) {
    Load();
    TExpLinesTree current(nullptr, -1, -1);
    EXPECT_EQ(current.BudgetID(), cBudget);
    EXPECT_EQ(current.DefaultPurposefulGrantID(), cDefaultGrant);
    TExpLinesTree other(nullptr, -1, 79);
    EXPECT_EQ(other.BudgetID(), 79);
    EXPECT_EQ(other.DefaultPurposefulGrantID(), 800);
    try {
        TExpLinesTree none(nullptr, -1, 78);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Нет Кода цели по умолчанию для бюджета ID=78");
    }
}

// ---- Loading an estimate's lines ----

class LinesStoreTest : public ExpBudgetLinesTest {
protected:
    // A store of provider EXPLINES with parameter ESTIMATE_ID and the tree's fields (KDE_CODE left
    // out when asked).
    std::unique_ptr<ril::TNDataStore> ProviderStore(bool WithKde = true) {
        auto store = std::make_unique<ril::TNDataStore>();
        // The store's name appears in the expected text of the missing-field error.
        store->SetName("st_Lines");
        sor::SetupCachedStore(*store, "EXPLINES");
        // LoadLines passes the estimate through this parameter, so the store has to have it before
        // the tree uses it.
        store->Params().Add("ESTIMATE_ID", ril::ndtLargeInt);
        for (const String& field : cLineFields) {
            // Leaving the field out makes the rebuild fail after a fetch that worked, which is
            // what the first case of the error test needs.
            if (field == "KDE_CODE" && !WithKde) continue;
            const bool id =
                field == "ESTIMATE_ID" || field == "RECIPIENT_ID" || field == "PURPOSEFULGRANT_ID";
            store->AddFieldDef(field, id ? ril::ndtLargeInt : ril::ndtString, id ? 0 : 20);
        }
        return store;
    }
    void ServeLines(const std::vector<std::pair<String, String>>& KfsrAndKde) {
        Integer id = 0;
        auto& table = Server().Provider("EXPLINES");
        // Each call replaces the rows of the one before, so a later fetch can be told apart by its
        // lines. Codes that are not served stay empty, and equal empty texts need no mask.
        table.Clear();
        for (const auto& [kfsr, kde] : KfsrAndKde)
            table.AddRow({{"ID", rtl::IntToStr(++id)},
                          {"VERSION", "1"},
                          {"ESTIMATE_ID", "5"},
                          {"KFSR_CODE", kfsr},
                          {"KDE_CODE", kde}});
    }
};

TEST_F(LinesStoreTest, LoadLinesFetchesTheEstimatesLinesAndDeactivatesTheStore) {
    Load();
    ServeLines({{"0100", "000"}, {"0102", "000"}});
    const auto store = ProviderStore();
    // Given a store and a real estimate, the constructor loads at once; the expectations below
    // follow without a call of LoadLines.
    TExpLinesTree tree(store.get(), 5, -1);
    EXPECT_EQ(Shape(tree.Lines()), "0100(0102)");
    EXPECT_EQ(tree.Count(), 2);
    // The store is closed after loading while the tree keeps its lines.
    EXPECT_FALSE(store->Active());
    const auto fetches = Server().Fetches();
    ASSERT_FALSE(fetches.empty());
    EXPECT_EQ(fetches.back().Provider, "EXPLINES");
    EXPECT_EQ(fetches.back().Params.at("ESTIMATE_ID"), "5");

    // An active store is fetched again for the estimate asked.
    ServeLines({{"0200", "000"}});
    // Opened beforehand on purpose: LoadLines must not take the rows of an already active store
    // but fetch again with the new parameter. The rows served still say estimate 5, so it is the
    // parameter of the last fetch that proves 6 was asked for.
    store->Open();
    EXPECT_TRUE(tree.LoadLines(6));
    EXPECT_EQ(Shape(tree.Lines()), "0200");
    EXPECT_EQ(Server().Fetches().back().Params.at("ESTIMATE_ID"), "6");
    EXPECT_FALSE(store->Active());
}

// An exception raised while the tree is being rebuilt is raised again with the estimate's caption
// around the original message. In the second case two lines with KDE 101 and 102 must be compared,
// and that type has no mask.
TEST_F(LinesStoreTest, ErrorsOfTheRebuildNameTheEstimate) {
    Load();
    const struct {
        const char* Name;
        bool WithKde;
        std::vector<std::pair<String, String>> Lines;
        const char* Error;
    } cases[] = {
        {"a field missing",
         false,
         {{"0100", ""}},
         "Во время загрузки бюджетных строк бланка расходов \"Смета учреждения\" произошла ошибка: \"Field "
         "\"KDE_CODE\" was not found in DataStore \"st_Lines\".\""},
        {"codes without a mask",
         true,
         {{"0100", "101"}, {"0100", "102"}},
         "Во время загрузки бюджетных строк бланка расходов \"Смета учреждения\" произошла ошибка: "
         "\"Сравнение "
         "кодов невозможно.Отсутствует маска\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ServeLines(c.Lines);
        const auto store = ProviderStore(c.WithKde);
        // An estimate of -1 keeps the constructor from loading, so the error comes from LoadLines
        // inside the try block.
        TExpLinesTree tree(store.get(), -1, -1);
        try {
            tree.LoadLines(5);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Error);
        }
        // The store must be closed after a failed rebuild too, not only after a good one.
        EXPECT_FALSE(store->Active());
    }
}

// Errors of the fetch itself get no wrapping, so callers can still catch ENError and read its
// code. Without a store LoadLines raises a plain message of its own.
TEST_F(LinesStoreTest, FetchErrorsPassUnchangedAndAStoreIsNeeded) {
    Load();
    Server().SetProviderError("EXPLINES", 2001, "Нет доступа к бланку");
    const auto store = ProviderStore();
    TExpLinesTree tree(store.get(), -1, -1);
    try {
        tree.LoadLines(5);
        ADD_FAILURE() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Code(), 2001);
        // Pos answers 0 when the text is not found, so this says that the rebuild's prefix is
        // absent.
        EXPECT_EQ(rtl::Pos("Во время загрузки", e.Message()), 0) << e.Message();
    }
    tree.SetDataStore(nullptr);
    try {
        tree.LoadLines(5);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "DataStore not assigned.");
    }
}

// ---- Small routines ----

TEST(ExpBudgetLineRoutines, ItemsOfSeparatedText) {
    // The count is the number of separators plus one, so "a;b;" has a third, empty item; only an
    // empty text has none.
    EXPECT_EQ(mub2::GetItemsCount("", ';'), 0);
    EXPECT_EQ(mub2::GetItemsCount("a", ';'), 1);
    EXPECT_EQ(mub2::GetItemsCount("a;b;", ';'), 3);
    EXPECT_EQ(mub2::GetItemsCount(";", ';'), 2);
    const struct {
        Integer Index;
        const char* Item;
    } cases[] = {{0, "один"}, {1, "два"}, {2, ""}, {3, "четыре"}, {4, ""}, {5, ""}, {-1, ""}};
    // Indexes start at 0. An index outside the text gives an empty string, just like the empty
    // item 2, so only GetItemsCount can tell the two apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(mub2::GetItem("один;два;;четыре", ';', c.Index), c.Item);
    }
}

// Entries are compared by the number in their object, not by their text. Of two entries holding 5
// the first one, at index 2, is found. An entry without an object is skipped and does not pass for
// 0, hence the -1.
TEST(ExpBudgetLineRoutines, IndexOfInt64FindsTheFirstEntryHoldingTheValue) {
    mub2::TInt64Object five(5), seven(7), otherFive(5);
    rtl::TStringList list;
    list.Add("без объекта");
    list.AddObject("семь", &seven);
    list.AddObject("пять", &five);
    list.AddObject("ещё пять", &otherFive);
    EXPECT_EQ(mub2::IndexOfInt64(list, 5), 2);
    EXPECT_EQ(mub2::IndexOfInt64(list, 7), 1);
    EXPECT_EQ(mub2::IndexOfInt64(list, 0), -1);
}

class SetDataStoreParamsTest : public testing::Test {
protected:
    SetDataStoreParamsTest() {
        for (const char* name : {"BUDGET_ID", "KFSR_CODE", "F_KFSR_CODE", "NOTE"})
            Store.Params().Add(name, ril::ndtString);
        // NOTE starts with a value so that the tests can see whether the parameters were cleared.
        Store.Params().ParamByName("NOTE").SetAsString("было");
    }
    // Lists the parameters in the order they were added, so one comparison shows both what was set
    // and what was left alone.
    String Values() const {
        String text;
        for (Integer i = 0; i < Store.Params().Count(); ++i)
            text += (i ? "," : "") + Store.Params()[i].Name() + "=" + Store.Params()[i].AsString();
        return text;
    }
    ril::TNDataStore Store;
};

// Without clearing, parameters that the text does not name keep their values. The second call
// clears all four first, then puts the prefix before the name, so KFSR_CODE=0203 lands in
// F_KFSR_CODE and the plain KFSR_CODE stays empty. The third puts quotes around the whole pair
// because its value contains a blank.
TEST_F(SetDataStoreParamsTest, SetsThePairsAfterClearingWhenAsked) {
    EXPECT_TRUE(mub2::SetDataStoreParams(&Store, "KFSR_CODE=0102,BUDGET_ID=77", false));
    EXPECT_EQ(Values(), "BUDGET_ID=77,KFSR_CODE=0102,F_KFSR_CODE=,NOTE=было");
    EXPECT_TRUE(mub2::SetDataStoreParams(&Store, "KFSR_CODE=0203", true, "F_"));
    EXPECT_EQ(Values(), "BUDGET_ID=,KFSR_CODE=,F_KFSR_CODE=0203,NOTE=");
    EXPECT_TRUE(mub2::SetDataStoreParams(&Store, "\"NOTE=с пробелом\"", false));
    EXPECT_EQ(Store.Params().ParamByName("NOTE").AsString(), "с пробелом");
}

// False means that there was nothing to set, not that nothing happened: with the clearing flag the
// old values are gone all the same.
TEST_F(SetDataStoreParamsTest, EmptyTextSetsNothingButStillClears) {
    EXPECT_FALSE(mub2::SetDataStoreParams(&Store, "", false));
    EXPECT_EQ(Values(), "BUDGET_ID=,KFSR_CODE=,F_KFSR_CODE=,NOTE=было");
    EXPECT_FALSE(mub2::SetDataStoreParams(&Store, "", true));
    EXPECT_EQ(Values(), "BUDGET_ID=,KFSR_CODE=,F_KFSR_CODE=,NOTE=");
}

// The names are checked before anything changes. KFSR_CODE=0102 comes first and is known, yet it
// is not set, and NOTE keeps its value although clearing was asked for.
TEST_F(SetDataStoreParamsTest, AnUnknownParameterRaisesAndNothingIsSet) {
    for (const char* text : {"KFSR_CODE=0102,KVR_CODE=121", "BUDGET_ID=77,безымянный"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(mub2::SetDataStoreParams(&Store, text, true), rtl::Exception);
        EXPECT_EQ(Values(), "BUDGET_ID=,KFSR_CODE=,F_KFSR_CODE=,NOTE=было");
    }
    try {
        // The message names the parameter with its prefix, as it was looked up in the store.
        mub2::SetDataStoreParams(&Store, "KVR_CODE=121", false, "F_");
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Parameter \"F_KVR_CODE\" not found.");
    }
}

// Closing the data set is not enough here: the store behind it must be inactive as well, so that
// its next opening starts afresh.
TEST(ExpBudgetLineRoutines, CloseNDataSetDeactivatesTheStore) {
    vcl::TComponent owner(nullptr);
    ril::TNDataStore* store = testkit::NewStore(&owner, {"CODE"}, {{"01"}});
    ril::TNDataSet lines(&owner);
    lines.SetDataStore(store);
    lines.Open();
    mub2::CloseNDataSet(&lines);
    EXPECT_FALSE(lines.Active());
    EXPECT_FALSE(store->Active());
}

}  // namespace
