// The rows that the save task hands to SetSaveLineParams, read from their store, against the ROW
// element of the same row; and the remembered field positions of the save, against the store's own
// answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

#include "Mub2SorPack/budget_editor/FieldPositions.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Save.h"
#include "rtl/DateUtils.h"

namespace {

using rtl::Integer;
using rtl::String;

// One row of every kind of field an amount or an id may be kept in.
std::unique_ptr<ril::TNDataStore> Row() {
    // The order of the definitions fixes the field indexes, from ID at 0 and Q1_AMT at 1 to
    // KVR_CODE at 7. The values further down have to be added in the same order.
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("strLines");
    store->AddFieldDef("ID", ril::ndtLargeInt);
    store->AddCurrencyFieldDef("Q1_AMT", false);
    store->AddCurrencyFieldDef("Q2_AMT", false);  // null
    store->AddFieldDef("Q3_AMT", ril::ndtBCD);
    // Two text fields for Amount: "12.25" reads as a number, while "x1" does not and has to give
    // zero instead of an error.
    store->AddFieldDef("TEXT_AMT", ril::ndtString, 20);
    store->AddFieldDef("BAD_AMT", ril::ndtString, 20);
    store->AddFieldDef("INT_AMT", ril::ndtInteger);
    store->AddFieldDef("KVR_CODE", ril::ndtString, 20);
    store->AddFieldDef("CHANGED", ril::ndtDateTime);
    store->AddFieldDef("IMAGE", ril::ndtBinary);
    store->Open();
    ril::TNRowItems items;
    items.emplace_back(rtl::Int64(-7));
    items.emplace_back(rtl::StrToCurr("1250.5"));
    items.push_back(rtl::Null());
    // One unit of the last of Currency's four decimals, and negative, so a loss in the conversion
    // to text or back would show.
    items.emplace_back(rtl::StrToCurr("-0.0001"));
    items.emplace_back(String("12.25"));
    items.emplace_back(String("x1"));
    items.emplace_back(rtl::Int64(40));
    // These characters must be escaped in XML. The text read from the store has to equal the
    // attribute's value and not its escaped form.
    items.emplace_back(String("<&\"244"));
    items.push_back(rtl::VarFromDateTime(rtl::EncodeDate(2024, 3, 15)));
    items.emplace_back(String("\x01\x02bytes", 7));
    store->AddRow(items);
    return store;
}

TEST(SaveLineRowTest, FieldsReadFromTheStoreAreTheRowElementsTexts) {
    const auto store = Row();
    xml::TXMLDocument doc;
    // One set of positions is shared by all the reads of the row. It is declared before the row,
    // which is given it at construction.
    mub2::TFieldPositions positions;
    const mub2::TSaveLineRow row(doc, *store, 0, positions);
    // A row made without a store stands for a line that has no such row: its texts are empty and
    // its amounts zero.
    const mub2::TSaveLineRow none(doc);
    // The store writes this element itself, which makes it the measure for the texts that the row
    // reads field by field.
    xml::TXMLElement element = doc.CreateElement("ROW");
    store->GetXMLRowLocal(0, element);
    // Twice over, so that the remembered positions answer the second time.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* name : {"ID", "Q1_AMT", "Q2_AMT", "Q3_AMT", "TEXT_AMT", "BAD_AMT", "INT_AMT",
                                 "KVR_CODE", "CHANGED", "IMAGE", "q1_amt", "NO_SUCH"}) {
            SCOPED_TRACE(name);
            // XML attribute names are case-sensitive, so q1_amt asks for something the element
            // does not hold under that spelling. The row has to give the same answer as the
            // element, and likewise for NO_SUCH.
            EXPECT_EQ(row.Text(name), element.GetAttribute(name));
            // The expected amount is the element's text converted with zero as the default, so a
            // text that is no number, such as the "x1" of BAD_AMT, counts as zero.
            EXPECT_EQ(row.Amount(name), rtl::StrToCurrDef(element.GetAttribute(name), rtl::Currency()));
            EXPECT_EQ(none.Text(name), "");
            EXPECT_EQ(none.Amount(name), rtl::Currency());
        }
    // The loop compares two ways of reading with each other. These fixed values make sure that
    // both are not wrong in the same way.
    EXPECT_EQ(row.Amount("Q1_AMT"), rtl::StrToCurr("1250.5"));
    EXPECT_EQ(row.Amount("TEXT_AMT"), rtl::StrToCurr("12.25"));
    EXPECT_TRUE(row.Exists());
    EXPECT_FALSE(none.Exists());
    EXPECT_EQ(row.Element().XML(), element.XML());
    EXPECT_EQ(row.Element(), row.Element()) << "made once";
    // Even without a row there is an element, an empty ROW, so a caller may use Element without
    // asking Exists first.
    EXPECT_EQ(none.Element().XML(), "<ROW/>");
}

