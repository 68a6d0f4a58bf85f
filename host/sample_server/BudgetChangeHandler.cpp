/*
 * Applies the change documents of a TASK request to the budget line tables and answers with the
 * records made for them. ChangeDocLines walks the documents, ApplyDocument checks each header and
 * has ReadLine turn every line element into a TChangeLine, which is then found by ID or key, made,
 * changed or removed. A failure is thrown as ESampleServerError at the point where it is noticed,
 * when earlier lines may already be written, so the work depends on the transaction around the
 * task to undo them.
 */
#include "sample_server/BudgetChangeHandler.h"

#include <algorithm>

#include "rilpack/Utils.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"
#include "sample_server/BudgetEditorProviders.h"
#include "sample_server/EchoText.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

constexpr const char* cQuarters[] = {"Q1", "Q2", "Q3", "Q4"};
constexpr Int64 cPlanChangeClass = 160;
constexpr Int64 cProgChangeClass = 164;

[[noreturn]] void Bad(const String& Message) {
    throw ESampleServerError(seBadParameter, Message);
}

// These fields are bound as integers. The other key fields are bound as text, so a code such as
// 0104 keeps its leading zero.
bool IsIntegerField(const String& Name) {
    return Name == "BUDGET_ID" || Name == "ESTIMATE_ID" || Name == "RECIPIENT_ID" ||
           Name == "PURPOSEFULGRANT_ID";
}

// Recipient and purposeful grant: 0 is none.
bool IsZeroNone(const String& Name) {
    return Name == "RECIPIENT_ID" || Name == "PURPOSEFULGRANT_ID";
}

Int64 IntegerOf(const String& Element, const String& Name, const String& Value) {
    Int64 v = 0;
    // Only digits and minus signs get as far as the conversion, so a sign prefix like "+" or a
    // space is refused here. A text such as "1-2" passes this test and is left to TryStrToInt64,
    // as is a number too large for 64 bits.
    const bool decimal = !Value.empty() && Value.find_first_not_of("-0123456789") == String::npos;
    if (!decimal || !rtl::TryStrToInt64(Value, v))
        Bad("Атрибут " + Name + " элемента " + Element + " должен быть целым числом, а не «" +
            EchoText(Value) + "»");
    return v;
}

rtl::Currency AmountOf(const String& Element, const String& Name, const String& Value) {
    rtl::Currency amount;
    if (!rtl::TryStrToCurr(Value, amount))
        Bad("Атрибут " + Name + " элемента " + Element + " должен быть суммой, а не «" + EchoText(Value) +
            "»");
    return amount;
}

// A stored text that is no amount counts as zero, so the first delta added to it becomes the
// amount.
rtl::Currency StoredAmount(const String& Text) {
    return rtl::StrToCurrDef(Text, rtl::Currency());
}

// One line of a change document, read from its element.
struct TChangeLine {
    std::vector<std::pair<String, String>> Key;  // field, value (empty: none)
    bool Inserted = false;
    bool Deleted = false;
    Int64 LineID = 0;                                      // BUDGETLINE_ID, 0 when not given
    std::vector<std::pair<String, rtl::Currency>> Deltas;  // amount column, delta
};

TChangeLine ReadLine(const xml::TXMLElement& Line, const String& Budget, bool Plan, Int64 Term) {
    const String element = Line.TagName();
    TChangeLine line;
    const std::vector<String>& fields = ExpenseLineFields();
    bool hasBudget = false;
    for (const xml::TXMLAttribute& a : Line.Attributes()) {
        if (a.Name == "BUDGET_ID" || std::find(fields.begin(), fields.end(), a.Name) != fields.end()) {
            // Called for its check alone: the key keeps the text, and Bind converts it later
            // without a check of its own. An empty value is let through because it means none.
            if (IsIntegerField(a.Name) && !a.Value.empty()) IntegerOf(element, a.Name, a.Value);
            line.Key.emplace_back(a.Name, a.Value);
            hasBudget = hasBudget || a.Name == "BUDGET_ID";
        } else if (a.Name == "inserted") {
            // Only the exact text "True" sets the mark; "true" or "1" leaves it off without an
            // error.
            line.Inserted = a.Value == "True";
        } else if (a.Name == "deleted") {
            line.Deleted = a.Value == "True";
        } else if (!Plan && a.Name == "BUDGETLINE_ID") {
            line.LineID = IntegerOf(element, a.Name, a.Value);
        } else if (!Plan && a.Name == "BUDGCARRY_ID") {
            IntegerOf(element, a.Name, a.Value);
        } else if (Plan && std::any_of(std::begin(cQuarters), std::end(cQuarters),
                                       [&](const char* q) { return a.Name == String(q) + "_DELTA"; })) {
            // The first two characters name the quarter, so Q1_DELTA is kept as a delta for the
            // column Q1_AMT.
            line.Deltas.emplace_back(a.Name.substr(0, 2) + "_AMT", AmountOf(element, a.Name, a.Value));
        } else if (!Plan && a.Name == "DELTA_AMT" + rtl::IntToStr(Term)) {
            // Only the column of the document's own term is taken: with TERM 2, DELTA_AMT2 is read
            // and DELTA_AMT1 ends in the error below.
            line.Deltas.emplace_back("PLAN_AMT", AmountOf(element, a.Name, a.Value));
        } else {
            throw ESampleServerError(seMalformedRequest, "Сервер примера не знает атрибута " +
                                                             EchoText(a.Name) + " строки " + element);
        }
    }
    // Without a budget in the key, FindLine would search the lines of all budgets.
    if (!hasBudget) line.Key.insert(line.Key.begin(), {"BUDGET_ID", Budget});
    return line;
}

