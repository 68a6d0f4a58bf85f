// The organisation module: organisations, roles, KPP and id lists, persons, banks, the three server
// requests and the cash-plan period.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "OrgModuleTestKit.h"
#include "rilpack/NError.h"
#include "rtl/SysUtils.h"

namespace {

using orgtest::cBudget;
using rtl::Int64;
using rtl::Integer;
using rtl::String;

// Tests the organisation module's lookups, lists and server requests. Add puts rows into the
// server's providers, Load brings them into the module's stores, and the tests then call DM and
// compare answers, the cursors of the shared data sets and the exact request texts. Rows must be
// added before the load, or before a refetch, to be seen. The request tests script the server's
// answers or errors, and the cash-plan tests reload the system parameters for each case.
class OrgTest : public orgtest::OrgModuleTest {
protected:
    void SetUp() override {
        OrgModuleTest::SetUp();
        // Organisation 500 has a value for each lookup of the table below. ROLEMASK 6 is 2 + 4,
        // which the role tests rely on: mask 2 hits and mask 1 misses.
        Add("ORG", 500,
            {{"TERRITORY_ID", "12"},
             {"PPO_ID", "3"},
             {"MANAGER_ID", "501"},
             {"ACCESS_MODE", "3"},
             {"ROLEMASK", "6"},
             {"KADM_CODE", "901"},
             {"PERSONAGE", "1"},
             {"RISOU_SNILS", "11223344595"},
             {"RISOU_DOC_TYPE", "21"},
             {"RISOU_DOC_NUMBER", "5312 123456"},
             {"RISOU_COUNTRY_ID", "643"},
             {"OKATO", "53212000000"},
             {"TAXCODE", "5612003409"},
             {"KPP", "561201001"}});
        // Everything empty but a closing date.
        Add("ORG", 501, {{"CLOSE_DATE", orgtest::cDayBefore}});
        Add("BUDGET", 77, {{"CAPTION", "Бюджет"}, {"PPO_ID", "9"}});
        Add("BUDGET", 78, {{"CAPTION", "Бюджет без ППО"}});
        Add("CREDENTIALS_KIND", 1, {{"CODE", "01"}, {"CAPTION", "Полномочия получателя"}});
    }
};

// One row holds the expected answers for one organisation. KadmCode and KADMCode belong to two
// different lookups: both give 901 for organisation 500, but without a code GetKadmCodeByOrgId
// answers "0" and GetOrgKADMCode answers "-1", so the two can't be swapped.
struct TOrgCase {
    const char* Name;
    Int64 ID;
    const char* Territory;
    const char* PPO;
    Int64 Manager;
    Integer Access;
    Int64 Role;
    const char* KadmCode;
    const char* KADMCode;
    const char* Snils;
    const char* DocType;
    const char* DocNumber;
    Integer Country;
    const char* Okato;
    // Only a closing date in the past makes an organisation not actual here; an unknown id still
    // counts as actual.
    bool Actual;
};

TEST_F(OrgTest, LookupsAnswerFromTheOrganisationOrTheirDefaults) {
    Load();
    const TOrgCase cases[] = {
        {"every field", 500, "12", "3", 501, 3, 6, "901", "901", "11223344595", "21", "5312 123456", 643,
         "53212000000", true},
        {"empty fields, closed", 501, "", "", 0, 0, 0, "0", "-1", "", "", "", 0, "", false},
        {"no such organisation", 999, "", "", 0, 0, 0, "0", "-1", "", "", "", 0, "", true},
    };
    for (const TOrgCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetTerritoryByOrgId(c.ID), c.Territory);
        EXPECT_EQ(DM->GetPPOByOrgId(c.ID), c.PPO);
        EXPECT_EQ(DM->GetManagerId(c.ID), c.Manager);
        EXPECT_EQ(DM->GetOrgAccessToOrg(c.ID), c.Access);
        EXPECT_EQ(DM->GetOrgRole(c.ID), c.Role);
        EXPECT_EQ(DM->GetKadmCodeByOrgId(c.ID), c.KadmCode);
        EXPECT_EQ(DM->GetOrgKADMCode(c.ID), c.KADMCode);
        EXPECT_EQ(DM->GetOrgRisouSnils(c.ID), c.Snils);
        EXPECT_EQ(DM->GetOrgRisouDocType(c.ID), c.DocType);
        EXPECT_EQ(DM->GetOrgRisouDocNumber(c.ID), c.DocNumber);
        EXPECT_EQ(DM->GetOrgRisouCountryId(c.ID), c.Country);
        EXPECT_EQ(DM->GetOkato(c.ID), c.Okato);
        EXPECT_EQ(DM->IsOrgActual(c.ID), c.Actual);
    }
    // Budget 78 exists without a PPO and 79 has no row; both answer -1, so a caller can't tell the
    // two apart by the result.
    EXPECT_EQ(DM->GetBudgetPPOId(77), 9);
    EXPECT_EQ(DM->GetBudgetPPOId(78), -1);
    EXPECT_EQ(DM->GetBudgetPPOId(79), -1);
    EXPECT_EQ(DM->GetCredentialsKindCaption(1), "Полномочия получателя");
    EXPECT_EQ(DM->GetCredentialsKindCaption(2), "");
}

