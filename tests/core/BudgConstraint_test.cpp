/*
 * Tests of the budget check tables and of the code that turns 64-bit masks of checks into text,
 * tree images, checked boxes and back. Throughout, a check's Order is its bit in a mask, and the
 * number shown to the user is Order + 1 in two digits. The first tests pin the tables, since the
 * later ones count on their sizes, row positions and Orders. In the tree, each check has a mask of
 * its own whose bits are estimate kinds, while in the check-list box one mask covers the whole
 * table. Both fixtures build a form and one control per test, and the tests compare what the
 * control shows with what the helper reads back.
 */
#include "Mub2SorPack/core/BudgConstraint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "mub_lib_rt/StringValueList.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace {

using mub2::TBudgConstraintRec;
using mub2::TBudgConstraintRecs;
using rtl::Int64;
using rtl::Integer;
using rtl::String;

// Builds a mask from bit numbers, so Bits({0, 5}) is 1 + 32 = 33. Numbers must lie in 0..63,
// because a shift by 64 or more is undefined. The work is done on an unsigned value so that bit 63
// can be set too; the cast then makes the result negative.
Int64 Bits(std::initializer_list<int> Numbers) {
    std::uint64_t m = 0;
    for (int n : Numbers) m |= std::uint64_t{1} << n;
    return static_cast<Int64>(m);
}

// The lowest Int64 has bit 63 set and no other, so this equals Bits({63}). As a number it is
// negative, which is what the text functions are tested against.
constexpr Int64 cBit63 = std::numeric_limits<Int64>::min();

// ---- The tables ----

TEST(BudgConstraintTables, SizesAndBitsOfTheTables) {
    // Later tests use these sizes as literals: Items(23) is the last of 24 checks, 51 and 32 are
    // box counts. Adding a row to a table means updating those places as well.
    EXPECT_EQ(mub2::BudgConstraints.size(), 24u);
    EXPECT_EQ(mub2::LimDocsConstraints.size(), 8u);
    EXPECT_EQ(mub2::SrcBudgConstraints.size(), 5u);
    EXPECT_EQ(mub2::IncBudgConstraints.size(), 4u);
    EXPECT_EQ(mub2::PurposefulGrantConstraints.size(), 8u);
    EXPECT_EQ(mub2::PurposefulGrantLimConstraints.size(), 1u);
    EXPECT_EQ(mub2::AuBuBudgConstraints.size(), 51u);
    EXPECT_EQ(mub2::RecKBK.size(), 8u);

    // The two expense tables share out the bits 0..31, each once, and every check has its key.
    std::multiset<Integer> orders;
    // A set drops repeats, so a size of 32 at the end proves that no two of the 24 + 8 rows share
    // a name. The Orders go into a multiset instead, where a repeat stays visible as a count of 2.
    std::set<String> names;
    for (TBudgConstraintRecs t :
         {TBudgConstraintRecs(mub2::BudgConstraints), TBudgConstraintRecs(mub2::LimDocsConstraints)}) {
        for (const TBudgConstraintRec& c : t) {
            orders.insert(c.Order);
            EXPECT_TRUE(rtl::StartsStr("budget.check_", c.Name)) << c.Name;
            names.insert(c.Name);
        }
    }
    EXPECT_EQ(orders.size(), 32u);
    // With 32 entries in total and one for each number 0..31, there is neither a gap nor a bit
    // claimed by both tables. The hidden-checks tests below depend on this, as a bit must belong
    // to one table at most.
    for (Integer n = 0; n < 32; ++n) EXPECT_EQ(orders.count(n), 1u) << n;
    EXPECT_EQ(names.size(), 32u);

    // The institutions' checks: 1..13, then 18..55, in row order; no table shown by number has keys.
    std::vector<Integer> expected;
    for (Integer n = 1; n <= 13; ++n) expected.push_back(n);
    // 13 Orders and then 38 more make the 51 rows. The jump from 13 to 18 means that bits 0 and
    // 14..17 belong to no check in this table.
    for (Integer n = 18; n <= 55; ++n) expected.push_back(n);
    std::vector<Integer> aubu;
    for (const TBudgConstraintRec& c : mub2::AuBuBudgConstraints) aubu.push_back(c.Order);
    EXPECT_EQ(aubu, expected);
    for (TBudgConstraintRecs t :
         {TBudgConstraintRecs(mub2::SrcBudgConstraints), TBudgConstraintRecs(mub2::IncBudgConstraints),
          TBudgConstraintRecs(mub2::PurposefulGrantConstraints),
          TBudgConstraintRecs(mub2::PurposefulGrantLimConstraints),
          TBudgConstraintRecs(mub2::AuBuBudgConstraints)}) {
        // Empty names are equal to one another, so a table like this with several rows cannot go
        // into TBudgConstraintList, which refuses duplicates; DuplicateNamesAreRefused relies on
        // it.
        for (const TBudgConstraintRec& c : t) EXPECT_EQ(c.Name, "") << c.Caption;
    }
}

