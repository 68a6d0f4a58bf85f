// ApplyProfile: giving stores, data sets and grids the fields of a profile.
//
// Forms that show budget or document lines do not declare the classification fields in their
// resources. Before a store is opened, a form applies a profile to it (one field or parameter per
// coordinate); before a data set is opened, the same profile gives it persistent fields: a data
// field per coordinate, and a lookup field named after it with "_LU" appended that shows the
// coordinate's display text. These routines belong with the profile module (Budget_DM) and read its
// catalogue (BudgetDM; rtl::EAssertionFailed when none is set): the coordinates of a profile come in
// the order of cds_ProfileCoord (ORDER, then NAME), and the range they are walked with is removed at
// the end.
//
// Terms used below, for one coordinate row:
//  - code-valued: TYPE 1 or TYPEFIELD 1; its value is a text of LENGTH characters (15 when LENGTH
//    is 0 or empty);
//  - field name: Prefix + FIELD_NAME;
//  - alternative: an alternative profile is given and the store AlterProfileCoord has the row
//    (alternative profile, NAME); the coordinate then also has the field Prefix + COORDINATE_NAME, a
//    text of the alternative LENGTH;
//  - visible-field list: field names separated by ";"; an empty list shows every coordinate;
//  - provider-field list: the comma text of name=size entries (names without the prefix that
//    GetFieldsPrefix finds, or without Prefix when the field does not carry the coordinate's name:
//    FINSOURCE_ID of FSR is listed as FINSOURCE_ID with or without a Prefix); a listed coordinate
//    without an alternative gets the text companion field F + "_PROV" of that size (255 when the
//    size is no number).
//
// Defaults. DEFAULT is a plain text, or, for reference coordinates (TYPE 2) and TYPE 4, the lookup
// form  lookup("K1;K2", "V1;V2")  (the word compared without regard to case, quotes " or '): the
// REF_KEYFIELD of the row of the cache manager's store named REFERENCE (PURPOSEFULGRANTDEFCODES for
// MUBPURPOSEFULGRANT) whose key fields hold the values, found through the store's index on them. The
// first key field whose name contains BUDGET_ID takes the current budget id instead of its value;
// the first whose name contains CODE takes its value normalised to the mask of REFERENCE. No such
// store or row gives no default. A lookup text not of this form raises rtl::Exception naming the
// coordinate. A non-empty default of a text data field is normalised to the mask of REFERENCE
// (NormalizeCode with "0"; no code type: dots removed, blanks trimmed).
//
// Everything is added once: a field, parameter, companion or lookup field that exists already is
// left as it is, so applying a profile twice adds nothing. Fields belong to their data set.
//
// The grid columns of a profile are ApplyProfileToGrid's (included here for the callers of both).
#pragma once

#include <functional>

#include "Mub2SorPack/core/ApplyProfileToGrid.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expressions.h"
#include "ehlib/DBGridEh.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "vcl/DB.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

// An event type offered to callers that choose the fields of a profile; no routine here takes it.
using TOnGetFieldFromProfile = std::function<void(const String& FieldName, bool& IsNeed)>;

// The alternative of the coordinate CoordName in the alternative profile AlterProfile: the row
// (AlterProfile, CoordName) of BudgetDM's store AlterProfileCoord, read through its index
// PROFILE_NAME;NAME. Found is false for an empty AlterProfile and when there is no such row.
struct TAlterCoord {
    bool Found = false;
    String CoordinateName;
    Integer Length = 0;
};
TAlterCoord GetAlterCoord(const String& AlterProfile, const String& CoordName);

// ---------------------------------------------------------------------------------------------
// Stores (which must not be active: rtl::EAssertionFailed "DataStore <Name> should not be active.")

// For each coordinate: the alternative field (text, alternative LENGTH, utilized) when the
// coordinate is alternative; the field Prefix + FIELD_NAME when visible (text of the code length for
// a code-valued coordinate, else DataType and Size; utilized and fetch-required); and, when that
// field was added here and the coordinate is not alternative, its "_PROV" companion (text, utilized
// and fetch-required).
void ApplyProfileToDataStoreFields(ril::TNDataStore* Store, const String& Profile, const String& ProvFields,
                                   const String& VisibleFields, const String& Prefix,
                                   ril::TNDataType DataType, Integer Size, const String& AlterProfile);
void ApplyAlterProfileToDataStoreFields(ril::TNDataStore* Store, const String& Profile,
                                        const String& AlterProfile, const String& ProvFields,
                                        const String& VisibleFields, const String& Prefix,
                                        ril::TNDataType DataType, Integer Size);
// A text parameter Prefix + FIELD_NAME per coordinate (utilized, size 0); a coordinate whose
// REFERENCE is part of "MUBPURPOSEFULGRANT,PURPOSEFULGRANT,INDUSTRYCODE,GRANTINVESTMENT" also gets
// the parameter of its code field: FIELD_NAME up to its first "_ID", then "_CODE". The AsList form
// appends "_LIST" to each name.
void ApplyProfileToDataStoreParams(ril::TNDataStore* Store, const String& Profile, const String& Prefix);
void ApplyProfileToDataStoreParamsAsList(ril::TNDataStore* Store, const String& Profile,
                                         const String& Prefix);

// ---------------------------------------------------------------------------------------------
// Data sets (which must be closed and not hold default fields: rtl::EAssertionFailed "Assertion
// failure")