// Pins which lookups move the cursor of cds_Org_. GetManagerId and GetOrgRole leave it on the
// organisation asked for, while the five others called here read the value and keep the current
// row. Code that walks this data set while calling a lookup depends on the difference.
TEST_F(OrgTest, TheManagerAndTheRolesLocateTheOrganisationTheOtherLookupsDoNot) {
    Load();
    ril::TNDataSet* orgs = DM->cds_Org_;
    // The cursor must start on a row other than 501, or a lookup that moves it there would go
    // unnoticed.
    orgs->First();
    ASSERT_EQ(CurrentID(orgs), 500);
    DM->GetTerritoryByOrgId(501);
    DM->GetOkato(501);
    DM->GetOrgKADMCode(501);
    DM->IsOrgActual(501);
    DM->GetOrgPersonage(rtl::Variant(Int64(501)));
    EXPECT_EQ(CurrentID(orgs), 500);
    DM->GetManagerId(501);
    EXPECT_EQ(CurrentID(orgs), 501);
    DM->GetOrgRole(500);
    EXPECT_EQ(CurrentID(orgs), 500);
}

// A null id is read as organisation 0, so with a row 0 present its PERSONAGE 2 comes back. Text
// that holds a number is converted ("500" gives 1), but text that holds none gives 0 and not the 2
// of row 0, so a failed conversion is not treated as id zero.
TEST_F(OrgTest, PersonageOfANullOrganisationIsThatOfOrganisationZero) {
    Add("ORG", 0, {{"PERSONAGE", "2"}});
    Load();
    EXPECT_EQ(DM->GetOrgPersonage(rtl::Null()), 2);
    EXPECT_EQ(DM->GetOrgPersonage(rtl::Variant(Int64(500))), 1);
    EXPECT_EQ(DM->GetOrgPersonage(rtl::Variant(Int64(501))), 0);
    EXPECT_EQ(DM->GetOrgPersonage(rtl::Variant("500")), 1);
    EXPECT_EQ(DM->GetOrgPersonage(rtl::Variant("no number")), 0);
}

// With an organisation given, its PERSONAGE decides and the tax code is ignored: 500 is no person
// even with twelve characters. With a null organisation the length decides: 0 or 12 is a person,
// 10 is not. An id without a row is not the same as null and gives false even for an empty tax
// code.
TEST_F(OrgTest, APersonIsAnIndividualOrAnUnknownOrganisationWithATaxCodeOfTwelveCharactersOrNone) {
    Add("ORG", 502, {{"PERSONAGE", "2"}});
    Load();
    const struct {
        const char* Name;
        rtl::Variant Org;
        const char* TaxCode;
        bool Person;
    } cases[] = {
        {"individual", rtl::Variant(Int64(502)), "", true},
        {"legal entity", rtl::Variant(Int64(500)), "561200123456", false},
        {"no organisation, no tax code", rtl::Null(), "", true},
        {"no organisation, 12 characters", rtl::Null(), "561200123456", true},
        {"no organisation, 10 characters", rtl::Null(), "5612003409", false},
        {"no organisation, 12 Cyrillic characters", rtl::Null(), "абвгдеёжзийк", true},
        {"an organisation without a row, no tax code", rtl::Variant(Int64(999)), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->IsOrgPerson(c.Org, c.TaxCode), c.Person);
    }
}