void Bind(TSqlStatement& Statement, const String& Name, const String& Value) {
    const String& param = Name;
    // Emptiness is tested first, since an empty text of an integer field cannot be converted. The
    // NULL bound here is what the IS comparison in FindLine matches against empty columns.
    if (Value.empty())
        Statement.BindNull(param);
    else if (IsIntegerField(Name))
        Statement.BindInt64(param, rtl::StrToInt64(Value));
    else
        Statement.BindText(param, Value);
}

// The ID of the line of that key, 0 when there is none.
Int64 FindLine(TSampleDatabase& Database, const TChangeLine& Line) {
    // Only the fields the element carries are compared. If several lines agree on them, the one
    // with the lowest ID is taken.
    String where;
    for (const auto& [name, value] : Line.Key) {
        // IS matches NULL with NULL, which = would not. For a recipient or grant, COALESCE also
        // makes 0 and NULL equal, so RECIPIENT_ID="0" finds a line stored with NULL and the
        // reverse. The names written into the SQL are those ReadLine accepted; the values are
        // bound.
        const String column = QuoteIdent(name);
        where += (where.empty() ? "" : " AND ") +
                 (IsZeroNone(name) ? "COALESCE(" + column + ", 0) = COALESCE(:" + name + ", 0)"
                                   : column + " IS :" + name);
    }
    TSqlStatement find(Database,
                       "SELECT \"ID\" FROM \"BUDGETLINE\" WHERE " + where + " ORDER BY \"ID\" LIMIT 1");
    for (const auto& [name, value] : Line.Key) Bind(find, name, value);
    return find.Step() ? find.ColumnInt64(0) : 0;
}

bool LineExists(TSampleDatabase& Database, Int64 LineID) {
    TSqlStatement find(Database, "SELECT 1 FROM \"BUDGETLINE\" WHERE \"ID\" = :ID");
    find.BindInt64("ID", LineID);
    return find.Step();
}

// Makes a line from its key fields alone. The amounts are added afterwards by the same delta steps
// that change an existing line.
Int64 InsertLine(TSampleDatabase& Database, const TChangeLine& Line) {
    String columns;
    String values;
    for (const auto& [name, value] : Line.Key) {
        columns += (columns.empty() ? "" : ", ") + QuoteIdent(name);
        // The colon belongs to each parameter name: BUDGET_ID and KFSR_CODE give ":BUDGET_ID,
        // :KFSR_CODE", in the same order as the columns.
        values += (values.empty() ? ":" : ", :") + name;
    }
    TSqlStatement insert(Database, "INSERT INTO \"BUDGETLINE\" (" + columns + ") VALUES (" + values + ")");
    for (const auto& [name, value] : Line.Key) Bind(insert, name, value);
    try {
        insert.Execute();
    } catch (const ESampleServerError& e) {
        // A database refusal, such as a broken constraint, is reported as a bad parameter of the
        // request.
        Bad("Строку росписи нельзя создать: " + e.Message());
    }
    return Database.LastInsertRowID();
}

// Reads the amount, adds the delta in rtl::Currency and writes the sum back as text: a stored 100
// and a delta of -30 leave 70. VERSION rises with every call, so a line with deltas for two
// quarters goes up by two.
void AddToQuarter(TSampleDatabase& Database, Int64 LineID, const String& Column, rtl::Currency Delta) {
    TSqlStatement read(Database, "SELECT " + QuoteIdent(Column) + " FROM \"BUDGETLINE\" WHERE \"ID\" = :ID");
    read.BindInt64("ID", LineID);
    const rtl::Currency now = read.Step() ? StoredAmount(read.ColumnText(0)) : rtl::Currency();
    TSqlStatement write(Database, "UPDATE \"BUDGETLINE\" SET " + QuoteIdent(Column) +
                                      " = :AMOUNT, \"VERSION\" = \"VERSION\" + 1 WHERE \"ID\" = :ID");
    write.BindText("AMOUNT", rtl::CurrToStr(now + Delta));
    write.BindInt64("ID", LineID);
    write.Execute();
}

