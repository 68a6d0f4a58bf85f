// The organisation module: its resource, life cycle and account questions.
#include "Mub2SorPack/core/MUB2Std_DM.h"

#include <gtest/gtest.h>

#include "OrgModuleTestKit.h"
#include "rtl/SysUtils.h"

namespace {

using mub2::TMUB2StdDM;
using orgtest::cBudget;
using rtl::Int64;
using rtl::Integer;
using rtl::String;

// Edit mask in the VCL form: groups of 5, 3, 1, 4 and 7 characters, 20 in all, parted by literal
// dots. The "a" places take letters as well as digits, and the middle part ";0" keeps the literals
// out of the stored value. In C++ the backslash that quotes each dot has to be doubled.
constexpr const char* cBankMask = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
// Groups of 2, 2, 1 and 6, which fit the 11 characters of the treasury numbers below. The "c"
// places accept any character.
constexpr const char* cTreasuryMask = "!cc\\.cc\\.c\\.cccccc;0;_";

// ---- The resource ----------------------------------------------------------------------------

using ResourceTest = orgtest::OrgModuleTest;

// Both lists are compared as whole vectors, so the creation order of the stores is pinned along
// with their names. A new store has to be entered at the same place in both lists.
TEST_F(ResourceTest, TheModulesStoresFollowTheBasesWithTheirProviders) {
    std::vector<String> names;
    std::vector<String> providers;
    for (ril::TNDataStore* s : DM->Stores()) {
        names.push_back(s->Name());
        providers.push_back(s->ProviderName());
    }
    // The first six names, Org to Filial, are the inherited stores; the fourteen after them belong
    // to this module.
    EXPECT_EQ(names, (std::vector<String>{"Org",
                                          "OrgAccount",
                                          "Bank",
                                          "Budget",
                                          "Appointment",
                                          "Filial",
                                          "CashBudgSetup",
                                          "OperKind",
                                          "OrgStatus",
                                          "Respperson",
                                          "UniRepSrc",
                                          "OrgKppStore",
                                          "BudgetOrgAccountType",
                                          "GrantInvestmentType",
                                          "OrgRolesGis",
                                          "LocalOrgAccount",
                                          "LocalOrg",
                                          "OrgType",
                                          "Credentials",
                                          "CredentialsKind"}));
    // Skips the six inherited stores, so only the module's own providers are checked. A provider
    // can't be derived by upper-casing the store's name: OrgKppStore reads ORGKPP and
    // CredentialsKind reads CREDENTIALS_KIND.
    EXPECT_EQ(
        std::vector<String>(providers.begin() + 6, providers.end()),
        (std::vector<String>{"CASHBUDGSETUP", "OPERKIND", "ORGSTATUS", "RESPPERSON", "UNIREPSRC", "ORGKPP",
                             "BUDGETORGACCOUNTTYPE", "GRANTINVESTMENTTYPE", "ORGROLESGIS", "LOCALORGACCOUNT",
                             "LOCALORG", "ORGTYPE", "CREDENTIALS", "CREDENTIALS_KIND"}));
    // These rules hold for inherited and own stores alike: ID and VERSION are required in every
    // fetch, and a key on ID exists. That is also why the field table below leaves both columns
    // out.
    for (ril::TNDataStore* s : DM->Stores()) {
        SCOPED_TRACE(s->Name());
        EXPECT_TRUE(s->FieldDefs().Find("ID")->FetchRequired());
        EXPECT_TRUE(s->FieldDefs().Find("VERSION")->FetchRequired());
        EXPECT_NE(s->IndexDefs().FindKey("ID", false), nullptr);
    }
    EXPECT_EQ(DM->CashBudgSetup->KeyFields(), "ID");
}

// One store and its expected layout. In the type part L stands for a large integer, D for a date
// and time, and S for anything else, followed by the size.
struct TStoreFieldsCase {
    const char* Store;
    const char* Fields;  // name:type[:size] of the fields besides ID and VERSION, in order
};

// Flattens a store's definitions into one string, so that a wrong name, type, size or order shows
// up as a single readable difference. For OperKind it gives "CODE:S15,DESCRIPTION:S1000".
String FieldsOf(const ril::TNDataStore& Store) {
    String text;
    for (Integer i = 0; i < Store.FieldCount(); ++i) {
        const ril::TNFieldDef& def = Store.FieldDefs()[i];
        if (def.Name() == "ID" || def.Name() == "VERSION") continue;
        // Tests the text and not the index, because the skipped ID and VERSION would otherwise
        // leave a leading comma.
        if (!text.empty()) text += ",";
        // Every type besides large integer and date ends up as S with its size, so a field of some
        // third type would show here as a string. A size of 0 is printed too, as in
        // POSTAL_ADDRESS:S0 of Org.
        text += def.Name() + ":" +
                (def.DataType() == ril::ndtLargeInt   ? "L"
                 : def.DataType() == ril::ndtDateTime ? "D"
                                                      : "S" + rtl::IntToStr(def.Size()));
    }
    return text;
}

// The table has inherited stores as well, since the module can add fields to them. Appointment and
// Filial have no row here; their presence is checked only by the store list above.
TEST_F(ResourceTest, StoresHaveTheirFieldsAndTheInheritedOnesTheModulesToo) {
    const TStoreFieldsCase cases[] = {
        {"Org",
         "TERRITORY_ID:L,NAME:S50,CAPTION:S255,DESCRIPTION:S2000,TAXCODE:S20,KPP:S20,OKPO:S20,OKONH:S20,"
         "PROP_FORM:S200,LAW_ADDRESS:S300,POSTAL_ADDRESS:S0,OPEN_DATE:D,CLOSE_DATE:D,PRIMARY_ID:L,ROLEMASK:L,"
         "INSPECTOR_ID:L,IS_LOCAL:L,PIN:L,KADM_CODE:S15,OKOPF:S20,MANAGER_ID:L,OGRN:S13,CERT_ID:L,EMAIL:"
         "S2000,"
         "OKATO:S11,ORGSTATUS_ID:L,PHONE:S100,COUNTRY_ID:L,PERSONAGE:L,DOMEN_ID:L,PPO_ID:L,PARENT_ORG_ID:L,"
         "ACCESS_MODE:L,RISOU_SNILS:S11,RISOU_DOC_TYPE:S6,RISOU_DOC_NUMBER:S20,RISOU_COUNTRY_ID:L,"
         "MAIN_ADMIN_ID:L,NUBP:L,AGGREGATOR_ID:L,OKTMO:S11,UQ_REGISTRY_NUMBER:S20,ORGTYPE_ID:L"},
        {"OrgAccount",
         "ORG_ID:L,BANK_ID:L,KEEPER_ID:L,ASSETKIND_ID:L,CURRENCY_NAME:S50,ACCOUNT_NUMBER:S35,OPEN_DATE:D,"
         "CLOSE_DATE:D,DESCRIPTION:S255,ORGACCTYPE_ID:L,DISTRIBUTIVE_FLAG:L,PRIMARY_ID:L,FILIAL_ID:L,"
         "HAS_PERMISSION:L,PPO_ID:L,RESTRUCT_DATE:D,BUDGET_FLAG:L,EXECUTER_ID:L,EXECUTERACC_ID:L,KEEPERACC_"
         "ID:L,"
         "CASH_FLAG:L,OTHER_RECEIVER_FLAG:L,SPECIALFUNDSACC_ID:L,INCOMEACC_ID:L,CREDENTIALS_FLAG:L,"
         "CREDENTIALS_ID:L,ACCESS_MODE:L,CREDENTIALS_CODE:S50"},
        {"Bank",
         "BIC:S9,CORACCOUNT:S20,BANK_TYPE:S10,CITY_TYPE:S10,CITY_NAME:S30,DESCRIPTION:S255,IS_ACTIVE:L,"
         "STATUS:S20,ZIP:S6,ADDRESS:S40,REGION:S40,INTUSE:L,EXTUSE:L,PHONE:S40,FAX:S40,EMAIL:S40,REGN:S10,"
         "CONTACTFIO:S50"},
        {"Budget", "CAPTION:S512,ORG_ID:L,EXECUTOR_ID:L,PPO_ID:L"},
        {"CashBudgSetup",
         "BUDGET_ID:L,SITE_ID:L,ORG_ID:L,ORGACC_ID:L,ESTIMATE_ID:L,RECEIVER_ID:L,COUNTERAGENT_ID:L"},
        {"OperKind", "CODE:S15,DESCRIPTION:S1000"},
        {"OrgStatus", "CODE:S10,CAPTION:S255"},
        {"Respperson",
         "ORG_ID:L,APPOINTMENT_ID:L,FIO:S255,PHONE:S255,ACTUAL_FLAG:L,APPOINTMENT_NAME:S255,ACCESS_MODE:L,"
         "NOTE:S255"},
        {"UniRepSrc", "CAPTION:S1000,DATACLASS_ID:L,REPFORM_NAME:S50"},
        {"OrgKppStore", "ORG_ID:L,KPP:S20"},
        {"BudgetOrgAccountType", "CAPTION:S100"},
        {"GrantInvestmentType", "CAPTION:S255,FSR:S255"},
        {"OrgRolesGis", "ROLEGISGMP_ID:L,ROLEGISGMP_CODE:S6,ORG_ID:L"},
        {"LocalOrgAccount",
         "ACCOUNT_NUMBER:S35,LOCALORG_ID:L,OPEN_DATE:D,CLOSE_DATE:D,BANK_ID:L,FILIAL_ID:L,ORG_DESCRIPTION:"
         "S2000,"
         "NAME:S100"},
        {"LocalOrg",
         "OPEN_DATE:D,CLOSE_DATE:D,TAXCODE:S12,KPP:S9,CAPTION:S255,DESCRIPTION:S2000,PERSONAGE:L,"
         "LAW_ADDRESS:S300,POSTAL_ADDRESS:S300,PHONE:S100,WEBSITE:S2000,EMAIL:S2000,PROP_FORM:S200,OKPO:S20,"
         "OKONH:S20,OKOPF:S20,COUNTRY_ID:L,ORGSTATUS_ID:L,TERRITORY_ID:L,ORGSTATUS_CAPTION:S255"},
        {"OrgType", "CODE:S2,CAPTION:S360"},
        {"Credentials", "CODE:S3,CAPTION:S4000,CREDENTIALS_KIND_ID:L"},
        {"CredentialsKind", "CODE:S2,CAPTION:S255"},
    };
    for (const TStoreFieldsCase& c : cases) {
        SCOPED_TRACE(c.Store);
        // The store is looked up by its component name. An unknown name, or a component of another
        // class, gives null, and the assertion then ends the whole test before the pointer is
        // used.
        const auto* store = dynamic_cast<ril::TNDataStore*>(DM->FindComponent(c.Store));
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(FieldsOf(*store), c.Fields);
    }
}

// A parameter can be declared and hold a value without being sent. The flags are read from the
// fresh module first, then Load is run and the recorded fetches show what really went to the
// server.
TEST_F(ResourceTest, OnlyTheUtilizedParametersTravelAndInitSetsTheCashSetupsBudget) {
    const ril::TNParams& cash = DM->CashBudgSetup->Params();
    ASSERT_EQ(cash.Count(), 1);
    EXPECT_EQ(cash[0].Name(), "BUDGET_ID");
    EXPECT_FALSE(cash[0].Utilized());
    const ril::TNParams& persons = DM->Respperson->Params();
    ASSERT_EQ(persons.Count(), 2);
    EXPECT_EQ(persons[0].Name(), "ORG_ID");
    EXPECT_TRUE(persons[0].Utilized());
    EXPECT_EQ(persons[1].Name(), "APPOINTMENT_ID");
    EXPECT_FALSE(persons[1].Utilized());

    Load();
    // The value is filled in during Load although BUDGET_ID is not utilized; the loop below shows
    // that it still isn't sent.
    EXPECT_EQ(DM->CashBudgSetup->Params().ParamByName("BUDGET_ID").AsString(), rtl::IntToStr(cBudget));
    // Respperson declares two parameters but utilizes only ORG_ID, so its fetch carries exactly
    // one. Every other provider's fetch, CASHBUDGSETUP included, must carry none.
    for (const auto& fetch : Server().Fetches()) {
        SCOPED_TRACE(fetch.Provider);
        if (fetch.Provider == "RESPPERSON")
            EXPECT_EQ(fetch.Params.size(), 1u);
        else
            EXPECT_TRUE(fetch.Params.empty());
    }
}

// Walks all components of the module rather than a fixed list, so a data set added later falls
// under the same rules: open after Load, indexed on ID, and editable unless it is cds_UniRepSrc_.
TEST_F(ResourceTest, DataSetsAreOpenIndexedOnIDAndEditableButTheReportSources) {
    Load();
    for (Integer i = 0; i < DM->ComponentCount(); ++i) {
        auto* d = dynamic_cast<ril::TNDataSet*>(DM->Components(i));
        if (!d) continue;
        SCOPED_TRACE(d->Name());
        EXPECT_TRUE(d->Active());
        EXPECT_EQ(d->IndexFields(), "ID");
        // Checks both directions at once: the report sources must be read-only, and no other data
        // set may be.
        EXPECT_EQ(d->ReadOnly(), d == DM->cds_UniRepSrc_);
    }
    EXPECT_EQ(DM->cds_OrgKpp_->DataStore(), DM->OrgKppStore);
    EXPECT_EQ(DM->CashBudgSetup->Name(), "CashBudgSetup");
    // These two stores are read without a data set, so no component may be attached to them. The
    // null test on d is needed because the module also owns components that aren't data sets.
    for (const ril::TNDataStore* store : {DM->CashBudgSetup, DM->OperKind}) {
        for (Integer i = 0; i < DM->ComponentCount(); ++i) {
            auto* d = dynamic_cast<ril::TNDataSet*>(DM->Components(i));
            EXPECT_FALSE(d && d->DataStore() == store) << store->Name() << " has a data set";
        }
    }
}

// Lists the fields in the data set's own order, which may differ from the order in its store.
// Nothing is skipped here, so ID and VERSION appear whenever the data set has them.
String FieldNames(const ril::TNDataSet& DataSet) {
    String text;
    for (Integer i = 0; i < DataSet.FieldCount(); ++i)
        text += (i ? "," : "") + DataSet.Fields()[i]->FieldName();
    return text;
}

// The list for persons differs from its store: VERSION is absent, the order is another one, and
// APPOINTMENT_CAPTION is added as a calculated field that no store column backs.
TEST_F(ResourceTest, ResponsiblePersonsAndReportSourcesHaveTheirOwnFieldLists) {
    EXPECT_EQ(FieldNames(*DM->cds_Respperson_),
              "ID,APPOINTMENT_ID,FIO,PHONE,APPOINTMENT_CAPTION,ORG_ID,ACTUAL_FLAG,APPOINTMENT_NAME,ACCESS_"
              "MODE,NOTE");
    ASSERT_NE(DM->cds_Respperson_APPOINTMENT_CAPTION, nullptr);
    EXPECT_EQ(DM->cds_Respperson_APPOINTMENT_CAPTION->FieldKind(), vcl::fkCalculated);
    EXPECT_EQ(DM->cds_Respperson_APPOINTMENT_CAPTION->Size(), 255);
    EXPECT_EQ(FieldNames(*DM->cds_UniRepSrc_), "ID,VERSION,CAPTION,DATACLASS_ID,REPFORM_NAME");
    ASSERT_NE(DM->cds_REPSRC_TYPE, nullptr);
    // The field's component name is unlike its column: cds_REPSRC_TYPE shows ID. Finding the field
    // by "ID" must therefore return this very object, not a second field on the same column.
    EXPECT_EQ(DM->cds_REPSRC_TYPE->Name(), "cds_REPSRC_TYPE");
    EXPECT_EQ(DM->cds_REPSRC_TYPE->FieldName(), "ID");
    EXPECT_EQ(DM->cds_UniRepSrc_->FieldByName("ID"), DM->cds_REPSRC_TYPE);
    // Every other data set shows every field of its store.
    for (const ril::TNDataSet* d : {DM->cds_Org_, DM->cds_OrgAccount_, DM->cds_Bank_, DM->cdsBudget_,
                                    DM->cds_LocalOrg, DM->cds_CredentialsKind_, DM->cds_OrgKpp_}) {
        SCOPED_TRACE(d->Name());
        // Comparing counts is enough to notice a column left out of the data set or an extra
        // calculated field.
        EXPECT_EQ(d->FieldCount(), d->DataStore()->FieldCount());
    }
    // Field components are named by the data set's name followed by the column: "cds_Org_" and
    // "OKTMO".
    EXPECT_EQ(DM->cds_Org_->FieldByName("OKTMO")->Name(), "cds_Org_OKTMO");
}

// The expected caption of one field; data set and field are given by name and resolved at run
// time.
struct TLabelCase {
    const char* DataSet;
    const char* Field;
    const char* Label;
};

// Labels are user-visible text and are compared exactly. The PPO_ID row covers a field without a
// caption of its own, whose label is then simply the field name.
TEST_F(ResourceTest, FieldsCarryTheirLabels) {
    const TLabelCase cases[] = {
        // OKATO and OKTMO each under its own name.
        {"cds_Org_", "OKATO", "ОКАТО"},
        {"cds_Org_", "OKTMO", "ОКТМО"},
        {"cds_Org_", "PHONE", "Телефон/факс"},
        {"cds_Org_", "ACCESS_MODE", "Доступ"},
        {"cds_Org_", "UQ_REGISTRY_NUMBER", "Уникальный номер реестровой записи"},
        {"cds_Org_", "ORGTYPE_ID", "Тип организации"},
        {"cds_Org_", "PPO_ID", "PPO_ID"},
        {"cds_Bank_", "STATUS", "Статус"},
        {"cds_Bank_", "ZIP", "Индекс"},
        {"cds_Bank_", "ADDRESS", "Адрес"},
        {"cds_Bank_", "REGION", "Регион"},
        {"cds_Bank_", "INTUSE", "Внутрирегиональные"},
        {"cds_Bank_", "EXTUSE", "Межрегиональные"},
        {"cds_Bank_", "PHONE", "Телефон"},
        {"cds_Bank_", "FAX", "Факс"},
        {"cds_Bank_", "EMAIL", "E-mail"},
        {"cds_Bank_", "REGN", "Лицензия"},
        {"cds_Bank_", "CONTACTFIO", "ФИО контактного лица"},
        {"cds_Respperson_", "FIO", "ФИО"},
        {"cds_Respperson_", "PHONE", "Телефон"},
        {"cds_Respperson_", "APPOINTMENT_CAPTION", "Должность"},
        {"cds_Respperson_", "ACTUAL_FLAG", "Актуальное"},
        {"cds_Respperson_", "NOTE", "Примечание"},
        {"cds_UniRepSrc_", "ID", "Номер"},
        {"cds_UniRepSrc_", "CAPTION", "Название"},
        {"cds_UniRepSrc_", "DATACLASS_ID", "Класс"},
        {"cds_UniRepSrc_", "REPFORM_NAME", "Имя репформы"},
        {"cds_LocalOrg", "LAW_ADDRESS", "Юридический адрес"},
        {"cds_LocalOrg", "POSTAL_ADDRESS", "Почтовый адрес"},
        {"cds_LocalOrg", "PHONE", "Телефон/факс"},
        {"cds_LocalOrg", "WEBSITE", "Сайт учреждения"},
        {"cds_LocalOrg", "EMAIL", "Адрес электронной почты"},
        {"cds_LocalOrg", "PROP_FORM", "Форма собственности"},
        {"cds_LocalOrg", "OKPO", "ОКПО"},
        {"cds_LocalOrg", "OKONH", "ОКВЭД"},
        {"cds_LocalOrg", "OKOPF", "ОКОПФ"},
        {"cds_LocalOrg", "COUNTRY_ID", "Страна организации"},
        {"cds_LocalOrg", "ORGSTATUS_ID", "Статус организации"},
        {"cds_LocalOrg", "TERRITORY_ID", "Территория"},
        {"cds_LocalOrg", "ORGSTATUS_CAPTION", "Статус организации"},
        {"cds_OrgType_", "CODE", "Код"},
        {"cds_OrgType_", "CAPTION", "Название"},
        {"cds_Credentials_", "CODE", "Код"},
        {"cds_Credentials_", "CAPTION", "Наименование полномочий"},
        {"cds_Credentials_", "CREDENTIALS_KIND_ID", "Вид полномочий"},
        {"cds_CredentialsKind_", "CODE", "Код"},
        {"cds_CredentialsKind_", "CAPTION", "Наименование полномочий"},
        {"cds_OrgKpp_", "KPP", "КПП"},
    };
    for (const TLabelCase& c : cases) {
        // Names the row in a failure message, for example "cds_Org_.OKTMO", since many rows share
        // a field name or a label.
        SCOPED_TRACE(String(c.DataSet) + "." + c.Field);
        const auto* d = dynamic_cast<ril::TNDataSet*>(DM->FindComponent(c.DataSet));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->FieldByName(c.Field)->DisplayLabel(), c.Label);
    }
    // The widths equal the column sizes in the store, S2 for CODE and S255 for CAPTION.
    EXPECT_EQ(DM->cds_CredentialsKind_->FieldByName("CODE")->DisplayWidth(), 2);
    EXPECT_EQ(DM->cds_CredentialsKind_->FieldByName("CAPTION")->DisplayWidth(), 255);
}