// OrgHasRoleByID tests one organisation, OrgHasRole any organisation with the tax code. Each case
// must give the same answer from both, so the ids and tax codes are paired to make that so.
TEST_F(OrgTest, RolesAreMaskTests) {
    // 510 and 511 share a tax code, with masks 4 and 9 (8 + 1). Mask 8 misses the first and hits
    // the second, so the search has to go on past the first row; mask 2 misses both.
    Add("ORG", 510, {{"TAXCODE", "7700000001"}, {"ROLEMASK", "4"}});
    Add("ORG", 511, {{"TAXCODE", "7700000001"}, {"ROLEMASK", "9"}});
    // This mask is the sign bit of a 64-bit number alone. Combined with -1 it stays the lowest
    // Int64, which is not zero but is below zero, and the role test asks for a positive result, so
    // the answer is false.
    Add("ORG", 512, {{"TAXCODE", "7700000002"}, {"ROLEMASK", "-9223372036854775808"}});
    Load();
    const struct {
        const char* Name;
        Int64 Org;
        const char* TaxCode;
        Integer Mask;
        bool Has;
    } cases[] = {
        {"common bit", 500, "5612003409", 2, true},
        {"no common bit", 500, "5612003409", 1, false},
        {"mask of all bits", 500, "5612003409", -1, true},
        {"any of the tax code's organisations", 511, "7700000001", 8, true},
        {"the first of them", 510, "7700000001", 4, true},
        {"none of them", 510, "7700000001", 2, false},
        {"only the sign bit in common: not positive", 512, "7700000002", -1, false},
        {"no such organisation", 999, "0000000000", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->OrgHasRoleByID(c.Org, c.Mask), c.Has);
        EXPECT_EQ(DM->OrgHasRole(c.TaxCode, c.Mask), c.Has);
    }
    // The lookups share cds_Org_, so a search by tax code has to leave it ordered by ID and
    // without a range. A range left active would hide the other organisations from later lookups.
    EXPECT_EQ(DM->cds_Org_->IndexFields(), "ID");
    EXPECT_FALSE(DM->cds_Org_->RangeActive());
}

// A filled main KPP comes first and the flag changes nothing. With an empty main KPP the flag
// decides whether its place is kept: 521 gives "B,C" without it and ",B,C" with it. Where there
// are no additional codes either, the kept place still brings its comma, so 520 and even the
// unknown 999 give ",".
TEST_F(OrgTest, KppListsStartWithTheMainKpp) {
    Add("ORG", 520, {{"KPP", ""}});
    Add("ORG", 521, {{"KPP", ""}});
    Add("ORG", 522, {{"KPP", "A"}});
    // Additional KPP codes, listed in ID order whatever order they come in.
    Add("ORGKPP", 3, {{"ORG_ID", "500"}, {"KPP", "C"}});
    Add("ORGKPP", 2, {{"ORG_ID", "500"}, {"KPP", "B"}});
    Add("ORGKPP", 4, {{"ORG_ID", "521"}, {"KPP", "B"}});
    Add("ORGKPP", 5, {{"ORG_ID", "521"}, {"KPP", "C"}});
    Load();
    const struct {
        Int64 Org;
        bool UseEmptyMain;
        const char* List;
    } cases[] = {
        {500, false, "561201001,B,C"}, {500, true, "561201001,B,C"}, {520, false, ""},  {520, true, ","},
        {521, false, "B,C"},           {521, true, ",B,C"},          {522, false, "A"}, {999, true, ","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::IntToStr(c.Org) + (c.UseEmptyMain ? " with an empty main entry" : ""));
        EXPECT_EQ(DM->GetOrgKPPList(c.Org, c.UseEmptyMain), c.List);
    }
    EXPECT_EQ(DM->cds_OrgKpp_->IndexFields(), "ID");
    EXPECT_FALSE(DM->cds_OrgKpp_->RangeActive());
}

