// BudgTreeUtils: the editing modes shared by the budget editors, and small routines over masks,
// codes, item lists, string lists, grids and list boxes that the budget trees and their editors use.
//
// Masks and codes are those of BudgetCodeUtils (a mask letter per code position, "." between groups,
// an optional leading "$"); characters are code points.
#pragma once

#include "rtl/Classes.h"
#include "rtl/Variant.h"
#include "vcl/Controls.h"
#include "xml/XMLDoc.h"

namespace ehlib {
class TDBGridEh;
}
namespace vcl {
class TListBox;
class TDataSet;
}  // namespace vcl

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

// What an expense editor edits: nothing, assignments, limits.
enum TEditMode { emNone, emAss, emLim };
// Editing mode of income budgets: none, plans, forecasts.
enum TIncEditMode { iemNone, iemPlans, iemProgs };
// Editing mode of budget lines in the budget-line editor.
enum TStdEditMode { semNone, semPlans, semProgs };
// How a tree node links to another: none, to the previous node, to its parent.
enum TNodeLink { nlNothing, nlPrev, nlParent };

// Every attribute of Source set on Target under the same name (an attribute Target has already
// takes Source's value).
void copyAttributes(const xml::TXMLElement& Source, const xml::TXMLElement& Target);

// One "*" per mask position, without dots ("99.999" gives "*****").
String GetEmptyMask(const String& Mask);
// S without its "." characters.
String DeletePoints(const String& S);
// The code formatted by the mask, fill "0" padded on the left (reads DisplayDotInCodes).
String FormatCaption(const String& Mask, const String& Code);
// The edit mask of the code mask: mask character "c", blank "_", each letter by its dictionary.
String GetMask(const String& Mask);
String GetMaskC(const String& Mask);
// The same with the first character of Blank as blank character, "_" when Blank is empty.
String GetMask(const String& Mask, const String& Blank);

// Default when V is Null, else V as a 64-bit integer (text that is no integer raises
// rtl::EVariantTypeCastError).
Int64 VarToIntDef(const Variant& V, Int64 Default);
// The number of carriage returns (#13) in S.
Integer GetReturnsCount(const String& S);

// The code in its key form: NormalizeCode with fill "0".
String CompliteCode(const String& Mask, const String& Code);
String GetCode(const String& Mask, const String& Code);
// The highest code of the mask at the code's positions: NormalizeCode padded with the highest of
// the budget-mask dictionary's characters; with an empty dictionary every letter is numeric, and
// "9" pads.
String GetMaxCode(const String& Mask, const String& Code);

// Same count and the same strings at each position, compared exactly.
bool isEquals(const rtl::TStrings& A, const rtl::TStrings& B);
// Some string of A is not found in B (by B's own search: IndexOf). Strings of B missing from A do
// not count.
bool hasDifferents(const rtl::TStrings& A, const rtl::TStrings& B);

// The screen point, in the grid's client coordinates, lies at least 1 pixel down and on a cell of
// the title row (row 0).
bool IsTitle(const ehlib::TDBGridEh& Grid, const vcl::TPoint& ScreenPoint);
// Shows the current record of the data set as XML, an element LINE with each field of the record as
// an attribute (in field order, the field's text as AsString gives it), in the base package's modal
// XML window (sor::ShowXMLDocument); nothing for a closed or empty data set.
void ShowLine(vcl::TDataSet& DataSet);
// The LINE element of ShowLine as text; empty for a closed or empty data set.
String LineXML(vcl::TDataSet& DataSet);
// The index of the first selected item; -1 when none is selected.
Integer GetSelectItem(const vcl::TListBox& ListBox);

// The items of S between Delimiter characters: 0 for an empty S, else one more than the
// delimiters.
Integer GetItemsCount(const String& S, char32_t Delimiter);
// Item Index of S, counted from 0; empty for an index outside the items.
String GetItem(const String& S, char32_t Delimiter, Integer Index);

// S is "1".
bool GetChecked(const String& S);
// "1" or "0".
String SetChecked(bool B);

}  // namespace mub2
