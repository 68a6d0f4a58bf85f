/*
 * Checks how a constraint list turns its records into nodes of a check tree, adds a sub-node for
 * each visible financing type, and moves the check states in and out of a name=value list. Each
 * test builds its own list over the tree that SetUp makes; tests that need financing types first
 * call LoadFinTypes, which feeds the scripted server and opens the module's data set. States and
 * SaveToList then turn the tree back into text for comparison. Records hang on the nodes' Data
 * pointers, so the last tests cover a cleared list and a list or tree view that is destroyed
 * before the other.
 */
#include "Mub2SorPack/core/DocProcConstraint.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/Expense_DM.h"
#include "mub_lib_rt/StringValueList.h"
#include "rtl/Classes.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace {

using mub2::TDocProcConstraintList;
using mub2::TDocProcConstraintRec;
using rtl::Integer;
using rtl::String;
using vcl::TTreeNode;

// The order here is the order of the top-level nodes, which the expected texts below depend on.
// Only the second name contains "inverse", the part that most LoadFromList calls pass to mark
// nodes that are on by default.
const std::vector<TDocProcConstraintRec> cConstraints = {
    {"docproc.check_rest", "Контроль остатка"},
    {"docproc.skip_inverse_sign", "Без контроля подписи"},
    {"docproc.check_date", "Контроль даты"},
};

// The package with an expense module whose financing types the server gives, and a check tree.
class DocProcConstraintTest : public testkit::PackageFixture {
protected:
    // Form is owned by the application and Tree by Form, so the fixture holds plain pointers and
    // deletes neither.
    void SetUp() override {
        Form = new vcl::TForm(vcl::Application);
        Tree = new qv::TQvTreeView(Form);
        Tree->SetParent(Form);
    }

    // Financing types: ID and VISIBLE_FLAG ("" for none), in the store's order.
    void LoadFinTypes(const std::vector<std::pair<const char*, const char*>>& Rows) {
        // The rows have to be on the server before the module's data set is opened below, because
        // that is when they are fetched.
        auto& table = Server().Provider("FINTYPE");
        for (const auto& [id, visible] : Rows) {
            testkit::ScriptedServer::TTable::TRow row = {{"ID", id}, {"VERSION", "1"}, {"CAPTION", "Тип"}};
            // An empty flag leaves the field out of the row altogether, which is a different case
            // from a flag of "0". The test of visible types uses both.
            if (*visible) row.push_back({"VISIBLE_FLAG", visible});
            table.AddRow(row);
        }
        DM = vcl::Create<mub2::TExpenseDM>(vcl::Application);
        // AddFinTypeSubNodes gets no module as an argument and reads it through this global, so
        // creating the module alone would not be enough.
        mub2::ExpenseDM = DM;
        DM->cds_FinType_->Open();
    }

    // name=state of every node in tree order (1 checked, 0 unchecked, g partly).
    std::vector<String> States(const TDocProcConstraintList& List) const {
        std::vector<String> out;
        // GetNext goes down into children before it moves to the next sibling, so a sub-node's
        // text directly follows its parent's.
        for (TTreeNode* n = Tree->Items().GetFirstNode(); n; n = n->GetNext()) {
            // NodeConstraint answers null for a node without a record of this list; "?" makes such
            // a node show up in a failed comparison instead of crashing the test.
            const TDocProcConstraintRec* rec = List.NodeConstraint(n);
            const vcl::TCheckBoxState st = Tree->CheckState(n);
            out.push_back((rec ? rec->Name : String("?")) + "=" +
                          (st == vcl::cbChecked  ? "1"
                           : st == vcl::cbGrayed ? "g"
                                                 : "0"));
        }
        return out;
    }

    vcl::TForm* Form = nullptr;
    qv::TQvTreeView* Tree = nullptr;
    // Stays null in tests that do not call LoadFinTypes.
    mub2::TExpenseDM* DM = nullptr;
};

