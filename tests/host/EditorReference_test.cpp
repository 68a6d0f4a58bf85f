// The budget-line editor as a reference (its IReferenceHandler answers, Select and
// CheckIfNeedToSelect, the pick-list buttons) and the code change of a line through the host's code
// changer.
#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Reference.h"
#include "sorpack/SysDM.h"

namespace {

using editortest::TTestEditor;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

class TCodeEditor : public TTestEditor {
public:
    explicit TCodeEditor(vcl::TComponent* AOwner) : TTestEditor(AOwner) {}
    // This name is what the host is asked to create; the test of the code changer finds it again
    // as the first argument of CreateObject.
    String CodeChangeObjectName() override { return "BudgetCodeChanger"; }
    // The line handed to the code changer gets a mark of the descendant.
    void SetChangeCodeParams(const xml::TXMLElement& Element) override { Element.SetAttribute("MARK", "1"); }
};

class EditorReferenceTest : public editortest::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
        Lines().AddRow(Line(1, 2, "0102", "121", "100.10", "5"));
        Lines().AddRow(Line(345, 2, "0104", "244", "7"));
        Lines().AddRow(Line(6, 3, "0702", "611", "1"));
    }
    TCodeEditor* MakeEditor(const String& Params, const std::function<void(TCodeEditor&)>& Prepare = {}) {
        auto* editor = vcl::Create<TCodeEditor>(vcl::Application);
        // Runs before InitEditor so that the reference flag is known when the form is first shown,
        // as that decides whether a pick list loads by itself.
        if (Prepare) Prepare(*editor);
        editor->InitEditor(Host, Params);
        editor->Show();
        return editor;
    }
    static void GrantChangeCodes() {
        ril::TNDataStore& abilities = *sor::SysDM->UserAbilities;
        // The row starts as Null in every field, with one slot for each field of the store, and
        // then gets just the ability's name. The store belongs to the shared SysDM, so the grant
        // is not tied to one editor.
        ril::TNRowItems row(static_cast<std::size_t>(abilities.FieldCount()), rtl::Null());
        row[static_cast<std::size_t>(abilities.FieldIndexByName("NAME"))] =
            Variant(mub2::cAllowChangeBudgetCode);
        abilities.AddRow(row);
    }
    // Joins the keys from the root down to the selected node, for example 77/2/0102 for a code
    // under an estimate; the root alone gives 77.
    static String SelectedPath(mub2::TStdBudgetEditorForm& E) {
        String path;
        for (const String& key : E.GroupTree->GetNodeFullKey(E.GroupTree->SelectedNode()))
            path += (path.empty() ? "" : "/") + key;
        return path;
    }
};

TEST_F(EditorReferenceTest, SelectMovesTheTreeThenLocatesTheLineByTheValuesGiven) {
    struct TCase {
        const char* What;
        const char* Names;
        std::vector<Variant> Values;
        bool Result;
        const char* Path;  // the selected node afterwards
        Integer Line;      // the current line afterwards, 0 for none
    };
    const TCase cases[] = {
        {"a code with dots is the tree's key and the line's code",
         "ESTIMATE_ID;KFSR_CODE",
         {Variant(Integer(2)), Variant("1.02")},
         true,
         "77/2/0102",
         1},
        {"an empty value ends the path and is left out of the row",
         "ESTIMATE_ID;KFSR_CODE",
         {Variant(""), Variant("0104")},
         true,
         "77",
         345},
        {"a node the tree has not",
         "ESTIMATE_ID;KFSR_CODE",
         {Variant(Integer(9)), Variant("0104")},
         false,
         "77",
         0},
        {"no line of these values",
         "ESTIMATE_ID;KVR_CODE",
         {Variant(Integer(3)), Variant("999")},
         false,
         "77/3",
         0},
        {"BUDGET_ID named without a value takes the session's",
         "BUDGET_ID;KFSR_CODE",
         {Variant(""), Variant("0702")},
         true,
         "77",
         6},
        {"more values than names", "KFSR_CODE", {Variant("0104"), Variant("x")}, true, "77", 345},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TCodeEditor* e = MakeEditor("MODE=PLAN");
        // Closing the dataset first means that Select has to load the lines itself, and it makes
        // the case of the missing node meaningful: the dataset must then still be closed.
        e->cds->Close();
        EXPECT_EQ(e->Select(c.Names, rtl::VarArrayOf(c.Values)), c.Result);
        EXPECT_EQ(SelectedPath(*e), c.Path);
        // Three outcomes are told apart. A found line is checked by its ID. A failure at the root
        // means the tree could not move, so nothing was loaded. A failure at 77/3 means the tree
        // did move but no line there has code 999, and for that the path is enough.
        if (c.Line) {
            EXPECT_EQ(e->GetID(), c.Line);
        } else if (!c.Result && String(c.Path) == "77") {
            EXPECT_FALSE(e->cds->Active()) << "the tree could not be moved: nothing loads";
        }
        e->Free();
    }
}

