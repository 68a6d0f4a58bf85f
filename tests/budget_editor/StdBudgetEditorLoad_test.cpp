// The two steps of a load that stand on their own: the fetched lines copied into the shown store,
// and the documents' amounts merged into them by key.
#include <gtest/gtest.h>

#include <memory>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Load.h"
#include "rtl/SysUtils.h"

namespace {

using mub2::TDocumentsMerge;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

// A store of lines: ID, two key fields (a code and an estimate), the plan amounts and their changes.
std::unique_ptr<ril::TNDataStore> LineStore(const String& Name, bool Changes = true) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName(Name);
    store->AddFieldDef("ID", ril::ndtLargeInt);
    store->AddFieldDef("ESTIMATE_ID", ril::ndtLargeInt);
    store->AddFieldDef("KFSR_CODE", ril::ndtString, 4);
    store->AddCurrencyFieldDef("Q1_AMT", false);
    store->AddCurrencyFieldDef("Q2_AMT", false);
    if (Changes) {
        store->AddCurrencyFieldDef("DQ1_AMT", false);
        store->AddCurrencyFieldDef("DQ2_AMT", false);
    }
    store->Open();
    return store;
}

// A row: ID, estimate, code, then the amounts as text ("" for Null).
void Add(ril::TNDataStore& Store, Int64 Id, const Variant& Estimate, const String& Code,
         std::vector<String> Amounts) {
    ril::TNRowItems items = {Variant(Id), Estimate, Variant(Code)};
    for (const String& a : Amounts) items.push_back(a.empty() ? rtl::Null() : Variant(a));
    items.resize(static_cast<std::size_t>(Store.FieldCount()), rtl::Null());
    Store.AddRow(items);
}

// Each row as "ID EST CODE Q1 Q2 [DQ1 DQ2]", Null as "-".
std::vector<String> Rows(const ril::TNDataStore& Store) {
    std::vector<String> rows;
    for (Integer r = 0; r < Store.RowCount(); ++r) {
        String line;
        for (Integer f = 0; f < Store.FieldCount(); ++f) {
            const String text = Store.GetAsString(r, f);
            line += (f ? " " : "") + (text.empty() ? String("-") : text);
        }
        rows.push_back(line);
    }
    return rows;
}

TDocumentsMerge Merge(bool ChangeMode) {
    TDocumentsMerge merge;
    merge.KeyFields = {"ESTIMATE_ID", "KFSR_CODE"};
    merge.AmtFields =
        ChangeMode ? rtl::TStringDynArray{"DQ1_AMT", "DQ2_AMT"} : rtl::TStringDynArray{"Q1_AMT", "Q2_AMT"};
    merge.ChangeMode = ChangeMode;
    merge.PureAmtName = [](const String& Name) { return rtl::StringReplace(Name, "DQ", "Q", {}); };
    auto next = std::make_shared<Int64>(-100);
    merge.NewID = [next] { return (*next)--; };
    return merge;
}

struct MergeTest : ::testing::Test {
    MergeTest() : Lines(LineStore("strLines")), Docs(LineStore("strDocs")) {
        Add(*Lines, 1, Variant(Int64(2)), "0102", {"100.10", "5", "", ""});
        Add(*Lines, 2, Variant(Int64(2)), "0104", {"7", "", "", ""});
        // A line's amount plus a document's, a document of a key no line has, and another of that key.
        Add(*Docs, 11, Variant(Int64(2)), "0102", {"0.05", "", "", ""});
        Add(*Docs, 12, Variant(Int64(3)), "0702", {"30000", "", "", ""});
        Add(*Docs, 13, Variant(Int64(3)), "0702", {"", "20000", "", ""});
    }
    std::unique_ptr<ril::TNDataStore> Lines;
    std::unique_ptr<ril::TNDataStore> Docs;
};

TEST_F(MergeTest, NormalModeAddsTheAmountsAndDocumentsOfANewKeyMakeOneLine) {
    mub2::MergeDocumentAmounts(*Lines, *Docs, Merge(false));
    EXPECT_EQ(Rows(*Lines), (std::vector<String>{
                                "1 2 0102 100.15 5 - -",  // exactly 100.10 + 0.05
                                "2 2 0104 7 - - -",
                                // The first document made the line, the second was added to it (an
                                // empty amount counting as 0).
                                "-100 3 0702 30000 20000 - -",
                            }));
}

