/*
 * Runs the budget-line editor inside a host kernel made for the run and writes what it shows.
 * WriteBudgetEditor sets the budget, opens the form, selects the node a path names, and then
 * prints its lines and grid; drill-down, edits and saving follow in that order when the options
 * ask for them. The helpers share the form's data set and its cursor, so each one that needs a
 * certain line locates it again. Whatever happens once the form is being opened, the form is freed
 * and the session's budget put back.
 */
#include "mub2host/EditorScenario.h"

#include <ostream>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "mub2host/Console.h"
#include "mub2host/EditorGridView.h"
#include "mub2host/ExpBudgetEditor_Form.h"
#include "mub2host/HostDocumentList.h"
#include "mub2host/HostLineEditor.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

using mub2::TTermRec;
using qv::TQvCategoryNode;

// The code columns of the lines, with the code type each is formatted by.
struct TCodeColumn {
    const char* Field;
    const char* CodeType;
    const char* Caption;
};
// The order here is the column order: WriteLines takes both the headings and the cells from this
// array, which keeps them aligned.
const TCodeColumn cCodeColumns[] = {
    {"KFSR_CODE", "KFSR", "КФСР"}, {"KCSR_CODE", "KCSR", "КЦСР"}, {"KVR_CODE", "KVR", "КВР"}};
// WriteLines has its quarter headings in a separate list, which must keep this order. The default
// column of a drill-down is also sought in this order.
const char* const cQuarters[] = {"Q1_AMT", "Q2_AMT", "Q3_AMT", "Q4_AMT"};

String ModeText(mub2::TStdEditMode Mode) {
    switch (Mode) {
        case mub2::semPlans:
            return "планы по кварталам";
        case mub2::semProgs:
            return "прогнозы по периодам";
        default:
            return "без режима";
    }
}

// The nodes below Parent (the top nodes for none), with their category children at any depth.
void Candidates(mub2::TStdBudgetEditorForm& Editor, TQvCategoryNode* Parent,
                std::vector<TQvCategoryNode*>& List) {
    qv::TQvCategoryTree& tree = *Editor.GroupTree;
    std::vector<TQvCategoryNode*> level;
    if (Parent) {
        // Expanded before the children are counted, so that any the expansion adds are listed too.
        tree.ExpandNode(Parent);
        for (Integer i = 0; i < Parent->TreeNode()->Count(); ++i)
            level.push_back(tree.NodeOf(Parent->TreeNode()->Item(i)));
    } else {
        for (vcl::TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNextSibling())
            level.push_back(tree.NodeOf(n));
    }
    // Each node comes before its children of the same category, and FindPath takes the first match
    // in this order.
    for (TQvCategoryNode* node : level) {
        List.push_back(node);
        node->GetAllSameCategoryChildren(List);
    }
}

// The node the path names (see the header).
TQvCategoryNode* FindPath(mub2::TStdBudgetEditorForm& Editor, const String& Path) {
    qv::TQvCategoryTree& tree = *Editor.GroupTree;
    rtl::TStringList entries;
    // The path splits at commas and each entry at "=": "ESTIMATE_ID=2,KFSR_CODE=0104" gives two
    // steps, the second sought below the node that the first found. An empty path has no steps.
    entries.SetCommaText(Path);
    TQvCategoryNode* current = nullptr;
    for (Integer i = 0; i < entries.Count(); ++i) {
        const String category = entries.Names(i);
        const String value = entries.ValueFromIndex(i);
        // A category's position in the list is also the level of its nodes, which the search below
        // compares.
        const Integer level = tree.Categories().IndexOf(category);
        if (level < 0)
            throw rtl::Exception("В дереве редактора нет категории «" + category + "» (путь «" + Path + "»)");
        // A path that does not begin at the top begins below the only top node.
        if (!current && level > 0 && tree.Items().GetFirstNode() &&
            !tree.Items().GetFirstNode()->GetNextSibling())
            current = tree.FirstNode();
        std::vector<TQvCategoryNode*> candidates;
        Candidates(Editor, current, candidates);
        TQvCategoryNode* found = nullptr;
        // Level and key must both match, since nodes of different categories may have equal keys.
        for (TQvCategoryNode* node : candidates)
            if (!found && node->Level() == level && node->Key() == value) found = node;
        if (!found)
            throw rtl::Exception("В дереве редактора нет узла " + category + "=" + value + " (путь «" + Path +
                                 "»)");
        current = found;
    }
    // Without any step the result is the tree's first node.
    return current ? current : tree.FirstNode();
}

