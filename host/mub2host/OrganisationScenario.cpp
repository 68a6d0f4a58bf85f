/*
 * Prints what the organisation module answers about a few fixed organisations, table by table. All
 * the steps share the one module of the session, with its data sets and their cursors. Some
 * answers come from methods that take an ID, others are read from the current row, so a step has
 * to position a data set before it reads fields from it. The output goes from an organisation's
 * card through accounts, roles, persons and banks to the requests made to the server.
 */
#include "mub2host/OrganisationScenario.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "mub2host/Console.h"
#include "rilpack/NDataSet.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2host {

namespace {

// The organisations the step shows: the financial body, the school, the road company.
constexpr Int64 cShownOrgs[] = {2, 4, 7};
// The school: the organisation shown in detail.
constexpr Int64 cSchool = 4;

// The number is kept in every case, and a description is added only for the two groups the module
// recognises. The bank test comes first and wins if both should hold.
String AccountTypeText(Int64 Type) {
    if (mub2::TMUB2StdDM::IsAccountWithTypeBankAccount(Type)) return rtl::IntToStr(Type) + " банковский";
    if (mub2::TMUB2StdDM::IsAccountWithTypeUFKAccount(Type)) return rtl::IntToStr(Type) + " лицевой в УФК";
    return rtl::IntToStr(Type);
}

// The kind is a set of bits, so several names can apply. For example 5 is 1 + 4 and gives "5
// (бюджетный, кассовый)"; 0, or a value with none of these bits, gives the number alone.
String AccountKindText(Integer Kind) {
    static const std::pair<Integer, const char*> cBits[] = {
        {1, "бюджетный"}, {2, "распределительный"}, {4, "кассовый"}, {8, "иного получателя"}};
    String names;
    for (const auto& [bit, name] : cBits) {
        if (!(Kind & bit)) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return rtl::IntToStr(Kind) + (names.empty() ? String() : " (" + names + ")");
}

String DateText(const vcl::TField& Field) {
    return Field.IsNull() ? String("—") : rtl::FormatDateTime("dd.mm.yyyy", Field.AsDateTime());
}

// The account ids of the organisation, in ID order.
std::vector<Int64> AccountsOf(mub2::TMUB2StdDM& Org, Int64 OrgID) {
    // Reads the store by row number and so leaves the cursor of the account data set alone. The
    // IDs are sorted because the order of rows in the store is not relied on. An organisation
    // without accounts gives an empty list.
    std::vector<Int64> ids;
    const ril::TNDataStore& store = *Org.OrgAccount;
    const Integer orgField = store.FieldIndexByName("ORG_ID");
    const Integer idField = store.FieldIndexByName("ID");
    for (Integer row = 0; row < store.RowCount(); ++row)
        if (store.GetAsLong(row, orgField) == OrgID) ids.push_back(store.GetAsLong(row, idField));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Locate makes the school the current row, and the field reads below depend on it. A missing
// school stops the step with an exception, since the card would otherwise show another
// organisation's details.
void WriteOrganisation(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "Организация");
    ril::TNDataSet& orgs = *Org.cds_Org_;
    if (!orgs.Locate("ID", rtl::Variant(cSchool), {}))
        throw rtl::Exception("В справочнике организаций нет организации " + rtl::IntToStr(cSchool));
    TConsoleTable card({{"реквизит"}, {"значение", caLeft, 80}});
    card.AddRow({"ID", rtl::IntToStr(cSchool)});
    card.AddRow({"Наименование", Org.GetOrgCaption(cSchool)});
    card.AddRow({"ИНН", orgs.FieldByName("TAXCODE")->AsString()});
    card.AddRow({"КПП", orgs.FieldByName("KPP")->AsString()});
    // The module's own fields under their labels.
    for (const char* field : {"OKATO", "OKTMO", "PHONE"}) {
        // The label comes from the field itself, so the card shows the wording the module has
        // given it and not the field's name.
        const vcl::TField* f = orgs.FieldByName(field);
        card.AddRow({f->DisplayLabel(), f->AsString()});
    }
    // The row holds only the type's ID; the caption is looked up in the list of organisation types
    // and printed after the number.
    const vcl::TField* type = orgs.FieldByName("ORGTYPE_ID");
    card.AddRow(
        {type->DisplayLabel(),
         type->AsString() + " " + rtl::VarToStr(Org.cds_OrgType_->Lookup("ID", type->Value(), "CAPTION"))});
    card.Write(Out);
}

// One pass over the accounts fills two tables, which are written one after the other under their
// own headings. The rows of both therefore come in the same order, by organisation and then by
// account ID.
void WriteAccounts(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "Счета организаций");
    WriteParagraph(Out,
                   "рабочая дата: " + rtl::FormatDateTime("dd.mm.yyyy", sor::SysDM->CurDate()) +
                       "; банковские номера показаны по маске типа, лицевые — как хранятся",
                   true);
    TConsoleTable accounts({{"орг."}, {"счёт", caRight}, {"номер"}, {"как показан"}, {"тип"}, {"закрыт"}});
    TConsoleTable kinds({{"счёт", caRight}, {"вид", caLeft, 32}, {"филиал", caLeft, 58}});
    ril::TNDataSet& data = *Org.cds_OrgAccount_;
    for (const Int64 orgID : cShownOrgs) {
        for (const Int64 id : AccountsOf(Org, orgID)) {
            // Has to stay ahead of the row below: the displayed number, the type and the close
            // date are read from the current record. Without it they would belong to the account
            // handled before.
            const Integer kind = Org.GetOrgAccountKind(id);  // locates the account
            accounts.AddRow({rtl::IntToStr(orgID), rtl::IntToStr(id), Org.GetOrgAccountNumber(id),
                             Org.cds_OrgAccount_ACCOUNT_NUMBER->DisplayText(),
                             AccountTypeText(data.FieldByName("ORGACCTYPE_ID")->AsLargeInt()),
                             DateText(*data.FieldByName("CLOSE_DATE"))});
            // Comes after the record has been read. The filial of a UFK account is taken through
            // another account, so a change of current record here would not disturb the row
            // already added.
            kinds.AddRow({rtl::IntToStr(id), AccountKindText(kind), Org.GetFilialFromOrgAccountID(id)});
        }
    }
    accounts.Write(Out);

    WriteHeading(Out, "Виды и филиалы счетов");
    WriteParagraph(Out, "филиал лицевого счёта в УФК — филиал счёта его исполнителя", true);
    kinds.Write(Out);

    WriteHeading(Out, "Маски номеров счетов");
    TConsoleTable masks({{"тип"}, {"маска"}});
    // A mask depends on the type alone, so the types are listed directly, without looking for
    // accounts that have them.
    for (const Int64 type : {2, 3, 5, 1}) masks.AddRow({AccountTypeText(type), Org.GetAccountMask(type)});
    masks.Write(Out);

    WriteHeading(Out, "Единственный счёт организации");
    TConsoleTable single({{"орг."}, {"какие счета"}, {"ответ", caRight}});
    // Asks the same question under three filters. An empty set of types means any type, and the
    // flag admits closed accounts. An organisation with one open and one closed account gives an
    // ID in the first row and 0 in the second, because there the answer is no longer single.
    for (const Int64 orgID : cShownOrgs) {
        single.AddRow({rtl::IntToStr(orgID), "открытые любого типа",
                       rtl::IntToStr(Org.GetOrgAccountIfOrgHasOneAccount(orgID, {}, nullptr, false, -1))});
        single.AddRow({rtl::IntToStr(orgID), "открытые и закрытые",
                       rtl::IntToStr(Org.GetOrgAccountIfOrgHasOneAccount(orgID, {}, nullptr, true, -1))});
        single.AddRow({rtl::IntToStr(orgID), "лицевые в УФК, с закрытыми",
                       rtl::IntToStr(Org.GetOrgAccountIfOrgHasOneAccount(orgID, {sor::atType3, sor::atType5},
                                                                         nullptr, true, -1))});
    }
    single.Write(Out);
    WriteNote(Out, "0 — у организации нет такого счёта или их несколько.");
}

// Compares the two forms of the KPP list and shows roles asked for by ID and by tax code.
void WriteKppAndRoles(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "КПП и роли организаций");
    TConsoleTable kpp(
        {{"орг."}, {"КПП"}, {"КПП с пустым основным"}, {"роль 1", caRight}, {"роль 2", caRight}});
    // The casts are needed: a braced list in a range loop must have one element type, and cSchool
    // is an Int64 while a plain 7 is an int.
    for (const Int64 orgID : {cSchool, Int64(7), Int64(999)})
        kpp.AddRow({rtl::IntToStr(orgID), Org.GetOrgKPPList(orgID, false), Org.GetOrgKPPList(orgID, true),
                    YesNo(Org.OrgHasRoleByID(orgID, 1)), YesNo(Org.OrgHasRoleByID(orgID, 2))});
    kpp.Write(Out);
    // The tax code is read from the school's row instead of being written here, so the question
    // below follows the sample data.
    const String taxCode = rtl::VarToStr(Org.cds_Org_->Lookup("ID", rtl::Variant(cSchool), "TAXCODE"));
    // The first question concerns the organisations with this tax code, not one ID as in the
    // table. The second passes Null for the organisation, which leaves the twelve-digit tax code
    // as the only ground for the answer.
    WriteParagraph(Out, "роль 2 у организаций с ИНН " + taxCode + ": " + YesNo(Org.OrgHasRole(taxCode, 2)) +
                            "; физическое лицо без организации с ИНН из 12 знаков: " +
                            YesNo(Org.IsOrgPerson(rtl::Null(), "561300123456")));
}

