// Routines of the base package for the data grids of its forms.
//
//  - SetGridColors: the colour scheme of a grid after its form's mode changed: cells may be
//    edited (Editable: the grid's editing option), and the grid looks read-only (ReadOnlyLook: the
//    cells' background clBtnFace, else clWindow).
//  - GoNextEditCol: moves the grid's cursor to the next visible column to the right whose field
//    name passes the test; past the last one, to the first such column of the next record. Nothing
//    when no column passes.
//  - NDBGrid_DoCopyAction: copies the table to the clipboard as text: a line of the visible
//    columns' titles, a line per record (every record with All, else the current one), and, when
//    the grid has a footer, a line of the footers' texts; cells separated by a tab, lines ended by
//    CR LF. Amounts (currency and BCD fields) are written with two decimals and "." whatever the
//    locale ("1234.50"), other cells as the grid shows them (their display text); an empty cell
//    is empty. The cursor stays where it was.
#pragma once

#include <functional>

#include "rilpack/NDBGrid.h"

namespace sor {

using rtl::Integer;
using rtl::String;

void SetGridColors(ehlib::TDBGridEh& Grid, bool Editable, bool ReadOnlyLook);
void GoNextEditCol(ehlib::TDBGridEh& Grid, const std::function<bool(const String& FieldName)>& IsEditable);
// The text NDBGrid_DoCopyAction puts on the clipboard.
String GridCopyText(ehlib::TDBGridEh& Grid, bool All);
void NDBGrid_DoCopyAction(ehlib::TDBGridEh& Grid, bool All);

}  // namespace sor
