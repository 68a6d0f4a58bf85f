#include "mub2host/ClientScenario.h"

#include <ostream>
#include <set>

#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "mub2host/Console.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"

namespace mub2host {

namespace {

// The text of the data set's field in its current record.
String Text(ril::TNDataSet& DataSet, const String& Field) {
    return DataSet.FieldByName(Field)->AsString();
}

// Runs Row at every record of the data set, in its order.
template <class F>
void ForEachRecord(ril::TNDataSet* DataSet, F&& Row) {
    ril::TNDataSet& d = sor::OpenedDataSet(DataSet);
    for (d.First(); !d.Eof(); d.Next()) Row(d);
}

void WriteGrants(mub2::TClientDM& Client, std::ostream& Out) {
    WriteHeading(Out, "Целевые средства (клиентский модуль, PURPOSEFULGRANT)");
    TConsoleTable grants({{"ID", caRight},
                          {"бюджет", caRight},
                          {"код"},
                          {"наименование", caLeft, 60},
                          {"код дохода"},
                          {"блокирована"},
                          {"начислено", caRight}});
    ForEachRecord(Client.cds_PurposefulGrant_, [&](ril::TNDataSet& d) {
        grants.AddRow({Text(d, "ID"), Text(d, "BUDGET_ID"), Text(d, "CODE"), Text(d, "DESCRIPTION"),
                       Text(d, "KD_CODE"), d.FieldByName("BLOCK_FLAG")->AsLargeInt() != 0 ? "да" : "нет",
                       Text(d, "CHARGE_AMOUNT")});
    });
    grants.Write(Out);
}

void WriteDefaultGrants(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    WriteHeading(Out, "Цель по умолчанию каждого бюджета");
    Out << "  цель по умолчанию бюджета — его цель с кодом «0» (GetDefPurposefulGrant)\n\n";
    TConsoleTable defaults({{"бюджет", caRight}, {"наименование", caLeft, 50}, {"цель", caRight}, {"код"}});
    ForEachRecord(Session.Expense().cds_Budget_, [&](ril::TNDataSet& budget) {
        const rtl::Int64 budgetID = budget.FieldByName("ID")->AsLargeInt();
        std::vector<String> row = {Text(budget, "ID"), Text(budget, "CAPTION")};
        try {
            const rtl::Int64 grant = client.GetDefPurposefulGrant(budgetID);
            row.push_back(rtl::IntToStr(grant));
            row.push_back(Text(*client.cds_PurposefulGrant_, "CODE"));
        } catch (const rtl::Exception& e) {
            row.push_back("—");
            row.push_back(e.Message());
        }
        defaults.AddRow(row);
    });
    defaults.Write(Out);
}

void WriteReceivers(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    // The paying organisations: every organisation with a receiver, in ID order.
    std::set<rtl::Int64> payers;
    ForEachRecord(client.cds_Receiver_,
                  [&](ril::TNDataSet& d) { payers.insert(d.FieldByName("ORG_ID")->AsLargeInt()); });
    WriteHeading(Out, "Получатели средств плательщиков");
    Out << "  получатель плательщика в текущем бюджете " << Session.Sys().CurBudgetID()
        << " — его получатель по умолчанию, иначе первый; получатели во всех бюджетах — списком\n\n";
    TConsoleTable receivers({{"плательщик", caRight},
                             {"получатель", caRight},
                             {"наименование", caLeft, 50},
                             {"во всех бюджетах"}});
    for (const rtl::Int64 payer : payers) {
        const rtl::Int64 receiver = client.GetReceiverFromPayer(payer);
        receivers.AddRow({rtl::IntToStr(payer), receiver ? rtl::IntToStr(receiver) : String("нет"),
                          receiver ? client.GetReceiverCaption(receiver) : String(),
                          client.GetReceiversFromPayer(payer)});
    }
    receivers.Write(Out);
}

void WriteAccounts(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    WriteHeading(Out, "Валюта и счета бюджета");
    const rtl::Int64 currency = client.GetDefaultCurrency();
    Out << "  валюта по умолчанию: "
        << (currency ? rtl::IntToStr(currency) + " " + client.GetDefaultCurrencyName() : String("нет"))
        << "\n\n";
    TConsoleTable accounts(
        {{"счёт", caRight}, {"номер"}, {"книга", caRight}, {"маска книги"}, {"счёт организации", caRight}});
    std::vector<std::pair<rtl::Int64, rtl::Int64>> rows;  // account, book
    ForEachRecord(client.cds_Account_, [&](ril::TNDataSet& d) {
        rows.emplace_back(d.FieldByName("ID")->AsLargeInt(), d.FieldByName("ACCBOOK_ID")->AsLargeInt());
    });
    for (const auto& [account, book] : rows) {
        const rtl::Int64 orgAccount = client.GetOrgAccountID(account);
        accounts.AddRow({rtl::IntToStr(account), client.GetAccountNumber(account), rtl::IntToStr(book),
                         client.GetBookAccountMask(book),
                         orgAccount ? rtl::IntToStr(orgAccount) : String("нет")});
    }
    accounts.Write(Out);

    WriteHeading(Out, "Операции по счетам");
    Out << "  остатки меняет сервер, поэтому операции по счетам запрашиваются заново при каждой загрузке: "
        << (client.NeedRefetch(client.AccAction) ? "да" : "нет") << "\n\n";
    TConsoleTable actions({{"ID", caRight}, {"счёт"}, {"описание", caLeft, 50}, {"остаток", caRight}});
    const ril::TNDataStore& store = *client.AccAction;
    for (rtl::Integer row = 0; row < store.RowCount(); ++row) {
        std::vector<String> cells;
        for (const char* field : {"ID", "ACCOUNT_NUMBER", "DESCRIPTION", "REST"})
            cells.push_back(store.GetAsString(row, store.FieldIndexByName(field)));
        actions.AddRow(cells);
    }
    actions.Write(Out);
}

}  // namespace

void WriteClientModule(THostSession& Session, std::ostream& Out) {
    WriteGrants(Session.Client(), Out);
    WriteDefaultGrants(Session, Out);
    WriteReceivers(Session, Out);
    WriteAccounts(Session, Out);
}

}  // namespace mub2host