// ---- Life cycle ------------------------------------------------------------------------------

using LifeCycleTest = orgtest::OrgModuleTest;

// Runs without Load: the lists must exist as soon as the module is created, even though nothing
// has filled them. They are unsorted and accept duplicates, so code that fills them has to look
// for an existing entry itself if it wants each value once.
TEST_F(LifeCycleTest, TheBankListsAreMadeEmptyAndCompareIgnoringCase) {
    for (const auto* list : {DM->ListBankType.get(), DM->ListBankStatus.get(), DM->ListBankCity.get(),
                             DM->ListBankRegion.get()}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), 0);
        EXPECT_FALSE(list->CaseSensitive());
        EXPECT_FALSE(list->Sorted());
        EXPECT_EQ(list->Duplicates(), rtl::dupAccept);
    }
    EXPECT_FALSE(DM->FCheckExistOrg);
}

// The handler is called directly on a module that stays alive, so its members can still be read
// afterwards; after a real free they couldn't be. The module is registered first, otherwise a null
// cache manager would prove nothing.
TEST_F(LifeCycleTest, TheDestroyHandlerFreesTheListsAndLeavesTheManager) {
    Manager.RegisterModule(*DM);
    DM->DataModuleDestroy(DM);
    EXPECT_EQ(DM->ListBankType, nullptr);
    EXPECT_EQ(DM->ListBankRegion, nullptr);
    EXPECT_EQ(DM->CacheManager(), nullptr);
}

