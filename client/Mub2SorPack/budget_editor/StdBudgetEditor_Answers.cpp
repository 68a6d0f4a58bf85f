/*
 * Reacts to events from other host objects and merges the budget lines they answer with into the
 * form's line table. An answer arrives as XML, is recognised by its sender's registration and
 * name, and is applied either as an edit of a known row or as an insertion; the grid is then
 * refreshed and placed on that line. An edit that alters the key of a saved line becomes an
 * insertion plus a deletion. In change mode the amounts live in fields prefixed with "D", so
 * answered attributes are renamed once, just before they are stored.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Answers.h"

#include <algorithm>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "rilpack/Utils.h"

namespace mub2 {

namespace {

// The answered line of a host object: the document element of its XML data.
xml::TXMLDocument AnsweredLine(const hostapi::IClientObjectPtr& Sender) {
    // Sender is used without a test, so the caller must have ruled out null. A text that is no XML
    // and one without a root element both raise.
    xml::TXMLDocument doc;
    if (!doc.LoadXML(Sender->GetXMLData()) || !doc.DocumentElement())
        throw rtl::Exception("Ответ редактора строки «" + Sender->GetName() +
                             "» не является строкой в виде XML: " + doc.ParseError().Reason);
    return doc;
}

// Two attributes compare as text; two missing ones are equal, a missing and a present one differ.
bool SameAttribute(const xml::TXMLElement& A, const String& NameA, const xml::TXMLElement& B,
                   const String& NameB) {
    String a;
    String b;
    // Presence is compared separately, because a missing attribute and one with empty text would
    // otherwise look equal.
    const bool hasA = A.TryGetAttribute(NameA, a);
    const bool hasB = B.TryGetAttribute(NameB, b);
    return hasA == hasB && a == b;
}

}  // namespace

// ---- The host objects the form listens to ----

void TStdBudgetEditorForm::RegisterLineEditor(const hostapi::IClientObjectPtr& Obj) {
    // Null and repeated registrations are ignored, so an editor is in the list once at most.
    if (!Obj || IsLineEditor(Obj)) return;
    // The form holds weak pointers and does not keep editors alive; entries of destroyed ones are
    // removed here, which keeps the list from growing.
    FLineEditors.erase(
        std::remove_if(FLineEditors.begin(), FLineEditors.end(),
                       [](const std::weak_ptr<hostapi::IClientObject>& w) { return w.expired(); }),
        FLineEditors.end());
    FLineEditors.push_back(Obj);
}

// Compares object identity, not names. An expired entry locks to null and cannot equal the
// non-null Obj.
bool TStdBudgetEditorForm::IsLineEditor(const hostapi::IClientObjectPtr& Obj) const {
    return Obj &&
           std::any_of(FLineEditors.begin(), FLineEditors.end(),
                       [&](const std::weak_ptr<hostapi::IClientObject>& w) { return w.lock() == Obj; });
}

// One changer at a time: a new one replaces the former, and null clears it.
void TStdBudgetEditorForm::RegisterCodeChanger(const hostapi::IClientObjectPtr& Obj) {
    FCodeChanger = Obj;
}

bool TStdBudgetEditorForm::IsCodeChanger(const hostapi::IClientObjectPtr& Obj) const {
    // The test of Obj matters: without it a null argument would equal an expired or unset changer.
    return Obj && FCodeChanger.lock() == Obj;
}

bool TStdBudgetEditorForm::IsListenedTo(const hostapi::IClientObjectPtr& Obj) const {
    // An event without a sender is accepted as well.
    return !Obj || Obj == GetObj() || IsLineEditor(Obj) || IsCodeChanger(Obj);
}

// ---- NotifyEvent ----

void TStdBudgetEditorForm::NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                                       const rtl::Variant& Data, bool& Processed) {
    const String name = Sender ? Sender->GetName() : String();
    // 1. A line editor's answer.
    if (EventCode == 0 && Sender && rtl::Pos(FObjName, name) > 0 && IsLineEditor(Sender)) {
        SetBudgetLinesChanged(true);
        const xml::TXMLDocument doc = AnsweredLine(Sender);
        const xml::TXMLElement answered = doc.DocumentElement();
        try {
            if (rtl::Pos(FObjName + "_Edit_", name) > 0)
                ApplyEditAnswer(name, answered);
            else if (rtl::Pos(FObjName + "_Insert", name) > 0)
                InsertAnsweredLine(answered);
        } catch (...) {
            // A failed answer still refreshes the grid. The inner catch keeps a second error from
            // replacing the first, and the bare throw after it passes on the original exception.
            try {
                ShowAnsweredLine(answered);
            } catch (...) {  // the answer's own failure is the one to report
            }
            throw;
        }
        ShowAnsweredLine(answered);
    }
    // 2. A selection request.
    if (EventCode == 5 && IsListenedTo(Sender)) {
        rtl::TStringList params;
        params.SetCommaText(rtl::VarToStr(Data));
        // The filter goes first, so that the selection is made among all lines and not just the
        // filtered ones.
        SetFiltered(false);
        CheckIfNeedToSelect(params);
    }
    // 3. The code changer changed codes.
    if (EventCode == 0 && Sender && name == "LineCodeChanger" && IsCodeChanger(Sender)) RefreshAll(false);
    // 4. Documents changed, not by this form's own save.
    if (EventCode == 8 && FLockDocProcCnt == 0) {
        // Has to come before RefreshAll, which discards what was entered; an exception from the
        // prompt prevents the refresh.
        SaveChangesPrompt(
            "Изменились документы. Сохранить сделанные изменения перед обновлением? \rВведенные данные будут "
            "утеряны.");
        RefreshAll(false);
    }
    sor::TStdCustomForm::NotifyEvent(Sender, EventCode, Data, Processed);
}

void TStdBudgetEditorForm::ShowAnsweredLine(const xml::TXMLElement& Answered) {
    if (!GetIsOpen()) return;
    if (!cds->Active()) cds->Open();
    cds->Refresh();
    if (strLines->IndexDefs().Count() == 0) return;
    // The first index is the one InsertAnsweredLine sets to the line key, and the values below are
    // collected in the same key field order.
    const String fields = strLines->IndexDefs()[0].Fields();
    std::vector<Variant> values;
    for (const String& value : GetRowKeyFromXML(Answered)) values.emplace_back(value);
    if (fields.empty() || values.empty()) return;
    // A single key value is passed as it is, several as a variant array, in the form Locate
    // expects for one or more fields.
    cds->Locate(fields, values.size() == 1 ? values.front() : rtl::VarArrayOf(values), {});
}

// ---- Answers ----

void TStdBudgetEditorForm::ApplyEditAnswer(const String& SenderName, const xml::TXMLElement& Answered) {
    CheckReadOnly();
    const String prefix = FObjName + "_Edit_";
    // The row ID is what follows the prefix, wherever the prefix begins. With FObjName "Obj" and
    // the sender "X.Obj_Edit_42", Pos is 3 and the prefix has 9 characters, so the text from
    // offset 11 is "42".
    const String rest =
        SenderName.substr(static_cast<std::size_t>(rtl::Pos(prefix, SenderName) - 1) + prefix.size());
    // Text that is no number becomes -1 and goes through the same lookup. rowID identifies the
    // line, while row is its current position in the table.
    const Integer rowID = rtl::StrToIntDef(rest, -1);
    Integer row = -1;
    if (!strLines->GetByRowID(rowID, row))
        throw ril::ENError(rtl::Format("Запись для бюджетной строки не найдена: ID=%d", rowID), -1);
    // The line as it is stored.
    xml::TXMLDocument oldDoc;
    // Starts as a copy of the answer and is then filled from the table, so an attribute the table
    // does not supply compares as unchanged.
    oldDoc.LoadXML(Answered.XML());
    const xml::TXMLElement old = oldDoc.DocumentElement();
    strLines->GetXMLRowLocal(row, old);
    // Read now because the position in row may no longer be valid once a line has been inserted.
    const Int64 id = strLines->GetAsLong(row, strLines->FieldIndexByName("ID"));
    const Integer version = strLines->GetFieldIndex("VERSION");
    // A line counts as saved when the table has a VERSION field and it is not empty; an unsaved
    // line can change its key in place.
    const bool saved = version >= 0 && !strLines->GetAsString(row, version).empty();
    if (saved && KeyChanged(Answered, old)) {
        // Insertion comes first: if the new key already exists it throws, and the old line is
        // still there. This path returns before the rename below, as the insertion has done its
        // own.
        InsertAnsweredLine(Answered);
        DeleteRow(id);
        return;
    }
    // The amount cells the answer changes, recorded against what they held.
    const rtl::TStringList& amounts = *GetAmtFields();
    std::vector<std::pair<Integer, String>> changed;
    for (Integer i = 0; i < amounts.Count(); ++i) {
        const String pure = GetPureAmtName(amounts[i]);
        const String field = FChangeMode ? "D" + pure : pure;
        const Integer index = strLines->GetFieldIndex(field);
        // The answer still has its plain names here, so in change mode the stored "DSUM" is
        // compared with the answered "SUM". The old text is kept now, since the update overwrites
        // it.
        if (index >= 0 && !SameAttribute(old, field, Answered, pure))
            changed.emplace_back(index, strLines->GetAsString(row, index));
    }
    MoveAttrMode(Answered, true);
    strLines->UpdateXMLRow(row, Answered, true);
    // The new value is read back from the table, so the note holds the text as stored and not as
    // answered.
    for (const auto& [index, before] : changed)
        NoteCellChange(rowID, strLines->FieldDefs()[index].Name(), before, strLines->GetAsString(row, index));
}

void TStdBudgetEditorForm::InsertAnsweredLine(const xml::TXMLElement& Answered) {
    // Runs before the key is built, so key attributes it sets in the element take part in the
    // search.
    BeforeRowInserted(Answered);
    CheckReadOnly();
    const String keyText = NonEmptyFieldsText(*FKeyFields);
    // Keeps the first index equal to the current key fields, creating it when there is none.
    if (strLines->IndexDefs().Count() == 0)
        strLines->IndexDefs().Add(keyText);
    else
        strLines->IndexDefs()[0].SetFields(keyText);
    // The whole line key decides (the budget and the additional key fields too); an empty or
    // missing value counts as "0". Hidden (deleted) lines take part.
    std::vector<Variant> key;
    for (const String& value : GetRowKeyFromXML(Answered))
        key.emplace_back(value.empty() ? String("0") : value);
    // Without key fields there is nothing to compare, so the line is inserted with no check for
    // duplicates.
    const Integer found = keyText.empty() ? -1 : strLines->FindFirstRow(keyText, key);
    if (found >= 0) {
        const String id = rtl::IntToStr(strLines->GetAsLong(found, strLines->FieldIndexByName("ID")));
        // Only a deleted line may be reused; a visible one with the same key is a duplicate, and
        // nothing has been written to the table yet.
        if (!IsDeletedRecord(id)) throw rtl::Exception("Строка с такими параметрами уже существует.");
        // The revived row keeps its own ID, under which it is restored below; an ID in the answer
        // must not overwrite it.
        Answered.RemoveAttribute("ID");
        MoveAttrMode(Answered, true);
        strLines->UpdateXMLRow(found, Answered, false);
        RestoreDeletedRow(id);
    } else {
        const Int64 id = ril::Gen_ID();
        // Overwrites any ID the answer brought, and the same number is recorded among the inserted
        // lines.
        Answered.SetAttribute("ID", rtl::IntToStr(id));
        MoveAttrMode(Answered, true);
        strLines->AddXMLRow(Answered, false);
        FInsertedRecords->Add(rtl::IntToStr(id));
    }
    AfterRowInserted(Answered);
}

// Stops at the first difference. Since attributes are compared with their presence, a key
// attribute that is missing on one side and empty on the other counts as a change.
bool TStdBudgetEditorForm::KeyChanged(const xml::TXMLElement& NewElement,
                                      const xml::TXMLElement& OldElement) {
    for (Integer i = 0; i < FKeyFields->Count(); ++i) {
        const String& name = (*FKeyFields)[i];
        if (!name.empty() && !SameAttribute(NewElement, name, OldElement, name)) return true;
    }
    return false;
}

// Skips empty field names, so value positions follow the non-empty key fields; callers pair them
// with the index fields by position.
rtl::TStringDynArray TStdBudgetEditorForm::GetRowKeyFromXML(const xml::TXMLElement& Element) {
    rtl::TStringDynArray key;
    for (Integer i = 0; i < FKeyFields->Count(); ++i)
        if (!(*FKeyFields)[i].empty()) key.push_back(Element.GetAttribute((*FKeyFields)[i]));
    return key;
}

// Renames the amount attributes in place: to change mode "SUM" becomes "DSUM", otherwise the
// reverse. Call it once per direction: the target is written even when the source is missing, so a
// repeated call would replace the moved amount with the value of an absent attribute.
void TStdBudgetEditorForm::MoveAttrMode(const xml::TXMLElement& Element, bool ToChangeMode) {
    if (!FChangeMode) return;
    const rtl::TStringList& amounts = *GetAmtFields();
    for (Integer i = 0; i < amounts.Count(); ++i) {
        const String pure = GetPureAmtName(amounts[i]);
        const String from = ToChangeMode ? pure : "D" + pure;
        const String to = ToChangeMode ? "D" + pure : pure;
        Element.SetAttribute(to, Element.GetAttribute(from));
        Element.RemoveAttribute(from);
    }
}

}  // namespace mub2
