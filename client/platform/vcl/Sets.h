// Small sets over enumerations, the class library's "set of" types: TFontStyles, TShiftState,
// TComponentState, TAnchors. Members are the enumeration's values 0..63; Bits() gives the set as an
// integer with bit N standing for the value N, which is how the sets are written as numbers.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vcl {

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Items) {
        for (E e : Items) FBits |= Bit(e);
    }
    constexpr TSet(E Item) : FBits(Bit(Item)) {}  // NOLINT: a single value is a set of one

    static constexpr TSet FromBits(std::uint64_t Bits) {
        TSet s;
        s.FBits = Bits;
        return s;
    }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E Item) {
        FBits |= Bit(Item);
        return *this;
    }
    constexpr TSet& Exclude(E Item) {
        FBits &= ~Bit(Item);
        return *this;
    }

    // Union, difference and intersection, as "+", "-" and "*" on sets.
    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }

private:
    static constexpr std::uint64_t Bit(E Item) { return std::uint64_t{1} << static_cast<unsigned>(Item); }
    std::uint64_t FBits = 0;
};

}  // namespace vcl
