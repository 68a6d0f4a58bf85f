// Routines of ExpBudget_Utils that forms over budget lines and documents use around classification
// codes: how wide a code column must be, how a code field is labelled and shown, facts about
// organisation accounts and estimates, and the financing source and purposeful grant that a set of
// records share. They read the cached modules (ExpenseDM, the organisation module sor::StdDM) and
// the system parameters of sor::SysDM; none of them talks to the server. A module they need that is
// not there raises rtl::EAssertionFailed.
#pragma once

#include <functional>

#include "rtl/Variant.h"

namespace vcl {
class TCanvas;
class TField;
}  // namespace vcl
namespace ril {
class TNDataSet;
class TNDBGrid;
}  // namespace ril
namespace sor {
class TDBReferenceEdit;
}

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

// The record filter of FindFinSourceCode, called with the data set on the record in question; true
// keeps the record. An empty function keeps every record.
using TFilterFunc = std::function<bool()>;

// ---- Code widths ----
// The pixel width of a code of the type on the canvas: N x the width of "." + P x the width of "0",
// where P is the mask's number of code positions (GetMaskLength) and N, while the client parameter
// DisplayDotInCodes is on, the mask's length in characters less 1, less 1 more for a leading "$"
// (never below 0), and 0 while it is off. The mask is the registered one (GetCodeMask), or in the
// budget form the budget's (ExpenseDM->GetBudgetMask).
Integer GetMaskWidthOnCanvas(const String& CodeTypeName, const vcl::TCanvas& Canvas);
Integer GetMaskWidthOnCanvas(const String& CodeTypeName, const vcl::TCanvas& Canvas, Int64 BudgetID);
// The widest budget form over the budgets of the organisation module's Budget store (its rows'
// ID, in row order); 0 when it has none.
Integer GetMaxMaskWidthOnCanvas(const String& CodeTypeName, const vcl::TCanvas& Canvas);

// ---- Code fields ----
// Centres the field and, when ExpenseDM->getCodeLabel of its code type (its name up to the first
// "_CODE", the whole name without one) is not empty, makes that its display label.
void FormatCodeFieldView(vcl::TField* Field);
// The display text of a code value: the code type is the part of FieldName before its first "_"
// (none without "_": empty text); with a row of ExpenseDM's cds_CodeType_ whose NAME is exactly that
// (located: the data set moves to it) and a value that is not Null, FormatCode of the row's
// TREE_MASK and the value's text, filled with "0" on the left; an empty text otherwise. No aliases
// are applied (KADMR is not read as KADM here).
String GetFormattedCodeText(const String& FieldName, const rtl::Variant& Value);
// The same of the field's name and value; with StartPos, of its name from that 1-based position on.
String GetFormattedCodeText(const vcl::TField* Field);
String GetFormattedCodeText(const vcl::TField* Field, Integer StartPos);

// ---- Reference edits ----
// The only value of the edit's reference: the KeyFieldName value of its reference object's first row
// (ReferenceObject: opened when the edit has none), none when there is a second row or no row. A
// value, or with WriteAlways none as an empty text, is written as text into the field the edit is
// bound to (the data set put into edit first when it is not editing); nothing happens otherwise, or
// when the edit is bound to no field. Errors of the reference pass on.
void AutoSetIfOne(sor::TDBReferenceEdit* Edit, bool WriteAlways);

// ---- Accounts and estimates ----
// Of the organisation account in the organisation module's cds_OrgAccount_ (located: the data set
// moves to it): ORGACCTYPE_ID, -1 when there is no such account; types 5, 7, 8 and 9 are FK, 1 and
// 6 FO (an account that is not there is neither); DISTRIBUTIVE_FLAG, -1 when there is no such
// account.
Int64 GetOrgAccType(Int64 OrgAccountID);
bool IsOrgAccountFK(Int64 OrgAccountID);
bool IsOrgAccountFO(Int64 OrgAccountID);
Int64 GetOrgAccDistrFlag(Int64 OrgAccountID);
// The estimate in ExpenseDM's cds_Estimate_ (located) is of kind 1, 2 or 4; false when it is not
// there.
bool IsDirectEstimate(Int64 EstimateID);

// ---- Financing source and grant of records ----
// The financing-source field: the system parameter "ufk.finsrc.code" followed by "_CODE"; none
// (empty) when the parameter is unset, empty or "-1".
String FindFinSrcFieldName();
// The data set's field FieldName, or when that is empty the field FindFinSrcFieldName names; nullptr
// when no name results. A name the data set lacks raises EDatabaseError "Field '...' not found".
vcl::TField* FindFinSrcField(ril::TNDataSet* DataSet, const String& FieldName = String());
// The financing-source code the considered records share (a record is considered when Filter is
// empty or keeps it; its value is the field's text as a 64-bit integer, 0 when empty or no number):
//   0   no financing-source field, no record considered, or a shared code that is not positive;
//   -3  the data set has no records;
//   -1  a considered record has the value 0 (the walk ends there);
//   -2  a considered record's value differs from the first one's (the walk ends there).
// Without a grid every record is walked from the first; with a grid that has selected rows those
// rows, in selection order; with a grid without selected rows only the current record (not
// considered: 0; value 0: -1; else its value). The walks keep the data set's position and disable
// its controls while they run, and put both back also when an error passes.
Int64 FindFinSourceCode(ril::TNDataSet* DataSet, const ril::TNDBGrid* Grid, const TFilterFunc& Filter,
                        const String& FieldName = String());
// The purposeful grant (PURPOSEFULGRANT_ID, read as FindFinSourceCode reads a value) the grid's
// selected rows share: the first non-zero value, rows with 0 taking no part; -1 when two rows hold
// different non-zero grants; 0 when all hold 0. Without a grid or without selected rows the current
// record's value. Position and controls are kept as FindFinSourceCode keeps them.
Int64 GetPG_ID(ril::TNDataSet* DataSet, const ril::TNDBGrid* Grid);

}  // namespace mub2