TEST_F(MergeTest, ChangeModeReplacesTheChangeFieldsAndANewLineHasItsAmountsThereOnly) {
    // The new key's first document alone: its amounts go to the change fields.
    {
        auto lines = LineStore("strLines");
        auto docs = LineStore("strDocs");
        Add(*docs, 12, Variant(Int64(3)), "0702", {"30000", "", "7", ""});
        mub2::MergeDocumentAmounts(*lines, *docs, Merge(true));
        EXPECT_EQ(Rows(*lines), (std::vector<String>{"-100 3 0702 - - 30000 -"}))
            << "DQ1_AMT of the document is overwritten by its Q1_AMT";
    }
    Add(*Docs, 14, Variant(Int64(2)), "0104", {"1", "2", "", ""});
    Add(*Docs, 15, Variant(Int64(2)), "0104", {"3", "", "", ""});
    mub2::MergeDocumentAmounts(*Lines, *Docs, Merge(true));
    EXPECT_EQ(Rows(*Lines), (std::vector<String>{
                                "1 2 0102 100.1 5 0.05 -",
                                // The last of two documents of one key wins each change field, an
                                // empty one too: the documents' provider gives one row per key.
                                "2 2 0104 7 - 3 -",
                                "-100 3 0702 - - - 20000",
                            }));
}

TEST_F(MergeTest, KeysCompareInTheLinesTypesAndNullMatchesNull) {
    Docs->Clear();
    Add(*Docs, 21, Variant(String("2")), "0102", {"1", "", "", ""});  // text of an estimate id
    Add(*Docs, 22, rtl::Null(), "0102", {"2", "", "", ""});           // no estimate
    Add(*Docs, 23, rtl::Null(), "0102", {"3", "", "", ""});           // no estimate again
    mub2::MergeDocumentAmounts(*Lines, *Docs, Merge(false));
    EXPECT_EQ(Rows(*Lines),
              (std::vector<String>{"1 2 0102 101.1 5 - -", "2 2 0104 7 - - -", "-100 - 0102 5 0 - -"}));
}

TEST_F(MergeTest, AKeyThatIsNoValueOfTheLinesTypeMatchesNoLineAndCannotBeOne) {
    auto docs = std::make_unique<ril::TNDataStore>();
    docs->SetName("strDocs");
    docs->AddFieldDef("ESTIMATE_ID", ril::ndtString);
    docs->AddFieldDef("KFSR_CODE", ril::ndtString);
    docs->Open();
    docs->AddRow({Variant("x2"), Variant("0102")});
    EXPECT_THROW(mub2::MergeDocumentAmounts(*Lines, *docs, Merge(false)), ril::ENError);
    EXPECT_EQ(Lines->RowCount(), 2);
}

TEST_F(MergeTest, AmountFieldsTheLinesLackArePassedOverAndMissingKeyFieldsRaise) {
    auto plain = LineStore("strPlain", false);
    Add(*plain, 1, Variant(Int64(2)), "0102", {"1", ""});
    mub2::MergeDocumentAmounts(*plain, *Docs, Merge(true));
    EXPECT_EQ(Rows(*plain)[0], "1 2 0102 1 -") << "no change fields: nothing to replace";
    TDocumentsMerge wrong = Merge(false);
    wrong.KeyFields = {"NOSUCH"};
    try {
        mub2::MergeDocumentAmounts(*Lines, *Docs, wrong);
        ADD_FAILURE() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Message(), "Field \"NOSUCH\" was not found in DataStore \"strLines\".");
    }
}

TEST(AppendStoreRowsTest, FieldsGoByNameAndThoseTheSourceLacksAreNull) {
    auto source = LineStore("strBudget", false);
    Add(*source, 1, Variant(Int64(2)), "0102", {"1.5", "2"});
    Add(*source, 2, Variant(Int64(3)), "0104", {"", "4"});
    auto target = LineStore("strLines");
    mub2::AppendStoreRows(*target, *source);
    EXPECT_EQ(Rows(*target), (std::vector<String>{"1 2 0102 1.5 2 - -", "2 3 0104 - 4 - -"}));
}

}  // namespace
