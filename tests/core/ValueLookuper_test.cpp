#include "Mub2SorPack/core/ValueLookuper.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdDM.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/FakeHost.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace {

using mub2::TExpenseDM;
using mub2::TValueLookuper;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;
using testkit::FakeReference;

// ---- The profile catalogue of the tests' server ----

using testkit::TCoordRow;

// In store order, which is not the profiles' order (ORDER, then NAME).
const TCoordRow cProfileCoords[] = {
    {"EXPENSE_LINE", "NOTE", "NOTE_TEXT", "0", "4"},
    {"EXPENSE_LINE", "KFSR", "KFSR_CODE", "1", "1"},
    {"EXPENSE_LINE", "IS_TARGET", "TARGET_FLAG", "3", "3"},
    {"EXPENSE_LINE", "FINSOURCE", "FINSOURCE_ID", "2", "2", "", "", "FINSOURCE", "", "0", "", "", "ID",
     "CAPTION", "SHOW_ALL=1"},
    {"EXPENSE_LINE", "KVR", "KVR_CODE", "4", "5"},
    {"EXPENSE_LINE", "KCSR", "KCSR_CODE", "1", "1"},
    // The same reference with the same parameters in another profile, and with other parameters.
    {"INCOME_LINE", "FINSOURCE", "FSR_ID", "2", "1", "", "", "FINSOURCE", "", "0", "", "", "ID", "CAPTION",
     "SHOW_ALL=1"},
    {"SOURCE_LINE", "FINSOURCE", "FSR_ID", "2", "1", "", "", "FINSOURCE", "", "0", "", "", "ID", "CODE",
     "SHOW_ALL=0"},
};

// The rows of every reference of class FINSOURCE the fake host makes.
void FinSourceRows(FakeReference& Ref) {
    Ref.AddRow({{"ID", Variant("5")}, {"CODE", Variant("01")}, {"CAPTION", Variant("Местный бюджет")}});
    Ref.AddRow({{"ID", Variant("6")}, {"CODE", Variant("02")}, {"CAPTION", rtl::Null()}});
    Ref.AddRow({{"ID", Variant("7")}, {"CODE", Variant("03")}, {"CAPTION", Variant("Областной бюджет")}});
}

const char* const cSharedRef = "ref_FINSOURCESHOW_ALL=1";

// Answers the values it holds (empty for others) and remembers the names it was asked.
class TRecordingAccessor : public mub2::TAbstractValueAccessor {
public:
    std::map<String, String> Values;
    std::vector<String> Reads;

    String GetValue(const String& Name) override {
        Reads.push_back(Name);
        const auto it = Values.find(Name);
        return it == Values.end() ? String() : it->second;
    }
    void SetValue(const String& Name, const String& Value) override { Values[Name] = Value; }
};

// The modules loaded as the host loads them: the system module, the profile module, then the
// expense module (which registers the code types KFSR and KCSR and builds its EXPENSE_LINE
// lookuper).
class ValueLookuperTest : public expensetest::ExpenseModuleTest {
protected:
    void SetUp() override {
        expensetest::ExpenseModuleTest::SetUp();
        ServeProfiles();
        ServeExpense();
        Load();
        Kernel().AddReferenceClass("FINSOURCE", FinSourceRows);
    }

    void ServeProfiles() {
        testkit::ServeProfiles(Server(), {"EXPENSE_LINE", "INCOME_LINE", "SOURCE_LINE"}, cProfileCoords);
    }

    // Every store of the expense module answers; the catalogue knows KFSR and KCSR, each with one
    // code in its store.
    void ServeExpense() {
        testkit::ServeExpense(Server(), *DM, "77");
        Server().Provider("KFSR").AddRow({{"ID", "1"},
                                          {"VERSION", "1"},
                                          {"BUDGET_ID", "77"},
                                          {"CODE", "0102"},
                                          {"DESCRIPTION", "Функционирование"}});
        Server().Provider("KCSR").AddRow({{"ID", "2"},
                                          {"VERSION", "1"},
                                          {"BUDGET_ID", "77"},
                                          {"CODE", "0010203"},
                                          {"DESCRIPTION", "Программа"}});
    }