TEST_F(LifeCycleTest, AFreedModuleResetsItsGlobals) {
    // FreeAndNil clears only the variable it is given. The two globals, the module's own and the
    // one typed as its base, must be cleared by the module itself, or callers would reach a freed
    // object through them.
    vcl::FreeAndNil(DM);
    EXPECT_EQ(mub2::MUB2StdDM, nullptr);
    EXPECT_EQ(sor::StdDM, nullptr);
}

// The first Load fetches every store that needs it. Clearing the recorded requests then leaves
// only those of the second Load, where the other stores are served without a new fetch.
TEST_F(LifeCycleTest, OnlyTheAccountStoreIsFetchedAgainAtEveryLoad) {
    Load();
    Server().ClearRequests();
    Load();
    EXPECT_EQ(Server().FetchedProviders(), std::vector<String>{"ORGACCOUNT"});
    // The same rule asked of the module directly: OrgAccount needs a refetch even though it has
    // just been loaded, and no other store does.
    for (ril::TNDataStore* s : DM->Stores()) EXPECT_EQ(DM->NeedRefetch(s), s == DM->OrgAccount) << s->Name();
}

// ---- Account questions -----------------------------------------------------------------------

class AccountTest : public orgtest::OrgModuleTest {
protected:
    // The rows must be on the server before Load, as that is when the module fetches them. They
    // also refer to each other: 1002 names 1001 as its executor account and 1003 names 1004, which
    // the filial test follows.
    void SetUp() override {
        OrgModuleTest::SetUp();
        // A bank account (type 2) with every column filled that the questions read. BUDGET_FLAG
        // and CASH_FLAG are 1 and the other two flags 0, giving the kind 1 | 4.
        Add("ORGACCOUNT", 1001,
            {{"ORG_ID", "500"},
             {"ORGACCTYPE_ID", "2"},
             {"ACCOUNT_NUMBER", "40702810700000001234"},
             {"BUDGET_FLAG", "1"},
             {"DISTRIBUTIVE_FLAG", "0"},
             {"CASH_FLAG", "1"},
             {"OTHER_RECEIVER_FLAG", "0"},
             {"KEEPER_ID", "600"},
             {"EXECUTER_ID", "601"},
             {"INCOMEACC_ID", "1003"},
             {"SPECIALFUNDSACC_ID", "1004"},
             {"ACCESS_MODE", "3"},
             {"CREDENTIALS_ID", "44"},
             {"FILIAL_ID", "31"}});
        // A treasury account (type 3) with the opposite pair of flags, giving the kind 2 | 8. Its
        // close date is the working date itself, the boundary at which an account already counts
        // as closed. Its own filial 32 differs from that of its executor account.
        Add("ORGACCOUNT", 1002,
            {{"ORG_ID", "501"},
             {"ORGACCTYPE_ID", "3"},
             {"ACCOUNT_NUMBER", "03533001010"},
             {"DISTRIBUTIVE_FLAG", "1"},
             {"OTHER_RECEIVER_FLAG", "1"},
             {"EXECUTERACC_ID", "1001"},
             {"FILIAL_ID", "32"},
             {"CLOSE_DATE", orgtest::cWorkDay}});
        // Flags of 2 are no flags for the kind, but count for the budget and cash questions.
        Add("ORGACCOUNT", 1003,
            {{"ORG_ID", "501"},
             {"ORGACCTYPE_ID", "5"},
             {"ACCOUNT_NUMBER", "20533001030"},
             {"BUDGET_FLAG", "2"},
             {"DISTRIBUTIVE_FLAG", "2"},
             {"CASH_FLAG", "2"},
             {"OTHER_RECEIVER_FLAG", "2"},
             {"EXECUTERACC_ID", "1004"}});
        // Everything empty.
        Add("ORGACCOUNT", 1004, {{"ORGACCTYPE_ID", "2"}});
        Add("FILIAL", 31, {{"NAME", "Филиал №1"}, {"CODE", "01"}});
        Add("FILIAL", 32, {{"NAME", "Филиал №2"}, {"CODE", "02"}});
        Load();
    }
};

