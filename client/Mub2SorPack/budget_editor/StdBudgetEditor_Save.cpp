#include "Mub2SorPack/budget_editor/StdBudgetEditor_Save.h"

#include <algorithm>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Terms.h"
#include "Mub2SorPack/core/ExpBudget_Utils.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

rtl::Currency Amount(const String& Text) {
    return rtl::StrToCurrDef(Text, rtl::Currency());
}

String ReplaceFirst(const String& Text, const String& From, const String& To) {
    return rtl::StringReplace(Text, From, To, {});
}

}  // namespace

namespace {

// One field's part in the comparison of a line with its backup copy.
void NoteDifference(TModifiedIndexes& Result, const String& Name, const String& Now, const String& Before,
                    bool IsAmount) {
    if (IsAmount ? Amount(Now) == Amount(Before) : Now == Before) return;
    Result.Include(rtl::Pos("PLAN_AMT", Name) > 0 ? miLimits : miBudgetLine);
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

TModifiedIndexes CompareLineWithBackUp(const xml::TXMLElement& Old, const xml::TXMLElement& New,
                                       const rtl::TStrings& AmtFields) {
    TModifiedIndexes result;
    const std::vector<String> amounts = Names(AmtFields);
    for (const xml::TXMLAttribute& a : New.Attributes())
        NoteDifference(result, a.Name, a.Value, Old.GetAttribute(a.Name), IsAmountField(amounts, a.Name));
    return result;
}

String PlanDeltaName(const String& PureName) {
    return ReplaceFirst(PureName, "_AMT", "_DELTA");
}

String ProgDeltaName(const String& PureName) {
    return ReplaceFirst(PureName, "PLAN_", "DELTA_");
}

void WriteSaveLineFields(const ril::TNDataStore& Store, Integer Row, const xml::TXMLElement& Element,
                         const rtl::TStrings& KeyFields, const rtl::TStrings& AmtFields) {
    // A new element takes each name once without a search.
    const bool empty = Element.AttributeCount() == 0;
    std::vector<const String*> written;
    auto write = [&](const String& Name) {
        if (Name.empty()) return;
        const Integer field = Store.GetFieldIndex(Name);
        if (field < 0)
            throw rtl::Exception(
                rtl::Format("Field \"%s\" was not found in DataStore \"%s\".", Name, Store.Name()));
        const bool again =
            std::any_of(written.begin(), written.end(), [&](const String* w) { return *w == Name; });
        if (empty && !again)
            Element.AppendAttribute(Name, Store.GetAsString(Row, field));
        else
            Element.SetAttribute(Name, Store.GetAsString(Row, field));
        written.push_back(&Name);
    };
    for (Integer i = 0; i < KeyFields.Count(); ++i) write(KeyFields[i]);
    for (Integer i = 0; i < AmtFields.Count(); ++i) write(AmtFields[i]);
}

void AppendSaveTaskLines(xml::TXMLDocument& Doc, const xml::TXMLElement& Container,
                         const TSaveTaskLines& Lines) {
    const ril::TNDataStore& store = *Lines.Lines;
    const ril::TNDataStore& backUp = *Lines.BackUp;
    const ril::TNIndexDef* backUpIndex =
        const_cast<ril::TNDataStore&>(backUp).IndexDefs().FindKey("ID", true);
    const Integer idField = store.FieldIndexByName("ID");
    const TModifiedIndex concerns = Lines.Mode == semPlans ? miBudgetLine : miLimits;
    // The comparison reads the stores (the texts the rows' elements would carry): each field of the
    // lines, its place in the backup copy, whether it is an amount.
    const std::vector<String> amounts = Names(*Lines.AmtFields);
    struct TField {
        String Name;
        Integer Line, BackUp;
        bool Amount;
    };
    std::vector<TField> fields;
    for (Integer f = 0; f < store.FieldCount(); ++f) {
        const String& name = store.FieldDefs()[f].Name();
        fields.push_back({name, f, backUp.GetFieldIndex(name), IsAmountField(amounts, name)});
    }
    auto compare = [&](Integer Row, Integer Back) {
        TModifiedIndexes result;
        for (const TField& f : fields) {
            // Values of one type that are equal give equal texts: only the others are written out.
            const ril::TNRowItem& now = store.GetItem(Row, f.Line);
            if (f.BackUp >= 0) {
                const ril::TNRowItem& before = backUp.GetItem(Back, f.BackUp);
                if (now.VarType() == before.VarType() && (now.IsNull() || now.IsEmpty() || now == before))
                    continue;
            }
            NoteDifference(result, f.Name, store.GetAsString(Row, f.Line),
                           f.BackUp >= 0 ? backUp.GetAsString(Back, f.BackUp) : String(), f.Amount);
        }
        return result;
    };
    const xml::TXMLElement noRow = Doc.CreateElement("ROW");
    std::vector<Integer> deleted;
    for (Integer row = 0; row < store.RowCount(); ++row) {
        const Int64 id = store.GetAsLong(row, idField);
        const String idText = rtl::IntToStr(id);
        if (Lines.IsDeleted(idText)) {
            deleted.push_back(row);
            continue;
        }
        const Integer position = backUpIndex->FindByKeyWithCheck({Variant(id)});
        const Integer back = position >= 0 ? backUpIndex->Get(position) : -1;
        if (back >= 0 && !compare(row, back).Contains(concerns)) continue;
        const xml::TXMLElement oldRow = back >= 0 ? Doc.CreateElement("ROW") : noRow;
        if (back >= 0) backUp.GetXMLRowLocal(back, oldRow);
        const xml::TXMLElement newRow = Doc.CreateElement("ROW");
        store.GetXMLRowLocal(row, newRow);
        const bool newLine = back < 0 || id <= 0;
        const xml::TXMLElement line = Doc.CreateElement(Lines.LineNode);
        Lines.WriteRow(row, line);
        if (Lines.LineParams(Lines.Mode, oldRow, newRow, line, newLine, false)) Container.AppendChild(line);
    }
    if (Lines.Mode != semPlans) return;
    for (const Integer row : deleted) {
        const xml::TXMLElement line = Doc.CreateElement(Lines.LineNode);
        Lines.WriteRow(row, line);
        line.SetAttribute("TMPID", rtl::IntToStr(store.GetAsLong(row, idField)));
        if (Lines.LineParams(semPlans, noRow, noRow, line, false, true)) Container.AppendChild(line);
    }
}

// ---- The task ----

bool SetSaveLineDeltas(TStdEditMode Mode, const xml::TXMLElement& OldRow, const xml::TXMLElement& NewRow,
                       const xml::TXMLElement& Element, bool NewLine, bool DeletedLine,
                       const rtl::TStrings& AmtFields,
                       const std::function<String(const String&)>& PureAmtName) {
    if (Mode == semNone) return false;
    const rtl::TStrings& amounts = AmtFields;
    if (DeletedLine) {
        Element.RemoveAttribute("TMPID");
        Element.SetAttribute("deleted", "True");
    }
    if (Mode == semPlans && DeletedLine) {
        for (Integer i = 0; i < amounts.Count(); ++i) {
            const String pure = PureAmtName(amounts[i]);
            const String delta = rtl::CurrToStr(-Amount(Element.GetAttribute(amounts[i])));
            Element.SetAttribute(PlanDeltaName(pure), delta);
            Element.RemoveAttribute(pure);
            Element.RemoveAttribute("D" + pure);
        }
        return true;
    }
    if (NewLine)
        Element.SetAttribute("inserted", "True");
    else if (Mode == semProgs)
        Element.SetAttribute("BUDGETLINE_ID", OldRow.GetAttribute("ID"));
    // The rows' amounts in one pass over each row.
    rtl::TStringDynArray names;
    for (Integer i = 0; i < amounts.Count(); ++i) names.push_back(amounts[i]);
    const rtl::TStringDynArray now = NewRow.GetAttributes(names);
    const rtl::TStringDynArray before = OldRow.GetAttributes(names);
    for (Integer i = 0; i < amounts.Count(); ++i) {
        const String pure = PureAmtName(amounts[i]);
        const auto n = static_cast<std::size_t>(i);
        const String delta = rtl::CurrToStr(Amount(now[n]) - Amount(before[n]));
        Element.RemoveAttribute(pure);
        Element.RemoveAttribute("D" + pure);
        if (Mode == semPlans) {
            Element.SetAttribute(PlanDeltaName(pure), delta);
        } else {
            Element.SetAttribute(ProgDeltaName(pure), delta);
            Element.SetAttribute("BUDGCARRY_ID", "1");
        }
    }
    return true;
}

bool TStdBudgetEditorForm::SetSaveLineParams(TStdEditMode Mode, const xml::TXMLElement& OldRow,
                                             const xml::TXMLElement& NewRow, const xml::TXMLElement& Element,
                                             bool NewLine, bool DeletedLine) {
    return SetSaveLineDeltas(Mode, OldRow, NewRow, Element, NewLine, DeletedLine, *GetAmtFields(),
                             [this](const String& Name) { return GetPureAmtName(Name); });
}

void TStdBudgetEditorForm::SetSaveTaskParams(TStdEditMode Mode, const xml::TXMLElement& Element) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not created");
    Element.SetAttribute("BUDGET_ID", rtl::IntToStr(sor::SysDM->CurBudgetID()));
    Element.SetAttribute("CHANGE_DATE", ril::DateTimeToNString(KernelCurrentDate(GetObj())));
    Element.SetAttribute("action", "change_doc_lines");
    if (Mode == semProgs) Element.SetAttribute("TERM", rtl::IntToStr(FCurrTerm));
}

xml::TXMLElement TStdBudgetEditorForm::GetSaveTask(bool Flag) {
    if (cds->Active()) cds->CheckBrowseMode();
    if (FBudgetLinesChanged && FEditorMode == semProgs && FCurrTerm < 0) throw rtl::Exception(cNoTermToSave);
    xml::TXMLDocument doc;
    doc.LoadXML("<TASK/>");
    const xml::TXMLElement task = doc.DocumentElement();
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
        lines.WriteRow = [&](Integer Row, const xml::TXMLElement& Element) {
            GetXMLRowForDataStore(strLines, Row, Element, Flag);
        };
        lines.LineParams = [this](TStdEditMode Mode, const xml::TXMLElement& OldRow,
                                  const xml::TXMLElement& NewRow, const xml::TXMLElement& Element,
                                  bool NewLine, bool DeletedLine) {
            return SetSaveLineParams(Mode, OldRow, NewRow, Element, NewLine, DeletedLine);
        };
        AppendSaveTaskLines(doc, plan ? planLines : progLines, lines);
    }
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
    SetParamsForResult(task);
    return task;
}

// ---- Sending ----

void TStdBudgetEditorForm::SaveActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    if (!ril::Servintf) throw rtl::EAssertionFailed("The server interface (Servintf) is not created");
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
