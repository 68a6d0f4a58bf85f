// A profile's coordinates as grid columns: which column, its hint and its width.
#include "Mub2SorPack/core/ApplyProfileToGrid.h"

#include <gtest/gtest.h>

#include "Mub2SorPack/core/ApplyProfile.h"
#include "Mub2SorPack/core/NKBKStringField.h"
#include "sorpack/StdCachedDM.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/DBFields.h"
#include "vcl/Graphics.h"

namespace {

using expensetest::ExpenseModuleTest;
using rtl::Integer;
using rtl::String;

// Serves one profile, GRID, with a coordinate for each way a column gets its width, and gives the
// test an empty grid without a data source. Text is measured at a fixed 8 pixels a character, so
// every expected width can be worked out by hand from the caption and the mask.
class ApplyProfileToGridTest : public ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        // SetTextMeasurer hands back the measurer it replaces; it is kept so that TearDown can put
        // it back.
        FMeasurer = vcl::SetTextMeasurer(std::make_shared<vcl::TFixedPitchMeasurer>(8));
        // The masks decide the sample text a code column is measured with: "99.99" is measured as
        // "00.00", 5 characters or 40 pixels, and "999.99.99" as "000.00.00", 9 characters or 72
        // pixels.
        testkit::ServeCodeTypes(Server(), {{"KFSR", "99.99"}, {"KCSR", "999.99.99"}},
                                rtl::IntToStr(expensetest::cBudget));
        Server().Provider("BUDGET.PROFILE").AddRow({{"NAME", "GRID"}});
        auto& coords = Server().Provider("BUDGET.PROFILECOORDINATE");
        struct TRow {
            const char *Name, *Field, *Type, *Caption, *Width, *Description;
        };
        // WIDTH is "0", empty or a number on purpose. The two code coordinates have no positive
        // width and are measured, the reference with "0" comes out at 200, the check box with an
        // empty width at 20, and NOTE keeps its 77.
        const TRow rows[] = {
            {"KFSR", "KFSR_CODE", "1", "КФСР", "0", "Раздел, подраздел"},
            {"KCSR", "KCSR_CODE", "1", "Целевая статья расходов", "", "Целевая статья"},
            {"FSR", "FINSOURCE_ID", "2", "Источник", "0", "Источник финансирования"},
            {"TARGET", "TARGET_FLAG", "3", "Целевой", "", ""},
            {"NOTE", "NOTE_ID", "0", "Примечание", "77", ""},
        };
        // ORDER runs from 1 to 5 in the order of the rows, so the columns are expected in the
        // order in which the table lists them.
        Integer order = 0;
        for (const TRow& r : rows) {
            SCOPED_TRACE(r.Description);
            coords.AddRow({{"PROFILE_NAME", "GRID"},
                           {"NAME", r.Name},
                           {"FIELD_NAME", r.Field},
                           {"TYPE", r.Type},
                           {"ORDER", rtl::IntToStr(++order)},
                           {"CAPTION", r.Caption},
                           {"WIDTH", r.Width},
                           {"DESCRIPTION", r.Description}});
        }
        // Under the alternative profile ALT the coordinate KCSR is shown by a field of its own,
        // KCSR_ALT. The row is served to all tests here but matters only where ALT is named.
        Server()
            .Provider("BUDGET.ALTERPROFILECOORDINATE")
            .AddRow({{"PROFILE_NAME", "ALT"},
                     {"NAME", "KCSR"},
                     {"COORDINATE_NAME", "KCSR_ALT"},
                     {"LENGTH", "9"}});
        ServeReferences();
        ServeMore();
        // Load comes after the last row is served, ServeMore's included, because the modules take
        // their settings and catalogues from the server's rows.
        Load();
        Grid = vcl::Create<ril::TNDBGrid>(vcl::Application);
    }
    // What a test adds to the server before the modules load.
    virtual void ServeMore() {}

    // The references of the data hints: a section code with its description, financing sources, a
    // grant and a grant investment.
    void ServeReferences() {
        AddRow("KFSR", 1, {{"BUDGET_ID", "77"}, {"CODE", "0102"}, {"DESCRIPTION", "Функционирование главы"}});
        AddRow("FINSOURCE", 4,
               {{"BUDGET_ID", "77"}, {"CODE", "01"}, {"CAPTION", "Средства местного бюджета"}});
        AddRow("FINSOURCE", 5, {{"BUDGET_ID", "77"}, {"CODE", "02"}, {"CAPTION", "Средства области"}});
        // Code "0" and, in the next row, code "000" with blanks around the caption: the hint tests
        // expect the description and the trimmed caption, not these codes.
        AddRow("PURPOSEFULGRANT", 31, {{"BUDGET_ID", "77"}, {"CODE", "0"}, {"DESCRIPTION", "Без цели"}});
        AddRow("GRANTINVESTMENT", 51,
               {{"BUDGET_ID", "77"}, {"CODE", "000"}, {"CAPTION", "  Без кода субсидии  "}});
    }
    // The measurer is shared by the whole process. Left in place, the 8-pixel one would go on
    // measuring for tests that run later.
    void TearDown() override {
        vcl::SetTextMeasurer(FMeasurer);
        ExpenseModuleTest::TearDown();
    }

    // Each column as "field width hint".
    std::vector<String> Columns() const {
        std::vector<String> list;
        for (Integer i = 0; i < Grid->Columns().Count(); ++i) {
            const ril::TNColumn* c = Grid->Column(i);
            // An empty hint leaves a blank at the end of the text, which is why some expected
            // entries, such as "TARGET_FLAG 20 ", end in one.
            list.push_back(c->FieldName() + " " + rtl::IntToStr(c->Width()) + " " + c->Title().Hint());
        }
        return list;
    }

    // Owned by vcl::Application and made anew in each SetUp, after Load.
    ril::TNDBGrid* Grid = nullptr;