// Walks the persons of all organisations and keeps the school's by comparing ORG_ID. No filter is
// set on the shared data set, so there is none to remove afterwards; the cursor stays at Eof.
void WriteResponsiblePersons(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "Ответственные лица организации " + rtl::IntToStr(cSchool));
    TConsoleTable persons(
        {{"ID", caRight}, {"ФИО"}, {"должность"}, {"как названа"}, {"телефон"}, {"актуальное"}});
    ril::TNDataSet& data = *Org.cds_Respperson_;
    for (data.First(); !data.Eof(); data.Next()) {
        if (data.FieldByName("ORG_ID")->AsLargeInt() != cSchool) continue;
        // The post appears twice on purpose: its caption from the module's field and the name
        // stored with the person, which can differ.
        persons.AddRow({data.FieldByName("ID")->AsString(), data.FieldByName("FIO")->AsString(),
                        Org.cds_Respperson_APPOINTMENT_CAPTION->AsString(),
                        data.FieldByName("APPOINTMENT_NAME")->AsString(),
                        data.FieldByName("PHONE")->AsString(),
                        YesNo(data.FieldByName("ACTUAL_FLAG")->AsLargeInt() == 1)});
    }
    persons.Write(Out);
}

// Shows each bank's description under both rules. The quotation marks keep an empty description
// visible as «».
void WriteBanks(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "Банки");
    TConsoleTable banks({{"БИК"}, {"правило 0", caLeft, 40}, {"правило 1", caLeft, 44}});
    for (const char* bic : {"015354000", "045354601", "000000000"})
        banks.AddRow(
            {bic, "«" + Org.GetBankDescription(bic, 0) + "»", "«" + Org.GetBankDescription(bic, 1) + "»"});
    banks.Write(Out);
    // The lists are made from the rows the bank data set holds when its store is about to fetch.
    Org.Bank->Refetch();
    // Joins a list with "; " between items and none before the first. An empty list gives an empty
    // text after the caption.
    auto items = [](const rtl::TStringList& List) {
        String text;
        for (Integer i = 0; i < List.Count(); ++i) text += (i ? "; " : "") + List[i];
        return text;
    };
    Out << '\n';
    WriteParagraph(Out, "после повторной загрузки справочника банков:");
    WriteParagraph(Out, "типы: " + items(*Org.ListBankType));
    WriteParagraph(Out, "статусы: " + items(*Org.ListBankStatus));
    WriteParagraph(Out, "города: " + items(*Org.ListBankCity));
    WriteParagraph(Out, "регионы: " + items(*Org.ListBankRegion));
}

