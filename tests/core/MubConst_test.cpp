// The shared constant tables: their index ranges, their sizes and their values.
#include "Mub2SorPack/core/MubConst.h"

#include <gtest/gtest.h>

#include <vector>

#include "rtl/SysUtils.h"

namespace mub2 {
namespace {

// The loop runs between the table's own bounds, so a table indexed from 1 and one indexed from 0
// both come out as a plain vector: element n is Table[LowIndex() + n]. Callers can then compare a
// whole table with one expected list.
template <class A>
std::vector<Integer> Values(const A& Table) {
    // The bounds are static members of the table type, so they are asked of A rather than of the
    // object.
    std::vector<Integer> v;
    for (Integer i = A::LowIndex(); i <= A::HighIndex(); ++i) v.push_back(Table[i]);
    return v;
}

TEST(MubConst, MonthsAndQuartersAreIndexedFromOne) {
    // The bounds are constants of the type, so a changed range stops the build here instead of
    // failing at run time.
    static_assert(decltype(cMonths)::LowIndex() == 1 && decltype(cMonths)::HighIndex() == 12);
    static_assert(decltype(cQuarts)::LowIndex() == 1 && decltype(cQuarts)::HighIndex() == 4);
    const std::vector<String> months = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                        "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // The expected vector counts from 0 and the table from 1, hence the shift: cMonths[1] is
    // compared with months[0] and cMonths[12] with months[11].
    for (Integer i = 1; i <= 12; ++i) EXPECT_EQ(cMonths[i], months[i - 1]) << i;
    EXPECT_EQ(cQuarts[1], "I квартал");
    EXPECT_EQ(cQuarts[2], "II квартал");
    EXPECT_EQ(cQuarts[3], "III квартал");
    EXPECT_EQ(cQuarts[4], "IV квартал");
    // Texts join as texts.
    EXPECT_EQ(cQuarts[1] + "|" + cMonths[1], "I квартал|Январь");
}

TEST(MubConst, ReadingOutsideATableIsARangeError) {
    EXPECT_THROW(cMonths[0], rtl::EAssertionFailed);
    EXPECT_THROW(cMonths[13], rtl::EAssertionFailed);
    EXPECT_THROW(cQuarts[5], rtl::EAssertionFailed);
    // The table runs from 0 to 17, so 18 is the first index past its end and -1 the last before
    // its start.
    EXPECT_THROW(AccountTypeOnFinType[18], rtl::EAssertionFailed);
    EXPECT_THROW(AccountTypeOnFinType[-1], rtl::EAssertionFailed);
    // This table is indexed by field code and has rows for codes 1 to 5. cNone (0) and cOrgAccType
    // (6) lie just outside on either side.
    EXPECT_THROW(FieldRequiredOnFinType[cNone], rtl::EAssertionFailed);
    EXPECT_THROW(FieldRequiredOnFinType[cOrgAccType], rtl::EAssertionFailed);
    try {
        (void)CodesName[16];
        // FAIL raises no C++ exception but returns from the test, so the handler below cannot
        // swallow it.
        FAIL() << "no range error";
    } catch (const rtl::EAssertionFailed& e) {
        // EXPECT_THROW would check the type alone; the handler is written out to pin the message
        // as well.
        EXPECT_STREQ(e.what(), "Range check error");
    }
}

// The codes serve as row indexes of FieldRequiredOnFinType. Renumbering one would make a reader
// pick another field's row without any range error as long as the number stays within 1 to 5.
TEST(MubConst, FieldCodesKeepTheirOrder) {
    EXPECT_EQ(cNone, 0);
    EXPECT_EQ(cEstimate, 1);
    EXPECT_EQ(cOrgAccount, 2);
    EXPECT_EQ(cAssetKind, 3);
    EXPECT_EQ(cRecTaxCode, 4);
    EXPECT_EQ(cRecAccount, 5);
    EXPECT_EQ(cOrgAccType, 6);
}

TEST(MubConst, PerFinancingTypeTablesHoldEighteenEntries) {
    // Four parallel tables share one index, the financing type, so their lengths have to stay
    // equal.
    static_assert(decltype(AccountTypeOnFinType)::Length() == 18);
    static_assert(decltype(AccountTypesOnFinType)::Length() == 18);
    static_assert(decltype(SetAccountTypesOnFinType)::Length() == 18);
    static_assert(decltype(PayOrderCoverFinType)::Length() == 18);
    EXPECT_EQ(Values(AccountTypeOnFinType),
              (std::vector<Integer>{1, 1, 1, 2, 1, 1, 2, 1, 0, 4, 4, 0, 3, 3, 5, 5, 0, 3}));
    EXPECT_EQ(Values(PayOrderCoverFinType),
              (std::vector<Integer>{0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}));
    // The entries at 12, 13 and 17 list two types, "3,5", where the single-type table above holds
    // 3.
    const std::vector<String> lists = {"1", "1", "1", "2",   "1",   "1", "2", "1", "0",
                                       "4", "4", "0", "3,5", "3,5", "5", "5", "0", "3,5"};
    for (Integer t = 0; t < 18; ++t) EXPECT_EQ(AccountTypesOnFinType[t], lists[t]) << t;
}

TEST(MubConst, TheListsTheTypesAndTheSetsAgree) {
    for (Integer t = cFirstFinType; t <= cLastFinType; ++t) {
        // The single type is the first of the list, and the set holds exactly the listed types.
        rtl::TStringDynArray listed;
        String item;
        // The comma added at the end closes the last item like the others: "3,5" is read as "3,5,"
        // and gives "3" and "5". Without it the last item would stay in the buffer and not reach
        // the list.
        for (char c : AccountTypesOnFinType[t] + ",") {
            if (c == ',') {
                listed.push_back(item);
                item.clear();
            } else {
                item += c;
            }
        }
        EXPECT_EQ(rtl::IntToStr(AccountTypeOnFinType[t]), listed.front()) << t;
        rtl::Word bits = 0;
        // Account type n is bit n of the word, so "3,5" gives 8 + 32 = 40 and "0" gives 1, which
        // is not the empty set.
        for (const String& s : listed) bits = static_cast<rtl::Word>(bits | (1u << rtl::StrToInt(s)));
        EXPECT_EQ(SetAccountTypesOnFinType[t].Bits(), bits) << t;
    }
    // Entries 9, 12 and 17 (financing types 8, 11 and 16) hold account type 0.
    for (Integer t : {8, 11, 16}) {
        EXPECT_EQ(AccountTypeOnFinType[t], 0);
        EXPECT_EQ(AccountTypesOnFinType[t], "0");
        EXPECT_TRUE(SetAccountTypesOnFinType[t] == TAccountTypeSet({0}));
        EXPECT_TRUE(SetAccountTypesOnFinType[t].Contains(0));
        EXPECT_FALSE(SetAccountTypesOnFinType[t].Contains(1));
    }
    // Entry 12 lists "3,5": 4 lies between the two and is absent. The numbers 16 and -1 have no
    // bit in a 16-bit word, and Contains answers false for them instead of raising.
    EXPECT_TRUE(SetAccountTypesOnFinType[12].Contains(3));
    EXPECT_TRUE(SetAccountTypesOnFinType[12].Contains(5));
    EXPECT_FALSE(SetAccountTypesOnFinType[12].Contains(4));
    EXPECT_FALSE(SetAccountTypesOnFinType[12].Contains(16));
    EXPECT_FALSE(SetAccountTypesOnFinType[12].Contains(-1));
}

TEST(MubConst, RequiredFieldsAreFiveRunsOfEighteen) {
    static_assert(decltype(FieldRequiredOnFinType)::Length() == 5);
    const std::vector<std::vector<Integer>> runs = {
        {0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1},
        {0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1},
        {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // The position in this array picks the expected run, so the codes must stand in the same order
    // as the runs above.
    const TFieldCode codes[] = {cEstimate, cOrgAccount, cAssetKind, cRecTaxCode, cRecAccount};
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(Values(FieldRequiredOnFinType[codes[r]]), runs[r]) << r;
    // The total is a second check that does not depend on the order of the rows: 11 + 11 + 1 + 3 +
    // 2 makes 28 ones among 5 * 18 = 90 cells.
    Integer ones = 0;
    for (const TFieldCode code : codes)
        for (Integer v : Values(FieldRequiredOnFinType[code])) ones += v;
    EXPECT_EQ(ones, 11 + 11 + 1 + 3 + 2);
}

TEST(MubConst, DocumentClassListsKeepTheirOrderAndSize) {
    // The lists are compared element by element, so moving a class within a list fails as surely
    // as dropping one.
    static_assert(decltype(DirectionClasses)::Length() == 28);
    static_assert(decltype(LawactClasses)::Length() == 24);
    static_assert(decltype(PurposefulGrantClasses)::Length() == 26);
    EXPECT_EQ(Values(DirectionClasses),
              (std::vector<Integer>{44, 45, 57, 11,  12,  18,  40,  25, 66, 48,  10, 54, 52,  56,
                                    58, 27, 92, 133, 134, 127, 128, 3,  4,  135, 76, 17, 152, 156}));
    EXPECT_EQ(Values(LawactClasses),
              (std::vector<Integer>{3,  10,  11, 25, 40, 48, 66, 127, 128, 12,  57,  44,
                                    45, 134, 56, 52, 58, 27, 92, 54,  133, 134, 152, 156}));
    EXPECT_EQ(Values(PurposefulGrantClasses),
              (std::vector<Integer>{14, 15, 19, 64, 47, 12,  18,  36,  63,  40, 35, 66,  106,
                                    11, 25, 48, 43, 65, 127, 128, 133, 134, 26, 42, 130, 132}));
    // 134 stands twice among the legal-act classes.
    Integer count134 = 0;
    // The comparison adds 1 when true. The duplicate means that the 24 entries hold 23 different
    // classes, so the length is no count of distinct classes.
    for (Integer v : Values(LawactClasses)) count134 += v == 134;
    EXPECT_EQ(count134, 2);
}

TEST(MubConst, CodeTypeNames) {
    // Sixteen names from index 0 make 15 the last valid index, which is why reading index 16 is a
    // range error.
    static_assert(decltype(CodesName)::Length() == 16);
    const std::vector<String> names = {"KFSR", "KCSR", "KVR", "KES", "KDF", "KDE",  "KDR",   "KD",
                                       "KDD",  "KI",   "KDI", "KDT", "KSP", "KADM", "OKVED", "FUNDSOURCE"};
    for (Integer i = 0; i < 16; ++i) EXPECT_EQ(CodesName[i], names[i]) << i;
}

}  // namespace
}  // namespace mub2
