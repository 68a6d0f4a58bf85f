// The defaults of a document line's financing source, purposeful grant, industry code and grant
// investment, on a data set and on an XML element, and the renaming of grant fields.
#include "Mub2SorPack/core/DefaultSources.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"

namespace {

using namespace expensetest;

// The rows added in SetUp all carry BUDGET_ID 77, so a lookup for this budget finds no default
// among them.
constexpr Int64 cOtherBudget = 78;

// The order here is a contract: Line, Element and both forms of Values work by position, and so do
// the expected lists in the tests. A field added in the middle shifts those lists, while
// cEmptyLine only follows the size.
const std::vector<String> cLineFields = {"FSR_ID",
                                         "FSD_ID",
                                         "OLD_FSD_ID",
                                         "FSI_ID",
                                         "PURPOSEFULGRANT_ID",
                                         "PURPOSEFULGRANTD_ID",
                                         "PURPOSEFULGRANTI_ID",
                                         "INDUSTRYCODE_ID",
                                         "GRANTINVESTMENT_ID"};

// SetUp only adds rows; a test then calls Load before it uses the routines. An option needed from
// the start goes through SysParam before Load, a later change through SetSysParam. The sources 4
// and 6 and the ids 31, 41 and 51 differ from one another, so a wrong value in a field shows which
// lookup produced it.
class DefaultSourcesTest : public ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        AddRow("CODETYPE", 1, {{"NAME", "INDUSTRYCODE"}, {"TREE_MASK", "$AAA"}, {"BUDGET_ID", "77"}});
        AddRow("CODETYPE", 2, {{"NAME", "GRANTINVESTMENT"}, {"TREE_MASK", "$AAA"}, {"BUDGET_ID", "77"}});
        // The estimate 11 has the financing source 4, the estimate 12 none.
        AddRow("ESTIMATE", 11, {{"BUDGET_ID", "77"}, {"CAPTION", "Смета"}, {"FINSOURCE_ID", "4"}});
        AddRow("ESTIMATE", 12, {{"BUDGET_ID", "77"}, {"CAPTION", "Смета без источника"}});
        AddRow("KDT", 21, {{"BUDGET_ID", "77"}, {"CODE", "01"}, {"FINSOURCE_ID", "6"}});
        // The default grant 31 of budget 77; budget 78 has none.
        AddRow("PURPOSEFULGRANT", 30, {{"BUDGET_ID", "77"}, {"CODE", "22-101"}});
        // Row 30 of the same budget comes first and has the lower id, so an answer of 31 shows
        // that the default is not simply the first grant found.
        AddRow("PURPOSEFULGRANT", 31, {{"BUDGET_ID", "77"}, {"CODE", "0"}});
        AddRow("INDUSTRYCODE", 41, {{"BUDGET_ID", "77"}, {"CODE", "000"}});
        AddRow("GRANTINVESTMENT", 51,
               {{"BUDGET_ID", "77"}, {"CODE", "000"}, {"ORG_ID", "0"}, {"FTYPE", "3"}});
    }

    // A document line in a data set: one record with these values of cLineFields ("" empty).
    ril::TNDataSet* Line(const std::vector<String>& Values) {
        // The data set and its store belong to Owner, so a test uses the bare pointer without
        // deleting it, and repeated calls give independent lines.
        auto* ds = new ril::TNDataSet(Owner.get());
        ds->SetDataStore(testkit::NewStore(Owner.get(), cLineFields, {Values}, {}));
        ds->Open();
        return ds;
    }
    std::vector<String> Values(vcl::TDataSet* DataSet) const {
        std::vector<String> values;
        for (const String& f : cLineFields) values.push_back(DataSet->FieldByName(f)->AsString());
        return values;
    }
    // A document line as an element: the attributes of Values that are not empty.
    xml::TXMLElement Element(const std::vector<String>& Values) {
        // The new element stays under the shared Lines, next to those of earlier cases. The const
        // is on the handle only; attributes can still be written through it.
        const xml::TXMLElement line = Lines.AppendElement("LINE");
        // Values must have at least as many entries as cLineFields, since it is indexed by the
        // field's position. Skipping empty texts produces a line where the attribute is absent,
        // which differs from one holding "" or "0".
        for (std::size_t i = 0; i < cLineFields.size(); ++i)
            if (!Values[i].empty()) line.SetAttribute(cLineFields[i], Values[i]);
        return line;
    }
    static std::vector<String> Values(const xml::TXMLElement& Line) {
        std::vector<String> values;
        for (const String& f : cLineFields) values.push_back(Line.GetAttribute(f));
        return values;
    }

    // Every side's routines over the line.
    template <class TLine>
    static void FillEverySide(const TLine& Line, Int64 Estimate) {
        // The arguments choose the target field: an estimate id fills FSR_ID, a code with a prefix
        // fills the prefix plus FSD_ID, and no argument fills FSI_ID. With "OLD_" the target is
        // OLD_FSD_ID.
        mub2::SetDefaultFinSource(Line, Estimate);
        mub2::SetDefaultFinSource(Line, "01", "");
        mub2::SetDefaultFinSource(Line, "01", "OLD_");
        mub2::SetDefaultFinSource(Line);
        // The three grant calls take no budget and go by the current one, unlike the two calls
        // after them, which are given cBudget.
        mub2::SetDefaultExpPurposefulGrant(Line);
        mub2::SetDefaultIncPurposefulGrant(Line);
        mub2::SetDefaultSrcPurposefulGrant(Line);
        mub2::SetDefaultIndustryCode(Line, "INDUSTRYCODE_ID", cBudget);
        mub2::SetDefaultGrantInvestment(Line, "GRANTINVESTMENT_ID", cBudget);
    }

    // Destroyed with the fixture object, which is after TearDown has run.
    std::unique_ptr<vcl::TComponent> Owner = std::make_unique<vcl::TComponent>(nullptr);
    xml::TXMLDocument Document;
    // Built from Document, so it must stay declared after it.
    xml::TXMLElement Lines = Document.AppendChild(Document.CreateElement("LINES"));
};

