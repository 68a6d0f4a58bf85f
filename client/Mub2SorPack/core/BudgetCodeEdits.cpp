/*
 * Turns stored budget codes into the text shown in edits and fields, and checks the group codes
 * typed into filters. Most routines first derive a code type, from a reference edit's RefName or
 * from a field name, fetch its mask with GetCodeMask and pass mask and code on to the formatting
 * routines. The pick handlers answer through the variant they are given and leave it untouched
 * when there is nothing to format. The two validators walk mask and code side by side and judge a
 * group whenever the mask reaches a dot. No state is kept here between calls.
 */
#include "Mub2SorPack/core/BudgetCodeEdits.h"

#include <algorithm>

#include "Mub2SorPack/core/BudgTreeUtils.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"
#include "vcl/DBFields.h"

namespace mub2 {

namespace {

// Five characters long, which is the count CodeTypeOfCodeField cuts; the two belong together.
constexpr const char* sCodeSuffix = "_CODE";
constexpr const char* sUnknownDataType = "Неизвестный тип данных";
constexpr const char* sDashError = "Ошибка ввода группировочных символов (-).";
// The %s in this and the next two messages receives the whole offending group, not the single
// character that failed.
constexpr const char* sCodeWithStarOrDash =
    "Ошибка ввода [%s]: цифра/буква недопустима с (*) или (-) в одной группе маски";
constexpr const char* sStarWithCodeOrDash =
    "Ошибка ввода [%s]: (*) недопустим с цифрой/буквой или (-) в одной группе маски";
constexpr const char* sDashWithCodeOrStar =
    "Ошибка ввода [%s]: (-) недопустим с цифрой/буквой или (*) в одной группе маски";
constexpr const char* sCodeAfterGroups = "Ошибка ввода: символы (*) и (-) недопустимы перед цифрой/буквой.";
constexpr const char* sStarAfterDash = "Ошибка ввода: символ (-) недопустим перед символом (*).";

// The name without its last Count characters.
String CutLast(const String& Name, Integer Count) {
    return rtl::Copy(Name, 1, rtl::Length(Name) - Count);
}

// A null Sender also fails the assertion, because dynamic_cast of a null pointer yields null.
sor::TCustomReferenceEdit& ReferenceEdit(rtl::TObject* Sender) {
    auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(Sender);
    rtl::Assert(edit != nullptr, "The sender of a code pick handler is no reference edit");
    return *edit;
}

// Both branches pad with "0" on the left, so Dots affects only the separators and never the
// digits.
String FormatPadded(const String& Mask, const String& Code, bool Dots) {
    return Dots ? FormatCode(Mask, Code, U'0', true) : FormatCodeNoDots(Mask, Code, U'0', true);
}

// The non-empty items of a comma list.
rtl::TStringDynArray CommaItems(const String& Text) {
    rtl::TStringList list;
    list.SetCommaText(Text);
    rtl::TStringDynArray items;
    // Empty items are dropped here, so "1,,2" gives two items and no formatter turns a gap into an
    // all-zero code.
    for (Integer i = 0; i < list.Count(); ++i)
        if (!list[i].empty()) items.push_back(list[i]);
    return items;
}

// Each item formatted by Format, joined by ",".
template <class F>
String FormatItems(const rtl::TStringDynArray& Items, F Format) {
    String result;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (i > 0) result += ',';
        result += Format(Items[i]);
    }
    return result;
}

// The wide-string field whose display text is asked for; nullptr when the text stays as it is.
const vcl::TField* CodeFieldToFormat(const vcl::TField* Field, bool DisplayText) {
    // Null is tested before the type, so a Null field of another type returns quietly instead of
    // failing the assertion below.
    if (!DisplayText || !Field || Field->IsNull()) return nullptr;
    rtl::Assert(dynamic_cast<const vcl::TWideStringField*>(Field) != nullptr, sUnknownDataType);
    return Field;
}

// The callers come here whenever CodeFieldToFormat gives nullptr, which includes a null Field,
// hence the guard.
String FieldText(const vcl::TField* Field) {
    return Field ? Field->AsString() : String();
}

bool IsDigit(char32_t C) {
    return C >= U'0' && C <= U'9';
}

// The mask with its leading "$" skipped, as the group walks read it.
std::u32string MaskToWalk(const String& Mask) {
    // The "$" takes no position in the code. Left in, it would consume the first code character
    // and shift every later group by one.
    std::u32string mask = rtl::ToCodePoints(Mask);
    if (!mask.empty() && mask.front() == U'$') mask.erase(0, 1);
    return mask;
}

// Fails with Message: raised with RaiseError, else False.
template <class E>
bool Fail(bool RaiseError, const String& Message) {
    // E appears only in the body, so it cannot be deduced and each caller names the exception type
    // explicitly.
    if (RaiseError) throw E(Message);
    return false;
}

// The class of a group of a group code.
enum TGroupClass { gcNone, gcCode, gcStar, gcDash };

// Classifies the group whose characters stand at positions First.. of the code, read against the
// mask letters at the same positions; Error gets the message when the group mixes classes.
TGroupClass ClassifyGroup(const std::u32string& Group, const std::u32string& Letters, std::size_t First,
                          String& Error) {
    // gcNone is returned both for an empty group and for a mixed one. Only a non-empty Error tells
    // them apart, so the caller has to look at Error before using the class.
    TGroupClass state = gcNone;
    const String text = rtl::FromCodePoints(Group);
    for (std::size_t i = 0; i < Group.size(); ++i) {
        const char32_t c = Group[i];
        const std::size_t position = First + i;
        // The mask letter is consulted first, then "*"; whatever is left counts as a dash,
        // including a letter or digit that the mask does not allow there. In "-1" under "99" the
        // "-" sets gcDash, then the allowed "1" finds that state and reports the mix.
        if (position < Letters.size() && IsAllowedChar(c, Letters[position])) {
            if (state == gcStar || state == gcDash) {
                Error = rtl::Format(sCodeWithStarOrDash, text);
                return gcNone;
            }
            state = gcCode;
        } else if (c == U'*') {
            if (state == gcCode || state == gcDash) {
                Error = rtl::Format(sStarWithCodeOrDash, text);
                return gcNone;
            }
            state = gcStar;
        } else {
            if (state == gcCode || state == gcStar) {
                Error = rtl::Format(sDashWithCodeOrStar, text);
                return gcNone;
            }
            state = gcDash;
        }
    }
    return state;
}

// The default code of a field: the all-zero code of its code type's mask, "0" without a mask.
String DefaultCodeOf(const String& FieldName) {
    // The code "0" is filled up with "0", so a mask of five letters gives "00000".
    return NormalizeCode(GetCodeMask(CodeTypeBeforeCodeSuffix(FieldName)), "0", U'0');
}

// The profile's field names, "#" put before the profile's name when it has none.
rtl::TStringDynArray DefaultCodeFields(const String& ProfileName) {
    // The "#" marks the entry as a profile name; GetDefaultCodes passes plain field names in the
    // same kind of list.
    const String entry = rtl::StartsStr("#", ProfileName) ? ProfileName : "#" + ProfileName;
    return vcl::SplitFieldNames(GetProfileFields(TProfileList{entry}, ";"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Field names and code types

String CodeTypeOfCodeField(const String& FieldName) {
    // The ending is not compared with the suffix: "KFSR_CODE" gives "KFSR", but a name ending
    // otherwise loses its last five characters too.
    return CutLast(FieldName, 5);
}

// Every occurrence goes, also in the middle: "A_CODE_B_CODE" becomes "A_B", where
// CodeTypeBeforeCodeSuffix gives "A".
String CodeTypeWithoutCodeSuffix(const String& FieldName) {
    return rtl::StringReplace(FieldName, sCodeSuffix, "", {rtl::rfReplaceAll});
}

String CodeTypeBeforeCodeSuffix(const String& FieldName) {
    // Pos counts from 1 and gives 0 when the suffix is absent, in which case the whole name serves
    // as code type.
    const Integer p = rtl::Pos(sCodeSuffix, FieldName);
    return p > 0 ? rtl::Copy(FieldName, 1, p - 1) : FieldName;
}

String CodeTypeOfCodeLookupField(const String& FieldName) {
    return CutLast(FieldName, 8);
}

// ---------------------------------------------------------------------------------------------
// Reference edits of codes

void CodeEditRefToEditDots(rtl::TObject* Sender, Variant& Value, bool ToReference, bool Dots) {
    // The direction is tested before the sender is resolved, so with ToReference any sender is
    // accepted.
    if (ToReference) return;
    const sor::TCustomReferenceEdit& edit = ReferenceEdit(Sender);
    if (edit.Value().IsNull()) return;
    const String mask = GetCodeMask(edit.RefName());
    if (mask.empty()) return;
    Value = FormatPadded(mask, rtl::VarToStr(edit.Value()), Dots);
}

void CodeEditRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference) {
    // Dots is fixed here so that the signature fits the pick event directly, with nothing to bind.
    CodeEditRefToEditDots(Sender, Value, ToReference, false);
}

void PurposefulGrantEditRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference) {
    if (ToReference) return;
    const sor::TCustomReferenceEdit& edit = ReferenceEdit(Sender);
    if (edit.Value().IsNull()) return;
    // Checked only once there is a value to look up, so an empty edit works without the client
    // module.
    if (!ClientDM) throw rtl::EAssertionFailed("The client module (ClientDM) is not created");
    ril::TNDataSet& grants = sor::OpenedDataSet(ClientDM->cds_PurposefulGrant_);
    Value = rtl::VarToStr(grants.Lookup("ID", edit.Value(), "CODE"));
}

void EditRefToEditDots(rtl::TObject* Sender, Variant& Value, bool ToReference, bool Dots) {
    // Here the incoming Value decides, not the edit's own; the edit only supplies the RefName for
    // the mask.
    if (ToReference || Value.IsNull()) return;
    const String mask = GetCodeMask(ReferenceEdit(Sender).RefName());
    if (mask.empty()) return;
    Value = FormatPadded(mask, rtl::VarToStr(Value), Dots);
}

void EditRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference) {
    EditRefToEditDots(Sender, Value, ToReference, false);
}

void CODERefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference, bool MultiSelect,
                   const String& Mask) {
    sor::TCustomReferenceEdit& edit = ReferenceEdit(Sender);
    // This comes before the direction test because typed text has to reach the reference as well
    // as the display. An empty text becomes Null rather than an empty string.
    if (edit.EditMode() == sor::cRefEditModeText) {
        const String text = edit.Text();
        LookupResult = text.empty() ? rtl::Null() : Variant(text);
        return;
    }
    if (ToReference || LookupResult.IsNull()) return;
    const auto format = [&Mask](const String& Code) { return FormatCode(Mask, Code, U'0', true); };
    // LookupResult only says whether something was picked; the code that gets formatted is the
    // edit's value.
    const String value = rtl::VarToStr(edit.Value());
    if (MultiSelect) {
        LookupResult = FormatItems(CommaItems(value), format);
        return;
    }
    const String text = edit.Text();
    const std::u32string chars = rtl::ToCodePoints(text);
    // With mask "99", text "01,0" and picked value "2", the last comma is at index 1, the head is
    // "01," and the result is "01,02". The edit's own text is cut to the head as a side effect.
    const std::size_t comma = chars.rfind(U',');
    if (comma != std::u32string::npos) {
        const String head = rtl::FromCodePoints(chars.substr(0, comma + 1));
        edit.SetText(head);
        LookupResult = head + format(value);
        return;
    }
    LookupResult = format(value);
}

