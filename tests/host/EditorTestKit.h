// The host's expense budget editor over the scripted server and the fake host: the package's
// modules loaded from rows the test gives (a small line profile, two code types, two budgets,
// estimates, the lines provider's columns), and editors made as the host makes them.
//
// The profile EXPENSE_LINE of the kit: ESTIMATE (ESTIMATE_ID, a reference), RECIPIENT
// (RECIPIENT_ID, a reference), KFSR (KFSR_CODE, code, mask 99.99) and KVR (KVR_CODE, code, mask
// 999). The lines provider EXPBUDGETLINES has the columns Q1_AMT, Q2_AMT (visible) and DQ1_AMT,
// DQ2_AMT (their changes).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "mub2host/ExpBudgetEditor_Form.h"
#include "sorpack/StdEditorSetup_Form.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"

namespace editortest {

using expensetest::cBudget;
using expensetest::cFinYear;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using TRow = testkit::ScriptedServer::TTable::TRow;

// The editor with the descendant's flags a test chooses.
class TTestEditor : public mub2host::TExpBudgetEditorForm {
public:
    explicit TTestEditor(vcl::TComponent* AOwner) : mub2host::TExpBudgetEditorForm(AOwner) {}
    void SetViewer(bool Value) { FIsViewer = Value; }
    void SetReference(bool Value) { FIsReference = Value; }
    void DropAdapter() { FAdapter.reset(); }
    const String& ProfileName() const { return FProfile; }
    rtl::TStringList* AmtFields() { return GetAmtFields(); }
};

class EditorTest : public expensetest::ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        testkit::ServeCodeTypes(Server(), {{"KFSR", "99.99"}, {"KVR", "999"}}, rtl::IntToStr(cBudget));
        AddRow("BUDGET", cBudget, {{"CAPTION", "Бюджет района"}, {"FINYEAR", rtl::IntToStr(cFinYear)}});
        AddRow("BUDGET", 78, {{"CAPTION", "Бюджет поселения"}, {"FINYEAR", rtl::IntToStr(cFinYear)}});
        AddRow("ESTIMATE", 2, {{"BUDGET_ID", rtl::IntToStr(cBudget)}, {"CAPTION", "Администрация"}});
        AddRow("ESTIMATE", 3, {{"BUDGET_ID", rtl::IntToStr(cBudget)}, {"CAPTION", "Управление образования"}});
        Server().Provider("BUDGET.PROFILE").AddRow({{"NAME", "EXPENSE_LINE"}});
        auto& coords = Server().Provider("BUDGET.PROFILECOORDINATE");
        const char* const rows[][4] = {{"ESTIMATE", "ESTIMATE_ID", "2", "Бланк расходов"},
                                       {"RECIPIENT", "RECIPIENT_ID", "2", "Получатель"},
                                       {"KFSR", "KFSR_CODE", "1", "КФСР"},
                                       {"KVR", "KVR_CODE", "1", "КВР"}};
        Integer order = 0;
        for (const auto& r : rows)
            coords.AddRow({{"PROFILE_NAME", "EXPENSE_LINE"},
                           {"NAME", r[0]},
                           {"FIELD_NAME", r[1]},
                           {"TYPE", r[2]},
                           {"ORDER", rtl::IntToStr(++order)},
                           {"CAPTION", r[3]},
                           {"REFERENCE", r[0]}});
        ProviderParams("EXPBUDGETLINES", "expbudgetlines.columns");
        SysParam("expbudgetlines.columns",
                 "<COLUMNS><COL NAME=\"Q1_AMT\" CAPTION=\"I квартал\" VISIBLE=\"1\"/>"
                 "<COL NAME=\"Q2_AMT\" CAPTION=\"II квартал\" VISIBLE=\"1\"/>"
                 "<COL NAME=\"DQ1_AMT\" CAPTION=\"I квартал (изм)\" VISIBLE=\"1\"/>"
                 "<COL NAME=\"DQ2_AMT\" CAPTION=\"II квартал (изм)\" VISIBLE=\"1\"/></COLUMNS>");
        Server().On("BUDGLOG", "check_budget_voted", "<BUDGLOG voted=\"yes\"/>");
        Lines();
        Docs();
        Docs("PROG");
        Load();
        Host = Kernel().Register("\\EXPBUDGETEDITOR", "ExpBudgetEditor");
    }

    testkit::ScriptedServer::TTable& Lines() { return Server().Provider("EXPBUDGETLINES"); }
    testkit::ScriptedServer::TTable& Docs(const String& Suffix = "") {
        return Server().Provider("EXPBUDGETLINESDOCS" + Suffix);
    }
    // A line (or a documents' row) of budget 77: ID, estimate, KFSR, KVR, then Q1, Q2.
    static TRow Line(Int64 Id, Int64 Estimate, const String& Kfsr, const String& Kvr, const String& Q1,
                     const String& Q2 = "") {
        TRow row = {{"ID", rtl::IntToStr(Id)},
                    {"VERSION", "1"},
                    {"BUDGET_ID", rtl::IntToStr(cBudget)},
                    {"ESTIMATE_ID", rtl::IntToStr(Estimate)},
                    {"RECIPIENT_ID", "0"},
                    {"KFSR_CODE", Kfsr},
                    {"KVR_CODE", Kvr}};
        if (!Q1.empty()) row.emplace_back("Q1_AMT", Q1);
        if (!Q2.empty()) row.emplace_back("Q2_AMT", Q2);
        return row;
    }
    // Answers the tree's get_children of a category with the text, without limit.
    void TreeAnswer(const String& Category, const String& Answer) {
        Server().On("EXPLINESTREE", "get_children", [Category, Answer](const xml::TXMLElement& Request) {
            if (Request.GetAttribute("GET_CATEGORY") != Category)
                throw std::runtime_error("not this category");
            return Answer;
        });
    }
    // The tree's usual answers: estimates 2 and 3; below estimate 2 the dummy group 0100 of 0102 and
    // 0104, and 0409; below any KFSR node the KVR codes 121 and 244.
    void ServeTree() {
        Server().On("EXPLINESTREE", "get_children", [](const xml::TXMLElement& Request) -> String {
            const String category = Request.GetAttribute("GET_CATEGORY");
            if (category == "ESTIMATE_ID")
                return "<EXPLINESTREE><ESTIMATE_ID VALUE=\"2\"/><ESTIMATE_ID VALUE=\"3\"/></EXPLINESTREE>";
            if (category == "KFSR_CODE")
                return Request.GetAttribute("ESTIMATE_ID") == "2"
                           ? "<EXPLINESTREE><KFSR_CODE VALUE=\"0102\" PARENT=\"0100\"/>"
                             "<KFSR_CODE VALUE=\"0104\" PARENT=\"0100\"/><KFSR_CODE VALUE=\"0409\" "
                             "PARENT=\"0\"/>"
                             "<KFSR_CODE VALUE=\"0100\" PARENT=\"0\" DUMMY=\"1\"/></EXPLINESTREE>"
                           : "<EXPLINESTREE/>";
            if (category == "KVR_CODE")
                return "<EXPLINESTREE><KVR_CODE VALUE=\"121\"/><KVR_CODE VALUE=\"244\"/></EXPLINESTREE>";
            return "<EXPLINESTREE/>";
        });
    }

    // An editor made as the host makes it: created, prepared by Prepare (flags), initialised with
    // the edit parameters.
    TTestEditor* Make(const String& Params, const std::function<void(TTestEditor&)>& Prepare = {}) {
        auto* editor = vcl::Create<TTestEditor>(vcl::Application);
        if (Prepare) Prepare(*editor);
        editor->InitEditor(Host, Params);
        return editor;
    }

    // The last fetch of the provider.
    testkit::ScriptedServer::TFetchRequest LastFetch(const String& Provider) const {
        testkit::ScriptedServer::TFetchRequest last;
        for (const auto& fetch : Server().Fetches())
            if (fetch.Provider == Provider) last = fetch;
        return last;
    }
    // The node of the editor's tree with that category level and key.
    static qv::TQvCategoryNode* Node(mub2::TStdBudgetEditorForm& Editor, Integer Level, const String& Key) {
        qv::TQvCategoryTree& tree = *Editor.GroupTree;
        for (Integer i = 0; i < tree.Items().Count(); ++i) {
            qv::TQvCategoryNode* node = tree.NodeOf(tree.Items()[i]);
            if (node->Level() == Level && node->Key() == Key) return node;
        }
        return nullptr;
    }

    std::shared_ptr<testkit::FakeClientObject> Host;
};

// The lines of a parameter list, in order.
inline std::vector<rtl::String> ListLines(const rtl::TStringList& List) {
    std::vector<rtl::String> lines;
    for (rtl::Integer i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

// The column of the field is shown (a coordinate's column shows its "_LU" lookup field).
inline bool ColumnVisible(TTestEditor& Editor, const rtl::String& Field) {
    const ril::TNColumn* column = Editor.Grid->ColumnByNameWithoutException(Field);
    return column && column->Visible() && column->ColumnVisible();
}

// Checks the item of that name on a setup page (false when the page has none).
inline bool Check(sor::TSetupListFrame& Page, const rtl::String& Name, bool Value) {
    for (rtl::Integer i = 0; i < Page.List->Count(); ++i)
        if (Page.List->Items()[i] == Name) {
            Page.List->SetChecked(i, Value);
            return true;
        }
    return false;
}

}  // namespace editortest
