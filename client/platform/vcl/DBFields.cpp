/*
 * Converts between a field's stored variant, the values assigned to it and its text. ToFieldValue
 * brings a value to the field's own variant type, returns one that already has it unchanged, and
 * turns a missing value into Null. TextToValue parses text: empty text gives Null, and text it
 * cannot read goes to InvalidValue. GetText makes the text to show or to edit, with Null as empty
 * text.
 */
#include "vcl/DBFields.h"

#include "rtl/SysUtils.h"

namespace vcl {

// ---- Text and binary -----------------------------------------------------------------------------

TStringField::TStringField(TComponent* AOwner, TFieldType ADataType) : TField(AOwner, ADataType) {
    // DefaultDisplayWidth uses this size as the width until another one is set.
    SetSize(20);
}

Variant TStringField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (Value.StringPtr()) return Value;
    return Variant(Value.AsString());
}

Variant TBlobField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (rtl::VarIsStr(Value)) return Value;
    return Variant(Value.AsString());
}

// ---- Numbers ---------------------------------------------------------------------------------------

const String& TNumericField::FormatFor(bool DisplayText) const {
    // Display text uses DisplayFormat even when that is empty. With DisplayFormat "0.00" and no
    // EditFormat both texts use "0.00"; an EditFormat of "0.0000" changes the edit text alone.
    return DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
}

String TNumericField::FormatValue(const Variant& Value, const String& Format) const {
    if (Format.empty()) return Value.AsString();
    Currency amount;
    // Only the conversion is guarded; an exception from FormatCurr itself would reach the caller.
    try {
        amount = Value.AsCurrency();
    } catch (const rtl::Exception&) {
        return Value.AsString();  // beyond the range of the formatter
    }
    return rtl::FormatCurr(Format, amount);
}

void TNumericField::GetText(String& Text, bool DisplayText) const {
    Variant v = Value();
    Text = v.IsNull() ? String() : FormatValue(v, FormatFor(DisplayText));
}

Variant TIntegerField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (Value.VarType() == rtl::varInteger) return Value;
    return Variant(Value.AsInteger());
}

Variant TIntegerField::TextToValue(const String& Text) const {
    if (Text.empty()) return rtl::Null();
    rtl::Int64 value = 0;
    if (!rtl::TryStrToInt64(Text, value)) InvalidValue(Text, "integer");
    // ToFieldValue is virtual, and TLargeintField inherits this parser. The text "3000000000"
    // therefore stays an Int64 there, while a TIntegerField passes it through AsInteger.
    return ToFieldValue(Variant(value));
}

Variant TLargeintField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (Value.VarType() == rtl::varInt64) return Value;
    return Variant(Value.AsInt64());
}

Variant TFloatField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (Value.VarType() == rtl::varDouble) return Value;
    return Variant(Value.AsDouble());
}

Variant TFloatField::TextToValue(const String& Text) const {
    if (Text.empty()) return rtl::Null();
    double value = 0;
    if (!rtl::TryStrToFloat(Text, value)) InvalidValue(Text, "floating point");
    return Variant(value);
}

String TFloatField::FormatValue(const Variant& Value, const String& Format) const {
    if (Format.empty()) return rtl::FloatToStr(Value.AsDouble());
    // The base method goes through Currency, so a double is cut to four decimals before it is
    // formatted: 0.00004 shows as zero even in a format with more places.
    return TNumericField::FormatValue(Value, Format);
}

Variant TCurrencyField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (Value.VarType() == rtl::varCurrency) return Value;
    return Variant(Value.AsCurrency());
}

Variant TCurrencyField::TextToValue(const String& Text) const {
    if (Text.empty()) return rtl::Null();
    Currency value;
    if (!rtl::TryStrToCurr(Text, value)) InvalidValue(Text, "floating point");
    return Variant(value);
}

// ---- Booleans and dates ------------------------------------------------------------------------------

Variant TBooleanField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (Value.VarType() == rtl::varBoolean) return Value;
    return Variant(Value.AsBoolean());
}

Variant TBooleanField::TextToValue(const String& Text) const {
    if (Text.empty()) return rtl::Null();
    if (rtl::SameText(Text, "True")) return Variant(true);
    if (rtl::SameText(Text, "False")) return Variant(false);
    // InvalidValue must not return, since no value follows it. Text such as "1" or "yes" ends here
    // too.
    InvalidValue(Text, "boolean");
}

Variant TDateTimeField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    if (Value.VarType() == rtl::varDate) return Value;
    // VarFromDateTime marks the result as varDate, the type tested above; a plain number would not
    // carry it.
    return rtl::VarFromDateTime(Value.AsDateTime());
}

Variant TDateTimeField::TextToValue(const String& Text) const {
    if (Text.empty()) return rtl::Null();
    TDateTime value = 0;
    if (!rtl::TryStrToDateTime(Text, value)) InvalidValue(Text, "date and time");
    return rtl::VarFromDateTime(value);
}

void TDateTimeField::GetText(String& Text, bool DisplayText) const {
    Variant v = Value();
    if (v.IsNull()) {
        Text.clear();
        return;
    }
    TDateTime dt = v.AsDateTime();
    // The edit text ignores DisplayFormat, because TextToValue reads the process's own date and
    // time format and must be able to take the text back.
    Text = DisplayText && !FDisplayFormat.empty() ? rtl::FormatDateTime(FDisplayFormat, dt)
                                                  : rtl::DateTimeToStr(dt);
}

}  // namespace vcl
