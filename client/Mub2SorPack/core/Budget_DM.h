// Budget_DM: the profile catalogue and the routines over it.
//
// A profile is a named set of classification coordinates (KFSR, KCSR, KVR, a financing source, a
// purposeful grant, an estimate ...) that identifies and describes one kind of budget or document
// line. Forms, frames and other modules ask the profile which fields a line has, in which order,
// with which captions, lengths, types and defaults, and build a line's identity, its profile key,
// from the values of those fields.
//
// TBudgetDM is the cached module that holds the catalogue: four stores fetched once per process by
// the cache manager (all rows at once), each shown by a data set:
//   Profile            BUDGET.PROFILE                  index NAME               cds_Profile            NAME
//   ProfileCoord       BUDGET.PROFILECOORDINATE        index PROFILE_NAME;NAME  cds_ProfileCoord
//   PROFILE_NAME;ORDER;NAME Coord              BUDGET.COORDINATE               index NAME cds_Coord
//   ORDER;NAME AlterProfileCoord  BUDGET.ALTERPROFILECOORDINATE   index PROFILE_NAME;NAME
//   cds_AlterProfileCoord  PROFILE_NAME;NAME
// The stores, data sets and persistent fields come from the module's resource
// (resources/Budget_DM.res.cpp); each store field has a published field named after the data set and
// the field (cds_ProfileCoordTYPE, cds_CoordNAME): text fields of the store's length, 64-bit integer
// fields for integers.
//
// Life cycle: OnCreate (DataModuleCreate) marks the budget period unknown; the cache manager fetches
// the stores and runs CacheLoaded, which reads the limit-documents switch of the system module
// (Mub2SysDM, loaded before this module). Modules that build value lookupers read cds_ProfileCoord in
// their own CacheLoaded, so this module is loaded before them.
//
// Profile lists (TProfileList). An entry that begins with "#" stands for every coordinate of the
// profile named by the rest of the entry, in the order of cds_ProfileCoord (ORDER, then NAME); a
// profile the catalogue lacks (and "#" alone) contributes nothing. Any other entry stands for itself,
// a single field name used as both the coordinate name and the field name. {"#EXPENSE_LINE",
// "BUDGET_ID"} is every coordinate field of EXPENSE_LINE followed by BUDGET_ID.
//
// Profile keys. The key of a line is a name=value list with one entry per coordinate: the
// coordinate's FIELD_NAME and the line's value of that field as text. Its text is the list's comma
// text (rtl::TStringList): entries joined by ","; an entry holding a blank or control character, a
// comma or a double quote is written in double quotes, inner double quotes doubled:
// KFSR_CODE=0102,KCSR_CODE=0010203,KVR_CODE=244.
//
// The range discipline on cds_ProfileCoord. Expanding a "#" entry restricts cds_ProfileCoord to the
// profile's rows (a range on its index), walks them and removes the range again, leaving the cursor
// on the record it was on; this holds also when an error passes through (TProfileCoordRange). Any
// range a caller had set on cds_ProfileCoord is gone afterwards: callers do not walk cds_ProfileCoord
// themselves around these routines. The module remembers what each expansion found until the
// ProfileCoord store changes, so that repeated expansions of one profile do not walk again; the walk
// is made whenever cds_ProfileCoord is filtered, being edited, held back by its store's BeginUpdate,
// or ordered otherwise than its resource orders it.
//
// Where the routines read. Every routine that expands "#" entries, and GetProfileClientObject, reads
// the module in BudgetDM; with none set they raise rtl::EAssertionFailed. A closed data set of the
// module is opened first (a store that is not loaded is fetched then). The field-list forms of
// SetValues put BudgetDM's FieldPrefix before each destination name (no prefix when BudgetDM is not
// set).
//
// Value sources are the value accessors of unit Expressions: a routine that takes a data set (its
// current record, no prefix), a data-store row, a host reference (its current row) or an XML element
// (its attributes) wraps it for the call in TDataSetValueAccessor, TDataStoreValueAccessor,
// TReferenceValueAccessor or TXMLValueAccessor. A data-store row is taken when the call starts; a
// name that is no column of the store raises rtl::EAssertionFailed "Не найдена колонка <Name>".
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/Expressions.h"
#include "ehlib/DBGridEh.h"
#include "hostapi/HostIntf.h"
#include "rilpack/NDataSet.h"
#include "rtl/Classes.h"
#include "sorpack/StdCachedDM.h"
#include "vcl/DBFields.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::Byte;
using rtl::Int64;
using rtl::Integer;
using rtl::String;

