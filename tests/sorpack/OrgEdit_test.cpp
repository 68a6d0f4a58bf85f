// The base organisation frame's KPP check.
#include "sorpack/OrgEdit.h"

#include <gtest/gtest.h>

namespace {

// The cases fix the form: nine characters, digits throughout except that places five and six also
// take capital Latin letters. So "5612AB001" passes, while "5612ab001" and "A61201001" raise.
TEST(OrgEditTest, AKppIsEmptyOrNineCharactersOfItsForm) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},           {"561201001", true},   {"5612AB001", true},
        {"56120100", false},  {"5612010011", false}, {"5612ab001", false},
        {"A61201001", false}, {"561201A01", false},  {" 56120100", false},
        {"5612-1001", false},
    };
    for (const auto& [kpp, valid] : cases) {
        SCOPED_TRACE(kpp);
        if (valid) {
            EXPECT_NO_THROW(sor::Tfr_OrgEdit::CheckKpp(kpp));
        } else {
            try {
                sor::Tfr_OrgEdit::CheckKpp(kpp);
                ADD_FAILURE() << "accepted";
            } catch (const rtl::Exception& e) {
                // The message ends with the rejected text unchanged, including the leading space
                // of " 56120100".
                EXPECT_EQ(rtl::String(e.what()), rtl::String("Неверный формат КПП: ") + kpp);
            }
        }
    }
}

}  // namespace
