// The field classes: each holds its values in one type and reads text its own way.
//
//  class             value      text read by SetAsString            text shown
//  TStringField      text       as it stands                        as it stands
//  TWideStringField  text       as it stands                        as it stands
//  TMemoField        text       as it stands                        as it stands
//  TBlobField        bytes      as they stand                       as they stand
//  TIntegerField     Integer    decimal integer                     DisplayFormat, else decimal
//  TLargeintField    Int64      decimal integer                     DisplayFormat, else decimal
//  TFloatField       double     number with "."                     DisplayFormat, else shortest text
//  TCurrencyField    Currency   number with "."                     DisplayFormat, else shortest text
//  TBCDField         Currency   number with "."                     DisplayFormat, else shortest text
//  TBooleanField     Boolean    "True"/"False" (any case)           "True"/"False"
//  TDateTimeField    TDateTime  the process's date and time format  DisplayFormat, else the process's
//
// Number formats are those of FormatCurr ("0.00", ",0.00", ",0.00;-,0.00;0.00"); the edit text uses
// EditFormat, or DisplayFormat when EditFormat is empty. A number outside the range that FormatCurr
// takes (beyond about 9.2e14) is shown in its plain form.
#pragma once

#include "vcl/DB.h"

namespace vcl {

class TStringField : public TField {
public:
    explicit TStringField(TComponent* AOwner) : TStringField(AOwner, ftString) {}
    Variant ToFieldValue(const Variant& Value) const override;

protected:
    TStringField(TComponent* AOwner, TFieldType ADataType);
    Integer DefaultDisplayWidth() const override { return Size() > 0 ? Size() : 10; }
};

class TWideStringField : public TStringField {
public:
    explicit TWideStringField(TComponent* AOwner) : TStringField(AOwner, ftWideString) {}
};

// Binary data, held as the raw bytes in a text.
class TBlobField : public TField {
public:
    explicit TBlobField(TComponent* AOwner) : TBlobField(AOwner, ftBlob) {}
    Variant ToFieldValue(const Variant& Value) const override;

protected:
    TBlobField(TComponent* AOwner, TFieldType ADataType) : TField(AOwner, ADataType) {}
};

// Text without a length limit.
class TMemoField : public TBlobField {
public:
    explicit TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}
};

// Numbers: display and edit formats, right alignment.
class TNumericField : public TField {
public:
    const String& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& Value) { FDisplayFormat = Value; }
    const String& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const String& Value) { FEditFormat = Value; }

protected:
    TNumericField(TComponent* AOwner, TFieldType ADataType) : TField(AOwner, ADataType) {}
    TAlignment DefaultAlignment() const override { return taRightJustify; }
    void GetText(String& Text, bool DisplayText) const override;
    // The format for the text asked for; empty when none.
    const String& FormatFor(bool DisplayText) const;
    // The value in the format (not Null); the plain text when the format is empty or the value is
    // beyond what it takes.
    virtual String FormatValue(const Variant& Value, const String& Format) const;

private:
    String FDisplayFormat;
    String FEditFormat;
};

class TIntegerField : public TNumericField {
public:
    explicit TIntegerField(TComponent* AOwner) : TNumericField(AOwner, ftInteger) {}
    Variant ToFieldValue(const Variant& Value) const override;

protected:
    TIntegerField(TComponent* AOwner, TFieldType ADataType) : TNumericField(AOwner, ADataType) {}
    Variant TextToValue(const String& Text) const override;
};

class TLargeintField : public TIntegerField {
public:
    explicit TLargeintField(TComponent* AOwner) : TIntegerField(AOwner, ftLargeint) {}
    Variant ToFieldValue(const Variant& Value) const override;

protected:
    Integer DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
public:
    explicit TFloatField(TComponent* AOwner) : TNumericField(AOwner, ftFloat) {}
    Variant ToFieldValue(const Variant& Value) const override;

protected:
    Variant TextToValue(const String& Text) const override;
    String FormatValue(const Variant& Value, const String& Format) const override;
};

// Exact amounts with four decimals.
class TCurrencyField : public TNumericField {
public:
    explicit TCurrencyField(TComponent* AOwner) : TCurrencyField(AOwner, ftCurrency) {}
    Variant ToFieldValue(const Variant& Value) const override;

protected:
    TCurrencyField(TComponent* AOwner, TFieldType ADataType) : TNumericField(AOwner, ADataType) {}
    Variant TextToValue(const String& Text) const override;
};

// Fixed-point decimal numbers, held as Currency.
class TBCDField : public TCurrencyField {
public:
    explicit TBCDField(TComponent* AOwner) : TCurrencyField(AOwner, ftBCD) {}
};

class TBooleanField : public TField {
public:
    explicit TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean) {}
    Variant ToFieldValue(const Variant& Value) const override;

protected:
    Variant TextToValue(const String& Text) const override;
    Integer DefaultDisplayWidth() const override { return 5; }
};

class TDateTimeField : public TField {
public:
    explicit TDateTimeField(TComponent* AOwner) : TField(AOwner, ftDateTime) {}
    Variant ToFieldValue(const Variant& Value) const override;
    // A FormatDateTime format; empty: the process's date and time text.
    const String& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& Value) { FDisplayFormat = Value; }

protected:
    Variant TextToValue(const String& Text) const override;
    void GetText(String& Text, bool DisplayText) const override;
    Integer DefaultDisplayWidth() const override { return 18; }

private:
    String FDisplayFormat;
};

}  // namespace vcl
