// The component resource of TMUB2StdDM: the base's stores and data sets with the module's further
// fields, the module's fourteen stores and twelve data sets, and the bindings of its handlers.
#include "Mub2SorPack/core/MUB2Std_DM.h"

#include <initializer_list>

#include "Mub2SorPack/resources/ResourceDefs.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

using res::AddFieldDefs;
using res::CachedStore;
using res::D;
using res::L;
using res::S;
using res::TDef;
using ril::TNDataSet;
using ril::TNDataStore;

// A field of a data set with its label (none: the field name is shown).
struct TLabel {
    // Looked up among the store's definitions by AddField and among the data set's fields by
    // SetLabels, so it has to match a declared store field.
    const char* FieldName;
    const char* Label;
};

// The persistent field of the store field FieldName in the data set, owned by the module and named
// after the data set and the field unless Name is given.
vcl::TField& AddField(TMUB2StdDM& Self, TNDataSet& DataSet, const char* FieldName, const char* Label,
                      const String& Name = String()) {
    // The definition comes from the data set's store, so the store must be attached and must
    // already declare the field. For example, OKATO is added to Org before cds_Org_ gets its
    // persistent field.
    const ril::TNFieldDef* def = DataSet.DataStore()->FieldDefs().Find(FieldName);
    // Raises an exception and so stops the module's construction at a misspelt or undeclared name,
    // instead of dereferencing a null definition below.
    if (!def) vcl::DatabaseError(rtl::Format("Field '%s' not found", FieldName), &DataSet);
    // The field class follows from the store definition, so a type is stated once, in the store's
    // list, and never repeated for the data set.
    vcl::TField* field =
        vcl::SetupNewField(ril::CreateFieldForStoreField(*def, &Self), &DataSet, def->Name(), Name);
    // A null label leaves the field's own default in place, which is how purely technical columns
    // are passed.
    if (Label) field->SetDisplayLabel(Label);
    return *field;
}

// Persistent fields of the listed store fields, in this order, with their labels.
void AddFields(TMUB2StdDM& Self, TNDataSet& DataSet, std::initializer_list<TLabel> Fields) {
    // Fields join the data set one by one, so the order of the list becomes their order in the
    // data set.
    for (const TLabel& f : Fields) AddField(Self, DataSet, f.FieldName, f.Label);
}

// Labels of persistent fields the data set has.
void SetLabels(TNDataSet& DataSet, std::initializer_list<TLabel> Labels) {
    // FieldByName raises an exception for an unknown name, so this can run only after the
    // persistent fields have been created.
    for (const TLabel& l : Labels) DataSet.FieldByName(l.FieldName)->SetDisplayLabel(l.Label);
}

// A data set over the store, indexed on ID, with a persistent field for every store field unless
// Fields makes its own.
TNDataSet& DataSet(vcl::TBuilder& b, TMUB2StdDM& Self, const char* Name, TNDataSet** Field,
                   TNDataStore* Store, const std::function<void(TNDataSet&)>& Fields = {}) {
    return b.Create<TNDataSet>(&Self, nullptr, Name, Field, [&](TNDataSet& d) {
        // The store has to be attached before the fields are made, because AddField reads the
        // definitions through DataStore().
        d.SetDataStore(Store);
        d.SetIndexFields("ID");
        // An empty function tests false, which selects the default of one field per store field. A
        // given function replaces that default entirely, so a store field it leaves out gets no
        // persistent field.
        if (Fields)
            Fields(d);
        else
            sor::AddStoreFields(d, &Self);
    });
}

