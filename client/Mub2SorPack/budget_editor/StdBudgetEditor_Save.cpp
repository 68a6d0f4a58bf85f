#include "Mub2SorPack/budget_editor/StdBudgetEditor_Save.h"

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Terms.h"
#include "Mub2SorPack/core/ExpBudget_Utils.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

// An amount's text as currency text: empty and unreadable text as 0.
String AmountText(const String& Text) {
    return rtl::CurrToStr(rtl::StrToCurrDef(Text, rtl::Currency()));
}

rtl::Currency Amount(const String& Text) {
    return rtl::StrToCurrDef(Text, rtl::Currency());
}

String ReplaceFirst(const String& Text, const String& From, const String& To) {
    return rtl::StringReplace(Text, From, To, {});
}

}  // namespace

TModifiedIndexes CompareLineWithBackUp(const xml::TXMLElement& Old, const xml::TXMLElement& New,
                                       const rtl::TStrings& AmtFields) {
    TModifiedIndexes result;
    for (const xml::TXMLAttribute& a : New.Attributes()) {
        String now = a.Value;
        String before = Old.GetAttribute(a.Name);
        if (AmtFields.IndexOf(a.Name) >= 0) {
            now = AmountText(now);
            before = AmountText(before);
        }
        if (now != before) result.Include(rtl::Pos("PLAN_AMT", a.Name) > 0 ? miLimits : miBudgetLine);
    }
    return result;
}

String PlanDeltaName(const String& PureName) {
    return ReplaceFirst(PureName, "_AMT", "_DELTA");
}

String ProgDeltaName(const String& PureName) {
    return ReplaceFirst(PureName, "PLAN_", "DELTA_");
}

// ---- The task ----

bool TStdBudgetEditorForm::SetSaveLineParams(TStdEditMode Mode, const xml::TXMLElement& OldRow,
                                             const xml::TXMLElement& NewRow, const xml::TXMLElement& Element,
                                             bool NewLine, bool DeletedLine) {
    if (Mode == semNone) return false;
    const rtl::TStringList& amounts = *GetAmtFields();
    if (DeletedLine) {
        Element.RemoveAttribute("TMPID");
        Element.SetAttribute("deleted", "True");
    }
    if (Mode == semPlans && DeletedLine) {
        for (Integer i = 0; i < amounts.Count(); ++i) {
            const String pure = GetPureAmtName(amounts[i]);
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
    for (Integer i = 0; i < amounts.Count(); ++i) {
        const String pure = GetPureAmtName(amounts[i]);
        const String delta =
            rtl::CurrToStr(Amount(NewRow.GetAttribute(amounts[i])) - Amount(OldRow.GetAttribute(amounts[i])));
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
        ril::TNIndexDef* backUpIndex = BackUp->IndexDefs().FindKey("ID", true);
        const Integer idField = strLines->FieldIndexByName("ID");
        const rtl::TStringList& amounts = *GetAmtFields();
        const xml::TXMLElement noRow = doc.CreateElement("ROW");
        for (Integer row = 0; row < strLines->RowCount(); ++row) {
            const Int64 id = strLines->GetAsLong(row, idField);
            if (IsDeletedRecord(rtl::IntToStr(id))) continue;
            const Integer position = backUpIndex->FindByKeyWithCheck({Variant(id)});
            const xml::TXMLElement oldRow = doc.CreateElement("ROW");
            if (position >= 0) BackUp->GetXMLRowLocal(backUpIndex->Get(position), oldRow);
            const xml::TXMLElement newRow = doc.CreateElement("ROW");
            strLines->GetXMLRowLocal(row, newRow);
            // A line the server does not have: no backup copy, or a temporary id of the client.
            const bool newLine = position < 0 || id <= 0;
            const TModifiedIndexes changes = position < 0 ? TModifiedIndexes{miBudgetLine, miLimits}
                                                          : CompareLineWithBackUp(oldRow, newRow, amounts);
            if (plan && changes.Contains(miBudgetLine)) {
                const xml::TXMLElement line = doc.CreateElement(FLineNodePlan);
                GetXMLRowForDataStore(strLines, row, line, Flag);
                if (SetSaveLineParams(semPlans, oldRow, newRow, line, newLine, false))
                    planLines.AppendChild(line);
            } else if (prog && changes.Contains(miLimits)) {
                const xml::TXMLElement line = doc.CreateElement(FLineNodeProg);
                GetXMLRowForDataStore(strLines, row, line, Flag);
                if (SetSaveLineParams(semProgs, oldRow, newRow, line, newLine, false))
                    progLines.AppendChild(line);
            }
        }
        if (plan)
            for (Integer row = 0; row < strLines->RowCount(); ++row) {
                const String id = rtl::IntToStr(strLines->GetAsLong(row, idField));
                if (!IsDeletedRecord(id)) continue;
                const xml::TXMLElement line = doc.CreateElement(FLineNodePlan);
                GetXMLRowForDataStore(strLines, row, line, Flag);
                line.SetAttribute("TMPID", id);
                if (SetSaveLineParams(semPlans, noRow, noRow, line, false, true)) planLines.AppendChild(line);
            }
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
