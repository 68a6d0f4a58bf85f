// The value-date and tax-period edits: the take-over of typed tax periods as a table, the mask
// applied only while focused, the veto, the error on leaving, the period-code menu.
#include "Mub2SorPack/frames/ValDateEdit.h"

#include <gtest/gtest.h>

#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "vcl/Forms.h"

namespace mub2 {
namespace {

// Result is compared only for valid rows, so the rejected ones leave it empty.
struct TLeechCase {
    const char* Name;
    const char* Mask;
    const char* Text;
    bool Valid;
    const char* Result;  // the text it becomes when valid
};

// Texts are given as the mask holds them, with blanks in unfilled places. A one-digit number is
// padded, so "5 .03.2024" becomes "05.03.2024", and the number's range depends on the code: КВ
// takes 4 but not 5, ПЛ refuses 3, ГД takes only 00 of the two tried. An untouched mask is valid
// and stays as it is, while zeros in any layout shrink to "0".
const TLeechCase cLeechCases[] = {
    {"lower-case code, one-digit number", cTaxPeriodEditMask, "мс.3 .2024", true, "МС.03.2024"},
    {"quarter 4", cTaxPeriodEditMask, "КВ.04.2024", true, "КВ.04.2024"},
    {"quarter 5", cTaxPeriodEditMask, "КВ.05.2024", false, ""},
    {"half-year 3", cTaxPeriodEditMask, "ПЛ.03.2024", false, ""},
    {"year 00", cTaxPeriodEditMask, "ГД.00.2024", true, "ГД.00.2024"},
    {"year 01", cTaxPeriodEditMask, "ГД.01.2024", false, ""},
    {"month 13", cTaxPeriodEditMask, "Д1.13.2024", false, ""},
    {"month without a number", cTaxPeriodEditMask, "МС.  .2024", false, ""},
    {"a date", cTaxPeriodEditMask, "15.03.2024", true, "15.03.2024"},
    {"a one-digit day", cTaxPeriodEditMask, "5 .03.2024", true, "05.03.2024"},
    {"no such day", cTaxPeriodEditMask, "31.02.2024", false, ""},
    {"unknown letters", cTaxPeriodEditMask, "ЖЖ.03.2024", false, ""},
    {"zero", cTaxPeriodEditMask, "0 .  .    ", true, "0"},
    {"all zeros", cTaxPeriodEditMask, "00.00.0000", true, "0"},
    {"empty mask text", cTaxPeriodEditMask, "  .  .    ", true, "  .  .    "},
    {"year 1899", cTaxPeriodEditMask, "МС.03.1899", false, ""},
    {"two-digit year", cTaxPeriodEditMask, "МС.03.24  ", true, "МС.03.2024"},
    {"no year", cTaxPeriodEditMask, "МС.03.    ", false, ""},
    {"letters in the year", cTaxPeriodEditMask, "МС.03.20АБ", false, ""},
    {"eight digits", cTaxCodeEditMask, "12345678", true, "12345678"},
    {"seven digits", cTaxCodeEditMask, "1234567", false, ""},
    {"eight-digit mode emptied", cTaxCodeEditMask, "", false, ""},
};

TEST(LeechTaxPeriodText, ReadsTypedTexts) {
    // The clock is pinned to 1 June 2026 so that the two-digit year 24 reads as 2024 whenever the
    // test runs. The loop uses EXPECT, which does not leave the function, so the old clock is put
    // back even after a failed row.
    rtl::TClockFunction old = rtl::SetClock([] { return rtl::EncodeDate(2026, 6, 1); });
    for (const TLeechCase& c : cLeechCases) {
        SCOPED_TRACE(c.Name);
        const TTaxPeriodLeech leech = LeechTaxPeriodText(c.Text, c.Mask);
        EXPECT_EQ(leech.Valid, c.Valid);
        if (c.Valid) {
            EXPECT_EQ(leech.Text, c.Result);
        }
    }
    rtl::SetClock(old);
}

TEST(LeechTaxPeriodText, DatesDoNotFollowTheProcessDateFormat) {
    const rtl::TFormatSettings saved = rtl::FormatSettings;
    // Under this month-first format 15.03.2024 would have 15 as its month and a foreign separator.
    // The text must still be read as 15 March, so the reading cannot depend on these process-wide
    // settings.
    rtl::FormatSettings.DateSeparator = "/";
    rtl::FormatSettings.ShortDateFormat = "mm/dd/yyyy";
    const TTaxPeriodLeech leech = LeechTaxPeriodText("15.03.2024", cTaxPeriodEditMask);
    // Restored before the checks, so a failing one cannot leave the changed format to later tests.
    rtl::FormatSettings = saved;
    EXPECT_TRUE(leech.Valid);
    EXPECT_EQ(leech.Text, "15.03.2024");
}

// The position of a code matters beyond this array: the code menu tested below has 13 items and
// expects КВ at index 4 as well.
TEST(TaxPeriod12, HoldsTheCodesInOrder) {
    EXPECT_STREQ(TaxPeriod12[0], "Д1");
    EXPECT_STREQ(TaxPeriod12[4], "КВ");
    EXPECT_STREQ(TaxPeriod12[6], "ГД");
    EXPECT_STREQ(TaxPeriod12[12], "ПР");
}

// A form with a tax-period edit, a date edit and a plain edit to move the focus to.
struct TEditForm : ::testing::Test {
    // Members are initialised in the order of declaration, so this copy is taken before the edits
    // are constructed. The destructor puts it back, which keeps any change to the global settings
    // inside one test.
    const rtl::TFormatSettings SavedSettings = rtl::FormatSettings;
    // Form owns the three edits, so deleting it in the destructor frees them too.
    vcl::TForm* Form = new vcl::TForm(nullptr);
    TTaxPeriodEdit* Tax = new TTaxPeriodEdit(Form);
    TValDateEdit* Date = new TValDateEdit(Form);
    vcl::TEdit* Other = new vcl::TEdit(Form);
    int Changes = 0;