// Extends what sor::TStdDM_Resource has built, so the four stores and their data sets must exist
// before this runs. The work goes in two passes: the stores get their definitions first, then the
// data sets get persistent fields looked up from those definitions. A new column therefore needs
// an entry in both lists, or AddField raises an exception.
void InheritedStoresAndFields(TMUB2StdDM& Self) {
    AddFieldDefs(*Self.Org, {{"OKATO", S, 11},
                             {"ORGSTATUS_ID", L},
                             {"PHONE", S, 100},
                             {"COUNTRY_ID", L},
                             {"PERSONAGE", L},
                             {"DOMEN_ID", L},
                             {"PPO_ID", L},
                             {"PARENT_ORG_ID", L},
                             {"ACCESS_MODE", L},
                             {"RISOU_SNILS", S, 11},
                             {"RISOU_DOC_TYPE", S, 6},
                             {"RISOU_DOC_NUMBER", S, 20},
                             {"RISOU_COUNTRY_ID", L},
                             {"MAIN_ADMIN_ID", L},
                             {"NUBP", L},
                             {"AGGREGATOR_ID", L},
                             {"OKTMO", S, 11},
                             {"UQ_REGISTRY_NUMBER", S, 20},
                             {"ORGTYPE_ID", L}});
    // Each of these twelve definitions has its counterpart in the cds_OrgAccount_ list below, in a
    // slightly different order, since lookup goes by name and not by position.
    AddFieldDefs(*Self.OrgAccount, {{"BUDGET_FLAG", L},
                                    {"EXECUTER_ID", L},
                                    {"EXECUTERACC_ID", L},
                                    {"KEEPERACC_ID", L},
                                    {"CASH_FLAG", L},
                                    {"OTHER_RECEIVER_FLAG", L},
                                    {"SPECIALFUNDSACC_ID", L},
                                    {"INCOMEACC_ID", L},
                                    {"CREDENTIALS_FLAG", L},
                                    {"CREDENTIALS_ID", L},
                                    {"ACCESS_MODE", L},
                                    {"CREDENTIALS_CODE", S, 50}});
    AddFieldDefs(*Self.Bank, {{"STATUS", S, 20},
                              {"ZIP", S, 6},
                              {"ADDRESS", S, 40},
                              {"REGION", S, 40},
                              {"INTUSE", L},
                              {"EXTUSE", L},
                              {"PHONE", S, 40},
                              {"FAX", S, 40},
                              {"EMAIL", S, 40},
                              {"REGN", S, 10},
                              {"CONTACTFIO", S, 50}});
    AddFieldDefs(*Self.Budget, {{"PPO_ID", L}});

    // Lists the same nineteen names as the Org definitions above but in the data set's own order.
    // OKATO, for instance, comes first in the store and fourteenth here.
    AddFields(Self, *Self.cds_Org_,
              {{"ORGSTATUS_ID", nullptr},
               {"PHONE", "Телефон/факс"},
               {"COUNTRY_ID", nullptr},
               {"DOMEN_ID", nullptr},
               {"PPO_ID", nullptr},
               {"PARENT_ORG_ID", nullptr},
               {"ACCESS_MODE", "Доступ"},
               {"PERSONAGE", nullptr},
               {"RISOU_SNILS", nullptr},
               {"RISOU_DOC_TYPE", nullptr},
               {"RISOU_DOC_NUMBER", nullptr},
               {"RISOU_COUNTRY_ID", nullptr},
               {"MAIN_ADMIN_ID", nullptr},
               {"OKATO", "ОКАТО"},
               {"NUBP", nullptr},
               {"AGGREGATOR_ID", nullptr},
               {"OKTMO", "ОКТМО"},
               {"UQ_REGISTRY_NUMBER", "Уникальный номер реестровой записи"},
               {"ORGTYPE_ID", "Тип организации"}});
    // None of these fields gets a label, so each is shown under its field name.
    AddFields(Self, *Self.cds_OrgAccount_,
              {{"EXECUTER_ID", nullptr},
               {"EXECUTERACC_ID", nullptr},
               {"KEEPERACC_ID", nullptr},
               {"BUDGET_FLAG", nullptr},
               {"CASH_FLAG", nullptr},
               {"OTHER_RECEIVER_FLAG", nullptr},
               {"SPECIALFUNDSACC_ID", nullptr},
               {"INCOMEACC_ID", nullptr},
               {"CREDENTIALS_FLAG", nullptr},
               {"CREDENTIALS_ID", nullptr},
               {"ACCESS_MODE", nullptr},
               {"CREDENTIALS_CODE", nullptr}});
    AddFields(Self, *Self.cds_Bank_,
              {{"STATUS", "Статус"},
               {"ZIP", "Индекс"},
               {"ADDRESS", "Адрес"},
               {"REGION", "Регион"},
               {"INTUSE", "Внутрирегиональные"},
               {"EXTUSE", "Межрегиональные"},
               {"PHONE", "Телефон"},
               {"FAX", "Факс"},
               {"EMAIL", "E-mail"},
               {"REGN", "Лицензия"},
               {"CONTACTFIO", "ФИО контактного лица"}});
    AddFields(Self, *Self.cdsBudget_, {{"PPO_ID", nullptr}});
}