void WriteTree(mub2::TStdBudgetEditorForm& Editor, std::ostream& Out, Integer Depth) {
    qv::TQvCategoryTree& tree = *Editor.GroupTree;
    TConsoleTable table(
        {{"Узел", caLeft, 0, 1}, {"Категория", caLeft, 16, 1}, {"Ключ", caLeft}, {"Группа", caLeft}});
    // Held in a std::function so that the lambda can call itself through the captured name.
    std::function<void(TQvCategoryNode*)> write = [&](TQvCategoryNode* Node) {
        // Two levels are in play: the tree node's depth sets the indent, while Node->Level() is
        // the category's index. They part where nodes of one category lie inside each other.
        const Integer depth = Node->TreeNode()->Level();
        table.AddRow({rtl::StringOfChar(' ', 2 * depth) + Node->Caption(),
                      tree.Categories()[Node->Level()].Caption, Node->Key(),
                      Node->IsDummy() ? "группа" : ""});
        // The row is already written, so this only stops the descent. With Depth 2 a node of level
        // 0 is expanded (1 < 2) and a node of level 1 is not (2 >= 2). A group is followed down
        // whatever its level.
        if (Node->Level() + 1 >= Depth && !Node->IsDummy()) return;
        tree.ExpandNode(Node);
        for (Integer i = 0; i < Node->TreeNode()->Count(); ++i) write(tree.NodeOf(Node->TreeNode()->Item(i)));
    };
    for (vcl::TTreeNode* n = tree.Items().GetFirstNode(); n; n = n->GetNextSibling()) write(tree.NodeOf(n));
    table.Write(Out);
}

// Walks the editor's own data set to its end, so the current line is lost; callers that need one
// have to locate it afterwards.
void WriteLines(mub2::TStdBudgetEditorForm& Editor, std::ostream& Out) {
    ril::TNDataSet& lines = *Editor.cds;
    std::vector<TConsoleColumn> columns = {{"ID", caRight}};
    for (const TCodeColumn& c : cCodeColumns) columns.push_back({c.Caption, caLeft});
    for (const char* q : {"I кв.", "II кв.", "III кв.", "IV кв."}) columns.push_back({q, caRight});
    // Forecasts: the current term's amount too.
    const String term = Editor.EditorMode() == mub2::semProgs && Editor.CurrTerm() >= 0
                            ? "PLAN_AMT" + rtl::IntToStr(Editor.CurrTerm())
                            : String();
    if (!term.empty()) columns.push_back({"Прогноз " + Editor.GetTermCaption(Editor.CurrTerm()), caRight});
    TConsoleTable table(columns);
    Integer count = 0;
    Integer fromDocuments = 0;
    rtl::Currency total;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        ++count;
        const Int64 id = lines.FieldByName("ID")->AsLargeInt();
        if (id < 0) ++fromDocuments;
        std::vector<String> row = {id < 0 ? String("новая") : rtl::IntToStr(id)};
        for (const TCodeColumn& c : cCodeColumns)
            row.push_back(mub2::GetFormattedCode(c.CodeType, lines.FieldByName(c.Field)->AsString()));
        for (const char* q : cQuarters) {
            const rtl::Currency amount = lines.FieldByName(q)->AsCurrency();
            // The total is the sum of the four quarters over all lines; the forecast amount below
            // is shown but not added.
            total = total + amount;
            row.push_back(FormatAmount(amount));
        }
        if (!term.empty()) row.push_back(FormatAmount(lines.FieldByName(term)->AsCurrency()));
        table.AddRow(std::move(row));
    }
    table.Write(Out);
    WriteParagraph(Out, "Строк: " + rtl::IntToStr(count) + ", из них новых по документам: " +
                            rtl::IntToStr(fromDocuments) + "; всего за год: " + FormatAmount(total) + ".");
    if (fromDocuments > 0)
        WriteNote(Out,
                  "«новая» — строка, которой ещё нет на сервере: её суммы пришли только из документов, "
                  "и до сохранения у неё временный отрицательный ID.");
}