// Adds the delta to the line's amount for one term, starting from zero when the term has no row
// yet. The sum is complete before the write, so on a conflict the old amount is replaced, not
// added to: 10 stored and a delta of 5 write 15. The upsert needs a unique key over BUDGETLINE_ID
// and TERM.
void AddToTerm(TSampleDatabase& Database, Int64 LineID, Int64 Term, rtl::Currency Delta) {
    TSqlStatement read(Database,
                       "SELECT \"PLAN_AMT\" FROM \"BUDGETLINE_TERMAMOUNT\" WHERE \"BUDGETLINE_ID\" = :ID "
                       "AND \"TERM\" = :TERM");
    read.BindInt64("ID", LineID);
    read.BindInt64("TERM", Term);
    const rtl::Currency now = read.Step() ? StoredAmount(read.ColumnText(0)) : rtl::Currency();
    TSqlStatement write(Database,
                        "INSERT INTO \"BUDGETLINE_TERMAMOUNT\" (\"BUDGETLINE_ID\", \"TERM\", \"PLAN_AMT\") "
                        "VALUES (:ID, :TERM, :AMOUNT) ON CONFLICT (\"BUDGETLINE_ID\", \"TERM\") DO UPDATE "
                        "SET \"PLAN_AMT\" = excluded.\"PLAN_AMT\"");
    write.BindInt64("ID", LineID);
    write.BindInt64("TERM", Term);
    write.BindText("AMOUNT", rtl::CurrToStr(now + Delta));
    write.Execute();
}

// Removes the line unless documents stand behind it (BUDGETLINE_DOCUMENT); such a line keeps its
// place with the amounts its deltas left.
void DeleteLine(TSampleDatabase& Database, Int64 LineID) {
    TSqlStatement documents(Database, "SELECT 1 FROM \"BUDGETLINE_DOCUMENT\" WHERE \"BUDGETLINE_ID\" = :ID");
    documents.BindInt64("ID", LineID);
    if (documents.Step()) return;
    // The term amounts go first because they refer to the line by its ID; the other order would
    // leave them pointing at a missing line.
    for (const char* sql : {"DELETE FROM \"BUDGETLINE_TERMAMOUNT\" WHERE \"BUDGETLINE_ID\" = :ID",
                            "DELETE FROM \"BUDGETLINE\" WHERE \"ID\" = :ID"}) {
        TSqlStatement statement(Database, sql);
        statement.BindInt64("ID", LineID);
        statement.Execute();
    }
}

// Writes the key for the error message, for example "BUDGET_ID=1, KFSR_CODE=0104". A field without
// a value appears as "KVR_CODE=".
String KeyText(const TChangeLine& Line) {
    String text;
    for (const auto& [name, value] : Line.Key) text += (text.empty() ? "" : ", ") + name + "=" + value;
    return EchoText(text);
}