    TValueLookuper& ExpenseLookuper() const {
        TValueLookuper* lookuper = DM->ExpenseLineLookuper();
        if (!lookuper) throw rtl::Exception("the expense module has no lookuper");
        return *lookuper;
    }
    // The value lookuper's text of one coordinate whose field holds Value.
    static String TextOf(TValueLookuper& Lookuper, const String& Coord, const String& Field,
                         const String& Value) {
        TRecordingAccessor values;
        values.Values[Field] = Value;
        return Lookuper.Lookup(Coord, values);
    }
    std::size_t Calls(const String& Prefix) const { return Kernel().LogOf(Prefix).size(); }
};

// ---- Coordinate texts -----------------------------------------------------------------------

TEST_F(ValueLookuperTest, CodeCoordinatesShowTheFormattedCodeAndTheZeroCodeWhenEmpty) {
    struct {
        const char* Coord;
        const char* Field;
        const char* Value;
        const char* Text;
    } const cases[] = {
        {"KFSR", "KFSR_CODE", "0102", "01.02"},  // a code of the store
        {"KFSR", "KFSR_CODE", "0305", "03.05"},  // a code the store lacks: formatted by the mask
        {"KFSR", "KFSR_CODE", "", "00.00"},      // no value: the zero code
        {"KCSR", "KCSR_CODE", "0010203", "001.02.03"},
        {"KCSR", "KCSR_CODE", "", "000.00.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Coord) + "=" + c.Value);
        TRecordingAccessor values;
        values.Values[c.Field] = c.Value;
        EXPECT_EQ(ExpenseLookuper().Lookup(c.Coord, values), c.Text);
        // The value is read under the coordinate's field name, once.
        EXPECT_EQ(values.Reads, std::vector<String>{c.Field});
    }
}

TEST_F(ValueLookuperTest, CheckBoxCoordinatesShowYesOnlyForExactlyOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Да"}, {"0", "Нет"}, {"2", "Нет"}, {"True", "Нет"}, {" 1", "Нет"}, {"", ""},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(String("value \"") + value + "\"");
        EXPECT_EQ(TextOf(ExpenseLookuper(), "IS_TARGET", "TARGET_FLAG", value), text);
    }
}

TEST_F(ValueLookuperTest, CoordinatesWithoutALookuperShowTheValueUnderTheirOwnName) {
    // NOTE is plain (TYPE 0), KVR of a type no lookuper is made for (4), NOWHERE not in the profile:
    // each is read under the name asked, not under a field name.
    for (const char* coord : {"NOTE", "KVR", "NOWHERE"}) {
        SCOPED_TRACE(coord);
        TRecordingAccessor values;
        values.Values = {{coord, "как есть"}, {"NOTE_TEXT", "поле"}, {"KVR_CODE", "244"}};
        EXPECT_EQ(ExpenseLookuper().Lookup(coord, values), "как есть");
        EXPECT_EQ(values.Reads, std::vector<String>{coord});
    }
}

