// The document list filtered by an estimate: the estimate and the "subordinate" box go to the
// list's store as its parameters each time the list is fetched.
#include "Mub2SorPack/budget_editor/StdDocListWithEst_Form.h"

#include <gtest/gtest.h>

#include "testkit/PackageFixture.h"

namespace {

using rtl::String;

// A list of the kind the host derives: its store, with or without SHOW_CHILD_ESTIMATE.
class TEstimateDocList : public mub2::TStdDocListWithEstForm {
public:
    using mub2::TStdDocListWithEstForm::TStdDocListWithEstForm;
    // Sets the store up by hand before the first Refresh: a provider name, one field and the
    // filter parameters. SHOW_CHILD_ESTIMATE is optional, so that both kinds of host list can be
    // tried with one class.
    void Prepare(bool ChildParam) {
        DataStore->SetProviderName("EXPDOCLIST");
        DataStore->AddFieldDef("ID", ril::ndtLargeInt);
        DataStore->Params().Add("ESTIMATE_ID", ril::ndtLargeInt);
        if (ChildParam) DataStore->Params().Add("SHOW_CHILD_ESTIMATE", ril::ndtInteger);
    }
};

class DocListWithEstTest : public testkit::PackageFixture {
protected:
    // The form belongs to vcl::Application, so a test keeps a reference and does not delete it.
    // The single row served here is the one RecordCount finds after a Refresh.
    TEstimateDocList& Make(bool ChildParam) {
        auto* list = vcl::Create<TEstimateDocList>(vcl::Application);
        list->Prepare(ChildParam);
        Server().Provider("EXPDOCLIST").AddRow({{"ID", "1"}});
        return *list;
    }
    // Needs at least one fetch before it: back() has no element to give on an empty list.
    std::map<String, String> LastParams() const { return Server().Fetches().back().Params; }
};

TEST_F(DocListWithEstTest, TheFilterControlsAreAsTheListShowsThem) {
    TEstimateDocList& list = Make(true);
    EXPECT_EQ(list.lblEstimate->Caption(), "Бланк расходов:");
    EXPECT_EQ(list.cbShowChildEstimate->Caption(), "подведомственные");
    EXPECT_EQ(list.cbShowChildEstimate->Hint(),
              "Показывать подведомственные|Показывать документы по подведомственным бланков расходовам");
    // The box starts checked, which is why the first fetch below sends 1.
    EXPECT_TRUE(list.cbShowChildEstimate->Checked());
    EXPECT_EQ(list.cmb_Estimate->RefName(), "ESTIMATE");
    EXPECT_EQ(list.cmb_Estimate->RefParams(), "ESTIMATES");
    EXPECT_EQ(list.cmb_Estimate->KeyFieldName(), "ID");
    EXPECT_EQ(list.cmb_Estimate->ResultFieldName(), "CAPTION");
}

TEST_F(DocListWithEstTest, TheEstimateAndTheBoxGoToTheStoreAtEachFetch) {
    TEstimateDocList& list = Make(true);
    list.Refresh();
    // at() would throw if the parameter were missing, so this also shows that an estimate not
    // chosen is sent as empty text.
    EXPECT_EQ(LastParams().at("ESTIMATE_ID"), "") << "no estimate chosen";
    EXPECT_EQ(LastParams().at("SHOW_CHILD_ESTIMATE"), "1");
    list.cmb_Estimate->Pick(rtl::Variant(rtl::Int64(5)), rtl::Variant(String("Администрация")));
    list.cbShowChildEstimate->UserClick();
    // The one fetch is the Refresh above; Pick and UserClick change the controls and wait for the
    // next Refresh.
    EXPECT_EQ(Server().Fetches().size(), 1u) << "the box has no handler: nothing is fetched";
    list.Refresh();
    EXPECT_EQ(LastParams().at("ESTIMATE_ID"), "5");
    // The click turned the checked box off, hence 0 after the earlier 1.
    EXPECT_EQ(LastParams().at("SHOW_CHILD_ESTIMATE"), "0");
    EXPECT_EQ(list.cds->RecordCount(), 1);
}

TEST_F(DocListWithEstTest, AStoreWithoutTheSubordinateParameterGetsOnlyTheEstimate) {
    TEstimateDocList& list = Make(false);
    list.cmb_Estimate->Pick(rtl::Variant(rtl::Int64(7)), rtl::Variant(String("Управление")));
    list.Refresh();
    EXPECT_EQ(LastParams().at("ESTIMATE_ID"), "7");
    // count() and not at(): the parameter has to be absent, not merely empty.
    EXPECT_EQ(LastParams().count("SHOW_CHILD_ESTIMATE"), 0u);
}

}  // namespace
