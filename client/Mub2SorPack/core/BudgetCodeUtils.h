// BudgetCodeUtils: the registry of budget-classification code types, the budget-mask dictionary,
// and the routines that format, normalise and check codes against their masks.
//
// Masks. The code mask of a code type (its TREE_MASK) is an optional leading "$" (left-aligned
// codes, not padded to the mask's length), then mask letters, one per code position, and "." between
// groups. A letter names an entry of the budget-mask dictionary, whose text lists the characters
// allowed at that position; a letter is numeric when its text is empty or only digits "0".."9", and
// when the dictionary has no entry for it. Codes are stored without dots; the dotted form puts a "."
// where the mask has one. Characters (positions, lengths, letters) are code points.
//
// The registry. One entry (TCodeType) per registered code type: its mask, label, caption and every
// code of its data store with the code's description and its formatted form, computed when the
// entry is built. Entries are found by name, ASCII case ignored; codes by their exact text. Data
// modules register their code types once their caches are loaded (RegisterCodeType), reading mask,
// label and caption from the code-type catalogue (ICodeTypeCatalogue: the expense module's
// cds_CodeType_). Each entry follows its store: store event 0 rebuilds it, event 3 (the store goes
// away) detaches it, the entry keeping what it last built.
//
// Names read with aliases: "KADMR", "KADMI" and "KADMD" are read as "KADM", "KESR", "KESI" and
// "KESD" as "KES" (compared exactly, as are the special names "KDT", "KADMR" of GetCodeLabel and
// "FINSOURCE" of GetCodeMaskFresh). GetFormattedCode, GetCodeMask, GetCodeMaskFresh, GetCodeLabel and
// GetCodeType apply them; GetCodeDescription and GetCodeCaption do not.
//
// The budget-mask dictionary (TBudgetMasks): one entry per letter (the first character of NAME in
// the budget-mask store, case counting), with its DICTIONARY text, and the union of all dictionary
// characters (GetCodeAllowedChars), each character once with two letters differing only in case
// counted as one (the first met stays), in the code-point order of their upper-case forms. The same
// text is written to the global MaskAllowedChar at every rebuild.
//
// Display dots: the routines marked "reads DisplayDotInCodes" read the client parameter at every call
// (CurrentDisplayDotInCodes of Mub2Client_Params: its default, on, while no client parameters are
// installed). A registered code keeps the form it was built with until its entry is rebuilt.
//
// Life cycle: BudgetCodeUtils_Initialize (package loading) makes the empty registry and the empty
// dictionary, following no store; BudgetCodeUtils_Finalize (package unloading) frees the dictionary
// (its handler leaves its store), then every entry (each leaves its store), then the registry. While
// the unit is not initialised the lookups answer as an empty registry and registration raises
// rtl::EAssertionFailed.
//
// Errors: registering a name twice raises rtl::Exception "Классификатор <Name> уже зарегистрирован";
// two equal codes in a type that checks uniqueness raise rtl::EAssertionFailed "<formatted code> -
// Обнаружено несколько одинаковых значений для кода: <label>" (while the entry is made: it is not
// registered and leaves its store again; in a later rebuild: the entry keeps the codes of the rows
// before the duplicate). A code store without a CODE field, a budget-mask store without NAME or
// DICTIONARY raise ril::ENError naming the field and the store. Budget-mask rows with an empty NAME
// are passed over; a code store with neither DESCRIPTION nor CAPTION gives empty descriptions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "rilpack/NDataStore.h"
#include "rtl/Classes.h"
#include "rtl/Variant.h"
#include "sorpack/MaskUtils.h"
#include "vcl/DB.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

// ---------------------------------------------------------------------------------------------
// The code-type catalogue

// One row of the catalogue; Null fields read as "".
struct TCodeTypeRow {
    String TreeMask;   // TREE_MASK
    String CodeLabel;  // CODE_LABEL
    String Caption;    // CAPTION
};

