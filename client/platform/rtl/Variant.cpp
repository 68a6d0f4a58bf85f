/*
 * Implements a value holder whose content is one alternative of a std::variant: unassigned, Null,
 * Boolean, integers, Currency, Double, date, text or an array of further values. The As... methods
 * pick a conversion by the alternative held and raise a cast or overflow error when there is none.
 * VarCompareValue instead answers "not equal" for values that cannot be related, and operator==
 * rests on it. Comparison brings mixed numeric values to a common form, exact where both sides
 * allow it and double otherwise. Several places select the alternative by its index, so the order
 * of the variant's alternatives is part of the logic.
 */
#include "rtl/Variant.h"

#include <cmath>
#include <iterator>

#include "rtl/SysUtils.h"

namespace rtl {

namespace {

// Reads "True" or "False" in any case.
bool TryTextToBool(const String& text, bool& value) {
    // The whole text must match apart from case; blanks around it make it fail, and value then
    // stays untouched.
    if (SameText(text, "True")) {
        value = true;
        return true;
    }
    if (SameText(text, "False")) {
        value = false;
        return true;
    }
    return false;
}

// A numeric value for comparison: exact ones (Boolean, integers, Currency) by their count of
// ten-thousandths, every one also as a double.
struct TNumber {
    // False for doubles and dates; Scaled is then a mere 0 and must not be compared.
    bool Exact = false;
    Int128 Scaled = 0;
    double Approx = 0;
};

// The product is formed in 128 bits because a large Int64 times the scale does not fit 64 bits. A
// whole 5 becomes 50000, the same count as a Currency of 5.
TNumber ExactNumber(Int64 whole) {
    return {true, static_cast<Int128>(whole) * Currency::Scale, static_cast<double>(whole)};
}
TNumber ExactNumber(Currency value) {
    return {true, value.Raw(), value.ToDouble()};
}
TNumber ApproxNumber(double value) {
    return {false, 0, value};
}

// NaN answers false to all three tests and so falls through to vrNotEqual, even against itself.
template <typename T>
TVariantRelationship Relate(const T& a, const T& b) {
    if (a < b) return vrLessThan;
    if (b < a) return vrGreaterThan;
    if (a == b) return vrEqual;
    return vrNotEqual;  // NaN
}

// One inexact side moves the whole comparison to doubles, where large integers lose digits: Int64
// 9007199254740993 equals the double 9007199254740992, while two Int64 values of that size stay
// distinct.
TVariantRelationship RelateNumbers(const TNumber& a, const TNumber& b) {
    return a.Exact && b.Exact ? Relate(a.Scaled, b.Scaled) : Relate(a.Approx, b.Approx);
}

// A text compared with a number reads as that kind of number; false when it does not.
bool TextAsNumber(const String& text, bool asDate, TNumber& number) {
    TDateTime date = 0;
    if (asDate && TryStrToDateTime(text, date)) {
        number = ApproxNumber(date);
        return true;
    }
    Currency amount;
    if (TryStrToCurr(text, amount)) {
        number = ExactNumber(amount);
        return true;
    }
    double value = 0;
    if (TryStrToFloat(text, value)) {
        number = ApproxNumber(value);
        return true;
    }
    return false;
}

// Runs a numeric conversion: a result out of range raises EVariantOverflowError, a value that is no
// number (NaN) what `noNumber` raises.
template <typename F, typename G>
auto Converted(F convert, G noNumber) -> decltype(convert()) {
    try {
        return convert();
    } catch (const EOverflow&) {
        throw EVariantOverflowError();
    } catch (const EInvalidOp&) {
        noNumber();
        throw;
    }
}

const char* BaseTypeName(TVarType type) {
    // The mask drops the array flag, so an array type is named by its element type; VarTypeAsText
    // puts the "Array " prefix back.
    switch (type & varTypeMask) {
        case varEmpty:
            return "Empty";
        case varNull:
            return "Null";
        case varInteger:
            return "Integer";
        case varDouble:
            return "Double";
        case varCurrency:
            return "Currency";
        case varDate:
            return "Date";
        case varBoolean:
            return "Boolean";
        case varVariant:
            return "Variant";
        case varInt64:
            return "Int64";
        case varUString:
            return "UnicodeString";
        default:
            return "Unknown";
    }
}

}  // namespace

// ---- Arrays ------------------------------------------------------------------------------------------

Variant::TArray::TArray(std::vector<Variant> items)
    : FItems(std::make_unique<std::vector<Variant>>(std::move(items))) {}
// Copies are deep: each array owns its vector, so changing an element of a copy leaves the source
// alone, and nested arrays are copied along.
Variant::TArray::TArray(const TArray& other)
    : FItems(std::make_unique<std::vector<Variant>>(*other.FItems)) {}
Variant::TArray::TArray(TArray&& other) noexcept = default;
Variant::TArray& Variant::TArray::operator=(const TArray& other) {
    // The new vector is complete before the old one is released, so a failed allocation leaves
    // this array as it was. The self test only saves a needless copy.
    if (this != &other) FItems = std::make_unique<std::vector<Variant>>(*other.FItems);
    return *this;
}
Variant::TArray& Variant::TArray::operator=(TArray&& other) noexcept = default;
// Destroying the vector needs the complete Variant type, which is known at this point.
Variant::TArray::~TArray() = default;

Integer Variant::ArrayLength() const {
    const TArray* array = std::get_if<TArray>(&FValue);
    if (array == nullptr) throw EVariantError("Variant is not an array");
    return static_cast<Integer>(array->Items().size());
}

Variant& Variant::operator[](Integer index) {
    // Shares the checks of the const overload. Casting const away is valid because this overload
    // is only called on a non-const object.
    return const_cast<Variant&>(static_cast<const Variant&>(*this)[index]);
}

const Variant& Variant::operator[](Integer index) const {
    // ArrayLength raises for anything but an array, so the std::get below cannot fail. Indexes are
    // 0-based, and an empty array rejects every index.
    Integer length = ArrayLength();
    if (index < 0 || index >= length) throw EVariantError("Variant or safe array index out of bounds");
    return std::get<TArray>(FValue).Items()[static_cast<std::size_t>(index)];
}

// ---- Type ----------------------------------------------------------------------------------------------

void Variant::RaiseCast(TVarType target) const {
    throw EVariantTypeCastError(String("Could not convert variant of type (") + VarTypeAsText(VarType()) +
                                ") into type (" + VarTypeAsText(target) + ")");
}

// ---- Conversions -------------------------------------------------------------------------------------

String Variant::AsString() const {
    // An unassigned value converts to "", whereas Null raises; VarToStr is the form that accepts
    // Null.
    struct TVisitor {
        const Variant& Self;
        String operator()(std::monostate) const { return String(); }
        String operator()(TNull) const { Self.RaiseCast(varUString); }
        String operator()(bool v) const { return v ? "True" : "False"; }
        String operator()(Integer v) const { return IntToStr(v); }
        String operator()(Int64 v) const { return IntToStr(v); }
        String operator()(Currency v) const { return CurrToStr(v); }
        String operator()(double v) const { return FloatToStr(v); }
        String operator()(TDate v) const { return DateTimeToStr(v.Value); }
        String operator()(const String& v) const { return v; }
        String operator()(const TArray&) const { Self.RaiseCast(varUString); }
    };
    return std::visit(TVisitor{*this}, FValue);
}

// The target serves only the error text, so that a failure inside AsInteger names Integer and not
// Int64.
Int64 Variant::ToInt64(TVarType target) const {
    auto rounded = [&](double v) { return Converted([v] { return Round(v); }, [&] { RaiseCast(target); }); };
    struct TVisitor {
        const Variant& Self;
        TVarType Target;
        // A local class cannot use the variables of the enclosing function, so the lambda is
        // handed in by reference.
        decltype(rounded)& Rounded;
        Int64 operator()(std::monostate) const { return 0; }
        Int64 operator()(TNull) const { Self.RaiseCast(Target); }
        // True counts as -1, not 1, in the numeric conversions and when compared with a number.
        Int64 operator()(bool v) const { return v ? -1 : 0; }
        Int64 operator()(Integer v) const { return v; }
        Int64 operator()(Int64 v) const { return v; }
        Int64 operator()(Currency v) const { return v.Round(); }
        Int64 operator()(double v) const { return Rounded(v); }
        Int64 operator()(TDate v) const { return Rounded(v.Value); }
        Int64 operator()(const String& v) const {
            Int64 whole = 0;
            // The integer reading comes first because going through a double would lose digits
            // beyond 2^53. It also takes hexadecimal text, so "$FF" gives 255. Fractional text
            // falls to the double reading and is rounded, and "True" ends as -1.
            if (TryStrToInt64(v, whole)) return whole;
            double number = 0;
            if (TryStrToFloat(v, number)) return Rounded(number);
            bool flag = false;
            if (TryTextToBool(v, flag)) return flag ? -1 : 0;
            Self.RaiseCast(Target);
        }
        Int64 operator()(const TArray&) const { Self.RaiseCast(Target); }
    };
    return std::visit(TVisitor{*this, target, rounded}, FValue);
}

Integer Variant::AsInteger() const {
    Int64 v = ToInt64(varInteger);
    // Checked after rounding, on the 64-bit value: 3000000000 exceeds 2147483647 and raises an
    // overflow instead of being cut to 32 bits.
    if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max())
        throw EVariantOverflowError();
    return static_cast<Integer>(v);
}