TEST_F(ValueLookuperTest, ReferenceCoordinatesShowTheFieldOfTheRecordWithTheKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"5", "Местный бюджет"},
        {"7", "Областной бюджет"},
        {"6", ""},   // the record's field is empty
        {"99", ""},  // no record: not the text of the record found before
        {"5", "Местный бюджет"},
        {"", ""},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(String("value \"") + value + "\"");
        EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", value), text);
    }
    // The reference of class REFERENCE is made once, at the top, named after the reference and its
    // parameters, and located by the key field.
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject"),
              std::vector<String>{"kernel.CreateObject(\"FINSOURCE\", kernel, \"ref_FINSOURCESHOW_ALL=1\", "
                                  "\"SHOW_ALL=1\") -> \\ref_FINSOURCESHOW_ALL=1"});
    EXPECT_EQ(Calls("\\ref_FINSOURCESHOW_ALL=1.SetNotifySink"), 1u);
    EXPECT_EQ(Kernel().LogOf("\\ref_FINSOURCESHOW_ALL=1.Locate").front(),
              "\\ref_FINSOURCESHOW_ALL=1.Locate(\"ID\", \"5\") -> true");
    EXPECT_NE(Kernel().FindReference(String("\\") + cSharedRef)->NotifySink(), nullptr);
}

// ---- Whole lines and joining ----------------------------------------------------------------

TEST_F(ValueLookuperTest, AWholeLineIsRenderedInProfileOrderWithoutPlainCoordinates) {
    TRecordingAccessor values;
    values.Values = {{"KFSR_CODE", "0102"}, {"KCSR_CODE", "0010203"}, {"FINSOURCE_ID", "5"},
                     {"TARGET_FLAG", "1"},  {"NOTE_TEXT", "текст"},   {"KVR_CODE", "244"}};
    // ORDER 1: KCSR before KFSR by name; then FINSOURCE, IS_TARGET; NOTE and KVR have no lookuper.
    const String expected = "001.02.03 | 01.02 | Местный бюджет | Да";
    EXPECT_EQ(ExpenseLookuper().Lookup(values, " | "), expected);
    EXPECT_EQ(values.Reads, (std::vector<String>{"KCSR_CODE", "KFSR_CODE", "FINSOURCE_ID", "TARGET_FLAG"}));
    // The same again: the order is stable.
    EXPECT_EQ(ExpenseLookuper().Lookup(values, " | "), expected);
    // An empty first text leaves no delimiter; a later one an empty place.
    values.Values["TARGET_FLAG"] = "";
    EXPECT_EQ(ExpenseLookuper().Lookup(values, ";"), "001.02.03;01.02;Местный бюджет;");
}

