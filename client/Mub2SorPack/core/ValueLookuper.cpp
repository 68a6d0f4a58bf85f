/*
 * Turns raw coordinate values into display text. The TValueLookuper constructor walks the
 * profile's rows and has MakeLookuper choose a class by TYPE; each lookuper then finds its own row
 * again by name to learn its columns. On a lookup the accessor supplies the raw value of the
 * lookuper's field, and the lookuper renders it through a code format, a host reference or fixed
 * words. Host references are fetched on first use and held weakly, with notifications clearing
 * them. The static field handlers at the end work apart from this, directly on data set fields.
 */
#include "Mub2SorPack/core/ValueLookuper.h"

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "rtl/SysUtils.h"

namespace mub2 {

namespace {

using rtl::TStringDynArray;

// The columns of cds_ProfileCoord a lookuper reads, in the order of TLookuper::CoordRow.
enum TCoordColumn {
    ccName,
    ccType,
    ccFieldName,
    ccReference,
    ccRefField,
    ccRefParams,
    ccRefKeyField,
    ccCount
};

// The enum values index the cells of a row, so both lists must change together: ccRefField is 4,
// and the entry at index 4 here is "REF_FIELD".
const TStringDynArray& CoordColumns() {
    static const TStringDynArray columns = {"NAME",      "TYPE",       "FIELD_NAME",  "REFERENCE",
                                            "REF_FIELD", "REF_PARAMS", "REF_KEYFIELD"};
    return columns;
}

// Coordinate TYPE values.
constexpr rtl::Int64 ctCode = 1;
constexpr rtl::Int64 ctReference = 2;
constexpr rtl::Int64 ctCheckBox = 3;

const char* const sAssertionFailure = "Assertion failure";
const char* const sIntfNotSupported = "Interface not supported";

TBudgetDM& ProfileModule() {
    if (!BudgetDM) throw rtl::EAssertionFailed("The value lookupers need the profile module (BudgetDM)");
    return *BudgetDM;
}

// The coordinate rows of Profile with the lookupers' columns.
std::shared_ptr<const TBudgetDM::TCoordRows> CoordRows(const String& Profile) {
    return ProfileModule().ProfileCoordRows(Profile, CoordColumns());
}

std::unique_ptr<TLookuper> MakeLookuper(const String& Type, const String& Name, const String& Profile) {
    // A TYPE that is not a number becomes 0, matches no case and so counts as plain, like an
    // unknown number: the result is null.
    switch (rtl::StrToInt64Def(Type, 0)) {
        case ctCode:
            return std::make_unique<TCodeLookuper>(Name, Profile);
        case ctReference:
            return std::make_unique<TRefLookuper>(Name, Profile);
        case ctCheckBox:
            return std::make_unique<TCheckBoxLookuper>(Name, Profile);
        default:
            return nullptr;
    }
}

// Appends Text to Result, after Delimiter when Result is not empty.
void AppendJoined(String& Result, const String& Text, const String& Delimiter) {
    if (!Result.empty()) Result += Delimiter;
    Result += Text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TLookuper

TLookuper::TLookuper(const String& Name, const String& Profile) : vcl::TComponent(nullptr), FName(Name) {
    FFieldName = CoordRow(Name, Profile)[ccFieldName];
}

TStringDynArray TLookuper::CoordRow(const String& Name, const String& Profile) {
    const auto rows = CoordRows(Profile);
    for (const TStringDynArray& row : *rows)
        if (row[ccName] == Name) return row;
    // Still ccCount cells, all empty, so callers can index any column without testing whether the
    // row was found.
    return TStringDynArray(ccCount);
}

// ---------------------------------------------------------------------------------------------
// TCodeLookuper, TCheckBoxLookuper

TCodeLookuper::TCodeLookuper(const String& Name, const String& Profile)
    : TLookuper(Name, Profile), FCodeFormat(std::make_unique<TCodeFieldFormat>()) {}

TCodeLookuper::~TCodeLookuper() = default;

String TCodeLookuper::Lookup(const String& Value) {
    return FCodeFormat->Format(FName, Value);
}

String TCheckBoxLookuper::Lookup(const String& Value) {
    if (Value.empty()) return {};
    return Value == "1" ? "Да" : "Нет";
}

// ---------------------------------------------------------------------------------------------
// TRefLookuper

TRefLookuper::TRefLookuper(const String& Name, const String& Profile) : TLookuper(Name, Profile) {
    // Read a second time because the base constructor keeps only the field name of the row.
    const TStringDynArray row = CoordRow(Name, Profile);
    FRefName = row[ccReference];
    FRefField = row[ccRefField];
    FRefParams = row[ccRefParams];
    FKeyField = row[ccRefKeyField];
}

TRefLookuper::~TRefLookuper() {
    // The local pointer keeps the object alive during the call below, even if the host answers
    // with UnRegisterProducer, which clears FReference.
    const hostapi::IClientObjectPtr object = FReference.lock();
    if (!object) return;
    // An exception leaving a destructor would end the program, so host errors must stop here.
    try {
        if (const auto reference = hostapi::Supports<hostapi::IReference>(object))
            reference->SetNotifySink(nullptr);
    } catch (...) {
        // The object is going away or has gone: it has no sink left to remove.
    }
    FReference.reset();
}

hostapi::IReferencePtr TRefLookuper::GetReference() {
    if (hostapi::IClientObjectPtr object = FReference.lock())
        return hostapi::Supports<hostapi::IReference>(object);

    const hostapi::ILocalKernelPtr kernel = hostapi::LocalKernel;
    if (!kernel) throw rtl::EAssertionFailed("The host has set no local kernel");
    const hostapi::IClientObjectPtr object = sor::SharedReferenceObject(kernel, FRefName, FRefParams);
    hostapi::IReferencePtr reference = hostapi::Supports<hostapi::IReference>(object);
    if (!reference) throw rtl::Exception(sIntfNotSupported);
    // Must come before SetNotifySink: the reference answers with RegisterProducer, which asserts
    // that the producer is the object in FReference. Stored afterwards, it would still be empty
    // and the assertion would fail.
    FReference = object;
    try {
        // The reference registers itself with this lookuper as its producer.
        reference->SetNotifySink(this);
    } catch (...) {
        // Not told when the object goes: the next lookup tries again.
        FReference.reset();
        throw;
    }
    return reference;
}

String TRefLookuper::Lookup(const String& Value) {
    const hostapi::IReferencePtr reference = GetReference();
    if (!reference->Locate(FKeyField, rtl::Variant(Value))) return {};
    // GetFieldValue takes no key and relies on the record Locate has just found. The host object
    // is shared with other users, so nothing that could move it belongs between the two calls.
    return rtl::VarToStr(reference->GetFieldValue(FRefField));
}

void TRefLookuper::NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                               const rtl::Variant& Param, rtl::Word& Result) {
    (void)Param;
    (void)Result;
    // Filtering by event comes first; the sender is then compared because a closing message from
    // an object already replaced must not drop the current one.
    if (EventCode != hostapi::neClosing) return;
    const hostapi::IClientObjectPtr object = FReference.lock();
    if (object && hostapi::SameObject(Sender, object)) FReference.reset();
}

void TRefLookuper::RegisterProducer(const hostapi::IClientObjectPtr& Producer) {
    rtl::Assert(hostapi::SameObject(Producer, FReference.lock()), sAssertionFailure);
}

void TRefLookuper::UnRegisterProducer(const hostapi::IClientObjectPtr& Producer) {
    const hostapi::IClientObjectPtr object = FReference.lock();
    // The object may have been forgotten already, for instance through neClosing, so a late
    // unregistration is no error.
    if (!object) return;
    rtl::Assert(hostapi::SameObject(Producer, object), sAssertionFailure);
    FReference.reset();
}

// ---------------------------------------------------------------------------------------------
// TValueLookuper

TValueLookuper::TValueLookuper(const String& Profile) {
    const auto rows = CoordRows(Profile);
    for (const TStringDynArray& row : *rows) {
        const String& name = row[ccName];
        // CoordRow returns the first row of a name, so a second lookuper would only show the same
        // field twice.
        if (FByName.contains(name)) continue;
        std::unique_ptr<TLookuper> lookuper = MakeLookuper(row[ccType], name, Profile);
        if (!lookuper) continue;
        // The map borrows the pointer while FList owns the lookuper. It is taken before the move,
        // which leaves the local pointer null, and it stays valid when the vector grows, since
        // only the owning pointers are relocated.
        FByName.emplace(name, lookuper.get());
        FList.push_back(std::move(lookuper));
    }
}

TValueLookuper::~TValueLookuper() = default;

TLookuper* TValueLookuper::Find(const String& Coord) const {
    const auto found = FByName.find(Coord);
    return found == FByName.end() ? nullptr : found->second;
}

String TValueLookuper::Text(TLookuper& Lookuper, TAbstractValueAccessor& ValueAccessor) {
    return Lookuper.Lookup(ValueAccessor.GetValue(Lookuper.FieldName()));
}

String TValueLookuper::Lookup(const String& Coord, TAbstractValueAccessor& ValueAccessor) {
    if (TLookuper* lookuper = Find(Coord)) return Text(*lookuper, ValueAccessor);
    return ValueAccessor.GetValue(Coord);
}

String TValueLookuper::Lookup(const TProfileList& Coords, TAbstractValueAccessor& ValueAccessor,
                              const String& Delimiter) {
    String result;
    // Goes through the lookup by name, so a plain coordinate contributes its raw value here.
    for (const String& coord : GetProfileCoordsFieldNamesToArray(Coords, "NAME"))
        AppendJoined(result, Lookup(coord, ValueAccessor), Delimiter);
    return result;
}

String TValueLookuper::Lookup(TAbstractValueAccessor& ValueAccessor, const String& Delimiter) {
    String result;
    // Walks the lookupers alone, so plain coordinates are left out: with a code A, a plain B and a
    // check box C, the result joins the texts of A and C.
    for (const auto& lookuper : FList) AppendJoined(result, Text(*lookuper, ValueAccessor), Delimiter);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Field text handlers

void TCTCheckBoxGetTextStub::cdsGetTextForCheckBoxCoordType(vcl::TField* Sender, String& Text,
                                                            bool DisplayText) {
    (void)DisplayText;
    if (Sender->IsNull()) return;
    Text = Sender->AsString() == "1" ? "Да" : "Нет";
}

void TCTCheckBoxGetTextStub::cdsSetTextForCheckBoxCoordType(vcl::TField* Sender, const String& Text) {
    // Emptied text also stores 0, so this handler does not turn a field back to Null.
    Sender->SetValue(rtl::Variant(static_cast<rtl::Integer>(Text == "Да" ? 1 : 0)));
}

void TCTReferenceGetTextStub::cdsGetTextForReferenceCoordType(vcl::TField* Sender, String& Text,
                                                              bool DisplayText) {
    (void)DisplayText;
    // The pointer form of the cast yields null for another field class, which allows the explicit
    // exception below.
    const auto* field = dynamic_cast<const sor::TNReferenceStringField*>(Sender);
    if (!field) throw rtl::Exception("Invalid class typecast");
    // Only the presence of a mask matters here; its content is not used for formatting.
    if (!field->EditMask().empty() && !field->IsNull())
        Text = GetFormattedCode(field->ReferenceName(), field->AsString());
    else
        Text = field->AsString();
}

}  // namespace mub2