Currency Variant::AsCurrency() const {
    auto fromDouble = [&](double v) {
        return Converted([v] { return Currency(v); }, [&] { RaiseCast(varCurrency); });
    };
    // Whole numbers can overflow too, since Currency holds ten-thousandths and thus has a smaller
    // whole range than Int64.
    auto fromWhole = [&](Int64 v) {
        return Converted([v] { return Currency(v); }, [&] { RaiseCast(varCurrency); });
    };
    if (const String* text = std::get_if<String>(&FValue)) {
        Currency amount;
        if (TryStrToCurr(*text, amount)) return amount;
        double number = 0;
        if (TryStrToFloat(*text, number)) return fromDouble(number);  // out of range: overflow
        bool flag = false;
        if (TryTextToBool(*text, flag)) return flag ? Currency(-1) : Currency(0);
        RaiseCast(varCurrency);
    }
    // The cases are positions in the variant: 0 unassigned, 2 Boolean, 3 Integer, 4 Int64, 5
    // Currency, 6 Double, 7 date. Text has been handled above, so the default takes Null and
    // arrays. Reordering the alternatives means changing these numbers and those in
    // VarCompareValue.
    switch (FValue.index()) {
        case 0:
            return Currency();
        case 2:
            return std::get<bool>(FValue) ? Currency(-1) : Currency(0);
        case 3:
            return fromWhole(std::get<Integer>(FValue));
        case 4:
            return fromWhole(std::get<Int64>(FValue));
        case 5:
            return std::get<Currency>(FValue);
        case 6:
            return fromDouble(std::get<double>(FValue));
        case 7:
            return fromDouble(std::get<TDate>(FValue).Value);
        default:
            RaiseCast(varCurrency);
    }
}

