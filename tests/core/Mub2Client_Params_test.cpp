// The package's client parameters and shortcuts over an in-memory settings store.
#include "Mub2SorPack/core/Mub2Client_Params.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ehlib/GridsEh.h"
#include "rilpack/GridColors.h"
#include "rilpack/Params.h"
#include "rilpack/Utils.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace mub2 {
namespace {

using rtl::Variant;

// Registry path shared by Store, Stored and the ValueNames checks, so a value the tests plant is
// looked up under the same path the parameters load from and write to.
const String cKey = ril::RegRootKeyPath() + "\\ClientParams";

// A fresh settings store, and no client parameters installed, for each test.
class ClientParamsTest : public ::testing::Test {
protected:
    // SetSettingsStore hands back the store it replaces. That pointer is held for the whole test
    // so the destructor can put it back and leave nothing of the test in it.
    ClientParamsTest() : FPrevious(ril::SetSettingsStore(nullptr)) {}
    ~ClientParamsTest() override {
        // Finalising comes first, while the parameter objects still exist. They are then dropped
        // before the previous store returns, so no object made by a test is alive when that store
        // is in place again.
        Mub2Client_Params_Finalize();
        sor::ShortCuts.reset();
        sor::ClientParams.reset();
        ril::SetSettingsStore(FPrevious);
    }