TEST_F(ValueLookuperTest, CoordinateListsJoinTheirTextsByTheDelimiter) {
    struct {
        mub2::TProfileList Coords;
        const char* Delimiter;
        const char* Text;
    } const cases[] = {
        {{"E1", "X", "E2", "Y"}, ";", "x;;y"},  // leading empty texts leave no delimiter
        {{"X", "E1"}, ";", "x;"},
        {{"E1", "E2"}, ";", ""},
        {{"X", "Y"}, ", ", "x, y"},
        {{}, ";", ""},
        // "#" entries stand for the profile's coordinates in profile order, plain ones for themselves.
        {{"#EXPENSE_LINE", "X"}, " / ", "001.02.03 / 01.02 / Местный бюджет / Нет / заметка /  / x"},
        {{"#NO_SUCH_PROFILE", "Y"}, ";", "y"},
        // A name holding the delimiter stays one name.
        {{"X;Y", "Y"}, ";", "оба;y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TRecordingAccessor values;
        values.Values = {{"X", "x"},
                         {"Y", "y"},
                         {"X;Y", "оба"},
                         {"KFSR_CODE", "0102"},
                         {"KCSR_CODE", "0010203"},
                         {"FINSOURCE_ID", "5"},
                         {"TARGET_FLAG", "0"},
                         {"NOTE", "заметка"}};
        EXPECT_EQ(ExpenseLookuper().Lookup(c.Coords, values, c.Delimiter), c.Text);
    }
}

TEST_F(ValueLookuperTest, BuildingGivesTheProfileCatalogueBackAsItWas) {
    ril::TNDataSet& ds = *Budget->cds_ProfileCoord;
    ASSERT_TRUE(
        ds.Locate("PROFILE_NAME;NAME", rtl::VarArrayOf({Variant("SOURCE_LINE"), Variant("FINSOURCE")}), {}));
    TValueLookuper lookuper("EXPENSE_LINE");
    EXPECT_FALSE(ds.RangeActive());
    EXPECT_EQ(ds.RecordCount(), static_cast<Integer>(std::size(cProfileCoords)));
    EXPECT_EQ(Budget->cds_ProfileCoordPROFILE_NAME->AsString(), "SOURCE_LINE");
    EXPECT_EQ(Budget->cds_ProfileCoordNAME->AsString(), "FINSOURCE");
    EXPECT_EQ(TextOf(lookuper, "KFSR", "KFSR_CODE", "0102"), "01.02");
}

TEST_F(ValueLookuperTest, ACoordinateNameMetAgainAddsNothing) {
    ril::TNDataStore& store = *Budget->ProfileCoord;
    ril::TNRowItems items(static_cast<std::size_t>(store.FieldCount()), rtl::Null());
    const auto set = [&](const char* Field, const Variant& Value) {
        items[static_cast<std::size_t>(store.FieldIndexByName(Field))] = Value;
    };
    set("PROFILE_NAME", Variant("EXPENSE_LINE"));
    set("NAME", Variant("KFSR"));
    set("FIELD_NAME", Variant("OTHER_KFSR"));
    set("TYPE", Variant(Int64(1)));
    set("ORDER", Variant(Int64(9)));
    store.AddRow(items);

    TValueLookuper lookuper("EXPENSE_LINE");
    TRecordingAccessor values;
    values.Values = {{"KFSR_CODE", "0102"}, {"OTHER_KFSR", "0305"}, {"KCSR_CODE", "0010203"}};
    EXPECT_EQ(lookuper.Lookup(values, ";"), "001.02.03;01.02;;");
    EXPECT_EQ(values.Reads, (std::vector<String>{"KCSR_CODE", "KFSR_CODE", "FINSOURCE_ID", "TARGET_FLAG"}));
}

TEST_F(ValueLookuperTest, AProfileTheCatalogueLacksHasNoLookupers) {
    TValueLookuper lookuper("NO_SUCH_PROFILE");
    TRecordingAccessor values;
    values.Values = {{"KFSR", "0102"}, {"KFSR_CODE", "0305"}};
    EXPECT_EQ(lookuper.Lookup(values, ";"), "");
    EXPECT_TRUE(values.Reads.empty());
    EXPECT_EQ(lookuper.Lookup("KFSR", values), "0102");
}

TEST_F(ValueLookuperTest, BuildingWithoutTheProfileModuleIsAnAssertionFailure) {
    mub2::BudgetDM = nullptr;
    EXPECT_THROW(TValueLookuper("EXPENSE_LINE"), rtl::EAssertionFailed);
    mub2::BudgetDM = Budget;
}

// ---- Shared host references -----------------------------------------------------------------

TEST_F(ValueLookuperTest, LookupersNamingTheSameReferenceAndParametersShareOneHostObject) {
    TValueLookuper income("INCOME_LINE");
    TValueLookuper source("SOURCE_LINE");
    // Taking turns: each finds the other's object by name and takes it over as its sink.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Местный бюджет");
        EXPECT_EQ(TextOf(income, "FINSOURCE", "FSR_ID", "7"), "Областной бюджет");
    }
    // Other parameters: an object of its own, showing its own field.
    EXPECT_EQ(TextOf(source, "FINSOURCE", "FSR_ID", "7"), "03");

    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject"),
              (std::vector<String>{"kernel.CreateObject(\"FINSOURCE\", kernel, \"ref_FINSOURCESHOW_ALL=1\", "
                                   "\"SHOW_ALL=1\") -> \\ref_FINSOURCESHOW_ALL=1",
                                   "kernel.CreateObject(\"FINSOURCE\", kernel, \"ref_FINSOURCESHOW_ALL=0\", "
                                   "\"SHOW_ALL=0\") -> \\ref_FINSOURCESHOW_ALL=0"}));
    EXPECT_EQ(Kernel().Children().size(), 2u);
    EXPECT_GE(Calls("kernel.FindObject(\"ref_FINSOURCESHOW_ALL=1\") -> \\ref_FINSOURCESHOW_ALL=1"), 1u);
}

