/*
 * Puts questions to the client data module of a running session and prints the answers as console
 * tables under headings. The two entry points at the end each run a fixed series of steps; a step
 * walks loaded data sets through ForEachRecord, gathers cells in a TConsoleTable and writes it
 * once the rows are complete. The current record of a data set is shared state that a lookup may
 * move, so keys are copied out where the lookups could disturb the walk. Steps that need a
 * document build a one-record data set in memory. Two places catch an expected error; other
 * exceptions reach the caller.
 */
#include "mub2host/ClientScenario.h"

#include <ostream>
#include <set>
#include <tuple>

#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "mub2host/Console.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NError.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"

namespace mub2host {

namespace {

// The text of the data set's field in its current record.
String Text(ril::TNDataSet& DataSet, const String& Field) {
    // Reads whatever record the data set stands on, so the caller must have positioned it first;
    // ForEachRecord does that for its callback.
    return DataSet.FieldByName(Field)->AsString();
}

// Runs Row at every record of the data set, in its order.
template <class F>
void ForEachRecord(ril::TNDataSet* DataSet, F&& Row) {
    // The walk uses the live data set and not a copy. Row gets it standing on the record and must
    // leave it there, because Next goes on from wherever the cursor is. After the loop the set
    // stands at its end, so a caller that needs a record has to find it again.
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
        // BLOCK_FLAG is read as a number: 0 means not blocked, and a value other than 0 is shown
        // as blocked.
        grants.AddRow({Text(d, "ID"), Text(d, "BUDGET_ID"), Text(d, "CODE"), Text(d, "DESCRIPTION"),
                       Text(d, "KD_CODE"), YesNo(d.FieldByName("BLOCK_FLAG")->AsLargeInt() != 0),
                       FormatAmountText(Text(d, "CHARGE_AMOUNT"))});
    });
    grants.Write(Out);
}