void InitCodeRefEdit(sor::TCustomReferenceEdit* Edit) {
    // RefName is read once, at this call, so it has to be set beforehand, and a later change needs
    // another call.
    Edit->SetEditMask(GetMask(GetCodeMask(Edit->RefName())));
}

void FSRKeyPress(rtl::TObject* Sender, char32_t& Key) {
    const sor::TCustomReferenceEdit& edit = ReferenceEdit(Sender);
    if (Key > 31 && !IsDigit(Key) && Key != U',') {
        Key = 0;
        return;
    }
    const std::u32string text = rtl::ToCodePoints(edit.Text());
    if (text.empty() || Key == 8) return;
    const auto length = static_cast<Integer>(text.size());
    // The key will replace the entire selection, so what remains is a single character, valid for
    // both kinds of edit.
    if (edit.SelStart() == 0 && edit.SelLength() == length) return;
    if (rtl::Pos("MULTISELECT=1", edit.RefParams()) == 0) {
        Key = 0;
        return;
    }
    // Clamping keeps the index caret - 1 and the searches below inside the text.
    const auto caret = static_cast<std::size_t>(std::clamp(edit.SelStart(), 0, length));
    if (Key == U',') {
        if (caret == 0 || text[caret - 1] == U',') Key = 0;
        return;
    }
    if (edit.SelLength() > 0) {
        Key = 0;
        return;
    }
    // The item around the caret: from after the last "," before it to the first "," after it,
    // that comma included.
    const std::size_t before = caret == 0 ? std::u32string::npos : text.rfind(U',', caret - 1);
    // In "1,2," with the caret at 4, start and end are both 4, so the item is empty and the digit
    // is accepted. In "1,2" with the caret at 3 the item spans 2 to 3 and the digit is refused. As
    // the closing comma counts, the gap in "1,,2" is refused too.
    const std::size_t start = before == std::u32string::npos ? 0 : before + 1;
    const std::size_t after = text.find(U',', caret);
    const std::size_t end = after == std::u32string::npos ? text.size() : after + 1;
    if (end > start) Key = 0;
}