// One account id and the expected answer to each question, in the order in which the loop below
// asks them, apart from the name and the id itself.
struct TAccountCase {
    const char* Name;
    Int64 ID;
    Int64 Org;
    bool Distributive;
    Integer Kind;
    const char* Number;
    Int64 Credentials;
    Int64 Ofk, Ufk, Keeper, Executer, IncomeAcc, SpecialFundsAcc;
    Integer Access;
    bool Actual;
};

// Empty columns, an unknown id and id 0 must all give the same defaults without raising. The
// default depends on the question, not on the column: for 1001 both GetOfkIdByOrgAccountID and
// GetKeeperId answer 600 from KEEPER_ID, but without a value the first gives -1 and the second 0.
TEST_F(AccountTest, QuestionsAnswerFromTheAccountOrTheirDefaults) {
    const TAccountCase cases[] = {
        {"bank account with every flag", 1001, 500, false, 1 | 4, "40702810700000001234", 44, 600, 601, 600,
         601, 1003, 1004, 3, true},
        {"closed treasury account", 1002, 501, true, 2 | 8, "03533001010", 0, -1, -1, 0, 0, 0, 0, 0, false},
        {"flags of 2", 1003, 501, false, 0, "20533001030", 0, -1, -1, 0, 0, 0, 0, 0, true},
        {"empty fields", 1004, -1, false, 0, "", 0, -1, -1, 0, 0, 0, 0, 0, true},
        {"no such account", 9999, -1, false, 0, "", 0, -1, -1, 0, 0, 0, 0, 0, true},
        {"account id 0", 0, -1, false, 0, "", 0, -1, -1, 0, 0, 0, 0, 0, true},
    };
    for (const TAccountCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetOrgAccountOrgID(c.ID), c.Org);
        // The flag must be exactly 1: account 1003 holds 2 and isn't distributive. The budget and
        // cash questions tested further down are looser.
        EXPECT_EQ(DM->IsOrgAccountDistributive(c.ID), c.Distributive);
        EXPECT_EQ(DM->GetOrgAccountKind(c.ID), c.Kind);
        EXPECT_EQ(DM->GetOrgAccountNumber(c.ID), c.Number);
        EXPECT_EQ(DM->GetOrgAccountCredentials(c.ID), c.Credentials);
        EXPECT_EQ(DM->GetOfkIdByOrgAccountID(c.ID), c.Ofk);
        EXPECT_EQ(DM->GetUfkIdByOrgAccountID(c.ID), c.Ufk);
        EXPECT_EQ(DM->GetKeeperId(c.ID), c.Keeper);
        EXPECT_EQ(DM->GetExecuterId(c.ID), c.Executer);
        EXPECT_EQ(DM->GetIncomeAccId(c.ID), c.IncomeAcc);
        EXPECT_EQ(DM->GetSpecialfundsAccId(c.ID), c.SpecialFundsAcc);
        EXPECT_EQ(DM->GetOrgAccessToOrgAccount(c.ID), c.Access);
        // Only a close date that has been reached makes an account not actual. An account without
        // a date, and even an id that doesn't exist, counts as actual, so this answer can't be
        // used to test for existence.
        EXPECT_EQ(DM->IsOrgAccActual(c.ID), c.Actual);
    }
}