TEST_F(EditorReferenceTest, FewerValuesThanNamesAreRefused) {
    TCodeEditor* e = MakeEditor("MODE=PLAN");
    try {
        // Two names and one value: the opposite case, a surplus value, is accepted. A try block is
        // used because the message is compared too, not just the type.
        e->Select("KFSR_CODE;KCSR_CODE", rtl::VarArrayOf({Variant("0102")}));
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), "Insufficient field values array.");
    }
}

TEST_F(EditorReferenceTest, CheckIfNeedToSelectPassesEveryKeyFieldAndDoesNothingWithoutAValue) {
    TCodeEditor* e = MakeEditor("MODE=PLAN");
    rtl::TStringList params;
    // Neither name is a key field, so there is nothing to select by and the tree must stay where
    // it was.
    params.SetCommaText("MODE=PLAN,OTHER=1");
    e->cds->First();
    e->CheckIfNeedToSelect(params);
    EXPECT_EQ(SelectedPath(*e), "77") << "no key field named: nothing moves";
    // One key field is enough, and its dots are dropped as in Select: 07.02 finds the line with
    // code 0702, which is ID 6.
    params.SetCommaText("KFSR_CODE=07.02");
    e->CheckIfNeedToSelect(params);
    EXPECT_EQ(e->GetID(), 6);
    // In multi-budget mode BUDGET_ID is a key field: it is named once.
    TCodeEditor* multi = MakeEditor("MODE=PLAN,MULTIBUDGET=1");
    params.SetCommaText("BUDGET_ID=77,KFSR_CODE=0104");
    multi->CheckIfNeedToSelect(params);
    // Asserted first, because GetID has a meaning only with a loaded list and a current line.
    ASSERT_TRUE(multi->cds->Active());
    EXPECT_EQ(multi->GetID(), 345);
}

TEST_F(EditorReferenceTest, TheFieldsAreTheShownStoresAndTheValuesTheCurrentLines) {
    TCodeEditor* e = MakeEditor("MODE=PLAN");
    // The beginning of the list and the run of amounts are compared, not the whole text, so other
    // fields may be added between them. The order counts, because callers match names to values by
    // position.
    const String names = e->GetFieldNames();
    EXPECT_TRUE(rtl::StartsStr("ID;VERSION;BUDGET_ID;ANAL_KIND;ESTIMATE_ID;", names)) << names;
    EXPECT_NE(names.find(";Q1_AMT;Q2_AMT;DQ1_AMT;DQ2_AMT"), String::npos) << names;
    ASSERT_TRUE(e->cds->Locate("ID", Variant(Integer(345)), {}));
    // One name gives the bare value, several give an array in the order of the names. A caller
    // that always expects an array would fail on a single field.
    EXPECT_EQ(rtl::VarToStr(e->GetFieldValues("KFSR_CODE")), "0104");
    const Variant both = e->GetFieldValues("ID;KVR_CODE");
    ASSERT_TRUE(rtl::VarIsArray(both));
    EXPECT_EQ(testkit::FakeHostValueText(both), "[\"345\", \"244\"]");
    // With the list closed there is no current line, and the answer is Null, not an error or an
    // empty array.
    e->SetIsOpen(false);
    EXPECT_TRUE(e->GetFieldValues("ID").IsNull());
}