double Variant::AsDouble() const {
    struct TVisitor {
        const Variant& Self;
        double operator()(std::monostate) const { return 0; }
        double operator()(TNull) const { Self.RaiseCast(varDouble); }
        double operator()(bool v) const { return v ? -1 : 0; }
        double operator()(Integer v) const { return v; }
        // Integers beyond 2^53 in magnitude may be rounded to the nearest double.
        double operator()(Int64 v) const { return static_cast<double>(v); }
        double operator()(Currency v) const { return v.ToDouble(); }
        double operator()(double v) const { return v; }
        double operator()(TDate v) const { return v.Value; }
        double operator()(const String& v) const {
            double number = 0;
            if (TryStrToFloat(v, number)) return number;
            bool flag = false;
            if (TryTextToBool(v, flag)) return flag ? -1 : 0;
            Self.RaiseCast(varDouble);
        }
        double operator()(const TArray&) const { Self.RaiseCast(varDouble); }
    };
    return std::visit(TVisitor{*this}, FValue);
}

bool Variant::AsBoolean() const {
    struct TVisitor {
        const Variant& Self;
        bool operator()(std::monostate) const { return false; }
        bool operator()(TNull) const { Self.RaiseCast(varBoolean); }
        bool operator()(bool v) const { return v; }
        bool operator()(Integer v) const { return v != 0; }
        bool operator()(Int64 v) const { return v != 0; }
        // Tests the raw count, so the smallest amount, 0.0001, is already true.
        bool operator()(Currency v) const { return v.Raw() != 0; }
        bool operator()(double v) const { return v != 0; }
        bool operator()(TDate v) const { return v.Value != 0; }
        // The words are tried first, then a number: "0" gives false and "12" gives true. Other
        // text raises.
        bool operator()(const String& v) const {
            bool flag = false;
            if (TryTextToBool(v, flag)) return flag;
            double number = 0;
            if (TryStrToFloat(v, number)) return number != 0;
            Self.RaiseCast(varBoolean);
        }
        bool operator()(const TArray&) const { Self.RaiseCast(varBoolean); }
    };
    return std::visit(TVisitor{*this}, FValue);
}

TDateTime Variant::AsDateTime() const {
    if (const String* text = std::get_if<String>(&FValue)) {
        TDateTime dt = 0;
        // Text is read only as a date and time; there is no fallback to a plain number or to True
        // and False as in AsDouble.
        if (!TryStrToDateTime(*text, dt)) RaiseCast(varDate);
        return dt;
    }
    // Rejected here so that the error names Date as the target; AsDouble would name Double.
    if (IsNull() || IsArray()) RaiseCast(varDate);
    return AsDouble();
}

bool operator==(const Variant& a, const Variant& b) {
    // Follows the comparison's rules: text "12" equals Integer 12, Null equals Null but not an
    // unassigned value, and a NaN does not equal itself.
    return VarCompareValue(a, b) == vrEqual;
}

// ---- Unit routines -----------------------------------------------------------------------------------