private:
    std::shared_ptr<vcl::ITextMeasurer> FMeasurer;
};

// Columns follow the profile's order and show the display field, named with _LU, except for the
// check box. A code column is as wide as the larger of two texts: the mask filled with zeros plus
// 20, or the caption plus 10.
TEST_F(ApplyProfileToGridTest, EachCoordinateGetsItsColumnHintAndWidth) {
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    EXPECT_EQ(Columns(), (std::vector<String>{
                             // "00.00" (40) is wider than "КФСР" (32): the code's width + 20.
                             "KFSR_CODE_LU 60 Раздел, подраздел",
                             // The caption (184) is wider than "000.00.00" (72): its width + 10.
                             "KCSR_CODE_LU 194 Целевая статья",
                             "FINSOURCE_ID_LU 200 Источник финансирования",
                             // A check box shows its data field.
                             "TARGET_FLAG 20 ",
                             "NOTE_ID_LU 77 ",
                         }));
}

// Goes through the whole chain: store fields, data set fields over that store, data source, grid.
// The order matters, since the profile can be applied to a store only while it is closed, and the
// columns take their titles from the fields found in the data set.
TEST_F(ApplyProfileToGridTest, OverTheProfilesDataSetTheTitlesShowTheCoordinatesCaptions) {
    auto* store = vcl::Create<ril::TNDataStore>(vcl::Application);
    mub2::ApplyProfileToDataStoreFields(store, "GRID", "", "", "", ril::ndtLargeInt, 0, "");
    auto* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
    ds->SetDataStore(store);
    mub2::ApplyProfileToDataSet(ds, "GRID", "Код ", true, "", "");
    auto* source = vcl::Create<vcl::TDataSource>(vcl::Application);
    source->SetDataSet(ds);
    Grid->SetDataSource(source);
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    std::vector<String> titles;
    for (Integer i = 0; i < Grid->Columns().Count(); ++i) {
        const ril::TNColumn* c = Grid->Column(i);
        // A column whose name matches no field of the data set would have a null Field, and its
        // title would then not come from the field's label.
        ASSERT_NE(c->Field(), nullptr) << c->FieldName();
        titles.push_back(c->Title().Caption());
    }
    // The display fields carry the label prefix; a check box's column shows its data field's label.
    EXPECT_EQ(titles, (std::vector<String>{"Код КФСР", "Код Целевая статья расходов", "Код Источник",
                                           "Целевой", "Код Примечание"}));
}

