// Plan terms and provider columns: what grids over budget lines ask the expense module before they
// are built. The operations are TExpenseDM's (GetTerms, GetTermColumns, GetProviderColumns); the
// types and CopyColumn are here.
//
// Column XML. The columns of a provider are the text of a system parameter whose key is the
// provider's parameter text (sor::TSysDM::GetProviderParams). Its root element's name is free:
//
//   element        read by              where                      Kind
//   ACCCOL         GetProviderColumns   children of the root       ckAccounting
//   BUDGRESTCOL    GetProviderColumns   children of the root       ckAccounting
//   COL            GetProviderColumns   children of the root       ckNone
//   BUDGTERMCOL    GetTermColumns       any depth below the root   ckBudgetTerm
//   WOSPENDINGCOL  GetTermColumns       any depth below the root   ckBudgetTerm
//   TERMCOL        GetTermColumns       any depth below the root   ckNone
//   ACCTERMCOL     GetTermColumns       any depth below the root   ckAccounting
//
// The result holds the elements by name in this order, each name's in document order. Attributes:
//  - NAME: FieldName, upper-cased; a term column's is followed by "%d" and is left out while the
//    system parameter "budget.expassignment.quart" is not "1" when it contains "Q_DISTRIB_AMT";
//  - CAPTION: Caption; a provider column's first "%TERM%" is replaced by the caption of the current
//    budget's plan term numbered TERM (the column is left out when there is no such term); a term
//    column's is followed by " %s";
//  - BUDGET_PERIOD (provider columns): "3" leaves the column out of a one-year budget (period 1);
//  - CALC_FORMULA: present, whatever its value, makes the column Calculated;
//  - HAS_MEMORDER_DOCS: "1" is True; absent, True for ACCCOL and BUDGRESTCOL, False otherwise;
//  - TERM_KIND (term columns): Term_Kind, 0 when absent, rtl::EConvertError when no integer;
//  - VISIBLE: "1" makes the column DefVisible.
// Text that is no XML document (a document type declaration included) gives no columns.
#pragma once

#include <vector>

#include "rtl/DateUtils.h"
#include "rtl/Types.h"

namespace mub2 {

// One plan term of a budget. GetTerms leaves Utilize False.
struct TTermRec {
    rtl::String Caption;
    rtl::TDateTime Start = 0;
    rtl::Integer Term = 0;       // the term's number within its kind
    rtl::Integer Term_Kind = 0;  // TERM_KIND
    bool Utilize = false;
};
using TTerms = std::vector<TTermRec>;

enum TColumnKind { ckNone = 0, ckAccounting = 1, ckBudgetTerm = 2 };

// One grid column of a provider.
struct TProviderColumn {
    rtl::String FieldName;  // upper case
    rtl::String Caption;
    bool Calculated = false;  // the column has a calculation formula
    TColumnKind Kind = ckNone;
    rtl::Integer Term_Kind = 0;  // term columns only
    bool HasMemorderDocs = false;
    bool DefVisible = false;  // shown by default
};
using TProviderColumns = std::vector<TProviderColumn>;
// Per-term templates: FieldName ends in "%d", Caption in " %s".
using TTermColumns = std::vector<TProviderColumn>;

// Copies every member but Term_Kind, which the target keeps.
void CopyColumn(const TProviderColumn& Source, TProviderColumn& Target);

}  // namespace mub2