// Takes its size from cLineFields, which is initialized first only because it stands higher in
// this same file.
const std::vector<String> cEmptyLine(cLineFields.size());

TEST_F(DefaultSourcesTest, EverySideFillsItsEmptyFieldsOnADataSetAndOnAnElement) {
    SysParam("budget.finsource.setdefault", "1");
    Load();
    // FSR_ID of the estimate, FSD_ID (with and without prefix) of the KDT code, FSI_ID 1; the
    // grants of the current budget; the industry code and grant investment of budget 77.
    const std::vector<String> filled = {"4", "6", "6", "1", "31", "31", "31", "41", "51"};
    ril::TNDataSet* ds = Line(cEmptyLine);
    FillEverySide(ds, 11);
    EXPECT_EQ(Values(ds), filled);
    // Line only opens the data set, so this state shows that the routines began the edit
    // themselves and left the posting to the caller.
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    const xml::TXMLElement line = Element(cEmptyLine);
    FillEverySide(line, 11);
    EXPECT_EQ(Values(line), filled);

    // An estimate the expense module has not cached, or one without a source, gives 0.
    for (const Int64 estimate : {Int64(12), Int64(99)}) {
        SCOPED_TRACE(estimate);
        const xml::TXMLElement other = Element(cEmptyLine);
        mub2::SetDefaultFinSource(other, estimate);
        // The attribute was absent before the call, so a "0" is really written here. A later call
        // would still treat it as empty.
        EXPECT_EQ(other.GetAttribute("FSR_ID"), "0");
    }
}

