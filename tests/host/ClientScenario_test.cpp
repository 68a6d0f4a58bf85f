// The host's steps of the client module over a fresh sample database: what it loaded, the default
// grant of each budget, the receivers, the currency and accounts of the current budget.
#include "mub2host/ClientScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "HostStepKit.h"
#include "SampleTestKit.h"
#include "mub2host/HostSession.h"
#include "mub2host/Scenario.h"

namespace {

using rtl::String;
using testing::HasSubstr;

// The lines of the text that hold every one of the cells, each as a whole cell (two blanks or a line's
// end around it).
bool HasRow(const String& Text, const std::vector<String>& Cells) {
    std::istringstream in(Text);
    String line;
    while (std::getline(in, line)) {
        const String padded = "  " + line + "  ";
        bool all = true;
        std::size_t from = 0;
        for (const String& cell : Cells) {
            const std::size_t at = padded.find("  " + cell + "  ", from);
            if (at == String::npos) {
                all = false;
                break;
            }
            from = at + cell.size() + 2;
        }
        if (all) return true;
    }
    return false;
}

class ClientScenarioTest : public testing::Test {
protected:
    String Run(void (*Step)(mub2host::THostSession&, std::ostream&)) {
        return sampletest::RunHostStep(Folder, Step);
    }

    sampletest::TempFolder Folder;
};

TEST_F(ClientScenarioTest, TheSessionLoadsEveryStoreOfTheClientModule) {
    const String out = Run(mub2host::WriteSession);
    EXPECT_TRUE(HasRow(out, {"TClientDM", "104", "104"})) << out;
}

TEST_F(ClientScenarioTest, TheGrantsAndTheDefaultGrantOfEachBudget) {
    const String out = Run(mub2host::WriteClientModule);
    EXPECT_THAT(out, HasSubstr("== Целевые средства (клиентский модуль, PURPOSEFULGRANT) =="));
    EXPECT_TRUE(HasRow(out, {"5", "1", "21-310", "90120215001050000150", "да"})) << out;
    EXPECT_TRUE(HasRow(out, {"7", "2", "40-101", "90220215001100000150", "нет", "2\u00A0715\u00A0000,00"}))
        << out;
    EXPECT_TRUE(HasRow(out, {"1", "Бюджет Заречного муниципального района", "1", "0"})) << out;
    EXPECT_TRUE(HasRow(out, {"2", "Бюджет Никольского сельского поселения", "6", "0"})) << out;
}

TEST_F(ClientScenarioTest, ReceiversCurrencyAccountsAndAccountActions) {
    const String out = Run(mub2host::WriteClientModule);
    // The education department's default receiver; the settlement's administration has none in
    // the district's budget.
    EXPECT_TRUE(HasRow(out, {"3", "3", "Управление образования (субвенции на образование)", "2,3"})) << out;
    EXPECT_TRUE(HasRow(out, {"5", "нет", "5"})) << out;
    EXPECT_THAT(out, HasSubstr("валюта по умолчанию: 1 Рубль"));
    EXPECT_TRUE(HasRow(out, {"2", "120211610", "1", "!9\\.999\\.99\\.999;0;_", "1"})) << out;
    EXPECT_TRUE(
        HasRow(out, {"2", "120211610", "Выбытия с единого счёта бюджета района", "-9\u00A0634\u00A0810,45"}))
        << out;
}

TEST_F(ClientScenarioTest, GrantsOfCodesPricesAndRequirements) {
    const String out = Run(mub2host::WriteGrantsPricesAndRequirements);
    // Income codes: one grant, two grants (the default), the code 0.
    EXPECT_TRUE(HasRow(out, {"90120225304050000150", "2 22-101"})) << out;
    EXPECT_TRUE(HasRow(out, {"90120230024050000150", "1 0"})) << out;
    EXPECT_TRUE(HasRow(out, {"0", "1 0"})) << out;
    // Expense pairs through the server; a pair without a grant takes the default.
    EXPECT_TRUE(HasRow(out, {"0140100590", "611", "3 22-201"})) << out;
    EXPECT_TRUE(HasRow(out, {"0140100590", "244", "1 0"})) << out;
    EXPECT_TRUE(HasRow(out, {"2", "01401L304", "нет"})) << out;
    // A document's grant: filled, the default replaced, the user's kept (the host declines).
    EXPECT_TRUE(HasRow(out, {"код цели не задан", "01401L3040", "244", "2"})) << out;
    EXPECT_TRUE(HasRow(out, {"задана цель по умолчанию", "0140100590", "611", "1", "3"})) << out;
    EXPECT_TRUE(
        HasRow(out, {"цель выбрана пользователем (вопрос, ответ «Нет»)", "01401L3040", "244", "3", "3"}))
        << out;
    EXPECT_TRUE(HasRow(out, {"CODE", "26.20.40.110", "4\u00A0650,00", "4\u00A0210,50"})) << out;
    EXPECT_THAT(out, HasSubstr("сервер отклоняет: У товаров нет поля «CODE = CODE OR 1»"));
    EXPECT_TRUE(HasRow(out, {"не задана", "да", "да"})) << out;
    EXPECT_TRUE(HasRow(out, {"коды целей 2,3,99,4", "22-101,22-201,22-202"})) << out;
}

}  // namespace
