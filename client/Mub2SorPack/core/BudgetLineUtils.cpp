/*
 * Client-side helpers that measure and format budget codes, fill reference edits, look up accounts
 * and estimates, and find the financing source or grant that a set of records shares. Lookups go
 * through data sets held by the expense and organisation modules; Locate moves the cursor there
 * and nothing here moves it back. Expense and Org guard that access, so the modules must exist
 * before the routines that use them are called. The record functions read one field while a walk
 * moves the data set, and fold the values into a single id or a special code.
 */
#include "Mub2SorPack/core/BudgetLineUtils.h"

#include <algorithm>
#include <optional>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/DataSetWalks.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "sorpack/RefEdit.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "vcl/Graphics.h"

namespace mub2 {

namespace {

TExpenseDM& Expense() {
    // Turns a missing module into a named error instead of a null dereference.
    if (!ExpenseDM)
        throw rtl::EAssertionFailed("The budget-line routines need the expense module (ExpenseDM)");
    return *ExpenseDM;
}

sor::TStdDM& Org() {
    if (!sor::StdDM)
        throw rtl::EAssertionFailed("The budget-line routines need the organisation module (StdDM)");
    return *sor::StdDM;
}

Integer MaskWidth(const String& Mask, const vcl::TCanvas& Canvas) {
    const Integer dot = Canvas.TextWidth(".");
    const Integer zero = Canvas.TextWidth("0");
    Integer dots = 0;
    if (CurrentDisplayDotInCodes()) {
        // One dot fewer than the mask has characters, and one fewer again for a leading "$": a
        // four-character mask starting with "$" gets 4 - 1 - 1 = 2 dots.
        dots = rtl::Length(Mask) - 1;
        if (rtl::StartsStr("$", Mask)) --dots;
        // An empty mask gives -1 dots, as does "$" alone; unclamped, that would take a dot's width
        // off the result.
        dots = std::max(dots, Integer{0});
    }
    return dots * dot + GetMaskLength(Mask) * zero;
}

// A field of the organisation account located by ID; none when there is no such account.
std::optional<Int64> AccountField(Int64 OrgAccountID, const char* Field) {
    ril::TNDataSet& accounts = sor::OpenedDataSet(Org().cds_OrgAccount_);
    // Without a match the cursor is not on the wanted account, so reading the field would answer
    // for another one.
    if (!accounts.Locate("ID", rtl::Variant(OrgAccountID), {})) return std::nullopt;
    return accounts.FieldByName(Field)->AsLargeInt();
}

// A record's value of the field: its text as a 64-bit integer, 0 when empty or no number.
Int64 ValueOf(const vcl::TField& Field) {
    return rtl::StrToInt64Def(Field.AsString(), 0);
}

bool HasSelection(const ril::TNDBGrid* Grid) {
    // A null grid counts as having no selection, so callers need no check of their own.
    return Grid && Grid->SelectedRows().Count() > 0;
}

}  // namespace

// ---- Code widths ----

Integer GetMaskWidthOnCanvas(const String& CodeTypeName, const vcl::TCanvas& Canvas) {
    return MaskWidth(GetCodeMask(CodeTypeName), Canvas);
}

Integer GetMaskWidthOnCanvas(const String& CodeTypeName, const vcl::TCanvas& Canvas, Int64 BudgetID) {
    return MaskWidth(Expense().GetBudgetMask(BudgetID, CodeTypeName), Canvas);
}

Integer GetMaxMaskWidthOnCanvas(const String& CodeTypeName, const vcl::TCanvas& Canvas) {
    ril::TNDataStore& budgets = *Org().Budget;
    if (!budgets.Active()) budgets.Open();
    // The column index is resolved once, ahead of the row loop.
    const Integer id = budgets.FieldIndexByName("ID");
    // Stays 0 when there are no budgets.
    Integer widest = 0;
    for (Integer row = 0; row < budgets.RowCount(); ++row)
        widest = std::max(widest, GetMaskWidthOnCanvas(CodeTypeName, Canvas, budgets.GetAsLong(row, id)));
    return widest;
}

// ---- Code fields ----

void FormatCodeFieldView(vcl::TField* Field) {
    const String name = Field->FieldName();
    // KFSR_CODE gives position 5, and the label is asked for KFSR; a name without "_CODE" is used
    // whole.
    const Integer pos = rtl::Pos("_CODE", name);
    const String label = Expense().getCodeLabel(pos > 0 ? rtl::Copy(name, 1, pos - 1) : name);
    Field->SetAlignment(vcl::taCenter);
    // An unknown label leaves the field's present caption alone.
    if (!label.empty()) Field->SetDisplayLabel(label);
}

String GetFormattedCodeText(const String& FieldName, const rtl::Variant& Value) {
    // The code type is the part before the first underscore: KFSR_CODE yields KFSR, but
    // SRC_KFSR_CODE would yield SRC. The StartPos overload exists for such prefixes.
    const Integer pos = rtl::Pos("_", FieldName);
    if (pos == 0) return String();
    ril::TNDataSet& codeTypes = sor::OpenedDataSet(Expense().cds_CodeType_);
    if (!codeTypes.Locate("NAME", rtl::Variant(rtl::Copy(FieldName, 1, pos - 1)), {}) || Value.IsNull() ||
        Value.IsEmpty())
        return String();
    return FormatCode(codeTypes.FieldByName("TREE_MASK")->AsString(), rtl::VarToStr(Value), U'0', true);
}

String GetFormattedCodeText(const vcl::TField* Field) {
    return GetFormattedCodeText(Field->FieldName(), Field->Value());
}

String GetFormattedCodeText(const vcl::TField* Field, Integer StartPos) {
    // For SRC_KFSR_CODE a StartPos of 5 leaves KFSR_CODE, from which the type is then taken.
    return GetFormattedCodeText(rtl::Copy(Field->FieldName(), StartPos), Field->Value());
}

// ---- Reference edits ----

void AutoSetIfOne(sor::TDBReferenceEdit* Edit, bool WriteAlways) {
    const hostapi::IReferencePtr reference = Edit->ReferenceObject();
    rtl::Variant value = rtl::Null();
    if (reference && reference->First()) {
        // The key is read before Next, which moves off the record. If Next succeeds there is a
        // second record and the choice is ambiguous, so the value goes back to Null, just as for
        // an empty reference.
        value = reference->GetFieldValue(Edit->KeyFieldName());
        if (reference->Next()) value = rtl::Null();
    }
    // With WriteAlways a Null goes on and is written as empty text, clearing the field.
    if (value.IsNull() && !WriteAlways) return;
    vcl::TField* field = Edit->Field();
    if (!field) return;
    vcl::TDataSet* dataSet = field->DataSet();
    // Edit is called only when the data set is not already being edited or inserted into. Nothing
    // here posts, so the change stays pending for the caller.
    if (dataSet->State() != vcl::dsEdit && dataSet->State() != vcl::dsInsert) dataSet->Edit();
    field->SetAsString(rtl::VarToStr(value));
}

// ---- Accounts and estimates ----

Int64 GetOrgAccType(Int64 OrgAccountID) {
    return AccountField(OrgAccountID, "ORGACCTYPE_ID").value_or(-1);
}

bool IsOrgAccountFK(Int64 OrgAccountID) {
    // An unknown account comes back as -1, which matches none of the types and so gives false.
    const Int64 type = GetOrgAccType(OrgAccountID);
    return type == 5 || type == 7 || type == 8 || type == 9;
}

bool IsOrgAccountFO(Int64 OrgAccountID) {
    const Int64 type = GetOrgAccType(OrgAccountID);
    return type == 1 || type == 6;
}

Int64 GetOrgAccDistrFlag(Int64 OrgAccountID) {
    // The -1 sets a missing account apart from one whose flag is 0.
    return AccountField(OrgAccountID, "DISTRIBUTIVE_FLAG").value_or(-1);
}

bool IsDirectEstimate(Int64 EstimateID) {
    ril::TNDataSet& estimates = sor::OpenedDataSet(Expense().cds_Estimate_);
    if (!estimates.Locate("ID", rtl::Variant(EstimateID), {})) return false;
    const Int64 kind = estimates.FieldByName("ESTKIND_ID")->AsLargeInt();
    return kind == 1 || kind == 2 || kind == 4;
}

// ---- Financing source and grant of records ----

String FindFinSrcFieldName() {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The budget-line routines need the system module (SysDM)");
    const String value = sor::SysDM->GetSysParamValue("ufk.finsrc.code", false, String());
    // Both an empty parameter and "-1" mean that no source field is configured; a value of KFSR
    // would give KFSR_CODE.
    if (value.empty() || value == "-1") return String();
    return value + "_CODE";
}

vcl::TField* FindFinSrcField(ril::TNDataSet* DataSet, const String& FieldName) {
    // A name passed in wins, and the system parameter is then not read.
    const String name = FieldName.empty() ? FindFinSrcFieldName() : FieldName;
    if (name.empty()) return nullptr;
    return DataSet->FieldByName(name);
}

Int64 FindFinSourceCode(ril::TNDataSet* DataSet, const ril::TNDBGrid* Grid, const TFilterFunc& Filter,
                        const String& FieldName) {
    // The field is fetched once but read on each visit, where it yields the value of the record
    // then current. Results: a positive code shared by the considered records, 0 for no field or
    // no considered record, -1 for a record without a code, -2 for differing codes, -3 for an
    // empty data set.
    const vcl::TField* field = FindFinSrcField(DataSet, FieldName);
    if (!field) return 0;
    if (DataSet->IsEmpty()) return -3;
    // The filter takes no arguments and has to judge the data set's current record, so it is
    // called only once the walk stands on that record.
    const auto considered = [&] { return !Filter || Filter(); };

    // A grid without a selection means the current record alone; no grid at all means the whole
    // data set.
    if (Grid && !HasSelection(Grid)) {
        if (!considered()) return 0;
        const Int64 value = ValueOf(*field);
        return value == 0 ? -1 : value;
    }

    Int64 code = 0;
    bool first = true;
    Int64 ended = 0;  // -1 or -2 when the walk ended early
    const auto visit = [&]() -> bool {
        if (!considered()) return true;
        const Int64 value = ValueOf(*field);
        // Zero is tested before the comparison, and the first problem ends the walk: 7, 0, 9 gives
        // -1, while 7, 9, 0 gives -2.
        if (value == 0) {
            ended = -1;
        } else if (first) {
            code = value;
            first = false;
        } else if (value != code) {
            ended = -2;
        }
        return ended == 0;
    };
    if (Grid)
        WalkBookmarks(*DataSet, Grid->SelectedRows().List(), visit);
    else
        WalkDataSetWhile(*DataSet, visit);
    if (ended != 0) return ended;
    // A negative shared code is answered as 0, so that it cannot be taken for one of the special
    // results.
    return code > 0 ? code : 0;
}

Int64 GetPG_ID(ril::TNDataSet* DataSet, const ril::TNDBGrid* Grid) {
    const vcl::TField* field = DataSet->FieldByName("PURPOSEFULGRANT_ID");
    if (!HasSelection(Grid)) return ValueOf(*field);
    Int64 grant = 0;
    bool first = true;
    WalkBookmarks(*DataSet, Grid->SelectedRows().List(), [&]() -> bool {
        const Int64 value = ValueOf(*field);
        // Unlike the source search, records without a grant are passed over: a zero held so far
        // gives way to the next value. So 0, 5, 0, 5 gives 5, and all zeros give 0.
        if (first || grant == 0) {
            grant = value;
            first = false;
        } else if (value != 0 && value != grant) {
            // Two different grants settle the answer as -1, and returning false stops the walk
            // there.
            grant = -1;
            return false;
        }
        return true;
    });
    return grant;
}

}  // namespace mub2
