// The expense module's classification lookups, accounts, default codes and clarification lists
// (declared in Expense_DM.h).
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "vcl/StdCtrls.h"
#include "xml/XMLDoc.h"

namespace mub2 {

namespace {

using rtl::Variant;

// The account type of autonomous institutions (BUDGETORGACCOUNTTYPE_ID).
constexpr Int64 cAutonomAccountType = 1;

// The field of the record whose key field holds Key, without moving the data set (opened when
// closed), as text; empty when there is no such record or the field is empty.
String KeyText(ril::TNDataSet* DataSet, const char* KeyField, const Variant& Key, const char* Field) {
    // Lookup reads the value without moving the current record, so these getters do not disturb a
    // position that a bound form or a running loop relies on. VarToStr turns a Null result into
    // empty text, which is why a missing record and an empty field look the same to the callers.
    return rtl::VarToStr(sor::OpenedDataSet(DataSet).Lookup(KeyField, Key, Field));
}

// The same as a number; Default when missing or no number.
Int64 KeyInt64(ril::TNDataSet* DataSet, const char* KeyField, const Variant& Key, const char* Field,
               Int64 Default) {
    Int64 value = 0;
    // A missing record, an empty field and text that is no number all end in Default, because each
    // fails the conversion. A stored 0 converts and is returned as 0, so a caller that passes -1
    // can tell it from no value.
    return rtl::TryStrToInt64(KeyText(DataSet, KeyField, Key, Field), value) ? value : Default;
}

// The same rule as KeyInt64 for 32-bit results: a number outside the Integer range also fails the
// conversion and gives Default.
Integer KeyInteger(ril::TNDataSet* DataSet, const char* KeyField, const Variant& Key, const char* Field,
                   Integer Default) {
    Integer value = 0;
    return rtl::TryStrToInt(KeyText(DataSet, KeyField, Key, Field), value) ? value : Default;
}

// Visits the accounts of autonomous institutions of cds_BudgetOrgAccount_ from its first record,
// until Visit answers false; answers whether it did.
template <class F>
bool ForEachAutonomAccount(ril::TNDataSet* DataSet, F&& Visit) {
    // Unlike the Lookup helpers, this walk moves the data set's current record: it ends on the
    // account that stopped it, or at the end of the data set. Visit must not move the same data
    // set, or accounts would be skipped or visited twice.
    ril::TNDataSet& accounts = sor::OpenedDataSet(DataSet);
    // The field objects are fetched once before the loop; they read whichever record is current,
    // so they stay right as Next advances.
    const vcl::TField* type = accounts.FieldByName("BUDGETORGACCOUNTTYPE_ID");
    const vcl::TField* account = accounts.FieldByName("ORGACCOUNT_ID");
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        // The type test comes first, so Visit is not called for accounts of other types. True here
        // means that Visit stopped the walk, not that the walk ran to its end.
        if (type->AsLargeInt() == cAutonomAccountType && !Visit(account->AsLargeInt())) return true;
    }
    return false;
}

// ---- Default codes ----

struct TDefaultCode {
    const char* CodeType;
    const char* What;  // the message's "Нет <What> по умолчанию для бюджета ID="
};

// What goes into the error text as it stands, so it must fit grammatically after "Нет". For budget
// 5 and the KES entry the message reads "Нет КОСГУ по умолчанию для бюджета ID=5".
constexpr TDefaultCode cDefIndustryCode = {"INDUSTRYCODE", "Отраслевого кода"};
constexpr TDefaultCode cDefGrantInvestment = {"GRANTINVESTMENT", "Кода субсидии"};
constexpr TDefaultCode cDefKesCode = {"KES", "КОСГУ"};
constexpr TDefaultCode cDefKvrCode = {"KVR", "КВР"};

// The code of all zeros of the code type's mask.
String ZeroCode(const char* CodeType) {
    return NormalizeCode(GetCodeMask(CodeType), "0", U'0');
}

// The field Result of the row holding the budget's zero code (and the further key values),
// located; the default-code error when there is none.
Variant LocateDefault(ril::TNDataSet* DataSet, const TDefaultCode& Code, Int64 BudgetID,
                      const String& MoreFields, const std::vector<Variant>& MoreValues, const char* Result) {
    // The values must stand in the order of the field names given to Locate: code, budget, then
    // the further ones. MoreFields therefore starts with its own semicolon, and MoreValues needs
    // one value for each name in it.
    std::vector<Variant> values = {Variant(ZeroCode(Code.CodeType)), Variant(BudgetID)};
    values.insert(values.end(), MoreValues.begin(), MoreValues.end());
    ril::TNDataSet& dataSet = sor::OpenedDataSet(DataSet);
    // Locate makes the found row current, and the result is then read from that row; so the data
    // set's position changes, unlike with KeyText. With no matching row the error is raised before
    // any field is read.
    if (!dataSet.Locate("CODE;BUDGET_ID" + MoreFields, rtl::VarArrayOf(values), {}))
        throw rtl::Exception("Нет " + String(Code.What) +
                             " по умолчанию для бюджета ID=" + rtl::IntToStr(BudgetID));
    return dataSet.FieldByName(Result)->Value();
}

// ---- Clarification lists ----

const TCrItem cDefAnalKinds[] = {{"Расходы", 2}, {"Доходы", 1}, {"Источники", 3}};
const TCrItem cDefDirections[] = {{"Выплаты", 1},
                                  {"Поступления", 2},
                                  {"Восстановление выплат", 3},
                                  {"Возрат поступлений", 4},
                                  {"Отражение остатков", 5}};

// Turns a null pointer into an exception and a valid one into a reference, so the code after it
// needs no further null checks.
vcl::TComboBox& Combo(vcl::TComboBox* Box) {
    if (!Box) throw rtl::EAssertionFailed("A clarification list needs its combo box");
    return *Box;
}

// The combo box holds the items, in order; the last one numbered Default is selected (none when no
// item is).
template <class TItems>
void FillCombo(vcl::TComboBox& Box, const TItems& Items, const Integer* Default) {
    Box.Clear();
    // Stays -1, the index for no selection, when no item carries the wanted number. With items
    // numbered 2, 1, 3 and a Default of 3, the index returned for the third item is the one
    // selected.
    Integer selected = -1;
    for (const TCrItem& item : Items) {
        const Integer index = Box.AddItem(item.Name, item.Num);
        // The number is kept with the entry and compared here, because a list position says
        // nothing about it: in the built-in kinds the first entry has number 2.
        if (Default && item.Num == *Default) selected = index;
    }
    // Without a Default the selection is not set here at all and is left to the caller.
    if (Default) Box.SetItemIndex(selected);
}

}  // namespace