// Top-level nodes come from the constructor and sub-nodes from AddCommonSubNode. Both kinds are
// found by name through FindNode, and both count for AddNamesToList.
TEST_F(DocProcConstraintTest, ANodePerConstraintCarryingItsRecord) {
    TDocProcConstraintList list(*Tree, cConstraints);
    ASSERT_EQ(Tree->Items().Count(), 3);
    TTreeNode* date = list.FindNode("docproc.check_date");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->Text(), "Контроль даты");
    EXPECT_EQ(date->Level(), 0);
    // The node's Data is the very record that NodeConstraint returns, not a copy of it.
    EXPECT_EQ(date->Data(), list.NodeConstraint(date));
    EXPECT_EQ(list.NodeConstraint(date)->Caption, "Контроль даты");
    EXPECT_EQ(list.FindNode("DOCPROC.CHECK_DATE"), nullptr) << "names compare exactly";

    TTreeNode* sub = list.AddCommonSubNode("docproc.check_rest", {"docproc.check_rest.kbk", "По КБК"});
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Parent(), list.FindNode("docproc.check_rest"));
    // An unknown parent name gives null and adds nothing: the count is 4, three constraints plus
    // the one sub-node made above.
    EXPECT_EQ(list.AddCommonSubNode("docproc.none", {"x", "y"}), nullptr);
    EXPECT_EQ(Tree->Items().Count(), 4);
    EXPECT_EQ(list.FindNode("docproc.check_rest.kbk"), sub) << "found at any depth";

    // A node that the list did not make is none of its constraints.
    TTreeNode* alien = Tree->Items().AddChildObject(nullptr, "чужой", Form);
    // The alien's Data is Form, which is not null, so a plain cast of Data would hand out a wrong
    // record. The list has to check that the pointer is one of its own.
    EXPECT_EQ(list.NodeConstraint(alien), nullptr);

    rtl::TStringList names;
    // Names come in tree order, a sub-node right after its parent, and the alien node contributes
    // nothing.
    list.AddNamesToList(names);
    EXPECT_EQ(names.CommaText(),
              "docproc.check_rest,docproc.check_rest.kbk,docproc.skip_inverse_sign,docproc.check_date");
}

// Of five types, 1, 5 and 12 have the flag "1" and get nodes; 2 has "0" and 7 has no flag, so both
// are passed over.
TEST_F(DocProcConstraintTest, FinancingTypeNodesForTheVisibleTypes) {
    LoadFinTypes({{"1", "1"}, {"2", "0"}, {"5", "1"}, {"7", ""}, {"12", "1"}});
    vcl::TDataSet& ds = *DM->cds_FinType_;
    // Record 4 is neither the first nor the last, so a walk that did not restore the position
    // would be noticed at either end.
    ds.SetRecNo(4);
    int dataChanges = 0;
    vcl::TDataSource source(nullptr);
    source.SetDataSet(&ds);
    source.OnDataChange = [&](rtl::TObject*, vcl::TField*) { ++dataChanges; };

    TDocProcConstraintList list(*Tree, cConstraints);
    list.AddFinTypeSubNodes("docproc.check_rest");
    TTreeNode* rest = list.FindNode("docproc.check_rest");
    ASSERT_EQ(rest->Count(), 3);
    const char* const ids[] = {"1", "5", "12"};
    for (Integer i = 0; i < 3; ++i) {
        const TDocProcConstraintRec* rec = list.NodeConstraint(rest->Item(i));
        ASSERT_NE(rec, nullptr);
        // The record name is the parent's name, ".fintype." and the ID, for example
        // docproc.check_rest.fintype.12. LoadFromList and SaveToList use these names as keys, so
        // changing the pattern would orphan saved values.
        EXPECT_EQ(rec->Name, String("docproc.check_rest.fintype.") + ids[i]);
        EXPECT_EQ(rec->Caption, String("Тип финансирования ") + ids[i]);
        EXPECT_EQ(rest->Item(i)->Text(), rec->Caption);
    }
    EXPECT_EQ(ds.RecNo(), 4) << "the data set is left where it was";
    EXPECT_FALSE(ds.ControlsDisabled());
    // With controls enabled, each move through the five rows could raise a change. One is allowed
    // for the refresh when the controls come back on.
    EXPECT_LE(dataChanges, 1) << "the walk is not shown record by record";

    // No such node: nothing is added, the data set is not walked.
    const Integer before = Tree->Items().Count();
    ds.SetRecNo(2);
    list.AddFinTypeSubNodes("docproc.none");
    EXPECT_EQ(Tree->Items().Count(), before);
    EXPECT_EQ(ds.RecNo(), 2);
}

// The walk disables the controls and moves the cursor, and both have to be undone when an
// exception leaves it halfway.
TEST_F(DocProcConstraintTest, AnErrorDuringTheWalkLeavesTheDataSetAsItWas) {
    LoadFinTypes({{"1", "1"}, {"2", "1"}, {"3", "1"}});
    vcl::TDataSet& ds = *DM->cds_FinType_;
    ds.SetRecNo(3);
    int scrolls = 0;
    // Set after SetRecNo, so only the walk's own scrolls are counted. Just the second one throws:
    // the walk is then under way, and later scrolls that put the cursor back to record 3 can
    // succeed.
    ds.AfterScroll = [&](vcl::TDataSet*) {
        if (++scrolls == 2) throw rtl::Exception("сбой");
    };
    TDocProcConstraintList list(*Tree, cConstraints);
    EXPECT_THROW(list.AddFinTypeSubNodes("docproc.check_date"), rtl::Exception);
    // The handler refers to a local counter, while the data set belongs to the module and outlives
    // this test body.
    ds.AfterScroll = nullptr;
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(ds.RecNo(), 3);
}