TEST_F(ValueLookuperTest, AnObjectTheHostAlreadyHoldsUnderTheNameIsUsed) {
    // As a reference edit of the coordinate panel leaves it (of a class the fake host gives no rows).
    auto panelRef = Kernel().RegisterReference(String("\\") + cSharedRef, "PANEL_FINSOURCE", "SHOW_ALL=1");
    panelRef->AddRow({{"ID", Variant("5")}, {"CAPTION", Variant("Из панели")}});
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Из панели");
    EXPECT_EQ(Calls("kernel.CreateObject"), 0u);
    EXPECT_NE(panelRef->NotifySink(), nullptr);
}

TEST_F(ValueLookuperTest, AfterTheHostDropsTheObjectTheNextLookupMakesANewOne) {
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Местный бюджет");
    const auto first = Kernel().FindReference(String("\\") + cSharedRef);
    ASSERT_NE(first, nullptr);
    first->Close();  // event 2 to its sink

    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "7"), "Областной бюджет");
    EXPECT_EQ(Calls("kernel.CreateObject"), 2u);
    const auto second = Kernel().FindReference(String("\\") + cSharedRef);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(second->NotifySink(), nullptr);
    // The object that went away is not asked again.
    EXPECT_TRUE(Kernel().LogOf("\\ref_FINSOURCESHOW_ALL=1.Locate(\"ID\", \"7\")").size() == 1u);
}

TEST_F(ValueLookuperTest, AfterTheHostUnregistersTheLookuperTheNextLookupFindsTheObjectAgain) {
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Местный бюджет");
    const auto ref = Kernel().FindReference(String("\\") + cSharedRef);
    ref->SetNotifySink(nullptr);  // the host unregisters the producer
    Kernel().ClearLog();

    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "7"), "Областной бюджет");
    EXPECT_EQ(Calls("kernel.CreateObject"), 0u);
    EXPECT_EQ(Calls("kernel.FindObject"), 1u);
    EXPECT_EQ(Calls("\\ref_FINSOURCESHOW_ALL=1.SetNotifySink(sink)"), 1u);
    EXPECT_NE(ref->NotifySink(), nullptr);
}

TEST_F(ValueLookuperTest, ARegistrationTheHostRefusesIsTriedAgainAtTheNextLookup) {
    Kernel().AddReferenceClass("FINSOURCE", [](FakeReference& Ref) {
        FinSourceRows(Ref);
        Ref.FailNext("SetNotifySink", "Нет доступа");
    });
    EXPECT_THROW(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), hostapi::EHostError);
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Местный бюджет");
    EXPECT_EQ(Calls("kernel.CreateObject"), 1u);
    EXPECT_NE(Kernel().FindReference(String("\\") + cSharedRef)->NotifySink(), nullptr);
}

TEST_F(ValueLookuperTest, AHostObjectThatIsNoReferenceIsRefused) {
    Kernel().Register(String("\\") + cSharedRef, "PLAIN");
    try {
        TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5");
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Interface not supported");
    }
    EXPECT_EQ(Calls("kernel.CreateObject"), 0u);
}

TEST_F(ValueLookuperTest, WithoutALocalKernelTheReferenceIsAnAssertionFailure) {
    const hostapi::ILocalKernelPtr kernel = hostapi::LocalKernel;
    hostapi::LocalKernel = nullptr;
    EXPECT_THROW(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), rtl::EAssertionFailed);
    hostapi::LocalKernel = kernel;
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Местный бюджет");
}