// ---- KES codes ----

Integer TExpenseDM::getKES_Direction(const String& aCode) {
    const String direction = KeyText(cds_KES, "CODE", Variant(aCode), "DIRECTION");
    // Works as a sign: direction "2" gives -1, and everything else gives 1, including a code that
    // is not found. Use getRealKES_Direction where an unknown code must be told apart, since it
    // gives 0 for that.
    return direction == "2" ? -1 : 1;
}

Integer TExpenseDM::getRealKES_Direction(const String& aCode) {
    return KeyInteger(cds_KES, "CODE", Variant(aCode), "DIRECTION", 0);
}

Integer TExpenseDM::getKES_AnalKind(const String& aCode) {
    return KeyInteger(cds_KES, "CODE", Variant(aCode), "ANAL_KIND", 0);
}

// ---- Accounts ----

sor::TAccountType TExpenseDM::OrgAccountType(Int64 OrgAccount_ID) {
    return sor::TStdDM::ToAccountType(
        KeyInt64(cds_OrgAccount, "ID", Variant(OrgAccount_ID), "ORGACCTYPE_ID", 0));
}

bool TExpenseDM::IsBudgetOrgAccount(Int64 OrgAccount_ID) {
    const String flag = KeyText(cds_OrgAccount, "ID", Variant(OrgAccount_ID), "BUDGET_FLAG");
    // An account that is not found, or whose flag is empty, counts as a budget account; a flag
    // with any other value than "1" makes the answer false.
    return flag.empty() || flag == "1";
}