// The code types of the current budget as the registry reads them (the expense module's
// cds_CodeType_ over provider CODETYPE).
class ICodeTypeCatalogue {
public:
    virtual ~ICodeTypeCatalogue() = default;
    // True when the catalogue holds no row.
    virtual bool CodeTypeCatalogueIsEmpty() = 0;
    // The row whose NAME equals Name exactly (case counts); false when there is none.
    virtual bool FindCodeTypeRow(const String& Name, TCodeTypeRow& Row) = 0;
    // Refreshes the catalogue's data set.
    virtual void RefreshCodeTypeCatalogue() = 0;
    // TREE_MASK of the row whose NAME equals CodeName, read now; "" when there is none.
    virtual String getCodetypeMask(const String& CodeName) = 0;
};

// The catalogue the registry reads: the one installed by SetCodeTypeCatalogue, otherwise the
// expense module in ExpenseDM; nullptr when there is neither.
ICodeTypeCatalogue* CodeTypeCatalogue();
// Installs a catalogue in place of ExpenseDM (nullptr goes back to ExpenseDM); answers the one
// installed before.
ICodeTypeCatalogue* SetCodeTypeCatalogue(ICodeTypeCatalogue* Catalogue);

// The characters allowed anywhere in a code (sor::MaskAllowedChar, the base package's global) are the
// budget-mask dictionary's union, written at every rebuild of the dictionary.

// ---------------------------------------------------------------------------------------------
// Code types

class TCodeType;

// One code of a code type.
class TCode {
public:
    // The code as stored, without dots.
    const String& Code() const { return FCode; }
    const String& Description() const { return FDescription; }
    // The formatted code, as DisplayDotInCodes was when the entry was built.
    const String& StrCode() const { return FStrCode; }
    TCodeType* CodeType() const { return FCodeType; }

private:
    friend class TCodeType;
    String FCode;
    String FDescription;
    String FStrCode;
    TCodeType* FCodeType = nullptr;
};

class TCodeType : public rtl::TObject {
public:
    // Stores the arguments, follows DataStore (AddEvent with priority 5) and builds the codes
    // (ReBuild). When building fails, the handler leaves the store again and the error passes on.
    // rtl::EAssertionFailed when DataStore is nullptr.
    TCodeType(const String& CodeName, const String& CodeMask, const String& CodeLabel,
              ril::TNDataStore* DataStore, const String& CodeCaption, bool CheckUnique);
    // Leaves the store when still following it.
    ~TCodeType() override;
    TCodeType(const TCodeType&) = delete;
    TCodeType& operator=(const TCodeType&) = delete;

    // Builds the codes again from the store's rows, in row order: code (CODE), description
    // (DESCRIPTION, else CAPTION) and the formatted code (FormatCode of the mask, fill "0", padded
    // on the left; DisplayDotInCodes is read once for the whole build). Without uniqueness checking
    // the first row of a code gives its entry. rtl::EAssertionFailed when the entry no longer has a
    // store.
    void ReBuild();
    // The stored formatted code of a code of the type (exact match); any other code formatted now
    // from the mask; "" when that fails.
    String GetFormattedCode(const String& Code) const;
    // The description of the code; "" when the type lacks it.
    String GetCodeDescription(const String& Code) const;
    // The store's change handler: 0 rebuilds, 3 detaches (the codes stay as they are and the entry
    // forgets the store, which is going away), other codes are ignored.
    void DataStoreChanged(ril::TNDataStore* DataStore, Integer EventCode,
                          const std::vector<Integer>& ChangeData);

    const String& CodeName() const { return FCodeName; }
    const String& TreeMask() const { return FTreeMask; }
    const String& CodeLabel() const { return FCodeLabel; }
    const String& CodeCaption() const { return FCodeCaption; }
    bool CheckUnique() const { return FCheckUnique; }
    // The store followed; nullptr once it went away.
    ril::TNDataStore* DataStore() const { return FDataStore; }
    // True while the handler is registered with the store.
    bool Following() const { return FEvent != 0; }

