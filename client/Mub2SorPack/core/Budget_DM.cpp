#include "Mub2SorPack/core/Budget_DM.h"

#include <span>
#include <string_view>
#include <typeinfo>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/core/MubUtils.h"
#include "mub_lib_rt/QvUtils.h"
#include "mub_lib_rt/StringValueList.h"
#include "rilpack/NError.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"
#include "sorpack/SysDM.h"

namespace mub2 {

TBudgetDM* BudgetDM = nullptr;
TInt64FieldFormat* Int64FieldFormat = nullptr;

namespace {

using rtl::TStringDynArray;
using rtl::Variant;

const char* const sCoordNotFound = "Не найдена координата %s";
const char* const sProfileCoordNotFound = "Не найдена координата %s в профиле %s";
const char* const sUnknownProfile = "Unknown profile: \"%s\"";

// The module that the "#" entries are expanded in.
TBudgetDM& Module() {
    if (!BudgetDM) throw rtl::EAssertionFailed("The profile module (BudgetDM) is not created");
    return *BudgetDM;
}

// The index FindIndexedRow took last, with the store and fields it was taken for and the fields it
// had then; it serves again only while it is still the store's index on exactly those fields.
struct TLastIndex {
    const ril::TNDataStore* Store = nullptr;
    String Fields;
    const ril::TNIndexDef* Index = nullptr;
    String IndexFields;
};
TLastIndex LastIndex;

bool SameFieldNames(const rtl::TStringDynArray& A, const rtl::TStringDynArray& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (!rtl::SameText(A[i], B[i])) return false;
    return true;
}

// The index of the store on exactly Fields (a ";"-list), or one whose first fields are these; made
// when the store has none (over fields the store has: an unknown one raises ril::ENError naming it,
// and no broken index stays behind). nullptr for no fields.
const ril::TNIndexDef* KeyIndex(ril::TNDataStore& Store, const String& Fields) {
    ril::TNIndexDefs& indexes = Store.IndexDefs();
    if (LastIndex.Store == &Store && LastIndex.Fields == Fields) {
        for (Integer i = 0; i < indexes.Count(); ++i)
            if (&indexes[i] == LastIndex.Index && indexes[i].Fields() == LastIndex.IndexFields)
                return LastIndex.Index;
    }
    ril::TNIndexDef* index = indexes.FindKey(Fields, false, true);
    if (!index) {
        for (const String& name : vcl::SplitFieldNames(Fields)) Store.FieldIndexByName(name);
        index = indexes.FindKey(Fields, true, true);
    }
    // Only an index on exactly these fields is sure to be the one taken next time too.
    if (index && SameFieldNames(index->FieldNames(), vcl::SplitFieldNames(Fields)))
        LastIndex = {&Store, Fields, index, index->Fields()};
    return index;
}

// The store row whose Fields hold Values, through KeyIndex (the first in index order); -1 when none.
Integer FindIndexedRow(ril::TNDataStore& Store, const String& Fields, const std::vector<Variant>& Values) {
    const ril::TNIndexDef* index = KeyIndex(Store, Fields);
    if (!index) return -1;
    const Integer pos = index->FindByKeyWithCheck(Values);
    return pos < 0 ? -1 : index->Get(pos);
}

// ---- Names as the package's lists compare them ----

bool IsAscii(std::string_view S) {
    for (const char c : S)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

String AsciiUpperCase(std::string_view S) {
    String result(S);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// A name as a list compares it. Case-insensitive lists compare as rtl::AnsiSameText; for two ASCII
// names that is the comparison of their ASCII upper-case forms (case folding maps only a-z there).
struct TListName {
    String Name;
    String Upper;  // ASCII names of case-insensitive lists
    bool Ascii = false;

    TListName() = default;
    TListName(std::string_view AName, bool CaseSensitive)
        : Name(AName), Ascii(!CaseSensitive && IsAscii(AName)) {
        if (Ascii) Upper = AsciiUpperCase(AName);
    }
    bool Same(const TListName& Other, bool CaseSensitive) const {
        if (CaseSensitive) return Name == Other.Name;
        if (Ascii && Other.Ascii) return Upper == Other.Upper;
        return rtl::AnsiSameText(Name, Other.Name);
    }
};

// Sets name=value entries of a list as rtl::TStrings::SetValues does (the first entry of that name,
// as the list compares names, is replaced; an absent name is appended; the empty value removes the
// entry). The package's own unsorted lists without a change handler (rtl::TStringList,
// qv::TStringValueList) are searched here, keeping the names of their entries as they compare;
// any other list through its own SetValues.
class TKeyListWriter {
public:
    // AllNew: every Set through the writer is told NewToCall.
    TKeyListWriter(rtl::TStrings& List, bool AllNew) : FList(List) {
        const auto* list = dynamic_cast<const rtl::TStringList*>(&List);
        const std::type_info& type = typeid(List);
        FDirect = list && !list->Sorted() && !list->OnChange &&
                  (type == typeid(rtl::TStringList) || type == typeid(qv::TStringValueList));
        if (!FDirect) return;
        FCaseSensitive = list->CaseSensitive();
        FSeparator = List.NameValueSeparator();
        FPrior = static_cast<std::size_t>(List.Count());
        // Names new to the call set into an empty list are never searched for.
        FTrack = !AllNew || FPrior > 0;
        if (!FTrack) return;
        FNames.reserve(FPrior + 16);
        FOwned.reserve(FPrior);  // the names point into it
        for (Integer i = 0; i < List.Count(); ++i) {
            const String& s = List.Strings(i);
            const std::size_t p = s.find(FSeparator);
            if (p == String::npos) {
                FNames.push_back(nullptr);
            } else {
                FOwned.emplace_back(std::string_view(s.data(), p), FCaseSensitive);
                FNames.push_back(&FOwned.back());
            }
        }
    }

    bool CaseSensitive() const { return FCaseSensitive; }

    // Room for Count more entries.
    void Reserve(std::size_t Count) {
        if (!FDirect) return;
        auto& list = static_cast<rtl::TStringList&>(FList);
        const auto wanted = static_cast<Integer>(static_cast<std::size_t>(list.Count()) + Count);
        if (wanted > list.Capacity()) list.SetCapacity(wanted);
    }

    // Name as this list compares it: TListName(Name, CaseSensitive()); it outlives the writer.
    // NewToCall: no name set before through this writer is the same as Name, so only the entries
    // the list had before can be Name's.
    void Set(const TListName& Name, const String& Value, bool NewToCall) {
        if (!FDirect) {
            FList.SetValues(Name.Name, Value);  // rtl::TStrings' rule, whatever the list hides
            return;
        }
        if (!FTrack) {
            if (!Value.empty()) FList.Add(FEntry.assign(Name.Name).append(1, FSeparator).append(Value));
            return;
        }
        // The entries the list had before stay in front of those set through the writer.
        const std::size_t searched = NewToCall ? FPrior : FNames.size();
        std::size_t index = 0;
        while (index < searched && !(FNames[index] && FNames[index]->Same(Name, FCaseSensitive))) ++index;
        const bool found = index < searched;
        if (Value.empty()) {
            if (found) {
                FList.Delete(static_cast<Integer>(index));
                FNames.erase(FNames.begin() + static_cast<std::ptrdiff_t>(index));
                if (index < FPrior) --FPrior;
            }
            return;
        }
        FEntry.assign(Name.Name).append(1, FSeparator).append(Value);
        if (found) {
            FList.SetStrings(static_cast<Integer>(index), FEntry);
            FNames[index] = &Name;
        } else {
            FList.Add(FEntry);
            FNames.push_back(&Name);
        }
    }

private:
    rtl::TStrings& FList;
    bool FDirect = false;
    bool FCaseSensitive = false;
    char FSeparator = '=';
    // The names of the list's entries (nullptr for an entry without one), while FDirect and FTrack;
    // those of the entries the list had before are kept in FOwned.
    bool FTrack = true;
    std::vector<const TListName*> FNames;
    std::vector<TListName> FOwned;
    std::size_t FPrior = 0;  // how many of FNames' entries the list had before
    String FEntry;           // the entry being set
};

// ---- Expanding profile lists ----

// Calls Visit with the values of Columns of each coordinate of each "#" entry, in the order of
// cds_ProfileCoord, and with the entry itself for every column for each plain entry; in list order.
// Kept (when given) is cleared when an expansion is not one the module remembers.
template <class TVisit>
void ExpandProfileList(const TProfileList& Profiles, const TStringDynArray& Columns, TVisit&& Visit,
                       bool* Kept = nullptr) {
    for (const String& entry : Profiles) {
        if (!entry.empty() && entry[0] == '#') {
            bool kept = false;
            const auto rows = Module().ProfileCoordRows(entry.substr(1), Columns, &kept);
            if (Kept && !kept) *Kept = false;
            for (const TStringDynArray& row : *rows) Visit(row);
        } else {
            Visit(TStringDynArray(Columns.size(), entry));
        }
    }
}

// Each value followed by Separator, the last Separator cut off.
String JoinValues(const TStringDynArray& Values, const String& Separator) {
    String result;
    for (const String& value : Values) result.append(value).append(Separator);
    if (!result.empty()) result.resize(result.size() - Separator.size());
    return result;
}

TStringDynArray ExpandColumn(const TProfileList& Profiles, const String& Column) {
    TStringDynArray values;
    ExpandProfileList(Profiles, {Column}, [&](const TStringDynArray& row) { values.push_back(row[0]); });
    return values;
}

// True when the list has a "#" entry.
bool NamesProfiles(const TProfileList& Profiles) {
    for (const String& entry : Profiles)
        if (!entry.empty() && entry[0] == '#') return true;
    return false;
}

}  // namespace

// ---- Key plans ----

struct TBudgetDM::TKeyPlan {
    rtl::TStringDynArray SourceFields;  // the field of each item, read in one go
    struct TItem {
        bool HasKey = false;  // A names the coordinate
        TListName
            Key[2];  // the key entry's name as case-insensitive [0] and case-sensitive [1] lists compare it
        // No earlier item's entry has the same name, as such a list compares names.
        bool NewName[2] = {true, true};
    };
    std::vector<TItem> Items;
    bool AllNewNames = true;  // every item's NewName, both ways
};

namespace {

struct TCoordField {
    String Name;
    String FieldName;
};

std::vector<TCoordField> ExpandCoordFields(const TProfileList& Profiles, bool* Kept) {
    std::vector<TCoordField> result;
    ExpandProfileList(
        Profiles, {"NAME", "FIELD_NAME"},
        [&](const TStringDynArray& row) {
            result.push_back({row[0], row[1]});
        },
        Kept);
    return result;
}

// The plan of the lists: for each coordinate N of B with source field S, the entry name is the
// FIELD_NAME of A's first coordinate named N, the names compared as a name=value list compares them.
std::shared_ptr<TBudgetDM::TKeyPlan> MakeKeyPlan(const TProfileList& A, const TProfileList* B, bool* Kept) {
    const std::vector<TCoordField> la = ExpandCoordFields(A, Kept);
    std::vector<TCoordField> own;
    if (B) own = ExpandCoordFields(*B, Kept);
    const std::vector<TCoordField>& lb = B ? own : la;
    std::vector<TListName> names;
    names.reserve(la.size());
    for (const TCoordField& coord : la) names.emplace_back(coord.Name, false);

    auto plan = std::make_shared<TBudgetDM::TKeyPlan>();
    plan->Items.reserve(lb.size());
    plan->SourceFields.reserve(lb.size());
    for (std::size_t i = 0; i < lb.size(); ++i) {
        TBudgetDM::TKeyPlan::TItem& item = plan->Items.emplace_back();
        plan->SourceFields.push_back(lb[i].FieldName);
        const TListName name(lb[i].Name, false);
        // In the one-list form the coordinate itself names the entry unless an earlier one has its name.
        const std::size_t last = B ? la.size() : i + 1;
        for (std::size_t j = 0; j < last; ++j) {
            if (!names[j].Same(name, false)) continue;
            item.HasKey = true;
            item.Key[0] = TListName(la[j].FieldName, false);
            item.Key[1] = TListName(la[j].FieldName, true);
            break;
        }
        if (!item.HasKey) continue;
        for (int rule = 0; rule < 2; ++rule)
            for (std::size_t j = 0; j < i && item.NewName[rule]; ++j)
                if (plan->Items[j].HasKey && plan->Items[j].Key[rule].Same(item.Key[rule], rule == 1))
                    item.NewName[rule] = false;
        plan->AllNewNames = plan->AllNewNames && item.NewName[0] && item.NewName[1];
    }
    return plan;
}

String ProfileKey(const TProfileList& A, const TProfileList* B, TAbstractValueAccessor& Source,
                  rtl::TStrings* KeyList, const String& Default) {
    // Lists of plain entries only need no module; the module remembers the others' plans.
    const bool profiles = NamesProfiles(A) || (B && NamesProfiles(*B));
    const std::shared_ptr<const TBudgetDM::TKeyPlan> plan =
        profiles ? Module().KeyPlan(A, B) : MakeKeyPlan(A, B, nullptr);

    std::unique_ptr<rtl::TStringList> temporary;
    if (!KeyList) {
        temporary = std::make_unique<rtl::TStringList>();
        KeyList = temporary.get();
    }
    TKeyListWriter writer(*KeyList, plan->AllNewNames);
    writer.Reserve(plan->Items.size());
    const int rule = writer.CaseSensitive() ? 1 : 0;
    rtl::TStringDynArray values = Source.GetValues(plan->SourceFields);
    for (std::size_t i = 0; i < plan->Items.size(); ++i) {
        String& value = values[i];
        if (value.empty()) value = Default;
        const TBudgetDM::TKeyPlan::TItem& item = plan->Items[i];
        if (item.HasKey) writer.Set(item.Key[rule], value, item.NewName[rule]);
    }
    return KeyList->CommaText();
}

// The forms over a source that the call wraps.
String ProfileKey(const TProfileList& A, const TProfileList* B, TAbstractValueAccessor&& Source,
                  rtl::TStrings* KeyList, const String& Default) {
    return ProfileKey(A, B, Source, KeyList, Default);
}

String ProfileValues(const TProfileList& Profiles, TAbstractValueAccessor& Source, rtl::TStrings* Values,
                     TFieldFormat* Format) {
    std::unique_ptr<rtl::TStringList> temporary;
    if (!Values) {
        temporary = std::make_unique<rtl::TStringList>();
        Values = temporary.get();
    }
    for (const String& field : ExpandColumn(Profiles, "FIELD_NAME")) {
        String value = Source.GetValue(field);
        if (Format) value = Format->Format(field, value);
        Values->Add(value);
    }
    return Values->CommaText();
}

// The entries of a key list, looked at where the list holds them (valid while it is unchanged):
// of each entry the text before its first name-value separator and the text after it, both empty
// for an entry without one; in list order.
struct TKeyEntries {
    std::span<const std::string_view> Names;
    std::span<const std::string_view> Values;

    explicit TKeyEntries(const rtl::TStrings& KeyList) {
        const char separator = KeyList.NameValueSeparator();
        const auto count = static_cast<std::size_t>(KeyList.Count());
        // The values, then the names.
        std::string_view* parts = FInline;
        if (2 * count > std::size(FInline)) {
            FMore.resize(2 * count);
            parts = FMore.data();
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view entry = KeyList.Strings(static_cast<Integer>(i));
            const std::size_t p = entry.find(separator);
            parts[i] = p == std::string_view::npos ? std::string_view() : entry.substr(p + 1);
            parts[count + i] = p == std::string_view::npos ? std::string_view() : entry.substr(0, p);
        }
        Values = {parts, count};
        Names = {parts + count, count};
    }
    TKeyEntries(const TKeyEntries&) = delete;
    TKeyEntries& operator=(const TKeyEntries&) = delete;

    // The names joined by ";".
    String Fields() const {
        String fields;
        std::size_t size = 0;
        for (const std::string_view name : Names) size += name.size() + 1;
        fields.reserve(size);
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (i > 0) fields.push_back(';');
            fields.append(Names[i]);
        }
        return fields;
    }

    // The values as texts.
    std::vector<Variant> TextValues() const {
        std::vector<Variant> values;
        values.reserve(Values.size());
        for (const std::string_view value : Values) values.emplace_back(String(value));
        return values;
    }

private:
    std::string_view FInline[32];  // lists of up to 16 entries
    std::vector<std::string_view> FMore;
};

String ProfileValues(const TProfileList& Profiles, TAbstractValueAccessor&& Source, rtl::TStrings* Values,
                     TFieldFormat* Format) {
    return ProfileValues(Profiles, Source, Values, Format);
}

// Fields split at Delimiter as a list's delimited text is read.
std::unique_ptr<rtl::TStringList> SplitFields(const String& Fields, char Delimiter) {
    auto list = std::make_unique<rtl::TStringList>();
    list->SetDelimiter(Delimiter);
    list->SetDelimitedText(Fields);
    return list;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Field formats

String TInt64FieldFormat::Format(const String& FieldName, const String& Value) {
    (void)FieldName;
    // Only decimal text: the runtime's integer reading also takes "$1F" and "0x1F".
    if (Value.find_first_of("$xX") != String::npos) return "0";
    Int64 number = 0;
    return rtl::TryStrToInt64(Value, number) ? rtl::IntToStr(number) : String("0");
}

String TCodeFieldFormat::Format(const String& CoordName, const String& Value) {
    return GetFormattedCode(CoordName, GetNonEmptyStr(Value, "0"));
}

// ---------------------------------------------------------------------------------------------
// TBudgetDM

TBudgetDM::TBudgetDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TBudgetDM::~TBudgetDM() {
    ForgetProfileCoordStore();
    if (BudgetDM == this) BudgetDM = nullptr;
}

void TBudgetDM::ReadResource() {
    TBudgetDM_Resource(*this);
}

void TBudgetDM::CacheLoaded(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::CacheLoaded(Manager);
    if (!Mub2SysDM) throw rtl::EAssertionFailed("The profile module needs the system module (Mub2SysDM)");
    FLimDocModuleEnabled = Mub2SysDM->LimDocModuleEnabled();
}

void TBudgetDM::DataModuleCreate(rtl::TObject* Sender) {
    (void)Sender;
    FPeriod = 255;
}

// ---- Coordinates ----

String TBudgetDM::GetProfileCoordField(const String& ProfileName, const String& CoordName,
                                       const String& FieldName) {
    const Integer row =
        FindIndexedRow(*ProfileCoord, "PROFILE_NAME;NAME", {Variant(ProfileName), Variant(CoordName)});
    if (row < 0) throw rtl::EAssertionFailed(rtl::Format(sProfileCoordNotFound, {CoordName, ProfileName}));
    return ProfileCoord->GetAsString(row, ProfileCoord->FieldIndexByName(FieldName));
}

String TBudgetDM::GetProfileCoordAnyField(const String& ProfileName, const String& CoordName,
                                          const String& AnyFieldName) {
    return GetProfileCoordField(ProfileName, CoordName, AnyFieldName);
}

String TBudgetDM::GetProfileCoordCaption(const String& ProfileName, const String& CoordName) {
    return GetProfileCoordField(ProfileName, CoordName, "CAPTION");
}

String TBudgetDM::GetProfileCoordFieldName(const String& ProfileName, const String& CoordName) {
    return GetProfileCoordField(ProfileName, CoordName, "FIELD_NAME");
}

String TBudgetDM::GetCoordCaption(const String& CoordName) {
    const Integer row = FindIndexedRow(*Coord, "NAME", {Variant(CoordName)});
    if (row < 0) throw rtl::EAssertionFailed(rtl::Format(sCoordNotFound, {CoordName}));
    return Coord->GetAsString(row, Coord->FieldIndexByName("CAPTION"));
}

String TBudgetDM::GetReferenceCoordCaption(const String& Reference) {
    return rtl::VarToStr(sor::OpenedDataSet(cds_Coord).Lookup("REFERENCE", Variant(Reference), "CAPTION"));
}

String TBudgetDM::FormatCaption(const String& aCaption) {
    return qv::ReplaceKeys(aCaption, "%", [this](const String& Key) { return GetCoordCaption(Key); });
}

// ---- The current budget ----

Int64 TBudgetDM::GetBudgetID() const {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The profile module needs the system module (SysDM)");
    return sor::SysDM->CurBudgetID();
}

Byte TBudgetDM::GetBudgetPeriod() {
    if (FPeriod == 255) {
        if (!ExpenseDM)
            throw rtl::EAssertionFailed("The profile module needs the expense module (ExpenseDM)");
        FPeriod = static_cast<Byte>(ExpenseDM->GetBudgetPeriod(GetBudgetID()));
    }
    return FPeriod;
}

// ---- Expanding profiles ----

std::shared_ptr<const TBudgetDM::TCoordRows> TBudgetDM::ProfileCoordRows(const String& ProfileName,
                                                                         const TStringDynArray& Columns,
                                                                         bool* Kept) {
    if (Kept) *Kept = false;
    if (ProfileName.empty()) return std::make_shared<const TCoordRows>();
    ril::TNDataSet& ds = sor::OpenedDataSet(cds_ProfileCoord);
    if (!CanKeepExpansion(Columns)) return WalkProfile(ProfileName, Columns);

    if (Kept) *Kept = true;
    TCacheKey key{ProfileName, rtl::UpperCase(JoinValues(Columns, ";"))};
    const auto found = FExpansions.find(key);
    if (found != FExpansions.end()) {
        // The walk would have left no range behind.
        if (ds.RangeActive()) ds.CancelRange();
        return found->second;
    }
    auto rows = WalkProfile(ProfileName, Columns);
    FExpansions.emplace(std::move(key), rows);
    return rows;
}

std::shared_ptr<const TBudgetDM::TKeyPlan> TBudgetDM::KeyPlan(const TProfileList& A, const TProfileList* B) {
    // The plan's expansions read the data fields NAME and FIELD_NAME of cds_ProfileCoord.
    const auto isDataField = [this](const vcl::TField* Field) {
        return Field && Field->DataSet() == cds_ProfileCoord && Field->FieldKind() == vcl::fkData;
    };
    const bool keepable = sor::OpenedDataSet(cds_ProfileCoord).Active() && ShowsStoreRows() &&
                          isDataField(cds_ProfileCoordNAME) && isDataField(cds_ProfileCoordFIELD_NAME);
    if (keepable) {
        const auto found = FKeyPlans.find(TKeyPlanLists{&A, B});
        if (found != FKeyPlans.end()) {
            // The expansions would have left no range behind.
            if (cds_ProfileCoord->RangeActive()) cds_ProfileCoord->CancelRange();
            return found->second;
        }
    }
    bool kept = true;
    std::shared_ptr<const TKeyPlan> plan = MakeKeyPlan(A, B, &kept);
    if (keepable && kept) {
        if (FKeyPlans.size() >= 1000) FKeyPlans.clear();  // lists made up anew at every call
        FKeyPlans.emplace(TKeyPlanEntry{A, B ? *B : TProfileList(), B != nullptr}, plan);
    }
    return plan;
}

bool TBudgetDM::ShowsStoreRows() {
    const ril::TNDataSet& ds = *cds_ProfileCoord;
    ril::TNDataStore* store = ds.DataStore();
    if (!store || store->UpdateCount() > 0 || ds.State() != vcl::dsBrowse) return false;
    if (ds.Filtered() && ds.OnFilterRecord) return false;
    if (store != FWatchedStore) {
        ForgetProfileCoordStore();
        FWatchHandle = store->AddEvent([this](ril::TNDataStore*, Integer Code, const std::vector<Integer>&) {
            ProfileCoordChanged(Code);
        });
        FWatchedStore = store;
    }
    if (ds.IndexFields() != FExpansionOrder) {
        ForgetExpansions();
        FExpansionOrder = ds.IndexFields();
    }
    return true;
}

bool TBudgetDM::CanKeepExpansion(const TStringDynArray& Columns) {
    if (!ShowsStoreRows()) return false;
    for (const String& column : Columns) {
        const vcl::TField* field = cds_ProfileCoord->FindField(column);
        if (!field || field->FieldKind() != vcl::fkData) return false;
    }
    return true;
}

std::shared_ptr<const TBudgetDM::TCoordRows> TBudgetDM::WalkProfile(const String& ProfileName,
                                                                    const TStringDynArray& Columns) {
    auto rows = std::make_shared<TCoordRows>();
    TProfileCoordRange range(*this, ProfileName);
    ril::TNDataSet& ds = range.DataSet();
    std::vector<const vcl::TField*> fields;
    fields.reserve(Columns.size());
    for (const String& column : Columns) fields.push_back(ds.FieldByName(column));
    for (; !ds.Eof(); ds.Next()) {
        TStringDynArray& row = rows->emplace_back();
        row.reserve(fields.size());
        for (const vcl::TField* field : fields) row.push_back(field->AsString());
    }
    range.Finish();
    return rows;
}

void TBudgetDM::ProfileCoordChanged(Integer Code) {
    ForgetExpansions();
    if (Code == ril::sdeDestroying) {
        FWatchedStore = nullptr;
        FWatchHandle = 0;
    }
}

void TBudgetDM::ForgetExpansions() noexcept {
    FExpansions.clear();
    FKeyPlans.clear();
}

void TBudgetDM::ForgetProfileCoordStore() noexcept {
    if (FWatchedStore) FWatchedStore->DeleteEvent(FWatchHandle);
    FWatchedStore = nullptr;
    FWatchHandle = 0;
    ForgetExpansions();
}

// ---------------------------------------------------------------------------------------------
// TProfileCoordRange

TProfileCoordRange::TProfileCoordRange(TBudgetDM& Module, const String& ProfileName)
    : FDataSet(sor::OpenedDataSet(Module.cds_ProfileCoord)) {
    FBookmark = FDataSet.GetBookmark();
    try {
        FDataSet.SetRange({Variant(ProfileName)}, {Variant(ProfileName)});
    } catch (...) {
        try {
            Finish();
        } catch (...) {
            // The range's own error is the one to report.
        }
        throw;
    }
}

TProfileCoordRange::~TProfileCoordRange() {
    if (FFinished) return;
    try {
        Finish();
    } catch (...) {
        // An error is passing through the walk: that one reaches the caller.
    }
}

void TProfileCoordRange::Finish() {
    FFinished = true;
    if (FDataSet.RangeActive()) FDataSet.CancelRange();
    if (FBookmark.Assigned() && FDataSet.GetBookmark() != FBookmark && FDataSet.BookmarkValid(FBookmark))
        FDataSet.GotoBookmark(FBookmark);
}

// ---------------------------------------------------------------------------------------------
// Field lists of profiles

String GetProfileCoordsFieldNames(const TProfileList& Profiles, const String& FieldName,
                                  const String& Separator) {
    return JoinValues(ExpandColumn(Profiles, FieldName), Separator);
}

String GetProfileFields(const TProfileList& Profiles, const String& Separator) {
    return GetProfileCoordsFieldNames(Profiles, "FIELD_NAME", Separator);
}

String GetProfileCoords(const TProfileList& Profiles, const String& Separator) {
    return GetProfileCoordsFieldNames(Profiles, "NAME", Separator);
}

String GetProfileCoordsLookupFieldNames(const TProfileList& Profiles, const String& NameField,
                                        const String& ValueField, const String& Separator) {
    TStringDynArray pairs;
    ExpandProfileList(Profiles, {NameField, ValueField},
                      [&](const TStringDynArray& row) { pairs.push_back(row[0] + "=" + row[1]); });
    return JoinValues(pairs, Separator);
}

TStringDynArray GetProfileCoordsFieldNamesToArray(const TProfileList& Profiles, const String& FieldName) {
    return ExpandColumn(Profiles, FieldName);
}

String GetProfileClientObject(const String& Profile) {
    TBudgetDM& module = Module();
    if (!sor::OpenedDataSet(module.cds_Profile).Locate("NAME", Variant(Profile), {}))
        throw ril::ENError(rtl::Format(sUnknownProfile, {Profile}));
    return module.cds_ProfileCLIENT_OBJECT_NAME->AsString();
}

// ---------------------------------------------------------------------------------------------
// Profile keys

String GetProfileKey(const TProfileList& A, TAbstractValueAccessor& Source, rtl::TStrings* KeyList,
                     const String& Default) {
    return ProfileKey(A, nullptr, Source, KeyList, Default);
}

String GetProfileKey(const TProfileList& A, const TProfileList& B, TAbstractValueAccessor& Source,
                     rtl::TStrings* KeyList, const String& Default) {
    return ProfileKey(A, &B, Source, KeyList, Default);
}

String GetProfileKey(const TProfileList& A, vcl::TDataSet* DataSet, rtl::TStrings* KeyList,
                     const String& Default) {
    return ProfileKey(A, nullptr, TDataSetValueAccessor(DataSet), KeyList, Default);
}

String GetProfileKey(const TProfileList& A, const TProfileList& B, vcl::TDataSet* DataSet,
                     rtl::TStrings* KeyList, const String& Default) {
    return ProfileKey(A, &B, TDataSetValueAccessor(DataSet), KeyList, Default);
}

String GetProfileKey(const TProfileList& A, ril::TNDataStore* DataStore, Integer Row, rtl::TStrings* KeyList,
                     const String& Default) {
    return ProfileKey(A, nullptr, TDataStoreValueAccessor(DataStore, Row), KeyList, Default);
}

String GetProfileKey(const TProfileList& A, const TProfileList& B, ril::TNDataStore* DataStore, Integer Row,
                     rtl::TStrings* KeyList, const String& Default) {
    return ProfileKey(A, &B, TDataStoreValueAccessor(DataStore, Row), KeyList, Default);
}

String GetProfileKey(const TProfileList& A, const hostapi::IReferencePtr& Reference, rtl::TStrings* KeyList,
                     const String& Default) {
    return ProfileKey(A, nullptr, TReferenceValueAccessor(Reference), KeyList, Default);
}

String GetProfileKey(const TProfileList& A, const TProfileList& B, const hostapi::IReferencePtr& Reference,
                     rtl::TStrings* KeyList, const String& Default) {
    return ProfileKey(A, &B, TReferenceValueAccessor(Reference), KeyList, Default);
}

String GetProfileKey(const TProfileList& A, const xml::TXMLElement& Element, rtl::TStrings* KeyList,
                     const String& Default) {
    return ProfileKey(A, nullptr, TXMLValueAccessor(Element), KeyList, Default);
}

String GetProfileKey(const TProfileList& A, const TProfileList& B, const xml::TXMLElement& Element,
                     rtl::TStrings* KeyList, const String& Default) {
    return ProfileKey(A, &B, TXMLValueAccessor(Element), KeyList, Default);
}

// ---------------------------------------------------------------------------------------------
// Value lists

String GetProfileValues(const TProfileList& Profiles, const xml::TXMLElement& Element, rtl::TStrings* Values,
                        TFieldFormat* Format) {
    return ProfileValues(Profiles, TXMLValueAccessor(Element), Values, Format);
}

String GetProfileValues(const TProfileList& Profiles, vcl::TDataSet* DataSet, rtl::TStrings* Values,
                        TFieldFormat* Format) {
    return ProfileValues(Profiles, TDataSetValueAccessor(DataSet), Values, Format);
}

String GetProfileValues(const TProfileList& Profiles, ril::TNDataStore* DataStore, Integer Row,
                        rtl::TStrings* Values, TFieldFormat* Format) {
    return ProfileValues(Profiles, TDataStoreValueAccessor(DataStore, Row), Values, Format);
}

String GetProfileValues(const TProfileList& Profiles, const hostapi::IReferencePtr& Reference,
                        rtl::TStrings* Values, TFieldFormat* Format) {
    return ProfileValues(Profiles, TReferenceValueAccessor(Reference), Values, Format);
}

String GetProfileValues(const TProfileList& Profiles, TAbstractValueAccessor& Source, rtl::TStrings* Values,
                        TFieldFormat* Format) {
    return ProfileValues(Profiles, Source, Values, Format);
}

// ---------------------------------------------------------------------------------------------
// Locating by key

bool LocateByKey(vcl::TDataSet* DataSet, const rtl::TStrings& KeyList, vcl::TLocateOptions Options) {
    if (KeyList.Count() == 0) return false;
    const TKeyEntries entries(KeyList);
    return DataSet->Locate(entries.Fields(), rtl::VarArrayOf(entries.TextValues()), Options);
}

namespace {
// True when the names of the entries joined by ";" are the fields of the last search.
bool SameFieldsAsLast(const ril::TNDataStore& Store, const TKeyEntries& Entries) {
    if (LastIndex.Store != &Store) return false;
    const String& last = LastIndex.Fields;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < Entries.Names.size(); ++i) {
        const std::string_view name = Entries.Names[i];
        if (i > 0 && (pos >= last.size() || last[pos++] != ';')) return false;
        if (last.compare(pos, name.size(), name) != 0) return false;
        pos += name.size();
    }
    return pos == last.size();
}
}  // namespace

bool LocateByKey(ril::TNDataStore* DataStore, const rtl::TStrings& KeyList, Integer& Row) {
    Row = -1;
    if (KeyList.Count() == 0) return false;
    const TKeyEntries entries(KeyList);
    // A loop over lines of one profile searches the same fields every time: their text is not
    // made again.
    const ril::TNIndexDef* index = SameFieldsAsLast(*DataStore, entries)
                                       ? KeyIndex(*DataStore, LastIndex.Fields)
                                       : KeyIndex(*DataStore, entries.Fields());
    if (!index) return false;
    // Text values of text fields are searched as the list holds them, when the index can.
    Integer pos = index->FindByKeyTexts(entries.Values);
    if (pos == -2) pos = index->FindByKeyWithCheck(entries.TextValues());
    Row = pos < 0 ? -1 : index->Get(pos);
    return Row >= 0;
}

bool LocateByKey(ril::TNDataStore* DataStore, const rtl::TStrings& KeyList) {
    Integer row = -1;
    return LocateByKey(DataStore, KeyList, row);
}

String GetProfileKeyDescription(const String& Profile, vcl::TDataSet* DataSet, const String& ItemSeparator,
                                const String& LabelSeparator) {
    String text;
    for (const String& field : ExpandColumn({"#" + Profile}, "FIELD_NAME")) {
        if (!text.empty()) text += ItemSeparator;
        text += DataSet->FieldByName(field)->DisplayLabel();
        text += LabelSeparator;
        text += DataSet->FieldByName(field + "_LU")->Text();
    }
    return "[" + text + "]";
}

// ---------------------------------------------------------------------------------------------
// Copying named values

namespace {

// The field-text forms over the source and destination that the call wraps.
void CopyFields(const String& Fields, TAbstractValueAccessor&& Src, TAbstractValueAccessor&& Dst,
                char Delimiter) {
    SetValues(Fields, Src, Dst, Delimiter);
}

}  // namespace

void SetParams(ril::TNDataStore* DataStore, const rtl::TStrings& List) {
    for (Integer i = 0; i < List.Count(); ++i)
        if (ril::TNParam* param = DataStore->Params().Find(List.Names(i)))
            param->SetAsString(List.ValueFromIndex(i));
}

void SetParams(const String& Fields, vcl::TDataSet* DataSet, ril::TNDataStore* DataStore, char Delimiter) {
    CopyFields(Fields, TDataSetValueAccessor(DataSet), TDataStoreParamsAccessor(DataStore), Delimiter);
}

void SetValues(const rtl::TStrings& Fields, TAbstractValueAccessor& Src, TAbstractValueAccessor& Dst) {
    const String prefix = BudgetDM ? BudgetDM->FieldPrefix() : String();
    for (Integer i = 0; i < Fields.Count(); ++i) Dst.SetValue(prefix + Fields[i], Src.GetValue(Fields[i]));
}

void SetValues(const String& Fields, TAbstractValueAccessor& Src, TAbstractValueAccessor& Dst,
               char Delimiter) {
    SetValues(*SplitFields(Fields, Delimiter), Src, Dst);
}

void SetValues(const rtl::TStrings& List, TAbstractValueAccessor& Dst, const String& Prefix) {
    for (Integer i = 0; i < List.Count(); ++i) Dst.SetValue(Prefix + List.Names(i), List.ValueFromIndex(i));
}

void SetValues(const rtl::TStrings& List, vcl::TDataSet* DataSet) {
    TDataSetValueAccessor target(DataSet);
    SetValues(List, target, String());
}

void SetValues(const rtl::TStrings& List, const xml::TXMLElement& Element) {
    TXMLValueAccessor target(Element);
    SetValues(List, target, String());
}

void SetValues(const String& Fields, ril::TNDataStore* DataStore, Integer Row,
               const xml::TXMLElement& Element, char Delimiter) {
    CopyFields(Fields, TDataStoreValueAccessor(DataStore, Row), TXMLValueAccessor(Element), Delimiter);
}

void SetValues(const String& Fields, vcl::TDataSet* DataSet, const xml::TXMLElement& Element,
               char Delimiter) {
    CopyFields(Fields, TDataSetValueAccessor(DataSet), TXMLValueAccessor(Element), Delimiter);
}

void SetValues(const String& Fields, const xml::TXMLElement& Element, vcl::TDataSet* DataSet,
               char Delimiter) {
    CopyFields(Fields, TXMLValueAccessor(Element), TDataSetValueAccessor(DataSet), Delimiter);
}

void SetValues(const String& Fields, const String& Text, const xml::TXMLElement& Element, char TextDelimiter,
               char Delimiter) {
    CopyFields(Fields, TStringValueAccessor(Text, TextDelimiter), TXMLValueAccessor(Element), Delimiter);
}

void SetValues(const String& Fields, const xml::TXMLElement& Src, const xml::TXMLElement& Dst,
               char Delimiter) {
    CopyFields(Fields, TXMLValueAccessor(Src), TXMLValueAccessor(Dst), Delimiter);
}

void SetValues(const String& Fields, vcl::TDataSet* Src, vcl::TDataSet* Dst, char Delimiter) {
    CopyFields(Fields, TDataSetValueAccessor(Src), TDataSetValueAccessor(Dst), Delimiter);
}

void SetValues(const String& Fields, const hostapi::IReferencePtr& Reference, vcl::TDataSet* DataSet,
               char Delimiter) {
    CopyFields(Fields, TReferenceValueAccessor(Reference), TDataSetValueAccessor(DataSet), Delimiter);
}

void SetValues(const String& Fields, const String& Value, vcl::TDataSet* DataSet, char Delimiter) {
    CopyFields(Fields, TConstValueAccessor(Value), TDataSetValueAccessor(DataSet), Delimiter);
}

void SetValues(const rtl::TStrings& Fields, const String& Value, vcl::TDataSet* DataSet) {
    TConstValueAccessor source(Value);
    TDataSetValueAccessor target(DataSet);
    SetValues(Fields, source, target);
}

// ---------------------------------------------------------------------------------------------
// Unit life cycle

void Budget_DM_Initialize() {
    if (!Int64FieldFormat) Int64FieldFormat = new TInt64FieldFormat();
}

void Budget_DM_Finalize() {
    delete Int64FieldFormat;
    Int64FieldFormat = nullptr;
}

}  // namespace mub2
