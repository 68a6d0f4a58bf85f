// BudgetCodeEdits: the part of BudgetCodeUtils that edits and shows codes on top of its formatting:
// the pick handlers of code reference edits and the key filter of financing-source edits, the texts
// of code fields, parent codes, the group codes that filters accept ("*" for any value of a group,
// "-" for an absent group), and the default codes of a profile.
//
// Reference edits (sor::TCustomReferenceEdit) call their pick event OnRefToEdit(Sender, Value,
// ToReference) with the text to show after a pick (ToReference False) and with the value they hand
// their reference (ToReference True). The handlers below have that shape (the ones with a Dots or
// MultiSelect argument are bound with it); Sender is the reference edit (any other sender raises
// rtl::EAssertionFailed). "The edit's mask" is GetCodeMask of the edit's RefName; "the edit's value"
// the value it holds after the pick, read as text.
//
// Code fields: a data-set field named after its code type with the suffix "_CODE" (KFSR_CODE). Its
// display text is its code formatted by the code type's mask; a field that is not a wide-string field
// has no such text (rtl::EAssertionFailed "Неизвестный тип данных" when one is asked for).
//
// Field names and code types. Each routine reads the code type from a field name by its own rule;
// they are named apart here, beside GetCodeMaskForField of BudgetCodeUtils (five characters cut when
// "_CODE" occurs anywhere):
//   CodeTypeOfCodeField        the name without its last five characters     code-field texts
//   CodeTypeWithoutCodeSuffix  the name with every "_CODE" removed           parent codes
//   CodeTypeBeforeCodeSuffix   the part before the first "_CODE" (or all)    default codes
//   CodeTypeOfCodeLookupField  the name without its last eight characters    calculated code fields
//
// Everything here reads DisplayDotInCodes where it formats through FormatCode.
#pragma once

#include "rtl/Classes.h"
#include "rtl/Variant.h"
#include "sorpack/RefEdit.h"
#include "vcl/DB.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;
using rtl::Variant;

// ---------------------------------------------------------------------------------------------
// Field names and code types (see the unit's comment)

String CodeTypeOfCodeField(const String& FieldName);
String CodeTypeWithoutCodeSuffix(const String& FieldName);
String CodeTypeBeforeCodeSuffix(const String& FieldName);
String CodeTypeOfCodeLookupField(const String& FieldName);

// ---------------------------------------------------------------------------------------------
// Reference edits of codes

// Nothing when ToReference, when the edit's mask is empty or when the edit's value is Null;
// otherwise Value := the edit's value formatted by the mask, fill "0" padded on the left: by
// FormatCode when Dots (dots then as DisplayDotInCodes says), without dots otherwise.
void CodeEditRefToEditDots(rtl::TObject* Sender, Variant& Value, bool ToReference, bool Dots);
// CodeEditRefToEditDots without dots.
void CodeEditRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference);
// As CodeEditRefToEditDots, formatting the incoming Value (Nothing when it is Null) instead of the
// edit's value.
void EditRefToEditDots(rtl::TObject* Sender, Variant& Value, bool ToReference, bool Dots);
void EditRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference);

// The pick handler of code edits whose mask the caller gives:
//  - an edit in text mode (EditMode 2): LookupResult := the edit's text, Null for an empty text,
//    whichever the direction;
//  - otherwise nothing when ToReference or when LookupResult is Null; else
//  - MultiSelect: the edit's value read as a comma list, each non-empty item formatted (FormatCode,
//    fill "0" padded on the left), joined by ",";
//  - a single edit whose text holds ",": the picked code replaces the last item of the typed list:
//    the edit's text is cut after its last ",", and LookupResult := that text followed by the
//    formatted value;
//  - else the formatted value.
void CODERefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference, bool MultiSelect,
                   const String& Mask);

// The pick handler of purposeful-grant edits: nothing when ToReference or when the edit's value is
// Null; otherwise Value := the CODE of the client module's (ClientDM) grant whose ID is the edit's
// value, looked up in cds_PurposefulGrant_ without moving it, as text (empty when there is none).
// rtl::EAssertionFailed when there is no client module.
void PurposefulGrantEditRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference);

// The edit's EditMask: the edit mask of the edit's mask (mask character "c", blank "_", letters by
// their dictionaries; see GetMask of BudgTreeUtils); empty when its code type has no mask.
void InitCodeRefEdit(sor::TCustomReferenceEdit* Edit);

