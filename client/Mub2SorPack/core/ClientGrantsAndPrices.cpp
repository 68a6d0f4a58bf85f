// TClientDM: purposeful grants, goods prices, the requirements of a document's organisation and
// further references (declared in Client_DM.h).
#include "Mub2SorPack/core/BudgTreeUtils.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sorpack/Client_utils.h"
#include "sorpack/StdCachedDM.h"
#include "sorpack/SysDM.h"
#include "xml/XMLDoc.h"

namespace mub2 {

namespace {

using rtl::Variant;

const char* const sNoDefPurposefulGrant = "Нет Кода цели по умолчанию для бюджета ID=";
const char* const sChangePurposefulGrant = "КБК документа был изменен. Изменить код цели?";

// The code of a budget's default purposeful grant.
const char* const cDefPurposefulGrantCode = "0";

// The document classes whose grant is filled in automatically.
constexpr Integer cAutofillClasses[] = {19, 25, 26, 27, 42, 58, 69, 127, 128};

// The system parameter is switched on: its text is "1" exactly.
bool SysParamOn(const String& Key, const String& Default) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The client module needs the system module (SysDM)");
    // The text is compared, not a number, so "01" or "true" counts as switched off.
    return sor::SysDM->GetSysParamValue(Key, true, Default) == "1";
}

// The client module of the process, which the fill routines ask for the new grant.
TClientDM& ProcessClientDM() {
    // ClientDM need not be the module whose Autofill routine is running: those routines take the
    // default grant from their own module and the new grant from this one.
    if (!ClientDM) throw rtl::EAssertionFailed("The client module (ClientDM) is not created");
    return *ClientDM;
}

// The field is Null or holds the empty text.
bool IsNullOrEmpty(const vcl::TField* Field) {
    return Field->IsNull() || Field->AsString().empty();
}

// "," + Code + "," is a whole entry of the comma list; an empty list takes any code.
bool InList(const String& List, const String& Code) {
    // Wrapping both sides in commas lets only whole entries match: code "1" is sought as ",1," and
    // is not found in ",11,21,". A blank after a comma becomes part of the entry, so "1, 2" does
    // not contain "2".
    return List.empty() || rtl::Pos("," + Code + ",", "," + List + ",") > 0;
}

}  // namespace

// ---- Purposeful grants ----

Int64 TClientDM::GetDefPurposefulGrant(Int64 BudgetID) {
    // The values in the key array follow the order of the names in "CODE;BUDGET_ID". The locate
    // moves cds_PurposefulGrant_, so a caller that walks the data set has to start its walk after
    // this call.
    const Variant id =
        LocateField(cds_PurposefulGrant_, "CODE;BUDGET_ID",
                    rtl::VarArrayOf({Variant(cDefPurposefulGrantCode), Variant(BudgetID)}), "ID");
    if (id.IsNull()) throw rtl::Exception(sNoDefPurposefulGrant + rtl::IntToStr(BudgetID));
    return id.AsInt64();
}

// The walk counts the matches instead of stopping at the first, so that an ambiguous code never
// picks one grant out of several: with ids 7 and 9 both unblocked for the code, count ends at 2
// and the default is returned; with 7 alone the result is 7. A completed walk leaves the data set
// past its last record.
Int64 TClientDM::GetPurposefulgrantIDByKD(const String& KD_CODE) {
    const Int64 budgetID = CurBudgetID();
    const Int64 defaultGrant = GetDefPurposefulGrant(budgetID);
    if (KD_CODE.empty() || KD_CODE == cDefPurposefulGrantCode) return defaultGrant;
    ril::TNDataSet& grants = sor::OpenedDataSet(cds_PurposefulGrant_);
    vcl::TField* id = grants.FieldByName("ID");
    vcl::TField* kd = grants.FieldByName("KD_CODE");
    vcl::TField* budget = grants.FieldByName("BUDGET_ID");
    vcl::TField* block = grants.FieldByName("BLOCK_FLAG");
    Integer count = 0;
    Int64 found = 0;
    for (grants.First(); !grants.Eof(); grants.Next()) {
        if (kd->AsString() != KD_CODE || budget->IsNull() || budget->AsLargeInt() != budgetID) continue;
        // A Null flag falls back to 0 and so counts as not blocked.
        if (VarToIntDef(block->Value(), 0) != 0) continue;
        ++count;
        found = id->AsLargeInt();
    }
    return count == 1 ? found : defaultGrant;
}

