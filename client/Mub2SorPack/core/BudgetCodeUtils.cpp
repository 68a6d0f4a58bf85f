/*
 * Turns rows of data stores into in-memory lookups for budget codes, and answers formatting,
 * masking and checking calls from them. A registration reads one catalogue row and builds a
 * TCodeType, which formats and indexes its store's rows; later calls find the entry by name and
 * then the code by hash. TCodeType and TBudgetMasks both subscribe to their store and rebuild on
 * its change event, so references to their items last only until the next rebuild. The formatting
 * routines take the mask as an argument and need no registry, while character checks and edit
 * masks read the shared dictionary. BudgetCodeUtils_Initialize must come before any registration.
 */
#include "Mub2SorPack/core/BudgetCodeUtils.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <string_view>

#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/Utils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

// ---- Texts as the routines walk them ----

bool IsAscii(const String& S) {
    // Read as unsigned char: where plain char is signed, bytes from 0x80 up would be negative and
    // pass the test.
    for (const unsigned char c : S)
        if (c >= 0x80) return false;
    return true;
}

// Counts bytes, which equals characters for the ASCII '.' and '$' that the callers pass.
Integer CountChar(const String& S, char C) {
    return static_cast<Integer>(std::count(S.begin(), S.end(), C));
}

bool IsLeftAligned(const String& Mask) {
    return !Mask.empty() && Mask[0] == '$';
}

String CharText(char32_t C) {
    return rtl::FromCodePoint(C);
}

String Repeat(char32_t C, Integer Count) {
    const String one = CharText(C);
    String out;
    // The max keeps a negative Count from becoming a huge size_t; the loop below then adds nothing
    // either.
    out.reserve(one.size() * static_cast<std::size_t>(std::max<Integer>(Count, 0)));
    for (Integer i = 0; i < Count; ++i) out += one;
    return out;
}

// The dotted form of S in the mask's groups, over bytes (ASCII texts) or code points.
template <class Str>
Str DottedForm(const Str& Mask, const Str& S) {
    // The "$" marks alignment and takes no position, so the walk starts behind it.
    const std::size_t start = (!Mask.empty() && Mask[0] == '$') ? 1 : 0;
    std::size_t positions = 0;
    for (std::size_t i = start; i < Mask.size(); ++i)
        if (Mask[i] != '.') ++positions;
    if (positions == 0) return S;  // a mask without positions shows the code itself
    // Only a left-aligned code can be shorter than the mask: it ends after its last character.
    const bool endsEarly = S.size() < positions;
    Str out;
    out.reserve(Mask.size() - start);
    std::size_t next = 0;
    for (std::size_t i = start; i < Mask.size(); ++i) {
        // Stops before a dot that would trail the code: "$AA.BB.CC" with "1234" gives "12.34", not
        // "12.34.".
        if (endsEarly && next == S.size()) break;
        if (Mask[i] == '.')
            out.push_back('.');
        else if (next < S.size())
            out.push_back(S[next++]);
    }
    return out;
}

// Characters collected once each, two letters differing only in case counted as one (the first
// met stays), ordered by the code points of their upper-case forms.
class TCaseMergedCharSet {
public:
    void Add(const String& Text) {
        // emplace leaves an existing key alone, which is what keeps the first met: "aA" stores
        // only 'a', under the key 'A'. The map's key order becomes the order of Text.
        for (const char32_t c : rtl::ToCodePoints(Text)) FChars.emplace(UpperOf(c), c);
    }
    String Text() const {
        std::u32string out;
        out.reserve(FChars.size());
        for (const auto& entry : FChars) out.push_back(entry.second);
        return rtl::FromCodePoints(out);
    }

private:
    static char32_t UpperOf(char32_t C) {
        // ASCII letters are shifted directly, 'a' (97) to 'A' (65). Other characters go through
        // the string routine, and the first character of its result is the key.
        if (C < 0x80) return (C >= U'a' && C <= U'z') ? C - 32 : C;
        return rtl::CodePointAt(rtl::AnsiUpperCase(CharText(C)), 1);
    }
    std::map<char32_t, char32_t> FChars;
};

// ---- The unit's state ----

// The registry: entries sorted by name, ASCII case ignored.
struct TRegistry {
    // Held by pointer so that an entry keeps its address when insertions shift the vector: its
    // store handler captures this, and its codes point back to it.
    std::vector<std::unique_ptr<TCodeType>> Items;

    // True when Name is there; Index its place, or where it would go.
    bool Find(const String& Name, std::size_t& Index) const {
        // The binary search relies on Items being ordered by this same CompareText, so insertions
        // have to use the Index found here.
        const auto it = std::lower_bound(Items.begin(), Items.end(), Name,
                                         [](const std::unique_ptr<TCodeType>& Item, const String& Key) {
                                             return rtl::CompareText(Item->CodeName(), Key) < 0;
                                         });
        Index = static_cast<std::size_t>(it - Items.begin());
        return it != Items.end() && rtl::SameText((*it)->CodeName(), Name);
    }
    TCodeType* Get(const String& Name) const {
        std::size_t index = 0;
        return Find(Name, index) ? Items[index].get() : nullptr;
    }
};

