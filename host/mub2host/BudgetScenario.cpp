#include "mub2host/BudgetScenario.h"

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>

#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/core/PlanTermsAndColumns.h"
#include "mub2host/Console.h"
#include "rilpack/NDataStore.h"
#include "rilpack/Utils.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"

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
    for (const Integer row : store.FindRows("BUDGET_ID", {Variant(Budget)}))
        ids.push_back(store.GetAsLong(row, idField));
    std::sort(ids.begin(), ids.end());
    std::multimap<Int64, Int64> children;
    std::vector<Int64> roots;
    for (const Int64 id : ids) {
        const Int64 parent = Expense.GetEstimateParent(id);
        if (parent != -1 && std::find(ids.begin(), ids.end(), parent) != ids.end())
            children.emplace(parent, id);
        else
            roots.push_back(id);
    }
    std::vector<std::pair<Int64, Integer>> tree;
    std::function<void(Int64, Integer)> add = [&](Int64 Id, Integer Depth) {
        tree.emplace_back(Id, Depth);
        const auto [from, to] = children.equal_range(Id);
        for (auto it = from; it != to; ++it) add(it->second, Depth + 1);
    };
    for (const Int64 root : roots) add(root, 0);
    return tree;
}

String KindText(mub2::TExpenseDM& Expense, const String& Kind) {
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
        default:
            return "обычная";
    }
}

void WriteBudget(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    const Int64 budget = Session.Sys().CurBudgetID();
    const Int64 body = expense.GetFOOrgID(budget);
    String bodyEstimates;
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
    table.AddRow({"период лимитов на год", rtl::IntToStr(expense.GetSysYearLimPeriod())});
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
    if (tree.empty()) return;
    // The deepest estimate: the route climbs from it.
    Int64 root = tree.front().first;
    Integer deepest = -1;
    for (const auto& [id, depth] : tree) {
        if (depth > deepest) {
            deepest = depth;
            root = id;
        }
    }
    ril::TNDataStore route;
    route.SetName("st_FinRoute");
    route.AddFieldDef("LINE_NUMBER", ril::ndtLargeInt);
    route.AddFieldDef("ESTIMATE_ID", ril::ndtLargeInt);
    route.Open();

    WriteHeading(Out, "Маршрут финансирования бланка " + rtl::IntToStr(root));
    Out << "  каждый шаг — GetNextFinRouteEstimate над строками маршрута, собранными до него.\n\n";
    TConsoleTable table({{"шаг", caRight}, {"бланк", caRight}, {"наименование"}});
    Int64 next = -1;
    for (Integer step = 1; expense.GetNextFinRouteEstimate(next, &route, root) && next > 0; ++step) {
        table.AddRow({rtl::IntToStr(step), rtl::IntToStr(next), expense.GetEstimateCaption(next)});
        route.AddRow({Variant(Int64(step)), Variant(next)});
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
        if (org > 0 && std::find(orgs.begin(), orgs.end(), org) == orgs.end()) orgs.push_back(org);
    }
    std::sort(orgs.begin(), orgs.end());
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
    const String key = Session.Sys().GetProviderParams(Provider);
    WriteHeading(Out, "Колонки провайдера " + Provider);
    Out << "  из системного параметра «" << key << "»; по имени элемента, затем в порядке документа.\n\n";
    TConsoleTable fixed({{"поле"}, {"заголовок"}, {"вид"}, {"вычисляемая"}, {"мем. ордера"}, {"видна"}});
    for (const mub2::TProviderColumn& c : expense.GetProviderColumns(Provider))
        fixed.AddRow({c.FieldName, c.Caption, ColumnKindText(c.Kind), YesNo(c.Calculated),
                      YesNo(c.HasMemorderDocs), YesNo(c.DefVisible)});
    fixed.Write(Out);
    const mub2::TTermColumns templates = expense.GetTermColumns(Provider);
    if (templates.empty()) return;
    Out << "\n  шаблоны колонок по плановым периодам (%d — номер периода, %s — его наименование):\n\n";
    TConsoleTable terms(
        {{"поле"}, {"заголовок"}, {"вид"}, {"вид периода", caRight}, {"мем. ордера"}, {"видна"}});
    for (const mub2::TProviderColumn& c : templates)
        terms.AddRow({c.FieldName, c.Caption, ColumnKindText(c.Kind), rtl::IntToStr(c.Term_Kind),
                      YesNo(c.HasMemorderDocs), YesNo(c.DefVisible)});
    terms.Write(Out);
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

}  // namespace mub2host
