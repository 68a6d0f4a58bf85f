// The organisation frames over a loaded organisation module and a one-row document: organisations,
// banks, a filial and accounts of every type the treasury rules name, and a document data set
// cds_Doc_ whose fields the frame is bound to, on a form (so that focus can move).
//
// Organisations: 10 the payer (its bank account 100 and treasury account 200), 20 the OFK, 30 the
// UFK, 40 the owner of a keeper bank account, 50 a keeper without accounts.
// Accounts (type: meaning):
//   100 (2) bank account of 10, bank 2, filial 1      300 (2) UFK executor account of 30, bank 1
//   301 (2) keeper account of 20, bank 1              302 (2) special-funds account of 30, bank 1
//   303 (2) income account of 30, bank 1              310 (2) bank account of 40, bank 2
//   200 (3) treasury account of 10: keeper 20/301, executor 30/300, special funds 302, income 303
//   500 (5) treasury: keeper 20, executor 30/300, special funds 302
//   501 (5) treasury: keeper 20, executor 30/300, no special-funds account
//   800 (8) treasury: keeper 20/301, executor 30/300, income 303
//   900 (9) treasury: keeper 20, executor 30/300, special funds 302
//   110 (1) kept on bank account 310 (keeper 50)      111 (1) kept on 900, a budget account
//   112 (1) kept on 900, no budget account            120 (1) keeper 50, no keeper account
//   600 (6) kept on treasury account 200 (keeper 20)
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "Mub2SorPack/frames/OrgEditUFKFrame.h"
#include "mub_lib_rt/QvUtils.h"
#include "rilpack/NDataSet.h"
#include "testkit/FakeHost.h"
#include "testkit/OrgModuleFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/DBFields.h"
#include "vcl/Forms.h"

namespace orgframetest {

using rtl::Int64;
using rtl::String;

// The document's fields, by their store names.
inline const std::vector<String> cDocTextFields = {"TAXCODE",     "NAME",          "KPP",        "ORG_CODE",
                                                   "ACC_NUMBER",  "BIC",           "CORACCOUNT", "BANK_NAME",
                                                   "FILIAL_NAME", "FILIAL_CODE",   "OFK_CODE",   "OFK_NAME",
                                                   "UFK_NAME",    "UFKACC_NUMBER", "OKATO",      "KADM"};
inline const std::vector<String> cDocIdFields = {"ORG_ID", "ACC_ID", "UFKACC_ID", "REC_FACE_ACC_ID"};

class OrgFrameTest : public orgtest::OrgModuleTest {
protected:
    void SetUp() override {
        OrgModuleTest::SetUp();
        qv::ResetFocusAlwaysRequest();
        AddOrg(10, "7701000001", "770101001", "ГБУ Получатель", "Получатель");
        AddOrg(20, "7702000002", "770201001", "Отделение №1 УФК", "ОФК 1");
        AddOrg(30, "7703000003", "770301001", "УФК по г. Москве", "УФК");
        AddOrg(40, "7704000004", "770401001", "ООО Держатель", "Держатель");
        AddOrg(50, "7705000005", "770501001", "Хранитель", "Хранитель");
        Add("BANK", 1, {{"BIC", "044525000"}, {"CORACCOUNT", ""}, {"DESCRIPTION", "ГУ Банка России"}});
        Add("BANK", 2,
            {{"BIC", "044525225"}, {"CORACCOUNT", "30101810400000000225"}, {"DESCRIPTION", "ПАО Сбербанк"}});
        Add("FILIAL", 1, {{"NAME", "Филиал 1"}, {"CODE", "F01"}});
        Account(100, 2, 10,
                {{"BANK_ID", "2"}, {"FILIAL_ID", "1"}, {"ACCOUNT_NUMBER", "40702810000000000100"}});
        Account(300, 2, 30, {{"BANK_ID", "1"}, {"ACCOUNT_NUMBER", "40101810000000000300"}});
        Account(301, 2, 20, {{"BANK_ID", "1"}, {"ACCOUNT_NUMBER", "40101810000000000301"}});
        Account(302, 2, 30, {{"BANK_ID", "1"}, {"ACCOUNT_NUMBER", "40101810000000000302"}});
        Account(303, 2, 30, {{"BANK_ID", "1"}, {"ACCOUNT_NUMBER", "40101810000000000303"}});
        Account(310, 2, 40, {{"BANK_ID", "2"}, {"ACCOUNT_NUMBER", "40702810000000000310"}});
        Account(200, 3, 10,
                {{"ACCOUNT_NUMBER", "03123456"},
                 {"KEEPER_ID", "20"},
                 {"KEEPERACC_ID", "301"},
                 {"EXECUTER_ID", "30"},
                 {"EXECUTERACC_ID", "300"},
                 {"SPECIALFUNDSACC_ID", "302"},
                 {"INCOMEACC_ID", "303"}});
        Account(500, 5, 10,
                {{"ACCOUNT_NUMBER", "05123456"},
                 {"KEEPER_ID", "20"},
                 {"EXECUTER_ID", "30"},
                 {"EXECUTERACC_ID", "300"},
                 {"SPECIALFUNDSACC_ID", "302"}});
        Account(501, 5, 10,
                {{"ACCOUNT_NUMBER", "05123457"},
                 {"KEEPER_ID", "20"},
                 {"EXECUTER_ID", "30"},
                 {"EXECUTERACC_ID", "300"}});
        Account(800, 8, 10,
                {{"ACCOUNT_NUMBER", "08123456"},
                 {"KEEPER_ID", "20"},
                 {"KEEPERACC_ID", "301"},
                 {"EXECUTER_ID", "30"},
                 {"EXECUTERACC_ID", "300"},
                 {"INCOMEACC_ID", "303"}});
        Account(900, 9, 10,
                {{"ACCOUNT_NUMBER", "09123456"},
                 {"KEEPER_ID", "20"},
                 {"EXECUTER_ID", "30"},
                 {"EXECUTERACC_ID", "300"},
                 {"SPECIALFUNDSACC_ID", "302"}});
        Account(110, 1, 10, {{"ACCOUNT_NUMBER", "110"}, {"KEEPER_ID", "50"}, {"KEEPERACC_ID", "310"}});
        Account(
            111, 1, 10,
            {{"ACCOUNT_NUMBER", "111"}, {"KEEPER_ID", "50"}, {"KEEPERACC_ID", "900"}, {"BUDGET_FLAG", "1"}});
        Account(112, 1, 10, {{"ACCOUNT_NUMBER", "112"}, {"KEEPER_ID", "50"}, {"KEEPERACC_ID", "900"}});
        Account(120, 1, 10, {{"ACCOUNT_NUMBER", "120"}, {"KEEPER_ID", "50"}});
        Account(600, 6, 10, {{"ACCOUNT_NUMBER", "600"}, {"KEEPER_ID", "20"}, {"KEEPERACC_ID", "200"}});
        Server().On("ORG", "get_org_code", [](const xml::TXMLElement& Request) {
            return "<ORG ORG_CODE=\"К" + Request.GetAttribute("ORG_ID") + "\"/>";
        });
        Form = vcl::Create<vcl::TForm>(vcl::Application);
        Obj = Kernel().Register("Doc", "DOCUMENT");
    }