// The same coordinate as in the first test, but a title that may wrap needs room for its longest
// word only. The mask text now wins, so the width is 72 + 20 = 92 where the whole caption on one
// line gave 184 + 10 = 194.
TEST_F(ApplyProfileToGridTest, MultiLineTitlesMeasureTheLongestWordOfTheCaption) {
    Grid->SetUseMultiTitle(true);
    // The last argument is the list of fields to show; it names the data field, while the column
    // made for it shows the display field KCSR_CODE_LU.
    mub2::ApplyProfileToGrid(*Grid, "GRID", "KCSR_CODE");
    // "расходов" (64) is narrower than "000.00.00" (72).
    EXPECT_EQ(Columns(), (std::vector<String>{"KCSR_CODE_LU 92 Целевая статья"}));
}

// Columns are recognised by field name, so forms may apply a profile to a grid repeatedly. Without
// that the second call would leave ten columns.
TEST_F(ApplyProfileToGridTest, AColumnThatIsThereAlreadyIsNotAddedAgain) {
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    EXPECT_EQ(Grid->Columns().Count(), 5);
}

// The list of visible fields holds names with the prefix already on them. The regular KCSR_CODE is
// not in the list and gets no column. KCSR_ALT is shown directly, without a _LU field, yet has the
// coordinate's hint and the width of its caption, 184 + 10.
TEST_F(ApplyProfileToGridTest, AnAlternativeCoordinateShowsItsOwnFieldWithThePrefix) {
    mub2::ApplyAlterProfileToGrid(*Grid, "GRID", "ALT", "P_KFSR_CODE;P_KCSR_ALT", "P_");
    EXPECT_EQ(Columns(),
              (std::vector<String>{"P_KFSR_CODE_LU 60 Раздел, подраздел", "P_KCSR_ALT 194 Целевая статья"}));
}

// ---- Measuring in the column's font ----

// Each character is as wide as the font's size in points.
class TFontSizeMeasurer : public vcl::ITextMeasurer {
public:
    Integer TextWidth(const vcl::TFont& Font, const String& Text) const override {
        // Length has to count characters and not bytes: the 23 characters of the Cyrillic caption
        // are expected to give 230 at size 10.
        return Font.Size() * rtl::Length(Text);
    }
    Integer TextHeight(const vcl::TFont& Font, const String&) const override { return Font.Size(); }
};

// The widths would stay 60 and 194 if the fixture's fixed measurer were asked or the font ignored.
// With 10 pixels a character they become 50 + 20 = 70 for the mask text and 230 + 10 = 240 for the
// caption.
TEST_F(ApplyProfileToGridTest, WidthsAreMeasuredInTheColumnsFont) {
    // Replaces the fixture's measurer for the one application below and is taken out again before
    // the checks; TearDown then restores the measurer from before the fixture.
    const auto saved = vcl::SetTextMeasurer(std::make_shared<TFontSizeMeasurer>());
    // The size is set before the profile is applied, because the columns are measured at that
    // moment.
    Grid->Font().SetSize(10);
    mub2::ApplyProfileToGrid(*Grid, "GRID", "KFSR_CODE;KCSR_CODE");
    vcl::SetTextMeasurer(saved);
    // "00.00" 50 against "КФСР" 40; "000.00.00" 90 against the caption's 23 characters, 230.
    EXPECT_EQ(Columns(),
              (std::vector<String>{"KFSR_CODE_LU 70 Раздел, подраздел", "KCSR_CODE_LU 240 Целевая статья"}));
}

// ---- The hook chain ----