Int64 TExpenseDM::GetAutonomAccID(Int64 /*BudgetID*/) {
    // Looks up by account type instead of by ID, so the current record stays where it is; 0 means
    // that no such account exists.
    return KeyInt64(cds_BudgetOrgAccount_, "BUDGETORGACCOUNTTYPE_ID", Variant(cAutonomAccountType),
                    "ORGACCOUNT_ID", 0);
}

void TExpenseDM::GetAutonomAccList(Int64 OrgID, ril::TInt64List& List) {
    // Earlier contents are dropped before the walk, so the list ends up empty when nothing
    // matches. If the walk raises, it keeps the accounts added up to then.
    List.Clear();
    ForEachAutonomAccount(cds_BudgetOrgAccount_, [&](Int64 Account) {
        // OrgID 0 means every organisation and needs no organisation module. For another OrgID the
        // module is checked per account, so its absence raises only once an autonomous account is
        // met.
        if (OrgID == 0) {
            List.Add(Account);
        } else {
            if (!sor::StdDM)
                throw rtl::EAssertionFailed("The expense module needs the organisation module (StdDM)");
            if (sor::StdDM->GetOrgFromAccount(Account) == OrgID) List.Add(Account);
        }
        // Always true, so the walk covers all accounts.
        return true;
    });
}

bool TExpenseDM::IsAutonomAccount(const TInt64Predicate& EvaluateMethod) {
    // The negation turns acceptance into a stop: the first account EvaluateMethod accepts ends the
    // walk, and the walk's "stopped" answer becomes true. With no autonomous accounts the
    // predicate is not called and the result is false.
    return ForEachAutonomAccount(cds_BudgetOrgAccount_,
                                 [&](Int64 Account) { return !EvaluateMethod(Account); });
}

// ---- Grant investments and industry codes ----

String TExpenseDM::GetGrantInvestmentCaption(Int64 ID) {
    return KeyText(cds_GrantInvestment_, "ID", Variant(ID), "CAPTION");
}

String TExpenseDM::GetGrantInvestmentCode(Int64 ID) {
    return KeyText(cds_GrantInvestment_, "ID", Variant(ID), "CODE");
}

Int64 TExpenseDM::GetGrantInvestmentCodeOrg(Int64 ID) {
    // -1 stands for a missing record or an empty organisation, which keeps it distinct from a
    // stored 0.
    return KeyInt64(cds_GrantInvestment_, "ID", Variant(ID), "ORG_ID", -1);
}

Int64 TExpenseDM::GetGrantInvestmentCodePlFaipObj(Int64 ID) {
    return KeyInt64(cds_GrantInvestment_, "ID", Variant(ID), "PL_FAIP_OBJ_ID", -1);
}

Int64 TExpenseDM::GetIndustryCodeOrg(Int64 ID) {
    return KeyInt64(cds_IndustryCode_, "ID", Variant(ID), "ORG_ID", -1);
}

String TExpenseDM::GetIndustryCodeCode(Int64 ID) {
    const String code = KeyText(cds_IndustryCode_, "ID", Variant(ID), "CODE");
    // An unknown ID and a record with an empty code both give the text "-1", so callers must not
    // test for an empty result as they would with GetGrantInvestmentCode.
    return code.empty() ? String("-1") : code;
}

Int64 TExpenseDM::GetMainAccID(Int64 BudgetID) {
    return ExpBudgetInt64(BudgetID, "MAINACC_ID");
}

// ---- Default lines and codes ----

bool TExpenseDM::IsAUBULineDefault(ril::TNDataSet* cds) {
    // GetProfileKey fills the list with field name and value pairs. Each value is compared as text
    // with the default expression of the field of that name in cds, and one difference makes the
    // result false. An empty list counts as default.
    rtl::TStringList key;
    GetProfileKey({"#AUBU_WO_WO_SPENDING"}, cds, &key, "0");
    bool result = true;
    for (Integer i = 0; i < key.Count(); ++i) {
        if (key.ValueFromIndex(i) != cds->FieldByName(key.Names(i))->DefaultExpression()) result = false;
    }
    return result;
}

Int64 TExpenseDM::GetDefIndustryCode(Int64 BudgetID) {
    return LocateDefault(cds_IndustryCode_, cDefIndustryCode, BudgetID, String(), {}, "ID").AsInt64();
}

