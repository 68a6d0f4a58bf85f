#include "sample_server/SampleProviders.h"

#include <set>

#include "rilpack/NDataStore.h"
#include "rilpack/Utils.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"
#include "sample_server/BudgetEditorProviders.h"
#include "sample_server/DocListProviders.h"
#include "sample_server/EchoText.h"
#include "sample_server/IncomeProviders.h"
#include "sample_server/ReportRequests.h"
#include "sample_server/SampleClientProviders.h"

namespace sample {

namespace {

TProviderParam Filter(const char* Name, const char* Condition = "") {
    return {Name, prFilter, Condition};
}
TProviderParam Flag(const char* Name) {
    return {Name, prFlag, {}};
}
TProviderParam Unsupported(const char* Name) {
    return {Name, prUnsupported, {}};
}

// A code catalogue of one budget: its rows in code order.
TProviderDef Codes(const char* Name) {
    return {Name, Name, {Filter("BUDGET_ID")}, "\"CODE\", \"ID\""};
}
// A catalogue of one budget.
TProviderDef OfBudget(const char* Name, const char* Source = nullptr) {
    return {Name, Source ? Source : Name, {Filter("BUDGET_ID")}};
}
// A catalogue shared by every budget.
TProviderDef Common(const char* Name, const char* Source = nullptr) {
    return {Name, Source ? Source : Name, {}};
}

std::vector<TProviderDef> MakeProviders() {
    std::vector<TProviderDef> providers = {
        // Expense classification and the expense module's catalogues.
        Codes("KFSR"),
        Codes("KCSR"),
        Codes("KVR"),
        Codes("KDF"),
        Codes("KDE"),
        Codes("KDR"),
        Codes("KES"),
        Codes("KADM"),
        // Estimates are cached for every budget of a fiscal year.
        {"ESTIMATE", "ESTIMATE", {Filter("BUDGET_ID"), Filter("ORG_ID"), FinYearFilter()}},
        Common("CONGROUP"),
        Common("CONTYPE"),
        Common("FINTYPE"),
        Common("REPKIND"),
        Common("ESTKIND"),
        Common("BUDGET"),
        Common("BUDGLEVEL"),
        // Without BUDGET_ID: the code types of every budget.
        {"CODETYPE", "CODETYPE", {Filter("BUDGET_ID")}, "\"BUDGET_ID\", \"ID\""},
        Common("BUDGCARRY"),
        {"PLANTERM", "PLANTERM", {Filter("BUDGET_ID")}, "\"TERM_KIND\", \"TERM_START\", \"TERM\", \"ID\""},
        OfBudget("LINEGROUP"),
        Common("SYMBCASH"),
        Common("PLANTERMKIND"),
        OfBudget("CONACCSETUP"),
        Common("PLACEORDERMETHOD"),
        Common("PRIMARYDOCTYPE"),
        Common("CONTYPERESTRICTION"),
        OfBudget("INDICATOR", "INDICATOR_VIEW"),
        // SHOW_ALL asks for the codes hidden from a budget's everyday lists too; the sample hides none.
        {"INDUSTRYCODE", "INDUSTRYCODE", {Filter("BUDGET_ID"), Flag("SHOW_ALL")}, "\"CODE\", \"ID\""},
        {"GRANTINVESTMENT", "GRANTINVESTMENT", {Filter("BUDGET_ID"), Flag("SHOW_ALL")}, "\"CODE\", \"ID\""},
        OfBudget("BUDGETORGACCOUNT"),
        // The structures of the plans of financial and economic activity of an organisation. The
        // classification filters select the structures a budget line may use; the sample's
        // structures are not tied to lines, so those filters are taken only when empty.
        {"FHDPLANSTRUCT",
         "FHDPLANSTRUCT",
         {Filter("BUDGET_ID"), Flag("VIEW_ALL"), Unsupported("PURPOSEFULGRANT_ID"), Unsupported("KFSR_CODE"),
          Unsupported("KCSR_CODE"), Unsupported("KVR_CODE"), Unsupported("KESR_CODE"),
          Unsupported("KADMR_CODE"), Unsupported("KDF_CODE"), Unsupported("KDE_CODE"),
          Unsupported("KDR_CODE"), Unsupported("FSR_ID"), Filter("ORG_ID"), Filter("FTYPE")}},
        Common("INDICATORGROUP"),
        {"BUDGETMASK", "BUDGETMASK", {Filter("BUDGET_ID")}, "\"BUDGET_ID\", \"NAME\", \"ID\""},
        OfBudget("TARIFFONSERVICE", "TARIFFONSERVICE_VIEW"),
        // The document-type codes allowed for a goods item; the sample has no goods catalogue.
        {"DOCTYPECODE", "DOCTYPECODE", {Unsupported("GOODS_ID")}, "\"CODE\", \"ID\""},
        // The client module asks for the sources of the budgets of a fiscal year.
        {"FUNDSOURCE", "FUNDSOURCE", {Filter("BUDGET_ID"), FinYearFilter()}, "\"CODE\", \"ID\""},

        // Budget lines of the estimates.
        {"BUDGETLINE", "BUDGETLINE", {Filter("BUDGET_ID"), Filter("ESTIMATE_ID")}},

        // Profiles and their coordinates.
        Common("BUDGET.PROFILE", "BUDGET_PROFILE"),
        {"BUDGET.PROFILECOORDINATE", "BUDGET_PROFILECOORDINATE", {}, "\"PROFILE_NAME\", \"ORDER\", \"NAME\""},
        {"BUDGET.COORDINATE", "BUDGET_COORDINATE", {}, "\"ORDER\", \"NAME\""},
        Common("BUDGET.ALTERPROFILECOORDINATE", "BUDGET_ALTERPROFILECOORDINATE"),

        // The system module: parameters, users, abilities and access modes, domains.
        // The parameters of every user and those of the session's user (USER_SYSPARAMS).
        {"SYSPARAMS", "SYSPARAMS_OF_USERS", {}, "\"NAME\""},
        {"USERABILITY", "USERABILITY", {Filter("USER_ID")}, "\"NAME\", \"ID\""},
        {"ACCESSMODE", "ACCESSMODE", {Filter("USER_ID")}, "\"REF_NAME\", \"ID\""},
        {"PROVIDER", "PROVIDER", {}, "\"NAME\""},
        Common("USERS"),
        Common("DOMEN"),

        // Organisations, their accounts and banks.
        Common("ORG"),
        Common("ORGACCOUNT"),
        Common("BANK"),
        Common("APPOINTMENT"),
        Common("FILIAL"),

        // The package's organisation module: its further catalogues.
        OfBudget("CASHBUDGSETUP"),
        Common("OPERKIND"),
        Common("ORGSTATUS"),
        {"RESPPERSON", "RESPPERSON", {Filter("ORG_ID"), Filter("APPOINTMENT_ID")}},
        Common("UNIREPSRC"),
        Common("ORGKPP"),
        Common("BUDGETORGACCOUNTTYPE"),
        Common("GRANTINVESTMENTTYPE"),
        Common("ORGROLESGIS"),
        Common("LOCALORGACCOUNT", "LOCALORGACCOUNT_VIEW"),
        Common("LOCALORG", "LOCALORG_VIEW"),
        Common("ORGTYPE"),
        Common("CREDENTIALS"),
        Common("CREDENTIALS_KIND"),
    };
    // The client module's catalogues.
    for (TProviderDef& def : ClientProviders()) providers.push_back(std::move(def));
    // The expense budget editor's line stores.
    for (TProviderDef& def : BudgetEditorProviders()) providers.push_back(std::move(def));
    // The document lists.
    for (TProviderDef& def : DocListProviders()) providers.push_back(std::move(def));
    // The income module's catalogues.
    for (TProviderDef& def : IncomeProviders()) providers.push_back(std::move(def));
    // The analysis and spreadsheet modules' catalogues.
    for (TProviderDef& def : ReportProviders()) providers.push_back(std::move(def));
    return providers;
}

[[noreturn]] void Malformed(const String& Message) {
    throw ESampleServerError(seMalformedRequest, Message);
}

// The value of a parameter as the type that the request gives it, bound to every place of the
// statement that names it.
void BindParam(TSqlStatement& Statement, const TProviderDef& Provider, const String& Name, Integer Type,
               const String& Value) {
    const Integer index = Statement.ParamIndex(Name);
    if (index == 0) return;
    auto bad = [&](const char* What) {
        throw ESampleServerError(seBadParameter,
                                 rtl::Format("Значение «%s» параметра %s провайдера %s не является %s",
                                             EchoText(Value), Name, Provider.Name, What));
    };
    switch (ril::NormalizeDataType(static_cast<ril::TNDataType>(Type))) {
        case ril::ndtInteger:
        case ril::ndtLargeInt: {
            Int64 v = 0;
            if (!rtl::TryStrToInt64(Value, v)) bad("целым числом");
            Statement.BindInt64(index, v);
            break;
        }
        case ril::ndtCurrency:
        case ril::ndtBCD: {
            rtl::Currency v;
            if (!rtl::TryStrToCurr(Value, v)) bad("числом");
            Statement.BindText(index, rtl::CurrToStr(v));
            break;
        }
        case ril::ndtDateTime: {
            rtl::TDateTime v = 0;
            if (!ril::TryNStringToDateTime(Value, v)) bad("датой");
            Statement.BindText(index, ril::DateTimeToNString(v));
            break;
        }
        case ril::ndtBinary: {
            String bytes;
            if (!ril::DecodeBase64(Value, bytes)) bad("текстом base64");
            Statement.BindBlob(index, bytes);
            break;
        }
        default:
            Statement.BindText(index, Value);
            break;
    }
}

// The wire text of a column value; False for Null.
bool ValueText(const TSqlStatement& Statement, Integer Column, String& Text) {
    switch (Statement.ColumnType(Column)) {
        case SQLITE_NULL:
            return false;
        case SQLITE_INTEGER:
            Text = rtl::IntToStr(Statement.ColumnInt64(Column));
            return true;
        case SQLITE_FLOAT:
            Text = rtl::FloatToStr(Statement.ColumnDouble(Column));
            return true;
        case SQLITE_BLOB:
            Text = ril::EncodeBase64(Statement.ColumnText(Column));
            return true;
        default:
            Text = Statement.ColumnText(Column);
            return !Text.empty();
    }
}

struct TRequestedField {
    String Name;    // as the request names it: the answer's attribute
    String Column;  // the relation's column
    bool Required = false;
};

// The attributes each element of a fetch may carry; names compare exactly.
const std::set<String> cRequestAttributes = {"action", "provider", "from", "packet"};
const std::set<String> cParamAttributes = {"name", "type", "value"};
const std::set<String> cFieldAttributes = {"name", "required"};

// Refuses an attribute of the element that is not among Known.
void CheckAttributes(const xml::TXMLElement& Element, const std::set<String>& Known, const String& Provider) {
    for (const xml::TXMLAttribute& a : Element.Attributes())
        if (!Known.count(a.Name))
            Malformed(
                rtl::Format("Неизвестный атрибут %s элемента %s в запросе провайдера %s (имена элементов "
                            "и атрибутов пишутся так, как их пишет описание запроса, с учётом регистра)",
                            EchoText(a.Name), Element.TagName(), Provider));
}

// A 64-bit integer attribute; Default when absent. Text that is no integer, or one outside the
// 64-bit range, is a malformed request.
Int64 Int64Attr(const xml::TXMLElement& Element, const char* Name, Int64 Default) {
    String text;
    if (!Element.TryGetAttribute(Name, text)) return Default;
    Int64 v = 0;
    if (!rtl::TryStrToInt64(text, v))
        Malformed(rtl::Format("Неверное значение «%s» атрибута %s в запросе %s", EchoText(text), Name,
                              Element.TagName()));
    return v;
}

}  // namespace

const std::vector<TProviderDef>& SampleProviders() {
    static const std::vector<TProviderDef> providers = MakeProviders();
    return providers;
}

const TProviderDef* FindSampleProvider(const String& Name) {
    for (const TProviderDef& p : SampleProviders())
        if (p.Name == Name) return &p;
    return nullptr;
}

const TProviderParam* FindProviderParam(const TProviderDef& Provider, const String& Name) {
    for (const TProviderParam& p : Provider.Params)
        if (rtl::SameText(p.Name, Name)) return &p;
    return nullptr;
}

void TParamConditions::Add(const TProviderParam& Def, Integer Type, const String& Value) {
    if (Value.empty() || Def.Rule == prFlag) return;
    if (Def.Rule == prUnsupported)
        throw ESampleServerError(
            seBadParameter, rtl::Format("Сервер примера не отбирает строки провайдера %s по параметру %s",
                                        FProvider.Name, Def.Name));
    if (Def.Rule == prFilter) {
        FConditions.push_back(Def.Condition.empty() ? QuoteIdent(Def.Name) + " = :" + Def.Name
                                                    : Def.Condition);
        FValues.push_back({Def.Name, Type, Value});
        return;
    }
    // A list: its items, and whether it excludes them.
    String text = Value;
    const bool exclude = rtl::StartsStr("-", text) || rtl::StartsStr("!", text);
    if (exclude) text.erase(0, 1);
    std::vector<String> items;
    for (const String& item : rtl::SplitString(text, ',')) {
        const String trimmed = rtl::Trim(item);
        if (!trimmed.empty()) items.push_back(trimmed);
    }
    if (items.empty()) return;
    String column = Def.Condition;
    if (column.empty()) {
        column = Def.Name;
        for (const String suffix : {"_ENTRY_LIST", "_LIST"})
            if (column.size() > suffix.size() &&
                column.compare(column.size() - suffix.size(), suffix.size(), suffix) == 0) {
                column.resize(column.size() - suffix.size());
                break;
            }
    }
    String placeholders;
    for (const String& item : items) {
        const String name = Def.Name + "_" + rtl::IntToStr(static_cast<Integer>(FValues.size()));
        placeholders += (placeholders.empty() ? ":" : ", :") + name;
        FValues.push_back({name, Type, item});
    }
    FConditions.push_back(QuoteIdent(column) + (exclude ? " NOT IN (" : " IN (") + placeholders + ")");
}

String SessionCondition(const TProviderDef& Provider) {
    return Provider.Name == "SYSPARAMS" ? String("\"USER_ID\" IN (0, :_SESSION_USER_ID)") : String();
}

String TParamConditions::Where() const {
    String where;
    for (const String& condition : FConditions)
        where += (where.empty() ? " WHERE (" : " AND (") + condition + ")";
    return where;
}

void TParamConditions::Bind(TSqlStatement& Statement) const {
    for (const TValue& v : FValues) BindParam(Statement, FProvider, v.Placeholder, v.Type, v.Value);
}

const TSampleFetcher::TRelationColumns& TSampleFetcher::ColumnsOf(const TProviderDef& Provider) {
    auto it = FColumns.find(Provider.Source);
    if (it != FColumns.end()) return it->second;
    TRelationColumns columns;
    columns.Names = FDatabase.Columns(Provider.Source);
    for (const String& c : columns.Names) columns.ByUpperName.emplace(rtl::UpperCase(c), c);
    if (columns.Names.empty())
        throw ESampleServerError(seDatabase, rtl::Format("В базе данных примера нет таблицы %s провайдера %s",
                                                         Provider.Source, Provider.Name));
    return FColumns.emplace(Provider.Source, std::move(columns)).first->second;
}

String TSampleFetcher::Fetch(const xml::TXMLElement& Request) {
    const String providerName = ril::GetStrAttr(Request, "provider");
    if (providerName.empty()) Malformed("В запросе DATASTORE не указан провайдер данных");
    const TProviderDef* provider = FindSampleProvider(providerName);
    if (!provider)
        throw ESampleServerError(seUnknownProvider,
                                 "Неизвестный провайдер данных «" + EchoText(providerName) + "»");
    CheckAttributes(Request, cRequestAttributes, providerName);
    const Int64 from = Int64Attr(Request, "from", 0);
    const Int64 packet = Int64Attr(Request, "packet", -1);
    if (from < 0 || packet == 0 || packet < -1)
        Malformed(rtl::Format("Неверная порция строк (from=%d, packet=%d) в запросе провайдера %s", from,
                              packet, providerName));

    // The content: parameters and fields, each named once.
    const TRelationColumns& columns = ColumnsOf(*provider);
    TParamConditions conditions(*provider);
    std::vector<TRequestedField> fields;
    std::set<String> seen;
    for (const xml::TXMLNode& node : Request.ChildNodes()) {
        if (!node.IsElement()) Malformed("Текст в запросе провайдера " + providerName);
        const xml::TXMLElement e = node.AsElement();
        const String tag = e.TagName();
        if (tag != "PARAM" && tag != "FIELD")
            Malformed("Неизвестный элемент " + EchoText(tag) + " в запросе провайдера " + providerName);
        CheckAttributes(e, tag == "PARAM" ? cParamAttributes : cFieldAttributes, providerName);
        const String name = ril::GetStrAttr(e, "name");
        if (name.empty()) Malformed("Элемент " + tag + " без имени в запросе провайдера " + providerName);
        if (!seen.insert(tag + ":" + rtl::UpperCase(name)).second)
            Malformed(rtl::Format("%s %s указан дважды в запросе провайдера %s", tag, EchoText(name),
                                  providerName));
        if (tag == "PARAM") {
            const TProviderParam* def = FindProviderParam(*provider, name);
            if (!def)
                throw ESampleServerError(seBadParameter, rtl::Format("Провайдер %s не знает параметра %s",
                                                                     providerName, EchoText(name)));
            if (!e.HasAttribute("type"))
                Malformed("Параметр " + def->Name + " без типа в запросе провайдера " + providerName);
            const Int64 type = Int64Attr(e, "type", 0);
            if (type < ril::ndtString || type > ril::ndtMemo)
                throw ESampleServerError(
                    seBadParameter, rtl::Format("Неизвестный тип %d параметра %s провайдера %s (известны "
                                                "типы от %d до %d)",
                                                type, def->Name, providerName, Integer(ril::ndtString),
                                                Integer(ril::ndtMemo)));
            conditions.Add(*def, static_cast<Integer>(type), ril::GetStrAttr(e, "value"));
        } else {
            auto c = columns.ByUpperName.find(rtl::UpperCase(name));
            if (c == columns.ByUpperName.end())
                throw ESampleServerError(
                    seUnknownField, rtl::Format("У провайдера %s нет поля %s", providerName, EchoText(name)));
            fields.push_back({name, c->second, ril::GetStrAttr(e, "required") == "1"});
        }
    }
    // A fetch that names no field asks for every field of the provider.
    if (fields.empty())
        for (const String& column : columns.Names) fields.push_back({column, column, false});

    // The statements: the conditions are the provider's own text, the values are bound.
    String where = conditions.Where();
    const String session = SessionCondition(*provider);
    if (!session.empty()) where += (where.empty() ? " WHERE (" : " AND (") + session + ")";
    const String source = " FROM " + QuoteIdent(provider->Source) + where;
    String select;
    for (const TRequestedField& f : fields) select += (select.empty() ? "" : ", ") + QuoteIdent(f.Column);

    TSqlStatement count(FDatabase, "SELECT COUNT(*)" + source);
    TSqlStatement rows(FDatabase, "SELECT " + select + source + " ORDER BY " + provider->OrderBy +
                                      " LIMIT :_PACKET OFFSET :_FROM");
    conditions.Bind(count);
    conditions.Bind(rows);
    if (!session.empty()) {
        count.BindInt64("_SESSION_USER_ID", FSessionUserID);
        rows.BindInt64("_SESSION_USER_ID", FSessionUserID);
    }
    rows.BindInt64("_PACKET", packet);
    rows.BindInt64("_FROM", from);

    xml::TXMLDocument doc;
    const xml::TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    if (!count.Step()) FDatabase.RaiseError("Не удалось сосчитать строки провайдера " + providerName);
    root.SetAttribute("RECORD_COUNT", rtl::IntToStr(count.ColumnInt64(0)));
    String text;
    while (rows.Step()) {
        const xml::TXMLElement row = root.AppendElement("ROW");
        for (Integer i = 0; i < static_cast<Integer>(fields.size()); ++i) {
            // A field the request requires is sent whatever its value: empty, when it has none.
            if (ValueText(rows, i, text))
                row.SetAttribute(fields[i].Name, text);
            else if (fields[i].Required)
                row.SetAttribute(fields[i].Name, String());
        }
    }
    return doc.XML();
}

}  // namespace sample