TEST(FieldPositionsTest, AnswersAreTheStoresWhateverTheStoreAndTheNames) {
    const auto first = Row();
    // KVR_CODE is at 0 here and at 7 in the first store. A position remembered by name alone,
    // without regard to the store, would be wrong after the switch.
    ril::TNDataStore other;  // the same names in another order, and one more
    other.SetName("BackUp");
    for (const char* name : {"KVR_CODE", "EXTRA", "Q2_AMT", "ID", "Q1_AMT"})
        other.AddFieldDef(name, ril::ndtString, 20);
    other.Open();
    mub2::TFieldPositions positions;
    const char* const names[] = {"ID", "Q1_AMT", "Q2_AMT", "KVR_CODE", "kvr_code", "EXTRA", "NO_SUCH", ""};
    // The sequence covers a change of store, the way back, the same store twice running and one
    // more change, all with the same remembered positions.
    for (const ril::TNDataStore* store : {first.get(), &other, first.get(), first.get(), &other})
        for (const char* name : names) {
            SCOPED_TRACE(store->Name() + "." + name);
            EXPECT_EQ(positions.Of(*store, name), store->GetFieldIndex(name));
            const Integer exact = store->GetFieldIndex(name);
            // ExactOf accepts an index only if the field is spelled exactly as asked. For kvr_code
            // the answer is -1, whatever GetFieldIndex says.
            EXPECT_EQ(positions.ExactOf(*store, name),
                      exact >= 0 && store->FieldDefs()[exact].Name() == name ? exact : -1);
        }
    // Past the names it keeps, it still answers.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(positions.Of(*first, "N" + rtl::IntToStr(i)), -1);
    EXPECT_EQ(positions.Of(*first, "Q1_AMT"), 1);
}

// Which lines each mode sends, compared with their backup copies: plans for anything but a forecast
// amount, forecasts for a forecast amount, both for a line without a backup copy.
TEST(SaveTaskLinesTest, EachModeSendsTheLinesWhoseChangeConcernsIt) {
    const auto make = [](const char* Name) {
        auto store = std::make_unique<ril::TNDataStore>();
        store->SetName(Name);
        store->AddFieldDef("ID", ril::ndtLargeInt);
        store->AddFieldDef("KVR_CODE", ril::ndtString, 20);
        store->AddCurrencyFieldDef("Q1_AMT", false);
        store->AddCurrencyFieldDef("PLAN_AMT1", false);
        // ID is what pairs a line with its backup copy, and both stores get an index on it.
        store->IndexDefs().Add("ID");
        store->Open();
        return store;
    };
    const auto add = [](ril::TNDataStore& Store, rtl::Int64 Id, const char* Kvr, const char* Q1,
                        const char* Plan) {
        // The items follow the field order of make. An empty text leaves the amount null, which is
        // not the same as an amount of zero.
        ril::TNRowItems items{rtl::Variant(Id), rtl::Variant(String(Kvr)), rtl::Null(), rtl::Null()};
        if (*Q1) items[2] = rtl::Variant(rtl::StrToCurr(Q1));
        if (*Plan) items[3] = rtl::Variant(rtl::StrToCurr(Plan));
        Store.AddRow(items);
    };
    const auto lines = make("strLines");
    const auto backUp = make("BackUp");
    // Case 1 equals its copy and is sent in neither mode. Case 2 changes PLAN_AMT1 and concerns
    // forecasts; case 3 changes Q1_AMT and case 4 the code, and both concern plans. Case 5 writes
    // 5 as 5.0000, which is the same amount and so no change.
    struct TCase {
        rtl::Int64 Id;
        const char *Kvr, *Q1, *Plan;  // now; the backup copy: "121", "5", "7"
    } const cases[] = {{1, "121", "5", "7"},
                       {2, "121", "5", "8"},
                       {3, "121", "6", "7"},
                       {4, "129", "5", "7"},
                       {5, "121", "5.0000", "7"}};
    for (const TCase& c : cases) {
        add(*lines, c.Id, c.Kvr, c.Q1, c.Plan);
        add(*backUp, c.Id, "121", "5", "7");
    }
    // Its amounts are null, and it is still expected in both modes: having no copy is enough for a
    // line to be sent.
    add(*lines, 6, "121", "", "");  // no backup copy: new
    rtl::TStringList amounts;
    for (const auto& [mode, amount, expected] :
         {std::tuple{mub2::semPlans, "Q1_AMT", "3 4 6+"}, std::tuple{mub2::semProgs, "PLAN_AMT1", "2 6+"}}) {
        SCOPED_TRACE(amount);
        amounts.SetCommaText(amount);
        xml::TXMLDocument doc;
        const xml::TXMLElement container = doc.CreateElement("LINES");
        String sent;
        // The task is given plain pointers to the stores and to the amounts, which have to live
        // until AppendSaveTaskLines returns.
        mub2::TSaveTaskLines task;
        task.Lines = lines.get();
        task.BackUp = backUp.get();
        task.Mode = mode;
        task.LineNode = "LINE";
        task.AmtFields = &amounts;
        task.IsDeleted = [](const String&) { return false; };
        task.WriteRow = [&](Integer Row, const xml::TXMLElement& Element) {
            Element.SetAttribute("ID", lines->GetAsString(Row, 0));
        };
        // Notes the lines offered, in their order, with a plus after a new one. For plans this
        // gives "3 4 6+". It returns true for each of them, and each is then expected in the
        // container.
        task.LineParams = [&](mub2::TStdEditMode, const mub2::TSaveLineRow&, const mub2::TSaveLineRow& NewRow,
                              const xml::TXMLElement&, bool NewLine, bool) {
            sent += (sent.empty() ? "" : " ") + NewRow.Text("ID") + (NewLine ? "+" : "");
            return true;
        };
        mub2::AppendSaveTaskLines(doc, container, task);
        EXPECT_EQ(sent, expected);
        // The ids are separated by single spaces, so their number is the spaces plus one: "3 4 6+"
        // has two spaces and stands for three elements.
        EXPECT_EQ(container.ChildElements().size(),
                  static_cast<std::size_t>(std::count(expected, expected + std::strlen(expected), ' ') + 1));
    }
}