Int64 TClientDM::GetPurposefulgrantID(const String& KCSR_CODE, const String& KVR_CODE) {
    // The default first: a budget without one raises before anything is sent.
    const Int64 defaultGrant = GetDefPurposefulGrant(CurBudgetID());
    xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("REFERENCE"));
    root.SetAttribute("ref_name", "PURPOSEFULGRANT");
    root.SetAttribute("action", "get_purposefulgrant");
    root.SetAttribute("KCSR_CODE", KCSR_CODE);
    root.SetAttribute("KVR_CODE", KVR_CODE);
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(root.XML());
    return ril::GetInt64Attr(answer.DocumentElement(), "PURPOSEFULGRANT_ID", defaultGrant);
}

// The class is matched before the parameter is read, so an unlisted class gets its answer even
// without a system module, while a listed one raises there.
bool TClientDM::GetAutofillPurposefulgrant(Integer DocumentclassId) {
    for (const Integer documentClass : cAutofillClasses)
        if (documentClass == DocumentclassId) return SysParamOn("purposefulgrant.autofill", "1");
    return false;
}

// Worked cases with default 5 and new grant 9: a Null, 0 or 5 in the field becomes 9 without a
// question; a 7 is replaced only if ShowMes is set and the user answers Yes; a 9 stays. With a new
// grant of 5, a 7 stays and no question is asked.
void TClientDM::DecidePurposefulgrant(vcl::TField* Field, Int64 NewGrant, Int64 DefaultGrant, bool ShowMes) {
    const Int64 current = Field->IsNull() ? 0 : Field->AsLargeInt();
    if (current == 0 || current == DefaultGrant) {
        // Written even when NewGrant is the default itself, which is how an unset field comes to
        // hold the default grant.
        Field->SetValue(NewGrant);
        return;
    }
    // A grant the user chose is never replaced by the default one, and only with the user's yes.
    if (current == NewGrant || !ShowMes || NewGrant == DefaultGrant) return;
    if (ril::ShowMessage(sChangePurposefulGrant, ril::MB_YESNO) == ril::IDYES) Field->SetValue(NewGrant);
}

void TClientDM::AutofillPurposefulgrantByKD(vcl::TDataSet* cds, const String& Prefix, const String& FieldName,
                                            bool ShowMes) {
    const Int64 defaultGrant = GetDefPurposefulGrant(CurBudgetID());
    vcl::TField* grant = cds->FieldByName(Prefix + FieldName);
    // An empty income code makes the new grant equal the default: an unset field then receives the
    // default, and a grant the user chose stays.
    const String kd = cds->FieldByName(Prefix + "KD_CODE")->AsString();
    DecidePurposefulgrant(grant, ProcessClientDM().GetPurposefulgrantIDByKD(kd), defaultGrant, ShowMes);
}

void TClientDM::AutofillPurposefulgrant(vcl::TDataSet* cds, const String& Prefix, bool ShowMes) {
    const Int64 defaultGrant = GetDefPurposefulGrant(CurBudgetID());
    vcl::TField* grant = cds->FieldByName(Prefix + "PURPOSEFULGRANT_ID");
    const vcl::TField* kcsr = cds->FieldByName(Prefix + "KCSR_CODE");
    const vcl::TField* kvr = cds->FieldByName(Prefix + "KVR_CODE");
    // This test comes after all three fields are looked up, so a missing field raises even when
    // the codes are empty. It comes before the request, so an incomplete pair of codes is not sent
    // to the server, and an unset grant then stays unset.
    if (IsNullOrEmpty(kcsr) || IsNullOrEmpty(kvr)) return;
    const Int64 newGrant = ProcessClientDM().GetPurposefulgrantID(kcsr->AsString(), kvr->AsString());
    DecidePurposefulgrant(grant, newGrant, defaultGrant, ShowMes);
}