// The key filter of financing-source edits: digits and "," (and control keys) only; a single edit
// (RefParams without "MULTISELECT=1") takes one character, a multi-select edit a comma list. Key
// becomes #0 when refused, by the first rule that applies:
//  1. a printable key (above #31) other than "0".."9" and "," is refused;
//  2. accepted when the text is empty or the key is backspace (#8);
//  3. accepted when the whole text is selected;
//  4. a single edit refuses;
//  5. multi-select, ",": refused right after a "," and at the start of the text (either would make
//     an empty item), else accepted;
//  6. multi-select, any other key: refused while some text is selected; otherwise accepted only
//     when the item around the caret is empty, that is at the end of a text that ends with ",".
void FSRKeyPress(rtl::TObject* Sender, char32_t& Key);

// ---------------------------------------------------------------------------------------------
// Code fields

// The field's text (AsString) unchanged when DisplayText is off or the field is Null; a field that
// is not a wide-string field raises rtl::EAssertionFailed "Неизвестный тип данных"; otherwise the
// text formatted by the code type's mask (GetCodeMask, aliases applied) with Fill and PadLeft, or
// unchanged when the code type has no mask.
String FormatCodeFieldEx(const vcl::TField* Field, bool DisplayText, const String& CodeType, char32_t Fill,
                         bool PadLeft);
// The same, the code type read from the field's name (CodeTypeOfCodeField), padded on the left.
String FormatCodeFieldEx(const vcl::TField* Field, bool DisplayText, char32_t Fill);
// FormatCodeFieldEx(Field, True, "0").
String FormatCodeField(const vcl::TField* Field);
// The code formatted (FormatCode, fill "0" padded on the left) by the mask of the code type of
// FieldName (CodeTypeOfCodeField); without a mask, the code without its dots.
String FormatCodeField(const String& FieldName, const String& Code);
// As FormatCodeFieldEx for a field that holds a comma list of codes: each non-empty item formatted,
// the results joined by ","; an empty list gives the empty text.
String FormatMultiCodeFieldEx(const vcl::TField* Field, bool DisplayText, const String& CodeType,
                              char32_t Fill, bool PadLeft);

// ---------------------------------------------------------------------------------------------
// Parent codes and group codes

// The ancestors of Code in the code type of FieldName (CodeTypeWithoutCodeSuffix), comma-separated,
// from the top: for each "." of the mask, the code's positions before it kept and the others
// zeroed, until that gives the code itself; Code (normalised) first when IncludeSelf. Empty for an
// empty code, a code type without a mask and an all-zero code. Mask "9.9.9", code "123": "100,120".
String GetParentCodes(const String& Code, const String& FieldName, bool IncludeSelf);

// The dotted code (always dotted) whose trailing all-zero groups show as dashes, one per position:
// "01.02.000" shows as "01.02.---", "01.00.003" as it is.
String FormatCodeWithDotsAndGroups(const String& Mask, const String& Code);

// The errors of ValidateGroupCode.
class ValidateGroupCodeException : public rtl::Exception {
public:
    using Exception::Exception;
};

// The normalised code read group by group: a group holding "-" has its "0" read as "-" too and
// must then hold nothing else. A group that fails raises rtl::Exception "Ошибка ввода
// группировочных символов (-)." with RaiseError, else answers False; True otherwise.
bool ValidateDashByCode(const String& Mask, const String& Code, bool RaiseError);

// A filter's group code: each group of the mask holds code characters allowed by their letters, or
// only "*", or only other characters (read as "-"); a code group may not follow a "*" or "-" group,
// nor a "*" group a "-" group. An empty Code or Mask is valid. Errors are
// ValidateGroupCodeException, raised with RaiseError, else answered with False:
//   "Ошибка ввода [<group>]: цифра/буква недопустима с (*) или (-) в одной группе маски"
//   "Ошибка ввода [<group>]: (*) недопустим с цифрой/буквой или (-) в одной группе маски"
//   "Ошибка ввода [<group>]: (-) недопустим с цифрой/буквой или (*) в одной группе маски"
//   "Ошибка ввода: символы (*) и (-) недопустимы перед цифрой/буквой."
//   "Ошибка ввода: символ (-) недопустим перед символом (*)."
// So "01.**.---" is valid; "01.-1" is refused for its mixed group, "**.01" for its order.
bool ValidateGroupCode(const String& Mask, const String& Code, bool RaiseError);

// ---------------------------------------------------------------------------------------------
// Default codes of a profile

// For each field F of the profile (a leading "#" added to the name when missing; GetProfileFields
// of Budget_DM), its default: the all-zero code of the mask of its code type
// (CodeTypeBeforeCodeSuffix, aliases applied), "0" without a mask.
// GetDefaultCodes adds each field's profile-key entry to List (GetProfileKey over the data set's
// current record, the default standing for an empty value); SetDefaultCodes writes each default
// into the data set's field of that name (the data set put into edit; fields it lacks passed over).
void GetDefaultCodes(const String& ProfileName, vcl::TDataSet* DataSet, rtl::TStrings* List);
void SetDefaultCodes(const String& ProfileName, vcl::TDataSet* DataSet);

}  // namespace mub2
