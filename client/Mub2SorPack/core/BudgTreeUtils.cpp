/*
 * Gathers free functions that keep no state between calls: code masks and codes fitted to them,
 * string-list comparisons, a record written as XML, and small list-box and delimited-text helpers.
 * The mask and code functions mostly choose the characters to pass and leave the work to
 * MakeCodeEditMask, FormatCode or NormalizeCode. GetItemsCount and GetItem split text by the same
 * rule, and ShowLine displays what LineXML builds.
 */
#include "Mub2SorPack/core/BudgTreeUtils.h"

#include <algorithm>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "ehlib/DBGridEh.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sorpack/XMLDocument_Form.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

void copyAttributes(const xml::TXMLElement& Source, const xml::TXMLElement& Target) {
    for (const xml::TXMLAttribute& attribute : Source.Attributes())
        Target.SetAttribute(attribute.Name, attribute.Value);
}

String GetEmptyMask(const String& Mask) {
    return rtl::StringOfChar('*', GetMaskLength(Mask));
}

String DeletePoints(const String& S) {
    return ril::DeleteDots(S);
}

String FormatCaption(const String& Mask, const String& Code) {
    return FormatCode(Mask, Code, U'0', true);
}

String GetMask(const String& Mask) {
    return MakeCodeEditMask(Mask, U'c', U'_', false);
}

String GetMaskC(const String& Mask) {
    return GetMask(Mask);
}

String GetMask(const String& Mask, const String& Blank) {
    // Just the first character of Blank is used; an empty Blank falls back to the underscore of
    // the one-argument GetMask.
    const char32_t blank = Blank.empty() ? U'_' : rtl::CodePointAt(Blank, 1);
    return MakeCodeEditMask(Mask, U'c', blank, false);
}

Int64 VarToIntDef(const Variant& V, Int64 Default) {
    return V.IsNull() ? Default : V.AsInt64();
}

Integer GetReturnsCount(const String& S) {
    // Counts carriage returns, not line feeds: "a\r\nb" gives 1, "a\nb" gives 0.
    return static_cast<Integer>(std::count(S.begin(), S.end(), '\r'));
}

String CompliteCode(const String& Mask, const String& Code) {
    return NormalizeCode(Mask, Code, U'0');
}

String GetCode(const String& Mask, const String& Code) {
    return CompliteCode(Mask, Code);
}

String GetMaxCode(const String& Mask, const String& Code) {
    const String allowed = GetCodeAllowedChars();
    // The last allowed character is taken as the highest, so the order of that set decides the
    // result.
    const char32_t highest = allowed.empty() ? U'9' : rtl::CodePointAt(allowed, rtl::Length(allowed));
    return NormalizeCode(Mask, Code, highest);
}

bool isEquals(const rtl::TStrings& A, const rtl::TStrings& B) {
    if (A.Count() != B.Count()) return false;
    for (Integer i = 0; i < A.Count(); ++i)
        if (A[i] != B[i]) return false;
    return true;
}

// One-way: items of B missing from A are not noticed. {x} against {x, y} gives false, the reverse
// gives true.
bool hasDifferents(const rtl::TStrings& A, const rtl::TStrings& B) {
    for (Integer i = 0; i < A.Count(); ++i)
        if (B.IndexOf(A[i]) < 0) return true;
    return false;
}

bool IsTitle(const ehlib::TDBGridEh& Grid, const vcl::TPoint& ScreenPoint) {
    const vcl::TPoint point = Grid.ScreenToClient(ScreenPoint);
    return point.Y >= 1 && Grid.MouseCoord(point.X, point.Y).Y == 0;
}

String LineXML(vcl::TDataSet& DataSet) {
    // The empty text tells ShowLine that there is no record to show.
    if (!DataSet.Active() || DataSet.IsEmpty()) return String();
    xml::TXMLDocument document;
    const xml::TXMLElement line = document.CreateElement("LINE");
    document.SetDocumentElement(line);
    for (Integer i = 0; i < DataSet.FieldCount(); ++i) {
        const vcl::TField* field = DataSet.Fields()[i];
        line.SetAttribute(field->FieldName(), field->AsString());
    }
    return line.XML();
}

void ShowLine(vcl::TDataSet& DataSet) {
    const String text = LineXML(DataSet);
    if (!text.empty()) sor::ShowXMLDocument(text);
}

Integer GetSelectItem(const vcl::TListBox& ListBox) {
    for (Integer i = 0; i < ListBox.Count(); ++i)
        if (ListBox.Selected(i)) return i;
    return -1;
}

Integer GetItemsCount(const String& S, char32_t Delimiter) {
    if (S.empty()) return 0;
    const std::u32string chars = rtl::ToCodePoints(S);
    // Empty items count too: "a;b;" has 3 items with ";" as the delimiter.
    return 1 + static_cast<Integer>(std::count(chars.begin(), chars.end(), Delimiter));
}

// Index counts from 0. An index past the end gives the same empty text as an empty item;
// GetItemsCount tells them apart.
String GetItem(const String& S, char32_t Delimiter, Integer Index) {
    if (Index < 0) return String();
    const std::u32string chars = rtl::ToCodePoints(S);
    std::size_t start = 0;
    for (Integer i = 0; i < Index; ++i) {
        const std::size_t next = chars.find(Delimiter, start);
        if (next == std::u32string::npos) return String();
        start = next + 1;
    }
    const std::size_t end = chars.find(Delimiter, start);
    // The last item has no closing delimiter, so npos is passed as the length to take the rest.
    // For item 1 of "a;b;c", start is 2 and end is 3, giving "b".
    return rtl::FromCodePoints(chars.substr(start, end == std::u32string::npos ? end : end - start));
}

bool GetChecked(const String& S) {
    return S == "1";
}

String SetChecked(bool B) {
    return ril::BoolTo01Str(B);
}

}  // namespace mub2