// An empty argument is no filter, and two filled ones must both match. Row 4 has a space after its
// tax code, so a search for 5613005210 gives 1 and 2 only, while a search by KPP 561301001 still
// finds it. Row 3 has no KPP and drops out as soon as one is asked for.
TEST_F(OrgTest, LocalOrganisationIdsMatchTheTaxCodeAndTheKppExactly) {
    Add("LOCALORG", 1, {{"TAXCODE", "5613005210"}, {"KPP", "561301001"}});
    Add("LOCALORG", 2, {{"TAXCODE", "5613005210"}, {"KPP", "561345001"}});
    Add("LOCALORG", 3, {{"TAXCODE", "561300123456"}});
    Add("LOCALORG", 4, {{"TAXCODE", "5613005210 "}, {"KPP", "561301001"}});
    Load();
    const struct {
        const char* TaxCode;
        const char* Kpp;
        const char* Ids;
    } cases[] = {
        {"", "", "1,2,3,4"},
        {"5613005210", "", "1,2"},
        {"", "561301001", "1,4"},
        {"5613005210", "561345001", "2"},
        {"561300123456", "561301001", ""},
        {"0000000000", "", ""},
    };
    ril::TNDataSet* orgs = DM->cds_LocalOrg;
    // Starting on the last row, ID 4, lets each case check that the scan puts the cursor back and
    // enables the controls again, also when it finds nothing.
    orgs->Last();
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.TaxCode) + "/" + c.Kpp);
        EXPECT_EQ(DM->GetOrgIDList(c.TaxCode, c.Kpp), c.Ids);
        EXPECT_EQ(CurrentID(orgs), 4);
        EXPECT_FALSE(orgs->ControlsDisabled());
    }
}

TEST_F(OrgTest, NoLocalOrganisationsGiveAnEmptyList) {
    Load();
    EXPECT_EQ(DM->GetOrgIDList("", ""), "");
}

// ---- Responsible persons and appointments ----

class PersonTest : public orgtest::OrgModuleTest {
protected:
    // Person 2 names appointment 7, which has no row, and person 3 names none. Person 1's own
    // APPOINTMENT_NAME differs from the caption of appointment 4, so reading one in place of the
    // other would show. Load runs here, so rows a test adds later need another load.
    void SetUp() override {
        OrgModuleTest::SetUp();
        Add("APPOINTMENT", 4, {{"CAPTION", "Руководитель учреждения"}});
        Add("APPOINTMENT", 5, {{"CAPTION", "Главный бухгалтер"}});
        Add("RESPPERSON", 1,
            {{"ORG_ID", "500"},
             {"APPOINTMENT_ID", "4"},
             {"FIO", "Белова Н. С."},
             {"PHONE", "2-44-12"},
             {"APPOINTMENT_NAME", "Директор"}});
        Add("RESPPERSON", 2, {{"ORG_ID", "500"}, {"APPOINTMENT_ID", "7"}, {"FIO", "Зуева М. И."}});
        Add("RESPPERSON", 3, {{"ORG_ID", "500"}, {"FIO", "Громова И. П."}});
        Load();
    }
};

