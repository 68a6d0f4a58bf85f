// The date edit: its date as the text of the process's short date format.
#include "rilpack/NDateEdit.h"

#include <gtest/gtest.h>

namespace {

using ril::TNDateEdit;

// Checks a date edit that hands its date over as text: SetDate formats through the process-wide
// rtl::FormatSettings and Date parses the text again. The time of day is therefore lost, blank
// text reads as 0, blanks around a date are ignored, and an impossible date raises EConvertError.
TEST(NDateEdit, TheDateIsTheTextOfTheShortDateFormat) {
    vcl::TComponent owner(nullptr);
    auto* edit = vcl::Create<TNDateEdit>(&owner);
    EXPECT_EQ(edit->Date(), 0);
    edit->SetDate(rtl::EncodeDateTime(2024, 3, 15, 13, 30, 0, 0));
    EXPECT_EQ(edit->Text(), "15.03.2024");
    EXPECT_EQ(edit->Date(), rtl::EncodeDate(2024, 3, 15));
    edit->SetText(" 01.02.2023 ");
    EXPECT_EQ(edit->Date(), rtl::EncodeDate(2023, 2, 1));
    edit->SetDate(0);
    EXPECT_EQ(edit->Text(), "");
    edit->SetText("   ");
    EXPECT_EQ(edit->Date(), 0);
}

TEST(NDateEdit, ATextThatIsNoDateRaises) {
    vcl::TComponent owner(nullptr);
    auto* edit = vcl::Create<TNDateEdit>(&owner);
    edit->SetText("31.02.2024");
    try {
        edit->Date();
        FAIL() << "no error";
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'31.02.2024' is not a valid date");
    }
}

TEST(NDateEdit, TheTextFollowsTheProcesssFormat) {
    const rtl::TFormatSettings saved = rtl::FormatSettings;
    rtl::FormatSettings.DateSeparator = "/";
    rtl::FormatSettings.ShortDateFormat = "yyyy/mm/dd";
    vcl::TComponent owner(nullptr);
    auto* edit = vcl::Create<TNDateEdit>(&owner);
    edit->SetDate(rtl::EncodeDate(2024, 12, 5));
    const rtl::String text = edit->Text();
    const rtl::TDateTime date = edit->Date();
    // FormatSettings is shared by the process, so it goes back before the expectations. Text and
    // date are both taken earlier, while the slashed format still applies to writing and parsing.
    rtl::FormatSettings = saved;
    EXPECT_EQ(text, "2024/12/05");
    EXPECT_EQ(date, rtl::EncodeDate(2024, 12, 5));
}

}  // namespace
