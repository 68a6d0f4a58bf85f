// The budget-line editor through the host's expense budget editor, over the scripted server and the
// fake host: what Init makes of the edit parameters and of the descendant, the tree, the store
// parameters of a node, the load with the documents' amounts, the filter and the life cycle.
#include <gtest/gtest.h>

#include <map>

#include "EditorTestKit.h"
#include "rilpack/Utils.h"
#include "sorpack/ClientParams.h"

namespace {

using editortest::EditorTest;
using editortest::TTestEditor;
using rtl::Integer;
using rtl::String;

// The tests append the suffix of the mode directly, without a backslash, so a plan editor's
// settings are under a key ending in \Forms\TTestEditorPlan.
String BaseKey() {
    return ril::RegRootKeyPath() + "\\Forms\\TTestEditor";
}

// ---- Init ----

TEST_F(EditorTest, NamesModesAndTheSettingsKeyComeFromTheEditParametersAndTheKind) {
    struct TCase {
        const char* What;
        const char* Params;
        bool Viewer;
        bool Reference;
        mub2::TStdEditMode Mode;
        bool Multi;
        const char* ObjName;
        const char* KeySuffix;
        const char* DocsProvider;
    };
    // The object name is EXPBUDGETLINES, then PLAN or PROG for the mode, then one more PLAN for a
    // viewer or pick list. A plan viewer is therefore EXPBUDGETLINESPLANPLAN, and a viewer without
    // a mode gets the same name as the plan editor. The key suffix is built apart from that:
    // MultiBudgets, then Plan or Prog, then Ref for a pick list, with nothing added for a viewer.
    const TCase cases[] = {
        {"plan editor", "MODE=PLAN", false, false, mub2::semPlans, false, "EXPBUDGETLINESPLAN", "Plan",
         "EXPBUDGETLINESDOCS"},
        {"forecast editor", "MODE=PROG", false, false, mub2::semProgs, false, "EXPBUDGETLINESPROG", "Prog",
         "EXPBUDGETLINESDOCSPROG"},
        {"the mode compares exactly", "MODE=plan", false, false, mub2::semNone, false, "EXPBUDGETLINES", "",
         "EXPBUDGETLINESDOCS"},
        {"MULTIBUDGET anywhere in the text", "NOTE=XMULTIBUDGETS,MODE=PLAN", false, false, mub2::semPlans,
         true, "EXPBUDGETLINESPLAN", "MultiBudgetsPlan", "EXPBUDGETLINESDOCS"},
        {"plan viewer", "MODE=PLAN", true, false, mub2::semPlans, false, "EXPBUDGETLINESPLANPLAN", "Plan",
         "EXPBUDGETLINESDOCS"},
        {"viewer without mode", "", true, false, mub2::semNone, false, "EXPBUDGETLINESPLAN", "",
         "EXPBUDGETLINESDOCS"},
        {"multi-budget forecast pick list", "MODE=PROG,MULTIBUDGET=1", false, true, mub2::semProgs, true,
         "EXPBUDGETLINESPROGPLAN", "MultiBudgetsProgRef", "EXPBUDGETLINESDOCSPROG"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The two flags go in through the callback, so that they are set by the time Make returns
        // and the checks begin.
        TTestEditor* e = Make(c.Params, [&](TTestEditor& t) {
            t.SetViewer(c.Viewer);
            t.SetReference(c.Reference);
        });
        EXPECT_EQ(e->EditorMode(), c.Mode);
        EXPECT_EQ(e->MultiBudget(), c.Multi);
        EXPECT_EQ(e->IsViewer(), c.Viewer || c.Reference) << "a pick list is a viewer";
        EXPECT_EQ(e->ObjName(), c.ObjName);
        EXPECT_EQ(e->GetParentObjName(), c.ObjName);
        EXPECT_EQ(e->GetFormRegistryKey(), BaseKey() + c.KeySuffix);
        // The lines come from one provider in every mode, whatever the object name; it is the
        // documents' provider that changes for a forecast.
        EXPECT_EQ(e->strBudget->ProviderName(), "EXPBUDGETLINES");
        EXPECT_EQ(e->strDocs->ProviderName(), c.DocsProvider);
        EXPECT_EQ(e->Adapter()->FIsProg, c.Mode == mub2::semProgs);
        EXPECT_EQ(e->Adapter()->FGetIncomplete, !(c.Viewer || c.Reference));
        EXPECT_EQ(e->ReadOnly(), c.Viewer || c.Reference);
        EXPECT_EQ(e->NewAction->Visible(), !(c.Viewer || c.Reference));
        EXPECT_EQ(e->SaveAction->Visible(), !(c.Viewer || c.Reference));
        // IsViewer would not do as the condition here: it is true for a pick list too, which has
        // the bottom panel and no group button.
        EXPECT_EQ(e->GroupButton->Visible(), c.Viewer && !c.Reference);
        EXPECT_EQ(e->pnlBottom->Visible(), c.Reference);
        EXPECT_EQ(e->EditorSetup()->pnlAutoLoadLevel->Visible(), !c.Reference);
        EXPECT_EQ(e->EditorSetup()->RegistryKey(), e->GetFormRegistryKey());
        EXPECT_EQ(e->EditorSetup()->RootCategory(), c.Multi ? "FIN_YEAR" : "BUDGET_ID");
        // Grouping is offered to a viewer only, and the plain editor lacks esmOther as well.
        const sor::TEditorSetupModes modes =
            c.Reference ? sor::TEditorSetupModes{sor::esmOther, sor::esmColumns, sor::esmCategories}
            : c.Viewer  ? sor::TEditorSetupModes{sor::esmOther, sor::esmColumns, sor::esmCategories,
                                                sor::esmGroupping}
                        : sor::TEditorSetupModes{sor::esmColumns, sor::esmCategories};
        EXPECT_EQ(e->EditorSetup()->Modes(), modes);
        EXPECT_EQ(e->TermPanel->Visible(), c.Mode == mub2::semProgs);
        EXPECT_EQ(e->CurrTerm(), -1) << "no forecast term until one is made current";
        EXPECT_TRUE(e->BudgetCommited());
        EXPECT_EQ(e->ShowOneBLineDefaultValue(), "0");
        EXPECT_FALSE(e->GetIsOpen()) << "the lines wait for a node";
        EXPECT_TRUE(e->lblRefreshLink->Visible());
        e->Free();
    }
}

// With several budgets in one editor the same estimate, recipient and codes no longer tell two
// lines apart by themselves, so the budget joins the key and comes first.
TEST_F(EditorTest, KeyFieldsAreTheProfilesWithTheBudgetFirstInMultiBudgetMode) {
    TTestEditor* single = Make("MODE=PLAN");
    EXPECT_EQ(single->KeyFields().DelimitedText(), "ESTIMATE_ID;RECIPIENT_ID;KFSR_CODE;KVR_CODE");
    ASSERT_EQ(single->strLines->IndexDefs().Count(), 1);
    // The one index of the lines is built over the same fields in the same order, so a field added
    // to the key has to show up in both places.
    EXPECT_EQ(single->strLines->IndexDefs()[0].Fields(), "ESTIMATE_ID;RECIPIENT_ID;KFSR_CODE;KVR_CODE");
    TTestEditor* multi = Make("MODE=PLAN,MULTIBUDGET");
    EXPECT_EQ(multi->KeyFields().DelimitedText(), "BUDGET_ID;ESTIMATE_ID;RECIPIENT_ID;KFSR_CODE;KVR_CODE");
    // The year and the list of budgets are parameters of the multi-budget stores; an editor of one
    // budget does not have the year at all.
    EXPECT_NE(multi->strBudget->Params().Find("FIN_YEAR"), nullptr);
    EXPECT_NE(multi->strDocs->Params().Find("BUDGET_ID_LIST"), nullptr);
    EXPECT_EQ(single->strBudget->Params().Find("FIN_YEAR"), nullptr);
}

TEST_F(EditorTest, TheTreeKeepsTheDefaultCategoriesAndTheSetupDialogOffersEveryOne) {
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-budget" : "one budget");
        TTestEditor* e = Make(multi ? "MODE=PLAN,MULTIBUDGET" : "MODE=PLAN");
        std::vector<String> tree;
        // Each category is flattened to "key caption image/group image", so one comparison covers
        // the order, the captions and both image numbers.
        for (const qv::TQvCategory& c : e->GroupTree->Categories().List())
            tree.push_back(c.Key + " " + c.Caption + " " + rtl::IntToStr(c.ImageIndex) + "/" +
                           rtl::IntToStr(c.GroupImageIndex));
        std::vector<String> offered;
        for (const qv::TQvCategory& c : e->EditorSetup()->AvailableCategories()) offered.push_back(c.Key);
        std::vector<String> wantTree = {"BUDGET_ID Бюджет 0/0", "ESTIMATE_ID Бланк расходов 0/0",
                                        "KFSR_CODE КФСР 2/2", "KVR_CODE КВР 3/3"};
        std::vector<String> wantOffered = {"BUDGET_ID", "ESTIMATE_ID", "RECIPIENT_ID", "KFSR_CODE",
                                           "KVR_CODE"};
        if (multi) {
            // In multi-budget mode the year is the top level, above the budget, in the tree as
            // well as in the dialog.
            wantTree.insert(wantTree.begin(), "FIN_YEAR Фин. год 0/0");
            wantOffered.insert(wantOffered.begin(), "FIN_YEAR");
        }
        EXPECT_EQ(tree, wantTree) << "the recipient is not a default category; images stay by position";
        EXPECT_EQ(offered, wantOffered);
        // The default list also names KCSR_CODE, which neither the tree nor the dialog has. A
        // default category that this editor does not offer is left out of the tree without an
        // error.
        EXPECT_EQ(e->DefaultCategories(),
                  String(multi ? "FIN_YEAR;" : "") + "BUDGET_ID;ESTIMATE_ID;KFSR_CODE;KCSR_CODE;KVR_CODE");
    }
}

TEST_F(EditorTest, TheProvidersColumnsGoToTheStoresTheDataSetTheGridAndTheSetupDialog) {
    TTestEditor* e = Make("MODE=PLAN");
    // All four stores need the same columns, because the documents' amounts are merged into the
    // lines and the lines are copied to the backup.
    for (ril::TNDataStore* store : {e->strBudget, e->strLines, e->strDocs, e->BackUp}) {
        SCOPED_TRACE(store->Name());
        const ril::TNFieldDef* def = store->FieldDefs().Find("DQ2_AMT");
        ASSERT_NE(def, nullptr);
        // Currency is a fixed-point type. In a binary floating type a sum such as 100.10 + 0.05
        // could miss 100.15, the value the load test expects.
        EXPECT_EQ(def->DataType(), ril::ndtCurrency);
    }
    ASSERT_NE(e->cds->FindField("Q1_AMT"), nullptr);
    EXPECT_EQ(e->cds->FindField("Q1_AMT")->DisplayLabel(), "I квартал");
    ril::TNColumn* q1 = e->Grid->ColumnByNameWithoutException("Q1_AMT");
    ASSERT_NE(q1, nullptr);
    EXPECT_EQ(q1->Footer().ValueType(), ehlib::fvtSum);
    EXPECT_FALSE(q1->ReadOnly()) << "a plan amount of a plan editor is editable";
    EXPECT_TRUE(e->Grid->ColumnByNameWithoutException("DQ1_AMT")->ReadOnly())
        << "changes only in change mode";
    EXPECT_FALSE(e->Grid->ColumnByNameWithoutException("DQ1_AMT")->Visible()) << "shown in change mode only";
    EXPECT_NE(e->Grid->ColumnByNameWithoutException("KFSR_CODE_LU"), nullptr) << "the profile's columns";
    EXPECT_EQ(e->EditorSetup()->FieldList().DelimitedText(), "Q1_AMT;Q2_AMT;DQ1_AMT;DQ2_AMT;")
        << "the aggregate fields, then the dialog's own (none)";
    // The backup is open from the start, before any line is loaded or changed.
    EXPECT_TRUE(e->BackUp->Active());
}

TEST_F(EditorTest, AnEditorWithoutItsAdapterIsRefused) {
    // Created by hand and not through Make, because the adapter has to be dropped between the
    // creation and InitEditor.
    auto* e = vcl::Create<TTestEditor>(vcl::Application);
    e->DropAdapter();
    EXPECT_THROW(e->InitEditor(Host, "MODE=PLAN"), rtl::EAssertionFailed);
}

TEST_F(EditorTest, CreatingGivesTheLinesKeyToTheLinesTechnicalInformation) {
    // The shortcut is set before Make, since the form takes it over while it is being created.
    sor::ShortCuts->SetDocShowXML(vcl::ShortCut('X', {vcl::ssCtrl}));
    TTestEditor* e = Make("MODE=PLAN");
    EXPECT_EQ(e->XMLLineAction->ShortCut(), vcl::ShortCut('X', {vcl::ssCtrl}));
    EXPECT_EQ(e->CloseAction->ShortCut(), 0) << "Escape is the grid's first";
    // Function key codes run in sequence, so VK_F1 + 8 is F9.
    EXPECT_EQ(e->NewAction->ShortCut(), vcl::VK_F1 + 8);
    EXPECT_TRUE(e->LoadOnFirstShow());
}

// ---- Showing and loading ----

class EditorLoadTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
        Lines().AddRow(Line(1, 2, "0102", "121", "100.10", "5"));
        Lines().AddRow(Line(2, 2, "0104", "244", "7"));
        Lines().AddRow(Line(3, 3, "0702", "611", "1000"));
        Docs().AddRow(Line(11, 2, "0102", "121", "0.05"));
        Docs().AddRow(Line(12, 2, "0113", "244", "30000"));
        Docs().AddRow(Line(13, 2, "0113", "244", "", "20000"));
    }
    // The parameters of the last fetch of the documents, without the one the lines have not.
    std::map<String, String> DocsParams() const {
        std::map<String, String> params = LastFetch("EXPBUDGETLINESDOCS").Params;
        params.erase("PROGMODE");
        return params;
    }
    // Each line of cds as "ID KFSR KVR Q1 Q2 DQ1 DQ2", Null as "-".
    static std::vector<String> Shown(mub2::TStdBudgetEditorForm& E) {
        std::vector<String> rows;
        // The walk moves the cursor and ends at Eof, so a test that needs a current line has to
        // position cds again afterwards.
        for (E.cds->First(); !E.cds->Eof(); E.cds->Next()) {
            String row;
            for (const char* f : {"ID", "KFSR_CODE", "KVR_CODE", "Q1_AMT", "Q2_AMT", "DQ1_AMT", "DQ2_AMT"}) {
                const vcl::TField* field = E.cds->FieldByName(f);
                const String text = field->IsNull() ? String("-") : field->AsString();
                // Temporary IDs start with -2147, near the lowest 32-bit integer. Their exact
                // value is not fixed, so the prefix is matched and "new" is put in its place.
                row += (row.empty() ? "" : " ") + (rtl::StartsStr("-2147", text) ? String("new") : text);
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(EditorLoadTest, ShowingSelectsTheBudgetAndLoadsItsLinesWithTheDocumentsAmounts) {
    TTestEditor* e = Make("MODE=PLAN");
    // Show alone selects the first node and loads its lines; the test makes no other call for it.
    e->Show();
    ASSERT_NE(e->GroupTree->SelectedNode(), nullptr);
    EXPECT_EQ(e->GroupTree->SelectedNode()->Caption(), "Бюджет района");
    ASSERT_TRUE(e->GetIsOpen());
    // The new line takes Q1 = 30000 from document 12 and Q2 = 20000 from document 13. DQ1 and DQ2
    // stay Null, because outside change mode the documents' amounts go into the plan amounts.
    EXPECT_EQ(Shown(*e), (std::vector<String>{
                             "new 0113 244 30000 20000 - -",  // two documents of one new key: one line
                             "1 0102 121 100.15 5 - -",       // 100.10 + 0.05, exactly
                             "2 0104 244 7 - - -",
                             "3 0702 611 1000 - - -",
                         }));
    EXPECT_FALSE(e->lblRefreshLink->Visible());
    EXPECT_EQ(e->Grid->FooterRowCount(), 1);
    const auto fetch = LastFetch("EXPBUDGETLINES");
    EXPECT_EQ(fetch.Params.at("BUDGET_ID"), "77");
    // If the two fetches differed in scope, amounts of documents outside the selected node would
    // be merged into the lines.
    EXPECT_EQ(DocsParams(), fetch.Params) << "the documents' store gets the same";
    e->Close();
    EXPECT_FALSE(e->Visible());
}

TEST_F(EditorLoadTest, InChangeModeTheDocumentsAmountsAreTheChanges) {
    TTestEditor* e = Make("MODE=PLAN");
    // The button is put down by hand before the action is run, because the action is given the
    // button as its sender and no real click sets the state here.
    e->ChangeModeButton->SetDown(true);
    e->ChangeModeActionExecute(e->ChangeModeButton);
    // The list names all four quarters, although the columns served in these tests stop at DQ2.
    EXPECT_EQ(e->AmtFields()->CommaText(), "DQ1_AMT,DQ2_AMT,DQ3_AMT,DQ4_AMT");
    e->Show();
    EXPECT_EQ(Shown(*e), (std::vector<String>{
                             // The second document of the new key replaced the first's change.
                             "new 0113 244 - - - 20000",
                             "1 0102 121 100.1 5 0.05 -",
                             "2 0104 244 7 - - -",
                             "3 0702 611 1000 - - -",
                         }));
    // The columns change roles with the mode: the plan amounts become read-only, and the changes
    // become visible and editable.
    EXPECT_TRUE(e->Grid->ColumnByNameWithoutException("Q1_AMT")->ReadOnly());
    EXPECT_FALSE(e->Grid->ColumnByNameWithoutException("DQ1_AMT")->ReadOnly());
    EXPECT_TRUE(e->Grid->ColumnByNameWithoutException("DQ1_AMT")->Visible());
}

TEST_F(EditorLoadTest, AViewerShowsTheLinesWithoutTheDocuments) {
    TTestEditor* e = Make("MODE=PLAN", [](TTestEditor& t) { t.SetViewer(true); });
    e->Show();
    EXPECT_EQ(Shown(*e),
              (std::vector<String>{"1 0102 121 100.1 5 - -", "2 0104 244 7 - - -", "3 0702 611 1000 - - -"}));
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINESDOCS"), 0);
}

TEST_F(EditorLoadTest, TheStoreParametersFollowTheSelectedNodeAndItsCategoryChildren) {
    TTestEditor* e = Make("MODE=PLAN");
    e->Show();
    qv::TQvCategoryTree& tree = *e->GroupTree;
    // The budget and then estimate 2 are expanded first, so that Node can find the estimate and
    // the codes below it.
    tree.ExpandNode(tree.FirstNode());
    tree.ExpandNode(Node(*e, 1, "2"));
    struct TCase {
        const char* What;
        Integer Level;
        const char* Key;
        const char* Budget;
        const char* Estimate;
        const char* Kfsr;
    };
    const TCase cases[] = {
        {"an estimate", 1, "2", "77", "2", ""},
        // The dummy group's own key is no value: its two codes, the upper keys once per code.
        {"a dummy group", 2, "0100", "77,77", "2,2", "0102,0104"},
        {"a code", 2, "0409", "77", "2", "0409"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Selecting a node is enough to load it, so the last fetch is the one this case caused.
        tree.SelectNode(Node(*e, c.Level, c.Key));
        const auto fetch = LastFetch("EXPBUDGETLINES");
        // The lists run in parallel: the same position in each belongs to one node. For the dummy
        // group 0100, position one is 77, 2, 0102 and position two is 77, 2, 0104, so the lists
        // must have equal length.
        EXPECT_EQ(fetch.Params.at("BUDGET_ID"), c.Budget);
        EXPECT_EQ(fetch.Params.at("ESTIMATE_ID_LIST"), c.Estimate);
        EXPECT_EQ(fetch.Params.at("KFSR_CODE_LIST"), c.Kfsr);
        EXPECT_EQ(fetch.Params.at("KVR_CODE_LIST"), "") << "below the selected level: the filter's (none)";
        EXPECT_EQ(fetch.Params.at("RECIPIENT_ID_LIST"), "") << "not in the tree: the filter's (none)";
        EXPECT_EQ(DocsParams(), fetch.Params);
    }
}

TEST_F(EditorLoadTest, ANodeWithCategoryChildrenRepeatsTheUpperKeysOncePerNode) {
    // 0100 is a code of its own here, with two codes below it.
    Server().ClearRules();
    // All rules are gone by now, so the voted check needs one again; its "no" is what makes
    // BudgetCommited false below.
    Server().On("BUDGLOG", "check_budget_voted", "<BUDGLOG voted=\"no\"/>");
    // One handler serves all levels and tells them apart by GET_CATEGORY. The PARENT attribute
    // places 0102 and 0104 under 0100, and other categories get an empty answer.
    Server().On("EXPLINESTREE", "get_children", [](const xml::TXMLElement& Request) -> String {
        if (Request.GetAttribute("GET_CATEGORY") == "ESTIMATE_ID")
            return "<EXPLINESTREE><ESTIMATE_ID VALUE=\"2\"/></EXPLINESTREE>";
        if (Request.GetAttribute("GET_CATEGORY") == "KFSR_CODE")
            return "<EXPLINESTREE><KFSR_CODE VALUE=\"0100\"/><KFSR_CODE VALUE=\"0102\" PARENT=\"0100\"/>"
                   "<KFSR_CODE VALUE=\"0104\" PARENT=\"0100\"/></EXPLINESTREE>";
        return "<EXPLINESTREE/>";
    });
    TTestEditor* e = Make("MODE=PLAN");
    EXPECT_FALSE(e->BudgetCommited());
    e->Show();
    e->GroupTree->ExpandNode(e->GroupTree->FirstNode());
    e->GroupTree->ExpandNode(Node(*e, 1, "2"));
    e->GroupTree->SelectNode(Node(*e, 2, "0100"));
    const auto fetch = LastFetch("EXPBUDGETLINES");
    // Here 0100 is a real code and counts itself, so there are three nodes and the upper keys come
    // three times. The dummy group of the same name in the test before gave only two.
    EXPECT_EQ(fetch.Params.at("BUDGET_ID"), "77,77,77");
    EXPECT_EQ(fetch.Params.at("ESTIMATE_ID_LIST"), "2,2,2");
    EXPECT_EQ(fetch.Params.at("KFSR_CODE_LIST"), "0100,0102,0104");
}

TEST_F(EditorLoadTest, TheFilterGoesToTheTreeAndToTheCategoriesBelowTheSelectedNode) {
    TTestEditor* e = Make("MODE=PLAN,FILTERED=1");
    EXPECT_TRUE(e->FilterButton->Down());
    EXPECT_TRUE(e->FilterPanel->Visible());
    EXPECT_EQ(e->FilterAction->Hint(), "Выключить фильтр");
    e->FilterFrame->edKVR->SetText("244");
    e->FilterFrame->edKVR->Click();  // the frame's change: the filter is applied again
    // Each field of the frame has its entry, an empty one included, and the entries carry the
    // names of the store parameters.
    EXPECT_EQ(e->GetFilter().CommaText(), "KFSR_CODE_LIST=,KVR_CODE_LIST=244");
    e->Show();
    e->GroupTree->ExpandNode(e->GroupTree->FirstNode());
    // LastRequest holds the most recent request, so the tree's request is looked at right after
    // the expansion, before the selection sends others.
    EXPECT_NE(Server().LastRequest().find("<FILTER PARAM_NAME=\"KVR_CODE_LIST\" PARAM_VALUE=\"244\"/>"),
              String::npos)
        << Server().LastRequest();
    e->GroupTree->SelectNode(Node(*e, 1, "2"));
    const auto fetch = LastFetch("EXPBUDGETLINES");
    // The estimate comes from the selected node, while KVR, which lies below it, comes from the
    // filter.
    EXPECT_EQ(fetch.Params.at("ESTIMATE_ID_LIST"), "2");
    EXPECT_EQ(fetch.Params.at("KVR_CODE_LIST"), "244") << "the filter's value below the selected level";
    EXPECT_EQ(fetch.Params.at("KFSR_CODE_LIST"), "");
}

TEST_F(EditorLoadTest, AFilterChangeThatLeavesTheListAsItWasDoesNotRefresh) {
    TTestEditor* e = Make("MODE=PLAN");
    e->Show();
    // The counter is the expected number of fetches: it is raised in the very check where a new
    // fetch is due, and used as it is where none may come.
    Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    e->FilterButton->SetDown(true);
    // The list goes from no entries to two empty ones. That counts as a change although it filters
    // nothing out, so the lines are loaded again.
    e->FilterActionExecute(e->FilterButton);
    EXPECT_TRUE(e->Filtered());
    EXPECT_EQ(e->GetFilter().CommaText(), "KFSR_CODE_LIST=,KVR_CODE_LIST=")
        << "an entry per field of the frame";
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), ++fetches) << "the list changed: refreshed";
    // The button is still down, and the action follows its state instead of toggling, so filtering
    // stays on with the same list.
    e->FilterActionExecute(e->FilterButton);
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), fetches) << "the same list: no refresh";
    e->FilterFrame->edKFSR->SetText("0102");
    e->FilterFrame->edKFSR->Click();
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), ++fetches);
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("KFSR_CODE_LIST"), "0102");
    e->FilterButton->SetDown(false);
    e->FilterActionExecute(e->FilterButton);
    EXPECT_EQ(e->GetFilter().Count(), 0) << "filtering off: an empty list";
    // The fetch before this one carried 0102, so the empty value shows that switching off has
    // loaded the lines again.
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("KFSR_CODE_LIST"), "");
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("NOT_NULL"), "");
    EXPECT_EQ(e->FilterAction->Hint(), "Включить фильтр");
    EXPECT_FALSE(e->FilterPanel->Visible());
}

