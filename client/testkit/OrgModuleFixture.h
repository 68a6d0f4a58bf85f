// The organisation module made and loaded as the host does: the package up over the test doubles,
// a system module in sor::SysDM (budget 77, working date 2026-03-01), the module in MUB2StdDM and
// sor::StdDM, every store's provider answering from its scripted table (empty unless a test fills
// it before Load). Used by the tests of the organisation module and of the organisation frames.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "rtl/DateUtils.h"
#include "sorpack/SysDM.h"
#include "testkit/Catalogues.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace orgtest {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

inline constexpr Int64 cBudget = 77;
// The working date of the fixture, and the wire texts of it and of the days around it.
inline const rtl::TDateTime cWorkDate = rtl::EncodeDate(2026, 3, 1);
inline constexpr const char* cDayBefore = "2026-02-28";
inline constexpr const char* cWorkDay = "2026-03-01";
inline constexpr const char* cDayAfter = "2026-03-02";

// A row of a scripted provider: field name and value text (empty: Null).
using TRow = testkit::ScriptedServer::TTable::TRow;

class OrgModuleTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        sor::SysDM = Sys;
        Sys->SetCurBudgetID(cBudget);
        Sys->SetCurDate(cWorkDate);
        DM = vcl::Create<mub2::TMUB2StdDM>(vcl::Application);
        mub2::MUB2StdDM = DM;
        sor::StdDM = DM;
        testkit::ServeStores(Server(), *DM);
    }

    // Adds a row to the provider's table; ID given, VERSION 1.
    void Add(const String& Provider, Int64 ID, TRow Fields) {
        Fields.insert(Fields.begin(), {{"ID", rtl::IntToStr(ID)}, {"VERSION", "1"}});
        Server().Provider(Provider).AddRow(std::move(Fields));
    }
    void Load() { Manager.LoadModule(*DM); }
    // The ID of the current record of the data set.
    static Int64 CurrentID(const ril::TNDataSet* DataSet) { return DataSet->FieldByName("ID")->AsLargeInt(); }

    sor::TCacheManager Manager;
    sor::TSysDM* Sys = nullptr;
    mub2::TMUB2StdDM* DM = nullptr;
};

}  // namespace orgtest