// The node is looked up before the module is needed, so an unknown name returns quietly even when
// ExpenseDM is null, while a known one asserts.
TEST_F(DocProcConstraintTest, WithoutTheExpenseModuleTheFinancingTypesCannotBeRead) {
    mub2::ExpenseDM = nullptr;
    TDocProcConstraintList list(*Tree, cConstraints);
    EXPECT_THROW(list.AddFinTypeSubNodes("docproc.check_rest"), rtl::EAssertionFailed);
    list.AddFinTypeSubNodes("docproc.none");  // no node, nothing to read
}

// An ordinary node is checked only by the value "1", so "да" leaves it off. An inverse node is
// checked unless its value is "0", so both "нет" and a missing entry leave it on.
TEST_F(DocProcConstraintTest, LoadFromListChecksByValueAndInverseNames) {
    struct TCase {
        const char* What;
        std::map<String, String> Values;
        // Parts of names, not whole names: "_rest" picks docproc.check_rest and "check_d" picks
        // docproc.check_date, while "zzz" picks nothing.
        rtl::TStringDynArray Inverse;
        std::vector<String> States;
    };
    const TCase cases[] = {
        {"an empty list checks exactly the inverse nodes",
         {},
         {"inverse"},
         {"docproc.check_rest=0", "docproc.skip_inverse_sign=1", "docproc.check_date=0"}},
        {"values",
         {{"docproc.check_rest", "1"}, {"docproc.skip_inverse_sign", "0"}, {"docproc.check_date", "да"}},
         {"inverse"},
         {"docproc.check_rest=1", "docproc.skip_inverse_sign=0", "docproc.check_date=0"}},
        {"an inverse node is on unless its value is 0",
         {{"docproc.skip_inverse_sign", "нет"}},
         {"inverse"},
         {"docproc.check_rest=0", "docproc.skip_inverse_sign=1", "docproc.check_date=0"}},
        {"any of the inverse names, as a part of the name",
         {},
         {"zzz", "_rest", "check_d"},
         {"docproc.check_rest=1", "docproc.skip_inverse_sign=0", "docproc.check_date=1"}},
        {"inverse names match exactly",
         {},
         {"INVERSE"},
         {"docproc.check_rest=0", "docproc.skip_inverse_sign=0", "docproc.check_date=0"}},
        {"an empty inverse name matches nothing",
         {},
         {""},
         {"docproc.check_rest=0", "docproc.skip_inverse_sign=0", "docproc.check_date=0"}},
        {"no inverse names",
         {{"docproc.check_date", "1"}},
         {},
         {"docproc.check_rest=0", "docproc.skip_inverse_sign=0", "docproc.check_date=1"}},
    };
    // One list serves all the cases in turn, so a load must also switch off whatever the case
    // before it had switched on.
    TDocProcConstraintList list(*Tree, cConstraints);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        qv::TStringValueList values;
        for (const auto& [name, value] : c.Values) values.SetValues(name, value);
        list.LoadFromList(values, c.Inverse);
        EXPECT_EQ(States(list), c.States) << c.What;
    }
}

