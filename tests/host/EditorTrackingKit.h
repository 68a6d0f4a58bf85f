// The budget-line editor with lines loaded, for the tests of change tracking, line-editor answers
// and the save task: the host's expense editor over the scripted server with three lines of budget 77
// and one line made only of documents' amounts, the save task's element names of the host's editor,
// and line-editor objects as the form would open them.
#pragma once

#include "EditorTestKit.h"
#include "rilpack/Utils.h"

namespace editortest {

// A plan term of the loaded expense module: its number, start (the server's date text) and caption.
inline void AddPlanTerm(mub2::TExpenseDM& DM, Integer Term, const String& Start, const String& Caption) {
    ril::TNDataStore& store = *DM.PlanTerm;
    ril::TNRowItems items(static_cast<std::size_t>(store.FieldCount()), rtl::Null());
    auto set = [&](const char* Field, const rtl::Variant& Value) {
        const Integer f = store.FieldIndexByName(Field);
        items[static_cast<std::size_t>(f)] = store.ConvertValue(f, Value);
    };
    set("ID", rtl::Variant(Int64(100 + store.RowCount())));
    set("VERSION", rtl::Variant(Int64(1)));
    set("BUDGET_ID", rtl::Variant(cBudget));
    set("TERM", rtl::Variant(Int64(Term)));
    set("TERM_START", rtl::VarFromDateTime(ril::NStringToDateTime(Start)));
    set("CAPTION", rtl::Variant(Caption));
    store.AddRow(items);
}

// The kit's lines provider has the quarters Q1 and Q2 only: a plan editor of it names them as its
// amount fields.
class TQuarterEditor : public TTestEditor {
public:
    explicit TQuarterEditor(vcl::TComponent* AOwner) : TTestEditor(AOwner) {
        FCustomAmtFields = "Q1_AMT,Q2_AMT";
    }
};

class EditingTest : public EditorTest {
public:
    // An editor made as the host makes it; a plan editor with the amounts Q1_AMT and Q2_AMT.
    TTestEditor* MakeEditing(const String& Params, const std::function<void(TTestEditor&)>& Prepare = {}) {
        TTestEditor* editor = rtl::Pos("MODE=PLAN", Params) > 0
                                  ? vcl::Create<TQuarterEditor>(vcl::Application)
                                  : vcl::Create<TTestEditor>(vcl::Application);
        if (Prepare) Prepare(*editor);
        editor->InitEditor(Host, Params);
        return editor;
    }
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
        Lines().AddRow(Line(1, 2, "0102", "121", "100", "5"));
        Lines().AddRow(Line(2, 2, "0104", "244", "7"));
        Lines().AddRow(Line(3, 3, "0702", "611", "1000"));
        Docs().AddRow(Line(12, 2, "0113", "244", "30000"));
    }
    // An editor shown with its lines loaded; the amount fields have the amount text setter, as the
    // grid gives them to editable amount columns.
    TTestEditor* Open(const String& Params = "MODE=PLAN",
                      const std::function<void(TTestEditor&)>& Prepare = {}) {
        return Shown(MakeEditing(Params, Prepare));
    }
    // The editor shown as Open shows it.
    template <typename TEditor>
    static TEditor* Shown(TEditor* e) {
        e->Show();
        EXPECT_TRUE(e->GetIsOpen());
        for (Integer i = 0; i < e->cds->FieldCount(); ++i) {
            vcl::TField* f = e->cds->Fields()[i];
            if (rtl::Pos("_AMT", f->FieldName()) > 0)
                f->OnSetText = vcl::Method(static_cast<mub2::TStdBudgetEditorForm*>(e),
                                           &mub2::TStdBudgetEditorForm::cdsQ_AMTSetText);
        }
        return e;
    }
    // Positions the editor on the line with that ID.
    static void Go(mub2::TStdBudgetEditorForm& E, Int64 Id) {
        ASSERT_TRUE(E.cds->Locate("ID", rtl::Variant(Id), {})) << "no line " << Id;
    }
    // The shown lines' IDs (temporary ones as "new").
    static std::vector<String> Ids(mub2::TStdBudgetEditorForm& E) {
        std::vector<String> ids;
        for (E.cds->First(); !E.cds->Eof(); E.cds->Next()) {
            const Int64 id = E.cds->FieldByName("ID")->AsLargeInt();
            ids.push_back(id < 0 ? String("new") : rtl::IntToStr(id));
        }
        return ids;
    }
    static String Text(mub2::TStdBudgetEditorForm& E, Int64 Id, const String& Field) {
        Go(E, Id);
        return E.cds->FieldByName(Field)->AsString();
    }
    // Line 5 of estimate 3 (KFSR 0801, KVR 611) with a forecast amount of the term and Q1 = 1.
    void ForecastLine(Integer Term, const String& Amount) {
        Lines().AddRow({{"ID", "5"},
                        {"VERSION", "1"},
                        {"BUDGET_ID", "77"},
                        {"ESTIMATE_ID", "3"},
                        {"RECIPIENT_ID", "0"},
                        {"KFSR_CODE", "0801"},
                        {"KVR_CODE", "611"},
                        {"Q1_AMT", "1"},
                        {"PLAN_AMT" + rtl::IntToStr(Term), Amount}});
    }
    // A line-editor object of the editor, registered as one the form opened.
    std::shared_ptr<testkit::FakeClientObject> LineEditor(mub2::TStdBudgetEditorForm& E, const String& Name,
                                                          const String& XML) {
        auto obj = Kernel().Register("\\EXPBUDGETEDITOR\\" + Name, "LineEditor");
        obj->SetXMLData(XML);
        E.RegisterLineEditor(obj);
        return obj;
    }
    static String EditName(mub2::TStdBudgetEditorForm& E, Int64 Id) {
        EXPECT_TRUE(E.cds->Locate("ID", rtl::Variant(Id), {}));
        return E.ObjName() + "_Edit_" + rtl::IntToStr(E.cds->GetRowID());
    }
    static void Answer(mub2::TStdBudgetEditorForm& E, const hostapi::IClientObjectPtr& Sender) {
        bool processed = false;
        E.NotifyEvent(Sender, 0, rtl::Variant(Sender->GetXMLData()), processed);
    }
    // The key attributes of a line of budget 77 as a line editor answers them.
    static String LineXML(Int64 Estimate, const String& Kfsr, const String& Kvr, const String& Amounts) {
        return "<LINE ESTIMATE_ID=\"" + rtl::IntToStr(Estimate) + "\" RECIPIENT_ID=\"0\" KFSR_CODE=\"" +
               Kfsr + "\" KVR_CODE=\"" + Kvr + "\" " + Amounts + "/>";
    }
};

}  // namespace editortest