// The line of the shown lines with that ID, its row in strLines; rtl::Exception when there is none.
Integer LineRow(mub2::TStdBudgetEditorForm& Editor, const String& Id) {
    Int64 id = 0;
    if (!rtl::TryStrToInt64(Id, id))
        throw rtl::Exception("Строка редактора называется своим ID, а не «" + Id + "»");
    // The ID is checked against the lines now in the data set, that is, those of the selected
    // node.
    if (!Editor.cds->Active() || !Editor.cds->Locate("ID", rtl::Variant(id), {}))
        throw rtl::Exception("Среди строк узла нет строки с ID " + Id);
    Integer row = -1;
    // The row index is reached through the row ID of the current line, so the Locate above must
    // have succeeded first.
    Editor.strLines->GetByRowID(Editor.cds->GetRowID(), row);
    return row;
}

// The --set and --delete edits (see the header), each checked before the first is made.
void ApplyEdits(mub2::TStdBudgetEditorForm& Editor, std::ostream& Out, const TEditorOptions& Options) {
    struct TSet {
        String Id, Field, Amount;
    };
    std::vector<TSet> sets;
    rtl::TStringList entries;
    entries.SetCommaText(Options.Set);
    // The amounts the editor itself works with; a field is accepted only if it equals the pure
    // name of one of them.
    const rtl::TStringList& amounts = *Editor.GetAmtFields();
    for (Integer i = 0; i < entries.Count(); ++i) {
        const String name = entries.Names(i);
        const Integer colon = rtl::Pos(":", name);
        // For "4:Q3_AMT=50000" the name is "4:Q3_AMT" and the colon is at position 2, counted from
        // 1: substr(0, 1) gives "4" and substr(2) gives "Q3_AMT". Without a colon the field is
        // empty and is left to the check of names below.
        TSet set{colon > 0 ? name.substr(0, static_cast<std::size_t>(colon - 1)) : name,
                 colon > 0 ? name.substr(static_cast<std::size_t>(colon)) : String(),
                 entries.ValueFromIndex(i)};
        // Called only for its exception when the line is not there; the row is looked up again
        // when the edit is made.
        LineRow(Editor, set.Id);
        bool known = false;
        for (Integer a = 0; a < amounts.Count(); ++a)
            known = known || Editor.GetPureAmtName(amounts[a]) == set.Field;
        if (!known)
            throw rtl::Exception("«" + set.Field + "» — не сумма, которую правит редактор (--set " +
                                 entries[i] + ")");
        rtl::Currency amount;
        // Parsed only to reject text that is no amount; the answer below carries the text as it
        // was given.
        if (!rtl::TryStrToCurr(set.Amount, amount))
            throw rtl::Exception("«" + set.Amount + "» — не сумма (--set " + entries[i] + ")");
        sets.push_back(set);
    }
    rtl::TStringList deletes;
    deletes.SetCommaText(Options.Delete);
    // The deletions are checked here too, before any amount is changed, so a wrong ID leaves all
    // lines as they were.
    for (Integer i = 0; i < deletes.Count(); ++i) LineRow(Editor, deletes[i]);

    for (const TSet& set : sets) {
        // Looked up afresh for each edit, since an earlier answer may have changed the rows.
        const Integer row = LineRow(Editor, set.Id);
        xml::TXMLDocument doc;
        const xml::TXMLElement line = doc.AppendChild(doc.CreateElement("LINE"));
        // The answer begins as a copy of the whole row, and the new amount is written last, over
        // the copied one. The other values therefore go back as they were.
        Editor.strLines->GetXMLRowLocal(row, line);
        Editor.MoveAttrMode(line, false);
        line.SetAttribute(set.Field, set.Amount);
        auto editor = std::make_shared<THostLineEditor>(
            Editor.ObjName() + "_Edit_" + rtl::IntToStr(Editor.strLines->GetRowID(row)), line.XML());
        // Registered before it answers, so the form already knows this line editor when the answer
        // comes.
        Editor.RegisterLineEditor(editor);
        editor->Answer(Editor);
        WriteParagraph(
            Out, "Строка " + set.Id + ": " + set.Field + " = " + set.Amount + " (ответ редактора строки).");
    }
    // Deletions come after the amounts: a line named in both is first changed and then removed.
    // The conversion cannot fail here, as LineRow has parsed the same text above.
    for (Integer i = 0; i < deletes.Count(); ++i) {
        Editor.DeleteRow(rtl::StrToInt64(deletes[i]));
        WriteParagraph(Out, "Строка " + deletes[i] + " удалена.");
    }
}