// A list of profile entries ("#" + profile name, or a field name); see the unit's comment.
using TProfileList = rtl::TStringDynArray;

// ---------------------------------------------------------------------------------------------
// Field formats: what GetProfileValues applies to each value, and what the code lookuper formats
// with.

class TFieldFormat : public rtl::TObject {
public:
    virtual String Format(const String& FieldName, const String& Value) = 0;
};

// The decimal text of Value read as a 64-bit integer: an optional sign and decimal digits (leading
// blanks allowed); any other text, the empty text and hexadecimal forms included, gives "0". The
// name takes no part.
class TInt64FieldFormat : public TFieldFormat {
public:
    String Format(const String& FieldName, const String& Value) override;
};

// CoordName is a code-type name: the registry's formatted form of the code Value
// (GetFormattedCode), of "0" when Value is empty.
class TCodeFieldFormat : public TFieldFormat {
public:
    String Format(const String& CoordName, const String& Value) override;
};

// The shared 64-bit format: made when the package is loaded, freed when it is unloaded; none
// outside that time.
extern TInt64FieldFormat* Int64FieldFormat;

// ---------------------------------------------------------------------------------------------
// The profile module

class TBudgetDM : public sor::TStdCachedDM {
public:
    explicit TBudgetDM(vcl::TComponent* AOwner);
    ~TBudgetDM() override;

    // ---- Stores ----
    ril::TNDataStore* Profile = nullptr;
    ril::TNDataStore* ProfileCoord = nullptr;
    ril::TNDataStore* Coord = nullptr;
    ril::TNDataStore* AlterProfileCoord = nullptr;

    // ---- Data sets and their persistent fields ----
    ril::TNDataSet* cds_Profile = nullptr;
    vcl::TWideStringField* cds_ProfileNAME = nullptr;
    vcl::TWideStringField* cds_ProfileDESCRIPTION = nullptr;
    vcl::TWideStringField* cds_ProfileCLIENT_OBJECT_NAME = nullptr;

    ril::TNDataSet* cds_ProfileCoord = nullptr;
    vcl::TWideStringField* cds_ProfileCoordPROFILE_NAME = nullptr;
    vcl::TWideStringField* cds_ProfileCoordNAME = nullptr;
    vcl::TWideStringField* cds_ProfileCoordFIELD_NAME = nullptr;
    vcl::TWideStringField* cds_ProfileCoordCAPTION = nullptr;
    vcl::TWideStringField* cds_ProfileCoordREFERENCE = nullptr;
    vcl::TWideStringField* cds_ProfileCoordREF_PARAMS = nullptr;
    vcl::TWideStringField* cds_ProfileCoordREF_KEYFIELD = nullptr;
    vcl::TWideStringField* cds_ProfileCoordREF_FIELD = nullptr;
    vcl::TWideStringField* cds_ProfileCoordDESCRIPTION = nullptr;
    vcl::TLargeintField* cds_ProfileCoordORDER = nullptr;  // "Порядок отображения"
    vcl::TLargeintField* cds_ProfileCoordLENGTH = nullptr;
    vcl::TLargeintField* cds_ProfileCoordALIGN = nullptr;
    vcl::TLargeintField* cds_ProfileCoordTYPE = nullptr;
    vcl::TWideStringField* cds_ProfileCoordDEFAULT = nullptr;
    vcl::TLargeintField* cds_ProfileCoordREQUIRED = nullptr;
    vcl::TWideStringField* cds_ProfileCoordREF_CLASSNAME = nullptr;
    vcl::TLargeintField* cds_ProfileCoordWIDTH = nullptr;  // "Ширина"
    vcl::TLargeintField* cds_ProfileCoordTYPEFIELD = nullptr;