// Looks organisations up by tax code, by KPP and by neither, and follows up with the accounts when
// exactly one is found.
void WriteLocalOrganisations(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "Местные организации по ИНН и КПП");
    TConsoleTable ids(
        {{"ИНН"}, {"КПП"}, {"организации"}, {"единственный счёт", caRight}, {"счетов", caRight}});
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"5613005210", ""}, {"", "561301001"}, {"561300123456", ""}, {"0000000000", ""}};
    for (const auto& [tax, kpp] : cases) {
        const String list = Org.GetOrgIDList(tax, kpp);
        String single;
        String count;
        // The answer is a text of IDs separated by commas. Only a text that is not empty and has
        // no comma is a single number that StrToInt64 can read: "4" goes on to the account query,
        // while "4,7" or an empty answer leaves both cells blank.
        if (rtl::Pos(",", list) == 0 && !list.empty()) {
            Integer n = 0;
            // One call gives both cells: the account is the return value and the number of
            // accounts comes back through n.
            single = rtl::IntToStr(Org.GetOrgAccountIfLOrgHasOneAccount(rtl::StrToInt64(list), false, &n));
            count = rtl::IntToStr(n);
        }
        ids.AddRow({tax, kpp, list.empty() ? String("—") : list, single, count});
    }
    ids.Write(Out);
    WriteNote(Out, "единственный открытый счёт и число открытых счетов — для одной найденной организации.");
}