// Both codes have to come from one binding: a grant bound to the pairs (A, 1) and (B, 2) is
// refused for the lists "A" and "2", because no single record satisfies both. With "A" and an
// empty second list the first pair is enough.
bool TClientDM::filterPG(Int64 Id, const String& kcsr_list, const String& kvr_list) {
    if (kcsr_list.empty() && kvr_list.empty()) return true;
    ril::TNDataSet& bindings = *cds_Purposefulgrant_ExpKBK;
    // Fetched again at every call: opening a closed data set fetches, an open one is refreshed.
    if (bindings.Active())
        bindings.Refresh();
    else
        bindings.Open();
    const vcl::TField* grant = bindings.FieldByName("PURPOSEFULGRANT_ID");
    const vcl::TField* kcsr = bindings.FieldByName("KCSR_CODE");
    const vcl::TField* kvr = bindings.FieldByName("KVR_CODE");
    for (bindings.First(); !bindings.Eof(); bindings.Next()) {
        if (grant->IsNull() || grant->AsLargeInt() != Id) continue;
        if (InList(kcsr_list, kcsr->AsString()) && InList(kvr_list, kvr->AsString())) return true;
    }
    return false;
}

String TClientDM::GetPurposefulgrantCode(Int64 ID) {
    return rtl::VarToStr(LocateField(cds_PurposefulGrant_, "ID", ID, "CODE"));
}

String TClientDM::GetKDByPFG(Int64 Pfg_id) {
    // A missing grant and a grant without a KD_CODE both arrive here as empty text, so both yield
    // "0", the code that GetPurposefulgrantIDByKD maps to the budget's default grant.
    const String code = rtl::VarToStr(LocateField(cds_PurposefulGrant_, "ID", Pfg_id, "KD_CODE"));
    return code.empty() ? String(cDefPurposefulGrantCode) : code;
}

Int64 TClientDM::GetControlFKFlag(const Variant& PG_ID) {
    return VarToIntDef(LookupField(cds_PurposefulGrant_, "ID", PG_ID, "CONTROLFK_FLAG"), 0);
}

String TClientDM::GetPurposefulgrantCaption(Int64 ID) {
    return rtl::VarToStr(LocateField(cds_PurposefulGrantAllBudget_, "ID", ID, "DESCRIPTION"));
}

String TClientDM::GetPurposefulgrantCodeFromAllBudget(Int64 ID) {
    return rtl::VarToStr(LocateField(cds_PurposefulGrantAllBudget_, "ID", ID, "CODE"));
}

// For "3,x,7" the ids 3, -1 and 7 are looked up; if grants 3 and 7 have the codes A and B and no
// grant has the id -1, the loop builds "A,B," and the last step cuts it to "A,B".
String TClientDM::GetPurposefulgrantCodeList(const String& IdList) {
    if (IdList.empty()) return String();
    rtl::TStringList ids;
    ids.SetCommaText(IdList);
    String result;
    for (Integer i = 0; i < ids.Count(); ++i) {
        const String code = GetPurposefulgrantCode(rtl::StrToInt64Def(ids[i], -1));
        if (!code.empty()) result += code + ",";
    }
    if (!result.empty()) result.pop_back();
    return result;
}

// ---- Goods prices ----

rtl::Currency TClientDM::GetStdGoodsCheckPrice(const String& FieldName, const String& Value,
                                               const String& Action, const String& ResultAttribute,
                                               const Variant& GoodsPrice) {
    xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("GOODS"));
    root.SetAttribute("action", Action);
    root.SetAttribute("FIELD_NAME", FieldName);
    root.SetAttribute("FIELD_VALUE", Value);
    // Leaving the attribute out keeps "no price given" distinct from an empty or zero price in the
    // request.
    if (!GoodsPrice.IsNull()) root.SetAttribute("GOODS_PRICE", rtl::VarToStr(GoodsPrice));
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(root.XML());
    // An amount with "." whatever the user's locale; an absent attribute reads as no number.
    return rtl::StrToCurr(ril::GetStrAttr(answer.DocumentElement(), ResultAttribute));
}

rtl::Currency TClientDM::GetGoodsCheckPrice(const String& FieldName, const String& Value) {
    return GetGoodsCheckPrice(FieldName, Value, rtl::Null());
}

rtl::Currency TClientDM::GetGoodsCheckPrice(const String& FieldName, const String& Value,
                                            const Variant& GoodsPrice) {
    return GetStdGoodsCheckPrice(FieldName, Value, "read_price", "CHECK_PRICE", GoodsPrice);
}

rtl::Currency TClientDM::GetGoodsCheckBudgetPrice(const String& FieldName, const String& Value) {
    return GetGoodsCheckBudgetPrice(FieldName, Value, rtl::Null());
}

rtl::Currency TClientDM::GetGoodsCheckBudgetPrice(const String& FieldName, const String& Value,
                                                  const Variant& GoodsPrice) {
    return GetStdGoodsCheckPrice(FieldName, Value, "read_budget_price", "CHECK_BUDGET_PRICE", GoodsPrice);
}