// Applies one change document; answers how many lines it changed.
Integer ApplyDocument(const xml::TXMLElement& Document, TSampleDatabase& Database, bool Plan) {
    const String name = Document.TagName();
    // The action, budget, date and term are all checked before the first line is touched.
    if (ril::GetStrAttr(Document, "action") != "change_doc_lines")
        throw ESampleServerError(
            seUnknownRequest,
            "Неизвестное действие «" + EchoText(ril::GetStrAttr(Document, "action")) + "» " + name);
    const String budget = ril::GetStrAttr(Document, "BUDGET_ID");
    IntegerOf(name, "BUDGET_ID", budget);
    rtl::TDateTime date = 0;
    // The parsed date serves only as a check; ChangeDocLines records the text as it was sent.
    if (!ril::TryNStringToDateTime(ril::GetStrAttr(Document, "CHANGE_DATE"), date))
        Bad("Атрибут CHANGE_DATE элемента " + name + " должен быть датой, а не «" +
            EchoText(ril::GetStrAttr(Document, "CHANGE_DATE")) + "»");
    const Int64 term = Plan ? 0 : IntegerOf(name, "TERM", ril::GetStrAttr(Document, "TERM"));
    const String lineName = Plan ? cExpBudgetPlanLine : cExpBudgetProgLine;
    Integer changed = 0;
    for (const xml::TXMLElement& container : Document.ChildElements()) {
        if (container.TagName() != lineName)
            throw ESampleServerError(seMalformedRequest, "Сервер примера не ждёт элемента " +
                                                             EchoText(container.TagName()) + " в " + name);
        // The container and the lines inside it share one tag name, so only the nesting depth
        // tells them apart.
        for (const xml::TXMLElement& element : container.ChildElements()) {
            if (element.TagName() != lineName)
                throw ESampleServerError(
                    seMalformedRequest,
                    "Сервер примера не ждёт элемента " + EchoText(element.TagName()) + " в " + lineName);
            const TChangeLine line = ReadLine(element, budget, Plan, term);
            // A positive BUDGETLINE_ID takes precedence over the key. If no line has that ID,
            // there is no second search by key: the line counts as missing and is refused, skipped
            // if deleted, or made anew if inserted.
            Int64 id = line.LineID > 0 ? (LineExists(Database, line.LineID) ? line.LineID : 0)
                                       : FindLine(Database, line);
            // Tested before the inserted mark, so an element with both marks is treated as
            // deleted.
            if (line.Deleted) {
                if (id != 0) {
                    // The deltas come before the removal because DeleteLine may keep the line,
                    // which must then hold the changed amounts. For forecasts no delta is applied
                    // here.
                    for (const auto& [column, delta] : line.Deltas)
                        if (Plan) AddToQuarter(Database, id, column, delta);
                    DeleteLine(Database, id);
                }
                // Counted even when no line was found, so the total is the number of line elements
                // handled, not of rows changed.
                ++changed;
                continue;
            }
            if (id == 0) {
                // An inserted line that already exists never gets here; it is not made twice but
                // receives the deltas like any other line.
                if (!line.Inserted) Bad("Строка росписи не найдена: " + KeyText(line));
                id = InsertLine(Database, line);
            }
            for (const auto& [column, delta] : line.Deltas) {
                if (Plan)
                    AddToQuarter(Database, id, column, delta);
                else
                    AddToTerm(Database, id, term, delta);
            }
            ++changed;
        }
    }
    return changed;
}

String ChangeDocLines(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    // Unknown attributes are refused before the database is touched.
    for (const xml::TXMLAttribute& a : Request.Attributes())
        if (a.Name != "changed_docs_in_res" && a.Name != "work_description_in_res")
            throw ESampleServerError(
                seMalformedRequest, "Сервер примера не знает атрибута " + EchoText(a.Name) + " задания TASK");
    xml::TXMLDocument answer;
    const xml::TXMLElement root = answer.AppendChild(answer.CreateElement("TASK"));
    const xml::TXMLElement docs = root.AppendElement("CHANGED_DOCS");
    Integer changed = 0;
    for (const xml::TXMLElement& document : Request.ChildElements()) {
        const String name = document.TagName();
        const bool plan = name == cExpBudgetPlanDoc;
        if (!plan && name != cExpBudgetProgDoc)
            throw ESampleServerError(seUnknownRequest, "Сервер примера не знает документа " + EchoText(name));
        changed += ApplyDocument(document, Database, plan);
        // Written after the document's lines, so that the last inserted row is this record when
        // its ID is read for DOC_ID below. InsertLine also inserts rows, and reading the ID after
        // one of those would give a budget line's.
        TSqlStatement record(Database,
                             "INSERT INTO \"BUDGETCHANGE_DOC\" (\"DOCUMENTCLASS_ID\", \"BUDGET_ID\", "
                             "\"CHANGE_DATE\") VALUES (:CLASS, :BUDGET, :DATE)");
        record.BindInt64("CLASS", plan ? cPlanChangeClass : cProgChangeClass);
        // Converted without a check, since ApplyDocument has already refused a BUDGET_ID that is
        // no integer.
        record.BindInt64("BUDGET", rtl::StrToInt64(ril::GetStrAttr(document, "BUDGET_ID")));
        record.BindText("DATE", ril::GetStrAttr(document, "CHANGE_DATE"));
        record.Execute();
        const xml::TXMLElement doc = docs.AppendElement("DOC");
        doc.SetAttribute("DOCUMENTCLASS_ID", rtl::IntToStr(plan ? cPlanChangeClass : cProgChangeClass));
        doc.SetAttribute("DOC_ID", rtl::IntToStr(Database.LastInsertRowID()));
        doc.SetAttribute("kind", "0");
    }
    // The presence of the attribute decides, not its value. The number covers all documents of the
    // task.
    if (Request.HasAttribute("work_description_in_res"))
        root.AppendElement("WORK_DESCRIPTION").SetText("Изменено строк росписи: " + rtl::IntToStr(changed));
    return answer.XML();
}

}  // namespace

void RegisterBudgetChangeHandler(TSampleServer& Server) {
    Server.RegisterHandler("TASK", "", ChangeDocLines);
}

}  // namespace sample
