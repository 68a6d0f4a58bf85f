// MubUtils: routines that the package's frames and data modules and the host's document modules
// share: the nesting hourglass, the standard questions and notices, the date prompt, the checks of a
// recipient's KPP, of required controls and of the length of a document's description, routines
// that show, enable or set a property on a whole list of controls, the titles of the month and
// quarter columns of an amount grid, character counters in field labels, the default responsible
// persons read from the server, date corrections between two date fields, sign-filtered amounts and
// a few string routines.
//
// The routines keep no state but the hourglass nesting count. Questions and notices go through the
// user interface of the process (vcl::UserInterface, ril::ShowMessage); system parameters are read
// from sor::SysDM, which must be set (rtl::EAssertionFailed otherwise); the server is asked through
// ril::Servintf.
//
// Hourglass. WaitOn shows the hourglass on every call and counts one level more; WaitOff counts one
// level less and, when none is left, gives the screen its default cursor back. A WaitOff without a
// WaitOn to match leaves the count at zero (and the cursor as it is), so a stray WaitOff can never
// keep the hourglass on for the pairs that follow. Each WaitOn is paired with a WaitOff, also when
// the work between them fails: TWaitCursor does both for a scope.
//
// Properties by name go through the published properties of the component model (vcl/TypInfo.h).
// Objects are handed over as typed references: object-typed properties are read and written
// through the overloads that take an rtl::TObject*, never as a number in a Variant; the Variant
// overloads raise vcl::EPropertyConvertError for them.
#pragma once

#include <vector>

#include "rtl/Currency.h"
#include "rtl/DateUtils.h"
#include "rtl/Variant.h"

namespace vcl {
class TControl;
class TWinControl;
class TCustomForm;
class TCustomEdit;
class TField;
class TDateTimeField;
class TDataSet;
}  // namespace vcl

namespace ril {
class TNDBGrid;
}

namespace sor {
class TCustomReferenceEdit;
class TExDBReferenceEdit;
}  // namespace sor

namespace qv {
class TQvFieldLabel;
}