    ril::TNDataSet* cds_Coord = nullptr;
    vcl::TWideStringField* cds_CoordNAME = nullptr;
    vcl::TWideStringField* cds_CoordFIELD_NAME = nullptr;
    vcl::TWideStringField* cds_CoordCAPTION = nullptr;
    vcl::TWideStringField* cds_CoordREFERENCE = nullptr;
    vcl::TWideStringField* cds_CoordREF_PARAMS = nullptr;
    vcl::TWideStringField* cds_CoordREF_KEYFIELD = nullptr;
    vcl::TWideStringField* cds_CoordREF_FIELD = nullptr;
    vcl::TWideStringField* cds_CoordDESCRIPTION = nullptr;
    vcl::TLargeintField* cds_CoordORDER = nullptr;  // "Порядок отображения"
    vcl::TLargeintField* cds_CoordLENGTH = nullptr;
    vcl::TLargeintField* cds_CoordALIGN = nullptr;
    vcl::TLargeintField* cds_CoordTYPE = nullptr;
    vcl::TWideStringField* cds_CoordDEFAULT = nullptr;
    vcl::TLargeintField* cds_CoordREQUIRED = nullptr;
    vcl::TWideStringField* cds_CoordREF_CLASSNAME = nullptr;
    vcl::TLargeintField* cds_CoordWIDTH = nullptr;  // "Ширина"
    vcl::TLargeintField* cds_CoordTYPEFIELD = nullptr;

    ril::TNDataSet* cds_AlterProfileCoord = nullptr;
    vcl::TWideStringField* cds_AlterProfileCoordPROFILE_NAME = nullptr;  // display width 50
    vcl::TWideStringField* cds_AlterProfileCoordNAME = nullptr;
    vcl::TWideStringField* cds_AlterProfileCoordCOORDINATE_NAME = nullptr;
    vcl::TWideStringField* cds_AlterProfileCoordFIELD_NAME = nullptr;
    vcl::TLargeintField* cds_AlterProfileCoordLENGTH = nullptr;

    // ---- Life cycle ----
    // Inherited, then the limit-documents switch := Mub2SysDM's LimDocModuleEnabled
    // (rtl::EAssertionFailed when Mub2SysDM is not set).
    void CacheLoaded(sor::TCacheManager& Manager) override;
    // OnCreate: the budget period is not known yet.
    void DataModuleCreate(rtl::TObject* Sender);

    // ---- Coordinates ----
    // The value of column FieldName (as text) of the coordinate row (ProfileName, CoordName), read
    // from the store ProfileCoord through its index PROFILE_NAME;NAME. A pair the store lacks raises
    // rtl::EAssertionFailed "Не найдена координата <CoordName> в профиле <ProfileName>"; a column the
    // store lacks raises ril::ENError naming field and store.
    String GetProfileCoordField(const String& ProfileName, const String& CoordName, const String& FieldName);
    // The same as GetProfileCoordField.
    String GetProfileCoordAnyField(const String& ProfileName, const String& CoordName,
                                   const String& AnyFieldName);
    // CAPTION and FIELD_NAME of the coordinate row (ProfileName, CoordName), as GetProfileCoordField.
    String GetProfileCoordCaption(const String& ProfileName, const String& CoordName);
    String GetProfileCoordFieldName(const String& ProfileName, const String& CoordName);
    // CAPTION of the catalogue row NAME = CoordName, read from the store Coord through its index
    // NAME; rtl::EAssertionFailed "Не найдена координата <CoordName>" when the catalogue lacks it.
    String GetCoordCaption(const String& CoordName);
    // CAPTION of the first record of cds_Coord (ORDER, then NAME) whose REFERENCE is Reference; empty
    // when there is none. The cursor does not move.
    String GetReferenceCoordCaption(const String& Reference);
    // aCaption with each key enclosed in "%" replaced by the key's GetCoordCaption ("%KFSR%" by the
    // caption of KFSR); a key the catalogue lacks raises as GetCoordCaption does.
    String FormatCaption(const String& aCaption);