// Doubles as the unit's "initialised" flag; FBudgetMasks is created and freed together with it.
std::unique_ptr<TRegistry> FRegistry;
std::unique_ptr<TBudgetMasks> FBudgetMasks;
// Not owned. nullptr means ExpenseDM is used, and Finalize leaves the setting as it is.
ICodeTypeCatalogue* FCatalogue = nullptr;

// For routines that must not run before Initialize; lookups use Registered below, which answers
// nullptr instead of raising.
TRegistry& Registry() {
    if (!FRegistry) throw rtl::EAssertionFailed("BudgetCodeUtils: реестр классификаторов не создан");
    return *FRegistry;
}

TCodeType* Registered(const String& Name) {
    return FRegistry ? FRegistry->Get(Name) : nullptr;
}

// The raising form of CodeTypeCatalogue, for registrations, which cannot go on without a
// catalogue.
ICodeTypeCatalogue& Catalogue() {
    ICodeTypeCatalogue* catalogue = CodeTypeCatalogue();
    if (!catalogue)
        throw rtl::EAssertionFailed(
            "BudgetCodeUtils: нет справочника типов кодов (модуль ExpenseDM не создан)");
    return *catalogue;
}

// Steps 2 to 4 of a registration.
void RegisterFromCatalogue(ICodeTypeCatalogue& Catalogue, const String& Name, ril::TNDataStore* DataStore,
                           bool CheckUnique) {
    TCodeTypeRow row;
    if (Catalogue.CodeTypeCatalogueIsEmpty() || !Catalogue.FindCodeTypeRow(Name, row)) return;
    // Built before the registry is touched, so a constructor that raises leaves Items unchanged.
    auto codeType =
        std::make_unique<TCodeType>(Name, row.TreeMask, row.CodeLabel, DataStore, row.Caption, CheckUnique);
    TRegistry& registry = Registry();
    std::size_t index = 0;
    // Only the insertion place is wanted here. The answer can be ignored because one caller has
    // refused a name already present and the other has erased it.
    registry.Find(Name, index);
    registry.Items.insert(registry.Items.begin() + static_cast<std::ptrdiff_t>(index), std::move(codeType));
}

// The name without its last five characters when it contains "_CODE".
String CutCodeSuffix(const String& Name) {
    // "KDR_CODE" has 8 characters, so the first 3 remain: "KDR". Pos distinguishes case, so
    // "kdr_code" comes back whole.
    if (rtl::Pos("_CODE", Name) > 0) return rtl::Copy(Name, 1, rtl::Length(Name) - 5);
    return Name;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The catalogue

ICodeTypeCatalogue* CodeTypeCatalogue() {
    if (FCatalogue) return FCatalogue;
    return ExpenseDM;
}

// Handing back the previous catalogue lets a caller restore it later. Entries already registered
// keep the mask, label and caption they were built with.
ICodeTypeCatalogue* SetCodeTypeCatalogue(ICodeTypeCatalogue* Catalogue) {
    ICodeTypeCatalogue* previous = FCatalogue;
    FCatalogue = Catalogue;
    return previous;
}

// ---------------------------------------------------------------------------------------------
// TCodeType

TCodeType::TCodeType(const String& CodeName, const String& CodeMask, const String& CodeLabel,
                     ril::TNDataStore* DataStore, const String& CodeCaption, bool CheckUnique)
    : FTreeMask(CodeMask),
      FDataStore(DataStore),
      FCodeName(CodeName),
      FCodeLabel(CodeLabel),
      FCodeCaption(CodeCaption),
      FCheckUnique(CheckUnique) {
    if (!FDataStore) throw rtl::EAssertionFailed("Классификатор " + CodeName + ": не задано хранилище кодов");
    // The handler captures this, so the object must stay at one address while it is subscribed;
    // the deleted copy operations help to keep that so.
    FEvent = FDataStore->AddEvent(
        [this](ril::TNDataStore* Store, Integer Code, const std::vector<Integer>& RowIDs) {
            DataStoreChanged(Store, Code, RowIDs);
        },
        5);
    try {
        ReBuild();
    } catch (...) {
        // The destructor does not run for an object whose constructor raises. Without this removal
        // the store would go on calling a handler whose this is gone.
        FDataStore->DeleteEvent(FEvent);
        FEvent = 0;
        throw;
    }
}

TCodeType::~TCodeType() {
    // A store that announced its destruction has cleared both members, so it is not touched here.
    if (FEvent != 0 && FDataStore) FDataStore->DeleteEvent(FEvent);
}

namespace {

// Entering and finding a code must use this same hash. Where size_t has 32 bits the high half is
// zero, all tags agree, and the text comparison alone decides.
std::uint64_t CodeHash(const String& Code) {
    return std::hash<std::string_view>()(Code);
}

// Slots for Count codes: at most four of five taken, so the index stays small enough to be read
// from the cache, and a probe still meets an empty slot soon.
std::size_t IndexSize(std::size_t Count) {
    // 100 codes get 126 slots. The + 1 and the minimum of 8 leave an empty slot at any Count,
    // including 0, and the probing loops need one to end.
    return std::max<std::size_t>(Count + Count / 4 + 1, 8);
}

// The first slot probed for a hash: its low 32 bits scaled to the index's size.
std::size_t HomeSlot(std::uint64_t Hash, std::size_t Size) {
    // Scales without a division: low bits 0x80000000 with Size 8 give slot 4. The result is always
    // below Size, and a Size under 2^32 keeps the product within 64 bits.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(Hash)) * Size) >>
                                    32);
}

}  // namespace

