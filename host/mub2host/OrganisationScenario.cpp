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

String AccountTypeText(Int64 Type) {
    if (mub2::TMUB2StdDM::IsAccountWithTypeBankAccount(Type)) return rtl::IntToStr(Type) + " банковский";
    if (mub2::TMUB2StdDM::IsAccountWithTypeUFKAccount(Type)) return rtl::IntToStr(Type) + " лицевой в УФК";
    return rtl::IntToStr(Type);
}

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
    std::vector<Int64> ids;
    const ril::TNDataStore& store = *Org.OrgAccount;
    const Integer orgField = store.FieldIndexByName("ORG_ID");
    const Integer idField = store.FieldIndexByName("ID");
    for (Integer row = 0; row < store.RowCount(); ++row)
        if (store.GetAsLong(row, orgField) == OrgID) ids.push_back(store.GetAsLong(row, idField));
    std::sort(ids.begin(), ids.end());
    return ids;
}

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
        const vcl::TField* f = orgs.FieldByName(field);
        card.AddRow({f->DisplayLabel(), f->AsString()});
    }
    const vcl::TField* type = orgs.FieldByName("ORGTYPE_ID");
    card.AddRow(
        {type->DisplayLabel(),
         type->AsString() + " " + rtl::VarToStr(Org.cds_OrgType_->Lookup("ID", type->Value(), "CAPTION"))});
    card.Write(Out);
}

void WriteAccounts(mub2::TMUB2StdDM& Org, std::ostream& Out) {
    WriteHeading(Out, "Счета организаций");
    Out << "  рабочая дата: " << rtl::FormatDateTime("dd.mm.yyyy", sor::SysDM->CurDate())
        << "; банковские номера показаны по маске типа, лицевые — как хранятся\n\n";
    TConsoleTable accounts({{"орг."}, {"счёт", caRight}, {"номер"}, {"как показан"}, {"тип"}, {"закрыт"}});
    TConsoleTable kinds({{"счёт", caRight}, {"вид", caLeft, 32}, {"филиал", caLeft, 58}});
    ril::TNDataSet& data = *Org.cds_OrgAccount_;
    for (const Int64 orgID : cShownOrgs) {
        for (const Int64 id : AccountsOf(Org, orgID)) {
            const Integer kind = Org.GetOrgAccountKind(id);  // locates the account
            accounts.AddRow({rtl::IntToStr(orgID), rtl::IntToStr(id), Org.GetOrgAccountNumber(id),
                             Org.cds_OrgAccount_ACCOUNT_NUMBER->DisplayText(),
                             AccountTypeText(data.FieldByName("ORGACCTYPE_ID")->AsLargeInt()),
                             DateText(*data.FieldByName("CLOSE_DATE"))});
            kinds.AddRow({rtl::IntToStr(id), AccountKindText(kind), Org.GetFilialFromOrgAccountID(id)});
        }
    }
    accounts.Write(Out);

    WriteHeading(Out, "Виды и филиалы счетов");
    Out << "  филиал лицевого счёта в УФК — филиал счёта его исполнителя\n\n";
    kinds.Write(Out);

    WriteHeading(Out, "Маски номеров счетов");
    TConsoleTable masks({{"тип"}, {"маска"}});
    for (const Int64 type : {2, 3, 5, 1}) masks.AddRow({AccountTypeText(type), Org.GetAccountMask(type)});
    masks.Write(Out);

    WriteHeading(Out, "Единственный счёт организации");
    TConsoleTable single({{"орг."}, {"какие счета"}, {"ответ", caRight}});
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
    Out << "  0: у организации нет такого счёта или их несколько\n";
}

}  // namespace

void WriteOrganisations(THostSession& Session, std::ostream& Out) {
    mub2::TMUB2StdDM& org = Session.Org();
    WriteOrganisation(org, Out);
    WriteAccounts(org, Out);
}

}  // namespace mub2host
