// Amounts as text with a fixed number of decimals.
#include <gtest/gtest.h>

#include "rtl/Currency.h"

namespace {

using rtl::Integer;

TEST(CurrToFixedStrTest, RoundsHalfAwayFromZeroWithADotAndNoGrouping) {
    struct TCase {
        const char* Value;
        Integer Decimals;
        const char* Text;
    };
    // Ties go away from zero, unlike the half-to-even rule of Currency arithmetic: 0.005 becomes
    // 0.01 and 2.5 becomes 3. -0.004 rounds to zero and so loses its minus sign.
    const TCase cases[] = {{"1234.5", 2, "1234.50"},
                           {"-20.255", 2, "-20.26"},
                           {"0.005", 2, "0.01"},
                           {"-0.004", 2, "0.00"},
                           {"7", 0, "7"},
                           {"2.5", 0, "3"},
                           {"0.1234", 4, "0.1234"},
                           {"-1000000", 2, "-1000000.00"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(rtl::CurrToFixedStr(rtl::StrToCurr(c.Value), c.Decimals), c.Text);
    }
    // An amount has four decimals, so asking for five raises an error instead of padding with a
    // zero.
    EXPECT_THROW(rtl::CurrToFixedStr(rtl::Currency(1), 5), rtl::EConvertError);
}

}  // namespace