    // The codes, one per code text, in the order of their first rows.
    Integer CodeCount() const { return static_cast<Integer>(FCodes.size()); }
    const TCode& Codes(Integer Index) const;
    // The code with exactly this text; nullptr when the type lacks it.
    const TCode* FindCode(const String& Code) const;

private:
    String FTreeMask;
    ril::TNDataStore* FDataStore;
    String FCodeName;
    String FCodeLabel;
    // Enters the last code of FCodes into the index; false (nothing entered) when a code of the
    // same text is there already.
    bool IndexLast();

    std::vector<TCode> FCodes;  // one entry per code, in row order
    // Index of FCodes by code text: an open-addressing table of positions + 1 (0 empty), linearly
    // probed from a slot placed by the hash, with at least one slot in five empty. The bits of a slot above
    // the position's (FEntryBits) keep bits of its code's hash, so a probe reads a stored code only when they
    // agree.
    std::vector<std::uint32_t> FIndex;
    unsigned FEntryBits = 0;
    // The slot of the code of that hash at that position + 1.
    std::uint32_t IndexSlot(std::uint64_t Hash, std::uint32_t Entry) const;
    Integer FEvent = 0;
    String FCodeCaption;
    bool FCheckUnique;
};

// ---------------------------------------------------------------------------------------------
// The budget-mask dictionary

class TBudgetMask : public rtl::TObject {
public:
    // The letter is the first character of AName.
    TBudgetMask(const String& AName, const String& ADictionary);

    char32_t Name() const { return FName; }
    const String& Dictionary() const { return FDictionary; }
    // Sets the dictionary and whether it is numeric.
    void SetDictionary(const String& Value);
    // The dictionary is empty or holds only the digits "0".."9".
    bool IsNumber() const { return FIsNumber; }

private:
    String FDictionary;
    bool FIsNumber = true;
    char32_t FName;
};

class TBudgetMasks : public rtl::TObject {
public:
    TBudgetMasks();
    // Frees the entries and leaves the store when still following it.
    ~TBudgetMasks() override;
    TBudgetMasks(const TBudgetMasks&) = delete;
    TBudgetMasks& operator=(const TBudgetMasks&) = delete;

    // Frees every entry, leaves the store followed so far, follows DataStore (none for nullptr) and
    // rebuilds from it.
    void Init(ril::TNDataStore* DataStore);
    // The letter's dictionary text; "" for a letter the dictionary lacks.
    String GetDictionaryStr(char32_t DictionaryName) const;
    // True for a numeric letter and for a letter the dictionary lacks.
    bool IsNumber(char32_t DictionaryName) const;
    // The store's change handler: 0 rebuilds, 3 detaches (entries kept, the store forgotten).
    void DataStoreChanged(ril::TNDataStore* DataStore, Integer EventCode,
                          const std::vector<Integer>& ChangeData);

    // Every letter, in list order (the letters compared as the class library's case-sensitive
    // string lists compare them).
    String DictionaryNames() const;
    // The union of the dictionaries (see the unit's comment).
    const String& AllowedChars() const { return FAllowedChars; }
    Integer Count() const { return FBudgetMask.Count(); }
    const TBudgetMask& Items(Integer Index) const;
    ril::TNDataStore* DataStore() const { return FDataStore; }
    bool Following() const { return FEvent != 0; }

private:
    void ReBuild();
    void Detach();
    const TBudgetMask* Find(char32_t DictionaryName) const;

    String FAllowedChars;
    rtl::TStringList FBudgetMask;  // letter -> TBudgetMask, sorted, case counting, owning
    ril::TNDataStore* FDataStore = nullptr;
    Integer FEvent = 0;
};

// ---------------------------------------------------------------------------------------------
// The unit's life cycle

// Raise rtl::EAssertionFailed when the unit is initialised already / is not initialised.
void BudgetCodeUtils_Initialize();
void BudgetCodeUtils_Finalize();
bool BudgetCodeUtilsInitialized();

