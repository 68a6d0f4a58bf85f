// MubConst: constant tables that the package and the host's document modules share: the names of
// the months and quarters, per-financing-type tables of required fields and account types, the
// document classes that take part in directions, legal acts and purposeful grants, and the names of
// the classifier code types.
//
// The tables keep their index ranges: cMonths runs from 1 (January) to 12, cQuarts from 1 to 4;
// the per-financing-type tables run over the financing types 0 to 17 (18 entries, the lowest type
// first); FieldRequiredOnFinType is indexed by field code (cEstimate .. cRecAccount) and then by
// financing type; the lists of document classes and CodesName run from 0. Reading outside a table's
// range raises rtl::EAssertionFailed "Range check error". Text tables give rtl::String values.
#pragma once

#include <array>
#include <initializer_list>
#include <type_traits>

#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

// A constant array indexed from Low to High (integers or enumeration values).
template <class T, auto Low, auto High>
struct TConstArray {
    using TIndex = decltype(Low);
    static constexpr Integer Count = static_cast<Integer>(High) - static_cast<Integer>(Low) + 1;
    static_assert(Count > 0, "a table has entries");

    std::array<T, Count> Items;

    static constexpr TIndex LowIndex() { return Low; }
    static constexpr TIndex HighIndex() { return High; }
    static constexpr Integer Length() { return Count; }

    // The entry at Index; texts as rtl::String.
    constexpr decltype(auto) operator[](TIndex Index) const {
        const Integer i = static_cast<Integer>(Index) - static_cast<Integer>(Low);
        if (i < 0 || i >= Count) throw rtl::EAssertionFailed("Range check error");
        if constexpr (std::is_same_v<T, const char*>)
            return String(Items[static_cast<std::size_t>(i)]);
        else
            return Items[static_cast<std::size_t>(i)];
    }
};

// A set of account types 0 .. 15, one bit per type.
class TAccountTypeSet {
public:
    constexpr TAccountTypeSet(std::initializer_list<Integer> Types) {
        for (Integer t : Types) {
            if (t < 0 || t > 15) throw rtl::EAssertionFailed("Range check error");
            FBits = static_cast<rtl::Word>(FBits | (1u << t));
        }
    }
    constexpr bool Contains(Integer Type) const {
        return Type >= 0 && Type < 16 && ((FBits >> Type) & 1u) != 0;
    }
    constexpr rtl::Word Bits() const { return FBits; }
    friend constexpr bool operator==(TAccountTypeSet, TAccountTypeSet) = default;

private:
    rtl::Word FBits = 0;
};

// The fields whose requirement depends on the financing type.
enum TFieldCode { cNone, cEstimate, cOrgAccount, cAssetKind, cRecTaxCode, cRecAccount, cOrgAccType };

inline constexpr Integer cFirstFinType = 0;
inline constexpr Integer cLastFinType = 17;

template <class T>
using TFinTypeArray = TConstArray<T, cFirstFinType, cLastFinType>;

inline constexpr TConstArray<const char*, 1, 12> cMonths{{"Январь", "Февраль", "Март", "Апрель", "Май",
                                                          "Июнь", "Июль", "Август", "Сентябрь", "Октябрь",
                                                          "Ноябрь", "Декабрь"}};

inline constexpr TConstArray<const char*, 1, 4> cQuarts{
    {"I квартал", "II квартал", "III квартал", "IV квартал"}};

// The account type of each financing type.
inline constexpr TFinTypeArray<Integer> AccountTypeOnFinType{
    {1, 1, 1, 2, 1, 1, 2, 1, 0, 4, 4, 0, 3, 3, 5, 5, 0, 3}};

// The account types of each financing type, as a comma list.
inline constexpr TFinTypeArray<const char*> AccountTypesOnFinType{
    {"1", "1", "1", "2", "1", "1", "2", "1", "0", "4", "4", "0", "3,5", "3,5", "5", "5", "0", "3,5"}};

// The account types of each financing type, as a set.
inline constexpr TFinTypeArray<TAccountTypeSet> SetAccountTypesOnFinType{
    {TAccountTypeSet{1}, TAccountTypeSet{1}, TAccountTypeSet{1}, TAccountTypeSet{2}, TAccountTypeSet{1},
     TAccountTypeSet{1}, TAccountTypeSet{2}, TAccountTypeSet{1}, TAccountTypeSet{0}, TAccountTypeSet{4},
     TAccountTypeSet{4}, TAccountTypeSet{0}, TAccountTypeSet{3, 5}, TAccountTypeSet{3, 5}, TAccountTypeSet{5},
     TAccountTypeSet{5}, TAccountTypeSet{0}, TAccountTypeSet{3, 5}}};

// 1 when a payment order covers the financing type, else 0.
inline constexpr TFinTypeArray<Integer> PayOrderCoverFinType{
    {0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}};

// 1 when the field is required under the financing type, else 0: [field code][financing type].
inline constexpr TConstArray<TFinTypeArray<Integer>, cEstimate, cRecAccount> FieldRequiredOnFinType{{
    TFinTypeArray<Integer>{{0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1}},
    TFinTypeArray<Integer>{{0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1}},
    TFinTypeArray<Integer>{{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    TFinTypeArray<Integer>{{0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    TFinTypeArray<Integer>{{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
}};

// Document classes that take part in directions.
inline constexpr TConstArray<Integer, 0, 27> DirectionClasses{{44,  45, 57, 11,  12, 18, 40,  25,  66,  48,
                                                               10,  54, 52, 56,  58, 27, 92,  133, 134, 127,
                                                               128, 3,  4,  135, 76, 17, 152, 156}};

// Document classes that carry legal acts (134 stands twice).
inline constexpr TConstArray<Integer, 0, 23> LawactClasses{
    {3, 10, 11, 25, 40, 48, 66, 127, 128, 12, 57, 44, 45, 134, 56, 52, 58, 27, 92, 54, 133, 134, 152, 156}};

// Document classes that carry purposeful grants.
inline constexpr TConstArray<Integer, 0, 25> PurposefulGrantClasses{{14,  15,  19,  64,  47, 12, 18,  36, 63,
                                                                     40,  35,  66,  106, 11, 25, 48,  43, 65,
                                                                     127, 128, 133, 134, 26, 42, 130, 132}};

// Names of the classifier code types.
inline constexpr TConstArray<const char*, 0, 15> CodesName{{"KFSR", "KCSR", "KVR", "KES", "KDF", "KDE", "KDR",
                                                            "KD", "KDD", "KI", "KDI", "KDT", "KSP", "KADM",
                                                            "OKVED", "FUNDSOURCE"}};

}  // namespace mub2