TEST_F(EditorReferenceTest, ThePickListChoosesOnlyWhenItMayAndClosesWithOK) {
    TCodeEditor* e = MakeEditor("MODE=PLAN", [](TCodeEditor& t) { t.SetReference(true); });
    EXPECT_TRUE(e->cds->Active()) << "a pick list loads at its first showing";
    e->actReferenceSelect->Update();
    EXPECT_TRUE(e->actReferenceSelect->Enabled());
    // The flag is changed on a shown editor, so the action has to read it afresh at its next
    // Update. It is switched off again below, or the final choice could not run.
    e->SetRefReadOnly(true);
    EXPECT_TRUE(e->GetIsRefReadOnly());
    e->actReferenceSelect->Update();
    EXPECT_FALSE(e->actReferenceSelect->Enabled());
    e->SetRefReadOnly(false);
    e->SetRefMultiSelect(true);
    EXPECT_TRUE(e->GetIsRefMultiSelect());
    e->actReferenceCancelUpdate(e->actCancel);
    EXPECT_TRUE(e->actCancel->Enabled());
    // The VCL refuses to show a visible form modally, and MakeEditor has already shown this one.
    e->Hide();
    // The callback plays the user while the form is modal. It returns the ModalResult that the
    // select action itself has set, so mrOk proves that the action closes the list with OK.
    UI().AnswerModal([&](vcl::TCustomForm&) {
        e->actReferenceSelect->Execute();
        return e->ModalResult();
    });
    EXPECT_EQ(e->ShowModal(), vcl::mrOk);
    // An editor is no pick list: nothing to choose.
    TCodeEditor* editor = MakeEditor("MODE=PLAN");
    editor->actReferenceSelect->Update();
    EXPECT_FALSE(editor->actReferenceSelect->Enabled());
    editor->actReferenceCancelUpdate(editor->actCancel);
    EXPECT_FALSE(editor->actCancel->Enabled());
}