// The appointment id is returned as stored, even when no such appointment exists (7 for person 2).
// Persons without an appointment and unknown persons both give 0.
TEST_F(PersonTest, PersonsAnswerFromTheirRowAndLocateIt) {
    const struct {
        Int64 ID;
        Int64 Appointment;
        const char* Phone;
        const char* Name;
    } cases[] = {{1, 4, "2-44-12", "Директор"}, {2, 7, "", ""}, {3, 0, "", ""}, {9, 0, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(DM->GetAppointmentId(c.ID), c.Appointment);
        EXPECT_EQ(DM->GetPhone(c.ID), c.Phone);
        EXPECT_EQ(DM->GetAppointmentName(c.ID), c.Name);
    }
    // The loop ended on an unknown id, so this call shows afresh that a lookup leaves the cursor
    // on its person.
    DM->GetPhone(2);
    EXPECT_EQ(CurrentID(DM->cds_Respperson_), 2);
}

TEST_F(PersonTest, TheAppointmentCaptionIsCalculatedFromTheOrganisationModulesAppointments) {
    const std::pair<Int64, const char*> cases[] = {
        {1, "Руководитель учреждения"}, {2, ""}, {3, ""}};  // 7 is no appointment, 3 has none
    for (const auto& [id, caption] : cases) {
        SCOPED_TRACE(id);
        // The calculated field answers for the current row, so the person has to be located before
        // it is read.
        ASSERT_TRUE(DM->cds_Respperson_->Locate("ID", rtl::Variant(id), {}));
        EXPECT_EQ(DM->cds_Respperson_APPOINTMENT_CAPTION->AsString(), caption);
    }
    // The overload for text converts it to an id first. Empty text and an unknown id give an empty
    // caption, but text that is no number raises EConvertError, so callers must not pass free
    // text.
    EXPECT_EQ(DM->GetAppointmentCaption(Int64(5)), "Главный бухгалтер");
    EXPECT_EQ(DM->GetAppointmentCaption(String("5")), "Главный бухгалтер");
    EXPECT_EQ(DM->GetAppointmentCaption(String("")), "");
    EXPECT_EQ(DM->GetAppointmentCaption(String("6")), "");
    EXPECT_THROW(DM->GetAppointmentCaption(String("пять")), rtl::EConvertError);
}

// The caption comes from the module that sor::StdDM points to, not from the object the method is
// called on: after the switch DM answers with the other module's text. With the pointer null, the
// caption and the bank description both raise an assertion error.
TEST_F(PersonTest, AppointmentsAreReadThroughTheProcesssOrganisationModule) {
    sor::TStdDM* other = vcl::Create<sor::TStdDM>(vcl::Application);
    // The providers still hold the rows of the first load; without clearing them the second module
    // would receive the old appointment 4 as well.
    for (const char* provider : {"ORG", "ORGACCOUNT", "BANK", "BUDGET", "APPOINTMENT", "FILIAL"})
        Server().Provider(provider).Clear();
    Add("APPOINTMENT", 4, {{"CAPTION", "Заведующий"}});
    Manager.LoadModule(*other);
    sor::StdDM = other;
    EXPECT_EQ(DM->GetAppointmentCaption(Int64(4)), "Заведующий");
    sor::StdDM = nullptr;
    EXPECT_THROW(DM->GetAppointmentCaption(Int64(4)), rtl::EAssertionFailed);
    EXPECT_THROW(DM->GetBankDescription("044525225", 0), rtl::EAssertionFailed);
}

// ---- Banks ----

class BankTest : public orgtest::OrgModuleTest {
protected:
    // Copies the list in its own order, so the comparisons check the order of the entries too.
    static std::vector<String> Items(const rtl::TStringList& List) {
        std::vector<String> items;
        for (Integer i = 0; i < List.Count(); ++i) items.push_back(List[i]);
        return items;
    }
    // The description is derived from the id (1 gives "Банк 1"), and the city type is the same for
    // each bank added this way.
    void AddBank(Int64 ID, const char* Bic, const char* Type, const char* Status, const char* City,
                 const char* Region) {
        Add("BANK", ID,
            {{"BIC", Bic},
             {"DESCRIPTION", rtl::Format("Банк %d", ID)},
             {"CITY_TYPE", "г."},
             {"CITY_NAME", City},
             {"BANK_TYPE", Type},
             {"STATUS", Status},
             {"REGION", Region}});
    }
};

// Rule 0 gives the bare description; 1 and 7 both add city type and city name. The separating
// spaces are added even when the parts are empty, hence two trailing spaces for bank 2 and a text
// of just two spaces for an unknown BIC.
TEST_F(BankTest, TheDescriptionFollowsTheBankNameRule) {
    AddBank(1, "044525225", "БАНК", "Действует", "Москва", "Москва");
    Add("BANK", 2, {{"BIC", "045354601"}, {"DESCRIPTION", "АО «Энскпромбанк»"}});
    Load();
    EXPECT_EQ(DM->GetBankDescription("044525225", 0), "Банк 1");
    EXPECT_EQ(DM->GetBankDescription("044525225", 1), "Банк 1 г. Москва");
    EXPECT_EQ(DM->GetBankDescription("044525225", 7), "Банк 1 г. Москва");
    EXPECT_EQ(DM->GetBankDescription("045354601", 1), "АО «Энскпромбанк»  ");
    EXPECT_EQ(DM->GetBankDescription("000000000", 1), "  ");
    EXPECT_EQ(DM->GetBankDescription("000000000", 0), "");
}

// Values are compared without regard to case, and the first spelling met is kept, in row order:
// "Москва", "Энск", "энск", "МОСКВА" give two cities. An empty value counts as an entry of its
// own, as the type and region lists show.
TEST_F(BankTest, TheBankListsHoldTheDistinctValuesTheBankDataSetHeldBeforeAFetch) {
    AddBank(1, "1", "БАНК", "Действует", "Москва", "Москва");
    AddBank(2, "2", "банк", "Отозвана", "Энск", "Энская область");
    AddBank(3, "3", "ТОФК", "действует", "энск", "");
    AddBank(4, "4", "", "Действует", "МОСКВА", "");
    Load();
    // The data set was closed when the store first fetched.
    EXPECT_EQ(DM->ListBankType->Count(), 0);
    // The cursor is moved off the first row so that the check after the refetch can tell a
    // restored position from a reset one.
    DM->cds_Bank_->Locate("ID", rtl::Variant(Int64(3)), {});
    DM->Bank->Refetch();
    EXPECT_EQ(Items(*DM->ListBankType), (std::vector<String>{"БАНК", "ТОФК", ""}));
    EXPECT_EQ(Items(*DM->ListBankStatus), (std::vector<String>{"Действует", "Отозвана"}));
    EXPECT_EQ(Items(*DM->ListBankCity), (std::vector<String>{"Москва", "Энск"}));
    EXPECT_EQ(Items(*DM->ListBankRegion), (std::vector<String>{"Москва", "Энская область", ""}));
    EXPECT_EQ(CurrentID(DM->cds_Bank_), 3);
    EXPECT_FALSE(DM->cds_Bank_->ControlsDisabled());
    // A fetch of an empty store after one with rows: the lists are made from the rows held before.
    Server().Provider("BANK").Clear();
    DM->Bank->Refetch();
    EXPECT_EQ(DM->ListBankCity->Count(), 2);
    // Only now does the data set hold no rows before the fetch, so the lists come out empty one
    // fetch later than the data.
    DM->Bank->Refetch();
    EXPECT_EQ(DM->ListBankCity->Count(), 0);
}

// ---- Requests ----

class RequestTest : public orgtest::OrgModuleTest {
protected:
    // The accounts cover the ways to a credentials code: 1 has its own, 2 only names an
    // organisation, 3 names organisation 0, 4 has neither. The requests are cleared after the load
    // so that the tests see just those their own calls send.
    void SetUp() override {
        OrgModuleTest::SetUp();
        Add("ORGACCOUNT", 1, {{"CREDENTIALS_CODE", "00903"}, {"CREDENTIALS_ID", "5"}});
        Add("ORGACCOUNT", 2, {{"CREDENTIALS_ID", "5"}});
        Add("ORGACCOUNT", 3, {{"CREDENTIALS_ID", "0"}});
        Add("ORGACCOUNT", 4, {});
        Load();
        Server().ClearRequests();
    }
};

TEST_F(RequestTest, TheOrganisationsCodeInTheCurrentBudget) {
    // The rule added last answers first.
    Server().On("ORG", "get_org_code", R"(<ORG/>)", 1);
    // The last argument limits the rule to one answer, so the second call falls through to the
    // rule above, whose answer has no code. Two equal requests in the log show that the first
    // answer is not cached.
    Server().On("ORG", "get_org_code", R"(<ORG ORG_CODE="00902"/>)", 1);
    EXPECT_EQ(DM->GetOrgCode(5), "00902");
    EXPECT_EQ(DM->GetOrgCode(5), "");  // sent anew, answered without a code
    EXPECT_EQ(Server().Requests(),
              (std::vector<String>{R"(<ORG action="get_org_code" BUDGET_ID="77" ORG_ID="5"/>)",
                                   R"(<ORG action="get_org_code" BUDGET_ID="77" ORG_ID="5"/>)"}));
}

// The attribute order is part of the compared text. An answer without FTYPE gives an empty string,
// and a negative id is sent unchanged.
TEST_F(RequestTest, TheFinancingTypeOfAGrantInvestmentTypeAsksWithTheActionFirst) {
    Server().On("REFERENCE", "get_ftype_from_fsr", R"(<ANSWER OTHER="1"/>)", 1);
    Server().On("REFERENCE", "get_ftype_from_fsr", R"(<REFERENCE FTYPE="4"/>)", 1);
    EXPECT_EQ(DM->GetFtypeFromFSR(3), "4");
    EXPECT_EQ(DM->GetFtypeFromFSR(-2), "");
    EXPECT_EQ(Server().Requests(),
              (std::vector<String>{
                  R"(<REFERENCE action="get_ftype_from_fsr" ref_name="GRANTINVESTMENTTYPE" FSR_ID="3"/>)",
                  R"(<REFERENCE action="get_ftype_from_fsr" ref_name="GRANTINVESTMENTTYPE" FSR_ID="-2"/>)"}));
}

// For class 195 paydoc_code is sent even when empty; for 197 it is left out even when the caller
// passes "01". An answer whose rule is missing, empty or no number falls back to rule 1, whereas
// an explicit 0 is kept.
TEST_F(RequestTest, TheBankNameRuleSendsThePaymentDocumentsCodeForClass195Only) {
    const struct {
        const char* Name;
        Int64 Class;
        const char* Paydoc;
        const char* Answer;
        const char* Request;
        Integer Rule;
    } cases[] = {
        {"payment order", 195, "01", R"(<ORGACCOUNT BANKNAME_RULE="0"/>)",
         R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="195" acc_id="7" paydoc_code="01"/>)", 0},
        {"payment order, code escaped", 195, R"(a"<&>)", R"(<ORGACCOUNT BANKNAME_RULE="2"/>)",
         R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="195" acc_id="7" paydoc_code="a&quot;&lt;&amp;>"/>)",
         2},
        {"payment order, empty code", 195, "", R"(<ORGACCOUNT BANKNAME_RULE="0"/>)",
         R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="195" acc_id="7" paydoc_code=""/>)", 0},
        {"another class", 197, "01", R"(<ORGACCOUNT BANKNAME_RULE="0"/>)",
         R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="197" acc_id="7"/>)", 0},
        {"no rule in the answer", 197, "", R"(<ORGACCOUNT/>)",
         R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="197" acc_id="7"/>)", 1},
        {"a rule that is no number", 197, "", R"(<ORGACCOUNT BANKNAME_RULE="один"/>)",
         R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="197" acc_id="7"/>)", 1},
        {"an empty rule", 197, "", R"(<ORGACCOUNT BANKNAME_RULE=""/>)",
         R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="197" acc_id="7"/>)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing both for each case leaves one rule to answer and exactly one request to
        // compare.
        Server().ClearRules();
        Server().ClearRequests();
        Server().On("ORGACCOUNT", "get_bankname_rule", c.Answer);
        EXPECT_EQ(DM->GetBankNameRule(c.Class, 7, c.Paydoc), c.Rule);
        EXPECT_EQ(Server().Requests(), std::vector<String>{c.Request});
    }
}