// ---------------------------------------------------------------------------------------------
// Code fields

String FormatCodeFieldEx(const vcl::TField* Field, bool DisplayText, const String& CodeType, char32_t Fill,
                         bool PadLeft) {
    const vcl::TField* field = CodeFieldToFormat(Field, DisplayText);
    if (!field) return FieldText(Field);
    const String mask = GetCodeMask(CodeType);
    return mask.empty() ? field->AsString() : FormatCode(mask, field->AsString(), Fill, PadLeft);
}

String FormatCodeFieldEx(const vcl::TField* Field, bool DisplayText, char32_t Fill) {
    // The name is read before the called overload can test the pointer, so a null Field has to be
    // handled here.
    return FormatCodeFieldEx(Field, DisplayText, Field ? CodeTypeOfCodeField(Field->FieldName()) : String(),
                             Fill, true);
}

String FormatCodeField(const vcl::TField* Field) {
    return FormatCodeFieldEx(Field, true, U'0');
}

String FormatCodeField(const String& FieldName, const String& Code) {
    return FormatCode(GetCodeMask(CodeTypeOfCodeField(FieldName)), Code, U'0', true);
}

String FormatMultiCodeFieldEx(const vcl::TField* Field, bool DisplayText, const String& CodeType,
                              char32_t Fill, bool PadLeft) {
    const vcl::TField* field = CodeFieldToFormat(Field, DisplayText);
    if (!field) return FieldText(Field);
    const String mask = GetCodeMask(CodeType);
    // Without a mask the list is returned exactly as stored, empty items included; with one, empty
    // items disappear.
    if (mask.empty()) return field->AsString();
    return FormatItems(CommaItems(field->AsString()),
                       [&](const String& Code) { return FormatCode(mask, Code, Fill, PadLeft); });
}

