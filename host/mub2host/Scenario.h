// The host's scenario: what a user sees of the package over the sample server, step by step, as
// tables in Russian (Console.h: within 100 columns, amounts grouped with two decimals, "—" for an
// empty value, a note where a rule gives a value a reader would not guess). Every step reads the
// package through its own routines and the loaded data modules of a started session; none changes
// the sample's data or the user's settings (the host is read-only: it runs with a read-only config
// folder). A step that finds the package answering other than it must (a request the server should
// refuse is answered) raises rtl::Exception saying so.
//
// The standard scenario (what `make demo` shows) runs the steps of StandardScenarioSteps in this
// order:
//   WriteSession          the database (built now or opened), the user, the budget, the fiscal year
//                         and the loaded data modules with their stores and rows;
//   WriteCodeTypes        the registered code types: name, label, caption, mask, positions, codes;
//   WriteFormattedCodes   a few codes of each type (the first, the middle and the last of its
//                         catalogue): the form the registry keeps, and the two forms FormatCode
//                         gives as the client parameter DisplayDotInCodes is on or off (the
//                         setting itself is only read);
//   WriteBudgetMasks      the budget-mask dictionary: letters, their characters, numeric or not,
//                         and the characters allowed anywhere in a code;
//   WriteSystemParameters a few system parameters as the server gives them, and what the system
//                         module makes of them (module switches, rights, access mode, domains);
//   WriteProfiles         the profile catalogue of the profile module: each profile with its
//                         client object, then its coordinates in profile order (order, name,
//                         field, caption, type, length);
//   WriteBudgetLines      a few lines of the current budget (the first, the first whose quarters
//                         differ, the middle and the last), fetched from the provider BUDGETLINE
//                         into a store as the package fetches its stores: each line's profile key
//                         (EXPENSE_LINE), the text the expense module's line lookuper shows for each
//                         coordinate, and the line that the EXPENSE_KBK key of the last one, read
//                         from that line as XML, locates (with a note on the 0-based row number
//                         LocateByKey answers). Reference coordinates show the captions of
//                         the host's reference objects: without a host kernel they are left out and
//                         the step says so;
//   WriteProfileShapedLines the same lines in a store whose coordinate fields the line profile
//                         gives before it opens (name, type, size), and in a data set the profile
//                         gives its data and display fields (kind, class, label, default), then
//                         the texts each field shows for the lines; reference fields as in
//                         WriteBudgetLines;
//   WriteGroupCodes       the code coordinates of the last line: code, parents from the top (with
//                         a note when a parent repeats), the trailing zero groups as dashes; then
//                         group-code inputs of a filter on a mask of three groups or more, each
//                         valid or with the error it raises;
//   WriteCalculatedAmounts the quarter amounts of the same lines, with their classification as a
//                         lookuper of the profile EXPENSE_KBK shows it, beside the year amount that
//                         an expression tree adds up from them, and the months of the year;
//   WriteBudgetChecks     masks of switched-off budget-control checks as the numbers of their
//                         checks, and the hint of one of them;
//   WriteBudgetsAndEstimates the budget, its estimates as a tree, a financing route, the estimates
//                         of its organisations, contract groups, plan terms and provider columns
//                         (BudgetScenario.h);
//   WriteBudgetLinesTree  the lines tree of each estimate with what the server's checks say of
//                         its lines, the lines that cover a few keys, and whether the budget has
//                         been voted (BudgetScenario.h);
//   WriteLinesGrid        a grid of document lines after the line profile is applied, with
//                         further and signature columns; a new line filled with the budget's
//                         defaults, as a record and as XML; the hints over its cells (GridScenario.h);
//   WriteExpenseLookups   KES directions and kinds, accounts and autonomous accounts, grant
//                         investments and industry codes, main accounts and default codes, and the
//                         clarification lists from the server and the fixed ones (GridScenario.h);
//   WriteLinesGrid        a grid of document lines after the line profile is applied, with
//                         further and signature columns; a new line filled with the budget's
//                         defaults, as a record and as XML; the hints over its cells (GridScenario.h);
//   WriteExpenseLookups   KES directions and kinds, accounts and autonomous accounts, grant
//                         investments and industry codes, main accounts and default codes, and the
//                         clarification lists from the server and the fixed ones (GridScenario.h);
//   WriteClientModule     the client module's grants, the default grant of each budget, receivers,
//                         currency, accounts and account actions (ClientScenario.h);
//   WriteGrantsPricesAndRequirements the grants of income codes and expense code pairs, the
//                         filling of a document's grant, goods prices, the tax-code and KPP
//                         requirements and further references (ClientScenario.h);
//   WriteOrganisations    the organisation module: an organisation, accounts, masks, banks,
//                         responsible persons and the module's requests (OrganisationScenario.h);
//   WriteFormattedText    a short formatted order in the rich-text frame: its runs, and the text
//                         as FORMATEDTEXT XML, plain XML, RTF and plain text (RTFScenario.h);
//   WriteTaxPeriods       typed tax periods and dates, valid and invalid (TaxPeriodScenario.h);
//   WriteChequeAndRespPersons a cheque, a debit card and the responsible persons filled on a new cash
//                         document in their frames (ChequeScenario.h);
//   WriteBudgetLineUtilities the widths of code columns, code-field labels and texts, account and
//                         estimate facts, and the code lines share (BudgetLineUtilsScenario.h);
//   WriteIncomeAndSourceModules the income module's split periods, patterns and debit accounts,
//                         and the classification texts of an income and a source line through the
//                         line lookupers (IncomeScenario.h);
//   WriteHostWindows      the openers of the host's budget windows on a console kernel of the step's
//                         own, call by call (HostWindowsScenario.h);
//   WriteReports          the common report settings, a report's field captions, and report command
//                         files handed to the report processor (ReportsScenario.h);
//   WriteServerErrors     requests the server must refuse (no XML, an unknown action, a fetch of
//                         an unknown provider), each with the error the package raises for it.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteSession(THostSession& Session, std::ostream& Out);
void WriteCodeTypes(THostSession& Session, std::ostream& Out);
void WriteFormattedCodes(THostSession& Session, std::ostream& Out);
void WriteBudgetMasks(THostSession& Session, std::ostream& Out);
void WriteSystemParameters(THostSession& Session, std::ostream& Out);
void WriteProfiles(THostSession& Session, std::ostream& Out);
void WriteBudgetLines(THostSession& Session, std::ostream& Out);
void WriteProfileShapedLines(THostSession& Session, std::ostream& Out);
void WriteGroupCodes(THostSession& Session, std::ostream& Out);
void WriteCalculatedAmounts(THostSession& Session, std::ostream& Out);
void WriteBudgetChecks(THostSession& Session, std::ostream& Out);
void WriteServerErrors(THostSession& Session, std::ostream& Out);

// The budget lines of the session's budget as the steps show them, fetched from the provider
// BUDGETLINE into a cached store: a field per coordinate of the line profile EXPENSE_LINE (a code as
// text of the coordinate's length, ids and switches as 64-bit integers), and the quarter amounts.
std::unique_ptr<ril::TNDataStore> FetchBudgetLines(THostSession& Session);

// A step of the standard scenario: its function, and what it shows as --help lists it.
struct TScenarioStep {
    void (*Run)(THostSession& Session, std::ostream& Out);
    const char* Shows;
};
// The steps above, in that order.
const std::vector<TScenarioStep>& StandardScenarioSteps();

// Every step of StandardScenarioSteps, in that order.
void RunStandardScenario(THostSession& Session, std::ostream& Out);

// Sends the request text through ril::Servintf and writes the answer indented. An error answer,
// or an answer that is no XML, passes to the caller as the ril::ENError the package raises.
void WriteRequest(THostSession& Session, const String& Request, std::ostream& Out);

}  // namespace mub2host