// Creates the stores and publishes each in its module field, from which OwnDataSets then takes it.
// The field lists omit ID and VERSION, although every data set is indexed on ID and cds_UniRepSrc_
// looks up both, so CachedStore has to supply them. CashBudgSetup and OperKind get no data set in
// this module, so they are reached through the stores themselves.
void OwnStores(vcl::TBuilder& b, TMUB2StdDM& Self) {
    // The key is set on the store that CachedStore returns. This is the one store here whose key
    // fields are set explicitly.
    CachedStore(b, Self, "CashBudgSetup", &Self.CashBudgSetup, "CASHBUDGSETUP", {{"BUDGET_ID", L, false}},
                {{"BUDGET_ID", L},
                 {"SITE_ID", L},
                 {"ORG_ID", L},
                 {"ORGACC_ID", L},
                 {"ESTIMATE_ID", L},
                 {"RECEIVER_ID", L},
                 {"COUNTERAGENT_ID", L}})
        .SetKeyFields("ID");
    CachedStore(b, Self, "OperKind", &Self.OperKind, "OPERKIND", {},
                {{"CODE", S, 15}, {"DESCRIPTION", S, 1000}});
    CachedStore(b, Self, "OrgStatus", &Self.OrgStatus, "ORGSTATUS", {},
                {{"CODE", S, 10}, {"CAPTION", S, 255}});
    CachedStore(b, Self, "Respperson", &Self.Respperson, "RESPPERSON",
                {{"ORG_ID", L, true}, {"APPOINTMENT_ID", L, false}},
                {{"ORG_ID", L},
                 {"APPOINTMENT_ID", L},
                 {"FIO", S, 255},
                 {"PHONE", S, 255},
                 {"ACTUAL_FLAG", L},
                 {"APPOINTMENT_NAME", S, 255},
                 {"ACCESS_MODE", L},
                 {"NOTE", S, 255}});
    CachedStore(b, Self, "UniRepSrc", &Self.UniRepSrc, "UNIREPSRC", {},
                {{"CAPTION", S, 1000}, {"DATACLASS_ID", L}, {"REPFORM_NAME", S, 50}});
    CachedStore(b, Self, "OrgKppStore", &Self.OrgKppStore, "ORGKPP", {}, {{"ORG_ID", L}, {"KPP", S, 20}});
    CachedStore(b, Self, "BudgetOrgAccountType", &Self.BudgetOrgAccountType, "BUDGETORGACCOUNTTYPE", {},
                {{"CAPTION", S, 100}});
    CachedStore(b, Self, "GrantInvestmentType", &Self.GrantInvestmentType, "GRANTINVESTMENTTYPE", {},
                {{"CAPTION", S, 255}, {"FSR", S, 255}});
    CachedStore(b, Self, "OrgRolesGis", &Self.OrgRolesGis, "ORGROLESGIS", {},
                {{"ROLEGISGMP_ID", L}, {"ROLEGISGMP_CODE", S, 6}, {"ORG_ID", L}});
    CachedStore(b, Self, "LocalOrgAccount", &Self.LocalOrgAccount, "LOCALORGACCOUNT", {},
                {{"ACCOUNT_NUMBER", S, 35},
                 {"LOCALORG_ID", L},
                 {"OPEN_DATE", D},
                 {"CLOSE_DATE", D},
                 {"BANK_ID", L},
                 {"FILIAL_ID", L},
                 {"ORG_DESCRIPTION", S, 2000},
                 {"NAME", S, 100}});
    CachedStore(b, Self, "LocalOrg", &Self.LocalOrg, "LOCALORG", {},
                {{"OPEN_DATE", D},           {"CLOSE_DATE", D},
                 {"TAXCODE", S, 12},         {"KPP", S, 9},
                 {"CAPTION", S, 255},        {"DESCRIPTION", S, 2000},
                 {"PERSONAGE", L},           {"LAW_ADDRESS", S, 300},
                 {"POSTAL_ADDRESS", S, 300}, {"PHONE", S, 100},
                 {"WEBSITE", S, 2000},       {"EMAIL", S, 2000},
                 {"PROP_FORM", S, 200},      {"OKPO", S, 20},
                 {"OKONH", S, 20},           {"OKOPF", S, 20},
                 {"COUNTRY_ID", L},          {"ORGSTATUS_ID", L},
                 {"TERRITORY_ID", L},        {"ORGSTATUS_CAPTION", S, 255}});
    CachedStore(b, Self, "OrgType", &Self.OrgType, "ORGTYPE", {}, {{"CODE", S, 2}, {"CAPTION", S, 360}});
    CachedStore(b, Self, "Credentials", &Self.Credentials, "CREDENTIALS", {},
                {{"CODE", S, 3}, {"CAPTION", S, 4000}, {"CREDENTIALS_KIND_ID", L}});
    CachedStore(b, Self, "CredentialsKind", &Self.CredentialsKind, "CREDENTIALS_KIND", {},
                {{"CODE", S, 2}, {"CAPTION", S, 255}});
}