// Gathers the answers of several requests in one table. Text answers stand in quotation marks, so
// an empty one can be seen; numeric ones are printed as they are.
void WriteRequests(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "Запросы модуля организаций к серверу");
    TConsoleTable answers({{"запрос", caLeft, 66}, {"ответ"}});
    for (const Int64 orgID : {cSchool, Int64(7)})
        answers.AddRow(
            {"ORG get_org_code, организация " + rtl::IntToStr(orgID), "«" + Org.GetOrgCode(orgID) + "»"});
    for (const Int64 fsr : {1, 3, 9})
        answers.AddRow({"REFERENCE get_ftype_from_fsr, FSR_ID " + rtl::IntToStr(fsr),
                        "«" + Org.GetFtypeFromFSR(fsr) + "»"});
    // The cases are paired so that each pair varies one thing: the payment code for class 195 and
    // account 1, then the account for class 197 with an empty code.
    const struct {
        Int64 DocClass;
        Int64 Account;
        const char* Paydoc;
    } rules[] = {{195, 1, "01"}, {195, 1, "02"}, {197, 6, ""}, {197, 4, ""}};
    for (const auto& r : rules)
        answers.AddRow({rtl::Format("ORGACCOUNT get_bankname_rule, класс %s, счёт %s, код «%s»",
                                    rtl::IntToStr(r.DocClass), rtl::IntToStr(r.Account), r.Paydoc),
                        rtl::IntToStr(Org.GetBankNameRule(r.DocClass, r.Account, r.Paydoc))});
    for (const Int64 account : {Int64(4), Int64(7)})
        answers.AddRow({"код полномочий счёта " + rtl::IntToStr(account),
                        "«" + Org.GetOrgAccountCredentialsCode(account) + "»"});
    answers.Write(Out);
    WriteNote(Out,
              "правило 1 — для класса и счёта нет строки правил, ответ без правила; код полномочий "
              "счёта 4 спрошен у сервера, счёта 7 хранится в самом счёте.");
    WriteParagraph(Out, "период кассового плана расходов бюджета: «" +
                            Org.GetCashPlanPeriod("cashplan.expense.period") + "»");
}

}  // namespace

// Runs the steps in the order of the output. Each step positions the data sets it reads or asks by
// ID, so none relies on a cursor left by the one before. The bank step also reloads the bank
// store.
void WriteOrganisations(THostSession& Session, std::ostream& Out) {
    mub2::TMUB2StdDM& org = Session.Org();
    WriteOrganisation(org, Out);
    WriteAccounts(org, Out);
    WriteKppAndRoles(org, Out);
    WriteResponsiblePersons(org, Out);
    WriteBanks(org, Out);
    WriteLocalOrganisations(org, Out);
    WriteRequests(org, Out);
}

}  // namespace mub2host
