// Variant: a value of one of the runtime's simple types, Null, Unassigned, or an array of variants.
//
// Conversions follow the class library's rules: Unassigned reads as 0, False or the empty text; Null
// reads as nothing and raises EVariantTypeCastError ("Could not convert variant of type (Null) into
// type (Integer)"), except through VarToStr, which gives the empty text; True is -1 as a number;
// text converts to a number when it reads as one ("12", "12.5" rounded to 12 for integers, with
// "." as the decimal separator) or as "True"/"False", and otherwise raises EVariantTypeCastError.
// A number too large for the target raises EVariantOverflowError. Numbers are written as text with
// ".", dates with the process's format settings.
#pragma once

#include <concepts>
#include <iterator>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "rtl/Currency.h"
#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace rtl {

// A variant used the wrong way: an index on a value that is no array, an index out of bounds.
class EVariantError : public Exception {
public:
    using Exception::Exception;
};

// A value that cannot be converted to the type asked for.
class EVariantTypeCastError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// A number out of the range of the type asked for.
class EVariantOverflowError : public EConvertError {
public:
    EVariantOverflowError() : EConvertError("Variant overflow") {}
    using EConvertError::EConvertError;
};

// The type codes of the class library.
using TVarType = Word;
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUString = 0x0102;  // the one string type (UTF-8 here)
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;  // with varVariant: an array of variants

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

// Integer types other than bool and the character types.
template <typename T>
concept VariantInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, signed char> &&
    !std::same_as<T, unsigned char> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

class Variant {
public:
    // Unassigned.
    Variant() noexcept = default;
    Variant(bool value) : FValue(value) {}
    // Signed integers of up to 32 bits and unsigned ones below 32 bits are Integer, the others Int64
    // (EVariantOverflowError beyond Int64).
    template <VariantInteger T>
    Variant(T value) : FValue(FromInteger(value)) {}
    Variant(Currency value) : FValue(value) {}
    Variant(double value) : FValue(value) {}
    Variant(String value) : FValue(std::move(value)) {}
    Variant(const char* value) : FValue(String(value ? value : "")) {}

    TVarType VarType() const noexcept {
        static constexpr TVarType codes[] = {
            varEmpty,    varNull,   varBoolean, varInteger, varInt64,
            varCurrency, varDouble, varDate,    varUString, varArray | varVariant};
        static_assert(std::size(codes) == std::variant_size_v<TValue>);
        return codes[FValue.index()];
    }
    bool IsEmpty() const noexcept { return FValue.index() == 0; }
    bool IsNull() const noexcept { return std::holds_alternative<TNull>(FValue); }
    bool IsArray() const noexcept { return std::holds_alternative<TArray>(FValue); }
    // The text the value holds, read in place; nullptr when the value is no text.
    const String* StringPtr() const noexcept { return std::get_if<String>(&FValue); }

    String AsString() const;
    Integer AsInteger() const;
    Int64 AsInt64() const {
        if (const Int64* v = std::get_if<Int64>(&FValue)) return *v;  // the common case, read in place
        return ToInt64(varInt64);
    }
    Currency AsCurrency() const;
    double AsDouble() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;

    // Elements of an array, from 0; EVariantError on a value that is no array or out of bounds.
    Integer ArrayLength() const;
    Variant& operator[](Integer index);
    const Variant& operator[](Integer index) const;

    // Equal as VarCompareValue answers vrEqual.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    friend Variant Null();
    friend Variant VarFromDateTime(TDateTime value);
    friend Variant VarArrayOf(std::vector<Variant> items);
    friend TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);

    struct TNull {};
    struct TDate {
        TDateTime Value;
    };
    // An array of variants, copied with its value.
    class TArray {
    public:
        explicit TArray(std::vector<Variant> items);
        TArray(const TArray& other);
        TArray(TArray&& other) noexcept;
        TArray& operator=(const TArray& other);
        TArray& operator=(TArray&& other) noexcept;
        ~TArray();
        std::vector<Variant>& Items() { return *FItems; }
        const std::vector<Variant>& Items() const { return *FItems; }

    private:
        std::unique_ptr<std::vector<Variant>> FItems;
    };
    using TValue =
        std::variant<std::monostate, TNull, bool, Integer, Int64, Currency, double, TDate, String, TArray>;

    template <VariantInteger T>
    static TValue FromInteger(T value) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(Integer)) {
            return static_cast<Integer>(value);
        } else if constexpr (!std::is_signed_v<T> && sizeof(T) < sizeof(Integer)) {
            return static_cast<Integer>(value);
        } else if constexpr (std::is_signed_v<T>) {
            return static_cast<Int64>(value);
        } else {
            if (value > static_cast<std::make_unsigned_t<Int64>>(std::numeric_limits<Int64>::max()))
                throw EVariantOverflowError();
            return static_cast<Int64>(value);
        }
    }

    explicit Variant(TValue value) : FValue(std::move(value)) {}
    [[noreturn]] void RaiseCast(TVarType target) const;
    Int64 ToInt64(TVarType target) const;

    TValue FValue;
};

// The Null value: a value known to be missing.
Variant Null();
// The Unassigned value.
Variant Unassigned();
Variant VarFromDateTime(TDateTime value);
// An array of variants with bounds 0 .. size - 1.
Variant VarArrayOf(std::vector<Variant> items);

TVarType VarType(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);  // Unassigned
bool VarIsClear(const Variant& v);  // Unassigned
bool VarIsArray(const Variant& v);
bool VarIsStr(const Variant& v);
// Bounds of dimension 1, the only one; EVariantError on a value that is no array.
Integer VarArrayLowBound(const Variant& v, Integer dim = 1);
Integer VarArrayHighBound(const Variant& v, Integer dim = 1);

// The value as text; Null (and Unassigned) give the empty text.
String VarToStr(const Variant& v);
// "Null", "Integer", "UnicodeString", "Array Variant" ...
String VarTypeAsText(TVarType type);

// How two values relate. Null equals only Null and Unassigned only Unassigned; numbers (Boolean,
// integers, Currency, Double, dates) compare by value across their types; texts compare exactly,
// byte by byte (code-point order); a text and a number compare as numbers when the text reads as
// one (as a date when the number is a date), else they are not equal; arrays are equal when their
// elements are. Values that do not compare are vrNotEqual.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);

}  // namespace rtl
