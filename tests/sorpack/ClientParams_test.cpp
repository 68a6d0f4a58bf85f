/*
 * Checks how client parameters start from built-in defaults, take over stored text, write changes
 * back and tell listeners, and how the shortcut object works through whichever parameters object
 * is installed. The fixture swaps the process-wide settings store for one in memory, so a test can
 * plant text before Load and read back what a setter wrote. The installed parameters and the
 * shortcut object are globals, so they are emptied before and after a test. The order inside a
 * test matters: values planted in the store reach a parameters object through Load.
 */
#include "sorpack/ClientParams.h"

#include <gtest/gtest.h>

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace {

using rtl::String;

// A fresh memory settings store for each test, and no client parameters installed.
class ClientParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FStore = std::make_shared<ril::TMemorySettingsStore>();
        // SetSettingsStore hands back the store it replaces; it is kept here so that TearDown can
        // put it back.
        FPrevious = ril::SetSettingsStore(FStore);
        sor::ClientParams.reset();
        sor::ShortCuts.reset();
    }
    void TearDown() override {
        // The globals are released while the test's own store is still installed, and the earlier
        // store returns last.
        sor::ShortCuts.reset();
        sor::ClientParams.reset();
        ril::SetSettingsStore(FPrevious);
    }
    void Store(const String& Name, const String& Value) { FStore->WriteValue(Key(), Name, Value); }
    bool Stored(const String& Name, String& Value) { return FStore->ReadValue(Key(), Name, Value); }
    // The tests depend on this being the same key that TClientParams loads from and writes to.
    static String Key() { return ril::RegRootKeyPath() + "\\ClientParams"; }

    std::shared_ptr<ril::TMemorySettingsStore> FStore;
    std::shared_ptr<ril::ISettingsStore> FPrevious;
};

// Read is a plain function pointer; the lambdas in the table convert to it because they capture
// nothing.
struct DefaultCase {
    const char* Name;
    rtl::Integer (*Read)(const sor::TClientParams&);
    rtl::Integer Expected;
};

TEST_F(ClientParamsTest, AnEmptyStoreGivesTheDefaultsAndLoadWritesNothing) {
    sor::TClientParams p;
    p.Load();
    const DefaultCase cases[] = {
        {"GridSelectedRowTextColor", [](const sor::TClientParams& c) { return c.GridSelectedRowTextColor(); },
         vcl::clHighlightText},
        {"GridSelectedRowBkColor", [](const sor::TClientParams& c) { return c.GridSelectedRowBkColor(); },
         vcl::clHighlight},
        {"GridInplaceSearchTimeOut", [](const sor::TClientParams& c) { return c.GridInplaceSearchTimeOut(); },
         2},
        {"FooterColor", [](const sor::TClientParams& c) { return c.FooterColor(); }, vcl::clWindow},
        {"FooterFontColor", [](const sor::TClientParams& c) { return c.FooterFontColor(); },
         vcl::clWindowText},
        {"FilterPanelColor", [](const sor::TClientParams& c) { return c.FilterPanelColor(); }, vcl::clInfoBk},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Read(p), c.Expected) << c.Name;
    }
    // Load must only read: had it written the defaults back, the key would list value names here.
    EXPECT_TRUE(FStore->ValueNames(Key()).empty());
}

TEST_F(ClientParamsTest, LoadOverlaysTheStoredValuesOnTheDefaults) {
    Store("GridInplaceSearchTimeOut", "5");
    Store("FooterColor", "255");
    Store("FilterPanelColor", "not a colour");  // passed over: the default stays
    sor::TClientParams p;
    p.Load();
    EXPECT_EQ(p.GridInplaceSearchTimeOut(), 5);
    // 255 is 0x0000FF and a TColor keeps red in its low byte, so the stored number reads back as
    // clRed.
    EXPECT_EQ(p.FooterColor(), vcl::clRed);
    EXPECT_EQ(p.FilterPanelColor(), vcl::clInfoBk);
    EXPECT_EQ(p.GridSelectedRowBkColor(), vcl::clHighlight);
}

TEST_F(ClientParamsTest, ASetterStoresTheValueAndTellsTheNamesListenersAtOnce) {
    sor::TClientParams p;
    p.Load();
    std::vector<String> heard;
    // The listener reads the value through Sender instead of being given it, so hearing 3 shows
    // that the new value is in place before listeners are called.
    p.AddListener("GridInplaceSearchTimeOut", [&](ril::TParams* Sender, const String& Name) {
        heard.push_back(Name + "=" +
                        rtl::IntToStr(static_cast<sor::TClientParams*>(Sender)->GridInplaceSearchTimeOut()));
    });
    p.SetGridSelectedRowBkColor(vcl::clRed);  // another name: not heard
    p.SetGridInplaceSearchTimeOut(3);
    EXPECT_EQ(heard, (std::vector<String>{"GridInplaceSearchTimeOut=3"}));
    String v;
    ASSERT_TRUE(Stored("GridInplaceSearchTimeOut", v));
    EXPECT_EQ(v, "3");

    // A second object starts with nothing but the store, so finding both values here proves that
    // the setters wrote them out, including the one whose change nobody heard.
    sor::TClientParams again;
    again.Load();
    EXPECT_EQ(again.GridInplaceSearchTimeOut(), 3);
    EXPECT_EQ(again.GridSelectedRowBkColor(), vcl::clRed);
}