TEST(BudgConstraintTables, RowsAsTheyStand) {
    // One sampled row of a table. Row and Order are kept apart because they drift: row 14 of the
    // institutions' table has Order 18.
    struct TRow {
        TBudgConstraintRecs Table;
        std::size_t Row;  // 1-based
        Integer Order;
        const char* Name;
        const char* Caption;
    };
    const TRow rows[] = {
        {mub2::BudgConstraints, 1, 1, "budget.check_contract_assign", "Договоры по лимитам"},
        {mub2::BudgConstraints, 5, 9, "budget.check_finance_assign", "ПОФ по лимитам"},
        {mub2::BudgConstraints, 10, 15, "budget.check_expense_assign_without_obl",
         "Расходные документы по лимитам (без БО)"},
        {mub2::BudgConstraints, 16, 22, "budget.check_exp_cash_future_negate",
         "Неотрицательность кассового плана расходы буд. пер."},
        {mub2::BudgConstraints, 21, 28, "budget.check_negate_assign_without_obl",
         "Неотрицательность сумм \"Подтверждено лимитов без БО\""},
        {mub2::BudgConstraints, 24, 31, "budget.check_bo_productplan",
         "Принятые обязательства по плану закупок"},
        {mub2::LimDocsConstraints, 1, 0, "budget.check_limit_assign", "Кассовый прогноз по лимитам"},
        {mub2::LimDocsConstraints, 6, 13, "budget.check_negate_future_limit",
         "Неотрицательность кассового прогноза буд. периодов"},
        {mub2::LimDocsConstraints, 8, 27, "budget.check_limit_exp_cash",
         "Кассовый прогноз по кассовому плану"},
        {mub2::SrcBudgConstraints, 1, 2, "", "Кассовый план над ассигнованиями (источники)"},
        {mub2::SrcBudgConstraints, 5, 6, "", "Кассовый прогноз по кассовому плану (источники)"},
        {mub2::IncBudgConstraints, 4, 4, "", "Неотрицательность кассового плана буд. периода по доходам"},
        {mub2::PurposefulGrantConstraints, 4, 3, "", "Перечислено по зачислено"},
        {mub2::PurposefulGrantConstraints, 5, 5, "", "Исключение дефицита бюджетных назначений"},
        {mub2::PurposefulGrantConstraints, 7, 7, "", "ПОФ на ЛБО по 14 л/с ГРБС/РБС"},
        {mub2::PurposefulGrantLimConstraints, 1, 4, "", "Кассовый прогноз по зачислено"},
        {mub2::AuBuBudgConstraints, 1, 1, "", "Неотрицательность плановых показателей поступлений"},
        {mub2::AuBuBudgConstraints, 13, 13, "",
         "Плановые показатели ЦС прошлых лет, разрешенных к использованию, по плановым остаткам"},
        {mub2::AuBuBudgConstraints, 14, 18, "", "Неотрицательность остатка средств на лицевом счете"},
        {mub2::AuBuBudgConstraints, 24, 28, "",
         "9.1 Выплаты по плановым выплатам без учета резерва увеличения плановых выплат и уменьшения выплат"},
        {mub2::AuBuBudgConstraints, 40, 44, "", "35 КВР: План закупок по плановым выплатам"},
        {mub2::AuBuBudgConstraints, 45, 49, "",
         "25 КВР: Кассовые заявки по плановым выплатам по целевым субсидиям"},
        {mub2::AuBuBudgConstraints, 46, 50, "", "26 КВР: Выплаты по кассовым заявкам "},
        {mub2::AuBuBudgConstraints, 47, 51, "",
         "27 КВР: Неотрицательность восстановления показателей кассовых заявок "},
        {mub2::AuBuBudgConstraints, 51, 55, "",
         "22.1 КВР: Обязательства по плановым выплатам по целевым субсидиям без учета резерва увеличения "
         "плановых выплат по субсидиям и уменьшения обязательств"},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        // Row counts from 1 and the table from 0, hence the subtraction.
        const TBudgConstraintRec& c = r.Table[r.Row - 1];
        EXPECT_EQ(c.Order, r.Order) << r.Caption;
        EXPECT_EQ(c.Name, r.Name) << r.Caption;
        EXPECT_EQ(c.Caption, r.Caption) << r.Order;
    }
    // Only the two captions above end with a blank.
    for (const TBudgConstraintRec& c : mub2::AuBuBudgConstraints) {
        // The emptiness test must come first, as back() on an empty string is undefined.
        const bool blank = !c.Caption.empty() && c.Caption.back() == ' ';
        EXPECT_EQ(blank, c.Order == 50 || c.Order == 51) << c.Caption;
    }
}

TEST(BudgConstraintTables, ClassificationCodesWithLabels) {
    const char* const names[] = {"KADM", "KFSR", "KCSR", "KVR", "KES", "KDF", "KDE", "KDR"};
    const char* const captions[] = {"КВСР", "КФСР", "КЦСР", "КВР", "КОСГУ", "Доп ФК", "Доп ЭК", "Доп КР"};
    for (Integer i = 0; i < 8; ++i) {
        // Here Order is simply the index of the row, starting at 0, and the names carry no
        // "budget.check_" prefix.
        EXPECT_EQ(mub2::RecKBK[i].Order, i);
        EXPECT_EQ(mub2::RecKBK[i].Name, names[i]);
        EXPECT_EQ(mub2::RecKBK[i].Caption, captions[i]);
    }
}

// ---- Masks as text ----