    void AddOrg(Int64 ID, const String& TaxCode, const String& Kpp, const String& Description,
                const String& Caption) {
        Add("ORG", ID,
            {{"TAXCODE", TaxCode},
             {"KPP", Kpp},
             {"DESCRIPTION", Description},
             {"CAPTION", Caption},
             {"OKATO", "4500000" + rtl::IntToStr(ID)},
             {"KADM_CODE", rtl::IntToStr(ID)}});
    }
    void Account(Int64 ID, int Type, Int64 Org, orgtest::TRow Row) {
        Row.push_back({"ORGACCTYPE_ID", rtl::IntToStr(Type)});
        Row.push_back({"ORG_ID", rtl::IntToStr(Org)});
        Add("ORGACCOUNT", ID, std::move(Row));
    }

    // Loads the module and makes the document (one empty row, in edit) on the form.
    void MakeDocument() {
        Load();
        std::vector<String> names = cDocTextFields;
        names.insert(names.end(), cDocIdFields.begin(), cDocIdFields.end());
        ril::TNDataStore* store = testkit::NewStore(Form, names, {}, cDocIdFields);
        Doc = new ril::TNDataSet(Form);
        Doc->SetName("cds_Doc_");
        Doc->SetDataStore(store);
        for (const String& f : cDocIdFields) Fields[f] = vcl::NewField<vcl::TLargeintField>(Form, Doc, f);
        for (const String& f : cDocTextFields) Fields[f] = vcl::NewField<vcl::TWideStringField>(Form, Doc, f);
        Fields["OKATO"]->SetDisplayLabel("ОКТМО:");
        Fields["FILIAL_CODE"]->SetDisplayLabel("Код филиала:");
        Source = new vcl::TDataSource(Form);
        Source->SetDataSet(Doc);
        Doc->Open();
        Doc->Append();
        Doc->Post();
        Doc->Edit();
    }

    vcl::TField* F(const String& Name) { return Fields.at(Name); }
    String Text(const String& Name) { return F(Name)->AsString(); }
    // The user chooses the account (or clears it: 0): as a pick in the account edit, its number
    // shown first, then the document's account id.
    void SetAccount(Int64 ID, const String& Field = "ACC_ID") {
        if (Doc->State() != vcl::dsEdit) Doc->Edit();
        if (ID == 0) {
            F(Field)->Clear();
            return;
        }
        if (Field == "ACC_ID") F("ACC_NUMBER")->SetAsString(DM->GetOrgAccountCaption(ID));
        F(Field)->SetAsLargeInt(ID);
    }

    // A frame of class T on the form, bound by the full Init (treasury mode with the OFK shown, no
    // OKTMO unless asked), with AccountField as the account field.
    template <class T = mub2::Tfr_OrgEditUFK>
    T* MakeFrame(bool OFK = true, bool OKATO = false, const String& AccountField = "ACC_ID") {
        auto* frame = vcl::Create<T>(Form);
        frame->SetParent(Form);
        frame->Init(Obj, Source, F("ORG_ID"), F("TAXCODE"), F("NAME"), F("KPP"), F("ORG_CODE"),
                    F(AccountField), F("UFKACC_ID"), F("ACC_NUMBER"), F("BIC"), F("CORACCOUNT"),
                    F("BANK_NAME"), F("FILIAL_NAME"), F("FILIAL_CODE"), F("OFK_CODE"),
                    OFK ? F("OFK_NAME") : nullptr, F("UFK_NAME"), F("UFKACC_NUMBER"),
                    OKATO ? F("OKATO") : nullptr, false, 0);
        return frame;
    }

    // The document's client object (the form's), owned by the fake kernel; the form is the
    // application's and goes with it.
    std::shared_ptr<testkit::FakeClientObject> Obj;
    vcl::TForm* Form = nullptr;
    ril::TNDataSet* Doc = nullptr;
    vcl::TDataSource* Source = nullptr;
    std::map<String, vcl::TField*> Fields;
};

}  // namespace orgframetest