TEST_F(ValueLookuperTest, OnlyTheObjectInUseIsTrustedAsProducer) {
    mub2::TRefLookuper lookuper("FINSOURCE", "EXPENSE_LINE");
    const hostapi::IClientObjectPtr stranger = Kernel().RegisterReference("\\STRANGER", "FINSOURCE");
    // Nothing in use yet: unregistering is nothing, registering anyone fails.
    EXPECT_NO_THROW(lookuper.UnRegisterProducer(stranger));
    EXPECT_THROW(lookuper.RegisterProducer(stranger), rtl::EAssertionFailed);

    EXPECT_EQ(lookuper.Lookup("5"), "Местный бюджет");
    const hostapi::IClientObjectPtr inUse = Kernel().FindReference(String("\\") + cSharedRef);
    try {
        lookuper.RegisterProducer(stranger);
        FAIL() << "no assertion";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Assertion failure");
    }
    EXPECT_THROW(lookuper.UnRegisterProducer(stranger), rtl::EAssertionFailed);
    EXPECT_NO_THROW(lookuper.RegisterProducer(inUse));
    // Event 2 from another object, and other events of the one in use, change nothing.
    rtl::Word result = 0;
    lookuper.NotifyEvent(stranger, hostapi::neClosing, Variant(), result);
    lookuper.NotifyEvent(inUse, hostapi::neResult, Variant("<ROW/>"), result);
    lookuper.NotifyEvent(nullptr, hostapi::neClosing, Variant(), result);
    Kernel().ClearLog();
    EXPECT_EQ(lookuper.Lookup("7"), "Областной бюджет");
    EXPECT_EQ(Calls("kernel."), 0u);
    EXPECT_EQ(lookuper.GetReference(), Kernel().FindReference(String("\\") + cSharedRef));
    // Event 2 from it: forgotten.
    lookuper.NotifyEvent(inUse, hostapi::neClosing, Variant(), result);
    EXPECT_EQ(lookuper.Lookup("7"), "Областной бюджет");
    EXPECT_EQ(Calls("kernel.FindObject"), 1u);
}

TEST_F(ValueLookuperTest, AFreedLookuperIsNoLongerTheReferencesSink) {
    auto lookuper = std::make_unique<TValueLookuper>("INCOME_LINE");
    EXPECT_EQ(TextOf(*lookuper, "FINSOURCE", "FSR_ID", "5"), "Местный бюджет");
    const auto ref = Kernel().FindReference(String("\\") + cSharedRef);
    ASSERT_NE(ref->NotifySink(), nullptr);
    lookuper.reset();
    EXPECT_EQ(ref->NotifySink(), nullptr);
    ref->Close();  // tells no one

    // A lookuper whose object has gone away frees quietly.
    lookuper = std::make_unique<TValueLookuper>("SOURCE_LINE");
    EXPECT_EQ(TextOf(*lookuper, "FINSOURCE", "FSR_ID", "5"), "01");
    const auto other = Kernel().FindReference("\\ref_FINSOURCESHOW_ALL=0");
    other->FailNext("SetNotifySink");
    EXPECT_NO_THROW(lookuper.reset());
}

// ---- The expense module's lookuper ----------------------------------------------------------

TEST_F(ValueLookuperTest, TheExpenseModuleBuildsItsLookuperWhenItsCacheIsLoaded) {
    auto* fresh = vcl::Create<TExpenseDM>(vcl::Application);
    EXPECT_EQ(fresh->ExpenseLineLookuper(), nullptr);
    fresh->Free();

    TRecordingAccessor values;
    values.Values = {{"KFSR_CODE", "0102"}, {"FINSOURCE_ID", "5"}};
    EXPECT_EQ(ExpenseLookuper().Lookup({"#EXPENSE_LINE"}, values, ";"), "000.00.00;01.02;Местный бюджет;;;");
}

