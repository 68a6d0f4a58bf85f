// The analysis and spreadsheet modules: the stores they declare, fetched by the cache manager, and
// their read-only data sets with a persistent field per store field.
#include <gtest/gtest.h>

#include <vector>

#include "Mub2SorPack/core/Analysis_DM.h"
#include "Mub2SorPack/core/SpreadSheet_DM.h"
#include "testkit/Catalogues.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace {

using rtl::String;

// What one store and its data set must look like. The cases are written as brace lists, so the
// order of the members matters; the data set's index is given apart from the store's, since the
// two may differ.
struct TStoreCase {
    ril::TNDataStore* Store;
    ril::TNDataSet* DataSet;
    const char* Provider;
    const char* KeyFields;
    std::vector<String> Fields;
    std::vector<String> Indexes;
    const char* DataSetIndex;
};

// Expects the module to be loaded already and the provider to hold the two rows of the test, since
// the last check depends on them.
void Check(const TStoreCase& c, testkit::ScriptedServer& Server) {
    SCOPED_TRACE(c.Provider);
    ril::TNDataStore& s = *c.Store;
    EXPECT_EQ(s.ProviderName(), c.Provider);
    EXPECT_EQ(s.IndexFields(), "NAME;ID");
    EXPECT_EQ(s.KeyFields(), c.KeyFields);
    EXPECT_EQ(s.PacketSize(), -1);
    std::vector<String> fields, indexes;
    for (rtl::Integer i = 0; i < s.FieldCount(); ++i) fields.push_back(s.FieldDefs()[i].Name());
    for (rtl::Integer i = 0; i < s.IndexDefs().Count(); ++i) indexes.push_back(s.IndexDefs()[i].Fields());
    EXPECT_EQ(fields, c.Fields);
    // The declared indexes come first; a data set's own order may add one after them.
    ASSERT_GE(indexes.size(), c.Indexes.size());
    // Only the leading indexes are compared. The size check above leaves the function when there
    // are too few, which keeps the iterator range inside the vector.
    EXPECT_EQ(
        std::vector<String>(indexes.begin(), indexes.begin() + static_cast<std::ptrdiff_t>(c.Indexes.size())),
        c.Indexes);
    // Loading the module and opening its data set together may cost one fetch; a second would mean
    // the data set does not use the rows the store already has.
    EXPECT_EQ(Server.FetchCount(c.Provider), 1);
    ril::TNDataSet& d = *c.DataSet;
    EXPECT_TRUE(d.Active());
    EXPECT_TRUE(d.ReadOnly());
    EXPECT_EQ(d.IndexFields(), c.DataSetIndex);
    ASSERT_EQ(d.Fields().Count(), s.FieldCount());
    // Persistent fields are found by component name, the data set's name followed by the field's:
    // cdsDimension and NAME give cdsDimensionNAME.
    for (const String& field : c.Fields)
        EXPECT_NE(d.Owner()->FindComponent(d.Name() + field), nullptr) << field;
    EXPECT_EQ(d.FieldByName("NAME")->AsString(), "B");  // the first in NAME order
}

TEST(ReportModulesTest, TheModulesDeclareTheirStoresAndDataSets) {
    testkit::PackageScope package;
    auto* analysis = vcl::Create<mub2::TAnalysisDM>(vcl::Application);
    auto* sheet = vcl::Create<mub2::TSpreadSheetDM>(vcl::Application);
    // The rows are in place before the manager loads the modules. Name order is the reverse of ID
    // order, B having ID 3 and C ID 2, so the first record shows which index is in force.
    for (const char* provider : {"DIMENSION", "FUNC", "FUNCTIONCONTROL", "SSFUNCTION"})
        package.Server()
            .Provider(provider)
            .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"NAME", "C"}})
            .AddRow({{"ID", "3"}, {"VERSION", "1"}, {"NAME", "B"}});
    sor::TCacheManager manager;
    manager.LoadModule(*analysis);
    manager.LoadModule(*sheet);

    Check({analysis->Dimension,
           analysis->cdsDimension,
           "DIMENSION",
           "ID",
           {"ID", "VERSION", "NAME", "DIMTYPE", "DIMINFO"},
           {"ID", "NAME;ID"},
           "NAME"},
          package.Server());
    // This case does not go through Check, which expects B as the first record: a data set ordered
    // by ID begins with C.
    const TStoreCase func = {analysis->Func,
                             analysis->cdsFunc,
                             "FUNC",
                             "NAME",
                             {"ID", "VERSION", "NAME", "CC_CLIENTOBJECTNAME"},
                             {"ID", "NAME"},
                             "ID"};
    {
        // Ordered by ID: the first record is the one with ID 2.
        SCOPED_TRACE("FUNC");
        EXPECT_EQ(func.Store->KeyFields(), "NAME");
        EXPECT_EQ(analysis->cdsFunc->IndexFields(), "ID");
        EXPECT_EQ(analysis->cdsFunc->FieldByName("NAME")->AsString(), "C");
        EXPECT_NE(analysis->FindComponent("cdsFuncCC_CLIENTOBJECTNAME"), nullptr);
    }
    Check({sheet->FunctionControl,
           sheet->cdsFunctionControl,
           "FUNCTIONCONTROL",
           "NAME",
           {"ID", "VERSION", "NAME", "CAPTION", "FTYPE", "FINFO"},
           {"ID", "NAME;ID", "NAME"},
           "NAME"},
          package.Server());
    Check({sheet->SSFunction,
           sheet->cdsSSFunction,
           "SSFUNCTION",
           "ID",
           {"ID", "VERSION", "NAME", "CAPTION", "SS_CLIENTOBJECTNAME", "CLIENTOBJECTNAME"},
           {"ID", "NAME", "ID;NAME"},
           "NAME"},
          package.Server());
    // Check compares names, order and counts but no sizes, so the length of this text field is
    // checked on its own.
    EXPECT_EQ(sheet->cdsSSFunction->FieldByName("SS_CLIENTOBJECTNAME")->Size(), 255);
    package.Shutdown();
}

}  // namespace
