// The host's cheque step: the defaults, the typed cheque, the picked persons with the document and
// posts they bring, the card switch, the validation messages and the responsible-persons frame.
#include "mub2host/ChequeScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"
#include "hostapi/HostIntf.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(ChequeScenarioTest, TheStepFillsTheChequeAndTheResponsiblePersons) {
    sampletest::TempFolder folder;
    const rtl::String out = sampletest::RunHostStep(folder, mub2host::WriteChequeAndRespPersons);
    EXPECT_THAT(out,
                HasSubstr("== Чек, карта и ответственные лица (TChequeAndCardDataFrame, Tfr_RespPerson) =="));
    EXPECT_THAT(out, ContainsRegex("новый документ +не заполнено поле «Серия чека»"));
    EXPECT_THAT(out, ContainsRegex("лица по умолчанию +не заполнено поле «Ф.И.О. доверенного лица»"));
    EXPECT_THAT(out, ContainsRegex("после выбора лиц +не заполнено поле «Срок действия чека»"));
    EXPECT_THAT(out, ContainsRegex("чек заполнен +все обязательные поля заполнены +edtCardNumber"));
    EXPECT_THAT(out, ContainsRegex("выбрана карта +не заполнено поле «Серия чека»"));
    // The defaults and the picks, cheque then card.
    EXPECT_THAT(out, ContainsRegex("CHEQUE_SER +АБ +—"));
    EXPECT_THAT(out, ContainsRegex("CHEQUE_TRUST_FIO +Зуева Марина Игоревна +Зуева Марина Игоревна"));
    EXPECT_THAT(out, ContainsRegex("CHEQUE_TRUST_POST +Главный бухгалтер"));
    EXPECT_THAT(out, ContainsRegex("CHEQUE_DOC_NUM +5310 118274 +—"));
    EXPECT_THAT(out, ContainsRegex("CHEQUE_EXECUTER_POST +Директор +—"));
    EXPECT_THAT(out, ContainsRegex("CHEQUE_FIO_BOSS +2 +2"));
    EXPECT_THAT(out, ContainsRegex("CHEQUE_BUHGALT_POST +Главный бухгалтер +Главный бухгалтер"));
    EXPECT_THAT(out, ContainsRegex("CARD_NUMBER +— +220070\\*{6}5678"));
    EXPECT_THAT(out, ContainsRegex("RESPPERSON +4 +Зуева Марина Игоревна"));
    EXPECT_THAT(out, ContainsRegex("DEBITCARD +— +220070\\*{6}5678"));
    EXPECT_THAT(out, ContainsRegex("CHEQUE_FIO_BOSS_STR +Белова Наталья Сергеевна"));
    // The responsible-persons frame: defaults, then a chosen chief accountant with her phone.
    EXPECT_THAT(out, ContainsRegex("EXECUTOR_POST +Главный бухгалтер +Главный бухгалтер"));
    EXPECT_THAT(out, ContainsRegex("EXCUTOR_FIO +— +Громова Ирина Павловна"));
    EXPECT_THAT(out, ContainsRegex("EXECUTOR_PHONE +\\(35342\\) 2-44-15"));
    // The step's kernel is gone afterwards.
    EXPECT_EQ(hostapi::LocalKernel, nullptr);
}

}  // namespace