TEST_F(ApplyProfileToGridTest, EachApplicationAddsAHookAndTheOlderHandlerRunsFirst) {
    // Counted before the profile is applied, so that the difference afterwards shows the hooks
    // alone.
    const Integer components = Grid->ComponentCount();
    std::vector<String> calls;
    // Set before the profile is applied: a hook takes over the handler it finds on the grid and
    // calls it first. The handler answers one text only and leaves others alone, so the test can
    // follow both ways through the chain.
    Grid->OnDataHintShow = [&](ehlib::TDBGridEh*, vcl::TPoint, ehlib::TGridCoord, vcl::TPoint,
                               ehlib::TColumnEh*, ehlib::TDBGridEhDataHintParams& Params, bool& Processed) {
        calls.push_back("form");
        if (Params.HintStr == "свой") {
            Params.HintStr = "подсказка формы";
            Processed = true;
        }
    };
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    // Two applications leave two hooks as components of the grid, although the second one adds no
    // column.
    EXPECT_EQ(Grid->ComponentCount(), components + 2);
    EXPECT_EQ(Grid->Columns().Count(), 5);

    // The older handler first; the profile's hint only when it did not answer.
    ehlib::TDBGridEhDataHintParams params;
    bool processed = false;
    params.HintStr = "свой";
    // The event is called directly, with no column. The form's handler answers this text without
    // looking at the column. It has run once although two hooks stand in front of it.
    Grid->OnDataHintShow(Grid, {}, {}, {}, nullptr, params, processed);
    EXPECT_EQ(calls, (std::vector<String>{"form"}));
    EXPECT_TRUE(processed);
    EXPECT_EQ(params.HintStr, "подсказка формы");
    // A column without a field gets no hint from the profile module either.
    calls.clear();
    // Text and flag are set again, since the first call changed both through their references.
    params.HintStr = "другой";
    processed = false;
    // The grid has no data source here, so column 0 has no field for the profile module to look
    // up.
    Grid->OnDataHintShow(Grid, {}, {}, {}, Grid->Column(0), params, processed);
    EXPECT_EQ(calls, (std::vector<String>{"form"}));
    EXPECT_FALSE(processed);
    EXPECT_EQ(params.HintStr, "другой");
}

// ---- Data hints ----

// Lines over the hint's references: each field a column 10 pixels wide, rows 20 high.
class ProfileDataHintTest : public ApplyProfileToGridTest {
protected:
    // Makes the lines data set with the fields (64-bit when their name ends in _ID or is
    // DISABLED_CHECKS) and one record of the values, and a column per field and a KFSR_CODE_LU code
    // field.
    void Lines(const std::vector<String>& Fields, const std::vector<String>& Values) {
        // Collects the names that are to be 64-bit fields. The size is tested first because
        // compare() with a start of size - 3 would be out of range for a shorter name; a field
        // called just "_ID" stays text.
        std::vector<String> integers;
        for (const String& f : Fields)
            if ((f.size() > 3 && f.compare(f.size() - 3, 3, "_ID") == 0) || f == "DISABLED_CHECKS")
                integers.push_back(f);
        ril::TNDataStore* store = testkit::NewStore(vcl::Application, Fields, {Values}, integers);
        DataSet = vcl::Create<ril::TNDataSet>(vcl::Application);
        DataSet->SetDataStore(store);
        // Gives the data set a field for each store field. It has to come before the lookup below,
        // which asks the data set whether KFSR_CODE is there.
        sor::AddStoreFields(*DataSet, vcl::Application);
        if (DataSet->FindField("KFSR_CODE")) {
            // The display field is calculated from KFSR_CODE through the code KFSR. It is added
            // after the store's fields, so its column stands last.
            auto* code = vcl::Create<mub2::TNKBKStringField>(DataSet);
            code->SetCodeName("KFSR");
            code->SetKeyFields("KFSR_CODE");
            code->SetFieldKind(vcl::fkLookup);
            vcl::SetupNewField(code, DataSet, "KFSR_CODE_LU");
        }
        auto* source = vcl::Create<vcl::TDataSource>(vcl::Application);
        source->SetDataSet(DataSet);
        Grid->SetDataSource(source);
        // Wide enough for a hundred columns of 10 pixels, so no test column falls outside the
        // visible part, where a hint could not be asked for by position.
        Grid->SetBounds(0, 0, 1000, 100);
        Grid->SetDefaultRowHeight(20);
        // Column i covers the pixels from 10 * i to 10 * i + 9, which HintOf relies on to find the
        // column's middle.
        for (Integer i = 0; i < DataSet->FieldCount(); ++i)
            Grid->AddColumn(DataSet->Fields()[i]->FieldName()).SetWidth(10);
        DataSet->Open();
        // The grid owns the hook, so nothing here deletes it. It is made last and picks up
        // whatever handler the grid has by then; a test with its own handler must therefore set it
        // before calling Lines.
        new mub2::TGridHook(Grid);
    }
    // The hint over the column of the field in the first record.
    String HintOf(const String& Field) {
        // x is the middle of column i: for column 3 it is 35, between 30 and 39. y is 25, which
        // lies below the title row of 20 pixels and so in the first record.
        for (Integer i = 0; i < Grid->Columns().Count(); ++i)
            if (Grid->Column(i)->FieldName() == Field) return Grid->DataHint(10 * i + 5, 25);
        // A missing column must fail by itself, because the empty text returned next is a valid
        // expected hint elsewhere.
        ADD_FAILURE() << "no column " << Field;
        return String();
    }

