// The data grid over a data set: its columns find their fields and titles through the grid's data
// source, and its cells follow the records. The grid's own column list is tested with ehlib's tests.
#include "ehlib/DBGridEh.h"

#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataSet.h"
#include "vcl/DBFields.h"

namespace {

using namespace ehlib;

// A grid and a data source, owned by one component; each test brings its data set.
class DBGridEhOverDataSetTest : public testing::Test {
protected:
    std::unique_ptr<vcl::TComponent> owner = std::make_unique<vcl::TComponent>(nullptr);
    TDBGridEh* grid = vcl::Create<TDBGridEh>(owner.get());
    vcl::TDataSource* source = vcl::Create<vcl::TDataSource>(owner.get());
};

TEST_F(DBGridEhOverDataSetTest, TheTitleFollowsTheFieldUnlessACaptionIsSet) {
    vcl::TField* amount = vcl::NewField<vcl::TCurrencyField>(owner.get(), nullptr, "AMOUNT", "fldAmount");
    // The grid only needs the data set's fields, which a closed data set has.
    auto* table = vcl::Create<ril::TNDataSet>(owner.get());
    amount->SetDataSet(table);
    source->SetDataSet(table);
    grid->SetDataSource(source);
    TColumnEh& c = grid->Columns().Add();
    c.SetFieldName("amount");
    EXPECT_EQ(c.Field(), amount);
    EXPECT_EQ(c.Title().Caption(), "AMOUNT");
    amount->SetDisplayLabel("I квартал|Январь");
    EXPECT_EQ(c.Title().Caption(), "I квартал|Январь");
    c.Title().SetCaption("Сумма");
    EXPECT_TRUE(c.Title().CaptionStored());
    EXPECT_EQ(c.Title().Caption(), "Сумма");
    // The grid lets go of a data source that goes away.
    delete source;
    EXPECT_EQ(grid->DataSource(), nullptr);
    EXPECT_EQ(c.Field(), nullptr);
}

TEST_F(DBGridEhOverDataSetTest, MouseCoordFindsTheCellUnderAPointOfTheClientArea) {
    ril::TNDataStore store(nullptr);
    store.AddFieldDef("A", ril::ndtString, 10);
    store.AddFieldDef("B", ril::ndtString, 10);
    store.Open();
    store.AddRow({vcl::Variant("a1"), vcl::Variant("b1")});
    store.AddRow({vcl::Variant("a2"), vcl::Variant("b2")});
    ril::TNDataSet dataSet(nullptr);
    dataSet.SetDataStore(&store);
    grid->SetBounds(0, 0, 400, 200);
    grid->SetDefaultRowHeight(20);
    TColumnEh& a = grid->Columns().Add();
    a.SetWidth(50);
    TColumnEh& hidden = grid->Columns().Add();
    hidden.SetVisible(false);
    TColumnEh& b = grid->Columns().Add();
    b.SetWidth(70);
    // Without records only the title row has cells.
    EXPECT_EQ(grid->MouseCoord(10, 5), (TGridCoord{0, 0}));
    EXPECT_EQ(grid->MouseCoord(10, 25), TGridCoord{});
    source->SetDataSet(&dataSet);
    grid->SetDataSource(source);
    dataSet.Open();
    struct {
        Integer X, Y;
        TGridCoord Cell;
    } cases[] = {
        {0, 0, {0, 0}},     {49, 19, {0, 0}},   {50, 19, {1, 0}},   {119, 0, {1, 0}},
        {120, 0, {-1, -1}}, {10, 20, {0, 1}},   {60, 59, {1, 2}},   {10, 60, {-1, -1}},
        {-1, 5, {-1, -1}},  {10, -1, {-1, -1}}, {400, 5, {-1, -1}}, {10, 200, {-1, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(grid->MouseCoord(c.X, c.Y), c.Cell) << c.X << "," << c.Y;
    dataSet.Close();
}

}  // namespace