// With sub-nodes present, the parent's state follows from its children and its own saved value
// gives way. In the second case check_rest is "1", but its types are 1 and 0, so it ends partly on
// and is saved as "0". In the third it is "0", yet both types are on and it becomes "1".
TEST_F(DocProcConstraintTest, FinancingTypesUnderAConstraintDecideItsState) {
    LoadFinTypes({{"1", "1"}, {"2", "1"}});
    TDocProcConstraintList list(*Tree, cConstraints);
    list.AddFinTypeSubNodes("docproc.check_rest");
    list.AddFinTypeSubNodes("docproc.skip_inverse_sign");
    struct TCase {
        const char* What;
        std::map<String, String> Values;
        std::vector<String> Saved;  // rest, rest.1, rest.2, inverse, inverse.1, inverse.2
    };
    // The type names under skip_inverse_sign contain "inverse" too, so they are on by default. In
    // the last case only type 2 is "0": type 1 stays on, and the parent turns partly on and is
    // saved as "0".
    const TCase cases[] = {
        {"nothing saved: the inverse constraint's types are on with it", {}, {"0", "0", "0", "1", "1", "1"}},
        {"types of both states make the constraint partly on, saved off",
         {{"docproc.check_rest", "1"},
          {"docproc.check_rest.fintype.1", "1"},
          {"docproc.check_rest.fintype.2", "0"}},
         {"0", "1", "0", "1", "1", "1"}},
        {"every type on turns the constraint on",
         {{"docproc.check_rest", "0"},
          {"docproc.check_rest.fintype.1", "1"},
          {"docproc.check_rest.fintype.2", "1"}},
         {"1", "1", "1", "1", "1", "1"}},
        {"an inverse type switched off",
         {{"docproc.skip_inverse_sign.fintype.2", "0"}},
         {"0", "0", "0", "0", "1", "0"}},
    };
    const char* const order[] = {"docproc.check_rest",
                                 "docproc.check_rest.fintype.1",
                                 "docproc.check_rest.fintype.2",
                                 "docproc.skip_inverse_sign",
                                 "docproc.skip_inverse_sign.fintype.1",
                                 "docproc.skip_inverse_sign.fintype.2"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        qv::TStringValueList values;
        for (const auto& [name, value] : c.Values) values.SetValues(name, value);
        list.LoadFromList(values, {"inverse"});
        qv::TStringValueList saved;
        list.SaveToList(saved);
        // Three constraints and two types under each of two of them: 3 + 2 * 2 = 7 entries.
        ASSERT_EQ(saved.Count(), 7) << c.What;
        std::vector<String> got;
        for (const char* name : order) got.push_back(saved.Values(name));
        EXPECT_EQ(got, c.Saved) << c.What;
        EXPECT_EQ(saved.Values("docproc.check_date"), "0") << c.What;

        // What was saved loads back to the same tree.
        const std::vector<String> states = States(list);
        // A partly checked parent was saved as "0", the same text as an unchecked one. The round
        // trip still works because the children's entries bring the partly checked state back.
        list.LoadFromList(saved, {"inverse"});
        EXPECT_EQ(States(list), states) << c.What;
    }
}

TEST_F(DocProcConstraintTest, SaveToListWritesEveryNodeAndKeepsOtherEntries) {
    TDocProcConstraintList list(*Tree, cConstraints);
    Tree->SetChecked(list.FindNode("docproc.check_date"), true, true, qv::cdlAllLevels);
    qv::TStringValueList out;
    out.SetValues("other", "x");
    out.SetValues("docproc.check_rest", "1");
    list.SaveToList(out);
    // The entry "other" is kept, the old "1" of check_rest is overwritten where it stands, and the
    // remaining names are appended in tree order.
    EXPECT_EQ(out.CommaText(),
              "other=x,docproc.check_rest=0,docproc.skip_inverse_sign=0,docproc.check_date=1");
}

// Clear drops the records but not the nodes. Their Data becomes null, so FindNode, SaveToList and
// LoadFromList pass over them instead of following stale pointers.
TEST_F(DocProcConstraintTest, ClearLeavesTheNodesWithoutRecords) {
    TDocProcConstraintList list(*Tree, cConstraints);
    list.Clear();
    EXPECT_EQ(Tree->Items().Count(), 3);
    for (TTreeNode* n = Tree->Items().GetFirstNode(); n; n = n->GetNext()) EXPECT_EQ(n->Data(), nullptr);
    EXPECT_EQ(list.FindNode("docproc.check_date"), nullptr);
    qv::TStringValueList out;
    list.SaveToList(out);
    list.LoadFromList(out, {"inverse"});
    EXPECT_EQ(out.Count(), 0);
    // New constraints after a clear are the list's again.
    list.AddConstraint({"docproc.new", "Новый"});
    EXPECT_NE(list.FindNode("docproc.new"), nullptr);
}

TEST_F(DocProcConstraintTest, TheListAndItsTreeViewMayGoInEitherOrder) {
    {
        auto list = std::make_unique<TDocProcConstraintList>(*Tree, cConstraints);
        list.reset();
        // The nodes outlive the list here, so its destructor has to null their Data; otherwise
        // they would point to freed records.
        for (TTreeNode* n = Tree->Items().GetFirstNode(); n; n = n->GetNext()) EXPECT_EQ(n->Data(), nullptr);
    }
    auto* tree = new qv::TQvTreeView(Form);
    auto list = std::make_unique<TDocProcConstraintList>(*tree, cConstraints);
    tree->Free();
    // The list learns that its tree view is gone and forgets it. From then on, lookups and saving
    // find nothing, while adding a constraint, which needs a tree, asserts.
    EXPECT_EQ(list->SetupTree(), nullptr);
    EXPECT_EQ(list->FindNode("docproc.check_rest"), nullptr);
    qv::TStringValueList out;
    list->SaveToList(out);
    EXPECT_EQ(out.Count(), 0);
    EXPECT_THROW(list->AddConstraint({"docproc.new", "Новый"}), rtl::EAssertionFailed);
    list.reset();  // frees its records without reaching the tree view
}

}  // namespace