// The unit initialised for the object's lifetime (for tests that run without the package's
// start-up): Initialize in the constructor, Finalize in the destructor.
class TBudgetCodeUtilsUnit {
public:
    TBudgetCodeUtilsUnit() { BudgetCodeUtils_Initialize(); }
    ~TBudgetCodeUtilsUnit() {
        if (BudgetCodeUtilsInitialized()) BudgetCodeUtils_Finalize();
    }
    TBudgetCodeUtilsUnit(const TBudgetCodeUtilsUnit&) = delete;
    TBudgetCodeUtilsUnit& operator=(const TBudgetCodeUtilsUnit&) = delete;
};

// The unit's dictionary; nullptr while the unit is not initialised.
TBudgetMasks* BudgetMasks();
// The registry's entry of exactly this name (ASCII case ignored, no aliases); nullptr when none.
TCodeType* FindCodeType(const String& Name);
// The registered names, in the registry's order.
std::vector<String> RegisteredCodeTypes();

// ---------------------------------------------------------------------------------------------
// The registry's routines

// The name as the aliases read it: KADMR, KADMI, KADMD -> KADM; KESR, KESI, KESD -> KES (compared
// exactly); any other name unchanged.
String CodeTypeAlias(const String& Name);

// Registers the code type Name over DataStore (see the unit's comment). Nothing, and no error, when
// the catalogue is empty or has no row named Name. rtl::EAssertionFailed when there is no
// catalogue.
void RegisterCodeType(const String& Name, ril::TNDataStore* DataStore, bool CheckUnique);
// Frees the entry of Name, if any, refreshes the catalogue, then registers as RegisterCodeType does.
void RefreshCodeType(const String& Name, ril::TNDataStore* DataStore, bool CheckUnique);
// The dictionary follows DataStore (TBudgetMasks::Init).
void RegisterBudgetMask(ril::TNDataStore* DataStore);

// Aliases applied; "KDT" gives Code as it is; a registered type gives its formatted code; else "".
String GetFormattedCode(const String& Name, const String& Code);
// No aliases; the description of a registered type's code; else "".
String GetCodeDescription(const String& Name, const String& Code);
// Aliases applied; a registered type's mask; else "".
String GetCodeMask(const String& Name);
// GetCodeMaskForField of the field's name ("" for no field).
String GetCodeMask(const vcl::TField* Field);
// A name that contains "_CODE" anywhere loses its last five characters; then GetCodeMask.
String GetCodeMaskForField(const String& FieldName);
// "FINSOURCE" gives "1"; otherwise, aliases applied, the catalogue's TREE_MASK read now.
String GetCodeMaskFresh(const String& Name);
// "KADMR" gives "КВСР"; otherwise, aliases applied, a registered type's label; else "".
String GetCodeLabel(const String& Name);
// Default, unless the system parameter "profile.coordinate.load_caption_from_codetype" is "1" and
// Name is one of KDR, KDF, KDE, KDI and KDD: then GetCodeLabel(Name).
String GetAdCodeLabel(const String& Name, const String& Default);
// No aliases; a registered type's caption; else "".
String GetCodeCaption(const String& Name);
// The "_CODE" cut of GetCodeMaskForField, then the aliases: the code-type name.
String GetCodeType(const String& Name);
// The dictionary's letters (DictionaryNames).
String GetBudgetMaskNameChars();
// The dictionary's allowed characters.
String GetCodeAllowedChars();

// ---------------------------------------------------------------------------------------------
// Formatting, normalisation and edit masks

// S without any "." and "$".
String RemoveDots(const String& S);
// The characters of Mask other than "." and "$".
Integer GetMaskLength(const String& Mask);