void TCodeType::ReBuild() {
    if (!FDataStore) throw rtl::EAssertionFailed("Классификатор " + FCodeName + ": хранилище кодов удалено");
    const ril::TNDataStore& store = *FDataStore;
    // Looked up before anything is cleared, so a store without this field raises while the
    // previous codes are still in place.
    const Integer codeField = store.FieldIndexByName("CODE");
    Integer descField = store.GetFieldIndex("DESCRIPTION");
    if (descField < 0) descField = store.GetFieldIndex("CAPTION");

    const Integer rowCount = store.RowCount();
    FCodes.clear();
    FCodes.reserve(static_cast<std::size_t>(rowCount));
    // Sized by rows, not by distinct codes, so the index never has to grow during the build.
    FIndex.assign(IndexSize(static_cast<std::size_t>(rowCount)), 0);
    // Slots hold positions + 1, that is 1 to rowCount; 100 rows need 7 bits and leave 25 for the
    // hash tag. This must be set before the first IndexLast and stay fixed as long as FIndex is in
    // use.
    FEntryBits = static_cast<unsigned>(std::bit_width(static_cast<std::uint32_t>(rowCount)));
    // Every code of one build takes the display setting of its moment.
    const bool dots = CurrentDisplayDotInCodes();
    for (Integer row = 0; row < rowCount; ++row) {
        TCode& code = FCodes.emplace_back();
        code.FCode = store.GetAsString(row, codeField);
        code.FStrCode = dots ? FormatCodeWithDots(FTreeMask, code.FCode, U'0', true)
                             : FormatCodeNoDots(FTreeMask, code.FCode, U'0', true);
        if (descField >= 0) code.FDescription = store.GetAsString(row, descField);
        code.FCodeType = this;
        // The code is appended first and then entered, because IndexLast reads its text from the
        // end of FCodes.
        if (IndexLast()) continue;
        // A code met before: an unchecked type keeps the first row's entry.
        const String strCode = std::move(code.FStrCode);
        // Removed before a possible raise, so FCodes and FIndex still agree on the rows taken so
        // far.
        FCodes.pop_back();
        if (FCheckUnique)
            throw rtl::EAssertionFailed(
                strCode + " - Обнаружено несколько одинаковых значений для кода: " + FCodeLabel);
    }
}

// With FEntryBits 7 the tag fills bits 7 to 31 and Entry bits 0 to 6. An Entry of 0 gives the bare
// tag, which the probing loops compare with. The test for 32 avoids a shift by the full width,
// which C++ leaves undefined.
std::uint32_t TCodeType::IndexSlot(std::uint64_t Hash, std::uint32_t Entry) const {
    // The high bits of the hash (the low ones place the slot); none when positions take every bit.
    const std::uint32_t tag = FEntryBits >= 32 ? 0 : static_cast<std::uint32_t>(Hash >> 32) << FEntryBits;
    return tag | Entry;
}

bool TCodeType::IndexLast() {
    const String& text = FCodes.back().FCode;
    const std::uint64_t hash = CodeHash(text);
    const std::uint32_t tag = IndexSlot(hash, 0);
    // All hash bits set and Entry 0 give the tag part, and the XOR inverts it: with FEntryBits 7,
    // 0xFFFFFF80 becomes 0x7F.
    const std::uint32_t entryMask = IndexSlot(~std::uint64_t(0), 0) ^ ~std::uint32_t(0);
    const std::size_t size = FIndex.size();
    // Probes slot by slot and wraps from the last to the first; the loop ends because an empty
    // slot is always left.
    for (std::size_t slot = HomeSlot(hash, size);; slot = slot + 1 == size ? 0 : slot + 1) {
        const std::uint32_t s = FIndex[slot];
        if (s == 0) {
            // The size of FCodes is the position of its last code + 1, so a used slot is never 0,
            // the mark of an empty one.
            FIndex[slot] = IndexSlot(hash, static_cast<std::uint32_t>(FCodes.size()));
            return true;
        }
        // Equal tags only make a match likely; the text decides. Comparing tags first spares most
        // reads of FCodes.
        if ((s & ~entryMask) == tag && FCodes[(s & entryMask) - 1].FCode == text) return false;
    }
}