TEST_F(DefaultSourcesTest, OnlyAnEmptyValueIsReplaced) {
    SysParam("budget.finsource.setdefault", "1");
    Load();
    // A value counts as empty when it does not read as a non-zero integer. -2147483649 is one
    // below the 32-bit minimum, so it survives only if the value is read as a wider integer.
    const struct {
        const char* Name;
        const char* Value;
        const char* After;
    } cases[] = {
        {"zero", "0", "4"},    {"empty", "", "4"},       {"no number", "abc", "4"},
        {"blanks", "  ", "4"}, {"a source", "12", "12"}, {"a negative id", "-2147483649", "-2147483649"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const xml::TXMLElement line = Lines.AppendElement("LINE");
        line.SetAttribute("FSR_ID", c.Value);
        line.SetAttribute("PURPOSEFULGRANT_ID", c.Value);
        mub2::SetDefaultFinSource(line, 11);
        mub2::SetDefaultExpPurposefulGrant(line);
        EXPECT_EQ(line.GetAttribute("FSR_ID"), c.After);
        // After is written for FSR_ID, where "4" marks a replacement; the grant's replacement is
        // 31. So "abc" becomes 4 and 31, while "12" stays 12 in both fields.
        EXPECT_EQ(line.GetAttribute("PURPOSEFULGRANT_ID"), String(c.After) == "4" ? "31" : c.After);
    }
}

TEST_F(DefaultSourcesTest, WithoutTheOptionNoFinancingSourceIsWrittenButTheRestIs) {
    Load();
    // Unset, then set to what is not "1".
    for (const char* option : {"", "0", "yes"}) {
        SCOPED_TRACE(option);
        // The first pass leaves the parameter unset, which is a different case from setting it to
        // an empty text.
        if (*option) SetSysParam("budget.finsource.setdefault", option);
        EXPECT_FALSE(mub2::FinSourceOption());
        ril::TNDataSet* ds = Line(cEmptyLine);
        FillEverySide(ds, 11);
        // The source fields stay "", not "0": with the option off nothing is written, whereas an
        // estimate without a source writes "0".
        EXPECT_EQ(Values(ds), (std::vector<String>{"", "", "", "", "31", "31", "31", "41", "51"}));
    }
    // The answer changes after Load and after earlier calls, so it is not fixed by the first
    // reading.
    SetSysParam("budget.finsource.setdefault", "1");
    EXPECT_TRUE(mub2::FinSourceOption());
}

TEST_F(DefaultSourcesTest, AGetterIsAskedOnlyForAnEmptyField) {
    Load();
    // Budget 78 has no defaults: a filled field asks nothing, an empty one raises and keeps its value.
    const struct {
        const char* Name;
        // This exact signature selects the XML element overload of each routine; the data set
        // overload is called separately at the end.
        void (*Fill)(const xml::TXMLElement&, const String&, Int64);
        const char* Field;
        const char* Message;
    } cases[] = {
        {"grant", mub2::SetDefaultPurposefulGrant, "PURPOSEFULGRANT_ID",
         "Нет Кода цели по умолчанию для бюджета ID=78"},
        {"industry code", mub2::SetDefaultIndustryCode, "INDUSTRYCODE_ID",
         "Нет Отраслевого кода по умолчанию для бюджета ID=78"},
        {"grant investment", mub2::SetDefaultGrantInvestment, "GRANTINVESTMENT_ID",
         "Нет Кода субсидии по умолчанию для бюджета ID=78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const xml::TXMLElement filled = Lines.AppendElement("LINE");
        filled.SetAttribute(c.Field, "7");
        // Asking for a default of this budget would raise, so returning normally proves that the
        // getter was not consulted.
        c.Fill(filled, c.Field, cOtherBudget);
        EXPECT_EQ(filled.GetAttribute(c.Field), "7");
        const xml::TXMLElement empty = Lines.AppendElement("LINE");
        empty.SetAttribute(c.Field, "0");
        try {
            c.Fill(empty, c.Field, cOtherBudget);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // The lookup fails before anything is written, so the line keeps its "0".
        EXPECT_EQ(empty.GetAttribute(c.Field), "0");
    }
    // The data-set form the same way.
    ril::TNDataSet* ds = Line(cEmptyLine);
    EXPECT_THROW(mub2::SetDefaultPurposefulGrant(ds, "PURPOSEFULGRANT_ID", cOtherBudget), rtl::Exception);
    EXPECT_EQ(ds->FieldByName("PURPOSEFULGRANT_ID")->AsString(), "");
}

TEST_F(DefaultSourcesTest, AGetterAnswersOneValueForEveryNameAndTakesNothing) {
    Load();
    mub2::TPurposefulGrantGetter grant(cBudget);
    mub2::TIndustryCodeGetter industry(cBudget);
    mub2::TGrantInvestmentGetter investment(cBudget);
    // The option is not set in this test, yet both source getters answer 4 and 6: the option holds
    // back the setters, not the getters.
    mub2::TFinSourceGetter source(11);
    mub2::TIncFinSourceGetter incomeSource("01");
    const struct {
        const char* Name;
        mub2::TAbstractValueAccessor* Getter;
        const char* Value;
    } cases[] = {
        {"grant", &grant, "31"},
        {"industry code", &industry, "41"},
        {"grant investment", &investment, "51"},
        {"estimate", &source, "4"},
        {"KDT code", &incomeSource, "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* name : {"", "FSR_ID", "ANYTHING"}) EXPECT_EQ(c.Getter->GetValue(name), c.Value);
        // The written value is dropped, and the next read gives the looked-up one again.
        c.Getter->SetValue("FSR_ID", "99");
        EXPECT_EQ(c.Getter->GetValue("FSR_ID"), c.Value);
    }
}

// Needs no fixture, since these routines work on the given text alone.
TEST(DefaultSourcesNames, RenamingAGrantEntry) {
    const struct {
        const char* Name;
        const char* List;
        const char* Old;
        const char* New;
        const char* After;
    } cases[] = {
        {"renamed and moved to the end", "A=1,PURPOSEFULGRANT_ID=5,B=2", "PURPOSEFULGRANT_ID",
         "PURPOSEFULGRANTD_ID", "A=1,B=2,PURPOSEFULGRANTD_ID=5"},
        {"the same name moves the entry", "PURPOSEFULGRANT_ID=5,B=2", "PURPOSEFULGRANT_ID",
         "PURPOSEFULGRANT_ID", "B=2,PURPOSEFULGRANT_ID=5"},
        {"only the first of two", "G=1,G=2", "G", "H", "G=2,H=1"},
        {"no such entry", "A=1", "G", "H", "A=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        rtl::TStringList list;
        list.SetCommaText(c.List);
        // The first matching entry is taken out and its value appended under the new name.
        // "G=1,G=2" loses G=1 and gains H=1 at the end, giving "G=2,H=1"; without a match nothing
        // is appended.
        mub2::ReplacePurposefulGrantInList(list, c.Old, c.New);
        EXPECT_EQ(list.CommaText(), c.After);
    }
    EXPECT_EQ(mub2::ReplaceIncPurposefulGrantName("A=1", "PURPOSEFULGRANT_ID"), "A=1");
    // Unlike the list routine, this one replaces text wherever it occurs: PG changes as a name,
    // inside OLD_PG and as a value, and the entries keep their places.
    EXPECT_EQ(mub2::ReplaceIncPurposefulGrantName("PG=1,OLD_PG=PG", "PG"),
              "PURPOSEFULGRANTD_ID=1,OLD_PURPOSEFULGRANTD_ID=PURPOSEFULGRANTD_ID");
    // The match is case-sensitive, so "pg" stays.
    EXPECT_EQ(mub2::ReplaceSrcPurposefulGrantName("pg=1,PG=2", "PG"), "pg=1,PURPOSEFULGRANTI_ID=2");
    // An empty name to look for leaves the text as it is.
    EXPECT_EQ(mub2::ReplaceSrcPurposefulGrantName("PG=2", ""), "PG=2");
}

}  // namespace