    // Null until Lines has been called.
    ril::TNDataSet* DataSet = nullptr;
};

TEST_F(ProfileDataHintTest, CodesReferencesAndChecksShowTheirCaptions) {
    // Names and values go together by position. The ids 4, 5, 31 and 51 exist in the references
    // served by the fixture; 99 has no row and so shows what happens to an id that is not found.
    Lines({"KFSR_CODE", "FSR_ID", "FSR_CODE", "FSR_CODE_LU", "OLD_FSR_ID", "PURPOSEFULGRANT_ID",
           "PURPOSEFULGRANT_CODE_LU", "GRANTINVESTMENT_ID", "INDUSTRYCODE_ID", "DISABLED_CHECKS", "NOTE"},
          {"0102", "4", "01", "01 Средства", "5", "31", "0", "51", "99", "3", "Примечание"});
    const struct {
        const char* Name;
        const char* Field;
        const char* Hint;
    } cases[] = {
        {"a code field shows its code's description", "KFSR_CODE_LU", "Функционирование главы"},
        {"a plain KFSR_CODE is no financing source: the cell's text", "KFSR_CODE", "0102"},
        {"the financing source's id", "FSR_ID", "Средства местного бюджета"},
        {"its code field reads the id field", "FSR_CODE", "Средства местного бюджета"},
        {"a display field reads its data field's id", "FSR_CODE_LU", "Средства местного бюджета"},
        {"a prefixed id", "OLD_FSR_ID", "Средства области"},
        {"a grant's code display field reads the grant's id", "PURPOSEFULGRANT_CODE_LU", "Без цели"},
        {"a grant investment's caption without its blanks", "GRANTINVESTMENT_ID", "Без кода субсидии"},
        {"no such industry code: the cell's text", "INDUSTRYCODE_ID", "99"},
        {"the expense checks, without the limit documents", "DISABLED_CHECKS", "Договоры по лимитам"},
        {"no reference: the cell's text", "NOTE", "Примечание"},
    };
    for (const auto& c : cases) {
        // All cases ask the same record, so the trace is needed to tell which field failed.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(HintOf(c.Field), c.Hint);
    }
}

// Covers the cases with nothing to look up. The grid's own hint is the cell's text: empty for the
// empty code, "22-101" and "02" where only a code and no id field is in the data set.
TEST_F(ProfileDataHintTest, AnEmptyCodeOrAMissingIdFieldGivesTheGridsOwnHint) {
    Lines({"KFSR_CODE", "PURPOSEFULGRANT_CODE", "FSI_CODE", "DISABLED_CHECKS"}, {"", "22-101", "02", "6"});
    EXPECT_EQ(HintOf("KFSR_CODE_LU"), "");
    // No PURPOSEFULGRANT_ID nor FSI_ID to read the id from, and no error.
    EXPECT_EQ(HintOf("PURPOSEFULGRANT_CODE"), "22-101");
    EXPECT_EQ(HintOf("FSI_CODE"), "02");
    // Without a financing-source field the checks have no tables.
    EXPECT_EQ(HintOf("DISABLED_CHECKS"), "6");
}

TEST_F(ProfileDataHintTest, TheFormsOwnHandlerRunsBeforeTheProfilesAndMayAnswerForIt) {
    std::vector<String> seen;
    // Assigned before Lines, whose hook chains to it. It notes the hint text on entry, then
    // answers for one column and leaves the other to the profile module.
    Grid->OnDataHintShow = [&](ehlib::TDBGridEh*, vcl::TPoint, ehlib::TGridCoord, vcl::TPoint,
                               ehlib::TColumnEh* Column, ehlib::TDBGridEhDataHintParams& Params,
                               bool& Processed) {
        seen.push_back(Params.HintStr);
        if (Column->FieldName() == "OLD_FSR_ID") {
            Params.HintStr = "источник прежней строки";
            Processed = true;
        }
    };
    Lines({"FSR_ID", "OLD_FSR_ID"}, {"4", "5"});
    EXPECT_EQ(HintOf("FSR_ID"), "Средства местного бюджета");
    EXPECT_EQ(HintOf("OLD_FSR_ID"), "источник прежней строки");
    // The form's handler saw the grid's own hint, before the profile module gave its own.
    EXPECT_EQ(seen, (std::vector<String>{"4", "5"}));
}