// ---------------------------------------------------------------------------------------------
// Parent codes and group codes

String GetParentCodes(const String& Code, const String& FieldName, bool IncludeSelf) {
    if (Code.empty()) return String();
    const String mask = GetCodeMask(CodeTypeWithoutCodeSuffix(FieldName));
    if (mask.empty()) return String();
    const String code = NormalizeCode(mask, Code, U'0');
    // An all-zero code stands at the top and has no ancestors; IncludeSelf does not change that.
    if (isZeroCode(code)) return String();
    const Integer length = GetMaskLength(mask);
    String result = IncludeSelf ? code : String();
    Integer positions = 0;
    for (const char32_t c : rtl::ToCodePoints(mask)) {
        if (c == U'$') continue;
        if (c != U'.') {
            ++positions;
            continue;
        }
        // positions counts the mask letters passed so far, without dots or "$", and so is the
        // length of the prefix to keep. For mask "9.9.9" and code "123" the first dot gives "1"
        // plus "00", the second "12" plus "0".
        String parent = rtl::Copy(code, 1, positions);
        parent += rtl::StringOfChar('0', length - rtl::Length(parent));
        // Once the zeroed prefix equals the code, every longer prefix does as well, so the walk
        // can stop. For "120" only "100" is listed, and the code never appears as its own parent.
        if (parent == code) break;
        if (!result.empty()) result += ',';
        result += parent;
    }
    return result;
}