TEST_F(ValueLookuperTest, ASecondCacheLoadedReplacesTheLookuper) {
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Местный бюджет");
    const auto ref = Kernel().FindReference(String("\\") + cSharedRef);

    // While the code types stay registered a second load stops at their registration and keeps
    // the lookuper.
    TValueLookuper* first = DM->ExpenseLineLookuper();
    try {
        DM->CacheLoaded(Manager);
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Классификатор KFSR уже зарегистрирован");
    }
    EXPECT_EQ(DM->ExpenseLineLookuper(), first);
    EXPECT_NE(ref->NotifySink(), nullptr);

    // With an empty registry the load goes through: the earlier lookuper is freed (it leaves the
    // reference) and a new one stands.
    mub2::BudgetCodeUtils_Finalize();
    mub2::BudgetCodeUtils_Initialize();
    DM->CacheLoaded(Manager);
    ASSERT_NE(DM->ExpenseLineLookuper(), nullptr);
    EXPECT_EQ(ref->NotifySink(), nullptr);
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "7"), "Областной бюджет");
    EXPECT_EQ(TextOf(ExpenseLookuper(), "KFSR", "KFSR_CODE", "0102"), "01.02");
    EXPECT_NE(ref->NotifySink(), nullptr);
}

TEST_F(ValueLookuperTest, TheExpenseModuleFreesItsLookuperWhenItIsDestroyed) {
    EXPECT_EQ(TextOf(ExpenseLookuper(), "FINSOURCE", "FINSOURCE_ID", "5"), "Местный бюджет");
    const auto ref = Kernel().FindReference(String("\\") + cSharedRef);
    ASSERT_NE(ref->NotifySink(), nullptr);
    DM->Free();
    DM = nullptr;
    EXPECT_EQ(mub2::ExpenseDM, nullptr);
    EXPECT_EQ(ref->NotifySink(), nullptr);
    ref->Close();
}

TEST_F(ValueLookuperTest, TheExpenseModuleNeedsTheProfileModule) {
    mub2::BudgetCodeUtils_Finalize();
    mub2::BudgetCodeUtils_Initialize();
    mub2::BudgetDM = nullptr;
    EXPECT_THROW(DM->CacheLoaded(Manager), rtl::EAssertionFailed);
    mub2::BudgetDM = Budget;
}

// ---- Field text handlers of check-box coordinates -------------------------------------------

TEST_F(ValueLookuperTest, CheckBoxFieldsShowAndTakeYesAndNo) {
    auto* store = new ril::TNDataStore(vcl::Application);
    store->AddFieldDef("FLAG", ril::ndtLargeInt, 0);
    store->AddFieldDef("TEXT_FLAG", ril::ndtString, 10);
    store->Open();
    const std::pair<const char*, const char*> rows[] = {{"1", "1"}, {"0", "True"}, {"2", "0"}, {"", ""}};
    for (const auto& [flag, text] : rows) {
        store->AddRow(
            {*flag ? Variant(rtl::StrToInt64(flag)) : rtl::Null(), *text ? Variant(text) : rtl::Null()});
    }
    auto* ds = new ril::TNDataSet(vcl::Application);
    ds->SetDataStore(store);
    ds->Open();
    vcl::TField* flag = ds->FieldByName("FLAG");
    vcl::TField* textFlag = ds->FieldByName("TEXT_FLAG");
    for (vcl::TField* f : {flag, textFlag}) {
        f->OnGetText = &mub2::TCTCheckBoxGetTextStub::cdsGetTextForCheckBoxCoordType;
        f->OnSetText = &mub2::TCTCheckBoxGetTextStub::cdsSetTextForCheckBoxCoordType;
    }
    const std::pair<const char*, const char*> shown[] = {
        {"Да", "Да"}, {"Нет", "Нет"}, {"Нет", "Нет"}, {"", ""}};
    ds->First();
    for (const auto& [flagText, textText] : shown) {
        SCOPED_TRACE(flag->AsString() + "/" + textFlag->AsString());
        EXPECT_EQ(flag->Text(), flagText);
        EXPECT_EQ(flag->DisplayText(), flagText);
        EXPECT_EQ(textFlag->DisplayText(), textText);
        ds->Next();
    }

    const std::pair<const char*, Int64> taken[] = {{"Да", 1}, {"Нет", 0}, {"да", 0}, {"1", 0}, {"", 0}};
    ds->First();
    for (const auto& [text, value] : taken) {
        SCOPED_TRACE(text);
        ds->Edit();
        flag->SetText(text);
        EXPECT_FALSE(flag->IsNull());
        EXPECT_EQ(flag->AsLargeInt(), value);
        textFlag->SetText(text);
        EXPECT_EQ(textFlag->AsString(), rtl::IntToStr(value));
        ds->Post();
    }
}