    TEditForm() {
        Tax->SetParent(Form);
        Date->SetParent(Form);
        Other->SetParent(Form);
        Tax->OnChange = [this](rtl::TObject*) { ++Changes; };
    }
    ~TEditForm() override {
        delete Form;
        rtl::FormatSettings = SavedSettings;
    }

    // The user enters the edit, types Typed from the start and leaves it.
    void TypeInto(TValDateEdit* Edit, const String& Typed) {
        Edit->SetFocus();
        // Entering an edit may place the caret elsewhere, so it is set to the first mask position
        // before typing.
        Edit->SetSelStart(0);
        Edit->TypeText(Typed);
        // Leaving the edit is what starts the check and the take-over. A text that is refused
        // therefore throws out of this call.
        Other->SetFocus();
    }
};

TEST_F(TEditForm, TheMaskIsShownOnlyWhileFocused) {
    EXPECT_EQ(Tax->Text(), "");
    Tax->SetFocus();
    EXPECT_EQ(Tax->EditMask(), cTaxPeriodEditMask);
    // Text gives blanks for the unfilled places, EditText the underscores the user sees; the dots
    // belong to the mask and appear in both.
    EXPECT_EQ(Tax->Text(), "  .  .    ");
    EXPECT_EQ(Tax->EditText(), "__.__.____");
    Other->SetFocus();
    EXPECT_EQ(Tax->EditMask(), "");
    EXPECT_EQ(Tax->Text(), "");
    EXPECT_EQ(Changes, 0) << "laying the text into the mask and out again is no change";
}

TEST_F(TEditForm, TypedPeriodIsTakenOverOnLeaving) {
    // Eight characters are typed and the mask supplies the two dots, giving "мс.03.2024"; the
    // take-over then raises the code to upper case.
    TypeInto(Tax, "мс032024");
    EXPECT_EQ(Tax->Text(), "МС.03.2024");
}

TEST_F(TEditForm, TypedPeriodWithBlankBecomesTwoDigits) {
    Tax->SetFocus();
    Tax->SetSelStart(0);
    Tax->TypeText("мс3 2024");
    EXPECT_EQ(Tax->Text(), "мс.3 .2024") << "the mask keeps the case as typed";
    // Typing has already raised OnChange, so the counter starts again here to count only what
    // leaving the edit causes.
    Changes = 0;
    Other->SetFocus();
    EXPECT_EQ(Tax->Text(), "МС.03.2024");
    EXPECT_FALSE(Tax->Modified());
    EXPECT_GE(Changes, 1) << "the take-over is announced";
}

TEST_F(TEditForm, ZeroReadsBackAsZero) {
    TypeInto(Tax, "0");
    EXPECT_EQ(Tax->Text(), "0");
    Tax->SetFocus();
    // The stored "0" is laid into the first mask position on entering, and the rest stays blank.
    // Leaving again turns it back into "0", so the value survives repeated visits.
    EXPECT_EQ(Tax->Text(), "0 .  .    ");
    Other->SetFocus();
    EXPECT_EQ(Tax->Text(), "0");
}

TEST_F(TEditForm, InvalidPeriodRaisesAndKeepsTheFocusAndTheMask) {
    Tax->SetFocus();
    Tax->SetSelStart(0);
    Tax->TypeText("кв052024");
    // A plain try is used because the message is checked too. It quotes the text as typed, in
    // lower case, since the period was refused before any conversion.
    try {
        Other->SetFocus();
        FAIL() << "no error";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "\"кв.05.2024\" не является верным показателем налогового периода");
    }
    EXPECT_TRUE(Tax->Focused());
    EXPECT_EQ(Tax->EditMask(), cTaxPeriodEditMask);
    EXPECT_EQ(Tax->Text(), "кв.05.2024");
}

TEST_F(TEditForm, VetoLeavesTheTextAsTyped) {
    int asked = 0;
    Tax->OnLeechValue = [&](ril::TButtonEdit* Sender, bool Force) {
        EXPECT_EQ(Sender, Tax);
        EXPECT_FALSE(Force);
        ++asked;
        return false;
    };
    // Quarter 5 without a year would be refused on leaving, yet no error comes: returning false
    // from the handler skips the check as well as the conversion. The text keeps the mask's dots
    // and blanks even though the focus has gone.
    TypeInto(Tax, "кв05");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Tax->Text(), "кв.05.    ");
}