TEST_F(EditorLoadTest, BelowTheAutoLoadLevelTheLinkLoadsOnClick) {
    TTestEditor* e = Make("MODE=PLAN");
    // The budget is level 0 and an estimate level 1, both under 2, so neither selection below may
    // load by itself.
    e->EditorSetup()->SetAutoLoadLevel(2);
    e->Show();
    EXPECT_FALSE(e->GetIsOpen()) << "the budget is level 0";
    e->GroupTree->ExpandNode(e->GroupTree->FirstNode());
    e->GroupTree->SelectNode(Node(*e, 1, "2"));
    EXPECT_FALSE(e->GetIsOpen());
    EXPECT_TRUE(e->lblRefreshLink->Visible());
    EXPECT_EQ(e->lblRefreshLink->Caption(), "Запросить данные");
    // The totals row goes with loaded lines: none here, one after a load.
    EXPECT_EQ(e->Grid->FooterRowCount(), 0);
    // The link loads the node that is selected now, whatever its level, hence estimate 2 in the
    // fetch.
    e->lblRefreshLink->Click();
    EXPECT_TRUE(e->GetIsOpen());
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("ESTIMATE_ID_LIST"), "2");
}

TEST_F(EditorLoadTest, NoNodeSelectedTakesEveryCategoryFromTheFilterTheBudgetToo) {
    TTestEditor* e = Make("MODE=PLAN");
    // Called directly without showing the form: the empty list of keys means that no node is
    // selected, so every level counts as below the selection.
    e->SetDataStoreParams({}, &e->GetFilter());
    EXPECT_EQ(e->strBudget->Params().ParamByName("BUDGET_ID").AsString(), "");
    // The entry is named after the store parameter, which for the budget of a single-budget editor
    // is BUDGET_ID without _LIST.
    e->GetFilter().Add("BUDGET_ID=78");
    e->SetDataStoreParams({}, &e->GetFilter());
    EXPECT_EQ(e->strBudget->Params().ParamByName("BUDGET_ID").AsString(), "78");
    EXPECT_EQ(e->strDocs->Params().ParamByName("BUDGET_ID").AsString(), "78");
}

