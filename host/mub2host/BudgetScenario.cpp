/*
 * Prints two steps of the host's scenario: the current budget with its estimates, contract groups,
 * plan terms and provider columns, and then its budget lines with the checks asked about them.
 * EstimateTree gives the estimates parents first with their depth, and that list drives the
 * indented table, the choice of the financing route's start, the organisations' table and the
 * order of the line trees. In the second step one store serves a line tree per estimate, and the
 * first line of the first tree that has any becomes the example for the key lookups and for the
 * same check asked in three forms.
 */
#include "mub2host/BudgetScenario.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

#include "Mub2SorPack/core/ExpBudget_Utils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/core/PlanTermsAndColumns.h"
#include "mub2host/Console.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "rilpack/Utils.h"
#include "rtl/Classes.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"
#include "xml/XMLDoc.h"

namespace mub2host {

namespace {

using rtl::Variant;

// An id as the user reads it: "—" for none (-1 or 0).
String IdText(Int64 Id) {
    return Id > 0 ? rtl::IntToStr(Id) : String("—");
}

// The estimates of the budget, parents before their children (children in ascending id order),
// each with its depth in the tree.
std::vector<std::pair<Int64, Integer>> EstimateTree(mub2::TExpenseDM& Expense, Int64 Budget) {
    const ril::TNDataStore& store = *Expense.Estimate;
    const Integer idField = store.FieldIndexByName("ID");
    std::vector<Int64> ids;
    // Only rows of this budget are taken, so a parent that belongs to another budget is not among
    // the ids.
    for (const Integer row : store.FindRows("BUDGET_ID", {Variant(Budget)}))
        ids.push_back(store.GetAsLong(row, idField));
    // Sorting here settles the order of the whole tree: the roots are collected in this order, and
    // a multimap keeps equal keys in the order of insertion, so the children of one parent come
    // out ascending too.
    std::sort(ids.begin(), ids.end());
    std::multimap<Int64, Int64> children;
    std::vector<Int64> roots;
    for (const Int64 id : ids) {
        const Int64 parent = Expense.GetEstimateParent(id);
        // An estimate whose parent is not in this budget becomes a root rather than being lost.
        // With ids 1, 2, 3 and parents -1, 1, 50, estimate 2 goes under 1, while 1 and 3 are
        // roots.
        if (parent != -1 && std::find(ids.begin(), ids.end(), parent) != ids.end())
            children.emplace(parent, id);
        else
            roots.push_back(id);
    }
    std::vector<std::pair<Int64, Integer>> tree;
    // The walk is a named std::function because the lambda has to call itself. It writes a node
    // before its children, so for roots 1 and 3 with 2 under 1 the result is (1, 0), (2, 1), (3,
    // 0).
    std::function<void(Int64, Integer)> add = [&](Int64 Id, Integer Depth) {
        tree.emplace_back(Id, Depth);
        const auto [from, to] = children.equal_range(Id);
        for (auto it = from; it != to; ++it) add(it->second, Depth + 1);
    };
    for (const Int64 root : roots) add(root, 0);
    return tree;
}

String KindText(mub2::TExpenseDM& Expense, const String& Kind) {
    // An estimate without a kind is shown as a dash, and no caption is looked up for it.
    if (Kind.empty()) return "—";
    const Variant caption = Expense.cds_EstKind_->Lookup("ID", Variant(Kind), "CAPTION");
    return Kind + " " + rtl::VarToStr(caption);
}

String ColumnKindText(mub2::TColumnKind Kind) {
    switch (Kind) {
        case mub2::ckAccounting:
            return "учётная";
        case mub2::ckBudgetTerm:
            return "бюджетная";
        // Every kind other than the two above is shown as an ordinary column.
        default:
            return "обычная";
    }
}

void WriteBudget(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    const Int64 budget = Session.Sys().CurBudgetID();
    const Int64 body = expense.GetFOOrgID(budget);
    String bodyEstimates;
    // The separator goes in front of each id but the first, so an empty list leaves an empty
    // string, which the table shows as a dash.
    for (const Int64 id : expense.GetEstimateFO(budget))
        bodyEstimates += (bodyEstimates.empty() ? "" : ", ") + rtl::IntToStr(id);

    WriteHeading(Out, "Бюджет и его бланки расходов");
    TConsoleTable table({{"что"}, {"ответ", caLeft, 70}});
    table.AddRow({"бюджет", rtl::IntToStr(budget) + " «" + expense.GetBudgetCaption(budget) + "»"});
    table.AddRow({"финансовый год", rtl::IntToStr(expense.GetBudgetFinYear(budget))});
    table.AddRow({"планирующий", YesNo(expense.IsPlanningBudget(budget))});
    table.AddRow({"однолетний", YesNo(expense.IsBudgetOneYear(budget))});
    table.AddRow({"ППО", IdText(expense.GetBudgetPpo(budget))});
    table.AddRow({"финансовый орган (организация)", IdText(body)});
    table.AddRow({"бланки финансового органа", bodyEstimates.empty() ? String("—") : bodyEstimates});
    // Without a financial body there is nothing to look up: 0 is passed on instead, and IdText
    // turns it into a dash.
    table.AddRow({"соответствующий бюджет ППО финансового органа",
                  IdText(body > 0 ? expense.GetCorrespBudget(Variant(body)) : 0)});
    table.AddRow({"период лимитов на год", rtl::IntToStr(expense.GetSysYearLimPeriod())});
    table.AddRow({"кассовый план расходов по кварталам", YesNo(expense.ExpCashPlanByQuarter())});
    table.Write(Out);
}

void WriteEstimateTree(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    const Int64 budget = Session.Sys().CurBudgetID();
    WriteHeading(Out, "Дерево бланков расходов бюджета " + rtl::IntToStr(budget));
    Out << "  ГРБС — бланк главного распорядителя (его родитель — бланк вида 3); «финанс.» — бланк, что\n"
           "  финансирует; единственного получателя называет сервер (EXPBUDGETTREE get_children).\n\n";
    TConsoleTable table({{"бланк", caLeft, 38},
                         {"вид", caLeft, 16},
                         {"орг.", caRight},
                         {"ГРБС"},
                         {"ГРБС выше", caRight},
                         {"финанс.", caRight},
                         {"получ.", caRight}});
    for (const auto& [id, depth] : EstimateTree(expense, budget)) {
        // Two spaces for each level: an estimate at depth 2 is set in by four. The depth comes
        // from EstimateTree and is never negative, which the cast to an unsigned size relies on.
        const String indent(static_cast<std::size_t>(depth) * 2, ' ');
        table.AddRow({indent + rtl::IntToStr(id) + " " + expense.GetEstimateCaption(id),
                      KindText(expense, expense.GetEstimateKind(id)), IdText(expense.GetEstimateOrg(id)),
                      YesNo(expense.IsGRBS(id)), IdText(expense.GetGRBS(id)),
                      IdText(expense.GetFinRouteEstimateParent(id)),
                      IdText(expense.GetEstimateRecipientIfOne(id))});
    }
    table.Write(Out);
}

void WriteFinancingRoute(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    const auto tree = EstimateTree(expense, Session.Sys().CurBudgetID());
    // A budget without estimates prints no heading; the front() below needs at least one element.
    if (tree.empty()) return;
    // The deepest estimate: the route climbs from it.
    Int64 root = tree.front().first;
    // Starting at -1 lets a root at depth 0 win the first comparison. The comparison is strict, so
    // of equally deep estimates the first in tree order stays: depths 0, 1, 2, 2 choose the third
    // entry.
    Integer deepest = -1;
    for (const auto& [id, depth] : tree) {
        if (depth > deepest) {
            deepest = depth;
            root = id;
        }
    }
    // A local store with no provider set, which collects the steps of the route;
    // GetNextFinRouteEstimate gets it on each call to see the steps already taken.
    ril::TNDataStore route;
    route.SetName("st_FinRoute");
    route.AddFieldDef("LINE_NUMBER", ril::ndtLargeInt);
    route.AddFieldDef("ESTIMATE_ID", ril::ndtLargeInt);
    // The store is opened before the loop because the first call already receives it, still
    // without rows.
    route.Open();

    WriteHeading(Out, "Маршрут финансирования бланка " + rtl::IntToStr(root));
    Out << "  каждый шаг — GetNextFinRouteEstimate над строками маршрута, собранными до него.\n\n";
    TConsoleTable table({{"шаг", caRight}, {"бланк", caRight}, {"наименование"}});
    // The call replaces next with the estimate of the next step, and only then is next > 0 tested.
    // The loop so ends either when the call answers false or when it gives no real id.
    Int64 next = -1;
    for (Integer step = 1; expense.GetNextFinRouteEstimate(next, &route, root) && next > 0; ++step) {
        table.AddRow({rtl::IntToStr(step), rtl::IntToStr(next), expense.GetEstimateCaption(next)});
        // The step has to be in the store before the next call, which works from the rows
        // collected so far.
        route.AddRow({Variant(Int64(step)), Variant(next)});
        // A guard against a route that goes round in a circle. A route of 100 steps passes; the
        // 101st raises, and as the table is written only after the loop, none of its rows are
        // printed.
        if (step > 100) throw rtl::Exception("Маршрут финансирования не кончается");
    }
    table.Write(Out);
}

void WriteOrganisationEstimates(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    const auto tree = EstimateTree(expense, Session.Sys().CurBudgetID());
    WriteHeading(Out, "Бланки организаций в текущем бюджете");
    TConsoleTable table({{"орг.", caRight},
                         {"бланки"},
                         {"последний", caRight},
                         {"первый вида 1", caRight},
                         {"первый вида 2", caRight}});
    std::vector<Int64> orgs;
    for (const auto& [id, depth] : tree) {
        const Int64 org = expense.GetEstimateOrg(id);
        // Several estimates may belong to one organisation, so each organisation is taken once;
        // estimates without one (-1 or 0) are passed over.
        if (org > 0 && std::find(orgs.begin(), orgs.end(), org) == orgs.end()) orgs.push_back(org);
    }
    // The organisations were met in tree order; the table lists them by id.
    std::sort(orgs.begin(), orgs.end());
    // GetOrgEstimate is asked once without a kind and once each for kinds 1 and 2; a kind the
    // organisation has no estimate of shows as a dash if the answer is not positive.
    for (const Int64 org : orgs)
        table.AddRow({rtl::IntToStr(org), expense.GetOrgEstimateList(org),
                      IdText(expense.GetOrgEstimate(org)), IdText(expense.GetOrgEstimate(org, 1)),
                      IdText(expense.GetOrgEstimate(org, 2))});
    table.Write(Out);
    for (const Int64 id : expense.GetEstimateFO(Session.Sys().CurBudgetID()))
        Out << "  бланк " << id
            << " и все бланки под ним: " << expense.GetEstimateDownsList(rtl::IntToStr(id)) << '\n';
}

void WriteContractGroups(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    WriteHeading(Out, "Группы договоров");
    Out << "  маска кода группы (длины групп): " << mub2::GetCongroupCodeMask() << ", позиций "
        << mub2::GetCongroupCodeMaskLength() << "\n\n";
    TConsoleTable table({{"ID", caRight}, {"код и наименование"}});
    const ril::TNDataStore& groups = *expense.ConGroup;
    std::vector<Int64> ids;
    for (Integer row = 0; row < groups.RowCount(); ++row)
        ids.push_back(groups.GetAsLong(row, groups.FieldIndexByName("ID")));
    // One id more than the largest, to show the caption given for a group that does not exist: ids
    // 2, 5 and 3 add 6, and an empty catalogue asks for 1. It has to be added after the loop has
    // collected all the ids.
    ids.push_back(ids.empty() ? 1
                              : *std::max_element(ids.begin(), ids.end()) + 1);  // one the catalogue lacks
    for (const Int64 id : ids) table.AddRow({rtl::IntToStr(id), expense.GetCongroupCaption(id)});
    table.Write(Out);
}

void WritePlanTerms(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    WriteHeading(Out, "Плановые периоды бюджета");
    Out << "  по виду, началу и номеру; у однолетнего бюджета остаётся только первый год.\n\n";
    TConsoleTable table({{"вид"}, {"номер", caRight}, {"начало"}, {"наименование"}});
    // The terms are printed in the order GetTerms gives them; nothing is sorted here.
    for (const mub2::TTermRec& term : expense.GetTerms()) {
        const String kind =
            rtl::VarToStr(expense.cds_TermKind_->Lookup("ID", Variant(term.Term_Kind), "CAPTION"));
        table.AddRow({rtl::IntToStr(term.Term_Kind) + " " + kind, rtl::IntToStr(term.Term),
                      rtl::FormatDateTime("dd.mm.yyyy", term.Start), term.Caption});
    }
    table.Write(Out);
}

void WriteColumns(THostSession& Session, const String& Provider, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    // The key is only printed, to show where the columns come from; GetProviderColumns and
    // GetTermColumns are asked by the provider's name.
    const String key = Session.Sys().GetProviderParams(Provider);
    WriteHeading(Out, "Колонки провайдера " + Provider);
    Out << "  из системного параметра «" << key << "»; по имени элемента, затем в порядке документа.\n\n";
    TConsoleTable fixed({{"поле"}, {"заголовок"}, {"вид"}, {"вычисляемая"}, {"мем. ордера"}, {"видна"}});
    for (const mub2::TProviderColumn& c : expense.GetProviderColumns(Provider))
        fixed.AddRow({c.FieldName, c.Caption, ColumnKindText(c.Kind), YesNo(c.Calculated),
                      YesNo(c.HasMemorderDocs), YesNo(c.DefVisible)});
    fixed.Write(Out);
    const mub2::TTermColumns templates = expense.GetTermColumns(Provider);
    // A provider without templates for plan terms ends here, without the second table and its
    // introduction.
    if (templates.empty()) return;
    // The text goes to the stream as it is, so %d and %s are printed literally and are not filled
    // in.
    Out << "\n  шаблоны колонок по плановым периодам (%d — номер периода, %s — его наименование):\n\n";
    TConsoleTable terms(
        {{"поле"}, {"заголовок"}, {"вид"}, {"вид периода", caRight}, {"мем. ордера"}, {"видна"}});
    for (const mub2::TProviderColumn& c : templates)
        terms.AddRow({c.FieldName, c.Caption, ColumnKindText(c.Kind), rtl::IntToStr(c.Term_Kind),
                      YesNo(c.HasMemorderDocs), YesNo(c.DefVisible)});
    terms.Write(Out);
}

// ---- Budget lines ----

const char* const cLineCodes[] = {"KFSR_CODE",  "KCSR_CODE", "KVR_CODE", "KESR_CODE",
                                  "KADMR_CODE", "KDF_CODE",  "KDE_CODE", "KDR_CODE"};

// The budget lines of an estimate as the lines tree reads them: a cached store of the provider
// BUDGETLINE with the parameter ESTIMATE_ID and the fields of a line key.
std::unique_ptr<ril::TNDataStore> LinesStore() {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("st_EstimateLines");
    sor::SetupCachedStore(*store, "BUDGETLINE");
    // The parameter is only declared here; the last part of WriteBudgetLinesTree gives it a value
    // before it opens a data set on the store.
    store->Params().Add("ESTIMATE_ID", ril::ndtLargeInt);
    for (const char* field : {"ESTIMATE_ID", "RECIPIENT_ID", "PURPOSEFULGRANT_ID"})
        store->AddFieldDef(field, ril::ndtLargeInt);
    // Codes are kept as strings, so leading zeros, as in "0104", survive.
    for (const char* field : cLineCodes) store->AddFieldDef(field, ril::ndtString, 20);
    return store;
}

std::vector<String> Codes(const mub2::TExpBudgetLine& Line) {
    // The order has to be that of cLineCodes, because KeyPairs joins names and codes by index.
    // BringFlags, AddLineRows and the lookups pass or show them by position as well: index 0 is
    // KFSR_CODE, 3 is KESR_CODE, 7 is KDR_CODE.
    return {Line.Kfsr_code(),  Line.Kcsr_code(), Line.Kvr_code(), Line.Kesr_code(),
            Line.Kadmr_code(), Line.Kdf_code(),  Line.Kde_code(), Line.Kdr_code()};
}

// The line's key as the pairs of a check (estimate and codes).
std::unique_ptr<rtl::TStringList> KeyPairs(const mub2::TExpBudgetLine& Line) {
    auto pairs = std::make_unique<rtl::TStringList>();
    pairs->Add("ESTIMATE_ID=" + rtl::IntToStr(Line.Estimate_id()));
    const std::vector<String> codes = Codes(Line);
    // An empty code still gives a pair, such as "KDF_CODE=", so the list has the estimate and all
    // eight codes for each line.
    for (std::size_t i = 0; i < codes.size(); ++i) pairs->Add(String(cLineCodes[i]) + "=" + codes[i]);
    return pairs;
}

Integer BringFlags(const mub2::TExpBudgetLine& Line) {
    const std::vector<String> c = Codes(Line);
    // The recipient and the grant are part of this key, unlike in KeyPairs, which holds only the
    // estimate and the codes.
    return mub2::getBringLimAss(Line.Estimate_id(), Line.Recipient_id(), c[0], c[1], c[2], c[3], c[4], c[5],
                                c[6], c[7], 0, Line.Purposefulgrant_id());
}

void AddLineRows(TConsoleTable& Table, const mub2::TExpLineList& Lines, Integer Depth) {
    for (const mub2::TExpBudgetLine* line : Lines) {
        const std::vector<String> c = Codes(*line);
        // Both flags come from one answer, so the check is asked once for a line and not once for
        // each column.
        const Integer flags = BringFlags(*line);
        // Only the first column is set in by the depth. The list made by KeyPairs is a temporary
        // that lives until the end of this whole statement, so the reference given to
        // CanDisableLim stays valid during the call.
        Table.AddRow({String(static_cast<std::size_t>(Depth) * 2, ' ') + c[0], c[1], c[2], c[3], c[4],
                      c[5] + " " + c[6] + " " + c[7], IdText(line->Recipient_id()),
                      IdText(line->Purposefulgrant_id()), YesNo(mub2::HasLimFlag(flags)),
                      YesNo(mub2::HasAssFlag(flags)), YesNo(mub2::CanDisableLim(*KeyPairs(*line)))});
        // The children follow their parent directly, one level deeper, so the table reads as a
        // tree from top to bottom.
        AddLineRows(Table, line->Children(), Depth + 1);
    }
}

// The first five codes of a key (the classification a user reads first).
String KbkText(const std::vector<String>& Codes) {
    // The list must hold at least five codes; those made by Codes hold eight.
    return Codes[0] + " " + Codes[1] + " " + Codes[2] + " " + Codes[3] + " " + Codes[4];
}

}  // namespace

void WriteBudgetsAndEstimates(THostSession& Session, std::ostream& Out) {
    WriteBudget(Session, Out);
    WriteEstimateTree(Session, Out);
    WriteFinancingRoute(Session, Out);
    WriteOrganisationEstimates(Session, Out);
    WriteContractGroups(Session, Out);
    WritePlanTerms(Session, Out);
    WriteColumns(Session, "BUDGETLINE", Out);
    WriteColumns(Session, "EXPASSIGNMENT", Out);
}

void WriteBudgetLinesTree(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    const Int64 budget = Session.Sys().CurBudgetID();
    // All the trees are given this one store, so it is declared before them and destroyed after
    // them.
    const std::unique_ptr<ril::TNDataStore> store = LinesStore();
    // Points into a tree and owns nothing; it is valid as long as trees keeps the tree it came
    // from.
    const mub2::TExpBudgetLine* example = nullptr;
    std::vector<std::unique_ptr<mub2::TExpLinesTree>> trees;
    for (const auto& [estimate, depth] : EstimateTree(expense, budget)) {
        auto tree = std::make_unique<mub2::TExpLinesTree>(store.get(), estimate, -1);
        // An estimate without lines prints nothing, and its tree is dropped at once, so trees
        // holds only trees with lines.
        if (tree->Count() == 0) continue;
        WriteHeading(Out, "Дерево бюджетных строк бланка " + rtl::IntToStr(estimate));
        WriteParagraph(
            Out, expense.GetEstimateCaption(estimate) + "; строк: " + rtl::IntToStr(tree->Count()) +
                     ", код цели по умолчанию: " + rtl::IntToStr(tree->DefaultPurposefulGrantID()) + ".");
        WriteParagraph(
            Out,
            "Строка стоит под строкой, что её покрывает. Доведены ли до строки лимиты и ассигнования "
            "и можно ли снять её лимиты, говорит сервер.",
            true);
        TConsoleTable table({{"КФСР"},
                             {"КЦСР"},
                             {"КВР"},
                             {"КОСГУ"},
                             {"КВСР"},
                             {"КДФ КДЭ КДР"},
                             {"получ.", caRight},
                             {"цель", caRight},
                             {"лимиты"},
                             {"ассигн."},
                             {"снять лим."}});
        AddLineRows(table, tree->Lines(), 0);
        table.Write(Out);
        // Only the first tree with lines sets the example, so it belongs to trees.front(). Moving
        // the unique_ptr below does not move the tree itself, and the pointer stays good.
        if (!example) example = tree->Lines()[0];
        trees.push_back(std::move(tree));
    }
    // With no example trees is empty as well, and the front() below would have nothing to refer
    // to.
    if (!example) return;

    // Keys asked of the tree of the first estimate with lines.
    mub2::TExpLinesTree& tree = *trees.front();
    const std::vector<String> own = Codes(*example);
    std::vector<String> other = own;
    // Only the KESR code (index 3) differs from the line's own key, so this lookup asks which line
    // covers a key that departs from it in that one code.
    other[3] = "999";
    const struct {
        String What;
        Int64 Recipient;
        std::vector<String> Codes;
    } keys[] = {
        {"ключ строки", 0, own},
        {"тот же ключ с получателем", expense.GetEstimateOrg(example->Estimate_id()), own},
        {"ключ с другим КОСГУ", 0, other},
    };
    WriteHeading(Out, "Строка бланка " + rtl::IntToStr(example->Estimate_id()) + ", что покрывает ключ");
    TConsoleTable upper(
        {{"ключ"}, {"получ.", caRight}, {"КОСГУ"}, {"покрывающая строка"}, {"её получ.", caRight}});
    for (const auto& k : keys) {
        const std::vector<String>& c = k.Codes;
        // The result may be null when no line covers the key; the row then says "нет" and leaves
        // the recipient empty. The line belongs to the tree and is only read here.
        const mub2::TExpBudgetLine* line = tree.GetUpperLineByCodes(
            example->Estimate_id(), k.Recipient, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], 0);
        upper.AddRow({k.What, IdText(k.Recipient), c[3], line ? KbkText(Codes(*line)) : String("нет"),
                      line ? IdText(line->Recipient_id()) : String()});
    }
    upper.Write(Out);

