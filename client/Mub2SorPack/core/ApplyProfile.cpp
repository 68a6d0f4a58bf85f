/*
 * Turns the coordinate rows of a budget profile into store fields, store parameters, data set
 * fields and grid details. CoordsOf reads the rows into TCoord values, and the Apply functions
 * walk them, skipping names that already exist, so profiles sharing coordinates can be applied one
 * after another. Stores must be inactive and data sets closed at that time. A coordinate yields a
 * data field, possibly a "_PROV" companion and, in data sets, a "_LU" lookup keyed on the data
 * field; the merged field and the sort helper find fields by these suffixes. Reading a profile
 * requires BudgetDM to exist.
 */
#include "Mub2SorPack/core/ApplyProfile.h"

#include <memory>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/NKBKStringField.h"
#include "Mub2SorPack/core/ValueLookuper.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sorpack/NReferenceField.h"
#include "vcl/DBFields.h"

namespace mub2 {

namespace {

constexpr const char* sMergedFieldError = "Ошибка при создании вычисляемого поля по профилю";
constexpr const char* sBadLookupDefault = "Неверное значение по умолчанию координаты %s: %s";
// References whose coordinates also have a code parameter (a substring test on this text).
constexpr const char* cCodeParamReferences =
    "MUBPURPOSEFULGRANT,PURPOSEFULGRANT,INDUSTRYCODE,GRANTINVESTMENT";

// The columns of cds_ProfileCoord read here, in the order of TCoord's members.
const rtl::TStringDynArray cCoordColumns = {
    "NAME",  "FIELD_NAME", "CAPTION", "REFERENCE", "REF_PARAMS", "REF_KEYFIELD", "REF_FIELD", "LENGTH",
    "ALIGN", "TYPE",       "DEFAULT", "REQUIRED",  "TYPEFIELD",  "DESCRIPTION",  "WIDTH"};

// One coordinate row, held as text. The constructor reads the columns by position, so a column
// added to or moved in cCoordColumns needs the same change in the Row indexes here.
struct TCoord {
    String Name, FieldName, Caption, Reference, RefParams, RefKeyField, RefField, Length, Align, Type,
        Default, Required, TypeField, Description, Width;

    explicit TCoord(const rtl::TStringDynArray& Row)
        : Name(Row[0]),
          FieldName(Row[1]),
          Caption(Row[2]),
          Reference(Row[3]),
          RefParams(Row[4]),
          RefKeyField(Row[5]),
          RefField(Row[6]),
          Length(Row[7]),
          Align(Row[8]),
          Type(Row[9]),
          Default(Row[10]),
          Required(Row[11]),
          TypeField(Row[12]),
          Description(Row[13]),
          Width(Row[14]) {}