TEST(FindConstraint, NumberOrCaptionOfTheCheck) {
    // ShowCaption picks between the caption and the number. The number is Order + 1 padded to two
    // digits: Order 9 gives "10", Order 1 gives "02". An Order the table lacks gives an empty
    // string in both forms, as with 0 in BudgConstraints, 14 in the gap of the institutions'
    // table, a negative Order, or an empty table.
    struct TCase {
        Integer Order;
        TBudgConstraintRecs Table;
        bool ShowCaption;
        const char* Expected;
    };
    const TCase cases[] = {
        {9, mub2::BudgConstraints, false, "10"},
        {9, mub2::BudgConstraints, true, "ПОФ по лимитам"},
        {1, mub2::BudgConstraints, false, "02"},
        {31, mub2::BudgConstraints, false, "32"},
        {0, mub2::BudgConstraints, false, ""},
        {0, mub2::LimDocsConstraints, false, "01"},
        {55, mub2::AuBuBudgConstraints, false, "56"},
        {14, mub2::AuBuBudgConstraints, true, ""},
        {1, {}, false, ""},
        {-1, mub2::BudgConstraints, false, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(mub2::FindConstraint(c.Order, c.Table, c.ShowCaption), c.Expected)
            << c.Order << " " << c.ShowCaption;
}

TEST(DisabledChecksString, NumbersOfTheMasksChecks) {
    // C1 is searched for each set bit and C2 only when UseC2 is true; a bit found in neither adds
    // no text and no separator. With Bits({0, 5}), bit 0 belongs to LimDocsConstraints and bit 5
    // to BudgConstraints, so the result is "01;06" with both tables and "06" with the first alone.
    // A mask that is zero or negative gives an empty string, so bit 62 is the highest that can be
    // read.
    struct TCase {
        const char* What;
        Int64 Mask;
        TBudgConstraintRecs C1, C2;
        bool UseC2;
        const char* Expected;
    };
    const TBudgConstraintRecs budg = mub2::BudgConstraints, lim = mub2::LimDocsConstraints;
    const TCase cases[] = {
        {"bit 0 is found in the second table", Bits({0, 5}), budg, lim, true, "01;06"},
        {"without the second table bit 0 is passed over", Bits({0, 5}), budg, lim, false, "06"},
        {"in bit order", Bits({31, 1, 13, 6}), budg, lim, true, "02;07;14;32"},
        {"zero", 0, budg, lim, true, ""},
        {"negative", -2, budg, lim, true, ""},
        {"bit 63 hides every other bit", cBit63 | Bits({1, 5}), budg, lim, true, ""},
        {"bit 62 is still read", Bits({1, 62}), budg, lim, true, "02"},
        {"bits of neither table", Bits({32, 40}), budg, lim, true, ""},
        {"the second table fills in", Bits({1, 5}), mub2::IncBudgConstraints, mub2::SrcBudgConstraints, true,
         "02;06"},
        {"institutions' checks", Bits({1, 40, 55}), mub2::AuBuBudgConstraints, {}, false, "02;41;56"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(mub2::DisabledChecksString(c.Mask, c.C1, c.C2, c.UseC2, false, ";"), c.Expected) << c.What;
    }

    // The short form: one table, numbers, ";".
    EXPECT_EQ(mub2::DisabledChecksString(Bits({0}), budg), "");
    // Bit 0 is passed over because the short form has no second table, and the result does not
    // begin with a stray separator.
    EXPECT_EQ(mub2::DisabledChecksString(Bits({0, 1, 5}), budg), "02;06");
    // Captions with a separator of the caller's.
    EXPECT_EQ(mub2::DisabledChecksString(Bits({1, 5}), budg, {}, false, true, " | "),
              "Договоры по лимитам | Расходные документы по лимитам");
}

// The hint is the same walk over the mask with captions in place of numbers and CR LF between
// them.
TEST(DisabledChecksHint, CaptionsOneALine) {
    const TBudgConstraintRecs budg = mub2::BudgConstraints, lim = mub2::LimDocsConstraints;
    // Lines follow the bits, not the tables: the caption for bit 0 comes first although it is from
    // the second table.
    EXPECT_EQ(mub2::DisabledChecksHint(Bits({0, 1, 5}), budg, lim, true),
              "Кассовый прогноз по лимитам\r\nДоговоры по лимитам\r\nРасходные документы по лимитам");
    // Never ends (nor begins) with a line break, whatever bits are passed over.
    EXPECT_EQ(mub2::DisabledChecksHint(Bits({0, 1, 40}), budg), "Договоры по лимитам");
    // Both bits are unknown to this table, so the hint is empty and holds no line breaks.
    EXPECT_EQ(mub2::DisabledChecksHint(Bits({0, 40}), budg), "");
    // Bit 27 is a limit-documents check and bit 28 an expense check, so neighbouring lines may
    // come from different tables.
    EXPECT_EQ(mub2::DisabledChecksHint(Bits({27, 28}), budg, lim, true),
              "Кассовый прогноз по кассовому плану\r\n"
              "Неотрицательность сумм \"Подтверждено лимитов без БО\"");
    // Bit 63 makes the mask negative, and that empties the hint even though bit 1 has a caption.
    EXPECT_EQ(mub2::DisabledChecksHint(cBit63 | Bits({1}), budg), "");
    // A bit that both tables know is the first table's.
    EXPECT_EQ(
        mub2::DisabledChecksHint(Bits({2, 5}), mub2::IncBudgConstraints, mub2::SrcBudgConstraints, true),
        "Неотрицательность ассигнований (БН по доходам)\r\n"
        "Неотрицательность кассового плана буд. периода по источникам");
}

// ---- The tree of checks and estimate kinds ----

struct BudgConstraintTree : ::testing::Test {
    // The form owns the tree view, as VCL components are freed by their owner, so the fixture
    // deletes nothing. The form is built without an owner and dies with the fixture.
    BudgConstraintTree() : Form(nullptr), Tree(new vcl::TTreeView(&Form)) { Tree->SetParent(&Form); }
    // Image indexes of the check's node and its kinds: "16:16,18,16".
    static String Images(const mub2::TBudgConstraint& C) {
        // The check's own image stands before the colon and its kinds' images after it in node
        // order. A check without kinds gives just "18:".
        String s = rtl::IntToStr(C.SetupNode()->ImageIndex()) + ":";
        for (Integer i = 0; i < C.SetupNode()->Count(); ++i)
            s += (i ? "," : "") + rtl::IntToStr(C.SetupNode()->Item(i)->ImageIndex());
        return s;
    }
    // Must stay declared before the control: members are built in declaration order, and the
    // control is created with this form as its owner.
    vcl::TForm Form;
    vcl::TTreeView* Tree;
};

TEST_F(BudgConstraintTree, ANodePerCheckAndUnderEachAKindPerEstimateKind) {
    mub2::TBudgConstraintList list(*Tree, mub2::BudgConstraints);
    list.AddEstKind(1, "Бюджетная смета");
    list.AddEstKind(3, "План ФХД");
    ASSERT_EQ(list.Count(), 24);
    // AddEstKind on the list adds the kind under every check, so each check accounts for three
    // nodes: its own and two kinds.
    ASSERT_EQ(Tree->Items().Count(), 24 * 3);
    const vcl::TTreeNode* first = Tree->Items().GetFirstNode();
    EXPECT_EQ(first->Text(), "02. Договоры по лимитам");
    EXPECT_EQ(first->Count(), 2);
    EXPECT_EQ(first->Item(0)->Text(), "Бюджетная смета");
    // The ID is read back from the node itself, so it need not match the position: the second
    // child has ID 3.
    EXPECT_EQ(mub2::TBudgConstraint::EstKindID(first->Item(0)), 1);
    EXPECT_EQ(mub2::TBudgConstraint::EstKindID(first->Item(1)), 3);
    const mub2::TBudgConstraint* last = list.Items(23);
    EXPECT_EQ(last->SetupNode()->Text(), "32. Принятые обязательства по плану закупок");
    EXPECT_EQ(last->Name(), "budget.check_bo_productplan");
    EXPECT_EQ(last->Caption(), "Принятые обязательства по плану закупок");
    EXPECT_EQ(list.FindConstraint("budget.check_free_assign"), list.Items(2));
    // Lookup by name is case-sensitive, and a name that is not found gives a null pointer. A bad
    // index into Items throws instead.
    EXPECT_EQ(list.FindConstraint("BUDGET.CHECK_FREE_ASSIGN"), nullptr);
    EXPECT_EQ(list.FindConstraint(""), nullptr);
    EXPECT_THROW(list.Items(24), vcl::EListError);
}

TEST_F(BudgConstraintTree, SetMaskShowsKindsAndTheCheckAndGetMaskReadsThemBack) {
    // Image 16 marks a kind that is on and 18 one that is off; the check shows 16 when all its
    // kinds are on, 18 when none is, and 17 for a mixture. Kind ID n is bit n - 1, so Bits({1, 3})
    // over kinds 1, 2 and 4 gives "17:18,16,16". Bits without a kind are lost on the way back: 255
    // returns as Bits({0, 1, 3}), which is 11. A negative mask is read bit by bit here, unlike in
    // the text functions.
    struct TCase {
        Int64 Mask;
        const char* Images;
        Int64 Back;  // GetMask afterwards
    };
    // Kinds 1, 2 and 4: bits 0, 1 and 3.
    const TCase cases[] = {
        {0, "18:18,18,18", 0},
        {Bits({0}), "17:16,18,18", Bits({0})},
        {Bits({0, 1, 3}), "16:16,16,16", Bits({0, 1, 3})},
        {255, "16:16,16,16", Bits({0, 1, 3})},
        {Bits({1, 3}), "17:18,16,16", Bits({1, 3})},
        {Bits({2, 4, 63}), "18:18,18,18", 0},
        {-1, "16:16,16,16", Bits({0, 1, 3})},
    };
    mub2::TBudgConstraint check(*Tree, mub2::BudgConstraints[0]);
    check.AddEstKind(1, "А");
    check.AddEstKind(2, "Б");
    check.AddEstKind(4, "В");
    for (const TCase& c : cases) {
        // One check object serves all the cases, so each SetMask must also switch off the kinds
        // left on by the case before.
        check.SetMask(c.Mask);
        EXPECT_EQ(Images(check), c.Images) << c.Mask;
        EXPECT_EQ(check.GetMask(), c.Back) << c.Mask;
    }
    // The mask is what the kinds show, whatever set their images.
    check.SetupNode()->Item(0)->SetImageIndex(17);
    check.SetupNode()->Item(1)->SetImageIndex(16);
    check.SetupNode()->Item(2)->SetImageIndex(16);
    EXPECT_EQ(check.GetMask(), Bits({1, 3}));
}

TEST_F(BudgConstraintTree, ACheckWithoutKindsIsOff) {
    mub2::TBudgConstraint check(*Tree, mub2::BudgConstraints[1]);
    EXPECT_EQ(check.SetupNode()->Text(), "06. Расходные документы по лимитам");
    // Even with every bit set there is no kind to switch on, so the check must show "off", not
    // "all on", and its mask is 0.
    check.SetMask(-1);
    EXPECT_EQ(Images(check), "18:");
    EXPECT_EQ(check.GetMask(), 0);
}

TEST_F(BudgConstraintTree, KindIDsOutsideOneTo64HaveNoBit) {
    mub2::TBudgConstraint check(*Tree, mub2::BudgConstraints[0]);
    // Kind 64 is added last, so its image is the last one in the strings below. The lowest Integer
    // is included because taking 1 from it overflows, so an ID has to be checked for range before
    // it becomes a bit number.
    for (Integer id : {0, -1, 65, 1000, std::numeric_limits<Integer>::min(), 64})
        check.AddEstKind(id, "kind");
    check.SetMask(-1);
    EXPECT_EQ(Images(check), "17:18,18,18,18,18,16") << "only kind 64 (bit 63) is a bit";
    EXPECT_EQ(check.GetMask(), cBit63);
    // Images that say "on" do not give a bit to an ID outside 1..64: six nodes show 16, yet only
    // kind 64 counts.
    for (Integer i = 0; i < check.SetupNode()->Count(); ++i) check.SetupNode()->Item(i)->SetImageIndex(16);
    EXPECT_EQ(check.GetMask(), cBit63);
    check.SetMask(cBit63);
    EXPECT_EQ(Images(check), "17:18,18,18,18,18,16");
}

TEST_F(BudgConstraintTree, LoadFromListWithDefaultsAndSaveToList) {
    mub2::TBudgConstraintList list(*Tree, mub2::BudgConstraints);
    // Eight kinds fill bits 0..7, so the default mask 255 can be read back whole. With fewer kinds
    // the default is cut down, as OnlyTheShownKindsAreSaved shows.
    for (Integer id = 1; id <= 8; ++id) list.AddEstKind(id, "Вид " + rtl::IntToStr(id));

    qv::TStringValueList empty;
    list.LoadFromList(empty);
    for (Integer i = 0; i < list.Count(); ++i) {
        const mub2::TBudgConstraint* c = list.Items(i);
        // With no saved value each check takes its default: 255 for all of them except this one,
        // which starts at 0.
        const Int64 expected = c->Name() == "budget.check_expense_assign_without_obl" ? 0 : 255;
        EXPECT_EQ(c->GetMask(), expected) << c->Name();
    }

    qv::TStringValueList saved;
    // 5 is bits 0 and 2, so kinds 1 and 3 are on. The other values cover text that is no number,
    // empty text, hexadecimal in Pascal notation ($80 is 128, kind 8) and a plain zero. The first
    // two fall back to the check's default; zero is a real value and must not.
    saved.SetValues("budget.check_contract_assign", "5");
    saved.SetValues("budget.check_expense_assign", "нет");
    saved.SetValues("budget.check_expense_assign_without_obl", "");
    saved.SetValues("budget.check_free_assign", "$80");
    saved.SetValues("budget.check_negate_assign", "0");
    list.LoadFromList(saved);
    EXPECT_EQ(list.FindConstraint("budget.check_contract_assign")->GetMask(), 5);
    EXPECT_EQ(list.FindConstraint("budget.check_expense_assign")->GetMask(), 255) << "no number";
    // The default of this check is 0, so the 0 here comes from the fallback, not from reading
    // empty text as a number.
    EXPECT_EQ(list.FindConstraint("budget.check_expense_assign_without_obl")->GetMask(), 0) << "empty";
    EXPECT_EQ(list.FindConstraint("budget.check_free_assign")->GetMask(), 128);
    EXPECT_EQ(list.FindConstraint("budget.check_negate_assign")->GetMask(), 0);
    EXPECT_EQ(list.FindConstraint("budget.check_finance_assign")->GetMask(), 255) << "absent";

    qv::TStringValueList out;
    list.SaveToList(out);
    EXPECT_EQ(out.Count(), 24);
    EXPECT_EQ(out.Values("budget.check_contract_assign"), "5");
    EXPECT_EQ(out.Values("budget.check_free_assign"), "128");
    EXPECT_EQ(out.Values("budget.check_negate_assign"), "0");
    // Index 3 is the check's place in the table. A zero mask has to be written out, because an
    // absent entry would load as the default 255 and switch the check on again.
    EXPECT_EQ(out.IndexOfName("budget.check_negate_assign"), 3) << "kept as NAME=0";
    EXPECT_EQ(out.Values("budget.check_bo_productplan"), "255");

    list.SetConstraintMask("budget.check_bo_productplan", 3);
    // A name the list does not know is ignored without an exception.
    list.SetConstraintMask("budget.no_such_check", 3);
    EXPECT_EQ(list.Items(23)->GetMask(), 3);
}

TEST_F(BudgConstraintTree, OnlyTheShownKindsAreSaved) {
    mub2::TBudgConstraintList list(*Tree, mub2::LimDocsConstraints);
    for (Integer id = 1; id <= 3; ++id) list.AddEstKind(id, "Вид");
    qv::TStringValueList in;
    list.LoadFromList(in);
    qv::TStringValueList out;
    list.SaveToList(out);
    // The default is 255, but only kinds 1 to 3 exist, so what gets saved is 1 + 2 + 4 = 7.
    EXPECT_EQ(out.Values("budget.check_limit_assign"), "7");
}

TEST_F(BudgConstraintTree, DuplicateNamesAreRefused) {
    try {
        // All names in this table are empty, so its second row already repeats the first and the
        // constructor throws.
        mub2::TBudgConstraintList list(*Tree, mub2::SrcBudgConstraints);
        FAIL() << "the tables without names have duplicates";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Дублируется бюджетный контроль!");
    }
    mub2::TBudgConstraintList list(*Tree, mub2::LimDocsConstraints);
    EXPECT_THROW(list.AddConstraint(mub2::LimDocsConstraints[3]), rtl::Exception);
    // The refused check was not added: the count is still that of the table.
    EXPECT_EQ(list.Count(), 8);
    // The name differs from a table name only by its capital B, and that is enough for it to be
    // accepted as another check.
    TBudgConstraintRec other{3, "Budget.check_free_limit", "Другой"};
    EXPECT_NE(list.AddConstraint(other), nullptr) << "names compare exactly";
    EXPECT_EQ(list.Count(), 9);
    // The default depends on the exact name and needs no list object. A name in the wrong case, or
    // an empty one, gets the general default.
    EXPECT_EQ(mub2::TBudgConstraintList::GetDefaultMask("budget.check_expense_assign_without_obl"), 0);
    EXPECT_EQ(mub2::TBudgConstraintList::GetDefaultMask("BUDGET.CHECK_EXPENSE_ASSIGN_WITHOUT_OBL"), 255);
    EXPECT_EQ(mub2::TBudgConstraintList::GetDefaultMask(""), 255);
}

// ---- The check-list box ----

struct BudgConstraintBox : ::testing::Test {
    // Same ownership as in the tree fixture: the form frees the box.
    BudgConstraintBox() : Form(nullptr), Box(new vcl::TCheckListBox(&Form)) { Box->SetParent(&Form); }
    // Checks the items of those Orders only.
    void CheckOrders(std::initializer_list<Integer> Orders) {
        for (Integer i = 0; i < Box->Count(); ++i) {
            // The cast gives null for an item with no check attached, and such an item is always
            // unchecked here. Items whose Order is not listed are unchecked too, so the call
            // replaces the whole state of the box.
            const auto* item = dynamic_cast<const mub2::TBudgConstraintItem*>(Box->Items().Objects(i));
            bool on = false;
            for (Integer o : Orders) on = on || (item && item->Rec().Order == o);
            Box->SetChecked(i, on);
        }
    }
    std::vector<Integer> CheckedOrders() const {
        std::vector<Integer> out;
        for (Integer i = 0; i < Box->Count(); ++i) {
            if (!Box->Checked(i)) continue;
            const auto* item = dynamic_cast<const mub2::TBudgConstraintItem*>(Box->Items().Objects(i));
            // An item without a check is reported as -100 minus its index, for example -101 at
            // index 1, so that it cannot be mistaken for a real Order.
            out.push_back(item ? item->Rec().Order : -100 - i);
        }
        return out;
    }
    vcl::TForm Form;
    vcl::TCheckListBox* Box;
};

TEST_F(BudgConstraintBox, AnItemPerCheckInTheBoxClearedFirst) {
    // A leftover item that the helper's constructor has to remove; otherwise the count would be 52
    // and all indexes would be off by one.
    Box->Items().Add("прежний");
    mub2::TBudgConstraintCheckHelper helper(*Box, mub2::AuBuBudgConstraints, false);
    ASSERT_EQ(Box->Count(), 51);
    EXPECT_EQ(Box->Items()[0], "02. Неотрицательность плановых показателей поступлений");
    EXPECT_EQ(Box->Items()[13], "19. Неотрицательность остатка средств на лицевом счете");
    EXPECT_EQ(Box->Items()[45], "51. 26 КВР: Выплаты по кассовым заявкам ");
    // The helper attaches the check's record to the item, and this is how the Order is found from
    // a box index: index 13 holds Order 18, shown as "19".
    const auto* item = dynamic_cast<const mub2::TBudgConstraintItem*>(Box->Items().Objects(13));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Rec().Order, 18);
    EXPECT_EQ(helper.Checks(), 0);
    EXPECT_EQ(helper.CheckListBox(), Box);
}

TEST_F(BudgConstraintBox, OneCheckedItemGivesItsBitAndTheMaskShowsIt) {
    mub2::TBudgConstraintCheckHelper helper(*Box, mub2::AuBuBudgConstraints, false);
    CheckOrders({40});
    const Int64 mask = helper.GetChecks();
    EXPECT_EQ(mask, Bits({40}));
    // Three numbers meet here: bit 40, the shown number 41, and the "9 КВР" that is merely part of
    // the caption. Only the first two are tied by a rule.
    EXPECT_EQ(mub2::DisabledChecksString(mask, mub2::AuBuBudgConstraints), "41");
    EXPECT_EQ(mub2::DisabledChecksHint(mask, mub2::AuBuBudgConstraints),
              "9 КВР: Выплаты по плановым выплатам");
}

TEST_F(BudgConstraintBox, SetChecksAndGetChecksBothWays) {
    struct TCase {
        bool Inverse;
        Int64 Value;
        std::vector<Integer> Checked;
        Int64 Back;
    };
    // The Orders of all 24 rows of BudgConstraints, that is, the widest mask this box can return
    // without a second table.
    const Int64 all =
        Bits({1, 5, 6, 7, 9, 10, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31});
    // Back is what GetChecks returns after SetChecks(Value). With Inverse, a set bit means an
    // unchecked item: 0 checks everything, and a mask lacking only bit 5 checks only Order 5. Bits
    // without an item are dropped in both modes, so Bits({63}) checks everything and returns as 0.
    const TCase cases[] = {
        {false, 0, {}, 0},
        {false, Bits({1, 31}), {1, 31}, Bits({1, 31})},
        {false, Bits({0, 1, 40}), {1}, Bits({1})},
        {false,
         -1,
         {1, 5, 6, 7, 9, 10, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31},
         all},
        {true,
         0,
         {1, 5, 6, 7, 9, 10, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31},
         0},
        {true, all & ~Bits({5}), {5}, all & ~Bits({5})},
        {true,
         Bits({63}),
         {1, 5, 6, 7, 9, 10, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31},
         0},
    };
    for (const TCase& c : cases) {
        // Each helper clears and refills the same box, so no checked state carries over from the
        // case before.
        mub2::TBudgConstraintCheckHelper helper(*Box, mub2::BudgConstraints, c.Inverse);
        EXPECT_EQ(helper.Inverse(), c.Inverse);
        helper.SetChecks(c.Value);
        EXPECT_EQ(CheckedOrders(), c.Checked) << c.Inverse << " " << c.Value;
        EXPECT_EQ(helper.GetChecks(), c.Back) << c.Inverse << " " << c.Value;
    }
    // Inverse: every unchecked item is a bit.
    mub2::TBudgConstraintCheckHelper inverse(*Box, mub2::BudgConstraints, true);
    CheckOrders({1, 5});
    EXPECT_EQ(inverse.GetChecks(), all & ~Bits({1, 5}));
}

TEST_F(BudgConstraintBox, AnItemWithoutACheckCountsByItsIndexUpTo63) {
    mub2::TBudgConstraintCheckHelper helper(*Box, mub2::PurposefulGrantLimConstraints, false);
    // The only table row sits at index 0 with Order 4. The added item has no check record, so its
    // index 1 serves as its bit.
    Box->Items().Add("своя строка");  // index 1
    Box->SetChecked(1, true);
    EXPECT_EQ(helper.GetChecks(), Bits({1}));
    // Bit 4 checks the table row through its Order and clears the added item, whose bit 1 is not
    // set.
    helper.SetChecks(Bits({4}));
    EXPECT_EQ(CheckedOrders(), (std::vector<Integer>{4}));

    // An empty table leaves the box empty, and the 70 items added next all count by index. Items
    // 64 and 69 are checked but lie past the last bit, so only 3 and 63 get into the mask.
    mub2::TBudgConstraintCheckHelper plain(*Box, {}, false);
    for (Integer i = 0; i < 70; ++i) Box->Items().Add("строка " + rtl::IntToStr(i));
    for (Integer i : {3, 63, 64, 69}) Box->SetChecked(i, true);
    EXPECT_EQ(plain.GetChecks(), Bits({3, 63}));
    plain.SetChecks(-1);
    for (Integer i = 0; i < 70; ++i) EXPECT_EQ(Box->Checked(i), i < 64) << i;
}

TEST_F(BudgConstraintBox, OrdersOutsideTheMaskHaveNoBit) {
    // Orders just below and just above 0..63, with a normal one beside them. The text is still
    // Order + 1, giving "00" and "65", but neither item may be used as a shift count.
    const TBudgConstraintRec odd[] = {{-1, "", "минус"}, {64, "", "за краем"}, {2, "", "обычный"}};
    mub2::TBudgConstraintCheckHelper helper(*Box, odd, false);
    EXPECT_EQ(Box->Items()[0], "00. минус");
    EXPECT_EQ(Box->Items()[1], "65. за краем");
    for (Integer i = 0; i < 3; ++i) Box->SetChecked(i, true);
    EXPECT_EQ(helper.GetChecks(), Bits({2}));
    // All bits are set, yet the two items without a bit are cleared although they were checked
    // before.
    helper.SetChecks(-1);
    EXPECT_FALSE(Box->Checked(0));
    EXPECT_FALSE(Box->Checked(1));
    EXPECT_TRUE(Box->Checked(2));
}

TEST_F(BudgConstraintBox, LoadFromListAndSaveToList) {
    mub2::TBudgConstraintCheckHelper helper(*Box, mub2::AuBuBudgConstraints, false);
    struct TCase {
        const char* Value;  // nullptr: absent
        Int64 Expected;
    };
    // The default is Bits({1, 2}), which is 6, and it stands in for an absent key, empty text and
    // text that is no number. "0" is a value and clears everything. 1099511627776 is 2 to the
    // 40th. The last value is bit 63 alone, which no check in this table has, so nothing is
    // checked.
    const TCase cases[] = {
        {"1099511627776", Bits({40})}, {nullptr, Bits({1, 2})},
        {"x", Bits({1, 2})},           {"", Bits({1, 2})},
        {"6", Bits({1, 2})},           {"0", 0},
        {"-9223372036854775808", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        qv::TStringValueList list;
        if (c.Value) list.SetValues("AUBU_CHECKS", c.Value);
        helper.LoadFromList(list, "AUBU_CHECKS", Bits({1, 2}));
        EXPECT_EQ(helper.GetChecks(), c.Expected) << (c.Value ? c.Value : "absent");
    }
    CheckOrders({1, 55});
    qv::TStringValueList out;
    out.SetValues("OTHER", "1");
    helper.SaveToList(out, "AUBU_CHECKS");
    // The mask is saved as one decimal number under the caller's key: 2 to the 55th plus 2. Other
    // keys in the list are left as they were.
    EXPECT_EQ(out.Values("AUBU_CHECKS"), rtl::IntToStr(Bits({1, 55})));
    EXPECT_EQ(out.Values("OTHER"), "1");
}

TEST_F(BudgConstraintBox, HiddenLimitChecksKeepTheirBits) {
    // The limit-documents module is off: its checks are not shown, their bits stay as loaded.
    mub2::TExBudgConstraintCheckHelper helper(*Box, mub2::BudgConstraints, mub2::LimDocsConstraints, false,
                                              false, false);
    EXPECT_FALSE(helper.LimDocsEnabled());
    ASSERT_EQ(Box->Count(), 24);
    // Bits 0, 2 and 27 belong to the hidden table and are remembered, 1 and 5 go to the box, and
    // 40 is dropped.
    helper.SetChecks(Bits({0, 2, 27, 1, 5, 40}));
    EXPECT_EQ(CheckedOrders(), (std::vector<Integer>{1, 5}));
    EXPECT_EQ(helper.GetChecks(), Bits({0, 2, 27, 1, 5})) << "bit 40 is of neither table";
    // A change in the box replaces the shown bits only; the hidden 0, 2 and 27 come back
    // unchanged.
    CheckOrders({6});
    EXPECT_EQ(helper.GetChecks(), Bits({0, 2, 27, 6}));
    // Setting a new mask also replaces the remembered hidden bits, so none of the earlier ones may
    // survive.
    helper.SetChecks(Bits({1}));
    EXPECT_EQ(helper.GetChecks(), Bits({1}));

    qv::TStringValueList list;
    // Bits 13 and 16 are hidden checks and 31 is a shown one, so loading from a list must keep
    // hidden bits just as SetChecks does.
    list.SetValues("CHECKS", rtl::IntToStr(Bits({13, 16, 31})));
    helper.LoadFromList(list, "CHECKS", 0);
    EXPECT_EQ(helper.GetChecks(), Bits({13, 16, 31}));
}

TEST_F(BudgConstraintBox, HiddenLimitChecksKeepTheirBitsInverse) {
    mub2::TExBudgConstraintCheckHelper helper(*Box, mub2::BudgConstraints, mub2::LimDocsConstraints, false,
                                              true, false);
    helper.SetChecks(Bits({0, 1}));
    // Inverse: the checked items are the ones whose bit is not set.
    EXPECT_FALSE(Box->Checked(0));
    // Index 0 is Order 1, whose bit is set, so it is unchecked; index 1 is Order 5, whose bit is
    // not set. Hidden bit 0 has no item and is kept as loaded, without being inverted.
    EXPECT_TRUE(Box->Checked(1));
    EXPECT_EQ(helper.GetChecks(), Bits({0, 1}));
}

TEST_F(BudgConstraintBox, TheLimitChecksShownWhenTheModuleIsOn) {
    {
        // The inner block ends this helper's life before another one is built on the same box.
        mub2::TExBudgConstraintCheckHelper helper(*Box, mub2::BudgConstraints, mub2::LimDocsConstraints, true,
                                                  false, false);
        ASSERT_EQ(Box->Count(), 32);
        EXPECT_EQ(Box->Items()[0], "02. Договоры по лимитам");
        // Unsorted, the second table's rows follow the 24 of the first, so bit 0 stands at index
        // 24.
        EXPECT_EQ(Box->Items()[24], "01. Кассовый прогноз по лимитам");
        helper.SetChecks(Bits({0, 1, 40}));
        EXPECT_EQ(helper.GetChecks(), Bits({0, 1}));
        CheckOrders({27});
        // With the module on nothing is kept aside: the limit checks are ordinary items, and bit 0
        // set above goes away when its item is unchecked.
        EXPECT_EQ(helper.GetChecks(), Bits({27}));
    }
    // Sorted: the items of both tables in the order of their texts, which is the order of their bits.
    mub2::TExBudgConstraintCheckHelper sorted(*Box, mub2::BudgConstraints, mub2::LimDocsConstraints, true,
                                              false, true);
    ASSERT_EQ(Box->Count(), 32);
    EXPECT_TRUE(Box->Sorted());
    // Text order equals bit order only because the numbers have two digits with a leading zero:
    // "02" sorts before "10".
    for (Integer i = 0; i < 32; ++i) {
        const auto* item = dynamic_cast<const mub2::TBudgConstraintItem*>(Box->Items().Objects(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Rec().Order, i);
    }
    // One bit from each table, to show that items are matched by their Order and not by their
    // place in a table.
    sorted.SetChecks(Bits({4, 30}));
    EXPECT_EQ(CheckedOrders(), (std::vector<Integer>{4, 30}));
    EXPECT_EQ(sorted.GetChecks(), Bits({4, 30}));
}

TEST_F(BudgConstraintBox, TheBaseConstructorOfTheExtendedHelperKeepsNothingHidden) {
    // This constructor takes no limit-documents table, so bit 0 has nowhere to be kept and is
    // dropped like any unknown bit.
    mub2::TExBudgConstraintCheckHelper helper(*Box, mub2::BudgConstraints, false);
    helper.SetChecks(Bits({0, 1}));
    EXPECT_EQ(helper.GetChecks(), Bits({1}));
    // Callers may hold the extended helper as its base type, so SetChecks and Checks have to give
    // the same results through this reference.
    mub2::TBudgConstraintCheckHelper& base = helper;
    base.SetChecks(Bits({0, 5}));
    EXPECT_EQ(base.Checks(), Bits({5})) << "virtual through the base";
}

}  // namespace