    // ---- The current budget ----
    // The system module's current budget id (rtl::EAssertionFailed when sor::SysDM is not set).
    Int64 GetBudgetID() const;
    Int64 BudgetID() const { return GetBudgetID(); }
    // The current budget's period, asked of the expense module (ExpenseDM.GetBudgetPeriod) once it is
    // known and kept for the module's life; a budget the expense module has no period for answers
    // 255 and is asked again at the next call. rtl::EAssertionFailed when ExpenseDM is not set.
    Byte GetBudgetPeriod();

    // ---- Properties ----
    // Put before every destination name by the field-list forms of SetValues and SetParams; set by
    // the host's modules, empty unless set.
    const String& FieldPrefix() const { return FFieldPrefix; }
    void SetFieldPrefix(const String& Value) { FFieldPrefix = Value; }
    // The limit-documents module is on (read at CacheLoaded).
    bool LimDocModuleEnabled() const { return FLimDocModuleEnabled; }

    // ---- Data hints of profile columns (ApplyProfileToGrid.cpp) ----
    // What a grid shows while the mouse rests on a cell of a profile column; the grid hooks of
    // ApplyProfileToGrid call it. H is the first that applies of
    //   - a calculated code field (TNKBKStringFieldBase): the description of the code its key field
    //     holds (GetCodeDescription of its CodeName), none for an empty code;
    //   - a field named DISABLED_CHECKS: the captions of the checks its 64-bit mask switches off
    //     (DisabledChecksHint), over the check tables of the line's side: the data set's first field
    //     of FSR_ID (the expense checks, with the limit-document ones while LimDocModuleEnabled),
    //     FSD_ID (income) and FSI_ID (sources); none when it has none of them;
    //   - a field with a value: the caption of the reference it shows, by the first of
    //     GRANTINVESTMENT_ID (ExpenseDM's cds_GrantInvestment_, CAPTION), INDUSTRYCODE_ID
    //     (cds_IndustryCode_, CAPTION), PURPOSEFULGRANT_ID, PURPOSEFULGRANTI_ID, PURPOSEFULGRANTD_ID
    //     (ClientDM's cds_PurposefulGrant_, DESCRIPTION), FSD_ID, FSI_ID, FSR_ID (cds_FinSource_,
    //     CAPTION) that the field stands for: the field's name, less a trailing "_LU", is the
    //     reference's id field N or its code field (N with "_ID" made "_CODE"), alone or after a
    //     prefix ending in a character that is no letter or digit (OLD_FSR_ID, FSR_CODE_LU; not
    //     KFSR_CODE). The id is the value of the id field of that name (FSR_CODE_LU reads FSR_ID);
    //     the caption is the reference row's, blanks trimmed. The first reference the field stands
    //     for decides, also when it gives nothing.
    // A field the data set lacks (a key or id field), a missing module or row give no hint; nothing
    // here raises a field-not-found error. When H is not empty it becomes Params.HintStr and
    // Processed is set; otherwise the grid shows its own hint.
    void DoGridDataHintShow(ehlib::TDBGridEh* Sender, vcl::TPoint CursorPos, ehlib::TGridCoord Cell,
                            vcl::TPoint InCellCursorPos, ehlib::TColumnEh* Column,
                            ehlib::TDBGridEhDataHintParams& Params, bool& Processed);