TEST_F(EditorLoadTest, ACategoryWithoutAStoreParameterStopsTheLoad) {
    TTestEditor* e = Make("MODE=PLAN");
    // The list is copied, extended and set back, so the real categories keep their parameters and
    // only the added one has none.
    qv::TQvCategories offered = e->GroupTree->Categories();
    offered.Add("NOSUCH_CODE", "x", 0, 0);
    e->EditorSetup()->SetAvailableCategories(offered);
    try {
        e->SetDataStoreParams({"77"}, &e->GetFilter());
        // Reached only if nothing was thrown. The try block is there because the message is
        // checked, which EXPECT_THROW cannot do.
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& ex) {
        EXPECT_EQ(ex.Message(), "Parameter \"NOSUCH_CODE\" not found.");
    }
    // The error reaches the caller of Show. The parameters are filled before the lines are
    // fetched, so the failure leaves the editor closed and the server unasked.
    EXPECT_THROW(e->Show(), rtl::Exception);
    EXPECT_FALSE(e->GetIsOpen());
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), 0);
}

TEST_F(EditorLoadTest, RefreshKeepsTheNodeAndLoadsAgain) {
    TTestEditor* e = Make("MODE=PLAN");
    e->Show();
    e->GroupTree->ExpandNode(e->GroupTree->FirstNode());
    e->GroupTree->SelectNode(Node(*e, 1, "3"));
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    e->actRefresh->Execute();
    // Exactly one fetch: a refresh that went through the budget node before returning to estimate
    // 3 would load twice.
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), fetches + 1);
    // The node is asked for again after the refresh and compared by key, so the test does not rely
    // on the node object itself surviving.
    ASSERT_NE(e->GroupTree->SelectedNode(), nullptr);
    EXPECT_EQ(e->GroupTree->SelectedNode()->Key(), "3");
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("ESTIMATE_ID_LIST"), "3");
}

TEST_F(EditorLoadTest, TheBudgetColumnShowsTheBudgetsCaption) {
    TTestEditor* e = Make("MODE=PLAN");
    e->Show();
    e->cds->First();
    // The display text replaces the key 77 by the caption from the tree, while the edit text stays
    // empty.
    EXPECT_EQ(e->cdsBUDGET_ID->DisplayText(), "Бюджет района");
    EXPECT_EQ(e->cdsBUDGET_ID->Text(), "") << "nothing to edit";
}

}  // namespace