const TCode& TCodeType::Codes(Integer Index) const {
    if (Index < 0 || Index >= CodeCount())
        throw rtl::EAssertionFailed("Классификатор " + FCodeName + ": нет кода с номером " +
                                    rtl::IntToStr(Index));
    return FCodes[static_cast<std::size_t>(Index)];
}

const TCode* TCodeType::FindCode(const String& Code) const {
    // With no slots the probe below would have nothing to read and no empty slot to stop at.
    if (FIndex.empty()) return nullptr;
    const std::uint64_t hash = CodeHash(Code);
    const std::uint32_t tag = IndexSlot(hash, 0);
    const std::uint32_t entryMask = IndexSlot(~std::uint64_t(0), 0) ^ ~std::uint32_t(0);
    const std::size_t size = FIndex.size();
    for (std::size_t slot = HomeSlot(hash, size);; slot = slot + 1 == size ? 0 : slot + 1) {
        const std::uint32_t s = FIndex[slot];
        // An empty slot proves the code absent, since codes are never taken out of the index
        // singly, only by a whole rebuild.
        if (s == 0) return nullptr;
        if ((s & ~entryMask) != tag) continue;
        const TCode& found = FCodes[(s & entryMask) - 1];
        if (found.FCode == Code) return &found;
    }
}

String TCodeType::GetFormattedCode(const String& Code) const {
    // This form dates from the last build, while an unknown code below is formatted with the dot
    // setting of the moment.
    if (const TCode* code = FindCode(Code)) return code->FStrCode;
    try {
        return FormatCode(FTreeMask, Code, U'0', true);
    } catch (const rtl::Exception&) {
        return String();
    }
}

String TCodeType::GetCodeDescription(const String& Code) const {
    const TCode* code = FindCode(Code);
    return code ? code->FDescription : String();
}