// Callers that walk the accounts depend on this split. Asking a locating question inside a loop
// over cds_OrgAccount_ would move the loop's own position, while a lookup leaves it alone.
TEST_F(AccountTest, LocatingQuestionsMoveToTheAccountAndLookupsLeaveTheDataSetWhereItIs) {
    ril::TNDataSet* accounts = DM->cds_OrgAccount_;
    // A known starting row, different from the account asked about, so that any movement can be
    // seen.
    accounts->First();
    ASSERT_EQ(CurrentID(accounts), 1001);
    // Lookups.
    DM->GetKeeperId(1003);
    DM->GetOfkIdByOrgAccountID(1003);
    DM->GetUfkIdByOrgAccountID(1003);
    DM->GetExecuterId(1003);
    DM->GetIncomeAccId(1003);
    DM->GetSpecialfundsAccId(1003);
    DM->GetOrgAccessToOrgAccount(1003);
    DM->IsOrgAccActual(1003);
    // One check after all the lookups is enough: each asked for 1003, so one that located would
    // have left the data set there.
    EXPECT_EQ(CurrentID(accounts), 1001);
    // Locates, each leaving the data set on its account.
    const std::vector<std::pair<const char*, std::function<void(Int64)>>> locating = {
        {"GetOrgAccountOrgID", [&](Int64 id) { DM->GetOrgAccountOrgID(id); }},
        {"IsOrgAccountDistributive", [&](Int64 id) { DM->IsOrgAccountDistributive(id); }},
        {"GetOrgAccountKind", [&](Int64 id) { DM->GetOrgAccountKind(id); }},
        {"GetOrgAccountNumber", [&](Int64 id) { DM->GetOrgAccountNumber(id); }},
        {"GetOrgAccountCredentials", [&](Int64 id) { DM->GetOrgAccountCredentials(id); }},
        {"IsOrgAccountBudgetAccount", [&](Int64 id) { DM->IsOrgAccountBudgetAccount(id); }},
        {"IsOrgAccountCashAccount", [&](Int64 id) { DM->IsOrgAccountCashAccount(id); }},
    };
    // The id alternates between 1002 and 1003, so each question has to move away from where the
    // previous one stopped. With a fixed id, a question that didn't locate would pass on the
    // position left by the one before it.
    Int64 id = 1002;
    for (const auto& [name, ask] : locating) {
        SCOPED_TRACE(name);
        ask(id);
        EXPECT_EQ(CurrentID(accounts), id);
        id = id == 1002 ? 1003 : 1002;
    }
}