// The error raised must keep the server's code. The account lookup sends the same get_org_code
// request for account 2, so it fails with 2514 like GetOrgCode.
TEST_F(RequestTest, AServerErrorReachesTheCallerAsThePackagesError) {
    Server().OnError("ORG", "get_org_code", 2514, "Организация не найдена");
    Server().OnError("REFERENCE", "get_ftype_from_fsr", 9001, "Нет такого типа");
    Server().OnError("ORGACCOUNT", "get_bankname_rule", 9002, "Нет правила");
    const std::vector<std::pair<Integer, std::function<void()>>> asks = {
        {2514, [&] { DM->GetOrgCode(5); }},
        {2514, [&] { DM->GetOrgAccountCredentialsCode(2); }},
        {9001, [&] { DM->GetFtypeFromFSR(3); }},
        {9002, [&] { DM->GetBankNameRule(195, 7, "01"); }},
    };
    for (const auto& [code, ask] : asks) {
        SCOPED_TRACE(code);
        try {
            ask();
            // ADD_FAILURE records the missing error without leaving the loop, so the remaining
            // requests are still tried.
            ADD_FAILURE() << "no error";
        } catch (const ril::ENError& e) {
            EXPECT_EQ(e.Code(), code);
        }
    }
    // Nothing was kept of the failed requests: the next answer is taken.
    Server().ClearRules();
    Server().On("ORG", "get_org_code", R"(<ORG ORG_CODE="00902"/>)");
    EXPECT_EQ(DM->GetOrgCode(5), "00902");
}