// The code without dots, padded with Fill to the mask's length (on the left when PadLeft, else on
// the right); a longer code is kept whole. A left-aligned mask pads no code (an empty code becomes
// one fill character when the mask has a position). Variants are read as text (a Null raises
// EVariantTypeCastError).
String FormatCodeNoDots(const String& Mask, const String& Code, char32_t Fill, bool PadLeft);
String FormatCodeNoDots(const String& Mask, const char* Code, char32_t Fill, bool PadLeft);
String FormatCodeNoDots(const String& Mask, const Variant& Code, char32_t Fill, bool PadLeft);
// FormatCodeNoDots placed into the mask's groups: a "." for every dot of the mask, the code's
// characters at the positions; characters beyond the positions are dropped, and a left-aligned code
// shorter than the mask ends after its last character. A mask without positions gives the code
// without dots.
String FormatCodeWithDots(const String& Mask, const String& Code, char32_t Fill, bool PadLeft);
String FormatCodeWithDots(const String& Mask, const char* Code, char32_t Fill, bool PadLeft);
String FormatCodeWithDots(const String& Mask, const Variant& Code, char32_t Fill, bool PadLeft);
String FormatCodeNoDotsInt(const String& Mask, Int64 Code, char32_t Fill, bool PadLeft);
String FormatCodeWithDotsInt(const String& Mask, Int64 Code, char32_t Fill, bool PadLeft);
// FormatCodeWithDots when DisplayDotInCodes is on, else FormatCodeNoDots (reads DisplayDotInCodes).
String FormatCode(const String& Mask, const String& Code, char32_t Fill, bool PadLeft);
String FormatCode(const String& Mask, const char* Code, char32_t Fill, bool PadLeft);
String FormatCode(const String& Mask, const Variant& Code, char32_t Fill, bool PadLeft);
String FormatCodeInt(const String& Mask, Int64 Code, char32_t Fill, bool PadLeft);

// The key form: the code without dots and blanks at either end, cut or padded to the mask's length
// (a left-aligned mask keeps the first characters and pads behind, any other keeps the last ones and
// pads in front); unchanged when the mask has no position.
String NormalizeCode(const String& Mask, const String& Code, char32_t Fill);
// Zeros of the mask's length ("0" for a mask without positions); Fill takes no part.
String GetZeroCode(const String& Mask, char32_t Fill);
// The trimmed code is not empty and only "0" characters.
bool isZeroCode(const String& Code);
// Letter repeated by each digit of GroupLengths, the groups joined by "." when DisplayDotInCodes is
// on ("32", "A": "AAA.AA" or "AAAAA"). A character that is no digit raises rtl::EConvertError.
String NormalizeMask(const String& GroupLengths, char32_t Letter);
// NormalizeMask, ";", the sum of the group lengths, ";_".
String NormalizeMaskForEdit(const String& GroupLengths, char32_t Letter);
// "9" for a numeric letter (and one the dictionary lacks), else "a"; the second argument takes no
// part.
char32_t GetEditMaskCharByDictionary(char32_t Letter, char32_t Unused = U'\0');
// The edit mask of a code mask: "" for an empty mask and for "$"; a leading "$" skipped; "." kept
// when DisplayDotInCodes is on; each letter as MaskChar when UseMaskChar, else
// GetEditMaskCharByDictionary; then ";0;" and BlankChar.
String MakeCodeEditMask(const String& Mask, char32_t MaskChar, char32_t BlankChar, bool UseMaskChar);
// As MakeCodeEditMask with UseMaskChar off, never with dots; MaskChar takes no part.
String MakeCodeEditMaskNoDots(const String& Mask, char32_t MaskChar, char32_t BlankChar);
// C occurs in the letter's dictionary text (false for a letter the dictionary lacks).
bool IsAllowedChar(char32_t C, char32_t Letter);
// The code, normalised to the mask without dots (padded with "0" in front or cut to its last
// characters), passes IsAllowedChar at every position. An empty result is valid; a mask without
// positions validates no character.
bool ValidateCharCode(const String& Code, const String& Mask);
// The formatted Code normalised and formatted again (reads DisplayDotInCodes), with a blank at every
// position whose character of Code the mask letter at that position (of the mask as shown: with
// dots when DisplayDotInCodes is on, else without) does not allow; positions past Code's end are not
// allowed.
String ClearBadCharFromFormatCode(const String& Code, const String& Mask);
// The union of the dictionaries of the mask's letters (each character once, as GetCodeAllowedChars
// orders them); the whole dictionary's union for an empty mask.
String CodeAllowedChars(const String& Mask);

}  // namespace mub2