// FSD_ID is empty in the record, so it is the presence of the field and not its value that makes
// these income and source lines.
TEST_F(ProfileDataHintTest, TheChecksOfIncomeAndSourceLines) {
    Lines({"FSD_ID", "DISABLED_CHECKS"}, {"", "2"});
    EXPECT_EQ(HintOf("DISABLED_CHECKS"), "Кассовый план над ассигнованиями (доходы)");
}

// The setting has to be on the server before Load, which runs in SetUp. A line in the test's body
// would come too late, so the test has a fixture of its own.
class ProfileDataHintLimDocTest : public ProfileDataHintTest {
protected:
    void ServeMore() override { SysParam("limdoc.controls.enabled", "1"); }
};

// The same value 3 gave one line without the limit documents. With them it gives two, joined by CR
// LF.
TEST_F(ProfileDataHintLimDocTest, TheExpenseChecksWithTheLimitDocuments) {
    Lines({"FSR_ID", "DISABLED_CHECKS"}, {"4", "3"});
    EXPECT_EQ(HintOf("DISABLED_CHECKS"), "Кассовый прогноз по лимитам\r\nДоговоры по лимитам");
}

// ---- Extra fields ----

TEST_F(ApplyProfileToGridTest, AnExtraFieldGetsItsFieldStoreFieldAndColumnOnce) {
    auto* store = vcl::Create<ril::TNDataStore>(vcl::Application);
    store->SetName("strDoc");
    auto* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
    ds->SetDataStore(store);
    // One case for each kind of field. IsClass checks the class of the data set's field, StoreSize
    // the size in the store: the 40 passed to every call is kept for texts and becomes 0 for the
    // other types.
    const struct {
        const char* Name;
        ril::TNDataType Type;
        bool (*IsClass)(const vcl::TField*);
        Integer FieldSize, StoreSize;
    } cases[] = {
        {"TEXT_F", ril::ndtString,
         [](const vcl::TField* f) { return dynamic_cast<const vcl::TWideStringField*>(f) != nullptr; }, 40,
         40},
        {"LONG_F", ril::ndtInteger,
         [](const vcl::TField* f) { return dynamic_cast<const vcl::TLargeintField*>(f) != nullptr; }, 0, 0},
        {"ID_F", ril::ndtLargeInt,
         [](const vcl::TField* f) { return dynamic_cast<const vcl::TLargeintField*>(f) != nullptr; }, 0, 0},
        {"SUM_F", ril::ndtCurrency,
         [](const vcl::TField* f) {
             // A plain currency field is wanted, so a TBCDField must not pass even if it also
             // answers to the first cast.
             return dynamic_cast<const vcl::TCurrencyField*>(f) != nullptr &&
                    dynamic_cast<const vcl::TBCDField*>(f) == nullptr;
         },
         0, 0},
        {"BCD_F", ril::ndtBCD,
         [](const vcl::TField* f) { return dynamic_cast<const vcl::TBCDField*>(f) != nullptr; }, 0, 0},
        {"BIN_F", ril::ndtBinary,
         [](const vcl::TField* f) { return dynamic_cast<const vcl::TBlobField*>(f) != nullptr; }, 0, 0},
        {"ODD_F", static_cast<ril::TNDataType>(42),
         [](const vcl::TField* f) { return dynamic_cast<const vcl::TWideStringField*>(f) != nullptr; }, 40,
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same store, data set and grid serve all cases, so fields and columns pile up, one of
        // each per round. The counts after the loop depend on that.
        mub2::ApplyFieldToGrid(store, ds, *Grid, c.Name, String("Поле ") + c.Name, c.Type, 40, true);
        const vcl::TField* field = ds->FindField(c.Name);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(c.IsClass(field));
        EXPECT_EQ(field->FieldKind(), vcl::fkData);
        const ril::TNFieldDef* def = store->FieldDefs().Find(c.Name);
        ASSERT_NE(def, nullptr);
        // Type 42 is not a known one: it is expected in the store in its normalised form, while
        // the data set gets a text field for it.
        EXPECT_EQ(def->DataType(), ril::NormalizeDataType(c.Type));
        EXPECT_EQ(def->Size(), c.StoreSize);
        EXPECT_TRUE(def->Utilized());
        EXPECT_FALSE(def->FetchRequired());
        EXPECT_FALSE(def->Required());
        const ril::TNColumn* column = Grid->ColumnByNameWithoutException(c.Name);
        ASSERT_NE(column, nullptr);
        EXPECT_TRUE(column->Visible());
        EXPECT_EQ(column->Title().Caption(), String("Поле ") + c.Name);
    }
    // A second time adds nothing and raises nothing.
    const Integer columns = Grid->Columns().Count();
    // Name and type are as before, but the title differs and the last argument asks for a hidden
    // column. The column found under that name stays visible, so a repeated call does not rewrite
    // what is there.
    mub2::ApplyFieldToGrid(store, ds, *Grid, "TEXT_F", "Другое", ril::ndtString, 40, false);
    EXPECT_EQ(Grid->Columns().Count(), columns);
    // One number fits columns, data set fields and store fields, since all three started empty and
    // each of the seven cases added one to each.
    EXPECT_EQ(ds->FieldCount(), columns);
    EXPECT_EQ(store->FieldDefs().Count(), columns);
    EXPECT_TRUE(Grid->ColumnByNameWithoutException("TEXT_F")->Visible());
}

// The three signature fields are added together, with their columns hidden. Both Visible and
// ColumnVisible are checked, as is the size of 1000 in the data set and in the store.
TEST_F(ApplyProfileToGridTest, TheSignatureColumnsAreHiddenTextsOfAThousand) {
    auto* store = vcl::Create<ril::TNDataStore>(vcl::Application);
    auto* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
    ds->SetDataStore(store);
    mub2::ApplySignFieldsToGrid(store, ds, *Grid);
    const struct {
        const char* Field;
        const char* Title;
    } signs[] = {
        {"SIGN_ROLES", "Роли ЭП"},
        {"SIGN_FIOS", "Субъекты сертификатов"},
        {"SIGN_ASSIGNEES", "Уполномоченные представители (ЭП)"},
    };
    // Stops the test here if a column is missing, before the loop asks for one by index.
    ASSERT_EQ(Grid->Columns().Count(), 3);
    for (Integer i = 0; i < 3; ++i) {
        SCOPED_TRACE(signs[i].Field);
        const ril::TNColumn* column = Grid->Column(i);
        EXPECT_EQ(column->FieldName(), signs[i].Field);
        EXPECT_EQ(column->Title().Caption(), signs[i].Title);
        EXPECT_FALSE(column->Visible());
        EXPECT_FALSE(column->ColumnVisible());
        EXPECT_EQ(ds->FieldByName(signs[i].Field)->Size(), 1000);
        EXPECT_EQ(store->FieldDefs().Find(signs[i].Field)->Size(), 1000);
        EXPECT_EQ(store->FieldDefs().Find(signs[i].Field)->DataType(), ril::ndtString);
    }
    // Opened only at the end: once the store is active a further field raises an assertion, so
    // nothing can be added after this line.
    store->Open();
    EXPECT_THROW(mub2::ApplyFieldToGrid(store, ds, *Grid, "MORE", "Ещё", ril::ndtString, 10, true),
                 rtl::EAssertionFailed);
}

// Worked through: "Код (цели)" parts into "Код" of 3 and "цели" of 4 characters, and the longer
// wins; in "abc/def-gh" two words have 3 and the first is taken. The row from a to p puts a
// different delimiter between each two letters: if one of them did not part words, a longer piece
// such as "a.b" would win over "a".
TEST(LongestCaptionWordTest, WordsPartAtTheDelimitersAndTheFirstOfEqualLengthWins) {
    const struct {
        const char* Caption;
        const char* Word;
    } cases[] = {
        {"", ""},
        {"КЦСР", "КЦСР"},
        {"Код (цели)", "цели"},
        {"abc/def-gh", "abc"},
        {"a.b,c:d;e'f|g\\h/i-j#k*l(m)n`o+p", "a"},
        {"Вид расходов", "расходов"},
        {" -- ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(mub2::LongestCaptionWord(c.Caption), c.Word);
    }
}

}  // namespace