    // Writes past the parameter objects, straight into the settings store. Tests call it before
    // InitClientParams, so the value arrives by loading and not through a setter.
    static void Store(const String& Name, const String& Value) {
        ril::SettingsStore().WriteValue(cKey, Name, Value);
    }
    static String Stored(const String& Name) {
        String value;
        // The marker text keeps a missing value apart from one stored as an empty string.
        return ril::SettingsStore().ReadValue(cKey, Name, value) ? value : String("(none)");
    }

private:
    std::shared_ptr<ril::ISettingsStore> FPrevious;
};

// One row serves the default, loading, SetParam and setter tests. Name is at once the registry
// value name, the SetParam key and the name a listener hears.
struct TDefaultCase {
    const char* Name;
    // Wraps the typed getter's result in a Variant so booleans, strings and integers can share one
    // table and one comparison. The two shortcut rows ignore the argument and go through
    // Mub2ShortCuts, so InitClientParams must have run before they are called.
    std::function<Variant(TMub2ClientParams&)> Read;
    Variant Default;
    String StoredText;  // a stored value that differs from the default
    Variant StoredValue;
};

const std::vector<TDefaultCase>& DefaultCases() {
    // Row order matters: the setter test expects its notifications in this order. ExchINI has no
    // row because its getter returns a list and not a plain value; it has its own test below. The
    // negative colour row shows that colours are stored as signed decimal text.
    static const std::vector<TDefaultCase> cases = {
        {"BudgetEditorLog", [](TMub2ClientParams& p) { return Variant(p.BudgetEditorLog()); }, true, "0",
         false},
        {"DisplayDotInCodes", [](TMub2ClientParams& p) { return Variant(p.DisplayDotInCodes()); }, true, "0",
         false},
        {"UFKExportFolder", [](TMub2ClientParams& p) { return Variant(p.UFKExportFolder()); }, "", "/exp",
         "/exp"},
        {"UFKImportFolder", [](TMub2ClientParams& p) { return Variant(p.UFKImportFolder()); }, "", "/imp",
         "/imp"},
        {"UFKBackupFolder", [](TMub2ClientParams& p) { return Variant(p.UFKBackupFolder()); }, "", "/bak",
         "/bak"},
        {"ImportCreditFolder", [](TMub2ClientParams& p) { return Variant(p.ImportCreditFolder()); }, "",
         "/cr", "/cr"},
        {"ImportLog", [](TMub2ClientParams& p) { return Variant(p.ImportLog()); }, false, "1", true},
        {"NullReceiverAsIncomeForSplitting",
         [](TMub2ClientParams& p) { return Variant(p.NullReceiverAsIncomeForSplitting()); }, true, "0",
         false},
        {"BaseBackpayCurrentColor", [](TMub2ClientParams& p) { return Variant(p.BaseBackpayCurrentColor()); },
         0, "255", 255},
        {"PercentBackpayCurrentColor",
         [](TMub2ClientParams& p) { return Variant(p.PercentBackpayCurrentColor()); }, 0, "65280", 65280},
        {"BaseBackpayWarningColor", [](TMub2ClientParams& p) { return Variant(p.BaseBackpayWarningColor()); },
         0, "16711680", 16711680},
        {"PercentBackpayWarningColor",
         [](TMub2ClientParams& p) { return Variant(p.PercentBackpayWarningColor()); }, 0, "-16777201",
         -16777201},
        {"LoanDocBackPayWarning", [](TMub2ClientParams& p) { return Variant(p.LoanDocBackPayWarning()); }, 0,
         "7", 7},
        {"GuaranteeObligationFinishDateWarning",
         [](TMub2ClientParams& p) { return Variant(p.GuaranteeObligationFinishDateWarning()); }, 15, "30",
         30},
        {"GuaranteeObligationFinishDateWarningColor",
         [](TMub2ClientParams& p) { return Variant(p.GuaranteeObligationFinishDateWarningColor()); }, 0,
         "12345", 12345},
        {"shcDocShowBudgRef",
         [](TMub2ClientParams&) { return Variant(Integer(Mub2ShortCuts->DocShowBudgRef())); }, 118, "16502",
         16502},
        {"shcDocShowBudgInfo",
         [](TMub2ClientParams&) { return Variant(Integer(Mub2ShortCuts->DocShowBudgInfo())); }, 116, "8308",
         8308},
    };
    return cases;
}

TEST_F(ClientParamsTest, AnEmptyRegistryReadsTheDefaults) {
    InitClientParams();
    ASSERT_NE(Mub2ClientParams, nullptr);
    for (const TDefaultCase& c : DefaultCases()) EXPECT_EQ(c.Read(*Mub2ClientParams), c.Default) << c.Name;
    EXPECT_EQ(Mub2ClientParams->ExchangeINIFiles()->Count(), 0);
    // Loading writes nothing back.
    EXPECT_TRUE(ril::SettingsStore().ValueNames(cKey).empty());
}

TEST_F(ClientParamsTest, StoredValuesAreReadUnderTheirRegistryNames) {
    // Each stored text differs from the row's default, so a getter that ignored the store or
    // looked under another name would return the default and fail.
    for (const TDefaultCase& c : DefaultCases()) Store(c.Name, c.StoredText);
    InitClientParams();
    for (const TDefaultCase& c : DefaultCases())
        EXPECT_EQ(c.Read(*Mub2ClientParams), c.StoredValue) << c.Name;
}

TEST_F(ClientParamsTest, EveryReadGoesToTheParameterStore) {
    InitClientParams();
    for (const TDefaultCase& c : DefaultCases()) {
        // Setting through the base's global by bare name must show at once in the typed getter,
        // which therefore cannot hold a copy from loading. The same call must also write the store
        // in its text form: false becomes "0" and 255 becomes "255".
        sor::ClientParams->SetParam(c.Name, c.StoredValue);
        EXPECT_EQ(c.Read(*Mub2ClientParams), c.StoredValue) << c.Name;
        EXPECT_EQ(Stored(c.Name), c.StoredText) << c.Name;
    }
}

TEST_F(ClientParamsTest, SettersStoreTheValueAndTellTheListenersOfItsName) {
    InitClientParams();
    TMub2ClientParams& p = *Mub2ClientParams;
    // Collects the names in the order the listeners are called. Comparing the whole vector at the
    // end catches a missing, repeated or misnamed notification.
    std::vector<String> heard;
    for (const TDefaultCase& c : DefaultCases())
        p.AddListener(c.Name, [&heard](ril::TParams*, const String& Name) { heard.push_back(Name); });
    // The calls from here on follow the rows of DefaultCases one for one, with the same values. A
    // row added to the table needs its setter call at the same position, or the comparison of
    // heard with expected fails.
    p.SetBudgetEditorLog(false);
    p.SetDisplayDotInCodes(false);
    p.SetUFKExportFolder("/exp");
    p.SetUFKImportFolder("/imp");
    p.SetUFKBackupFolder("/bak");
    p.SetImportCreditFolder("/cr");
    p.SetImportLog(true);
    p.SetNullReceiverAsIncomeForSplitting(false);
    p.SetBaseBackpayCurrentColor(255);
    p.SetPercentBackpayCurrentColor(65280);
    p.SetBaseBackpayWarningColor(16711680);
    p.SetPercentBackpayWarningColor(-16777201);
    p.SetLoanDocBackPayWarning(7);
    p.SetGuaranteeObligationFinishDateWarning(30);
    p.SetGuaranteeObligationFinishDateWarningColor(12345);
    // The shortcut setters belong to another object, yet the listeners were added on p. Hearing
    // these two names shows that both objects work on the same parameters.
    Mub2ShortCuts->SetDocShowBudgRef(16502);
    Mub2ShortCuts->SetDocShowBudgInfo(8308);
    std::vector<String> expected;
    for (const TDefaultCase& c : DefaultCases()) {
        expected.push_back(c.Name);
        EXPECT_EQ(Stored(c.Name), c.StoredText) << c.Name;
        EXPECT_EQ(c.Read(p), c.StoredValue) << c.Name;
    }
    EXPECT_EQ(heard, expected);
}

TEST_F(ClientParamsTest, ByteValuesTakeZeroToTwoHundredFiftyFive) {
    InitClientParams();
    TMub2ClientParams& p = *Mub2ClientParams;
    // Sets the two ends of the range, 255 and 0, which must be accepted and must survive the
    // rejected values that follow.
    p.SetLoanDocBackPayWarning(255);
    p.SetGuaranteeObligationFinishDateWarning(0);
    // 256 and -1 lie just outside the range. Cut to a byte, -1 would become 255 and 256 would
    // become 0, the very values already set, so the exception has to be checked as well as the
    // value.
    for (const Integer bad : {256, -1, 1000}) {
        EXPECT_THROW(p.SetLoanDocBackPayWarning(bad), rtl::EConvertError) << bad;
        EXPECT_THROW(p.SetGuaranteeObligationFinishDateWarning(bad), rtl::EConvertError) << bad;
    }
    EXPECT_EQ(p.LoanDocBackPayWarning(), 255);
    EXPECT_EQ(p.GuaranteeObligationFinishDateWarning(), 0);
    // A rejected value must not reach the store either: the text is still that of the last
    // accepted call.
    EXPECT_EQ(Stored("LoanDocBackPayWarning"), "255");
}

TEST_F(ClientParamsTest, ExchangeINIFilesIsTheDelimitedTextOfANameValueList) {
    InitClientParams();
    TMub2ClientParams& p = *Mub2ClientParams;
    qv::TStringValueList list;
    list.SetValues("Казначейство", "C:\\exch\\ufk.ini");
    // The comma and the space inside this value would split it on reading if the delimited text
    // did not quote it.
    list.SetValues("Банк", "bank, main.ini");
    list.SetValues("Пусто", "");
    p.SetExchangeINIFiles(list);
    EXPECT_EQ(Stored("ExchINI"), list.DelimitedText());
    qv::TStringValueList* read = p.ExchangeINIFiles();
    ASSERT_EQ(read->Count(), 3);
    EXPECT_EQ(read->Values("Казначейство"), "C:\\exch\\ufk.ini");
    EXPECT_EQ(read->Values("Банк"), "bank, main.ini");
    // Index 2 is the third position: an entry with an empty value is kept, not dropped.
    EXPECT_EQ(read->IndexOfName("Пусто"), 2);
    // The params' own list, filled again from the stored text at every read.
    read->Clear();
    read->Add("x=y");
    // This call does the refilling. The list was just cleared and given one foreign entry, so
    // without a fresh read its count would be 1, not 3. The pointer stays the same, so a caller's
    // changes to the list last only until the next read.
    EXPECT_EQ(p.ExchangeINIFiles(), read);
    EXPECT_EQ(read->Count(), 3);
    // Replaces the text behind the list's back. The next read must hold the two new entries and
    // none of the earlier three.
    sor::ClientParams->SetParam("ExchINI", "a=1,b=2");
    EXPECT_EQ(p.ExchangeINIFiles()->Values("b"), "2");
    EXPECT_EQ(p.ExchangeINIFiles()->Count(), 2);
}

TEST_F(ClientParamsTest, SetDefaultWritesTheBaseFirstThenTheTableThenTheShortcuts) {
    InitClientParams();
    Mub2ClientParams->SetDefault();
    // The test takes the store's name order as the order of writing, which is how it sees the
    // sequence SetDefault follows.
    const std::vector<String> names = ril::SettingsStore().ValueNames(cKey);
    // The base's own parameters and shortcuts come first, the package's after them in table order.
    std::vector<String> own = {"BudgetEditorLog",
                               "DisplayDotInCodes",
                               "ExchINI",
                               "UFKExportFolder",
                               "UFKImportFolder",
                               "UFKBackupFolder",
                               "ImportCreditFolder",
                               "ImportLog",
                               "NullReceiverAsIncomeForSplitting",
                               "BaseBackpayCurrentColor",
                               "PercentBackpayCurrentColor",
                               "BaseBackpayWarningColor",
                               "PercentBackpayWarningColor",
                               "LoanDocBackPayWarning",
                               "GuaranteeObligationFinishDateWarning",
                               "GuaranteeObligationFinishDateWarningColor",
                               "shcDocShowBudgRef",
                               "shcDocShowBudgInfo"};
    // Guards the iterator arithmetic below, which would step before the beginning if fewer names
    // than these had been written. Strictly greater, because the base's names must be there too.
    ASSERT_GT(names.size(), own.size());
    const std::vector<String> tail(names.end() - static_cast<std::ptrdiff_t>(own.size()), names.end());
    EXPECT_EQ(tail, own);
    EXPECT_EQ(names.front(), "GridSelectedRowTextColor");
    EXPECT_EQ(Stored("shcDocShowBudgRef"), "118");
    EXPECT_EQ(Stored("GuaranteeObligationFinishDateWarning"), "15");
}

TEST_F(ClientParamsTest, InitClientParamsInstallsThePackagesObjectsAsTheBasesGlobals) {
    // Both globals start empty because the fixture's destructor dropped the objects of the test
    // before.
    EXPECT_EQ(Mub2ClientParams, nullptr);
    EXPECT_EQ(Mub2ShortCuts, nullptr);
    Store("shcDocShowXML", "1234");
    InitClientParams();
    EXPECT_EQ(sor::ClientParams.get(), Mub2ClientParams);
    EXPECT_EQ(sor::ShortCuts.get(), Mub2ShortCuts);
    // The base's readers read the package's objects.
    EXPECT_EQ(sor::ShortCuts->GetDocShowXML(), 1234);
    // VK_F1 + 3 is F4. Nothing was stored for this shortcut, so the base's default shows through
    // the package's object.
    EXPECT_EQ(sor::ShortCuts->ListEdit(), vcl::ShortCut(vcl::VK_F1 + 3, {}));
    EXPECT_EQ(sor::ClientParams->GridInplaceSearchTimeOut(), 2);

    // A second call makes and installs new objects.
    TMub2ClientParams* first = Mub2ClientParams;
    Mub2ClientParams->SetDisplayDotInCodes(false);
    // The setter above wrote false to the store. The default is true, so the new object can answer
    // false only by having loaded it.
    InitClientParams();
    EXPECT_EQ(sor::ClientParams.get(), Mub2ClientParams);
    EXPECT_FALSE(Mub2ClientParams->DisplayDotInCodes());  // loaded from the store again
    (void)first;
}

TEST_F(ClientParamsTest, TheGlobalsEmptyWhenTheirObjectsAreFreedAndFormattingFallsBackToTheDefault) {
    EXPECT_EQ(CurrentDisplayDotInCodes(), cDefDisplayDotInCodes);
    Store("DisplayDotInCodes", "0");
    InitClientParams();
    EXPECT_FALSE(CurrentDisplayDotInCodes());
    Mub2ClientParams->SetDisplayDotInCodes(true);
    EXPECT_TRUE(CurrentDisplayDotInCodes());
    // Leaves the value at false, so the true expected after the objects are replaced must come
    // from the default and not from a remembered value.
    Mub2ClientParams->SetDisplayDotInCodes(false);
    // The host installs other objects in the base's globals: ours are freed with their listeners.
    sor::ClientParams = std::make_unique<sor::TClientParams>();
    sor::ShortCuts = std::make_unique<sor::TShortCuts>();
    EXPECT_EQ(Mub2ClientParams, nullptr);
    EXPECT_EQ(Mub2ShortCuts, nullptr);
    EXPECT_TRUE(CurrentDisplayDotInCodes());
    Mub2Client_Params_Finalize();  // nothing of ours is left to remove
}

TEST_F(ClientParamsTest, TheGridsFollowTheSelectedRowColoursAndTheSearchTimeOut) {
    Store("GridSelectedRowTextColor", "255");
    Store("GridSelectedRowBkColor", "65280");
    Store("GridInplaceSearchTimeOut", "3");
    InitClientParams();
    // The parameter is in seconds and the grid's global in milliseconds: 3 becomes 3000.
    EXPECT_EQ(ehlib::DBGridEhInplaceSearchTimeout, 3000);
    const ril::TGridSelectedRowColors& colours = ril::GridSelectedRowColors();
    // The two parameters reach only the colours of a selected row without focus; the focused pair
    // stays at clNone.
    EXPECT_EQ(colours.FocusedTextColor, vcl::clNone);
    EXPECT_EQ(colours.FocusedBkColor, vcl::clNone);
    EXPECT_EQ(colours.TextColor, 255);
    EXPECT_EQ(colours.BkColor, 65280);

    // Later changes reach the grids at once.
    Mub2ClientParams->SetGridInplaceSearchTimeOut(2);
    EXPECT_EQ(ehlib::DBGridEhInplaceSearchTimeout, 2000);
    Mub2ClientParams->SetGridSelectedRowTextColor(vcl::clRed);
    EXPECT_EQ(ril::GridSelectedRowColors().TextColor, vcl::clRed);
    Mub2ClientParams->SetGridSelectedRowBkColor(vcl::clBlue);
    EXPECT_EQ(ril::GridSelectedRowColors().BkColor, vcl::clBlue);

    // Once finalised, the parameters no longer drive the grids.
    Mub2Client_Params_Finalize();
    // The setter still works, but its listener is gone: the grid global keeps the 2000 set above
    // and does not become 7000.
    Mub2ClientParams->SetGridInplaceSearchTimeOut(7);
    EXPECT_EQ(ehlib::DBGridEhInplaceSearchTimeout, 2000);
}

}  // namespace
}  // namespace mub2