// Ties a getter and setter pair to the parameter name it is stored under and to the default
// written as key text.
struct ShortCutCase {
    const char* Name;
    vcl::TShortCut (sor::TShortCuts::*Get)() const;
    void (sor::TShortCuts::*Set)(vcl::TShortCut);
    const char* Stored;
    const char* DefaultText;
};

const ShortCutCase kShortCuts[] = {
    {"DocShowXML", &sor::TShortCuts::GetDocShowXML, &sor::TShortCuts::SetDocShowXML, "shcDocShowXML",
     "Shift+Ctrl+X"},
    {"DocAddLine", &sor::TShortCuts::DocAddLine, &sor::TShortCuts::SetDocAddLine, "shcDocAddLine", "Ins"},
    {"DocAddLineCopy", &sor::TShortCuts::DocAddLineCopy, &sor::TShortCuts::SetDocAddLineCopy,
     "shcDocAddLineCopy", "Ctrl+Ins"},
    {"ListClose", &sor::TShortCuts::ListClose, &sor::TShortCuts::SetListClose, "shcListClose", "Ctrl+F4"},
    {"ListRefresh", &sor::TShortCuts::ListRefresh, &sor::TShortCuts::SetListRefresh, "shcListRefresh",
     "Ctrl+R"},
    {"ListEdit", &sor::TShortCuts::ListEdit, &sor::TShortCuts::SetListEdit, "shcListEdit", "F4"},
};

TEST_F(ClientParamsTest, ShortCutsLiveInTheInstalledClientParameters) {
    sor::ClientParams = std::make_unique<sor::TClientParams>();
    sor::ClientParams->Load();
    sor::TShortCuts s;
    for (const ShortCutCase& c : kShortCuts) {
        EXPECT_EQ(vcl::ShortCutToText((s.*c.Get)()), c.DefaultText) << c.Name;
        // Alt+Q is none of the defaults in the table, so the setter makes a change that can be
        // seen for each case.
        const vcl::TShortCut other = vcl::ShortCut('Q', {vcl::ssAlt});
        (s.*c.Set)(other);
        EXPECT_EQ((s.*c.Get)(), other) << c.Name;
        // One number is looked for in three places: the getter, the installed parameters and, as
        // decimal text, the settings store.
        EXPECT_EQ(sor::ClientParams->GetParam(c.Stored).AsInteger(), other) << c.Name;
        String v;
        ASSERT_TRUE(Stored(c.Stored, v)) << c.Name;
        EXPECT_EQ(v, rtl::IntToStr(static_cast<rtl::Integer>(other))) << c.Name;
    }
}

TEST_F(ClientParamsTest, AStoredShortCutIsReadThroughWhicheverParametersAreInstalled) {
    Store("shcListEdit", "113");  // F2
    sor::TShortCuts s;
    EXPECT_EQ(s.ListEdit(), 0);  // nothing installed: no shortcut
    // A read without parameters falls back to 0, but a write has nowhere to go and raises instead
    // of being lost.
    EXPECT_THROW(s.SetListEdit(vcl::VK_RETURN), rtl::Exception);

    auto p = std::make_unique<sor::TClientParams>();
    p->Load();
    sor::ClientParams = std::move(p);
    // The shortcut object was made before these parameters were installed, so it must look up the
    // global at the call and not keep what it found earlier.
    EXPECT_EQ(s.ListEdit(), 113);
    // Text that is no number counts as no shortcut; the getter does not raise, although
    // ReadInteger on such text does.
    sor::ClientParams->SetParam("shcListEdit", "no key");
    EXPECT_EQ(s.ListEdit(), 0);
    // A TShortCut has 16 bits, up to 65535. Cut down to that size 70000 would become 4464, an
    // arbitrary key, so a value out of range must give 0.
    sor::ClientParams->SetParam("shcListEdit", 70000);
    EXPECT_EQ(s.ListEdit(), 0);
}

TEST_F(ClientParamsTest, InstallingAnotherObjectFreesTheOneBeforeWithItsListeners) {
    sor::ClientParams = std::make_unique<sor::TClientParams>();
    sor::ClientParams->Load();
    int heard = 0;
    sor::ClientParams->AddListener("FooterColor", [&](ril::TParams*, const String&) { ++heard; });
    // Assigning to the owning pointer destroys the first object and its listener list, so the
    // counter can no longer be reached by the change below.
    sor::ClientParams = std::make_unique<sor::TClientParams>();
    sor::ClientParams->Load();
    sor::ClientParams->SetFooterColor(vcl::clBlue);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(sor::ClientParams->FooterColor(), vcl::clBlue);
}

TEST_F(ClientParamsTest, TypedReadersConvertOrRaise) {
    sor::TClientParams p;
    // Names that were never set give false, 0 and the empty text without raising; a value that is
    // present but does not convert raises, as the last check shows.
    EXPECT_FALSE(p.ReadBoolean("Nothing"));
    EXPECT_EQ(p.ReadInteger("Nothing"), 0);
    EXPECT_EQ(p.ReadString("Nothing"), "");
    p.SetParam("Flag", true);
    p.SetParam("Text", "abc");
    EXPECT_TRUE(p.ReadBoolean("Flag"));
    EXPECT_EQ(p.ReadString("Text"), "abc");
    EXPECT_THROW(p.ReadInteger("Text"), rtl::EConvertError);
}

}  // namespace
