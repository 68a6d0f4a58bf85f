// What the cheque and responsible-person frame tests stand on: the package up over the doubles, the
// organisation module loaded with the school's responsible persons (organisation 4: Белова, head,
// appointment 4; Зуева, chief accountant, appointment 5), the client module whose person documents
// hold Зуева's passport, the host reference RESPPERSON with the same persons (the user confirms the
// row PickRow of the next pick list), and a document: one row of every field the frames bind, in a
// data set and a data source owned by a form.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "rilpack/NDataSet.h"
#include "sorpack/SysDM.h"
#include "testkit/Catalogues.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace chequetest {

using rtl::Int64;
using rtl::String;
using rtl::Variant;

// An ORG_ID, while the two constants below are APPOINTMENT_ID values. That the school and the
// head's post are both 4 is a coincidence, so do not use one for the other.
inline constexpr Int64 cSchool = 4;
inline constexpr Int64 cHeadPost = 4;
inline constexpr Int64 cAccountantPost = 5;
// Rows of the host reference RESPPERSON, by index.
inline constexpr int cBelova = 0;
// A row index, not a person id: index 1 is the person with ID 3, and index 2 the one with ID 9.
inline constexpr int cZueva = 1;
inline constexpr int cGromov = 2;

// SetUp fills the scripted server, registers the pick list and builds the document, in that order;
// tests then create frames on Form and bind them to Source. The same persons are kept twice, as
// server rows with posts and organisations and as pick-list rows with only ID and FIO, so their
// ids must agree.
class ChequeFramesTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        sor::SysDM = Sys;
        Sys->SetCurBudgetID(1);
        Org = vcl::Create<mub2::TMUB2StdDM>(vcl::Application);
        // Two globals point at the same module, and both are set before any frame is created.
        mub2::MUB2StdDM = Org;
        sor::StdDM = Org;
        testkit::ServeStores(Server(), *Org);
        AddRow("RESPPERSON", {{"ID", "2"},
                              {"ORG_ID", "4"},
                              {"APPOINTMENT_ID", "4"},
                              {"FIO", "Белова Н. С."},
                              {"PHONE", "2-44-12"},
                              {"APPOINTMENT_NAME", "Директор"}});
        AddRow("RESPPERSON", {{"ID", "3"},
                              {"ORG_ID", "4"},
                              {"APPOINTMENT_ID", "5"},
                              {"FIO", "Зуева М. И."},
                              {"PHONE", "2-44-15"},
                              {"APPOINTMENT_NAME", "Главный бухгалтер"}});
        // The only person of organisation 7, and a head as well, so a lookup that ignored the
        // organisation could find the wrong director.
        AddRow("RESPPERSON", {{"ID", "9"},
                              {"ORG_ID", "7"},
                              {"APPOINTMENT_ID", "4"},
                              {"FIO", "Громов П. П."},
                              {"PHONE", "3-00-01"},
                              {"APPOINTMENT_NAME", "Директор"}});
        // Loaded after its three rows have been added, so the loaded module holds them.
        Manager.LoadModule(*Org);
        Client = vcl::Create<mub2::TClientDM>(vcl::Application);
        mub2::ClientDM = Client;
        testkit::ServeStores(Server(), *Client);
        AddRow("RESPPERSONDOCS", {{"ID", "1"},
                                  {"RESPPERSON_ID", "3"},
                                  {"NAME", "Паспорт"},
                                  {"SERIAL", "5312"},
                                  {"DOCNUMBER", "204518"},
                                  {"GIVEN_ORG", "УМВД"},
                                  {"GIVEN_DATE", "2015-06-11"}});
        // Empty series and date on purpose: the trimmed number and the Null date are tested with
        // this document. Белова has no document at all.
        AddRow("RESPPERSONDOCS", {{"ID", "2"},
                                  {"RESPPERSON_ID", "9"},
                                  {"NAME", "Удостоверение"},
                                  {"SERIAL", ""},
                                  {"DOCNUMBER", "77"},
                                  {"GIVEN_ORG", "Отдел кадров"},
                                  {"GIVEN_DATE", ""}});
        Kernel().AddReferenceClass("RESPPERSON", [this](testkit::FakeReference& r) {
            r.AddRow({{"ID", Variant(2)}, {"FIO", Variant("Белова Н. С.")}});
            r.AddRow({{"ID", Variant(3)}, {"FIO", Variant("Зуева М. И.")}});
            r.AddRow({{"ID", Variant(9)}, {"FIO", Variant("Громов П. П.")}});
            // PickRow is read when this function runs for a pick, not during SetUp, so a test
            // changes the person by assigning it before ButtonClick.
            r.SetModalResult(1, PickRow);
        });
        MakeDocument();
    }

    // Adds a VERSION column to each row, so callers list only the columns they care about. The row
    // is taken by value because it is extended and then moved to the server.
    void AddRow(const String& Provider, testkit::ScriptedServer::TTable::TRow Row) {
        Row.push_back({"VERSION", "1"});
        Server().Provider(Provider).AddRow(std::move(Row));
    }

    // The store gets its fields first, then its single row, and only then is the data set opened
    // over it. Form owns the store, the data set and the data source.
    void MakeDocument() {
        Form = vcl::Create<vcl::TForm>(vcl::Application);
        auto* store = vcl::Create<ril::TNDataStore>(Form);
        store->SetName("CashOrder");
        for (const char* f : {"CHEQUE_TRUST_FACE", "CHEQUE_FIO_BOSS", "CHEQUE_FIO_BUHGALT",
                              "CHEQUE_FIO_EXECUTER", "ORG_PAY_ID", "WAYTOGETCASH", "BOSS_ID", "EXECUTOR_ID"})
            store->AddFieldDef(f, ril::ndtLargeInt);
        for (const char* f :
             {"CHEQUE_DATE", "CHEQUE_DOC_DATE", "CHEQUE_SIG_DATE", "CHEQUE_ENDURANCE_DATE", "SIGN_DATE"})
            store->AddFieldDef(f, ril::ndtDateTime);
        for (const char* f :
             {"CHEQUE_SER", "CHEQUE_NUM", "CHEQUE_TRUST_FIO", "CHEQUE_TRUST_POST", "CHEQUE_DOC_NAME",
              "CHEQUE_DOC_NUM", "CHEQUE_DOC_ORG", "CHEQUE_FIO_BOSS_STR", "CHEQUE_FIO_BUHGALT_STR",
              "RESPPERSON_FIO", "CHEQUE_EXECUTER_POST", "CHEQUE_BOSS_POST", "CHEQUE_BUHGALT_POST",
              "CARD_NUMBER", "EXCUTOR_FIO", "BOSS_FIO", "EXECUTOR_POST", "BOSS_POST", "EXECUTOR_PHONE"})
            store->AddFieldDef(f, ril::ndtString, 255);
        // The row is sized from the finished field list, so new fields must be defined above this
        // line. All values start as Null except ORG_PAY_ID, which is placed by name and so does
        // not depend on the order of definitions.
        std::vector<Variant> row(static_cast<std::size_t>(store->FieldCount()), rtl::Null());
        row[static_cast<std::size_t>(store->FieldIndexByName("ORG_PAY_ID"))] = Variant(cSchool);
        store->AddRow(row);
        Doc = vcl::Create<ril::TNDataSet>(Form);
        Doc->SetName("cdsDoc");
        Doc->SetDataStore(store);
        Doc->Open();
        Source = vcl::Create<vcl::TDataSource>(Form);
        Source->SetDataSet(Doc);
    }

    // Looks the field up by name on each call, so Doc must already be open.
    vcl::TField* F(const char* Name) const { return Doc->FieldByName(Name); }
    String Text(const char* Name) const { return F(Name)->AsString(); }
    // Writes the fields of the document's row (an empty text: Null) and posts.
    void Fill(std::initializer_list<std::pair<const char*, const char*>> Values) {
        // Leaves the row in browse state. If a pick has already put it into edit, that pending
        // change is posted along with these values.
        Doc->Edit();
        for (const auto& [name, value] : Values) F(name)->SetAsString(value);
        Doc->Post();
    }

    sor::TCacheManager Manager;
    sor::TSysDM* Sys = nullptr;
    mub2::TMUB2StdDM* Org = nullptr;
    mub2::TClientDM* Client = nullptr;
    vcl::TForm* Form = nullptr;
    ril::TNDataSet* Doc = nullptr;
    vcl::TDataSource* Source = nullptr;
    // Зуева is the default because she has a complete document, so a test that sets nothing gets a
    // pick that fills all the fields.
    int PickRow = cZueva;
};

}  // namespace chequetest