// The wire form of a line element, for amount names whose deltas are names taken away and for
// the others: each amount's plain and change attributes go, then its delta is set.
TEST(SaveLineDeltasTest, DeltasAndTakenNamesInTheirOrderWhateverTheNames) {
    ril::TNDataStore store;
    store.SetName("strLines");
    store.AddFieldDef("ID", ril::ndtLargeInt);
    for (const char* amount : {"QX", "Q1_AMT", "PLAN_AMT1", "Q2_AMT"})
        store.AddCurrencyFieldDef(amount, false);
    store.Open();
    // Row 0 is the line before the change and row 1 the line after it, with the amounts in field
    // order: QX stays 3, Q1_AMT goes from 5 to 8, PLAN_AMT1 from 1 to 0.5 and Q2_AMT from 7 to
    // 7.25.
    for (const char* amounts : {"3,5,1,7", "3,8,0.5,7.25"}) {
        rtl::TStringList values;
        values.SetCommaText(amounts);
        // Row 0 gets the ID 10 and row 1 the ID 11. The BUDGETLINE_ID of 10 in the forecasts is
        // thus the ID of the former row.
        ril::TNRowItems items{rtl::Variant(rtl::Int64(store.RowCount() + 10))};
        for (Integer i = 0; i < values.Count(); ++i) items.emplace_back(rtl::StrToCurr(values[i]));
        store.AddRow(items);
    }
    // Apart is false when a delta's name is also the name of an amount attribute to be removed. QX
    // has itself as its plan delta, and Q1_AMT itself as its forecast delta, so there a delta must
    // not be set and then taken away again.
    struct TCase {
        const char* Name;
        mub2::TStdEditMode Mode;
        const char* Amounts;
        bool Apart;
        const char* Expected;
    } const cases[] = {
        {"plans", mub2::semPlans, "Q1_AMT,Q2_AMT", true,
         "<L K=\"1\" QX=\"3\" PLAN_AMT1=\"0.5\" Q1_DELTA=\"3\" Q2_DELTA=\"0.25\"/>"},
        {"a plain delta name", mub2::semPlans, "QX,Q1_AMT", false,
         "<L K=\"1\" PLAN_AMT1=\"0.5\" Q2_AMT=\"7.25\" QX=\"0\" Q1_DELTA=\"3\"/>"},
        {"forecasts", mub2::semProgs, "PLAN_AMT1", true,
         "<L K=\"1\" QX=\"3\" Q1_AMT=\"8\" Q2_AMT=\"7.25\" BUDGETLINE_ID=\"10\" DELTA_AMT1=\"-0.5\" "
         "BUDGCARRY_ID=\"1\"/>"},
        {"forecasts of plan amounts", mub2::semProgs, "Q1_AMT,PLAN_AMT1", false,
         "<L K=\"1\" QX=\"3\" Q2_AMT=\"7.25\" BUDGETLINE_ID=\"10\" Q1_AMT=\"3\" BUDGCARRY_ID=\"1\" "
         "DELTA_AMT1=\"-0.5\"/>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        rtl::TStringList amounts;
        amounts.SetCommaText(c.Amounts);
        mub2::TSaveAmountNames names;
        // The names here are pure already, so the function returns them unchanged.
        names.Of(amounts, [](const String& Name) { return Name; });
        EXPECT_EQ(names.Apart(c.Mode == mub2::semPlans), c.Apart);
        xml::TXMLDocument doc;
        mub2::TFieldPositions positions;
        const xml::TXMLElement line = doc.CreateElement("L");
        line.SetAttribute("K", "1");
        // The line starts with the new values of all four amounts. Those in the case's list must
        // disappear or be replaced, and the others must stay.
        for (const char* field : {"QX", "Q1_AMT", "PLAN_AMT1", "Q2_AMT"})
            line.SetAttribute(field, store.GetAsString(1, store.GetFieldIndex(field)));
        // The former row comes first and the new one second, since a delta is new minus former: 8
        // - 5 gives the Q1_DELTA of 3, and 0.5 - 1 gives the DELTA_AMT1 of -0.5.
        ASSERT_TRUE(mub2::SetSaveLineDeltas(c.Mode, mub2::TSaveLineRow(doc, store, 0, positions),
                                            mub2::TSaveLineRow(doc, store, 1, positions), line, false, false,
                                            names));
        // The comparison is of the whole text, so the order of the attributes counts too. In the
        // second case QX moves from its old place to the end, as a delta of 3 - 3, and is written
        // although it is 0.
        EXPECT_EQ(line.XML(), c.Expected);
    }
}

TEST(SaveAmountNamesTest, NamesOfEachAmountAskedOncePerListOfAmounts) {
    mub2::TSaveAmountNames names;
    std::vector<String> asked;
    // Takes a leading D off and records each name asked for, so the number of calls shows when the
    // names were worked out again.
    const auto pure = [&](const String& Name) {
        asked.push_back(Name);
        return Name.substr(0, 1) == "D" ? Name.substr(1) : Name;
    };
    rtl::TStringList amounts;
    amounts.SetCommaText("Q1_AMT,DQ2_AMT,PLAN_AMT3,DPLAN_AMT4,M_AMT_AMT,OTHER");
    const auto& first = names.Of(amounts, pure).Items();
    ASSERT_EQ(first.size(), 6u);
    // The columns are Field, Pure, Change, PlanDelta and ProgDelta. Change is D before the pure
    // name. PlanDelta turns the first _AMT into _DELTA, so M_AMT_AMT gives M_DELTA_AMT. ProgDelta
    // turns PLAN_AMT3 into DELTA_AMT3 and leaves names without PLAN_ as they are, and OTHER has
    // nothing to replace.
    const char* const expected[][5] = {{"Q1_AMT", "Q1_AMT", "DQ1_AMT", "Q1_DELTA", "Q1_AMT"},
                                       {"DQ2_AMT", "Q2_AMT", "DQ2_AMT", "Q2_DELTA", "Q2_AMT"},
                                       {"PLAN_AMT3", "PLAN_AMT3", "DPLAN_AMT3", "PLAN_DELTA3", "DELTA_AMT3"},
                                       {"DPLAN_AMT4", "PLAN_AMT4", "DPLAN_AMT4", "PLAN_DELTA4", "DELTA_AMT4"},
                                       {"M_AMT_AMT", "M_AMT_AMT", "DM_AMT_AMT", "M_DELTA_AMT", "M_AMT_AMT"},
                                       {"OTHER", "OTHER", "DOTHER", "OTHER", "OTHER"}};
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        EXPECT_EQ(first[i].Field, expected[i][0]);
        EXPECT_EQ(first[i].Pure, expected[i][1]);
        EXPECT_EQ(first[i].Change, expected[i][2]);
        EXPECT_EQ(first[i].PlanDelta, expected[i][3]);
        EXPECT_EQ(first[i].ProgDelta, expected[i][4]);
    }
    names.Of(amounts, pure);
    EXPECT_EQ(asked.size(), 6u) << "the same amounts: the names kept";
    // The list is as long as before and differs only in its last name, so comparing the number of
    // amounts or the first names would not notice the change.
    amounts.SetCommaText("Q1_AMT,DQ2_AMT,PLAN_AMT3,DPLAN_AMT4,M_AMT_AMT,Q4_AMT");
    EXPECT_EQ(names.Of(amounts, pure).Items().back().PlanDelta, "Q4_DELTA");
    amounts.SetCommaText("Q1_AMT");
    EXPECT_EQ(names.Of(amounts, pure).Items().size(), 1u);
    // Six names for the first list, none for its repetition, six for the changed list and one for
    // the last make 13.
    EXPECT_EQ(asked.size(), 13u) << "other amounts: all asked again";
}

}  // namespace
