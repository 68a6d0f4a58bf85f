/*
 * Builds the XML task that saves changed budget lines and sends it to the server.
 * SaveActionExecute calls GetSaveTask, which has AppendSaveTaskLines compare strLines with BackUp
 * by ID and offer new, changed and deleted lines to a callback. The callback leads through
 * SetSaveLineParams to SetSaveLineDeltas, which puts differences from the backup copy in place of
 * the amounts. The editor's mode decides which fields count as a change and whether deletions are
 * sent. The pending-changes flag is cleared only after the server's answer has been processed.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Save.h"

#include <algorithm>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Terms.h"
#include "Mub2SorPack/core/ExpBudget_Utils.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

// Text that is no number counts as 0, so an amount that goes from empty to "0" is no change.
rtl::Currency Amount(const String& Text) {
    return rtl::StrToCurrDef(Text, rtl::Currency());
}

// A field that holds currency values, whose text reads back as the same amount (null as 0).
bool IsCurrencyField(const ril::TNDataStore& Store, Integer Field) {
    const ril::TNDataType type = Store.FieldDefs()[Field].DataType();
    return type == ril::ndtCurrency || type == ril::ndtBCD;
}

}  // namespace

namespace {

// One field's part in the comparison of a line with its backup copy.
// What a change of the field concerns.
TModifiedIndex ModifiedIndexOf(const String& Name) {
    // The text is looked for anywhere in the name, so a prefixed name such as "DPLAN_AMT" counts
    // as limits too.
    return rtl::Pos("PLAN_AMT", Name) > 0 ? miLimits : miBudgetLine;
}

// The field's texts differ: amounts as currency, other fields as text.
bool Differ(const String& Now, const String& Before, bool IsAmount) {
    return IsAmount ? Amount(Now) != Amount(Before) : Now != Before;
}

void NoteDifference(TModifiedIndexes& Result, const String& Name, const String& Now, const String& Before,
                    bool IsAmount) {
    if (Differ(Now, Before, IsAmount)) Result.Include(ModifiedIndexOf(Name));
}

bool IsAmountField(const std::vector<String>& AmtFields, const String& Name) {
    return std::find(AmtFields.begin(), AmtFields.end(), Name) != AmtFields.end();
}

std::vector<String> Names(const rtl::TStrings& List) {
    std::vector<String> names;
    for (Integer i = 0; i < List.Count(); ++i) names.push_back(List[i]);
    return names;
}

}  // namespace

// Walks the attributes of New, so a name that only Old has plays no part. An amount that was ""
// and is now "0" adds nothing to the result, while the same change in a field outside AmtFields
// does.
TModifiedIndexes CompareLineWithBackUp(const xml::TXMLElement& Old, const xml::TXMLElement& New,
                                       const rtl::TStrings& AmtFields) {
    TModifiedIndexes result;
    const std::vector<String> amounts = Names(AmtFields);
    for (const xml::TXMLAttribute& a : New.Attributes())
        NoteDifference(result, a.Name, a.Value, Old.GetAttribute(a.Name), IsAmountField(amounts, a.Name));
    return result;
}

// ---- The rows handed to SetSaveLineParams ----

TSaveLineRow::TSaveLineRow(const xml::TXMLDocument& Doc) : FDoc(&Doc) {}

// The row keeps pointers to the document, the store and the positions, so all three must outlive
// it. The positions belong to one store: rows of the lines and rows of the backup copy need
// separate ones.
TSaveLineRow::TSaveLineRow(const xml::TXMLDocument& Doc, const ril::TNDataStore& Store, Integer Row,
                           TFieldPositions& Positions)
    : FDoc(&Doc), FStore(&Store), FRow(Row), FPositions(&Positions) {}

// Gives -1 for a row without a store, which makes Text empty and Amount zero. The delta of a line
// without a backup copy is therefore its whole amount.
Integer TSaveLineRow::Position(const String& Field) const {
    // The element's attributes bear the fields' own names: another spelling names none of them.
    return FStore ? FPositions->ExactOf(*FStore, Field) : -1;
}

String TSaveLineRow::Text(const String& Field) const {
    const Integer field = Position(Field);
    if (field < 0) return {};
    // Binary values travel encoded: the element's text is the one to take.
    if (FStore->FieldDefs()[field].DataType() == ril::ndtBinary) return Element().GetAttribute(Field);
    return FStore->GetAsString(FRow, field);
}

rtl::Currency TSaveLineRow::Amount(const String& Field) const {
    const Integer field = Position(Field);
    if (field < 0) return {};
    // Currency fields are read directly, without the way through text; other types are parsed from
    // their text, with 0 for text that is no number.
    if (IsCurrencyField(*FStore, field)) return FStore->GetAsCurrency(FRow, field);
    return mub2::Amount(Text(Field));
}

const xml::TXMLElement& TSaveLineRow::Element() const {
    // The element is built on the first call and kept, so rows whose fields are read from the
    // store alone never pay for it. Later changes to the store do not reach an element already
    // built. Without a store it stays an empty ROW.
    if (FElement.IsNull()) {
        FElement = FDoc->CreateElement("ROW");
        if (FStore) FStore->GetXMLRowLocal(FRow, FElement);
    }
    return FElement;
}

void WriteSaveLineFields(const ril::TNDataStore& Store, Integer Row, const xml::TXMLElement& Element,
                         const rtl::TStrings& KeyFields, const rtl::TStrings& AmtFields,
                         TFieldPositions& Positions) {
    // The XML layer serves the element being filled: each name is set without a search.
    auto write = [&](const String& Name) {
        if (Name.empty()) return;
        // An unknown name raises instead of being passed over, so a line is not sent with a key or
        // amount silently left out. Empty names are skipped above.
        const Integer field = Positions.Of(Store, Name);
        if (field < 0)
            throw rtl::Exception(
                rtl::Format("Field \"%s\" was not found in DataStore \"%s\".", Name, Store.Name()));
        Element.SetAttribute(Name, Store.GetAsString(Row, field));
    };
    for (Integer i = 0; i < KeyFields.Count(); ++i) write(KeyFields[i]);
    for (Integer i = 0; i < AmtFields.Count(); ++i) write(AmtFields[i]);
}

void AppendSaveTaskLines(xml::TXMLDocument& Doc, const xml::TXMLElement& Container,
                         const TSaveTaskLines& Lines) {
    // Works in two passes: new and changed lines go out in row order, and deleted ones are set
    // aside and follow at the end. The LineParams callback has the last word on each line, since
    // an element it answers false for is not appended.
    const ril::TNDataStore& store = *Lines.Lines;
    const ril::TNDataStore& backUp = *Lines.BackUp;
    const ril::TNIndexDef* backUpIndex =
        const_cast<ril::TNDataStore&>(backUp).IndexDefs().FindKey("ID", true);
    const Integer idField = store.FieldIndexByName("ID");
    // Plans compare the fields without PLAN_AMT in their names, the other mode those with it. A
    // line that differs only in fields of the other group is not sent.
    const TModifiedIndex concerns = Lines.Mode == semPlans ? miBudgetLine : miLimits;
    // The comparison reads the stores (the texts the rows' elements would carry), and only the fields
    // whose change concerns the mode: each field's place in the lines and in the backup copy, whether
    // it is an amount (and held as currency in both).
    const std::vector<String> amounts = Names(*Lines.AmtFields);
    struct TField {
        Integer Line, BackUp;
        bool Amount;
        bool Currency;  // an amount held as currency in both stores: compared as such
    };
    std::vector<TField> fields;
    for (Integer f = 0; f < store.FieldCount(); ++f) {
        const String& name = store.FieldDefs()[f].Name();
        if (ModifiedIndexOf(name) != concerns) continue;
        // A field the backup copy lacks gets a negative place and is compared with an empty text,
        // so it counts as changed only when it holds something, or for an amount something other
        // than 0.
        const Integer back = backUp.GetFieldIndex(name);
        const bool amount = IsAmountField(amounts, name);
        fields.push_back({f, back, amount,
                          amount && back >= 0 && IsCurrencyField(store, f) && IsCurrencyField(backUp, back)});
    }
    // A field of the line differs from the backup copy's.
    auto differs = [&](Integer Row, Integer Back) {
        for (const TField& f : fields) {
            if (f.Currency) {
                if (store.GetAsCurrency(Row, f.Line) != backUp.GetAsCurrency(Back, f.BackUp)) return true;
                continue;
            }
            // Values of one type that are equal give equal texts: only the others are written out.
            const ril::TNRowItem& now = store.GetItem(Row, f.Line);
            if (f.BackUp >= 0) {
                const ril::TNRowItem& before = backUp.GetItem(Back, f.BackUp);
                // Failing this test does not yet mean a difference: the number 5 and the text "5"
                // differ in type but give the same text, and the comparison below finds them
                // equal.
                if (now.VarType() == before.VarType() && (now.IsNull() || now.IsEmpty() || now == before))
                    continue;
            }
            if (Differ(store.GetAsString(Row, f.Line),
                       f.BackUp >= 0 ? backUp.GetAsString(Back, f.BackUp) : String(), f.Amount))
                return true;
        }
        return false;
    };
    // Stands for a missing side: the old row of a line without a backup copy, and both rows of a
    // deleted line.
    const TSaveLineRow none(Doc);
    TFieldPositions linePositions;
    TFieldPositions backUpPositions;
    std::vector<Integer> deleted;
    for (Integer row = 0; row < store.RowCount(); ++row) {
        const Int64 id = store.GetAsLong(row, idField);
        const String idText = rtl::IntToStr(id);
        // Checked before the comparison, so a deleted line is never also sent as a changed one.
        if (Lines.IsDeleted(idText)) {
            deleted.push_back(row);
            continue;
        }
        // The search answers with a position in the index, which Get turns into a row number of
        // the backup store.
        const Integer position = backUpIndex->FindByKeyWithCheck({Variant(id)});
        const Integer back = position >= 0 ? backUpIndex->Get(position) : -1;
        // Only a line with a backup copy can be skipped; one without it is always offered to
        // LineParams.
        if (back >= 0 && !differs(row, back)) continue;
        const TSaveLineRow oldRow = back >= 0 ? TSaveLineRow(Doc, backUp, back, backUpPositions) : none;
        const TSaveLineRow newRow(Doc, store, row, linePositions);
        // An ID of 0 or below marks the line as new even when the backup copy holds it.
        const bool newLine = back < 0 || id <= 0;
        const xml::TXMLElement line = Doc.CreateElement(Lines.LineNode);
        // The row is written before LineParams runs, because that step removes and replaces
        // attributes written here.
        Lines.WriteRow(row, line);
        if (Lines.LineParams(Lines.Mode, oldRow, newRow, line, newLine, false)) Container.AppendChild(line);
    }
    // Deleted lines go out with plans only; in the other mode the rows set aside above are
    // dropped.
    if (Lines.Mode != semPlans) return;
    for (const Integer row : deleted) {
        const xml::TXMLElement line = Doc.CreateElement(Lines.LineNode);
        Lines.WriteRow(row, line);
        // Tells LineParams which line is being deleted, as both rows it gets are empty.
        // SetSaveLineDeltas takes the attribute out again.
        line.SetAttribute("TMPID", rtl::IntToStr(store.GetAsLong(row, idField)));
        if (Lines.LineParams(semPlans, none, none, line, false, true)) Container.AppendChild(line);
    }
}

// ---- The task ----

bool SetSaveLineDeltas(TStdEditMode Mode, const TSaveLineRow& OldRow, const TSaveLineRow& NewRow,
                       const xml::TXMLElement& Element, bool NewLine, bool DeletedLine,
                       const TSaveAmountNames& Amounts) {
    // The only case that answers false and so keeps the line out of the task.
    if (Mode == semNone) return false;
    if (DeletedLine) {
        Element.RemoveAttribute("TMPID");
        Element.SetAttribute("deleted", "True");
    }
    if (Mode == semPlans && DeletedLine) {
        for (const TSaveAmountName& a : Amounts.Items()) {
            // The amount comes from the element, since a deleted line has no rows to read: 250
            // gives a delta of -250. It has to be read before the removals below, which may take
            // away the very attribute named by a.Field.
            const String delta = rtl::CurrToStr(-Amount(Element.GetAttribute(a.Field)));
            Element.SetAttribute(a.PlanDelta, delta);
            Element.RemoveAttribute(a.Pure);
            Element.RemoveAttribute(a.Change);
        }
        return true;
    }
    // An existing line in the semProgs mode names its budget line by the ID of the backup row; a
    // new one has no such ID to give and is only marked as inserted.
    if (NewLine)
        Element.SetAttribute("inserted", "True");
    else if (Mode == semProgs)
        Element.SetAttribute("BUDGETLINE_ID", OldRow.Text("ID"));
    const auto setDelta = [&](const TSaveAmountName& a) {
        // Both amounts come from the rows and not from the element, so the result does not depend
        // on which attributes are already gone. 100 before and 150 now give 50; a line without a
        // backup copy gives 150.
        const String delta = rtl::CurrToStr(NewRow.Amount(a.Field) - OldRow.Amount(a.Field));
        if (Mode == semPlans) {
            Element.SetAttribute(a.PlanDelta, delta);
        } else {
            Element.SetAttribute(a.ProgDelta, delta);
            Element.SetAttribute("BUDGCARRY_ID", "1");
        }
    };
    const auto takeAway = [&](const TSaveAmountName& a) {
        Element.RemoveAttribute(a.Pure);
        Element.RemoveAttribute(a.Change);
    };
    if (Amounts.Apart(Mode == semPlans)) {
        // No delta is a name taken away: the deltas set first give the same element, while the
        // element has only had attributes added (which its own searches serve best).
        for (const TSaveAmountName& a : Amounts.Items()) setDelta(a);
        for (const TSaveAmountName& a : Amounts.Items()) takeAway(a);
        return true;
    }
    // Here a delta may bear a name that is also taken away, so each amount is removed first and
    // its delta set afterwards; the other order would delete the new delta.
    for (const TSaveAmountName& a : Amounts.Items()) {
        takeAway(a);
        setDelta(a);
    }
    return true;
}

bool TStdBudgetEditorForm::SetSaveLineParams(TStdEditMode Mode, const TSaveLineRow& OldRow,
                                             const TSaveLineRow& NewRow, const xml::TXMLElement& Element,
                                             bool NewLine, bool DeletedLine) {
    return SetSaveLineDeltas(
        Mode, OldRow, NewRow, Element, NewLine, DeletedLine,
        FSaveAmountNames.Of(*GetAmtFields(), [this](const String& Name) { return GetPureAmtName(Name); }));
}

void TStdBudgetEditorForm::SetSaveTaskParams(TStdEditMode Mode, const xml::TXMLElement& Element) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not created");
    Element.SetAttribute("BUDGET_ID", rtl::IntToStr(sor::SysDM->CurBudgetID()));
    Element.SetAttribute("CHANGE_DATE", ril::DateTimeToNString(KernelCurrentDate(GetObj())));
    Element.SetAttribute("action", "change_doc_lines");
    if (Mode == semProgs) Element.SetAttribute("TERM", rtl::IntToStr(FCurrTerm));
}

xml::TXMLElement TStdBudgetEditorForm::GetSaveTask(bool Flag) {
    // As in a TDataSet, this posts an edit still in progress, so that the comparison sees the
    // user's last input.
    if (cds->Active()) cds->CheckBrowseMode();
    FSaveAmountNames = TSaveAmountNames();  // the names asked again for each task
    // A term of 0 is accepted; only a negative one stops the save, and only when there are changes
    // to save in the semProgs mode.
    if (FBudgetLinesChanged && FEditorMode == semProgs && FCurrTerm < 0) throw rtl::Exception(cNoTermToSave);
    xml::TXMLDocument doc;
    doc.LoadXML("<TASK/>");
    const xml::TXMLElement task = doc.DocumentElement();
    // Both flags test the same mode, so at most one is true, and the choices by plan below rely on
    // that. An empty node name switches its part off.
    const bool plan = FEditorMode == semPlans && !FLineNodePlan.empty();
    const bool prog = FEditorMode == semProgs && !FLineNodeProg.empty();
    xml::TXMLElement planLines;
    xml::TXMLElement progLines;
    if (!FLineNodePlan.empty()) planLines = doc.CreateElement(FLineNodePlan);
    if (!FLineNodeProg.empty()) progLines = doc.CreateElement(FLineNodeProg);

    if (FBudgetLinesChanged && (plan || prog)) {
        TSaveTaskLines lines;
        lines.Lines = strLines;
        lines.BackUp = BackUp;
        lines.Mode = plan ? semPlans : semProgs;
        lines.LineNode = plan ? FLineNodePlan : FLineNodeProg;
        lines.AmtFields = GetAmtFields();
        lines.IsDeleted = [this](const String& ID) { return IsDeletedRecord(ID); };
        // The callbacks hold references to locals and to the form, so this structure must not be
        // kept beyond the call.
        lines.WriteRow = [&](Integer Row, const xml::TXMLElement& Element) {
            GetXMLRowForDataStore(strLines, Row, Element, Flag);
        };
        lines.LineParams = [this](TStdEditMode Mode, const TSaveLineRow& OldRow, const TSaveLineRow& NewRow,
                                  const xml::TXMLElement& Element, bool NewLine, bool DeletedLine) {
            return SetSaveLineParams(Mode, OldRow, NewRow, Element, NewLine, DeletedLine);
        };
        AppendSaveTaskLines(doc, plan ? planLines : progLines, lines);
    }
    // The document node is made only when at least one line was accepted, so a task without
    // changes carries no empty document.
    if (plan && planLines.HasChildNodes()) {
        const xml::TXMLElement document = task.AppendChild(doc.CreateElement(FDocNodePlan));
        document.AppendChild(planLines);
        SetSaveTaskParams(semPlans, document);
    }
    if (prog && progLines.HasChildNodes()) {
        const xml::TXMLElement document = task.AppendChild(doc.CreateElement(FDocNodeProg));
        document.AppendChild(progLines);
        SetSaveTaskParams(semProgs, document);
    }
    // Runs even when no lines were added, and last, so it gets the task with its documents in
    // place.
    SetParamsForResult(task);
    return task;
}

// ---- Sending ----

void TStdBudgetEditorForm::SaveActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    if (!ril::Servintf) throw rtl::EAssertionFailed("The server interface (Servintf) is not created");
    // Every way out below has to reach EndUpdateCDS once, and the inner block pairs the counter in
    // the same manner. An error while sending or processing skips the flag and the refresh, so the
    // changes stay pending.
    BeginUpdateCDS();
    try {
        ++FLockDocProcCnt;
        try {
            const xml::TXMLElement task = GetSaveTask(true);
            const String answer = ril::Servintf->ExecXML(task.XML());
            const xml::TXMLDocument result = ril::TServintf::ParseResult(answer);
            ProcessResult(result.DocumentElement(), GetObj(), {sor::smDialog});
        } catch (...) {
            --FLockDocProcCnt;
            throw;
        }
        // Lowered before the refresh, so the counter covers only building, sending and processing
        // the task.
        --FLockDocProcCnt;
        SetBudgetLinesChanged(false);
        RefreshAll(false);
    } catch (...) {
        EndUpdateCDS();
        throw;
    }
    EndUpdateCDS();
}

}  // namespace mub2
