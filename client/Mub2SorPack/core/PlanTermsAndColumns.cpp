/*
 * Builds the lists of plan terms and column descriptions for grids from the plan-term data set and
 * a provider's column XML. The column readers get their root element from ColumnsRoot, walk a
 * table of element names and share ReadCommon for the attributes treated alike. An empty root
 * yields an empty list. GetTerms and the %TERM% lookup of GetProviderColumns move the cursor of
 * the same cds_PlanTerm_, and neither puts it back, so a caller can't count on its current record
 * afterwards.
 */
#include "Mub2SorPack/core/PlanTermsAndColumns.h"

#include "Mub2SorPack/core/Expense_DM.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "xml/XMLDoc.h"

namespace mub2 {

namespace {

const char* const cTermKey = "%TERM%";

// The root element of the provider's column XML; null when the provider has none or its text is no
// XML document.
xml::TXMLElement ColumnsRoot(const sor::TSysDM& sys, const String& AProviderName) {
    const String text = sys.GetSysParamValue(sys.GetProviderParams(AProviderName), false, "");
    const xml::TXMLDocument doc;
    if (!doc.LoadXML(text)) return {};
    return doc.DocumentElement();
}

// The members that provider and term columns read alike.
void ReadCommon(const xml::TXMLElement& Element, TColumnKind Kind, TProviderColumn& Column) {
    // Only the presence of CALC_FORMULA counts, so an empty formula also marks the column
    // calculated, while VISIBLE must be exactly "1".
    Column.Calculated = Element.HasAttribute("CALC_FORMULA");
    Column.Kind = Kind;
    Column.DefVisible = ril::GetStrAttr(Element, "VISIBLE") == "1";
}

// A column element: its name, the kind it gives, and what an absent HAS_MEMORDER_DOCS reads as.
struct TColumnElement {
    const char* Name;
    TColumnKind Kind;
    bool MemorderDocs = false;
};

}  // namespace

void CopyColumn(const TProviderColumn& Source, TProviderColumn& Target) {
    Target.FieldName = Source.FieldName;
    Target.Caption = Source.Caption;
    Target.Calculated = Source.Calculated;
    Target.Kind = Source.Kind;
    Target.HasMemorderDocs = Source.HasMemorderDocs;
    Target.DefVisible = Source.DefVisible;
}

TTerms TExpenseDM::GetTerms() {
    return ReadTerms(nullptr);
}

TTerms TExpenseDM::GetTerms(Integer TermKindID) {
    return ReadTerms(&TermKindID);
}

// A null TermKindID means no filter. The pointer keeps that apart from a kind of 0, which is
// compared like other numbers.
TTerms TExpenseDM::ReadTerms(const Integer* TermKindID) {
    ril::TNDataSet& terms = *cds_PlanTerm_;
    // The walk below follows this index, so the result is ordered by kind, then start, then term
    // number.
    terms.SetIndexFields("TERM_KIND;TERM_START;TERM");
    terms.Open();
    const bool oneYear = CurBudgetPeriod() == 1;
    TTerms result;
    // The record count is an upper bound, since the filters below only drop rows.
    result.reserve(static_cast<std::size_t>(terms.RecordCount()));
    for (terms.First(); !terms.Eof(); terms.Next()) {
        const Integer kind = cds_PlanTerm_TERM_KIND->AsInteger();
        const Integer term = cds_PlanTerm_TERM->AsInteger();
        if (TermKindID && kind != *TermKindID) continue;
        // A one-year budget has only the first term of kind 1.
        if (kind == 1 && oneYear && term != 1) continue;
        result.push_back(
            {cds_PlanTerm_CAPTION->AsString(), cds_PlanTerm_TERM_START->AsDateTime(), term, kind, false});
    }
    return result;
}

TProviderColumns TExpenseDM::GetProviderColumns(const String& AProviderName) {
    // The order of this table is the order of the result: ACCCOL columns precede COL columns even
    // when the XML mixes them.
    static const TColumnElement cElements[] = {
        {"ACCCOL", ckAccounting, true}, {"BUDGRESTCOL", ckAccounting, true}, {"COL", ckNone, false}};
    TProviderColumns result;
    const xml::TXMLElement root = ColumnsRoot(Sys(), AProviderName);
    if (!root) return result;
    const bool oneYear = CurBudgetPeriod() == 1;
    for (const TColumnElement& e : cElements) {
        for (const xml::TXMLElement& element : root.ChildElements(e.Name)) {
            if (oneYear && ril::GetStrAttr(element, "BUDGET_PERIOD") == "3") continue;
            String caption = ril::GetStrAttr(element, "CAPTION");
            if (rtl::ContainsStr(caption, cTermKey)) {
                ril::TNDataSet& terms = sor::OpenedDataSet(cds_PlanTerm_);
                const Variant key = rtl::VarArrayOf(
                    {Variant(Sys().CurBudgetID()), Variant(ril::GetStrAttr(element, "TERM"))});
                // A successful Locate leaves the cursor on the matching term, and the CAPTION read
                // next depends on that. A caption without the key skips the lookup and needs no
                // TERM attribute.
                if (!terms.Locate("BUDGET_ID;TERM", key, {})) continue;
                caption = rtl::StringReplace(caption, cTermKey, cds_PlanTerm_CAPTION->AsString());
            }
            TProviderColumn column;
            column.FieldName = rtl::UpperCase(ril::GetStrAttr(element, "NAME"));
            column.Caption = caption;
            ReadCommon(element, e.Kind, column);
            String memorder;
            // TryGetAttribute tells an absent attribute from an empty one: ACCCOL without it gives
            // True, ACCCOL with "" or "0" gives False, and COL needs an explicit "1".
            column.HasMemorderDocs =
                element.TryGetAttribute("HAS_MEMORDER_DOCS", memorder) ? memorder == "1" : e.MemorderDocs;
            result.push_back(column);
        }
    }
    return result;
}

TTermColumns TExpenseDM::GetTermColumns(const String& AProviderName) {
    static const TColumnElement cElements[] = {{"BUDGTERMCOL", ckBudgetTerm},
                                               {"WOSPENDINGCOL", ckBudgetTerm},
                                               {"TERMCOL", ckNone},
                                               {"ACCTERMCOL", ckAccounting}};
    TTermColumns result;
    const xml::TXMLElement root = ColumnsRoot(Sys(), AProviderName);
    if (!root) return result;
    for (const TColumnElement& e : cElements) {
        // Without this parameter, names containing Q_DISTRIB_AMT are left out; the test runs on
        // the upper-cased name, so the case used in the XML doesn't matter.
        const bool quarters = Sys().GetSysParamValue("budget.expassignment.quart", false, "") == "1";
        for (const xml::TXMLElement& element : root.GetElementsByTagName(e.Name)) {
            const String name = rtl::UpperCase(ril::GetStrAttr(element, "NAME"));
            if (!quarters && rtl::ContainsStr(name, "Q_DISTRIB_AMT")) continue;
            TProviderColumn column;
            // Name and caption become format templates for a term's number and text: NAME
            // "plan_amt" gives "PLAN_AMT%d", which term 2 would turn into "PLAN_AMT2".
            column.FieldName = name + "%d";
            column.Caption = ril::GetStrAttr(element, "CAPTION") + " %s";
            ReadCommon(element, e.Kind, column);
            // Absent reads as False here, also for ACCTERMCOL, unlike the accounting elements of
            // GetProviderColumns.
            column.HasMemorderDocs = ril::GetStrAttr(element, "HAS_MEMORDER_DOCS") == "1";
            String termKind;
            // Only an absent TERM_KIND gives 0; one that is present but empty goes to StrToInt and
            // raises.
            column.Term_Kind = element.TryGetAttribute("TERM_KIND", termKind) ? rtl::StrToInt(termKind) : 0;
            result.push_back(column);
        }
    }
    return result;
}

}  // namespace mub2
