#include "Mub2SorPack/core/ApplyProfileToGrid.h"

#include <cctype>

#include "Mub2SorPack/core/ApplyProfile.h"
#include "Mub2SorPack/core/BudgConstraint.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/NKBKStringField.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"
#include "vcl/DBFields.h"

namespace mub2 {

namespace {

using rtl::Variant;

// The columns of cds_ProfileCoord read here, in the order of TGridCoord's members.
const rtl::TStringDynArray cGridCoordColumns = {"NAME",        "FIELD_NAME", "CAPTION",
                                                "DESCRIPTION", "TYPE",       "WIDTH"};

struct TGridCoord {
    String Name, FieldName, Caption, Description, Type, Width;
    explicit TGridCoord(const rtl::TStringDynArray& Row)
        : Name(Row[0]),
          FieldName(Row[1]),
          Caption(Row[2]),
          Description(Row[3]),
          Type(Row[4]),
          Width(Row[5]) {}
};

// Coordinate TYPE values.
const char* const cCodeType = "1";
const char* const cCheckBoxType = "3";

constexpr Integer cCheckBoxWidth = 20;
constexpr Integer cOtherWidth = 200;
// What a code column adds to the width of its caption or of its zero code.
constexpr Integer cCaptionMargin = 10;
constexpr Integer cCodeMargin = 20;

// The characters that separate the words of a caption.
const std::u32string cWordDelimiters = U" ,.:;'|\\/-#*()`+";

TBudgetDM& ProfileModule() {
    if (!BudgetDM) throw rtl::EAssertionFailed("The profile module (BudgetDM) is not created");
    return *BudgetDM;
}

// The width of Text in the column's font, measured with the grid's canvas.
Integer TextWidth(ril::TNDBGrid& Grid, const ril::TNColumn& Column, const String& Text) {
    vcl::TCanvas& canvas = Grid.Canvas();
    canvas.Font().Assign(Column.Font());
    return canvas.TextWidth(Text);
}

Integer ColumnWidth(ril::TNDBGrid& Grid, const ril::TNColumn& Column, const TGridCoord& Coord) {
    const Integer width = rtl::StrToIntDef(rtl::Trim(Coord.Width), 0);
    if (width != 0) return width;
    if (Coord.Type == cCodeType) {
        const Integer zeroCode = TextWidth(Grid, Column, GetFormattedCode(Coord.Name, "0"));
        const Integer caption =
            TextWidth(Grid, Column, Grid.UseMultiTitle() ? LongestCaptionWord(Coord.Caption) : Coord.Caption);
        return zeroCode < caption ? caption + cCaptionMargin : zeroCode + cCodeMargin;
    }
    return Coord.Type == cCheckBoxType ? cCheckBoxWidth : cOtherWidth;
}

// ---- Data hints ----

bool EndsWith(const String& Text, const String& Suffix) {
    return Text.size() >= Suffix.size() &&
           Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

String WithoutSuffix(const String& Text, const String& Suffix) {
    return EndsWith(Text, Suffix) ? Text.substr(0, Text.size() - Suffix.size()) : Text;
}

// Name is Field itself, or Field after a prefix whose last character is no letter or digit.
bool NamesField(const String& Name, const String& Field) {
    if (!EndsWith(Name, Field)) return false;
    if (Name.size() == Field.size()) return true;
    const unsigned char before = static_cast<unsigned char>(Name[Name.size() - Field.size() - 1]);
    return std::isalnum(before) == 0;
}

// A reference whose caption a column of its id (or code) field shows as hint.
struct TReferenceHint {
    const char* IdField;
    ril::TNDataSet* (*DataSet)();
    const char* Shown;
};

ril::TNDataSet* GrantInvestments() {
    return ExpenseDM ? ExpenseDM->cds_GrantInvestment_ : nullptr;
}
ril::TNDataSet* IndustryCodes() {
    return ExpenseDM ? ExpenseDM->cds_IndustryCode_ : nullptr;
}
ril::TNDataSet* PurposefulGrants() {
    return ClientDM ? ClientDM->cds_PurposefulGrant_ : nullptr;
}
ril::TNDataSet* FinSources() {
    return ClientDM ? ClientDM->cds_FinSource_ : nullptr;
}

const TReferenceHint cReferenceHints[] = {
    {"GRANTINVESTMENT_ID", GrantInvestments, "CAPTION"},
    {"INDUSTRYCODE_ID", IndustryCodes, "CAPTION"},
    {"PURPOSEFULGRANT_ID", PurposefulGrants, "DESCRIPTION"},
    {"PURPOSEFULGRANTI_ID", PurposefulGrants, "DESCRIPTION"},
    {"PURPOSEFULGRANTD_ID", PurposefulGrants, "DESCRIPTION"},
    {"FSD_ID", FinSources, "CAPTION"},
    {"FSI_ID", FinSources, "CAPTION"},
    {"FSR_ID", FinSources, "CAPTION"},
};

// The field whose id the field's reference hint looks up, as its name: the field's name less "_LU"
// when that is the id field (with a prefix or not), with "_CODE" made "_ID" when it is the code
// field; empty when the field stands for none of the hint's references. Reference is the first that
// matches.
String ReferenceIdField(const String& FieldName, const TReferenceHint*& Reference) {
    const String name = WithoutSuffix(FieldName, "_LU");
    for (const TReferenceHint& hint : cReferenceHints) {
        const String id = hint.IdField;
        const String code = WithoutSuffix(id, "_ID") + "_CODE";
        Reference = &hint;
        if (NamesField(name, id)) return name;
        if (NamesField(name, code)) return WithoutSuffix(name, "_CODE") + "_ID";
    }
    Reference = nullptr;
    return String();
}

String ReferenceHint(const vcl::TField& Field) {
    const TReferenceHint* reference = nullptr;
    const String idField = ReferenceIdField(Field.FieldName(), reference);
    if (!reference) return String();
    const vcl::TField* id = Field.DataSet()->FindField(idField);
    ril::TNDataSet* dataSet = reference->DataSet();
    if (!id || id->IsNull() || !dataSet) return String();
    return rtl::Trim(rtl::VarToStr(sor::OpenedDataSet(dataSet).Lookup("ID", id->Value(), reference->Shown)));
}

String DisabledChecksHintOf(const vcl::TField& Field, const vcl::TDataSet& DataSet, bool LimDocs) {
    const Int64 mask = Field.AsLargeInt();
    if (DataSet.FindField("FSR_ID"))
        return DisabledChecksHint(mask, BudgConstraints, LimDocsConstraints, LimDocs);
    if (DataSet.FindField("FSD_ID")) return DisabledChecksHint(mask, IncBudgConstraints);
    if (DataSet.FindField("FSI_ID")) return DisabledChecksHint(mask, SrcBudgConstraints);
    return String();
}

String CodeDescriptionHint(const TNKBKStringFieldBase& Field) {
    const vcl::TField* key = Field.DataSet()->FindField(Field.KeyFields());
    const String code = key ? key->AsString() : String();
    return code.empty() ? String() : GetCodeDescription(Field.CodeName(), code);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Profile columns

void ApplyProfileToGrid(ril::TNDBGrid& Grid, const String& Profile, const String& VisibleFields,
                        const String& Prefix, const String& AlterProfile) {
    const auto rows = ProfileModule().ProfileCoordRows(Profile, cGridCoordColumns);
    for (const rtl::TStringDynArray& row : *rows) {
        const TGridCoord coord(row);
        const TAlterCoord alter = GetAlterCoord(AlterProfile, coord.Name);
        const String f = Prefix + (alter.Found ? alter.CoordinateName : coord.FieldName);
        const String columnField = alter.Found || coord.Type == cCheckBoxType ? f : f + "_LU";
        // The column this coordinate would get (a check box's column shows F itself, so that one is
        // sought for it rather than an F + "_LU" it never has).
        if (Grid.ColumnByNameWithoutException(columnField)) continue;
        if (!VisibleFields.empty() && !IsFieldVisible(f, VisibleFields)) continue;
        ril::TNColumn& column = Grid.AddColumn(columnField);
        column.Title().SetHint(coord.Description);
        column.SetWidth(ColumnWidth(Grid, column, coord));
    }
    new TGridHook(&Grid);
}

void ApplyAlterProfileToGrid(ril::TNDBGrid& Grid, const String& Profile, const String& AlterProfile,
                             const String& VisibleFields, const String& Prefix) {
    ApplyProfileToGrid(Grid, Profile, VisibleFields, Prefix, AlterProfile);
}

String LongestCaptionWord(const String& Caption) {
    const std::u32string text = rtl::ToCodePoints(Caption);
    std::u32string longest, word;
    const auto endWord = [&] {
        if (word.size() > longest.size()) longest = word;
        word.clear();
    };
    for (const char32_t c : text) {
        if (cWordDelimiters.find(c) != std::u32string::npos)
            endWord();
        else
            word.push_back(c);
    }
    endWord();
    return rtl::FromCodePoints(longest);
}

// ---------------------------------------------------------------------------------------------
// Extra fields

namespace {

vcl::TField* NewFieldOfType(ril::TNDataSet* DataSet, const String& FieldName, ril::TNDataType DataType) {
    switch (ril::NormalizeDataType(DataType)) {
        case ril::ndtInteger:
        case ril::ndtLargeInt:
            return vcl::NewField<vcl::TLargeintField>(DataSet, DataSet, FieldName);
        case ril::ndtCurrency:
            return vcl::NewField<vcl::TCurrencyField>(DataSet, DataSet, FieldName);
        case ril::ndtBCD:
            return vcl::NewField<vcl::TBCDField>(DataSet, DataSet, FieldName);
        case ril::ndtBinary:
            return vcl::NewField<vcl::TBlobField>(DataSet, DataSet, FieldName);
        default:
            return vcl::NewField<vcl::TWideStringField>(DataSet, DataSet, FieldName);
    }
}

bool IsTextType(ril::TNDataType DataType) {
    const ril::TNDataType type = ril::NormalizeDataType(DataType);
    return type == ril::ndtString || type == ril::ndtDateTime || type == ril::ndtMemo;
}

struct TSignField {
    const char* Name;
    const char* Caption;
};

constexpr TSignField cSignFields[] = {
    {"SIGN_ROLES", "Роли ЭП"},
    {"SIGN_FIOS", "Субъекты сертификатов"},
    {"SIGN_ASSIGNEES", "Уполномоченные представители (ЭП)"},
};
constexpr Integer cSignFieldSize = 1000;

}  // namespace

void ApplyFieldToGrid(ril::TNDataStore* Store, ril::TNDataSet* DataSet, ril::TNDBGrid& Grid,
                      const String& FieldName, const String& Caption, ril::TNDataType DataType, Integer Size,
                      bool Visible) {
    if (!Store || !DataSet) throw rtl::EAssertionFailed("Assertion failure");
    const bool text = IsTextType(DataType);
    if (!DataSet->FindField(FieldName)) {
        vcl::TField* field = NewFieldOfType(DataSet, FieldName, DataType);
        field->SetFieldKind(vcl::fkData);
        if (text) field->SetSize(Size);
    }
    ril::TNFieldDef* def = Store->FieldDefs().Find(FieldName);
    if (!def) def = &Store->AddFieldDef(FieldName, DataType, text ? Size : 0);
    def->SetUtilized(true);
    def->SetRequired(false);
    def->SetFetchRequired(false);
    if (Grid.ColumnByNameWithoutException(FieldName)) return;
    ril::TNColumn& column = Grid.AddColumn(FieldName);
    column.SetVisible(Visible);
    column.SetColumnVisible(Visible);
    column.Title().SetCaption(Caption);
}

void ApplySignFieldsToGrid(ril::TNDataStore* Store, ril::TNDataSet* DataSet, ril::TNDBGrid& Grid) {
    for (const TSignField& sign : cSignFields)
        ApplyFieldToGrid(Store, DataSet, Grid, sign.Name, sign.Caption, ril::ndtString, cSignFieldSize,
                         false);
}

// ---------------------------------------------------------------------------------------------
// Data hints

TGridHook::TGridHook(ehlib::TDBGridEh* AGrid) : vcl::TComponent(AGrid) {
    FSaveDataHintShowEvent = AGrid->OnDataHintShow;
    AGrid->OnDataHintShow = [this](ehlib::TDBGridEh* Sender, vcl::TPoint CursorPos, ehlib::TGridCoord Cell,
                                   vcl::TPoint InCellCursorPos, ehlib::TColumnEh* Column,
                                   ehlib::TDBGridEhDataHintParams& Params, bool& Processed) {
        DataHintShow(Sender, CursorPos, Cell, InCellCursorPos, Column, Params, Processed);
    };
}

void TGridHook::DataHintShow(ehlib::TDBGridEh* Sender, vcl::TPoint CursorPos, ehlib::TGridCoord Cell,
                             vcl::TPoint InCellCursorPos, ehlib::TColumnEh* Column,
                             ehlib::TDBGridEhDataHintParams& Params, bool& Processed) {
    if (FSaveDataHintShowEvent)
        FSaveDataHintShowEvent(Sender, CursorPos, Cell, InCellCursorPos, Column, Params, Processed);
    if (!Processed && BudgetDM)
        BudgetDM->DoGridDataHintShow(Sender, CursorPos, Cell, InCellCursorPos, Column, Params, Processed);
}

void TBudgetDM::DoGridDataHintShow(ehlib::TDBGridEh* Sender, vcl::TPoint /*CursorPos*/,
                                   ehlib::TGridCoord /*Cell*/, vcl::TPoint /*InCellCursorPos*/,
                                   ehlib::TColumnEh* Column, ehlib::TDBGridEhDataHintParams& Params,
                                   bool& Processed) {
    const vcl::TField* field = Column ? Column->Field() : nullptr;
    if (!field || !field->DataSet()) return;
    const vcl::TDataSet& dataSet = Sender && Sender->DataSet() ? *Sender->DataSet() : *field->DataSet();
    String hint;
    if (const auto* code = dynamic_cast<const TNKBKStringFieldBase*>(field))
        hint = CodeDescriptionHint(*code);
    else if (field->FieldName() == "DISABLED_CHECKS")
        hint = DisabledChecksHintOf(*field, dataSet, LimDocModuleEnabled());
    else if (!field->IsNull())
        hint = ReferenceHint(*field);
    if (hint.empty()) return;
    Params.HintStr = hint;
    Processed = true;
}

}  // namespace mub2