Variant Null() {
    return Variant(Variant::TValue(Variant::TNull{}));
}
Variant Unassigned() {
    return Variant();
}
Variant VarFromDateTime(TDateTime value) {
    // The TDate wrapper is what sets a date apart from a plain Double: it makes AsString write a
    // date and lets text be compared as one.
    return Variant(Variant::TValue(Variant::TDate{value}));
}
Variant VarArrayOf(std::vector<Variant> items) {
    return Variant(Variant::TValue(Variant::TArray(std::move(items))));
}

TVarType VarType(const Variant& v) {
    return v.VarType();
}
bool VarIsNull(const Variant& v) {
    return v.IsNull();
}
bool VarIsEmpty(const Variant& v) {
    return v.IsEmpty();
}
bool VarIsClear(const Variant& v) {
    return v.IsEmpty();
}
bool VarIsArray(const Variant& v) {
    return v.IsArray();
}
bool VarIsStr(const Variant& v) {
    return v.VarType() == varUString;
}

Integer VarArrayLowBound(const Variant& v, Integer dim) {
    // Called only for its exceptions: a value that is no array, or a dimension other than 1,
    // raises here as well.
    VarArrayHighBound(v, dim);  // the same checks
    return 0;
}

Integer VarArrayHighBound(const Variant& v, Integer dim) {
    Integer length = v.ArrayLength();
    if (dim != 1) throw EVariantError("Variant or safe array index out of bounds");
    // An empty array gives -1, so a loop from the low to the high bound does not run at all.
    return length - 1;
}

String VarToStr(const Variant& v) {
    return v.IsNull() ? String() : v.AsString();
}

String VarTypeAsText(TVarType type) {
    String name = BaseTypeName(type);
    // With the array flag set on varVariant the result is "Array Variant".
    return (type & varArray) != 0 ? "Array " + name : name;
}

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
    using TValue = Variant::TValue;
    const TValue& x = a.FValue;
    const TValue& y = b.FValue;
    auto special = [](const TValue& v) { return v.index() <= 1; };  // Unassigned, Null
    // Unassigned and Null each equal only their own kind and are never less or greater than
    // anything. Leaving here also keeps them away from the numeric code below.
    if (special(x) || special(y)) return x.index() == y.index() ? vrEqual : vrNotEqual;

    const auto* ax = std::get_if<Variant::TArray>(&x);
    const auto* ay = std::get_if<Variant::TArray>(&y);
    if (ax != nullptr || ay != nullptr) {
        // Arrays are only equal or not equal, without an order. Lengths must match before the
        // elements are walked in step, and nested arrays are compared by recursion.
        if (ax == nullptr || ay == nullptr || ax->Items().size() != ay->Items().size()) return vrNotEqual;
        for (std::size_t k = 0; k < ax->Items().size(); ++k) {
            if (VarCompareValue(ax->Items()[k], ay->Items()[k]) != vrEqual) return vrNotEqual;
        }
        return vrEqual;
    }

    const auto* sx = std::get_if<String>(&x);
    const auto* sy = std::get_if<String>(&y);
    if (sx != nullptr && sy != nullptr) {
        // Two texts compare byte by byte with case significant and are not read as numbers: "10"
        // is less than "9", although text "10" is greater than Integer 9.
        int c = sx->compare(*sy);
        return c < 0 ? vrLessThan : (c > 0 ? vrGreaterThan : vrEqual);
    }
    // Two Booleans order False before True. Without this branch they would compare as 0 and -1,
    // which turns the order round.
    if (std::holds_alternative<bool>(x) && std::holds_alternative<bool>(y))
        return Relate(std::get<bool>(x), std::get<bool>(y));

    // Unassigned, Null and arrays have returned above and text is read separately, so the default
    // can only meet a date.
    auto number = [](const TValue& v) -> TNumber {
        switch (v.index()) {
            case 2:
                return ExactNumber(std::get<bool>(v) ? -1 : 0);
            case 3:
                return ExactNumber(std::get<Integer>(v));
            case 4:
                return ExactNumber(std::get<Int64>(v));
            case 5:
                return ExactNumber(std::get<Currency>(v));
            case 6:
                return ApproxNumber(std::get<double>(v));
            default:
                return ApproxNumber(std::get<Variant::TDate>(v).Value);
        }
    };
    TNumber nx, ny;
    if (sx != nullptr) {
        // Each text is read with the other side's type in view. Text that is no number gives "not
        // equal" rather than the cast error a conversion would raise.
        if (!TextAsNumber(*sx, std::holds_alternative<Variant::TDate>(y), nx)) return vrNotEqual;
    } else {
        nx = number(x);
    }
    if (sy != nullptr) {
        if (!TextAsNumber(*sy, std::holds_alternative<Variant::TDate>(x), ny)) return vrNotEqual;
    } else {
        ny = number(y);
    }
    return RelateNumbers(nx, ny);
}

}  // namespace rtl