// Any value above 0 counts here, so 1003 with its flags of 2 is both a budget and a cash account
// although GetOrgAccountKind gives it 0. An empty flag is false, but a missing account is an error
// and not a default.
TEST_F(AccountTest, BudgetAndCashQuestionsCountAnyPositiveFlagAndRaiseForAMissingAccount) {
    EXPECT_TRUE(DM->IsOrgAccountBudgetAccount(1001));
    EXPECT_TRUE(DM->IsOrgAccountCashAccount(1001));
    EXPECT_FALSE(DM->IsOrgAccountBudgetAccount(1002));
    EXPECT_FALSE(DM->IsOrgAccountCashAccount(1002));
    EXPECT_TRUE(DM->IsOrgAccountBudgetAccount(1003));
    EXPECT_TRUE(DM->IsOrgAccountCashAccount(1003));
    EXPECT_FALSE(DM->IsOrgAccountBudgetAccount(1004));
    // Wrapping both questions as functions sends them through the same try block.
    for (const auto& ask : {std::function<bool()>([&] { return DM->IsOrgAccountBudgetAccount(9999); }),
                            std::function<bool()>([&] { return DM->IsOrgAccountCashAccount(9999); })}) {
        try {
            ask();
            // Reached only when nothing was thrown; without it a question that quietly returned
            // would pass.
            ADD_FAILURE() << "no error for a missing account";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Не найден счет с ID 9999 в справочнике счетов");
        }
    }
}

// The range reaches beyond the known types on both sides, so unknown ones are covered too and must
// give an empty mask. Asking through the base pointer as well shows that callers who know only the
// base get the same rule.
TEST_F(AccountTest, MasksAreTheBasesOneRule) {
    const sor::TStdDM* base = sor::StdDM;
    for (Int64 type = -1; type <= 12; ++type) {
        SCOPED_TRACE(type);
        // Type 2 is the bank type, 3 and 5 are the treasury types, and every other value has no
        // mask.
        const String expected = type == 2 ? cBankMask : type == 3 || type == 5 ? cTreasuryMask : "";
        EXPECT_EQ(DM->GetAccountMask(type), expected);
        EXPECT_EQ(base->GetAccountMask(type), expected);
        EXPECT_EQ(TMUB2StdDM::IsAccountWithTypeUFKAccount(type), type == 3 || type == 5);
    }
}

