/*
 * Implements the edits for dates and tax periods and the parser behind the latter.
 * LeechTaxPeriodText works on plain strings: it cuts the text by position, checks code, number and
 * year, and returns a verdict with the normalised text. In the edits, DoEnter puts the mask on,
 * and DoExit runs the virtual LeechValue for a modified text and then takes the mask off.
 * TTaxPeriodEdit turns a failed verdict into an exception, which ends DoExit early, and adds a
 * menu of the period codes.
 */
#include "Mub2SorPack/frames/ValDateEdit.h"

#include <algorithm>

#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

namespace mub2 {

// The order is part of the rules: NumberFitsPosition goes by position, where 5 is КВ, 6 is ПЛ and
// 7 is ГД, so a code inserted before these would shift their ranges.
const std::array<const char*, 13> TaxPeriod12 = {"Д1", "Д2", "Д3", "МС", "КВ", "ПЛ", "ГД",
                                                 "ТР", "РС", "ОТ", "РТ", "ВУ", "ПР"};

namespace {

constexpr const char* cEmptyTaxPeriod = "  .  .    ";
constexpr const char* cFixedDateFormat = "dd.mm.yyyy";
// 1900-01-01: no tax period lies before it.
constexpr rtl::TDateTime cFirstDate = 2;

// The value of a text of one to MaxDigits ASCII digits, -1 for any other text.
rtl::Integer DigitsValue(const String& S, std::size_t MaxDigits) {
    // The length limit also bounds the value: four digits give at most 9999, so the sum below
    // cannot overflow for a year.
    if (S.empty() || S.size() > MaxDigits) return -1;
    rtl::Integer value = 0;
    for (char c : S) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The date of day, month and year given as numbers; false when they make none from 1900-01-01 on.
bool TryFixedDate(rtl::Integer Day, rtl::Integer Month, rtl::Integer Year, rtl::TDateTime& Date) {
    // The ranges are checked before the casts to Word, which would fold a negative number into a
    // large one; TryEncodeDate then refuses a day the month lacks, such as 31.02.
    if (Day < 1 || Day > 31 || Month < 1 || Month > 12 || Year < 1 || Year > 9999) return false;
    return rtl::TryEncodeDate(static_cast<rtl::Word>(Year), static_cast<rtl::Word>(Month),
                              static_cast<rtl::Word>(Day), Date) &&
           Date >= cFirstDate;
}

// The position (1 to 13) of the code in TaxPeriod12, -1 when it is none of them.
rtl::Integer TaxPeriodPosition(const String& Code) {
    const auto found = std::find(TaxPeriod12.begin(), TaxPeriod12.end(), Code);
    return found == TaxPeriod12.end() ? -1 : static_cast<rtl::Integer>(found - TaxPeriod12.begin()) + 1;
}

bool NumberFitsPosition(rtl::Integer Position, rtl::Integer Number) {
    switch (Position) {
        case 5:
            return Number >= 1 && Number <= 4;
        case 6:
            return Number >= 1 && Number <= 2;
        case 7:
            return Number == 0;
        default:
            return Number >= 1 && Number <= 12;
    }
}

}  // namespace

TTaxPeriodLeech LeechTaxPeriodText(const String& Text, const String& ValEditMask) {
    if (ValEditMask == cTaxCodeEditMask)
        return {rtl::Length(rtl::Trim(Text)) == rtl::Length(ValEditMask), Text};

    const String upper = rtl::AnsiUpperCase(Text);
    if (upper == cEmptyTaxPeriod) return {true, Text};
    const String code = rtl::Trim(rtl::Copy(upper, 1, 2));
    const String numberText = rtl::Trim(rtl::Copy(upper, 4, 2));
    const String yearText = rtl::Trim(rtl::Copy(upper, 7, 4));
    // Joining drops the separators, so a lone "0" in the mask gives "0" and "00.00.0000" gives
    // "00000000".
    const String joined = rtl::Trim(code + numberText + yearText);
    if (joined == "0" || joined == "00000000") return {true, "0"};
    if (joined.empty()) return {true, Text};

    rtl::Integer year = DigitsValue(yearText, 4);
    if (year < 0) return {false, Text};
    // The count of typed digits goes along, so that a two-digit year can be told from a longer
    // one.
    year = rtl::ExpandYear(static_cast<rtl::Word>(year), yearText.size());
    rtl::TDateTime yearStart = 0;
    if (!TryFixedDate(1, 1, year, yearStart)) return {false, Text};
    const String year4 = rtl::FormatDateTime("yyyy", yearStart);

    const rtl::Integer position = TaxPeriodPosition(code);
    const rtl::Integer number = rtl::StrToIntDef(numberText, -1);
    // A single digit gets its zero, so 3 becomes "03". An unreadable number becomes "-1", which
    // fits no period code and which DigitsValue refuses because of the sign.
    const String number2 = number >= 0 && number < 10 ? "0" + rtl::IntToStr(number) : rtl::IntToStr(number);

    if (position > 0) {
        if (!NumberFitsPosition(position, number)) return {false, Text};
        return {true, code + "." + number2 + "." + year4};
    }
    rtl::TDateTime date = 0;
    // Without a period code the first part is read as the day: "5 .3 .2024" gives 5, "03" and 2024
    // and comes out as "05.03.2024".
    if (!TryFixedDate(DigitsValue(code, 2), DigitsValue(number2, 2), year, date)) return {false, Text};
    return {true, rtl::FormatDateTime(cFixedDateFormat, date)};
}

String TaxPeriodErrorText(const String& Text) {
    return "\"" + Text + "\" не является верным показателем налогового периода";
}

// ---- TValDateEdit ----

TValDateEdit::TValDateEdit(vcl::TComponent* AOwner) : ril::TButtonEdit(AOwner) {
    SetEditStyle(1);
    if (rtl::FormatSettings.DateSeparator != ".") rtl::FormatSettings.DateSeparator = ".";
    if (rtl::FormatSettings.ShortDateFormat != "dd/mm/yyyy")
        rtl::FormatSettings.ShortDateFormat = "dd/mm/yyyy";
}

String TValDateEdit::MaskedText() const {
    return vcl::FormatMaskText(FValEditMask, Text());
}

void TValDateEdit::SetReadOnly(bool Value) {
    ril::TButtonEdit::SetReadOnly(Value);
    SetTabStop(!Value);
    SetColor(Value ? vcl::clBtnFace : vcl::clWindow);
}

bool TValDateEdit::LeechAllowed(bool Force) {
    return !OnLeechValue || OnLeechValue(this, Force);
}

void TValDateEdit::LeechValue(bool Force) {
    if (LeechAllowed(Force)) ril::TButtonEdit::LeechValue(Force);
}

void TValDateEdit::DoEnter() {
    ril::TButtonEdit::DoEnter();
    const rtl::Integer start = SelStart();
    const rtl::Integer length = SelLength();
    MaskChanges();
    try {
        const String text = Text();
        SetEditMask(FValEditMask);
        SetText(text);
    } catch (...) {
        UnmaskChanges();
        throw;
    }
    UnmaskChanges();
    // A start of 4 becomes 3, while 0 stays 0 and does not turn negative.
    SetSelStart(std::max<rtl::Integer>(start - 1, 0));
    SetSelLength(length);
}

void TValDateEdit::DoExit() {
    ril::TButtonEdit::DoExit();
    if (Modified()) {
        // An exception from here leaves the mask and the modified flag as they are, so the next
        // exit checks the text again.
        LeechValue(false);
        Change();
    }
    SetModified(false);
    MaskChanges();
    try {
        // Both comparisons need the mask still in force, so they come before it is cleared. The
        // text is set only after that, or it would be laid into the mask again.
        String text = Text();
        if (text == vcl::FormatMaskText(EditMask(), String()))
            text.clear();
        else if (text == vcl::FormatMaskText(EditMask(), "0"))
            text = "0";
        SetEditMask(String());
        SetText(text);
    } catch (...) {
        UnmaskChanges();
        throw;
    }
    UnmaskChanges();
}

// ---- TTaxPeriodEdit ----

TTaxPeriodEdit::TTaxPeriodEdit(vcl::TComponent* AOwner) : TValDateEdit(AOwner) {
    SetValEditMask(cTaxPeriodEditMask);
}

void TTaxPeriodEdit::LeechValue(bool Force) {
    if (!LeechAllowed(Force)) return;
    const TTaxPeriodLeech leech = LeechTaxPeriodText(Text(), ValEditMask());
    if (!leech.Valid) {
        if (CanFocus()) SetFocus();
        throw rtl::EConvertError(TaxPeriodErrorText(Text()));
    }
    if (leech.Text != Text()) SetText(leech.Text);
}

vcl::TPopupMenu* TTaxPeriodEdit::GetTaxPopupMenu() {
    if (FTaxPopupMenu) return FTaxPopupMenu;
    FTaxPopupMenu = vcl::Create<vcl::TPopupMenu>(this);
    for (const char* code : TaxPeriod12) {
        auto* item = vcl::Create<vcl::TMenuItem>(FTaxPopupMenu);
        item->SetCaption(code);
        // The hint carries the code to OnTaxMenuItemClick, which inserts it from there.
        item->SetHint(code);
        item->OnClick = [this](rtl::TObject* Sender) { OnTaxMenuItemClick(Sender); };
        FTaxPopupMenu->Items()->Add(item);
    }
    return FTaxPopupMenu;
}

void TTaxPeriodEdit::OnTaxMenuItemClick(rtl::TObject* Sender) {
    auto* item = dynamic_cast<vcl::TMenuItem*>(Sender);
    if (!item) return;
    SetSelStart(0);
    SetSelLength(2);
    SetSelText(item->Hint());
    SetSelLength(1);
}

bool TTaxPeriodEdit::ContextPopup(rtl::Integer X, rtl::Integer Y) {
    // The end of the selection decides: a caret at 0, 1 or 2 opens the menu, while one selected
    // character from position 2 ends at 3 and does not.
    if (SelStart() + SelLength() > 2) return false;
    GetTaxPopupMenu()->Popup(X, Y);
    return true;
}

}  // namespace mub2
