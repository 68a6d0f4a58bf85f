// The field label: the field it names through a data source and a field name, its published
// properties, and a data source that goes away.
#include "mub_lib_rt/QvFieldLabel.h"

#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataSet.h"
#include "vcl/TypInfo.h"

namespace {

TEST(QvFieldLabelTest, NamesTheFieldOfItsDataSource) {
    auto owner = std::make_unique<vcl::TComponent>(nullptr);
    auto* store = vcl::Create<ril::TNDataStore>(owner.get());
    store->AddFieldDef("ID", ril::ndtLargeInt);
    store->AddFieldDef("CHEQUE_SER", ril::ndtString, 30);
    auto* ds = vcl::Create<ril::TNDataSet>(owner.get());
    ds->SetDataStore(store);
    ds->Open();
    auto* source = vcl::Create<vcl::TDataSource>(owner.get());
    source->SetDataSet(ds);
    auto* label = vcl::Create<qv::TQvFieldLabel>(owner.get());
    EXPECT_EQ(label->Field(), nullptr);
    vcl::SetObjectProp(label, "DataSource", source);
    vcl::SetPropValue(label, "DataField", rtl::Variant("cheque_ser"));
    EXPECT_EQ(label->Field(), ds->FieldByName("CHEQUE_SER"));
    EXPECT_EQ(vcl::GetPropValue(label, "DataField").AsString(), "cheque_ser");
    label->SetDataField("NONE");
    EXPECT_EQ(label->Field(), nullptr);
    delete source;
    EXPECT_EQ(label->DataSource(), nullptr);
}

}  // namespace