// For 1001 the 20 digits 40702810700000001234 are cut into 40702, 810, 7, 0000 and 0001234.
// Treasury numbers stay undotted although their type has a mask with dots, and an empty number
// gives empty text instead of a row of blanks.
TEST_F(AccountTest, BankAccountNumbersAreShownThroughTheirMask) {
    const std::pair<Int64, const char*> cases[] = {
        {1001, "40702.810.7.0000.0001234"},  // bank account
        {1002, "03533001010"},               // treasury accounts as stored
        {1003, "20533001030"},
        {1004, ""},  // a bank account without a number
    };
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(id);
        // The field shows the current row, so the data set has to stand on the account before the
        // text is read.
        ASSERT_TRUE(DM->cds_OrgAccount_->Locate("ID", rtl::Variant(id), {}));
        EXPECT_EQ(DM->cds_OrgAccount_ACCOUNT_NUMBER->DisplayText(), text);
        EXPECT_EQ(DM->cds_OrgAccount_ACCOUNT_NUMBER->Text(), text);
    }
    // The stored value keeps no dots.
    DM->cds_OrgAccount_->Locate("ID", rtl::Variant(Int64(1001)), {});
    EXPECT_EQ(DM->cds_OrgAccount_ACCOUNT_NUMBER->AsString(), "40702810700000001234");
}

// A descendant that knows another bank mask: every caller reaches its rule, the number's display
// text included.
class TGroupedMaskDM : public TMUB2StdDM {
public:
    using TMUB2StdDM::TMUB2StdDM;
    // Only the bank type gets another mask; everything else goes to the inherited rule, so the
    // treasury types keep theirs.
    String GetAccountMask(Int64 AccountType) const override {
        return IsAccountWithTypeBankAccount(AccountType) ? "!99999 99999 99999 99999;0;_"
                                                         : TMUB2StdDM::GetAccountMask(AccountType);
    }
};

// Should the display code use the bank mask directly instead of calling the virtual method, the
// last check would still show dots. With the override, 1001 is cut into four groups of five: 40702
// 81070 00000 01234.
TEST_F(AccountTest, TheMaskIsOneVirtualRuleThatTheDisplayFollows) {
    // The application is the owner and frees the module, so the test doesn't delete it.
    auto* dm = vcl::Create<TGroupedMaskDM>(vcl::Application);
    Manager.LoadModule(*dm);
    const sor::TStdDM* base = dm;
    EXPECT_EQ(base->GetAccountMask(2), "!99999 99999 99999 99999;0;_");
    EXPECT_EQ(base->GetAccountMask(3), cTreasuryMask);
    ASSERT_TRUE(dm->cds_OrgAccount_->Locate("ID", rtl::Variant(Int64(1001)), {}));
    EXPECT_EQ(dm->cds_OrgAccount_ACCOUNT_NUMBER->DisplayText(), "40702 81070 00000 01234");
}