    // ---- Expanding profiles ----
    // The coordinates of ProfileName in the order of cds_ProfileCoord: one array per coordinate holding
    // the text of each column of Columns (data-set fields of cds_ProfileCoord; a name it has no field
    // for raises vcl::EDatabaseError, the range removed). Empty for a profile the catalogue lacks.
    // The answer stays valid, unchanged, for as long as the caller holds it. Kept (when given) tells
    // whether the answer is one the module remembers (see the unit's comment).
    using TCoordRows = std::vector<rtl::TStringDynArray>;
    std::shared_ptr<const TCoordRows> ProfileCoordRows(const String& ProfileName,
                                                       const rtl::TStringDynArray& Columns,
                                                       bool* Kept = nullptr);

    // What GetProfileKey makes of its profile lists: for each coordinate of B the source field and
    // the key entry's name. Made and read inside the unit.
    struct TKeyPlan;
    // The plan of the lists A and B (B nullptr: the one-list form), remembered while the expansions
    // it was made of are.
    std::shared_ptr<const TKeyPlan> KeyPlan(const TProfileList& A, const TProfileList* B);

protected:
    void ReadResource() override;

private:
    // What the expansions found, by profile and columns, while the ProfileCoord store keeps its rows.
    struct TCacheKey {
        String Profile;
        String Columns;  // upper-cased, ";"-joined
        bool operator<(const TCacheKey& Other) const {
            return Profile != Other.Profile ? Profile < Other.Profile : Columns < Other.Columns;
        }
    };
    // The key plans by their lists, compared without copying the lists of a lookup.
    struct TKeyPlanLists {
        const TProfileList* A;
        const TProfileList* B;
    };
    struct TKeyPlanEntry {
        TProfileList A;
        TProfileList B;
        bool HasB;
    };
    struct TKeyPlanOrder {
        using is_transparent = void;
        static TKeyPlanLists View(const TKeyPlanEntry& E) { return {&E.A, E.HasB ? &E.B : nullptr}; }
        static TKeyPlanLists View(const TKeyPlanLists& L) { return L; }
        template <class X, class Y>
        bool operator()(const X& Left, const Y& Right) const {
            const TKeyPlanLists l = View(Left), r = View(Right);
            if ((l.B != nullptr) != (r.B != nullptr)) return l.B == nullptr;
            if (*l.A != *r.A) return *l.A < *r.A;
            return l.B && *l.B < *r.B;
        }
    };

    // cds_ProfileCoord shows its store's rows as they stand: open, browsing, not filtered, no update
    // of the store held back, ordered as when the remembered expansions were made. Starts following
    // the store's changes, and forgets what no longer holds for another order or store.
    bool ShowsStoreRows();
    // ShowsStoreRows and every column a data field of the records (a calculated or lookup field may
    // change unseen).
    bool CanKeepExpansion(const rtl::TStringDynArray& Columns);
    std::shared_ptr<const TCoordRows> WalkProfile(const String& ProfileName,
                                                  const rtl::TStringDynArray& Columns);
    void ProfileCoordChanged(Integer Code);
    void ForgetExpansions() noexcept;
    void ForgetProfileCoordStore() noexcept;

    Byte FPeriod = 255;
    String FFieldPrefix;
    bool FLimDocModuleEnabled = false;

    std::map<TCacheKey, std::shared_ptr<const TCoordRows>> FExpansions;
    std::map<TKeyPlanEntry, std::shared_ptr<const TKeyPlan>, TKeyPlanOrder> FKeyPlans;
    String FExpansionOrder;  // the order of cds_ProfileCoord the expansions were made in
    ril::TNDataStore* FWatchedStore = nullptr;
    Integer FWatchHandle = 0;
};

// The resource of TBudgetDM: its stores, data sets and fields, and the handlers' bindings.
void TBudgetDM_Resource(TBudgetDM& Self);

// The profile module of the process; set by the host. A module freed while BudgetDM names it resets
// BudgetDM.
extern TBudgetDM* BudgetDM;

