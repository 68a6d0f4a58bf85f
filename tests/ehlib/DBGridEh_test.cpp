// The data grid's columns: their list and their published properties. The grid over a data set
// (fields, titles, cells) is tested with rilpack's tests, whose data set it uses.
#include "ehlib/DBGridEh.h"

#include <gtest/gtest.h>

#include "vcl/DBFields.h"
#include "vcl/TypInfo.h"

namespace {

using namespace ehlib;

// Exercises a grid's column list directly and its properties by name through the type information.
// SetUp makes a fresh grid, data source and field under one owner, and TearDown deletes that
// owner, which takes its components with it, so a test must not delete them itself. The data
// source never gets a data set here, which is what the lookups of a column's field rely on.
class DBGridEhTest : public testing::Test {
protected:
    void SetUp() override {
        owner = new vcl::TComponent(nullptr);
        grid = vcl::Create<TDBGridEh>(owner);
        source = vcl::Create<vcl::TDataSource>(owner);
        amount = vcl::NewField<vcl::TCurrencyField>(owner, nullptr, "AMOUNT", "fldAmount");
    }
    void TearDown() override { delete owner; }

    vcl::TComponent* owner = nullptr;
    TDBGridEh* grid = nullptr;
    vcl::TDataSource* source = nullptr;
    vcl::TField* amount = nullptr;
};

TEST_F(DBGridEhTest, ColumnsAreKeptInOrderAndFreedWithTheGrid) {
    TColumnEh& a = grid->Columns().Add();
    TColumnEh& b = grid->Columns().Add();
    a.SetFieldName("A");
    b.SetFieldName("B");
    EXPECT_EQ(grid->Columns().Count(), 2);
    EXPECT_EQ(grid->Columns()[1], &b);
    EXPECT_EQ(b.Index(), 1);
    EXPECT_EQ(&b.Grid(), grid);
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(a.Width(), 64);
    // The reference b is used after this deletion, so the list has to keep the remaining column
    // object in place and change just its index, from 1 to 0.
    grid->Columns().Delete(0);
    EXPECT_EQ(grid->Columns().Count(), 1);
    EXPECT_EQ(b.Index(), 0);
    // One column is left, so index 1 is the first one past the end.
    EXPECT_THROW(grid->Columns().Items(1), vcl::EListError);
    EXPECT_THROW(grid->Columns().Delete(-1), vcl::EListError);
}

TEST_F(DBGridEhTest, AColumnWithoutADataSetHasNoFieldAndShowsItsFieldName) {
    TColumnEh& c = grid->Columns().Add();
    c.SetFieldName("AMOUNT");
    EXPECT_EQ(c.Field(), nullptr);
    EXPECT_EQ(c.Title().Caption(), "AMOUNT");
    grid->SetDataSource(source);
    // Connecting a data source is not enough: without a data set behind it the grid reports none
    // and the column still finds no field.
    EXPECT_EQ(grid->DataSet(), nullptr);
    EXPECT_EQ(c.Field(), nullptr);
}

TEST_F(DBGridEhTest, ColumnsAndGridsPublishTheirProperties) {
    TColumnEh& c = grid->Columns().Add();
    // The Boolean property is given as text, so the call has to convert "False" to the property's
    // own type.
    vcl::SetPropValue(&c, "Visible", vcl::Variant("False"));
    vcl::SetPropValue(&c, "Width", vcl::Variant(120));
    vcl::SetPropValue(&c, "FieldName", vcl::Variant("M_01_AMT"));
    EXPECT_FALSE(c.Visible());
    EXPECT_EQ(c.Width(), 120);
    EXPECT_EQ(c.FieldName(), "M_01_AMT");
    vcl::SetObjectProp(grid, "DataSource", source);
    EXPECT_EQ(grid->DataSource(), source);
    EXPECT_TRUE(vcl::IsPublishedProp(grid, "Visible"));
}

}  // namespace