String TClientDM::GetComplexGoodsCode(const String& GoodsCode, const String& GoodsRealCode) {
    if (!GoodsCode.empty() && !GoodsRealCode.empty()) return GoodsCode + "." + GoodsRealCode;
    // With "12" and "7" the line above gives "12.7"; here "" and "7" give "7", "12" and "" give
    // "12", and two empty codes give the empty text.
    return GoodsCode.empty() ? GoodsRealCode : GoodsCode;
}

// ---- Requirements of a document's organisation ----

void TClientDM::RequireTaxcodeOnParam(vcl::TDataSet* cds, const String& id, const String& taxcode) {
    const bool noOrganisation = cds->FieldByName(id)->AsString().empty();
    const bool permitEmpty = noOrganisation && SysParamOn("org.permit_empty_taxcode", "0");
    // Without an organisation both branches reduce to !permitEmpty, so "org.require_taxcode" only
    // decides for a document that has one: there permitEmpty is false, and the result is simply
    // whether that parameter is "1".
    const bool required =
        SysParamOn("org.require_taxcode", "1") ? !permitEmpty : noOrganisation && !permitEmpty;
    if (required) sor::RequireField(cds->FieldByName(taxcode), true);
}

void TClientDM::RequireKppOnParam(vcl::TDataSet* cds, const String& kpp) {
    // The field is looked up only when the parameter is on, so a data set that lacks it raises
    // only then.
    if (SysParamOn("org.require_kpp", "1")) sor::RequireField(cds->FieldByName(kpp), true);
}

// ---- Further references ----

Int64 TClientDM::GetFinSource(const String& KDT_CODE) {
    return VarToIntDef(LocateField(cds_KDT_, "CODE", KDT_CODE, "FINSOURCE_ID"), 0);
}

Integer TClientDM::getKI_Direction(const String& aCode) {
    // Going through text turns Null into "", which is no number and so gives 0.
    return rtl::StrToIntDef(rtl::VarToStr(LookupField(cds_KI_, "CODE", aCode, "DIRECTION")), 0);
}

Integer TClientDM::GetPayGroundType(Int64 Id) {
    // The 64-bit value is narrowed here, so PGTYPE has to fit an Integer.
    return static_cast<Integer>(VarToIntDef(LookupField(cds_PayGround_, "ID", Id, "PGTYPE"), 0));
}

String TClientDM::GetPayGroundName(Int64 Id) {
    return rtl::VarToStr(LookupField(cds_PayGround_, "ID", Id, "NAME"));
}

String TClientDM::GetPayTypeName(Int64 Id) {
    return rtl::VarToStr(LookupField(cds_PayType_, "ID", Id, "NAME"));
}

String TClientDM::GetPermissionTypeAccKDTCode(Int64 PermissionTypeID) {
    return rtl::VarToStr(
        LookupField(cds_PermissionTypeAcc_, "PERMISSION_TYPE_ID", PermissionTypeID, "KDT_CODE"));
}

String TClientDM::getSpecnoteCaption(Integer Id) {
    return rtl::VarToStr(LocateField(cds_SpecNote, "ID", Id, "DESCRIPTION"));
}

Int64 TClientDM::GetRoleGisGmpIdByName(const String& name) {
    return VarToIntDef(LookupField(cds_RoleGisGmp, "NAME", name, "ID"), 0);
}

String TClientDM::GetLiquidAccBudgetParamCaption(Int64 Id) {
    return rtl::VarToStr(LookupField(cds_LiquidAccBudgetParam_, "ID", Id, "CAPTION"));
}

rtl::TDateTime TClientDM::GetLiquidAccBudgetParamStartDate(Int64 Id) {
    // Null (no such row) does not convert to a date: the runtime's conversion error.
    return LookupField(cds_LiquidAccBudgetParam_, "ID", Id, "START_DATE").AsDateTime();
}

rtl::TDateTime TClientDM::GetLiquidAccBudgetParamEndDate(Int64 Id) {
    // Null is tested first because converting it would raise. A missing row and a row without an
    // end date both become 0, so the caller cannot tell them apart.
    const Variant date = LookupField(cds_LiquidAccBudgetParam_, "ID", Id, "END_DATE");
    return date.IsNull() ? 0 : date.AsDateTime();
}

}  // namespace mub2