// The account's type decides whose filial counts. For 1002 (type 3) the path is EXECUTERACC_ID
// 1001, then its FILIAL_ID 31, then "Филиал №1". When the executor account has no filial the
// answer is empty, and so it is for an unknown account.
TEST_F(AccountTest, ATreasuryAccountsFilialIsItsExecutorAccounts) {
    const sor::TStdDM* base = sor::StdDM;
    struct {
        Int64 ID;
        const char* Name;
        const char* Code;
    } const cases[] = {
        {1001, "Филиал №1", "01"},  // a bank account: its own filial
        {1002, "Филиал №1", "01"},  // treasury: the executor account 1001's filial, not its own 32
        {1003, "", ""},             // treasury: the executor account 1004 has none
        {1004, "", ""},
        {9999, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(DM->GetFilialFromOrgAccountID(c.ID), c.Name);
        EXPECT_EQ(DM->GetFilialCodeFromOrgAccountID(c.ID), c.Code);
        // The method isn't const while base points to a const object, hence the cast. The call
        // checks that the base's interface gives the same filial.
        EXPECT_EQ(const_cast<sor::TStdDM*>(base)->GetFilialFromOrgAccountID(c.ID), c.Name);
    }
}

// ---- The only account of an organisation ------------------------------------------------------

class OneAccountTest : public orgtest::OrgModuleTest {
protected:
    // Only the columns that the filters read are set. Dates and flags are passed as text, and an
    // empty close date leaves the account open.
    void Account(Int64 ID, Int64 Org, Integer Type, const char* CloseDate, const char* Distributive) {
        Add("ORGACCOUNT", ID,
            {{"ORG_ID", rtl::IntToStr(Org)},
             {"ORGACCTYPE_ID", rtl::IntToStr(Type)},
             {"CLOSE_DATE", CloseDate},
             {"DISTRIBUTIVE_FLAG", Distributive}});
    }
    void LocalAccount(Int64 ID, Int64 LocalOrg, const char* CloseDate) {
        Add("LOCALORGACCOUNT", ID, {{"LOCALORG_ID", rtl::IntToStr(LocalOrg)}, {"CLOSE_DATE", CloseDate}});
    }
};

// A filter combination and its outcome. An empty Types admits every type, and Distributive is -1
// for either kind, 0 for not distributive and 1 for distributive. Result is 0 unless exactly one
// account passes.
struct TOneAccountCase {
    const char* Name;
    sor::TAccountTypes Types;
    bool AllowClosed;
    Integer Distributive;
    Int64 Result;
    sor::TAccountType LastType;
};

TEST_F(OneAccountTest, AnOrganisationsOnlyAccountThatPassesTheFilters) {
    // Organisation 700: 11 bank, open; 12 treasury (3), closed on the working date; 13 treasury (5),
    // closing the day after, distributive; 14 type 12 (no account type), closed the day before.
    Account(14, 700, 12, orgtest::cDayBefore, "");
    Account(11, 700, 2, "", "0");
    Account(13, 700, 5, orgtest::cDayAfter, "1");
    Account(12, 700, 3, orgtest::cWorkDay, "0");
    Account(21, 800, 2, "", "0");  // another organisation's
    Load();
    using sor::atBank;
    using sor::atNone;
    using sor::atType3;
    using sor::atType5;
    // Closing is judged against the working date: 12 closes on that day and is out, 13 closes a
    // day later and still counts as open. So the first case leaves 11 and 13, two accounts, and
    // the answer is 0. In the last case 14 stays out even though atNone is in the set and closed
    // accounts are allowed, which leaves 11 alone.
    const TOneAccountCase cases[] = {
        {"every type, open ones: 11 and 13", {}, false, -1, 0, atNone},
        {"bank accounts", {atBank}, false, -1, 11, atNone},
        {"treasury accounts: 12 is closed on the working date", {atType3, atType5}, false, -1, 13, atNone},
        {"treasury accounts, closed allowed", {atType3, atType5}, true, -1, 0, atNone},
        {"type 3, closed allowed", {atType3}, true, -1, 12, atNone},
        {"not distributive, open", {}, false, 0, 11, atNone},
        {"distributive", {}, false, 1, 13, atNone},
        {"type 12 is in no set", {atNone, atBank}, true, -1, 11, atNone},
    };
    for (const TOneAccountCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts from a value that no account here has, so an output that was never written can be
        // told from atNone.
        sor::TAccountType last = sor::atType9;
        EXPECT_EQ(DM->GetOrgAccountIfOrgHasOneAccount(700, c.Types, &last, c.AllowClosed, c.Distributive),
                  c.Result);
        // The last row visited, in ID order, is 14 (type 12: no account type).
        EXPECT_EQ(last, c.LastType);
        // The type output is optional: null must be accepted and must not change the result.
        EXPECT_EQ(DM->GetOrgAccountIfOrgHasOneAccount(700, c.Types, nullptr, c.AllowClosed, c.Distributive),
                  c.Result);
    }
    EXPECT_EQ(DM->GetOrgAccountIfOrgHasOneAccount(800, {}, nullptr, false, -1), 21);
    // No account at all gives 0 as well, so a caller can't tell "none" from "several" by the
    // result.
    EXPECT_EQ(DM->GetOrgAccountIfOrgHasOneAccount(900, {}, nullptr, false, -1), 0);
    // The walk works with the data set's index and a range, and must put both back. A range left
    // active would hide rows, so the count has to be all five again.
    EXPECT_EQ(DM->cds_OrgAccount_->IndexFields(), "ID");
    EXPECT_FALSE(DM->cds_OrgAccount_->RangeActive());
    EXPECT_EQ(DM->cds_OrgAccount_->RecordCount(), 5);
}

// Account 12 fails both the type filter and the date filter, yet its type is the one reported. The
// output therefore doesn't describe the returned account 11, and callers mustn't take it for that
// account's type.
TEST_F(OneAccountTest, TheSelectedTypeIsTheLastVisitedAccountsWhetherItPassedOrNot) {
    Account(11, 700, 2, "", "0");
    Account(12, 700, 3, orgtest::cWorkDay, "0");
    Load();
    sor::TAccountType last = sor::atNone;
    EXPECT_EQ(DM->GetOrgAccountIfOrgHasOneAccount(700, {sor::atBank}, &last, false, -1), 11);
    EXPECT_EQ(last, sor::atType3);
    last = sor::atType9;
    EXPECT_EQ(DM->GetOrgAccountIfOrgHasOneAccount(900, {}, &last, false, -1), 0);
    EXPECT_EQ(last, sor::atType9);  // nothing visited
}

TEST_F(OneAccountTest, TheIndexComesBackWhenTheWalkFails) {
    Account(11, 700, 2, orgtest::cWorkDay, "0");
    Load();
    // An index other than the usual ID shows that the previous one is restored and not merely a
    // fixed default.
    DM->cds_OrgAccount_->SetIndexFields("ORGACCTYPE_ID");
    sor::SysDM = nullptr;  // the working date cannot be read
    EXPECT_THROW(DM->GetOrgAccountIfOrgHasOneAccount(700, {}, nullptr, false, -1), rtl::EAssertionFailed);
    EXPECT_EQ(DM->cds_OrgAccount_->IndexFields(), "ORGACCTYPE_ID");
    EXPECT_FALSE(DM->cds_OrgAccount_->RangeActive());
    // Closed accounts allowed: the working date is not needed.
    EXPECT_EQ(DM->GetOrgAccountIfOrgHasOneAccount(700, {}, nullptr, true, -1), 11);
    // SysDM is a global that outlives this test, so the fixture's module is put back for whatever
    // runs next.
    sor::SysDM = Sys;
}

// The local counterpart also reports how many accounts passed, which separates the two meanings of
// 0. Organisation 70 has 31 open and 32 closed on the working date: open ones only give 31 with a
// count of 1, while closed ones allowed give 0 with a count of 2. Organisation 73 has none and
// gives 0 with a count of 0.
TEST_F(OneAccountTest, ALocalOrganisationsOnlyAccountAndTheCount) {
    LocalAccount(31, 70, "");
    LocalAccount(32, 70, orgtest::cWorkDay);
    LocalAccount(33, 71, orgtest::cDayAfter);
    LocalAccount(34, 72, "");
    LocalAccount(35, 72, "");
    Load();
    const struct {
        Int64 Org;
        bool AllowClosed;
        Int64 Result;
        Integer Count;
    } cases[] = {
        {70, false, 31, 1}, {70, true, 0, 2}, {71, false, 33, 1}, {72, false, 0, 2}, {73, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Org);
        // An impossible count, so the check fails if the output isn't written. Unlike the last
        // type above, it must be set even when no account is found.
        Integer count = -5;
        EXPECT_EQ(DM->GetOrgAccountIfLOrgHasOneAccount(c.Org, c.AllowClosed, &count), c.Result);
        EXPECT_EQ(count, c.Count);
        EXPECT_EQ(DM->GetOrgAccountIfLOrgHasOneAccount(c.Org, c.AllowClosed, nullptr), c.Result);
    }
    EXPECT_EQ(DM->cds_LocalOrgAccount->IndexFields(), "ID");
    EXPECT_FALSE(DM->cds_LocalOrgAccount->RangeActive());
}

}  // namespace