namespace mub2 {

using rtl::Currency;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::TDateTime;
using rtl::Variant;

// ---- The hourglass ----

void WaitOn();
void WaitOff();

// WaitOn for the lifetime of the object; WaitOff when it goes, also when an error passes.
class TWaitCursor {
public:
    TWaitCursor() { WaitOn(); }
    ~TWaitCursor() { WaitOff(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// ---- Questions and notices ----

// A confirmation box with Yes and No (caption "Подтверждение"); True only when Yes was pressed.
bool Confirm(const String& Msg);
// An information box (caption "Информация") with OK.
void Inform(const String& Msg);
// A warning box (caption "Предупреждение") with OK.
void Warn(const String& Msg);
// An error box (caption "Ошибка") with OK.
void ErrorDlg(const String& Msg);

// The date prompt (TInputDateForm) under the caption, its date set to the system module's working
// date (the date passed in is not shown). OK stores the entered date in Date and answers True; any
// other end answers False and leaves Date as it was. A text in the edit that is no date raises the
// date edit's conversion error on OK.
bool InputDate(const String& Caption, TDateTime& Date);

// ---- KPP checks ----

// When Edit is enabled, Skip is False, the system parameter "ufk.KPP_recipient_9_symbol" is "1" and
// Edit's text (as it stands) is not exactly 9 characters long: moves the focus to Edit
// (qv::SetFocusAlways) and raises rtl::Exception "Поле КПП получателя должно содержать 9 символов".
void CheckKppRecipient9Symbol(bool Skip, vcl::TCustomEdit& Edit);
// Accepts a KPP of exactly 9 characters and "0". Any other text acts by the system parameter
// "org.control_KPP_length" (an integer, 1 when unset or no integer): 1 asks whether to go on (Yes/No,
// information icon) and raises rtl::Exception "Поле "КПП" должно иметь значение "0" или равно 9
// символам" when the answer is No; 2 raises that at once; any other mode accepts.
void ValidateKppSysParams(const String& Kpp);

// ---- Controls, properties and grid columns ----

// Every control that is not nullptr, in order: Visible := Value, then Enabled := Value.
void SetCtrlsVisEn(bool Value, const std::vector<vcl::TControl*>& Controls);
// Every control that is not nullptr: Enabled := Value.
void SetCtrlsEnabled(bool Value, const std::vector<vcl::TControl*>& Controls);
// Every object that is not nullptr, in order: its published "Visible", when of an enumeration kind,
// is set to "True" or "False"; an object without a published "Visible" raises vcl::EPropertyError
// "Property Visible does not exist" (the objects before it are changed). A grid column
// (ril::TNColumn) also gets its own visibility flag set.
void SetObjectsVisibility(bool Value, const std::vector<rtl::TObject*>& Objects);
// False when Obj (nullptr included) has no published property of that name, Value left as it was;
// else Value receives the property's value (see vcl/TypInfo.h) and the answer is True.
bool getPropValue(rtl::TObject* Obj, const String& PropName, Variant& Value);
// The same for an object-typed property.
bool getPropValue(rtl::TObject* Obj, const String& PropName, rtl::TObject*& Value);
// When Obj has a published property of that name, sets it from Value (the property writer's
// conversion); without one (or for nullptr) nothing happens.
void SetObjectsProperty(rtl::TObject* Obj, const String& PropName, const Variant& Value);
// The same for an object-typed property, set to the object Value (nullptr clears it).
void SetObjectsProperty(rtl::TObject* Obj, const String& PropName, rtl::TObject* Value);
// SetObjectsProperty for every object, in order.
void SetObjectListProperty(const String& PropName, const Variant& Value,
                           const std::vector<rtl::TObject*>& Objects);
void SetObjectListProperty(const String& PropName, rtl::TObject* Value,
                           const std::vector<rtl::TObject*>& Objects);
// The column of that name (TNDBGrid::ColumnByNameWithoutException): its own visibility flag, then
// its Visible, := Value; nothing when the grid has no such column.
void SetColumnVisible(ril::TNDBGrid& Grid, const String& ColumnName, bool Value);
// Titles the month and quarter amount columns of a grid whose data set has the fields M_01_AMT ..
// M_12_AMT and calc_Q1 .. calc_Q4 (a missing one raises the data set's field-not-found error). The
// mode is an integer as text (rtl::EConvertError otherwise). Mode 1: month fields labelled with their
// month (cMonths), quarter fields with their quarter (cQuarts), month columns hidden. Any other mode:
// month fields "<quarter>|<month>", quarter fields "<quarter>|Итого", month columns shown. Only the
// first column of each month field is shown or hidden (its Visible and its own flag); quarter
// columns keep their visibility.
void SetMonthQuart_Columns(ril::TNDBGrid& Grid, const String& Mode);
// Appends Params to the edit's RefParams with one "," between (none is added when Params starts
// with one); an edit without parameters takes Params as they are.
void AddRefParams(sor::TCustomReferenceEdit& Edit, const String& Params);
// Empties a reference edit also when it is read-only: lifts ReadOnly, empties the alternative field
// (when the edit has a data source and such a field), clears the edit, and puts ReadOnly back (also
// when clearing fails).
void ControlClear(sor::TExDBReferenceEdit& Edit);

// ---- Labels with a character count ----

// " ( <count> <noun> )" with the noun " символ", " символа" or " символов" as Russian declines it
// for the count; the empty text for 0 (and for a negative count, which counts nothing).
String DeclineSimbol(Integer Count);
// Font colour red (255) when Limit is at least 1 and below Count, else the window-text colour; the
// trailing text DeclineSimbol(Count).
void SetLblCharCnt(qv::TQvFieldLabel& Label, Integer Count, Integer Limit);
// By two limits: both 0 or less: window text; only the first below the count: colour 20479 and
// " превышение по ЛСФО"; only the second below it: 20479 and " превышение по ЛСФК"; both below it:
// red; otherwise window text. The trailing text is DeclineSimbol(Count) followed by the suffix.
void SetLblCharCntByTwoParams(qv::TQvFieldLabel& Label, Integer Count, Integer Limit1, Integer Limit2);

// ---- Fields, data sets and strings ----

// When Second is not null, above 0 and its day is before First's day, First := Second's day.
void CheckCarryDate(vcl::TDateTimeField& First, vcl::TDateTimeField& Second);
// First null: Second is cleared; First's day after Second's: Second := First's day. The third
// argument is not used.
void CheckDocDate(vcl::TDateTimeField& First, vcl::TDateTimeField& Second, TDateTime Unused);
// The field's amount when it is 0 or more (PositiveValue) or 0 or less (NegativeValue), else 0; 0
// for a null field and for a field that is not float, currency or BCD.
Currency PositiveValue(const vcl::TField& Field);
Currency NegativeValue(const vcl::TField& Field);
// Text padded with Symbol to Len characters, in front (AtStart) or behind; a text of Len characters
// or more comes back as it is.
String AddSymbolToString(const String& Text, Integer Len, char32_t Symbol, bool AtStart);
// First unless it is empty, else Second.
String GetNonEmptyStr(const String& First, const String& Second);
// True when the text is not empty, not "-1" and not "0" (compared exactly).
bool StrMoreThanNull(const String& Value);

// Checks the length of the data set's field DESCRIPTION against the system parameters
// "description_length.<class>" (the maximum, default DefaultLength) and
// "description_length.<class>.controltype" (default DefaultControlType); a maximum or control type
// below 1, no such field or a null one: no check. Too long: control type 1 asks "Длина поля "<label>"
// [(в строках документа) ]<length> превышает допустимое <max>. Игнорировать?" (Yes/No, warning
// icon), and any answer but Yes focuses the field's control and aborts silently (rtl::EAbort);
// control type 2 raises rtl::Exception "Длина поля "<label>" [...]<length> превышает допустимое
// <max>."; other types accept.
void CheckDescription(vcl::TDataSet& DataSet, Integer DocClass, Integer DefaultLength,
                      Integer DefaultControlType, bool InLines);
// List is comma text of "name=caption" items naming direct child controls of Parent (a name that is
// none raises rtl::EAssertionFailed). Each control that is visible, enabled and not a read-only
// edit is checked in order; the first empty one becomes Form's active control (when it can take the
// focus) and ril::ENError "Заполните поле "<caption>"" (code -1) is raised. Empty: with TextMode, a
// trimmed text that is empty; without, for a reference edit a Null value, unless it is not RefOnly
// and holds a trimmed text that does not contain Placeholder; for other controls the text test.
void RequireControls(vcl::TCustomForm& Form, vcl::TWinControl& Parent, const String& List, bool TextMode,
                     const String& Placeholder);
// Asks the server for the default responsible persons (RESPONSIBLEPERSONS action="read" with class,
// org_id and vid, each only when above 0) and writes every attribute of the answer's root into the
// data set's field of the same name (fields that are absent are passed over), each field's OnChange
// held back; the BOSS_FIO field is then written once more with its OnChange running. The data set
// must be in edit or insert; it is neither opened nor posted. Errors pass to the caller, the fields
// written before keeping their values.
void FillRespPersonFromSysParam(Integer DocClass, vcl::TDataSet& DataSet, Int64 OrgID, Integer Kind);

}  // namespace mub2