// For each coordinate: the alternative field (wide string of the alternative LENGTH, labelled
// CAPTION) when alternative; then, when visible and new, the data field F (64-bit integer when not
// code-valued and DataType is 2, else wide string, of the code length when code-valued), with the
// default, label CAPTION and Required (Required and REQUIRED 1); its "_PROV" companion; for a check
// box (TYPE 3) the "Да"/"Нет" text handlers, otherwise (Lookups on) the lookup field F + "_LU":
// TYPE 2 without alternative a reference field, else TNKBKStringField (integer data field),
// TNKBKStringFieldBudgetEx (BudgetEx) or TNKBKStringFieldEx; labelled LabelPrefix + CAPTION +
// LabelSuffix, size 255, key field F, alignment from ALIGN (2 centre, 3 right, else left), display
// width LENGTH, or the mask length of REFERENCE when LENGTH is empty.
void ApplyProfileToDataSet(ril::TNDataSet* DataSet, const String& Profile, bool Required,
                           const String& ProvFields, const String& VisibleFields, const String& Prefix,
                           const String& LabelPrefix, ril::TNDataType DataType, bool Lookups,
                           const String& LabelSuffix, bool BudgetEx, const String& AlterProfile);
// Required on, no lists, prefix, labels or alternative, DataType 2, Lookups on.
void ApplyProfileToDataSetBudget(ril::TNDataSet* DataSet, const String& Profile, bool BudgetEx);
// No visible-field list, prefix or label suffix, DataType 2, Lookups on, BudgetEx off.
void ApplyProfileToDataSet(ril::TNDataSet* DataSet, const String& Profile, const String& LabelPrefix,
                           bool Required, const String& ProvFields, const String& AlterProfile);
// No lists, prefix or labels, DataType 2, Lookups on, BudgetEx off. Unused takes no part.
void ApplyAlterProfileToDataSet(ril::TNDataSet* DataSet, const String& Profile, const String& AlterProfile,
                                bool Required, const String& Unused);
// For a data set that points at one holding the coordinates: for each coordinate whose FIELD_NAME is
// no field of DataSet, a wide-string lookup field FIELD_NAME + "_LU" (size 50) over LookupDataSet
// (KeyFields, LookupKeyFields, result FIELD_NAME + "_LU"), labelled CAPTION, aligned and as wide as
// ApplyProfileToDataSet makes its lookup fields.
void ApplyProfileToDataSetLookup(ril::TNDataSet* DataSet, vcl::TDataSet* LookupDataSet,
                                 const String& KeyFields, const String& LookupKeyFields,
                                 const String& Profile);

// Each field of DataSet named in Fields gets Required; names without a field are passed over. The
// text form splits Fields at Delimiter only: blanks and quotes are part of the names ("A B" is one
// name).
void SetFieldsRequired(const String& Fields, vcl::TDataSet* DataSet, bool Required, char Delimiter);
void SetFieldsRequired(const rtl::TStringDynArray& Fields, vcl::TDataSet* DataSet, bool Required);

// The calculated text field FieldName of DataSet (a TAutoCalcField appended to Owner) joining the
// texts of the fields F + "_LU" of the profile's coordinates, Separator between them; the expressions
// belong to Owner. rtl::Exception "Ошибка при создании вычисляемого поля по профилю" for a profile
// without coordinates.
void AddProfileMergedField(TExpressionList& Owner, ril::TNDataSet* DataSet, const String& Profile,
                           const String& FieldName, const String& FieldCaption, const String& Separator);

// ---------------------------------------------------------------------------------------------
// Grid footers

// A column for FieldName with a static-text footer showing the profile key description of the data
// set's current record (GetProfileKeyDescription(Profile, DataSet, " : ", "")).
ril::TNColumn& AddProfileColumn(vcl::TDataSet* DataSet, ril::TNDBGrid& Grid, const String& Profile,
                                const String& FieldName);
// The first column whose field name is FieldName (case counts) gets a count footer; False when no
// column shows that field.
bool AddRowCount(const String& FieldName, ehlib::TDBGridEh& Grid);
// For each name N of the comma text Fields: when Field is DataSet's field Prefix + N + "_LU" and the
// data set has the field Prefix + N + "_PROV", Field := that companion (sorting by the provider text).
void AuBuGridGetSortField(vcl::TDataSet* DataSet, const String& Fields, const String& Prefix,
                          vcl::TField*& Field);

// ---------------------------------------------------------------------------------------------
// Field lists

// FieldName is one of the parts of List (split at ";" and at blanks), without regard to case.
bool IsFieldVisible(const String& FieldName, const String& List);
// N := FieldName less its first length-of-Prefix characters; with ByName True when N is the name of
// an entry of the comma text List, else when N is an entry; without regard to case.
bool IsFieldFound(const String& Prefix, const String& FieldName, const String& List, bool ByName);
// The value of the entry named N (as in IsFieldFound) of the comma text List; empty when absent.
String GetValueFromList(const String& Prefix, const String& FieldName, const String& List);
// The prefix that stands before the coordinate's own name in FieldName: CoordName gets the suffixes
// "_ID" and "_CODE" of FieldName that it lacks; when FieldName ends with that name and is longer,
// the part before it (OLD_KFSR_CODE with KFSR gives OLD_); otherwise empty. A FieldName that does
// not end with the name (FINSOURCE_ID with FSR) has no prefix.
String GetFieldsPrefix(const String& FieldName, const String& CoordName);

}  // namespace mub2