// Hands each store pointer by value to DataSet, so OwnStores must have filled the pointers
// already. Most data sets take the default field per store field and are labelled afterwards.
// Respperson and UniRepSrc supply their own field function, because one needs a calculated field
// in the middle and the other a field with a fixed component name.
void OwnDataSets(vcl::TBuilder& b, TMUB2StdDM& Self) {
    DataSet(b, Self, "cds_OrgStatus_", &Self.cds_OrgStatus_, Self.OrgStatus);
    // The list is split in two so that the calculated APPOINTMENT_CAPTION lands between PHONE and
    // ORG_ID. Joining the halves would move it to one end.
    DataSet(b, Self, "cds_Respperson_", &Self.cds_Respperson_, Self.Respperson, [&](TNDataSet& d) {
        AddFields(Self, d,
                  {{"ID", nullptr}, {"APPOINTMENT_ID", nullptr}, {"FIO", "ФИО"}, {"PHONE", "Телефон"}});
        // Built directly and not through AddField, because the store has no APPOINTMENT_CAPTION
        // and the lookup there would raise an exception.
        b.Create<vcl::TWideStringField>(&Self, nullptr, "cds_Respperson_APPOINTMENT_CAPTION",
                                        &Self.cds_Respperson_APPOINTMENT_CAPTION,
                                        [&](vcl::TWideStringField& f) {
                                            f.SetFieldName("APPOINTMENT_CAPTION");
                                            // A calculated field takes its value from the data
                                            // set's OnCalcFields event, which TMUB2StdDM_Resource
                                            // binds to cds_Respperson_CalcFields, and it is not
                                            // written back to the store.
                                            f.SetFieldKind(vcl::fkCalculated);
                                            f.SetSize(255);
                                            f.SetDisplayLabel("Должность");
                                            // Attaching comes last because a VCL data set checks
                                            // the field name when a field joins it, so the name
                                            // and kind have to be set by then.
                                            f.SetDataSet(&d);
                                        });
        AddFields(Self, d,
                  {{"ORG_ID", nullptr},
                   {"ACTUAL_FLAG", "Актуальное"},
                   {"APPOINTMENT_NAME", nullptr},
                   {"ACCESS_MODE", nullptr},
                   {"NOTE", "Примечание"}});
    });
    DataSet(b, Self, "cds_UniRepSrc_", &Self.cds_UniRepSrc_, Self.UniRepSrc, [&](TNDataSet& d) {
        // The explicit component name overrides the one derived from the data set and the field.
        // The cast leaves cds_REPSRC_TYPE null if the store's ID ever maps to a field class other
        // than TLargeintField, so a type change there would show up at the first use of this
        // pointer.
        Self.cds_REPSRC_TYPE =
            dynamic_cast<vcl::TLargeintField*>(&AddField(Self, d, "ID", "Номер", "cds_REPSRC_TYPE"));
        AddFields(Self, d,
                  {{"VERSION", nullptr},
                   {"CAPTION", "Название"},
                   {"DATACLASS_ID", "Класс"},
                   {"REPFORM_NAME", "Имя репформы"}});
        // Of the data sets created in this function, this is the only one closed to editing.
        d.SetReadOnly(true);
    });
    // Without a field function all store fields already exist when DataSet returns, so only labels
    // remain to be set.
    TNDataSet& kpp = DataSet(b, Self, "cds_OrgKpp_", &Self.cds_OrgKpp_, Self.OrgKppStore);
    SetLabels(kpp, {{"KPP", "КПП"}});
    DataSet(b, Self, "cds_BudgetOrgAccountType_", &Self.cds_BudgetOrgAccountType_, Self.BudgetOrgAccountType);
    DataSet(b, Self, "cds_GrantInvestmentType_", &Self.cds_GrantInvestmentType_, Self.GrantInvestmentType);
    DataSet(b, Self, "cds_OrgRolesGis", &Self.cds_OrgRolesGis, Self.OrgRolesGis);
    DataSet(b, Self, "cds_LocalOrgAccount", &Self.cds_LocalOrgAccount, Self.LocalOrgAccount);
    TNDataSet& localOrg = DataSet(b, Self, "cds_LocalOrg", &Self.cds_LocalOrg, Self.LocalOrg);
    // Fields not listed, such as TAXCODE and CAPTION, keep their default label. ORGSTATUS_ID and
    // ORGSTATUS_CAPTION share one label, so code must tell them apart by field name. OKONH is
    // shown to the user as ОКВЭД.
    SetLabels(localOrg, {{"LAW_ADDRESS", "Юридический адрес"},
                         {"POSTAL_ADDRESS", "Почтовый адрес"},
                         {"PHONE", "Телефон/факс"},
                         {"WEBSITE", "Сайт учреждения"},
                         {"EMAIL", "Адрес электронной почты"},
                         {"PROP_FORM", "Форма собственности"},
                         {"OKPO", "ОКПО"},
                         {"OKONH", "ОКВЭД"},
                         {"OKOPF", "ОКОПФ"},
                         {"COUNTRY_ID", "Страна организации"},
                         {"ORGSTATUS_ID", "Статус организации"},
                         {"TERRITORY_ID", "Территория"},
                         {"ORGSTATUS_CAPTION", "Статус организации"}});
    TNDataSet& orgType = DataSet(b, Self, "cds_OrgType_", &Self.cds_OrgType_, Self.OrgType);
    SetLabels(orgType, {{"CODE", "Код"}, {"CAPTION", "Название"}});
    TNDataSet& credentials = DataSet(b, Self, "cds_Credentials_", &Self.cds_Credentials_, Self.Credentials);
    SetLabels(
        credentials,
        {{"CODE", "Код"}, {"CAPTION", "Наименование полномочий"}, {"CREDENTIALS_KIND_ID", "Вид полномочий"}});
    TNDataSet& kind =
        DataSet(b, Self, "cds_CredentialsKind_", &Self.cds_CredentialsKind_, Self.CredentialsKind);
    SetLabels(kind, {{"CODE", "Код"}, {"CAPTION", "Наименование полномочий"}});
    // The display widths equal the sizes declared in the store, 2 characters for CODE and 255 for
    // CAPTION, so a full value fits its column.
    kind.FieldByName("CODE")->SetDisplayWidth(2);
    kind.FieldByName("CAPTION")->SetDisplayWidth(255);
}

}  // namespace