    // The same check asked in its other forms, of the first line of the first tree.
    ril::TNDataSet lines;
    lines.SetDataStore(store.get());
    // The trees used the same store for other estimates, so the parameter is set to the example's
    // estimate, and before Open, which has to see it.
    store->Params().ParamByName("ESTIMATE_ID").SetAsInt64(example->Estimate_id());
    lines.Open();
    const xml::TXMLDocument doc;
    const xml::TXMLElement row = doc.CreateElement("LINE");
    // The row is found by the data set's current row id; if there is none (a negative id), row 0
    // is taken.
    store->GetXMLRow(lines.GetRowID() >= 0 ? store->IndexOfRowID(lines.GetRowID()) : 0, row);
    row.RemoveAttribute("PURPOSEFULGRANT_ID");  // empty: the element form sends the default grant
    const Integer byKey = BringFlags(*example);
    // This form reads the key's values from the data set, so lines has to be still open and on its
    // row; it is closed only after the checks.
    const Integer byProfile = mub2::getBringLimAss({"#EXPENSE_LINE"}, &lines, "0");
    const Integer byElement = mub2::getBringLimAss(row);
    mub2::CloseNDataSet(&lines);
    WriteHeading(Out, "Проверки строки бланка " + rtl::IntToStr(example->Estimate_id()) + " в разных формах");
    TConsoleTable forms({{"форма"}, {"лимиты"}, {"ассигнования"}});
    forms.AddRow({"ключ строки", YesNo(mub2::HasLimFlag(byKey)), YesNo(mub2::HasAssFlag(byKey))});
    forms.AddRow({"ключ профиля EXPENSE_LINE", YesNo(mub2::HasLimFlag(byProfile)),
                  YesNo(mub2::HasAssFlag(byProfile))});
    forms.AddRow({"строка как XML", YesNo(mub2::HasLimFlag(byElement)), YesNo(mub2::HasAssFlag(byElement))});
    forms.Write(Out);
    Out << "  бюджет " << budget
        << " утверждён (BUDGLOG check_budget_voted): " << YesNo(mub2::IsBudgetCommited(budget)) << '\n';
}

}  // namespace mub2host