void TCodeType::DataStoreChanged(ril::TNDataStore*, Integer EventCode, const std::vector<Integer>&) {
    // The row list is ignored: any reported change rebuilds the whole entry.
    if (EventCode == ril::sdeChanged) {
        ReBuild();
    } else if (EventCode == ril::sdeDestroying) {
        // DeleteEvent needs the pointer, so it comes before the store is forgotten. A later
        // ReBuild then raises, while lookups go on with the codes last built.
        if (FEvent != 0 && FDataStore) FDataStore->DeleteEvent(FEvent);
        FEvent = 0;
        FDataStore = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// TBudgetMask, TBudgetMasks

TBudgetMask::TBudgetMask(const String& AName, const String& ADictionary) : FName(rtl::CodePointAt(AName, 1)) {
    SetDictionary(ADictionary);
}

void TBudgetMask::SetDictionary(const String& Value) {
    FDictionary = Value;
    // all_of is true for an empty range, which makes an empty dictionary numeric; "012" is
    // numeric, "01A" is not.
    FIsNumber = std::all_of(Value.begin(), Value.end(), [](char C) { return C >= '0' && C <= '9'; });
}

TBudgetMasks::TBudgetMasks() : FBudgetMask(true) {
    // Both settings are made while the list is empty. Case sensitivity keeps 'A' and 'a' as two
    // letters, and the list's Find needs sorted order.
    FBudgetMask.SetCaseSensitive(true);
    FBudgetMask.SetSorted(true);
}

TBudgetMasks::~TBudgetMasks() {
    Detach();
}

// Leaves FDataStore as it is; Init then replaces it, and the destroying event clears it.
void TBudgetMasks::Detach() {
    if (FEvent != 0 && FDataStore) FDataStore->DeleteEvent(FEvent);
    FEvent = 0;
}

void TBudgetMasks::Init(ril::TNDataStore* DataStore) {
    FBudgetMask.Clear();
    // The old store has to be left before FDataStore is overwritten, or its handler could no
    // longer be removed.
    Detach();
    FDataStore = DataStore;
    if (FDataStore)
        FEvent = FDataStore->AddEvent(
            [this](ril::TNDataStore* Store, Integer Code, const std::vector<Integer>& RowIDs) {
                DataStoreChanged(Store, Code, RowIDs);
            },
            5);
    // Run for nullptr too, so that the allowed characters and the global copy become empty along
    // with the list.
    ReBuild();
}

void TBudgetMasks::ReBuild() {
    Integer nameField = -1;
    Integer dictionaryField = -1;
    if (FDataStore) {
        nameField = FDataStore->FieldIndexByName("NAME");
        dictionaryField = FDataStore->FieldIndexByName("DICTIONARY");
    }
    // Cleared only after both field lookups, so a missing field raises with the old letters still
    // there.
    FBudgetMask.Clear();
    const Integer rowCount = FDataStore ? FDataStore->RowCount() : 0;
    for (Integer row = 0; row < rowCount; ++row) {
        const String name = FDataStore->GetAsString(row, nameField);
        if (name.empty()) continue;
        const String letter = CharText(rtl::CodePointAt(name, 1));
        Integer index = 0;
        if (FBudgetMask.Find(letter, index)) continue;  // the first row of a letter stays
        // The list owns the object and frees it on Clear or destruction.
        FBudgetMask.AddObject(letter, new TBudgetMask(name, FDataStore->GetAsString(row, dictionaryField)));
    }
    TCaseMergedCharSet chars;
    // Goes through the letters in list order, not row order; that decides which of 'a' and 'A'
    // counts as the first met.
    for (Integer i = 0; i < FBudgetMask.Count(); ++i) chars.Add(Items(i).Dictionary());
    FAllowedChars = chars.Text();
    sor::MaskAllowedChar = FAllowedChars;
}

void TBudgetMasks::DataStoreChanged(ril::TNDataStore*, Integer EventCode, const std::vector<Integer>&) {
    if (EventCode == ril::sdeChanged) {
        ReBuild();
    } else if (EventCode == ril::sdeDestroying) {
        Detach();
        FDataStore = nullptr;
    }
}

const TBudgetMask& TBudgetMasks::Items(Integer Index) const {
    // The cast holds because ReBuild is the only place that adds objects to the list, and it adds
    // only TBudgetMask.
    return *static_cast<const TBudgetMask*>(FBudgetMask.Objects(Index));
}

const TBudgetMask* TBudgetMasks::Find(char32_t DictionaryName) const {
    Integer index = 0;
    if (!FBudgetMask.Find(CharText(DictionaryName), index)) return nullptr;
    return &Items(index);
}

String TBudgetMasks::GetDictionaryStr(char32_t DictionaryName) const {
    const TBudgetMask* mask = Find(DictionaryName);
    return mask ? mask->Dictionary() : String();
}

bool TBudgetMasks::IsNumber(char32_t DictionaryName) const {
    const TBudgetMask* mask = Find(DictionaryName);
    // A letter without an entry counts as numeric, so edit masks show '9' for it, although
    // IsAllowedChar accepts no character there.
    return mask ? mask->IsNumber() : true;
}

String TBudgetMasks::DictionaryNames() const {
    String names;
    for (Integer i = 0; i < FBudgetMask.Count(); ++i) names += FBudgetMask[i];
    return names;
}

// ---------------------------------------------------------------------------------------------
// The unit's life cycle

void BudgetCodeUtils_Initialize() {
    if (FRegistry) throw rtl::EAssertionFailed("BudgetCodeUtils: модуль уже инициализирован");
    FRegistry = std::make_unique<TRegistry>();
    FBudgetMasks = std::make_unique<TBudgetMasks>();
}

void BudgetCodeUtils_Finalize() {
    if (!FRegistry) throw rtl::EAssertionFailed("BudgetCodeUtils: модуль не инициализирован");
    FBudgetMasks.reset();
    // Moved out first, so while the entries are being freed the unit already reads as not
    // initialised and lookups find nothing.
    std::unique_ptr<TRegistry> registry = std::move(FRegistry);
    registry->Items.clear();
}

bool BudgetCodeUtilsInitialized() {
    return FRegistry != nullptr;
}

TBudgetMasks* BudgetMasks() {
    return FBudgetMasks.get();
}

TCodeType* FindCodeType(const String& Name) {
    return Registered(Name);
}

std::vector<String> RegisteredCodeTypes() {
    std::vector<String> names;
    if (FRegistry)
        for (const auto& item : FRegistry->Items) names.push_back(item->CodeName());
    return names;
}

// ---------------------------------------------------------------------------------------------
// The registry's routines

namespace {

// The name the aliases read Name as: one of the aliases' own texts, or Name itself.
const String& AliasedName(const String& Name) {
    // The result refers either to these statics, which outlive the callers, or to the argument
    // itself, so it must not be kept longer than Name.
    static const String kadm = "KADM", kes = "KES";
    const std::size_t size = Name.size();
    // Only a stem plus one letter can match: "KESI" has 4 characters, ends in 'I' and leaves
    // "KES". "KADM" also has 4 but ends in 'M' and comes back as it is.
    if (size != 4 && size != 5) return Name;
    const char last = Name[size - 1];
    if (last != 'R' && last != 'I' && last != 'D') return Name;
    const std::string_view stem(Name.data(), size - 1);
    if (stem == kadm) return kadm;
    if (stem == kes) return kes;
    return Name;
}

}  // namespace

String CodeTypeAlias(const String& Name) {
    return AliasedName(Name);
}

// Name is taken without aliases, so a type has to be registered as "KADM" or "KES" for the aliased
// lookups to reach it.
void RegisterCodeType(const String& Name, ril::TNDataStore* DataStore, bool CheckUnique) {
    TRegistry& registry = Registry();
    std::size_t index = 0;
    if (registry.Find(Name, index)) throw rtl::Exception("Классификатор " + Name + " уже зарегистрирован");
    RegisterFromCatalogue(Catalogue(), Name, DataStore, CheckUnique);
}

void RefreshCodeType(const String& Name, ril::TNDataStore* DataStore, bool CheckUnique) {
    TRegistry& registry = Registry();
    // Fetched before the erase, so a missing catalogue raises while the old entry is still
    // registered.
    ICodeTypeCatalogue& catalogue = Catalogue();
    std::size_t index = 0;
    if (registry.Find(Name, index))
        registry.Items.erase(registry.Items.begin() + static_cast<std::ptrdiff_t>(index));
    catalogue.RefreshCodeTypeCatalogue();
    RegisterFromCatalogue(catalogue, Name, DataStore, CheckUnique);
}

void RegisterBudgetMask(ril::TNDataStore* DataStore) {
    // Called only for its check; once it passes, FBudgetMasks exists too.
    Registry();
    FBudgetMasks->Init(DataStore);
}

String GetFormattedCode(const String& Name, const String& Code) {
    if (Name == "KDT") return Code;
    const TCodeType* codeType = Registered(AliasedName(Name));
    return codeType ? codeType->GetFormattedCode(Code) : String();
}

String GetCodeDescription(const String& Name, const String& Code) {
    const TCodeType* codeType = Registered(Name);
    return codeType ? codeType->GetCodeDescription(Code) : String();
}

String GetCodeMask(const String& Name) {
    const TCodeType* codeType = Registered(AliasedName(Name));
    return codeType ? codeType->TreeMask() : String();
}

String GetCodeMask(const vcl::TField* Field) {
    return Field ? GetCodeMaskForField(Field->FieldName()) : String();
}

String GetCodeMaskForField(const String& FieldName) {
    // "KADMR_CODE" is cut to "KADMR", which GetCodeMask then reads as "KADM".
    return GetCodeMask(CutCodeSuffix(FieldName));
}

// Goes past the registry, so the type need not be registered; without a catalogue the answer is
// empty, not an error.
String GetCodeMaskFresh(const String& Name) {
    if (Name == "FINSOURCE") return "1";
    ICodeTypeCatalogue* catalogue = CodeTypeCatalogue();
    return catalogue ? catalogue->getCodetypeMask(CodeTypeAlias(Name)) : String();
}

String GetCodeLabel(const String& Name) {
    // Has to precede the alias step, which would turn the name into "KADM" and give that type's
    // label.
    if (Name == "KADMR") return "КВСР";
    const TCodeType* codeType = Registered(AliasedName(Name));
    return codeType ? codeType->CodeLabel() : String();
}

String GetAdCodeLabel(const String& Name, const String& Default) {
    if (!sor::SysDM) return Default;
    if (sor::SysDM->GetSysParamValue("profile.coordinate.load_caption_from_codetype", false, "") != "1")
        return Default;
    // A listed name whose type is not registered gives an empty label here, not Default.
    if (Name == "KDR" || Name == "KDF" || Name == "KDE" || Name == "KDI" || Name == "KDD")
        return GetCodeLabel(Name);
    return Default;
}

String GetCodeCaption(const String& Name) {
    const TCodeType* codeType = Registered(Name);
    return codeType ? codeType->CodeCaption() : String();
}

String GetCodeType(const String& Name) {
    // The cut comes first because aliases match whole names: "KESR_CODE" becomes "KESR", then
    // "KES".
    return CodeTypeAlias(CutCodeSuffix(Name));
}

String GetBudgetMaskNameChars() {
    return FBudgetMasks ? FBudgetMasks->DictionaryNames() : String();
}

String GetCodeAllowedChars() {
    return FBudgetMasks ? FBudgetMasks->AllowedChars() : String();
}

// ---------------------------------------------------------------------------------------------
// Formatting, normalisation and edit masks

String RemoveDots(const String& S) {
    String out;
    out.reserve(S.size());
    for (const char c : S)
        if (c != '.' && c != '$') out.push_back(c);
    return out;
}

Integer GetMaskLength(const String& Mask) {
    // "$AA.BB" has 6 characters; less one dot and one "$" that makes 4 positions.
    return rtl::Length(Mask) - CountChar(Mask, '.') - CountChar(Mask, '$');
}

// With mask "AAA.BB" the code "1.23" loses its dot, the target is 6 - 1 = 5, and left padding with
// '0' gives "00123".
String FormatCodeNoDots(const String& Mask, const String& Code, char32_t Fill, bool PadLeft) {
    String s = RemoveDots(Code);
    const Integer length = rtl::Length(s);
    Integer target = 0;
    if (!IsLeftAligned(Mask)) {
        target = rtl::Length(Mask) - CountChar(Mask, '.');
    } else {
        // Counted from the second character up to the code's length, and at least one position.
        const Integer positions = rtl::Length(Mask) - 1 - CountChar(Mask, '.');
        // With "$AAA.BB" there are 5 positions: "123" has target 3 and is not padded, and an empty
        // code has target 1. A bare "$" has target 0.
        target = positions == 0 ? 0 : std::min(positions, std::max<Integer>(length, 1));
    }
    if (length >= target) return s;
    const String fill = Repeat(Fill, target - length);
    return PadLeft ? fill + s : s + fill;
}

// A null pointer counts as an empty code and is padded like one, so "AA" with fill '0' gives "00".
String FormatCodeNoDots(const String& Mask, const char* Code, char32_t Fill, bool PadLeft) {
    return FormatCodeNoDots(Mask, String(Code ? Code : ""), Fill, PadLeft);
}

String FormatCodeNoDots(const String& Mask, const Variant& Code, char32_t Fill, bool PadLeft) {
    return FormatCodeNoDots(Mask, Code.AsString(), Fill, PadLeft);
}

String FormatCodeWithDots(const String& Mask, const String& Code, char32_t Fill, bool PadLeft) {
    const String s = FormatCodeNoDots(Mask, Code, Fill, PadLeft);
    // In ASCII texts bytes are characters, so the conversion can be spared; otherwise code points
    // keep a multibyte character from being split by a dot. "AAA.BB" with "00123" gives "001.23".
    if (IsAscii(Mask) && IsAscii(s)) return DottedForm(Mask, s);
    return rtl::FromCodePoints(DottedForm(rtl::ToCodePoints(Mask), rtl::ToCodePoints(s)));
}

String FormatCodeWithDots(const String& Mask, const char* Code, char32_t Fill, bool PadLeft) {
    return FormatCodeWithDots(Mask, String(Code ? Code : ""), Fill, PadLeft);
}

String FormatCodeWithDots(const String& Mask, const Variant& Code, char32_t Fill, bool PadLeft) {
    return FormatCodeWithDots(Mask, Code.AsString(), Fill, PadLeft);
}

String FormatCodeNoDotsInt(const String& Mask, Int64 Code, char32_t Fill, bool PadLeft) {
    return FormatCodeNoDots(Mask, rtl::IntToStr(Code), Fill, PadLeft);
}

String FormatCodeWithDotsInt(const String& Mask, Int64 Code, char32_t Fill, bool PadLeft) {
    return FormatCodeWithDots(Mask, rtl::IntToStr(Code), Fill, PadLeft);
}

String FormatCode(const String& Mask, const String& Code, char32_t Fill, bool PadLeft) {
    return CurrentDisplayDotInCodes() ? FormatCodeWithDots(Mask, Code, Fill, PadLeft)
                                      : FormatCodeNoDots(Mask, Code, Fill, PadLeft);
}

String FormatCode(const String& Mask, const char* Code, char32_t Fill, bool PadLeft) {
    return FormatCode(Mask, String(Code ? Code : ""), Fill, PadLeft);
}

String FormatCode(const String& Mask, const Variant& Code, char32_t Fill, bool PadLeft) {
    return FormatCode(Mask, Code.AsString(), Fill, PadLeft);
}

String FormatCodeInt(const String& Mask, Int64 Code, char32_t Fill, bool PadLeft) {
    return FormatCode(Mask, rtl::IntToStr(Code), Fill, PadLeft);
}

// Unlike FormatCodeNoDots this also cuts, and pads for "$" masks. With 5 positions "1234567" gives
// "34567" for "AAA.BB" (Copy from 7 - 5 + 1 = 3) and "12345" for "$AAA.BB"; "12" gives "00012" and
// "12000".
String NormalizeCode(const String& Mask, const String& Code, char32_t Fill) {
    String s = rtl::Trim(RemoveDots(Code));
    const Integer target = GetMaskLength(Mask);
    const Integer length = rtl::Length(s);
    if (target == 0 || target == length) return s;
    const bool left = IsLeftAligned(Mask);
    if (length > target) return left ? rtl::Copy(s, 1, target) : rtl::Copy(s, length - target + 1, target);
    const String fill = Repeat(Fill, target - length);
    return left ? s + fill : fill + s;
}

String GetZeroCode(const String& Mask, char32_t) {
    return NormalizeCode(Mask, "0", U'0');
}

bool isZeroCode(const String& Code) {
    const String s = rtl::Trim(Code);
    // The emptiness test is needed because all_of is true for a blank code.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char C) { return C == '0'; });
}

namespace {

// The mask of NormalizeMask, and the sum of the group lengths.
String BuildMask(const String& GroupLengths, char32_t Letter, Integer& Total) {
    const bool dots = CurrentDisplayDotInCodes();
    const String letter = CharText(Letter);
    String mask;
    Total = 0;
    for (const char32_t c : rtl::ToCodePoints(GroupLengths)) {
        // Must precede the cast to char, which could turn a wide character into a digit: U+0431
        // would shrink to 0x31, '1'.
        if (c >= 0x80) throw rtl::EConvertError("'" + CharText(c) + "' is not a valid digit");
        const Integer count = ril::CharToInt(static_cast<char>(c));
        Total += count;
        for (Integer i = 0; i < count; ++i) mask += letter;
        if (dots) mask += '.';
    }
    // Each group adds a dot behind it, so the last one is surplus: "32" builds "AAA.AA." and
    // leaves "AAA.AA", with Total 5.
    if (dots && !mask.empty()) mask.pop_back();
    return mask;
}

String EditMask(const String& Mask, char32_t MaskChar, char32_t BlankChar, bool UseMaskChar, bool Dots) {
    if (Mask.empty() || Mask == "$") return String();
    std::u32string out;
    const std::u32string mask = rtl::ToCodePoints(Mask);
    for (std::size_t i = IsLeftAligned(Mask) ? 1 : 0; i < mask.size(); ++i) {
        if (mask[i] == U'.') {
            if (Dots) out.push_back(U'.');
        } else {
            // For "$AA.BB" with numeric letters, dots on and blank '_', the whole result is
            // "99.99;0;_".
            out.push_back(UseMaskChar ? MaskChar : GetEditMaskCharByDictionary(mask[i]));
        }
    }
    out += U";0;";
    out.push_back(BlankChar);
    return rtl::FromCodePoints(out);
}

}  // namespace

String NormalizeMask(const String& GroupLengths, char32_t Letter) {
    Integer total = 0;
    return BuildMask(GroupLengths, Letter, total);
}

String NormalizeMaskForEdit(const String& GroupLengths, char32_t Letter) {
    Integer total = 0;
    const String mask = BuildMask(GroupLengths, Letter, total);
    // With "32", letter 'A' and dots on this gives "AAA.AA;5;_"; the sum leaves the dots out.
    return mask + ";" + rtl::IntToStr(total) + ";_";
}

char32_t GetEditMaskCharByDictionary(char32_t Letter, char32_t) {
    const bool number = FBudgetMasks ? FBudgetMasks->IsNumber(Letter) : true;
    return number ? U'9' : U'a';
}

String MakeCodeEditMask(const String& Mask, char32_t MaskChar, char32_t BlankChar, bool UseMaskChar) {
    return EditMask(Mask, MaskChar, BlankChar, UseMaskChar, CurrentDisplayDotInCodes());
}

String MakeCodeEditMaskNoDots(const String& Mask, char32_t MaskChar, char32_t BlankChar) {
    return EditMask(Mask, MaskChar, BlankChar, false, false);
}

bool IsAllowedChar(char32_t C, char32_t Letter) {
    const String dictionary = FBudgetMasks ? FBudgetMasks->GetDictionaryStr(Letter) : String();
    // Pos distinguishes case, so a dictionary listing only 'A' refuses 'a', even though the
    // combined allowed characters merge the two.
    return rtl::Pos(CharText(C), dictionary) > 0;
}

bool ValidateCharCode(const String& Code, const String& Mask) {
    const String bareMask = RemoveDots(Mask);
    // The bare mask has lost its "$", so even a left-aligned code is padded in front. The added
    // zeros are checked too, so a short code passes only where the letters allow '0'.
    const std::u32string s = rtl::ToCodePoints(NormalizeCode(bareMask, Code, U'0'));
    const std::u32string letters = rtl::ToCodePoints(bareMask);
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i >= letters.size() || !IsAllowedChar(s[i], letters[i])) return false;
    return true;
}

String ClearBadCharFromFormatCode(const String& Code, const String& Mask) {
    const bool dots = CurrentDisplayDotInCodes();
    // Gives the result its length and dots, while the loop below tests the characters of Code
    // itself at the same places, so Code is expected in the displayed form.
    std::u32string r = rtl::ToCodePoints(FormatCode(Mask, NormalizeCode(Mask, Code, U'0'), U'0', true));
    // The mask as the result shows it: without "$", and without dots when dots are off.
    const String shown = dots ? (IsLeftAligned(Mask) ? Mask.substr(1) : Mask) : RemoveDots(Mask);
    const std::u32string letters = rtl::ToCodePoints(shown);
    const std::u32string code = rtl::ToCodePoints(Code);
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Dot places keep their dot. With "AA.BB", digits only and dots on, "1x.34" becomes "1
        // .34".
        if (i < letters.size() && letters[i] == U'.') continue;
        const bool allowed = i < letters.size() && i < code.size() && IsAllowedChar(code[i], letters[i]);
        if (!allowed) r[i] = U' ';
    }
    return rtl::FromCodePoints(r);
}

String CodeAllowedChars(const String& Mask) {
    if (Mask.empty()) return GetCodeAllowedChars();
    TCaseMergedCharSet chars;
    std::u32string seen;
    for (const char32_t letter : rtl::ToCodePoints(Mask)) {
        // Each letter's dictionary is read once: "AAA.BB" looks up only 'A' and 'B', and that
        // order decides which case of a character stays.
        if (letter == U'.' || letter == U'$' || seen.find(letter) != std::u32string::npos) continue;
        seen.push_back(letter);
        if (FBudgetMasks) chars.Add(FBudgetMasks->GetDictionaryStr(letter));
    }
    return chars.Text();
}

}  // namespace mub2