TEST_F(RequestTest, AnAccountsCredentialsCodeIsAskedOnlyWhenItHasNoneAndNamesACredentialsOrganisation) {
    Server().On("ORG", "get_org_code", R"(<ORG ORG_CODE="00902"/>)");
    EXPECT_EQ(DM->GetOrgAccountCredentialsCode(1), "00903");
    EXPECT_EQ(DM->GetOrgAccountCredentialsCode(3), "");
    EXPECT_EQ(DM->GetOrgAccountCredentialsCode(4), "");
    EXPECT_EQ(DM->GetOrgAccountCredentialsCode(9), "");
    // This check has to come before account 2 is asked: it shows that an own code, organisation 0,
    // no organisation and an unknown account are all settled without the server.
    EXPECT_TRUE(Server().Requests().empty());
    EXPECT_EQ(DM->GetOrgAccountCredentialsCode(2), "00902");
    EXPECT_EQ(Server().Requests(),
              std::vector<String>{R"(<ORG action="get_org_code" BUDGET_ID="77" ORG_ID="5"/>)"});
    // The lookup leaves the account data set on the account asked for.
    EXPECT_EQ(CurrentID(DM->cds_OrgAccount_), 2);
}

// ---- The cash-plan period ----

class CashPlanPeriodTest : public orgtest::OrgModuleTest {
protected:
    // Loads the system module with these parameters.
    void LoadParams(const std::vector<std::pair<String, String>>& Params) {
        for (const char* provider : {"SYSPARAMS", "USERABILITY", "ACCESSMODE", "PROVIDER", "USERS", "DOMEN"})
            Server().Provider(provider).Clear();
        // The parameters are numbered from 1 on each call, which can't collide because the
        // provider has just been cleared.
        Int64 id = 1;
        for (const auto& [name, value] : Params) Add("SYSPARAMS", id++, {{"NAME", name}, {"VALUE", value}});
        // The first call in a test loads the module; later ones find the store active and only
        // fetch it again, so one test can run through many parameter sets.
        if (Sys->SysParams->Active())
            Sys->SysParams->Refetch();
        else
            Manager.LoadModule(*Sys);
    }
};