void WriteDefaultGrants(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    WriteHeading(Out, "Цель по умолчанию каждого бюджета");
    WriteParagraph(Out, "цель по умолчанию бюджета — его цель с кодом «0» (GetDefPurposefulGrant)", true);
    TConsoleTable defaults({{"бюджет", caRight}, {"наименование", caLeft, 50}, {"цель", caRight}, {"код"}});
    ForEachRecord(Session.Expense().cds_Budget_, [&](ril::TNDataSet& budget) {
        const rtl::Int64 budgetID = budget.FieldByName("ID")->AsLargeInt();
        std::vector<String> row = {Text(budget, "ID"), Text(budget, "CAPTION")};
        // The error is caught inside the callback, so a budget whose lookup raises costs only its
        // own answer and the walk goes on to the next one. When GetDefPurposefulGrant raises,
        // nothing has been added yet, and the dash and the message fill the last two of the four
        // columns.
        try {
            const rtl::Int64 grant = client.GetDefPurposefulGrant(budgetID);
            row.push_back(rtl::IntToStr(grant));
            // No search is made here: the code comes from the record on which
            // GetDefPurposefulGrant left cds_PurposefulGrant_. Another lookup of grants between
            // the two lines could show the code of a different grant.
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
    // Several receivers can name the same organisation; the set keeps each ID once, so a payer
    // gets one row in the table.
    ForEachRecord(client.cds_Receiver_,
                  [&](ril::TNDataSet& d) { payers.insert(d.FieldByName("ORG_ID")->AsLargeInt()); });
    WriteHeading(Out, "Получатели средств плательщиков");
    WriteParagraph(Out,
                   "получатель плательщика в текущем бюджете " + rtl::IntToStr(Session.Sys().CurBudgetID()) +
                       " — его получатель по умолчанию, иначе первый; получатели во всех бюджетах — списком",
                   true);
    TConsoleTable receivers({{"плательщик", caRight},
                             {"получатель", caRight},
                             {"наименование", caLeft, 50},
                             {"во всех бюджетах"}});
    for (const rtl::Int64 payer : payers) {
        // 0 means that the payer has no receiver in the current budget. The row then says so and
        // no caption is asked for, but the last column is still filled, as it covers all budgets.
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
    // 0 means that there is no default currency, and its name is then not asked for.
    const rtl::Int64 currency = client.GetDefaultCurrency();
    WriteParagraph(
        Out,
        "валюта по умолчанию: " +
            (currency ? rtl::IntToStr(currency) + " " + client.GetDefaultCurrencyName() : String("нет")),
        true);
    TConsoleTable accounts(
        {{"счёт", caRight}, {"номер"}, {"книга", caRight}, {"маска книги"}, {"счёт организации", caRight}});
    // The pairs are copied out first, so the second loop, which asks the module about each account
    // and book, does not depend on where those calls leave cds_Account_.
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
    WriteParagraph(
        Out,
        "остатки меняет сервер, поэтому операции по счетам запрашиваются заново при каждой загрузке: " +
            YesNo(client.NeedRefetch(client.AccAction)),
        true);
    TConsoleTable actions({{"ID", caRight}, {"счёт"}, {"описание", caLeft, 50}, {"остаток", caRight}});
    // The store is addressed by row number and field index, not through a current record, so
    // ForEachRecord does not fit here. Rows run from 0 to RowCount() - 1, and an empty store
    // leaves the table with its header alone.
    const ril::TNDataStore& store = *client.AccAction;
    for (rtl::Integer row = 0; row < store.RowCount(); ++row) {
        std::vector<String> cells;
        // The names stand in the order of the table's first three columns. REST, the fourth, is
        // added apart because it goes through FormatAmountText.
        for (const char* field : {"ID", "ACCOUNT_NUMBER", "DESCRIPTION"})
            cells.push_back(store.GetAsString(row, store.FieldIndexByName(field)));
        cells.push_back(FormatAmountText(store.GetAsString(row, store.FieldIndexByName("REST"))));
        actions.AddRow(cells);
    }
    actions.Write(Out);
}

// ---- Grants, prices and requirements ----

String GrantText(mub2::TClientDM& Client, rtl::Int64 Grant) {
    return rtl::IntToStr(Grant) + " " + Client.GetPurposefulgrantCode(Grant);
}

void WriteGrantsOfCodes(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    const rtl::Int64 budgetID = Session.Sys().CurBudgetID();
    WriteHeading(Out, "Цель по коду дохода");
    Out << "  единственная незаблокированная цель текущего бюджета с этим кодом дохода, иначе цель по "
           "умолчанию\n\n";
    // The lookups move cds_KD_ and cds_PurposefulGrant_: the codes are read first, then looked up.
    TConsoleTable shown({{"код дохода"}, {"наименование", caLeft, 60}, {"цель"}});
    std::vector<std::pair<String, String>> codes;
    ForEachRecord(client.cds_KD_, [&](ril::TNDataSet& d) {
        // An income code belongs to a budget, and the grant is sought in the current one, so codes
        // of other budgets are left out.
        if (d.FieldByName("BUDGET_ID")->AsLargeInt() == budgetID)
            codes.emplace_back(Text(d, "CODE"), Text(d, "DESCRIPTION"));
    });
    // This row is asked for whether or not the loaded codes contain "0"; if they do, the code
    // appears twice.
    shown.AddRow({"0", "", GrantText(client, client.GetPurposefulgrantIDByKD("0"))});
    for (const auto& [code, description] : codes)
        shown.AddRow({code, description, GrantText(client, client.GetPurposefulgrantIDByKD(code))});
    shown.Write(Out);

    WriteHeading(Out, "Цель по паре кодов расходов (запрос REFERENCE get_purposefulgrant)");
    TConsoleTable byPair({{"КЦСР"}, {"КВР"}, {"цель"}});
    // 0140100590 stands here twice, with 611 and with 244, so those two rows differ only in the
    // second code of the pair.
    for (const auto& [kcsr, kvr] : std::vector<std::pair<String, String>>{
             {"01401L3040", "244"}, {"0140100590", "611"}, {"9910000190", "121"}, {"0140100590", "244"}})
        byPair.AddRow({kcsr, kvr, GrantText(client, client.GetPurposefulgrantID(kcsr, kvr))});
    byPair.Write(Out);
    Out << "  пара без цели получает цель бюджета по умолчанию\n";

    WriteHeading(Out, "Цели и списки кодов расходов (filterPG)");
    TConsoleTable filters({{"цель", caRight}, {"список КЦСР"}, {"список КВР"}, {"подходит"}});
    // Either list may be empty. 01401L304 is 01401L3040 without its last character, which tells a
    // match of whole elements from a match of prefixes; the third case puts 01401L3040 second in a
    // comma list, so an element other than the first is tried too.
    for (const auto& [grant, kcsr, kvr] :
         std::vector<std::tuple<rtl::Int64, String, String>>{{2, "01401L3040", ""},
                                                             {2, "01401L304", ""},
                                                             {2, "0140100590,01401L3040", "611,612"},
                                                             {3, "", "244"}})
        filters.AddRow({rtl::IntToStr(grant), kcsr, kvr, YesNo(client.filterPG(grant, kcsr, kvr))});
    filters.Write(Out);
    Out << "  коды сравниваются с целыми элементами списков\n";
}

// A document's data set of one record being edited, with text fields (64-bit for names ending in
// _ID), owned by Owner.
ril::TNDataSet& NewDocument(vcl::TComponent& Owner, const std::vector<std::pair<String, String>>& Fields) {
    // Owner also holds the store behind the data set, so the returned reference is good only while
    // Owner lives.
    auto* store = vcl::Create<ril::TNDataStore>(&Owner);
    for (const auto& [name, value] : Fields) {
        // ORG_ID becomes a 64-bit field of size 0, while KPP, which is too short for the test, and
        // TAXCODE become strings of 50. The length check also keeps substr from starting before
        // the beginning of a short name.
        const bool id = name.size() > 3 && name.substr(name.size() - 3) == "_ID";
        store->AddFieldDef(name, id ? ril::ndtLargeInt : ril::ndtString, id ? 0 : 50);
    }
    store->Open();
    // Values go in the order in which the fields were defined, so positions match. An empty text
    // becomes Null and not an empty string, which is how a caller leaves a field unset; other
    // values are passed as text, those of _ID fields included.
    ril::TNRowItems row;
    for (const auto& field : Fields)
        row.push_back(field.second.empty() ? rtl::Null() : rtl::Variant(field.second));
    store->AddRow(row);
    auto* document = vcl::Create<ril::TNDataSet>(&Owner);
    // The row is already in the store at this point, so Open finds a record and Edit has something
    // to edit. The record stays in the edit state for the module methods that assign its fields;
    // nothing here posts it.
    document->SetDataStore(store);
    document->Open();
    document->Edit();
    return *document;
}

void WriteAutofill(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    WriteHeading(Out, "Автозаполнение кода цели документа");
    // Grows into one line, with "; " put before each class except the first.
    String classes;
    for (const rtl::Integer documentClass : {19, 20, 42, 128})
        classes += (classes.empty() ? "" : "; ") + rtl::IntToStr(documentClass) + " — " +
                   YesNo(client.GetAutofillPurposefulgrant(documentClass));
    WriteParagraph(Out, "классы документов с автозаполнением (purposefulgrant.autofill): " + classes, true);
    // One document to fill: Name labels the table row, and the other three are the starting texts
    // of PURPOSEFULGRANT_ID, KCSR_CODE and KVR_CODE, where an empty one reaches the document as
    // null.
    struct TCase {
        String Name, Grant, Kcsr, Kvr;
    };
    const std::vector<TCase> cases = {
        {"код цели не задан", "", "01401L3040", "244"},
        {"задана цель по умолчанию", "1", "0140100590", "611"},
        {"цель выбрана пользователем (вопрос, ответ «Нет»)", "3", "01401L3040", "244"},
        {"КВР не задан", "", "01401L3040", ""},
    };
    TConsoleTable fill({{"документ"}, {"КЦСР"}, {"КВР"}, {"цель до"}, {"цель после"}});
    // Declared outside the loop, so the stores and data sets of all cases live until the function
    // returns.
    vcl::TComponent owner(nullptr);
    for (const TCase& c : cases) {
        ril::TNDataSet& document =
            NewDocument(owner, {{"PURPOSEFULGRANT_ID", c.Grant}, {"KCSR_CODE", c.Kcsr}, {"KVR_CODE", c.Kvr}});
        // The document is changed in place. The "before" cell therefore comes from the case and
        // the "after" cell from the document, read once this call is done.
        client.AutofillPurposefulgrant(&document, "", true);
        fill.AddRow({c.Name, c.Kcsr, c.Kvr, c.Grant, document.FieldByName("PURPOSEFULGRANT_ID")->AsString()});
    }
    fill.Write(Out);
}

void WriteGoodsPrices(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    WriteHeading(Out, "Цены товаров (запросы GOODS read_price и read_budget_price)");
    TConsoleTable prices(
        {{"поле"}, {"значение", caLeft, 40}, {"цена", caRight}, {"бюджетная цена", caRight}});
    // The field name travels with each value because both price calls take the pair; the loaded
    // goods are asked for by CODE and the one added below by CAPTION.
    std::vector<std::pair<String, String>> goods;
    ForEachRecord(client.cds_Goods_, [&](ril::TNDataSet& d) { goods.emplace_back("CODE", Text(d, "CODE")); });
    goods.emplace_back("CAPTION", "Бензин автомобильный АИ-92");
    for (const auto& [field, value] : goods)
        prices.AddRow({field, value, FormatAmount(client.GetGoodsCheckPrice(field, value)),
                       FormatAmount(client.GetGoodsCheckBudgetPrice(field, value, rtl::Currency(300)))});
    prices.Write(Out);
    // This call is meant to fail: its first argument is an expression and not the name of a
    // column. If a price does come back, the rtl::Exception thrown here is not an ENError, so the
    // handler below lets it pass and the whole step fails instead of printing a wrong result.
    try {
        client.GetGoodsCheckPrice("CODE = CODE OR 1", "1");
        throw rtl::Exception("Сервер ответил ценой по полю, которого у товаров нет");
    } catch (const ril::ENError& e) {
        WriteParagraph(Out, "поле, которого у товаров нет, сервер отклоняет: " + e.Message());
    }
    WriteParagraph(Out, "составной код товара: " + client.GetComplexGoodsCode("17.12.14.129", "01"));
}

void WriteRequirements(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    mub2::TMub2SysDM& sys = Session.Sys();
    WriteHeading(Out, "Обязательность ИНН и КПП организации документа");
    WriteParagraph(
        Out,
        "org.require_taxcode = " + sys.GetSysParamValue("org.require_taxcode", true, "1") +
            ", org.permit_empty_taxcode = " + sys.GetSysParamValue("org.permit_empty_taxcode", true, "0") +
            ", org.require_kpp = " + sys.GetSysParamValue("org.require_kpp", true, "1"),
        true);
    TConsoleTable required({{"организация документа"}, {"ИНН обязателен"}, {"КПП обязателен"}});
    vcl::TComponent owner(nullptr);
    for (const auto& [name, orgID] :
         std::vector<std::pair<String, String>>{{"задана (4)", "4"}, {"не задана", ""}}) {
        // TAXCODE and KPP start as null in both documents, and ORG_ID is 4 in one and null in the
        // other, so a difference between the rows comes from the organisation alone.
        ril::TNDataSet& document = NewDocument(owner, {{"ORG_ID", orgID}, {"TAXCODE", ""}, {"KPP", ""}});
        // Both calls leave their answer in the Required property of the named field, which is why
        // the table row reads it back from the document.
        client.RequireTaxcodeOnParam(&document, "ORG_ID", "TAXCODE");
        client.RequireKppOnParam(&document, "KPP");
        required.AddRow({name, YesNo(document.FieldByName("TAXCODE")->Required()),
                         YesNo(document.FieldByName("KPP")->Required())});
    }
    required.Write(Out);
}

void WriteFurtherReferences(THostSession& Session, std::ostream& Out) {
    mub2::TClientDM& client = Session.Client();
    WriteHeading(Out, "Справочники клиентского модуля");
    TConsoleTable references({{"вопрос"}, {"ответ"}});
    // Numeric answers go through IntToStr because the table holds text; the codes asked about are
    // written in here and not taken from a loaded set.
    references.AddRow({"КВФО типа средств 010200", rtl::IntToStr(client.GetFinSource("010200"))});
    references.AddRow({"КВФО типа средств 020000", rtl::IntToStr(client.GetFinSource("020000"))});
    references.AddRow({"направление источника 00001050201050000610",
                       rtl::IntToStr(client.getKI_Direction("00001050201050000610"))});
    references.AddRow({"коды целей 2,3,99,4", client.GetPurposefulgrantCodeList("2,3,99,4")});
    references.AddRow({"код дохода цели 2", client.GetKDByPFG(2)});
    references.AddRow({"основание платежа 1", client.GetPayGroundName(1)});
    references.Write(Out);
}

}  // namespace

// The order of the calls is the order of the printed sections. Walks over data sets begin with
// First, so a step does not inherit the position an earlier one left.
void WriteClientModule(THostSession& Session, std::ostream& Out) {
    WriteGrants(Session.Client(), Out);
    WriteDefaultGrants(Session, Out);
    WriteReceivers(Session, Out);
    WriteAccounts(Session, Out);
}

void WriteGrantsPricesAndRequirements(THostSession& Session, std::ostream& Out) {
    WriteGrantsOfCodes(Session, Out);
    WriteAutofill(Session, Out);
    WriteGoodsPrices(Session, Out);
    WriteRequirements(Session, Out);
    WriteFurtherReferences(Session, Out);
}

}  // namespace mub2host