    // Either mark is enough. A code-valued coordinate gets a text field of CodeSize characters,
    // whatever data type the caller asked for.
    bool CodeValued() const { return Type == "1" || TypeField == "1"; }
    // LENGTH as a number; 0 when empty.
    Integer LengthValue() const { return rtl::StrToIntDef(rtl::Trim(Length), 0); }
    // The size of the text of a code-valued coordinate.
    Integer CodeSize() const {
        // An empty, zero or non-numeric LENGTH gives 15; a LENGTH of 20 gives 20.
        const Integer length = LengthValue();
        return length == 0 ? 15 : length;
    }
};

// Fails with a clear message when the module has not been created yet, instead of dereferencing a
// null pointer.
TBudgetDM& ProfileModule() {
    if (!BudgetDM) throw rtl::EAssertionFailed("The profile module (BudgetDM) is not created");
    return *BudgetDM;
}

std::vector<TCoord> CoordsOf(const String& Profile) {
    const auto rows = ProfileModule().ProfileCoordRows(Profile, cCoordColumns);
    std::vector<TCoord> coords;
    coords.reserve(rows->size());
    for (const auto& row : *rows) coords.emplace_back(row);
    return coords;
}

TAlterCoord AlternativeOf(const String& AlterProfile, const TCoord& Coord) {
    return GetAlterCoord(AlterProfile, Coord.Name);
}

// Field and parameter definitions are added only while the store is inactive; a null store is
// refused as well.
void CheckStoreInactive(const ril::TNDataStore* Store) {
    if (!Store) throw rtl::EAssertionFailed("Assertion failure");
    if (Store->Active()) throw rtl::EAssertionFailed("DataStore " + Store->Name() + " should not be active.");
}

// Fields are created by hand here, so the data set must exist, be closed and not be set to
// generate default fields.
void CheckDataSetClosed(const vcl::TDataSet* DataSet) {
    if (!DataSet || DataSet->Active() || DataSet->DefaultFields())
        throw rtl::EAssertionFailed("Assertion failure");
}

// The size of the "_PROV" companion of the coordinate's field F (Prefix + FIELD_NAME), when
// ProvFields lists it. The list names fields without their prefix: the one GetFieldsPrefix reads
// before the coordinate's name in F (OLD_ of OLD_KFSR_CODE of KFSR), or, when F does not carry that
// name (P_FINSOURCE_ID of FSR), the caller's Prefix. So a coordinate's companion is found under the
// same name whatever prefix the caller puts before its fields.
bool ProviderSize(const String& ProvFields, const String& Prefix, const String& F, const TCoord& Coord,
                  Integer& Size) {
    // With "KFSR_CODE=100" in the list, OLD_KFSR_CODE of coordinate KFSR loses "OLD_", matches the
    // entry and gets size 100. An entry whose value is not a number gives 255. Size is left unset
    // when the result is false.
    if (ProvFields.empty()) return false;
    String prefix = GetFieldsPrefix(F, Coord.Name);
    if (prefix.empty()) prefix = Prefix;
    if (!IsFieldFound(prefix, F, ProvFields, true)) return false;
    Size = rtl::StrToIntDef(GetValueFromList(prefix, F, ProvFields), 255);
    return true;
}

vcl::TAlignment AlignmentOf(const TCoord& Coord) {
    const String align = rtl::Trim(Coord.Align);
    if (align == "2") return vcl::taCenter;
    if (align == "3") return vcl::taRightJustify;
    return vcl::taLeftJustify;
}

// An empty LENGTH takes the width from the reference's code mask. A LENGTH that is filled in but
// not numeric gives 0, because only emptiness is tested here.
Integer DisplayWidthOf(const TCoord& Coord) {
    if (rtl::Trim(Coord.Length).empty()) return GetMaskLength(GetCodeMask(Coord.Reference));
    return Coord.LengthValue();
}

void SetLookupDisplay(vcl::TField& Field, const TCoord& Coord) {
    Field.SetAlignment(AlignmentOf(Coord));
    Field.SetDisplayWidth(DisplayWidthOf(Coord));
}

bool IsQuote(char32_t C) {
    return C == U'"' || C == U'\'';
}

[[noreturn]] void BadLookupDefault(const TCoord& Coord) {
    throw rtl::Exception(rtl::Format(sBadLookupDefault, {Coord.Name, Coord.Default}));
}

// The key fields and values of a lookup default: lookup("K1;K2", "V1;V2").
void ParseLookupDefault(const TCoord& Coord, rtl::TStringDynArray& Fields, rtl::TStringDynArray& Values) {
    const String& text = Coord.Default;
    // For lookup("ID", "5") the comma is at p = 12 and the length is 17. The field list is then 2
    // characters from place 9, "ID", and the value list is 17 - 12 - 4 = 1 character from place
    // 15, "5".
    const Integer p = rtl::Pos(",", text);
    const Integer length = rtl::Length(text);
    // lookup(" ... "," ... ") with the fixed places of its quotes, blank and parenthesis.
    if (p == 0 || p < 10 || p + 4 > length || !IsQuote(rtl::CodePointAt(text, 8)) ||
        !IsQuote(rtl::CodePointAt(text, p - 1)) || rtl::CodePointAt(text, p + 1) != U' ' ||
        !IsQuote(rtl::CodePointAt(text, p + 2)) || !IsQuote(rtl::CodePointAt(text, length - 1)) ||
        rtl::CodePointAt(text, length) != U')')
        BadLookupDefault(Coord);
    Fields = rtl::SplitString(rtl::Copy(text, 9, p - 10), ';');
    Values = rtl::SplitString(rtl::Copy(text, p + 3, length - p - 4), ';');
    // Keys and values are paired by position, so the two lists must have the same number of
    // entries.
    if (Fields.size() != Values.size()) BadLookupDefault(Coord);
}

// The REF_KEYFIELD of the row that a lookup default names; empty when there is no such store or row.
String ResolveLookupDefault(const TCoord& Coord) {
    rtl::TStringDynArray fields, values;
    ParseLookupDefault(Coord, fields, values);
    const String storeName =
        Coord.Reference == "MUBPURPOSEFULGRANT" ? String("PURPOSEFULGRANTDEFCODES") : Coord.Reference;
    sor::TCacheManager* manager = ProfileModule().CacheManager();
    ril::TNDataStore* store = manager ? manager->FindStore(storeName) : nullptr;
    if (!store) return String();
    // Each substitution is made once, for the first field name that contains the marker. BUDGET_ID
    // is tested first and its written value is replaced by the current budget, so a default can be
    // shared between budgets; a CODE value is brought to the form of the reference's mask.
    bool budgetDone = false, codeDone = false;
    std::vector<Variant> key;
    String keyFields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        String value = values[i];
        if (!budgetDone && rtl::Pos("BUDGET_ID", fields[i]) > 0) {
            value = rtl::IntToStr(ProfileModule().GetBudgetID());
            budgetDone = true;
        } else if (!codeDone && rtl::Pos("CODE", fields[i]) > 0) {
            value = NormalizeCode(GetCodeMask(Coord.Reference), value, U'0');
            codeDone = true;
        }
        key.emplace_back(value);
        // Names are joined in the order of the default, for instance "BUDGET_ID;CODE", and the key
        // values are collected in that same order, as the index search needs.
        keyFields += (i ? ";" : "") + fields[i];
    }
    ril::TNIndexDef* index = store->IndexDefs().FindKey(keyFields, true);
    const Integer pos = index->FindByKeyWithCheck(key);
    if (pos < 0) return String();
    // The search returns a position within the index; Get turns it into the store's row number
    // before the key field is read.
    return store->GetAsString(index->Get(pos), store->FieldIndexByName(Coord.RefKeyField));
}

// The default of the coordinate's data field (TextField: the field holds text).
String DefaultOf(const TCoord& Coord, bool TextField) {
    String value = Coord.Default;
    if ((Coord.Type == "2" || Coord.Type == "4") && rtl::StartsText("lookup(", value))
        value = ResolveLookupDefault(Coord);
    if (TextField && !value.empty()) value = NormalizeCode(GetCodeMask(Coord.Reference), value, U'0');
    return value;
}

template <class F>
F* NewDataSetField(ril::TNDataSet* DataSet, const String& FieldName) {
    return vcl::NewField<F>(DataSet, DataSet, FieldName);
}

// Chooses the class of the "_LU" field. A type "2" coordinate without an alternative gets a
// reference field set up from its REF_ columns; the rest get a code field, chosen first by whether
// the data field is an integer and then by BudgetEx. The caller still has to set the kind and key
// and attach the field.
vcl::TField* MakeLookupField(ril::TNDataSet* DataSet, const TCoord& Coord, bool Alternative,
                             bool IntegerField, bool BudgetEx) {
    vcl::TField* field = nullptr;
    if (Coord.Type == "2" && !Alternative) {
        auto* ref = vcl::Create<sor::TNReferenceStringField>(DataSet);
        ref->SetReferenceName(Coord.Reference);
        ref->SetKeyField(Coord.RefKeyField);
        ref->SetRefParams(Coord.RefParams);
        ref->SetResultField(Coord.RefField);
        ref->SetEditMask(GetCodeMask(Coord.Reference));
        ref->OnGetText = &TCTReferenceGetTextStub::cdsGetTextForReferenceCoordType;
        field = ref;
    } else {
        TNKBKStringFieldBase* code = nullptr;
        if (IntegerField)
            code = vcl::Create<TNKBKStringField>(DataSet);
        else if (BudgetEx)
            code = vcl::Create<TNKBKStringFieldBudgetEx>(DataSet);
        else
            code = vcl::Create<TNKBKStringFieldEx>(DataSet);
        code->SetCodeName(Coord.Name);
        field = code;
    }
    return field;
}

// Adds one text parameter per coordinate and a second one, for the code, when its reference is in
// the code list. With prefix "P_" and suffix "_LIST", GRANT_ID gives P_GRANT_ID_LIST and
// P_GRANT_CODE_LIST. Parameters already present keep their definition.
void ApplyParams(ril::TNDataStore* Store, const String& Profile, const String& Prefix, const String& Suffix) {
    CheckStoreInactive(Store);
    const auto add = [&](const String& Name) {
        if (!Store->Params().Find(Name)) Store->Params().Add(Name, ril::ndtString, 0).SetUtilized(true);
    };
    for (const TCoord& coord : CoordsOf(Profile)) {
        add(Prefix + coord.FieldName + Suffix);
        if (rtl::Pos(coord.Reference, cCodeParamReferences) > 0) {
            // The name is cut at the first "_ID" to form the base; a name without "_ID" is used
            // whole.
            const Integer id = rtl::Pos("_ID", coord.FieldName);
            const String base = id > 0 ? rtl::Copy(coord.FieldName, 1, id - 1) : coord.FieldName;
            add(Prefix + base + "_CODE" + Suffix);
        }
    }
}

bool EndsTextAscii(const String& Sub, const String& Text) {
    // The length test must come first: the sizes are unsigned, and the subtraction would wrap
    // round for a Sub longer than Text.
    return Sub.size() <= Text.size() && rtl::SameText(Text.substr(Text.size() - Sub.size()), Sub);
}

// The name N of IsFieldFound and GetValueFromList.
String NameWithoutPrefix(const String& Prefix, const String& FieldName) {
    // Cuts by the prefix's length without comparing the text, so callers must pass a field name
    // that really starts with Prefix.
    return Prefix.empty() ? FieldName : rtl::Copy(FieldName, rtl::Length(Prefix) + 1);
}

std::unique_ptr<rtl::TStringList> CommaList(const String& List) {
    auto list = std::make_unique<rtl::TStringList>();
    list->SetCommaText(List);
    return list;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Alternative coordinates

TAlterCoord GetAlterCoord(const String& AlterProfile, const String& CoordName) {
    TAlterCoord result;
    if (AlterProfile.empty()) return result;
    ril::TNDataStore* store = ProfileModule().AlterProfileCoord;
    if (!store) return result;
    ril::TNIndexDef* index = store->IndexDefs().FindKey("PROFILE_NAME;NAME", true);
    // The key values must follow the field order of the index, profile name before coordinate
    // name.
    const Integer pos = index->FindByKeyWithCheck({Variant(AlterProfile), Variant(CoordName)});
    if (pos < 0) return result;
    const Integer row = index->Get(pos);
    result.Found = true;
    result.CoordinateName = store->GetAsString(row, store->FieldIndexByName("COORDINATE_NAME"));
    result.Length = rtl::StrToIntDef(store->GetAsString(row, store->FieldIndexByName("LENGTH")), 0);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Stores

void ApplyProfileToDataStoreFields(ril::TNDataStore* Store, const String& Profile, const String& ProvFields,
                                   const String& VisibleFields, const String& Prefix,
                                   ril::TNDataType DataType, Integer Size, const String& AlterProfile) {
    CheckStoreInactive(Store);
    for (const TCoord& coord : CoordsOf(Profile)) {
        const TAlterCoord alter = AlternativeOf(AlterProfile, coord);
        // Added ahead of the visibility test, so the alternative's field is present even when the
        // coordinate's own field is filtered out.
        if (alter.Found && !Store->FieldDefs().Find(Prefix + alter.CoordinateName))
            Store->AddFieldDef(Prefix + alter.CoordinateName, ril::ndtString, alter.Length).SetUtilized(true);

        const String f = Prefix + coord.FieldName;
        if (!VisibleFields.empty() && !IsFieldVisible(f, VisibleFields)) continue;
        // An existing field ends the work on this coordinate, so no companion is added for it
        // either.
        if (Store->FieldDefs().Find(f)) continue;
        // DataType and Size apply only to coordinates that are not code-valued; the others are
        // text of the coordinate's own size.
        ril::TNFieldDef& def = coord.CodeValued() ? Store->AddFieldDef(f, ril::ndtString, coord.CodeSize())
                                                  : Store->AddFieldDef(f, DataType, Size);
        def.SetUtilized(true);
        def.SetFetchRequired(true);

        Integer provSize = 0;
        // A coordinate replaced by an alternative gets no companion, even if ProvFields lists it.
        if (!alter.Found && ProviderSize(ProvFields, Prefix, f, coord, provSize) &&
            !Store->FieldDefs().Find(f + "_PROV")) {
            ril::TNFieldDef& prov = Store->AddFieldDef(f + "_PROV", ril::ndtString, provSize);
            prov.SetUtilized(true);
            prov.SetFetchRequired(true);
        }
    }
}

void ApplyAlterProfileToDataStoreFields(ril::TNDataStore* Store, const String& Profile,
                                        const String& AlterProfile, const String& ProvFields,
                                        const String& VisibleFields, const String& Prefix,
                                        ril::TNDataType DataType, Integer Size) {
    ApplyProfileToDataStoreFields(Store, Profile, ProvFields, VisibleFields, Prefix, DataType, Size,
                                  AlterProfile);
}

void ApplyProfileToDataStoreParams(ril::TNDataStore* Store, const String& Profile, const String& Prefix) {
    ApplyParams(Store, Profile, Prefix, String());
}

void ApplyProfileToDataStoreParamsAsList(ril::TNDataStore* Store, const String& Profile,
                                         const String& Prefix) {
    ApplyParams(Store, Profile, Prefix, "_LIST");
}

// ---------------------------------------------------------------------------------------------
// Data sets

void ApplyProfileToDataSet(ril::TNDataSet* DataSet, const String& Profile, bool Required,
                           const String& ProvFields, const String& VisibleFields, const String& Prefix,
                           const String& LabelPrefix, ril::TNDataType DataType, bool Lookups,
                           const String& LabelSuffix, bool BudgetEx, const String& AlterProfile) {
    CheckDataSetClosed(DataSet);
    for (const TCoord& coord : CoordsOf(Profile)) {
        const TAlterCoord alter = AlternativeOf(AlterProfile, coord);
        if (alter.Found && !DataSet->FindField(Prefix + alter.CoordinateName)) {
            auto* field = NewDataSetField<vcl::TWideStringField>(DataSet, Prefix + alter.CoordinateName);
            field->SetSize(alter.Length);
            field->SetDisplayLabel(coord.Caption);
            field->SetRequired(false);
        }

        const String f = Prefix + coord.FieldName;
        if (!VisibleFields.empty() && !IsFieldVisible(f, VisibleFields)) continue;
        if (DataSet->FindField(f)) continue;

        // Only a coordinate that is not code-valued, in a call asking for large integers, becomes
        // an integer field. Any other combination is text, and just the code-valued ones are given
        // an explicit size.
        const bool integerField = !coord.CodeValued() && DataType == ril::ndtLargeInt;
        vcl::TField* data = nullptr;
        if (integerField) {
            data = NewDataSetField<vcl::TLargeintField>(DataSet, f);
        } else {
            data = NewDataSetField<vcl::TWideStringField>(DataSet, f);
            if (coord.CodeValued()) data->SetSize(coord.CodeSize());
        }
        data->SetFieldKind(vcl::fkData);
        data->SetDefaultExpression(DefaultOf(coord, !integerField));
        data->SetDisplayLabel(coord.Caption);
        // Both sides must agree: a coordinate marked required stays optional when the caller
        // passes false.
        data->SetRequired(Required && rtl::Trim(coord.Required) == "1");

        Integer provSize = 0;
        if (!alter.Found && ProviderSize(ProvFields, Prefix, f, coord, provSize) &&
            !DataSet->FindField(f + "_PROV"))
            NewDataSetField<vcl::TWideStringField>(DataSet, f + "_PROV")->SetSize(provSize);

        // A check box coordinate shows its value through text handlers on the data field itself,
        // so it gets no "_LU" field.
        if (coord.Type == "3") {
            data->OnGetText = &TCTCheckBoxGetTextStub::cdsGetTextForCheckBoxCoordType;
            data->OnSetText = &TCTCheckBoxGetTextStub::cdsSetTextForCheckBoxCoordType;
            continue;
        }
        // This test comes after the data field and companion are made, so a call without lookups
        // still creates both.
        if (!Lookups || DataSet->FindField(f + "_LU")) continue;
        vcl::TField* lookup = MakeLookupField(DataSet, coord, alter.Found, integerField, BudgetEx);
        lookup->SetFieldKind(vcl::fkLookup);
        lookup->SetDisplayLabel(LabelPrefix + coord.Caption + LabelSuffix);
        lookup->SetKeyFields(f);
        lookup->SetSize(255);
        SetLookupDisplay(*lookup, coord);
        // The field is attached only now, once its kind, key and size are set.
        vcl::SetupNewField(lookup, DataSet, f + "_LU");
    }
}

void ApplyProfileToDataSetBudget(ril::TNDataSet* DataSet, const String& Profile, bool BudgetEx) {
    ApplyProfileToDataSet(DataSet, Profile, true, String(), String(), String(), String(), ril::ndtLargeInt,
                          true, String(), BudgetEx, String());
}

void ApplyProfileToDataSet(ril::TNDataSet* DataSet, const String& Profile, const String& LabelPrefix,
                           bool Required, const String& ProvFields, const String& AlterProfile) {
    ApplyProfileToDataSet(DataSet, Profile, Required, ProvFields, String(), String(), LabelPrefix,
                          ril::ndtLargeInt, true, String(), false, AlterProfile);
}

void ApplyAlterProfileToDataSet(ril::TNDataSet* DataSet, const String& Profile, const String& AlterProfile,
                                bool Required, const String& /*Unused*/) {
    ApplyProfileToDataSet(DataSet, Profile, Required, String(), String(), String(), String(),
                          ril::ndtLargeInt, true, String(), false, AlterProfile);
}

void ApplyProfileToDataSetLookup(ril::TNDataSet* DataSet, vcl::TDataSet* LookupDataSet,
                                 const String& KeyFields, const String& LookupKeyFields,
                                 const String& Profile) {
    CheckDataSetClosed(DataSet);
    for (const TCoord& coord : CoordsOf(Profile)) {
        const String name = coord.FieldName + "_LU";
        // A coordinate that the data set already holds, directly or as a lookup, is not mirrored.
        if (DataSet->FindField(coord.FieldName) || DataSet->FindField(name)) continue;
        auto* field = vcl::Create<vcl::TWideStringField>(DataSet);
        field->SetSize(50);
        field->SetFieldKind(vcl::fkLookup);
        field->SetLookupDataSet(LookupDataSet);
        field->SetKeyFields(KeyFields);
        field->SetLookupKeyFields(LookupKeyFields);
        field->SetLookupResultField(name);
        field->SetDisplayLabel(coord.Caption);
        SetLookupDisplay(*field, coord);
        vcl::SetupNewField(field, DataSet, name);
    }
}

void SetFieldsRequired(const String& Fields, vcl::TDataSet* DataSet, bool Required, char Delimiter) {
    SetFieldsRequired(rtl::SplitString(Fields, Delimiter), DataSet, Required);
}

void SetFieldsRequired(const rtl::TStringDynArray& Fields, vcl::TDataSet* DataSet, bool Required) {
    // Names without a field in the data set are passed over, so one list can serve data sets with
    // different fields.
    for (const String& name : Fields)
        if (vcl::TField* field = DataSet->FindField(name)) field->SetRequired(Required);
}

// Joins the display texts of a profile's coordinates into one calculated field. The expressions
// read the "_LU" fields without a prefix, so the profile's lookups must be present under those
// names. A profile without fields raises an error.
void AddProfileMergedField(TExpressionList& Owner, ril::TNDataSet* DataSet, const String& Profile,
                           const String& FieldName, const String& FieldCaption, const String& Separator) {
    const rtl::TStringDynArray fields = GetProfileCoordsFieldNamesToArray({"#" + Profile}, "FIELD_NAME");
    if (fields.empty()) throw rtl::Exception(sMergedFieldError);
    // The tree grows to the left: fields A and B with separator "." give ((A_LU + ".") + B_LU).
    // The first field starts the tree alone, so no separator precedes it, and an empty separator
    // adds no node.
    TExpression* tree = nullptr;
    for (const String& f : fields) {
        TExpression* value = new TFieldValueExpression(&Owner, f + "_LU");
        if (!tree) {
            tree = value;
            continue;
        }
        if (!Separator.empty())
            tree =
                new TStringAdditionExpression(&Owner, tree, new TValueExpression(&Owner, Variant(Separator)));
        tree = new TStringAdditionExpression(&Owner, tree, value);
    }
    auto calc = std::make_unique<TAutoCalcField>(DataSet, FieldName, FieldCaption, tree);
    // Ownership passes from the unique_ptr to Owner at this call.
    Owner.Add(calc.release());
}

// ---------------------------------------------------------------------------------------------
// Grid footers

ril::TNColumn& AddProfileColumn(vcl::TDataSet* DataSet, ril::TNDBGrid& Grid, const String& Profile,
                                const String& FieldName) {
    // The description is built once from the data set's current key values and used for both the
    // column and its footer.
    const String description = GetProfileKeyDescription(Profile, DataSet, " : ", String());
    ril::TNColumn& column = ril::AddColumn(Grid, FieldName, ehlib::fvtStaticText, description);
    column.Footer().SetValue(description);
    return column;
}

// Only the first column bound to the field gets the counter; false tells the caller that the grid
// has no such column.
bool AddRowCount(const String& FieldName, ehlib::TDBGridEh& Grid) {
    for (Integer i = 0; i < Grid.Columns().Count(); ++i) {
        ehlib::TColumnEh* column = Grid.Columns()[i];
        if (column->FieldName() == FieldName) {
            column->Footer().SetValueType(ehlib::fvtCount);
            return true;
        }
    }
    return false;
}

// Field is both input and output. Sorting asked for on OLD_KFSR_CODE_LU is moved to
// OLD_KFSR_CODE_PROV when the prefix is "OLD_" and Fields lists KFSR_CODE. Without a companion the
// field stays as it was.
void AuBuGridGetSortField(vcl::TDataSet* DataSet, const String& Fields, const String& Prefix,
                          vcl::TField*& Field) {
    const auto list = CommaList(Fields);
    for (Integer i = 0; i < list->Count(); ++i) {
        const String name = Prefix + (*list)[i];
        // The null test is needed because FindField also returns null for an unknown name, and two
        // nulls would compare equal.
        if (Field && Field == DataSet->FindField(name + "_LU"))
            if (vcl::TField* prov = DataSet->FindField(name + "_PROV")) Field = prov;
    }
}

// ---------------------------------------------------------------------------------------------
// Field lists

bool IsFieldVisible(const String& FieldName, const String& List) {
    rtl::TStringList list;
    list.SetDelimiter(';');
    list.SetDelimitedText(List);
    for (Integer i = 0; i < list.Count(); ++i)
        if (rtl::AnsiSameText(list[i], FieldName)) return true;
    return false;
}

bool IsFieldFound(const String& Prefix, const String& FieldName, const String& List, bool ByName) {
    const String name = NameWithoutPrefix(Prefix, FieldName);
    const auto list = CommaList(List);
    // ByName looks for the name part of "NAME=size" entries, while the other form needs the whole
    // entry to equal the name.
    return ByName ? list->IndexOfName(name) >= 0 : list->IndexOf(name) >= 0;
}

String GetValueFromList(const String& Prefix, const String& FieldName, const String& List) {
    return CommaList(List)->Values(NameWithoutPrefix(Prefix, FieldName));
}

// Returns what stands before the coordinate's name in a field name. For OLD_KFSR_CODE and KFSR the
// "_CODE" ending is first added to the coordinate, giving KFSR_CODE, and the 13 - 9 = 4 leading
// characters "OLD_" remain. A field equal to the coordinate's name, or starting with it, has no
// prefix.
String GetFieldsPrefix(const String& FieldName, const String& CoordName) {
    String coord = CoordName;
    // A suffix is added only if the field has it and the coordinate does not, so a coordinate
    // already named with "_ID" is not given it twice.
    for (const char* suffix : {"_ID", "_CODE"})
        if (EndsTextAscii(suffix, FieldName) && !EndsTextAscii(suffix, coord)) coord += suffix;
    // Only a name that ends with the coordinate's name has a prefix before it.
    if (FieldName.size() > coord.size() && EndsTextAscii(coord, FieldName) &&
        !rtl::StartsText(coord, FieldName))
        return FieldName.substr(0, FieldName.size() - coord.size());
    return String();
}

}  // namespace mub2