// The list in the parameter with the suffix ".budget" is searched first, then the plain parameter,
// then "1" is the default. In the first case the nested line for budget 77 comes before the outer
// one in the document, so its 2 wins over 4 and over the plain 9.
TEST_F(CashPlanPeriodTest, TheCurrentBudgetsLineGivesThePeriodElseThePlainParameter) {
    const String key = "cashplan.expense.period";
    const String lines =
        R"(<BUDGETS><GROUP><LINE BUDGET_ID="76" PERIOD="3"/><LINE BUDGET_ID="77" PERIOD="2"/></GROUP>)"
        R"(<LINE BUDGET_ID="77" PERIOD="4"/></BUDGETS>)";
    // Found but empty differs from not found. A matching line without PERIOD gives an empty period
    // instead of the plain 9, and an empty plain parameter gives an empty text instead of "1". An
    // empty budget list, however, counts as none and the plain parameter answers. A budget id such
    // as "77a" is skipped without an error.
    const struct {
        const char* Name;
        std::vector<std::pair<String, String>> Params;
        const char* Period;
    } cases[] = {
        {"the first line of the budget, at any depth", {{key + ".budget", lines}, {key, "9"}}, "2"},
        {"a line of the budget without a period",
         {{key + ".budget", R"(<B><LINE BUDGET_ID="77"/></B>)"}, {key, "9"}},
         ""},
        {"lines of other budgets only",
         {{key + ".budget", R"(<B><LINE BUDGET_ID="7"/><LINE/></B>)"}, {key, "9"}},
         "9"},
        {"a budget id that is no number",
         {{key + ".budget", R"(<B><LINE BUDGET_ID="77a" PERIOD="2"/></B>)"}},
         "1"},
        {"the root is no line", {{key + ".budget", R"(<LINE BUDGET_ID="77" PERIOD="2"/>)"}}, "1"},
        {"an empty budget list", {{key + ".budget", ""}, {key, "3"}}, "3"},
        {"no budget list", {{key, "3"}}, "3"},
        {"nothing set", {}, "1"},
        {"the plain parameter empty", {{key, ""}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadParams(c.Params);
        EXPECT_EQ(DM->GetCashPlanPeriod(key), c.Period);
    }
}

TEST_F(CashPlanPeriodTest, ABudgetListThatIsNoXMLIsAnError) {
    // The plain parameter is set to a usable value to show that a broken list is reported and not
    // passed over in its favour.
    LoadParams({{"cashplan.expense.period.budget", "<LINE BUDGET_ID="}, {"cashplan.expense.period", "2"}});
    try {
        DM->GetCashPlanPeriod("cashplan.expense.period");
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        // Only the start is compared: it names the full parameter, suffix included, and the detail
        // that follows is left open.
        EXPECT_THAT(e.Message(), testing::StartsWith("Системный параметр «cashplan.expense.period.budget» не "
                                                     "является документом XML: "));
    }
}

}  // namespace