// Assembles the whole module in dependency order: base resource, added fields, own stores, own
// data sets, and last the handlers that need objects made by the earlier steps. Moving a step up
// would make it dereference pointers that are not filled yet.
void TMUB2StdDM_Resource(TMUB2StdDM& Self) {
    // Has to come first, because it creates Org, OrgAccount, Bank and Budget with their data sets,
    // which InheritedStoresAndFields extends.
    sor::TStdDM_Resource(Self);
    vcl::TBuilder b(Self);
    Self.OnCreate = vcl::Method(&Self, &TMUB2StdDM::DataModuleCreate);
    Self.OnDestroy = vcl::Method(&Self, &TMUB2StdDM::DataModuleDestroy);

    InheritedStoresAndFields(Self);
    OwnStores(b, Self);
    OwnDataSets(b, Self);

    // The store belongs to the base module, while the handler is this class's own, so it is bound
    // here after the base resource has run.
    Self.Bank->OnBeforeFetch = vcl::Method(&Self, &TMUB2StdDM::BankBeforeFetch);
    // Supplies the value of APPOINTMENT_CAPTION. Without this binding the calculated field would
    // stay empty.
    Self.cds_Respperson_->OnCalcFields = vcl::Method(&Self, &TMUB2StdDM::cds_Respperson_CalcFields);
    // ACCOUNT_NUMBER is not among the fields added above, so it must come from the base's field
    // set, and FieldByName raises an exception if it is gone. The pointer is kept so that the
    // module can reach the field without another lookup.
    Self.cds_OrgAccount_ACCOUNT_NUMBER = Self.cds_OrgAccount_->FieldByName("ACCOUNT_NUMBER");
    // OnGetText changes only the text shown for the account number. The stored value stays as it
    // is.
    Self.cds_OrgAccount_ACCOUNT_NUMBER->OnGetText =
        vcl::Method(&Self, &TMUB2StdDM::cds_OrgAccount_ACCOUNT_NUMBERGetText);
}

}  // namespace mub2
