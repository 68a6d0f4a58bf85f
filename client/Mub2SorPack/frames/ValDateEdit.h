// Date and tax-period edits of payment documents.
//
// TValDateEdit shows its edit mask (ValEditMask) only while it has the focus: entering lays the text
// into the mask, leaving takes the typed value over (LeechValue, when the text was modified) and
// removes the mask again, so that an unfocused edit shows the plain value: a date, "0" or nothing
// (a text of the mask's literals and blanks alone reads back as "", the mask over "0" as "0"). Its
// owner may veto the take-over through OnLeechValue.
//
// TTaxPeriodEdit holds the tax-period indicator of a budget payment: a two-letter period code, the
// period's number and the year ("МС.03.2024"), or a date ("15.03.2024"), or "0". Its take-over
// checks and rewrites the text (LeechTaxPeriodText) and raises rtl::EConvertError for a text that is
// no tax period. With ValEditMask "99999999" it takes an eight-digit code instead. A context menu
// asked for while the caret stands in the code offers the period codes.
//
// Date texts are read and written as "dd.mm.yyyy", whatever the process's date settings.
#pragma once

#include <array>
#include <functional>

#include "rilpack/ExtDBEdit.h"
#include "vcl/Menus.h"

namespace mub2 {

using rtl::String;

// Returning False vetoes the take-over of the typed value.
using TLeechEvent = std::function<bool(ril::TButtonEdit* Sender, bool Force)>;

// The period codes, positions 1 to 13 at indexes 0 to 12.
extern const std::array<const char*, 13> TaxPeriod12;

inline constexpr const char* cValDateEditMask = "99.99.9999;1;_";
inline constexpr const char* cTaxPeriodEditMask = "aa.99.9999;1;_";
inline constexpr const char* cTaxCodeEditMask = "99999999";

// What the tax-period take-over makes of a text: whether it is valid, and the text it becomes.
struct TTaxPeriodLeech {
    bool Valid = true;
    String Text;
};

// The take-over of the tax-period edit's text under ValEditMask, without the edit:
//  - eight-digit mode (ValEditMask "99999999"): valid when the trimmed text has exactly eight
//    characters; the text stays;
//  - otherwise the text, upper-cased, is read by position: code (characters 1-2), number (4-5),
//    year (7-10), each trimmed. The empty mask text stays; code, number and year joined giving "0"
//    or "00000000" become "0"; joined giving nothing stays. The year must be a year from 1900 on
//    (two digits go through the century window) and is written with four digits; the number is
//    written with at least two digits. A code of TaxPeriod12 asks for its range of numbers (КВ 1-4,
//    ПЛ 1-2, ГД 0, the others 1-12); any other code must make "code.number.year" a date from
//    1900-01-01 on, written then as "dd.mm.yyyy".
TTaxPeriodLeech LeechTaxPeriodText(const String& Text, const String& ValEditMask);
// The message of a text that is no tax period.
String TaxPeriodErrorText(const String& Text);

class TValDateEdit : public ril::TButtonEdit {
public:
    // Sets the process's date separator to "." and its short date format to "dd/mm/yyyy".
    explicit TValDateEdit(vcl::TComponent* AOwner);

    const String& ValEditMask() const { return FValEditMask; }
    void SetValEditMask(const String& Value) { FValEditMask = Value; }
    // The text in ValEditMask, focused or not.
    String MaskedText() const;

    bool GetReadOnly() const { return ReadOnly(); }
    // Read-only also leaves the tab order and takes the button-face colour.
    void SetReadOnly(bool Value);

    void LeechValue(bool Force) override;

    TLeechEvent OnLeechValue;

protected:
    void DoEnter() override;
    void DoExit() override;
    // False when OnLeechValue vetoes the take-over.
    bool LeechAllowed(bool Force);

private:
    String FValEditMask = cValDateEditMask;
};

class TTaxPeriodEdit : public TValDateEdit {
public:
    explicit TTaxPeriodEdit(vcl::TComponent* AOwner);

    // Raises rtl::EConvertError (after taking the focus) for a text that is no tax period.
    void LeechValue(bool Force) override;

    void SetButtonEnableState(bool IsButtonEnable) { SetButtonEnabled(IsButtonEnable); }
    // The menu of period codes, made on the first call, owned by the edit.
    vcl::TPopupMenu* GetTaxPopupMenu();
    // The code of the item replaces the first two characters; the selection is then one long.
    void OnTaxMenuItemClick(rtl::TObject* Sender);
    // The context menu asked for at the screen point X, Y: True when the period-code menu popped
    // up (the caret within the code), False for the edit's standard menu.
    bool ContextPopup(rtl::Integer X, rtl::Integer Y);

private:
    vcl::TPopupMenu* FTaxPopupMenu = nullptr;
};

}  // namespace mub2
