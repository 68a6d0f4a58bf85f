/*
 * Opens host objects that edit one budget line and feeds them the line as XML. An action first
 * looks for an editor already open under the line's name and makes one only when none is found; in
 * both cases ShowLineEditor registers it and shows it. New lines take their starting values from
 * the term and the selected tree node, existing ones from their row in strLines. Content is set
 * before showing, and the After... hooks see the XML last, so they can override anything written
 * earlier.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_LineEditors.h"

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "Mub2SorPack/core/BudgTreeUtils.h"
#include "rtl/SysUtils.h"
#include "xml/XMLDoc.h"

namespace mub2 {

// ---- The XML handed to line editors ----

String TStdBudgetEditorForm::GetNewRecordXML(const String& Template) {
    xml::TXMLDocument document;
    document.LoadXML(Template);
    const xml::TXMLElement line = document.DocumentElement();
    line.SetAttribute("TERM", rtl::IntToStr(FCurrTerm));
    line.SetAttribute("TERMNAME", GetTermCaption(FCurrTerm));
    const rtl::TStringDynArray keys = GroupTree->GetNodeFullKey(GroupTree->SelectedNode());
    // Stops at the shorter of the two lists: a node on the second level gives two keys, which go
    // under the first two categories, and deeper categories get no attribute.
    for (std::size_t i = 0; i < keys.size() && static_cast<Integer>(i) < GroupTree->Categories().Count(); ++i)
        line.SetAttribute(GroupTree->Categories()[static_cast<Integer>(i)].Key, keys[i]);
    AfterGetNewRecordXML(line);
    return line.XML();
}

// Takes a row index of strLines, not a row id; EditRecord does the translation.
String TStdBudgetEditorForm::GetEditRecordXML(Integer Row) {
    xml::TXMLDocument document;
    document.LoadXML("<LINE action=\"insertinc\"/>");
    const xml::TXMLElement line = document.DocumentElement();
    line.SetAttribute("TERM", rtl::IntToStr(FCurrTerm));
    line.SetAttribute("VERTREE_ID", GetFilter().Values("VERTREE_ID"));
    // The row's fields, under the attributes set above.
    const xml::TXMLElement fields = document.CreateElement("ROW");
    strLines->GetXMLRowLocal(Row, fields);
    for (const xml::TXMLAttribute& attribute : fields.Attributes())
        if (!line.HasAttribute(attribute.Name)) line.SetAttribute(attribute.Name, attribute.Value);
    // A line with Q1_AMT 1000 and DQ1_AMT 50 leaves with Q1_AMT 50 and no DQ1_AMT, so the line
    // editor works on the change under the plain name.
    if (FChangeMode) {
        const rtl::TStringList& amounts = *GetAmtFields();
        for (Integer i = 0; i < amounts.Count(); ++i) {
            const String plain = GetPureAmtName(amounts[i]);
            String change;
            if (!line.TryGetAttribute("D" + plain, change)) continue;
            line.SetAttribute(plain, change);
            line.RemoveAttribute("D" + plain);
        }
    }
    AfterEditRecordXML(line);
    return line.XML();
}

// ---- Opening ----

hostapi::IClientObjectPtr TStdBudgetEditorForm::CreateLineEditor(const String& Name) {
    const hostapi::ILocalKernelPtr kernel = HostKernel();
    // May be null, in which case the editor is made without a parent; FindLineEditor mirrors this
    // case.
    const hostapi::IClientObjectPtr parent = kernel->FindObject(GetParentObjName());
    const hostapi::IClientObjectPtr made = kernel->CreateObject(FObjName, parent, Name, String());
    if (!made) throw hostapi::EHostError("The host made no line editor \"" + Name + "\"");
    return made;
}

// Null means that no such editor is open. The search at the top runs only when the parent itself
// is missing, so with a parent present a same-named object elsewhere is not taken for this line's
// editor.
hostapi::IClientObjectPtr TStdBudgetEditorForm::FindLineEditor(const String& Name) {
    const hostapi::ILocalKernelPtr kernel = HostKernel();
    hostapi::IClientObjectPtr found = kernel->FindObject(GetParentObjName() + "\\" + Name);
    // Without the parent the editors were made at the top: they are looked for there.
    if (!found && !kernel->FindObject(GetParentObjName())) found = kernel->FindObject(Name);
    if (!found) return nullptr;
    hostapi::IClientObjectPtr editor = hostapi::Supports<hostapi::IClientObject>(found);
    if (!editor) throw hostapi::EHostError("The line editor \"" + Name + "\" is no client object");
    return editor;
}

void TStdBudgetEditorForm::ShowLineEditor(const hostapi::IClientObjectPtr& Editor) {
    // Registering comes first, so the editor is already known when it appears and can answer.
    RegisterLineEditor(Editor);
    Editor->Show();
    Editor->SetCaller(HostObject());
}

// An editor that is already open gets fresh XML, so its starting values follow the term and tree
// node selected now, not those of its first opening.
void TStdBudgetEditorForm::NewActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    CheckReadOnly();
    const String name = FObjName + cInsertSuffix;
    if (const hostapi::IClientObjectPtr editor = FindLineEditor(name)) {
        editor->SetXMLData(GetNewRecordXML("<ROW action=\"insertinc\"/>"));
        ShowLineEditor(editor);
        return;
    }
    NewRecord();
}

// Makes an editor without looking for an open one; NewActionExecute does that search. The
// read-only check is repeated for calls that come here directly.
void TStdBudgetEditorForm::NewRecord() {
    CheckReadOnly();
    const hostapi::IClientObjectPtr editor = CreateLineEditor(FObjName + cInsertSuffix);
    editor->SetXMLData(GetNewRecordXML("<LINE DocAction=\"Insert\" action=\"insertinc\"/>"));
    ShowLineEditor(editor);
}

void TStdBudgetEditorForm::EditActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    if (!cds->Active() || cds->IsEmpty()) return;
    CheckReadOnly();
    // The row id in the name ties one editor to one line, so a second request for the same line
    // finds the first editor.
    const String name = FObjName + cEditSuffix + rtl::IntToStr(cds->GetRowID());
    if (const hostapi::IClientObjectPtr editor = FindLineEditor(name)) {
        ShowLineEditor(editor);
        return;
    }
    EditRecord();
}

void TStdBudgetEditorForm::EditRecord() {
    CheckReadOnly();
    const Integer rowID = cds->GetRowID();
    Integer row = -1;
    // The shown line and the store must agree; going on without a row would fill the editor with
    // another line's data or none.
    if (!strLines->GetByRowID(rowID, row))
        throw rtl::EAssertionFailed("The current line has no row in the shown store");
    const hostapi::IClientObjectPtr editor = CreateLineEditor(FObjName + cEditSuffix + rtl::IntToStr(rowID));
    editor->SetXMLData(GetEditRecordXML(row));
    ShowLineEditor(editor);
}

void TStdBudgetEditorForm::GridDblClick(rtl::TObject* Sender) {
    (void)Sender;
    if (!GetIsOpen()) {
        LoadLines();
        return;
    }
    const vcl::TPoint point = Grid->ScreenToClient(vcl::Mouse().CursorPos());
    const ehlib::TGridCoord cell = Grid->MouseCoord(point.X, point.Y);
    // Row 0 holds the titles, so a double click there opens nothing.
    if (cell.Y < 1) return;
    // A record being edited or inserted is left alone, so the double click cannot interrupt
    // unfinished input.
    if (cds->IsEmpty() || cds->State() != vcl::dsBrowse) return;
    if (FIsReference)
        actReferenceSelect->Execute();
    else
        EditActionExecute(EditAction);
}

void TStdBudgetEditorForm::XMLLineActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    ShowLine(*cds);
}

}  // namespace mub2