// Restricts cds_ProfileCoord of the module to the rows of one profile, from its first record, and
// gives the data set back as it found it: the range removed and the cursor on its record again. A
// walk over one profile's coordinates holds one for its duration:
//   TProfileCoordRange range(*BudgetDM, "EXPENSE_LINE");
//   for (; !ds.Eof(); ds.Next()) ...;
//   range.Finish();
// Finish gives the data set back and lets an error of doing so pass; the destructor does it when
// Finish was not called (an error passing through the walk), swallowing any error of its own so that
// the first one reaches the caller. A closed data set is opened first.
class TProfileCoordRange {
public:
    TProfileCoordRange(TBudgetDM& Module, const String& ProfileName);
    ~TProfileCoordRange();
    TProfileCoordRange(const TProfileCoordRange&) = delete;
    TProfileCoordRange& operator=(const TProfileCoordRange&) = delete;

    ril::TNDataSet& DataSet() const { return FDataSet; }
    void Finish();

private:
    ril::TNDataSet& FDataSet;
    vcl::TBookmark FBookmark;
    bool FFinished = false;
};

// ---------------------------------------------------------------------------------------------
// Field lists of profiles

// The value of column FieldName of each coordinate of each "#" entry, and each plain entry itself,
// in list order, each followed by Separator; the last Separator is then cut off. Empty for an empty
// list or one of lacking profiles only.
String GetProfileCoordsFieldNames(const TProfileList& Profiles, const String& FieldName,
                                  const String& Separator);
// GetProfileCoordsFieldNames(Profiles, "FIELD_NAME", Separator).
String GetProfileFields(const TProfileList& Profiles, const String& Separator);
// GetProfileCoordsFieldNames(Profiles, "NAME", Separator).
String GetProfileCoords(const TProfileList& Profiles, const String& Separator);
// For each coordinate of each "#" entry its NameField value, "=" and its ValueField value; for each
// plain entry the entry, "=" and the entry again; joined as GetProfileCoordsFieldNames joins.
String GetProfileCoordsLookupFieldNames(const TProfileList& Profiles, const String& NameField,
                                        const String& ValueField, const String& Separator);
// The values of GetProfileCoordsFieldNames, one element per coordinate and plain entry (a value that
// holds ";" stays one element).
rtl::TStringDynArray GetProfileCoordsFieldNamesToArray(const TProfileList& Profiles, const String& FieldName);

// CLIENT_OBJECT_NAME of the record of cds_Profile with NAME = Profile (the cursor moves there);
// ril::ENError "Unknown profile: "<Profile>"" when there is none.
String GetProfileClientObject(const String& Profile);

// ---------------------------------------------------------------------------------------------
// Profile keys
//
// GetProfileKey(A, B, source, KeyList, Default): for each coordinate of B, in order, with its
// coordinate name N and field S: V := the source's value of S as text, Default when that is empty;
// the entry of KeyList named by A's FIELD_NAME for N gets V (an existing entry of that name, as
// KeyList compares names, is replaced, else V is appended; an empty V removes the entry, so with an
// empty Default coordinates without a value are absent). A coordinate of B that A lacks sets nothing.
// KeyList nullptr: a list of the call's own. A given KeyList is not cleared first: entries it held
// stay. The answer is the comma text of KeyList (all its entries). The one-list forms take A as B.
// Callers pass "0" or the empty text as Default.

String GetProfileKey(const TProfileList& A, TAbstractValueAccessor& Source, rtl::TStrings* KeyList = nullptr,
                     const String& Default = String());
String GetProfileKey(const TProfileList& A, const TProfileList& B, TAbstractValueAccessor& Source,
                     rtl::TStrings* KeyList = nullptr, const String& Default = String());
// The data set's current record.
String GetProfileKey(const TProfileList& A, vcl::TDataSet* DataSet, rtl::TStrings* KeyList = nullptr,
                     const String& Default = String());