TEST_F(EditorReferenceTest, CodeChangeIsOfferedOnlyForASavedLineOfOneBudgetWithTheAbility) {
    struct TCase {
        const char* What;
        bool Ability;
        const char* Params;
        bool Group;
        bool Pending;
        Integer Line;  // 0: a line only in documents
        bool Enabled;
    };
    // This line has no saved counterpart, so it gets a temporary negative ID. It serves the last
    // case, where there is no stored line whose code could be changed.
    Docs().AddRow(Line(20, 2, "0113", "244", "5"));
    // The first case meets every condition and the others each break one of them, so a wrong
    // result points to the condition that is not checked.
    const TCase cases[] = {
        {"a saved line with the ability", true, "MODE=PLAN", false, false, 345, true},
        {"without the ability", false, "MODE=PLAN", false, false, 345, false},
        {"multi-budget", true, "MODE=PLAN,MULTIBUDGET=1", false, false, 345, false},
        {"group mode", true, "MODE=PLAN", true, false, 345, false},
        {"pending changes", true, "MODE=PLAN", false, true, 345, false},
        {"a new line", true, "MODE=PLAN", false, false, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The abilities are shared by all editors and outlast a case. Without clearing them, the
        // case without the ability would still have the grant of the one before.
        sor::SysDM->UserAbilities->Clear();
        if (c.Ability) GrantChangeCodes();
        TCodeEditor* e = MakeEditor(c.Params);
        // Not every mode is sure to have loaded its lines on being shown, and the search for a
        // line below needs them.
        if (!e->cds->Active()) e->LoadLines();
        if (c.Line) {
            ASSERT_TRUE(e->cds->Locate("ID", Variant(c.Line), {}));
        } else {
            e->cds->First();
            ASSERT_LT(e->GetID(), 0) << "the line only in documents comes first";
        }
        // Group mode and the pending flag are set after the line has been made current, so the
        // cases differ in the condition alone and not in the line they are asked about.
        e->EditorSetup()->SetGroupMode(c.Group);
        if (c.Pending) e->SetBudgetLinesChanged(true);
        e->ChangeCodesAction->Update();
        EXPECT_EQ(e->ChangeCodesAction->Enabled(), c.Enabled);
        Kernel().ClearLog();
        if (!c.Enabled) {
            EXPECT_THROW(e->ChangeCodesActionExecute(e->ChangeCodesAction), rtl::EAbort)
                << "the guard holds when the action runs, not only in its update";
            EXPECT_TRUE(Kernel().Log().empty());
        }
        // The flag is taken back so that the editor is freed without pending changes.
        e->SetBudgetLinesChanged(false);
        e->Free();
    }
}

TEST_F(EditorReferenceTest, TheCodeChangerIsMadeWithTheLineOnceAndNotifiedAfterwards) {
    GrantChangeCodes();
    TCodeEditor* e = MakeEditor("MODE=PLAN");
    ASSERT_TRUE(e->cds->Locate("ID", Variant(Integer(345)), {}));
    Kernel().ClearLog();
    e->ChangeCodesActionExecute(e->ChangeCodesAction);
    const std::vector<String> log = Kernel().Log();
    // The exact count matters as much as the entries: with a new code changer the calls end at
    // Show. Entry 2 is compared by its beginning only, as the whole line would tie the test to
    // every field of the store.
    ASSERT_EQ(log.size(), 4u);
    // The search is made among the editor's own children, not in the kernel, so another editor's
    // code changer is not picked up by mistake.
    EXPECT_EQ(log[0], "\\EXPBUDGETEDITOR.FindChild(\"LineCodeChanger\") -> nil");
    EXPECT_EQ(log[1],
              "kernel.CreateObject(\"BudgetCodeChanger\", \\EXPBUDGETEDITOR, \"LineCodeChanger\", \"\") -> "
              "\\EXPBUDGETEDITOR\\LineCodeChanger");
    EXPECT_TRUE(rtl::StartsStr("\\EXPBUDGETEDITOR\\LineCodeChanger.SetXMLData(\"<BUDGLINE ID=", log[2]))
        << log[2];
    EXPECT_EQ(log[3], "\\EXPBUDGETEDITOR\\LineCodeChanger.Show()") << "a new code changer gets no caller";
    const auto changer = Kernel().Find("\\EXPBUDGETEDITOR\\LineCodeChanger");
    const xml::TXMLDocument line = xml::TXMLDocument::Parse(changer->XMLData());
    EXPECT_EQ(line.DocumentElement().TagName(), "BUDGLINE");
    EXPECT_EQ(line.DocumentElement().GetAttribute("ID"), "345");
    EXPECT_EQ(line.DocumentElement().GetAttribute("KFSR_CODE"), "0104");
    EXPECT_EQ(line.DocumentElement().GetAttribute("Q1_AMT"), "7");
    EXPECT_EQ(line.DocumentElement().GetAttribute("MARK"), "1") << "SetChangeCodeParams had the line";
    Kernel().ClearLog();
    e->ChangeCodesActionExecute(e->ChangeCodesAction);
    // The open code changer is found again and gets no new line, only a notification before it is
    // shown. The caller is set on this path alone, which is the difference from the first call.
    EXPECT_EQ(Kernel().Log(),
              (std::vector<String>{
                  "\\EXPBUDGETEDITOR.FindChild(\"LineCodeChanger\") -> \\EXPBUDGETEDITOR\\LineCodeChanger",
                  "\\EXPBUDGETEDITOR\\LineCodeChanger.Notify(\\EXPBUDGETEDITOR\\LineCodeChanger, 4, \"\")",
                  "\\EXPBUDGETEDITOR\\LineCodeChanger.Show()",
                  "\\EXPBUDGETEDITOR\\LineCodeChanger.SetCaller(\\EXPBUDGETEDITOR)",
              }));
}

TEST_F(EditorReferenceTest, TheBaseNamesNoCodeChangerAndTheHostsEditorDoes) {
    GrantChangeCodes();
    // This editor is the plain TTestEditor, not TCodeEditor, whose own override of the name would
    // hide what is tested here.
    TTestEditor* e = Make("MODE=PLAN");
    e->Show();
    ASSERT_TRUE(e->cds->Locate("ID", Variant(Integer(345)), {}));
    // The qualified name bypasses the virtual call, so the base's own method runs although the
    // object is of a descendant class. The unqualified call below goes to the override.
    EXPECT_THROW(e->mub2::TStdBudgetEditorForm::CodeChangeObjectName(), rtl::EAbstractError)
        << "the base names no code changer";
    EXPECT_EQ(e->CodeChangeObjectName(), "BudgetCodeChanger") << "the host's editor does";
}

}  // namespace