String FormatCodeWithDotsAndGroups(const String& Mask, const String& Code) {
    const String dotted = FormatCodeWithDots(Mask, Code, U'0', true);
    std::vector<std::u32string> groups(1);
    for (const char32_t c : rtl::ToCodePoints(dotted)) {
        if (c == U'.')
            groups.emplace_back();
        else
            groups.back().push_back(c);
    }
    // Walking from the end and stopping at the first group with another character leaves inner
    // zero groups alone: in "01.00.003" the last group stops the loop at once.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        if (!std::all_of(group->begin(), group->end(), [](char32_t c) { return c == U'0'; })) break;
        std::fill(group->begin(), group->end(), U'-');
    }
    std::u32string result;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) result.push_back(U'.');
        result += groups[i];
    }
    return rtl::FromCodePoints(result);
}

bool ValidateDashByCode(const String& Mask, const String& Code, bool RaiseError) {
    const std::u32string code = rtl::ToCodePoints(NormalizeCode(Mask, Code, U'0'));
    std::u32string mask = MaskToWalk(Mask);
    // The added dot closes the last group; without it that group, or the whole code under a mask
    // without dots, would never be checked.
    mask.push_back(U'.');
    std::u32string group;
    std::size_t next = 0;
    for (const char32_t c : mask) {
        if (c != U'.') {
            if (next < code.size()) group.push_back(code[next++]);
            continue;
        }
        if (group.find(U'-') != std::u32string::npos) {
            // "0" is tolerated beside "-", so a group "-0" passes while "-1" fails. Groups without
            // any dash are not examined.
            const bool onlyDashes =
                std::all_of(group.begin(), group.end(), [](char32_t g) { return g == U'-' || g == U'0'; });
            if (!onlyDashes) return Fail<rtl::Exception>(RaiseError, sDashError);
        }
        group.clear();
    }
    return true;
}

bool ValidateGroupCode(const String& Mask, const String& Code, bool RaiseError) {
    if (Code.empty() || Mask.empty()) return true;
    const std::u32string code = rtl::ToCodePoints(RemoveDots(Code));
    const std::u32string letters = rtl::ToCodePoints(RemoveDots(Mask));
    std::u32string mask = MaskToWalk(Mask);
    mask.push_back(U'.');
    bool afterStar = false, afterDash = false;
    std::u32string group;
    // next is the code character to read, first the index where the current group began. Both
    // count without dots, matching letters: with mask "99.99.999" the groups start at 0, 2 and 4.
    std::size_t next = 0, first = 0;
    for (const char32_t c : mask) {
        if (c != U'.') {
            if (next < code.size()) group.push_back(code[next++]);
            continue;
        }
        String error;
        const TGroupClass kind = ClassifyGroup(group, letters, first, error);
        if (!error.empty()) return Fail<ValidateGroupCodeException>(RaiseError, error);
        // The flags last over all later groups, not just the next one. "**.01" fails here because
        // afterStar is already set when the code group arrives, while "01.**.---" passes with its
        // classes in the order code, star, dash. An empty group has class gcNone and sets no flag.
        if (kind == gcCode && (afterStar || afterDash))
            return Fail<ValidateGroupCodeException>(RaiseError, sCodeAfterGroups);
        if (kind == gcStar && afterDash) return Fail<ValidateGroupCodeException>(RaiseError, sStarAfterDash);
        afterStar = afterStar || kind == gcStar;
        afterDash = afterDash || kind == gcDash;
        group.clear();
        // Moved only after the group has been classified, since ClassifyGroup needs the old start
        // to find the mask letters.
        first = next;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Default codes of a profile

void GetDefaultCodes(const String& ProfileName, vcl::TDataSet* DataSet, rtl::TStrings* List) {
    // Each field is passed as a list of its own because a call takes one default, and the
    // default's length depends on that field's mask.
    for (const String& field : DefaultCodeFields(ProfileName))
        GetProfileKey(TProfileList{field}, DataSet, List, DefaultCodeOf(field));
}

void SetDefaultCodes(const String& ProfileName, vcl::TDataSet* DataSet) {
    // The defaults are gathered as name=value entries first and written with a single SetValues
    // call.
    rtl::TStringList defaults;
    for (const String& field : DefaultCodeFields(ProfileName))
        defaults.Add(field + "=" + DefaultCodeOf(field));
    SetValues(defaults, DataSet);
}

}  // namespace mub2