// The editor's properties and its category tree.
void WriteEditorAndTree(TExpBudgetEditorForm& Editor, std::ostream& Out, const TEditorOptions& Options) {
    WriteHeading(Out, "Редактор бюджетных строк: " + Editor.Caption());
    TConsoleTable about({{"Свойство", caLeft}, {"Значение", caLeft, 70}});
    // A tree without nodes has no budget to name, so the cell stays empty.
    about.AddRow({"бюджет", Editor.GroupTree->FirstNode() ? Editor.GroupTree->FirstNode()->Caption() : ""});
    about.AddRow({"режим", ModeText(Editor.EditorMode())});
    // Terms belong to forecasts only; in plan mode the two rows are left out.
    if (Editor.EditorMode() == mub2::semProgs) {
        String terms;
        for (const TTermRec& t : Editor.Terms()) terms += (terms.empty() ? "" : ", ") + t.Caption;
        about.AddRow({"периоды планирования", terms.empty() ? String("нет") : terms});
        about.AddRow({"текущий период", Editor.CurrTerm() < 0 ? String("не выбран")
                                                              : Editor.GetTermCaption(Editor.CurrTerm())});
    }
    about.AddRow({"имя объектов строк", Editor.ObjName()});
    about.AddRow({"ключ настроек", Editor.GetFormRegistryKey()});
    String categories;
    for (const qv::TQvCategory& c : Editor.GroupTree->Categories().List())
        categories += (categories.empty() ? "" : ", ") + c.Caption;
    about.AddRow({"категории дерева", categories});
    about.Write(Out);
    WriteParagraph(Out, "Ключ строки: " + Editor.KeyFields().DelimitedText() + ".");

    WriteHeading(Out, "Дерево категорий");
    WriteTree(Editor, Out, Options.Depth);
}

}  // namespace