Int64 TExpenseDM::GetDefGrantInvestment(Int64 BudgetID) {
    // The code and budget are not enough here, so the search runs on "CODE;BUDGET_ID;ORG_ID;FTYPE"
    // with the zero code, BudgetID, "0" and "3" in that order.
    return LocateDefault(cds_GrantInvestment_, cDefGrantInvestment, BudgetID, ";ORG_ID;FTYPE",
                         {Variant("0"), Variant("3")}, "ID")
        .AsInt64();
}

String TExpenseDM::GetDefKesCode(Int64 BudgetID) {
    // Returns the code as the row holds it, so a budget without a zero-code row raises an error
    // instead of yielding a code it does not have.
    return rtl::VarToStr(LocateDefault(cds_KES, cDefKesCode, BudgetID, String(), {}, "CODE"));
}

String TExpenseDM::GetDefKvrCode(Int64 BudgetID) {
    return rtl::VarToStr(LocateDefault(cds_KVR, cDefKvrCode, BudgetID, String(), {}, "CODE"));
}

// ---- Clarification lists ----

TCrData ReadCrData(const String& Answer) {
    const xml::TXMLDocument document = ril::TServintf::ParseResult(Answer);
    const xml::TXMLElement root = document.DocumentElement();
    TCrData data;
    data.DefaultAnalKind = ril::GetIntAttr(root, "DEFAULT_CR_ANALKIND");
    data.DefaultDirection = ril::GetIntAttr(root, "DEFAULT_CR_DIRECTION");
    // Elements are taken in the order of the answer, which becomes the order of the combo box
    // entries.
    for (const xml::TXMLElement& kind : root.GetElementsByTagName("CR_ANALKIND"))
        data.AnalKinds.push_back({ril::GetStrAttr(kind, "NAME"), ril::GetIntAttr(kind, "NUM")});
    for (const xml::TXMLElement& direction : root.GetElementsByTagName("CR_DIRECTION"))
        data.Directions.push_back(
            {ril::GetStrAttr(direction, "NAME"), Variant(ril::GetStrAttr(direction, "NUM")).AsInteger()});
    return data;
}

void TExpenseDM::SetCrData(const String& KesCode, Integer DocClass, Integer PayDocClass,
                           vcl::TComboBox* cmbCrAnalkind, vcl::TComboBox* cmbCrDirection,
                           bool ForAuBuOparationCert) {
    // Both boxes are checked before the request is built, so a null one raises without a call to
    // the server.
    vcl::TComboBox& kinds = Combo(cmbCrAnalkind);
    vcl::TComboBox& directions = Combo(cmbCrDirection);
    const xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("AUBUCLARIFYNOTICE"));
    root.SetAttribute("action", "get_cr_data");
    root.SetAttribute("KESR_CODE", KesCode);
    root.SetAttribute("BUDGET_ID", rtl::IntToStr(Sys().CurBudgetID()));
    root.SetAttribute("PAYDOC_CLASS", rtl::IntToStr(PayDocClass));
    root.SetAttribute("DOC_CLASS", rtl::IntToStr(DocClass));
    // The attribute is left out when the flag is off, not sent as "0".
    if (ForAuBuOparationCert) root.SetAttribute("FOR_AUBUOPERATION_CERTIFICATE", "1");
    // The whole answer is read before either combo box changes.
    const TCrData data = ReadCrData(ril::Servintf->ExecXML(request.XML()));
    FillCombo(kinds, data.AnalKinds, &data.DefaultAnalKind);
    FillCombo(directions, data.Directions, &data.DefaultDirection);
}

void TExpenseDM::SetDefCrData(vcl::TComboBox* cmbCrAnalkind, vcl::TComboBox* cmbCrDirection,
                              Int64 /*DocClass*/) {
    vcl::TComboBox& kinds = Combo(cmbCrAnalkind);
    vcl::TComboBox& directions = Combo(cmbCrDirection);
    // Fills the boxes from the built-in lists without asking the server; the null Default leaves
    // the choice of an entry to the caller.
    FillCombo(kinds, cDefAnalKinds, nullptr);
    FillCombo(directions, cDefDirections, nullptr);
}

}  // namespace mub2