// ---- Field text handler of reference coordinates --------------------------------------------

// A reference field over the host reference KFSR shows its CODE formatted by the KFSR code mask when
// it has an edit mask, else as it stands; a Null value shows empty either way.
TEST_F(ValueLookuperTest, ReferenceFieldsShowTheirCodeFormattedWhenTheyHaveAnEditMask) {
    Kernel().AddReferenceClass("KFSR", [](FakeReference& Ref) {
        Ref.AddRow({{"ID", Variant("1")}, {"CODE", Variant("0102")}});
        Ref.AddRow({{"ID", Variant("3")}, {"CODE", Variant("0305")}});
    });
    auto* store = new ril::TNDataStore(vcl::Application);
    store->AddFieldDef("KFSR_ID", ril::ndtLargeInt, 0);
    for (const Variant& id : {Variant(1), Variant(3), Variant(2), rtl::Null()}) store->AddRow({id});
    auto* ds = new ril::TNDataSet(vcl::Application);
    ds->SetDataStore(store);
    vcl::NewField<vcl::TLargeintField>(ds, ds, "KFSR_ID");
    auto* masked = vcl::NewField<sor::TNReferenceStringField>(ds, ds, "KFSR_ID_LU");
    auto* plain = vcl::NewField<sor::TNReferenceStringField>(ds, ds, "KFSR_PLAIN_LU");
    for (sor::TNReferenceStringField* f : {masked, plain}) {
        f->SetFieldKind(vcl::fkLookup);
        f->SetKeyFields("KFSR_ID");
        f->SetReferenceName("KFSR");
        f->SetKeyField("ID");
        f->SetResultField("CODE");
        f->OnGetText = &mub2::TCTReferenceGetTextStub::cdsGetTextForReferenceCoordType;
    }
    masked->SetEditMask(mub2::GetCodeMask("KFSR"));
    ASSERT_FALSE(masked->EditMask().empty());
    ds->Open();
    const std::pair<const char*, const char*> shown[] = {
        {"01.02", "0102"}, {"03.05", "0305"}, {"", ""}, {"", ""}};
    for (const auto& [maskedText, plainText] : shown) {
        SCOPED_TRACE(ds->FieldByName("KFSR_ID")->AsString());
        EXPECT_EQ(masked->DisplayText(), maskedText);
        EXPECT_EQ(masked->Text(), maskedText);
        EXPECT_EQ(plain->DisplayText(), plainText);
        ds->Next();
    }

    // The handler replaces the text it is given; a field that is no reference field is refused.
    String text = "given";
    ds->First();
    ds->Next();
    ds->Next();  // KFSR_ID 2: no reference row, Null
    mub2::TCTReferenceGetTextStub::cdsGetTextForReferenceCoordType(masked, text, true);
    EXPECT_EQ(text, "");
    EXPECT_THROW(mub2::TCTReferenceGetTextStub::cdsGetTextForReferenceCoordType(ds->FieldByName("KFSR_ID"),
                                                                                text, true),
                 rtl::Exception);
}

}  // namespace