String GetProfileKey(const TProfileList& A, const TProfileList& B, vcl::TDataSet* DataSet,
                     rtl::TStrings* KeyList = nullptr, const String& Default = String());
// The store's row at position Row.
String GetProfileKey(const TProfileList& A, ril::TNDataStore* DataStore, Integer Row,
                     rtl::TStrings* KeyList = nullptr, const String& Default = String());
String GetProfileKey(const TProfileList& A, const TProfileList& B, ril::TNDataStore* DataStore, Integer Row,
                     rtl::TStrings* KeyList = nullptr, const String& Default = String());
// The reference's current row.
String GetProfileKey(const TProfileList& A, const hostapi::IReferencePtr& Reference,
                     rtl::TStrings* KeyList = nullptr, const String& Default = String());
String GetProfileKey(const TProfileList& A, const TProfileList& B, const hostapi::IReferencePtr& Reference,
                     rtl::TStrings* KeyList = nullptr, const String& Default = String());
// The element's attributes (a missing attribute is empty).
String GetProfileKey(const TProfileList& A, const xml::TXMLElement& Element, rtl::TStrings* KeyList = nullptr,
                     const String& Default = String());
String GetProfileKey(const TProfileList& A, const TProfileList& B, const xml::TXMLElement& Element,
                     rtl::TStrings* KeyList = nullptr, const String& Default = String());

// ---------------------------------------------------------------------------------------------
// Value lists
//
// GetProfileValues(list, source, Values, Format): for each field F of GetProfileFields(list), in
// order, V := the source's value of F, then Format->Format(F, V) when Format is given; V is appended
// to Values (a list of the call's own when nullptr; a given one is not cleared first). The answer is
// the comma text of Values.

String GetProfileValues(const TProfileList& Profiles, const xml::TXMLElement& Element,
                        rtl::TStrings* Values = nullptr, TFieldFormat* Format = nullptr);
String GetProfileValues(const TProfileList& Profiles, vcl::TDataSet* DataSet, rtl::TStrings* Values = nullptr,
                        TFieldFormat* Format = nullptr);
String GetProfileValues(const TProfileList& Profiles, ril::TNDataStore* DataStore, Integer Row,
                        rtl::TStrings* Values = nullptr, TFieldFormat* Format = nullptr);
String GetProfileValues(const TProfileList& Profiles, const hostapi::IReferencePtr& Reference,
                        rtl::TStrings* Values = nullptr, TFieldFormat* Format = nullptr);
String GetProfileValues(const TProfileList& Profiles, TAbstractValueAccessor& Source,
                        rtl::TStrings* Values = nullptr, TFieldFormat* Format = nullptr);

// ---------------------------------------------------------------------------------------------
// Locating by key
//
// The key fields are the names of KeyList joined by ";" in list order, the key values its values as
// texts in the same order. A KeyList without entries locates nothing.

// The data set's Locate with those fields and values and the options (loCaseInsensitive,
// loPartialKey); True when a record was found, the cursor then on it.
bool LocateByKey(vcl::TDataSet* DataSet, const rtl::TStrings& KeyList, vcl::TLocateOptions Options);
// The first row (in index order) with those values, through the store's index on exactly those
// fields (made when the store has none; an index whose first fields are these serves too): Row := its
// position, or -1 when there is none.
bool LocateByKey(ril::TNDataStore* DataStore, const rtl::TStrings& KeyList, Integer& Row);
bool LocateByKey(ril::TNDataStore* DataStore, const rtl::TStrings& KeyList);

// "[" + for each coordinate field F of Profile: ItemSeparator between items, the display label of
// DataSet's field F, LabelSeparator and the text of DataSet's field F + "_LU" + "]". A field the data
// set lacks raises its field-not-found error.
String GetProfileKeyDescription(const String& Profile, vcl::TDataSet* DataSet, const String& ItemSeparator,
                                const String& LabelSeparator);