void WriteBudgetEditor(THostSession& Session, std::ostream& Out, const TEditorOptions& Options) {
    rtl::Assert(Session.Started(), "The host session is not started");
    // Checked before anything is changed, so a wrong mode leaves nothing to undo.
    if (Options.Mode != "plan" && Options.Mode != "prog")
        throw rtl::Exception("Неизвестный режим редактора «" + Options.Mode + "» (plan или prog)");
    mub2::TMub2SysDM& sys = Session.Sys();
    // Kept for finish, which puts it back after the run.
    const Int64 sessionBudget = sys.CurBudgetID();
    // Zero means the session's own budget.
    if (Options.Budget != 0) {
        ril::TNDataSet& budgets = *Session.Expense().cds_Budget_;
        if (!budgets.Active()) budgets.Open();
        // The session's budget is switched only after the lookup has found the new one; an unknown
        // ID raises with the session as it was.
        if (budgets.Lookup("ID", rtl::Variant(Options.Budget), "ID").IsNull())
            throw rtl::Exception("В примере нет бюджета " + rtl::IntToStr(Options.Budget));
        sys.SetCurBudgetID(Options.Budget);
    }
    TExpBudgetEditorForm* editor = nullptr;
    const std::shared_ptr<THostKernel> kernel = THostKernel::Create();
    // Registered before the editor exists, so that a drill-down can have its document list made by
    // this kernel.
    kernel->RegisterClass(cLineDocListClass,
                          [](const String& Class, const String& Name, const String& Params) {
                              return std::make_shared<THostDocumentList>(Class, Name, Params);
                          });
    const std::shared_ptr<THostObject> self = kernel->AddTopObject("ExpBudgetEditor", "EXPBUDGETEDITOR");
    // Used on both ways out. The host object lets go of the form before it is freed, so it is not
    // left pointing at a dead one, and the budget is restored last. The editor may still be null
    // if its creation failed.
    auto finish = [&] {
        self->SetForm(nullptr);
        if (editor) {
            TExpBudgetEditorForm* e = editor;
            editor = nullptr;
            e->Free();
        }
        sys.SetCurBudgetID(sessionBudget);
    };
    try {
        editor = vcl::Create<TExpBudgetEditorForm>(vcl::Application);
        // The form gets its host object and mode first, is then attached to that object, and is
        // shown last.
        editor->InitEditor(self, Options.Mode == "prog" ? "MODE=PROG" : "MODE=PLAN");
        self->SetForm(editor);
        editor->Show();

        if (Options.Tree) WriteEditorAndTree(*editor, Out, Options);
        TQvCategoryNode* node = FindPath(*editor, Options.Path);
        // A node that is already selected is not selected again.
        if (node != editor->GroupTree->SelectedNode()) editor->GroupTree->SelectNode(node);
        String path;
        for (const String& key : editor->GroupTree->GetNodeFullKey(node))
            path += (path.empty() ? "" : " / ") + key;
        WriteHeading(Out, "Строки узла «" + node->Caption() + "» (" + path + ")");
        WriteLines(*editor, Out);
        WriteHeading(Out, "Таблица редактора");
        WriteEditorGrid(*editor, Out);
        if (!Options.Drill.empty()) {
            const Integer colon = rtl::Pos(":", Options.Drill);
            // For "4:Q2_AMT" the colon is at 2, so the line is "4" and the field is the text from
            // position 3, "Q2_AMT". Without a colon the whole text is the line's ID.
            const String lineText = colon > 0 ? rtl::Copy(Options.Drill, 1, colon - 1) : Options.Drill;
            Int64 line = 0;
            if (!rtl::TryStrToInt64(lineText, line))
                throw rtl::Exception("--drill: нужен ID строки, а не «" + lineText + "»");
            String field =
                colon > 0 ? rtl::Copy(Options.Drill, colon + 1, rtl::Length(Options.Drill)) : String();
            // With no field given, the first quarter with an amount is taken: 0 in Q1 and 100 in
            // Q2 give "Q2_AMT". If all are zero or the line is not shown, the field falls back to
            // "Q1_AMT", and WriteDrillDown raises for a missing line.
            if (field.empty() && editor->cds->Locate("ID", rtl::Variant(line), {}))
                for (const char* q : cQuarters)
                    if (field.empty() && editor->cds->FieldByName(q)->AsCurrency() != rtl::Currency())
                        field = q;
            WriteDrillDown(*editor, *self, line, field.empty() ? String("Q1_AMT") : field, Out);
        }
        if (!Options.Set.empty() || !Options.Delete.empty()) {
            WriteHeading(Out, "Правка строк");
            ApplyEdits(*editor, Out, Options);
            WriteLines(*editor, Out);
        }
        // Saving is skipped when nothing is pending, and the table after it is then not repeated.
        if (Options.Save && editor->HasPendingChanges()) {
            editor->SaveActionExecute(editor->SaveAction);
            WriteHeading(Out, "Строки узла после сохранения");
            WriteLines(*editor, Out);
        }
        // Close is called only with nothing pending; otherwise the form goes straight to finish,
        // which frees it.
        if (editor->HasPendingChanges())
            WriteNote(Out, "Изменения не сохранены (нужен параметр --save): редактор закрывается без них.");
        else
            editor->Close();
    } catch (...) {
        // Cleans up before the exception goes on, so the caller gets the session with its own
        // budget.
        finish();
        throw;
    }
    finish();
}

void WriteBudgetEditorStep(THostSession& Session, std::ostream& Out) {
    TEditorOptions options;
    options.Path = "ESTIMATE_ID=2,KFSR_CODE=0104";
    options.Drill = "4:Q2_AMT";
    options.Set = "4:Q3_AMT=50000";
    options.Save = true;
    WriteBudgetEditor(Session, Out, options);
    // The path carries over; the drill-down and the tree are dropped, as the first run has already
    // shown them.
    options.Drill.clear();
    options.Set = "4:Q3_AMT=45000";
    options.Tree = false;
    WriteParagraph(Out, "Правка возвращается так же: ответом редактора строки и сохранением.");
    WriteBudgetEditor(Session, Out, options);
}

}  // namespace mub2host