TEST_F(TEditForm, LeavingUnmodifiedEmptyEditTakesNothingOver) {
    int asked = 0;
    // The handler would return true, so a count of 0 means it was not asked at all, not that it
    // vetoed.
    Tax->OnLeechValue = [&](ril::TButtonEdit*, bool) { return ++asked, true; };
    Tax->SetFocus();
    Other->SetFocus();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Tax->Text(), "");
}

TEST_F(TEditForm, EightDigitModeRejectsSevenDigitsAndAnEmptiedEdit) {
    Tax->SetValEditMask(cTaxCodeEditMask);
    TypeInto(Tax, "12345678");
    EXPECT_EQ(Tax->Text(), "12345678");
    Tax->SetFocus();
    Tax->SetSelStart(7);
    char32_t backspace = 8;
    Tax->KeyPress(backspace);
    Tax->SetSelStart(8);
    Tax->KeyPress(backspace);
    EXPECT_THROW(Other->SetFocus(), rtl::EConvertError);
}

TEST_F(TEditForm, DateEditShowsPlainDateUnfocused) {
    TypeInto(Date, "15032024");
    EXPECT_EQ(Date->Text(), "15.03.2024");
    EXPECT_EQ(Date->MaskedText(), "15.03.2024");
    EXPECT_EQ(rtl::FormatSettings.DateSeparator, ".");
    // In a format string "/" stands for the DateSeparator, so dd/mm/yyyy with "." produces
    // 15.03.2024.
    EXPECT_EQ(rtl::FormatSettings.ShortDateFormat, "dd/mm/yyyy");
}

TEST_F(TEditForm, EnteringPutsTheCaretOnePositionBefore) {
    Tax->SetText("");
    Tax->SetFocus();
    Other->SetFocus();
    Tax->SetSelStart(0);
    Tax->SetFocus();
    EXPECT_EQ(Tax->SelStart(), 0) << "the start before the first character is clamped";
}

TEST_F(TEditForm, ReadOnlyLeavesTheTabOrder) {
    Tax->SetReadOnly(true);
    EXPECT_TRUE(Tax->GetReadOnly());
    // Read-only switches the flag, the tab stop and the colour together, and turning it off must
    // bring back all three.
    EXPECT_FALSE(Tax->TabStop());
    EXPECT_EQ(Tax->Color(), vcl::clBtnFace);
    Tax->SetReadOnly(false);
    EXPECT_TRUE(Tax->TabStop());
    EXPECT_EQ(Tax->Color(), vcl::clWindow);
}

TEST_F(TEditForm, CodeMenuReplacesTheCode) {
    Tax->SetFocus();
    // Positions 0 and 1 hold the code, so the caret at 1 brings up the edit's own menu. Position 3
    // is the first digit of the number, where ContextPopup returns false.
    Tax->SetSelStart(1);
    EXPECT_TRUE(Tax->ContextPopup(10, 20));
    vcl::TPopupMenu* menu = Tax->GetTaxPopupMenu();
    EXPECT_EQ(menu, Tax->GetTaxPopupMenu()) << "made once";
    // One item for each index 0 to 12 of TaxPeriod12. This is an ASSERT because the next lines
    // index into the menu.
    ASSERT_EQ(menu->Items()->Count(), 13);
    EXPECT_EQ(menu->Items()->Items(4)->Caption(), "КВ");
    menu->Items()->Items(4)->Click();
    EXPECT_EQ(Tax->Text(), "КВ.  .    ");
    EXPECT_EQ(Tax->SelLength(), 1);
    Tax->SetSelStart(3);
    EXPECT_FALSE(Tax->ContextPopup(10, 20)) << "the caret past the code: the standard menu";
}

}  // namespace
}  // namespace mub2