// ---------------------------------------------------------------------------------------------
// Copying named values
//
// Field-list rule: for each field name F in list order, the destination's value named
// BudgetDM.FieldPrefix + F := the source's value named F. Name=value rule: for each entry in order,
// the destination's value named Prefix + name := the entry's value. Field texts are split at
// Delimiter as the list's delimited text is read (blanks also split, double quotes group).

// Each parameter of the store named in List (a name=value list) takes the name's value as its text;
// other names are passed over.
void SetParams(ril::TNDataStore* DataStore, const rtl::TStrings& List);
// SetValues(Fields, data set, the store's parameters, Delimiter).
void SetParams(const String& Fields, vcl::TDataSet* DataSet, ril::TNDataStore* DataStore, char Delimiter);

// Field list, accessor to accessor.
void SetValues(const rtl::TStrings& Fields, TAbstractValueAccessor& Src, TAbstractValueAccessor& Dst);
// Field text, accessor to accessor.
void SetValues(const String& Fields, TAbstractValueAccessor& Src, TAbstractValueAccessor& Dst,
               char Delimiter);
// Name=value list into an accessor, a data set's current record (no prefix) or an element's
// attributes (no prefix).
void SetValues(const rtl::TStrings& List, TAbstractValueAccessor& Dst, const String& Prefix);
void SetValues(const rtl::TStrings& List, vcl::TDataSet* DataSet);
void SetValues(const rtl::TStrings& List, const xml::TXMLElement& Element);
// Field text: a store row into an element.
void SetValues(const String& Fields, ril::TNDataStore* DataStore, Integer Row,
               const xml::TXMLElement& Element, char Delimiter);
// Field text: a data set's current record into an element, and an element into a data set.
void SetValues(const String& Fields, vcl::TDataSet* DataSet, const xml::TXMLElement& Element, char Delimiter);
void SetValues(const String& Fields, const xml::TXMLElement& Element, vcl::TDataSet* DataSet, char Delimiter);
// Field text: from the name=value text Text (split at TextDelimiter, read as TStringValueAccessor
// reads it) into an element.
void SetValues(const String& Fields, const String& Text, const xml::TXMLElement& Element, char TextDelimiter,
               char Delimiter);
// Field text: element to element, data set to data set, a reference's current row to a data set.
void SetValues(const String& Fields, const xml::TXMLElement& Src, const xml::TXMLElement& Dst,
               char Delimiter);
void SetValues(const String& Fields, vcl::TDataSet* Src, vcl::TDataSet* Dst, char Delimiter);
void SetValues(const String& Fields, const hostapi::IReferencePtr& Reference, vcl::TDataSet* DataSet,
               char Delimiter);
// Field text, and field list: the constant Value into every field of a data set.
void SetValues(const String& Fields, const String& Value, vcl::TDataSet* DataSet, char Delimiter);
void SetValues(const rtl::TStrings& Fields, const String& Value, vcl::TDataSet* DataSet);

// ---------------------------------------------------------------------------------------------
// The classification of a line (BudgetClassification.cpp): the texts of the current record's
// coordinates through the value lookuper of a line module, joined by ";" (TValueLookuper::Lookup
// over every coordinate that has a lookuper, the record read through a TDataSetValueAccessor).
// Kind 1: IncomeDM's IncomeLineLookuper (INCOME_LINE); 2: ExpenseDM's ExpenseLineLookuper
// (EXPENSE_LINE); 3: SourceDM's SourceLineLookuper (SOURCE_LINE). Any other Kind, a module that is
// not there, or one whose CacheLoaded has not built its lookuper yet, gives an empty text.
String GetBudgetClassificationString(Int64 Kind, vcl::TDataSet* DataSet);

// ---------------------------------------------------------------------------------------------
// The unit's load and unload work: Int64FieldFormat is made and freed.
void Budget_DM_Initialize();
void Budget_DM_Finalize();

}  // namespace mub2
