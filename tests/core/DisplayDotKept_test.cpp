// DisplayDotInCodes, kept at hand by the client parameters, answers what the parameter holds
// however the value came: set through the base's SetParam under any case of its name, loaded from
// the store, or a value that reads as no Boolean.
#include <gtest/gtest.h>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/Params.h"
#include "rilpack/Utils.h"

namespace mub2 {
namespace {

class DisplayDotKeptTest : public ::testing::Test {
protected:
    DisplayDotKeptTest() : FPrevious(ril::SetSettingsStore(nullptr)) {}
    ~DisplayDotKeptTest() override {
        Mub2Client_Params_Finalize();
        sor::ShortCuts.reset();
        sor::ClientParams.reset();
        ril::SetSettingsStore(FPrevious);
    }

private:
    std::shared_ptr<ril::ISettingsStore> FPrevious;
};

TEST_F(DisplayDotKeptTest, AValueSetThroughTheBaseUnderAnyCaseOfItsNameIsWhatFormattingReads) {
    InitClientParams();
    ril::TParams& base = *sor::ClientParams;
    EXPECT_EQ(FormatCode("99.99", String("1234"), U'0', true), "12.34");
    base.SetParam("displaydotincodes", false);
    EXPECT_FALSE(Mub2ClientParams->DisplayDotInCodes());
    EXPECT_EQ(FormatCode("99.99", String("1234"), U'0', true), "1234");
    base.SetParam("DISPLAYDOTINCODES", 1);  // any value that reads as a Boolean
    EXPECT_TRUE(CurrentDisplayDotInCodes());
    EXPECT_EQ(FormatCode("99.99", String("1234"), U'0', true), "12.34");
}

TEST_F(DisplayDotKeptTest, AValueThatReadsAsNoBooleanRaisesAsItDidAndAGoodOneIsKeptAgain) {
    InitClientParams();
    sor::ClientParams->SetParam("DisplayDotInCodes", Variant(String("maybe")));
    EXPECT_THROW(Mub2ClientParams->DisplayDotInCodes(), rtl::Exception);
    EXPECT_THROW(FormatCode("99.99", String("1234"), U'0', true), rtl::Exception);
    sor::ClientParams->SetParam("DisplayDotInCodes", Variant(String("0")));
    EXPECT_FALSE(CurrentDisplayDotInCodes());
}

TEST_F(DisplayDotKeptTest, LoadingAgainTakesTheStoredValue) {
    InitClientParams();
    EXPECT_TRUE(CurrentDisplayDotInCodes());
    ril::SettingsStore().WriteValue(Mub2ClientParams->Key(), "DisplayDotInCodes", "0");
    EXPECT_TRUE(CurrentDisplayDotInCodes());  // the store alone changes nothing until loaded
    Mub2ClientParams->Load();
    EXPECT_FALSE(CurrentDisplayDotInCodes());
    ril::SettingsStore().WriteValue(Mub2ClientParams->Key(), "DisplayDotInCodes", "1");
    Mub2ClientParams->Load();
    EXPECT_TRUE(CurrentDisplayDotInCodes());
}

}  // namespace
}  // namespace mub2
