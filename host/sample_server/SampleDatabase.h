// The sample server's database: one SQLite connection, statements with bound values, transactions,
// and the error the server answers with.
//
// Values reach SQL only as bound values: a statement's text is the server's own, and what comes
// from a request is given to Bind. Identifiers (tables, columns) that a request names are checked
// against the database's own catalogue before they are written into a statement (QuoteIdent).
//
// Errors: every SQLite failure raises ESampleServerError with the code seDatabase, SQLite's result
// code (SqliteCode) and a message that says what failed as a person reads it ("база данных занята
// другим процессом, повторите позже", "повреждена", "не является базой данных SQLite", "ошибка
// ввода-вывода", ...) followed by SQLite's own text; the server answers it as an error answer.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace sample {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

// The codes of the sample server's own error answers. They lie apart from the numbered errors the
// package has handlers for.
enum TSampleErrorCode : Integer {
    seMalformedRequest = 9001,  // the request is no XML, or its content is not what its action takes
    seUnknownRequest = 9002,    // no handler for the element and action
    seUnknownProvider = 9003,   // a fetch names a provider the server does not have
    seBadParameter = 9004,      // a parameter the provider does not know, or a value of the wrong type
    seUnknownField = 9005,      // a fetch asks for a field the provider does not have
    seBadData = 9006,           // the data cannot be given as asked (a row it names is not there)
    seDatabase = 9007,          // the database failed
    seInternal = 9008,          // any other failure while a request was served
};

// A failure that the server answers with <ERROR code=".." message=".."/>.
class ESampleServerError : public rtl::Exception {
public:
    ESampleServerError(Integer Code, String Message, Integer SqliteCode = SQLITE_OK)
        : rtl::Exception(std::move(Message)), FCode(Code), FSqliteCode(SqliteCode) {}
    Integer Code() const noexcept { return FCode; }
    // The extended SQLite result code of a database failure; SQLITE_OK for the server's own errors.
    Integer SqliteCode() const noexcept { return FSqliteCode; }
    // The primary result code (SQLITE_BUSY, SQLITE_CORRUPT, ...).
    Integer SqlitePrimaryCode() const noexcept { return FSqliteCode & 0xFF; }

private:
    Integer FCode;
    Integer FSqliteCode;
};

// What a SQLite result code means to the person who reads the message, then SQLite's own text in
// parentheses; SQLite's text alone for a code without a reading of its own.
String DescribeSqliteError(Integer SqliteCode, const String& SqliteMessage);

class TSampleDatabase;

// A prepared statement. Parameters are named (":NAME") or numbered ("?"); a name the statement
// does not use is passed over by the named binders (the caller decides what a statement needs).
class TSqlStatement {
public:
    TSqlStatement(TSampleDatabase& Database, const String& Sql);
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;

    // Position of the named parameter (":NAME"), 0 when the statement has none of that name.
    Integer ParamIndex(const String& Name) const;
    void BindNull(Integer Index);
    void BindInt64(Integer Index, Int64 Value);
    void BindText(Integer Index, const String& Value);
    void BindBlob(Integer Index, const String& Bytes);
    // By name; nothing when the statement has no such parameter.
    void BindNull(const String& Name);
    void BindInt64(const String& Name, Int64 Value);
    void BindText(const String& Name, const String& Value);

    // Runs to the next row: True with a row, False when done.
    bool Step();
    // Runs a statement that gives no rows (or whose rows are not wanted) to its end.
    void Execute();
    // Back to the start, bindings kept.
    void Reset();

    Integer ColumnCount() const;
    String ColumnName(Integer Column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    Integer ColumnType(Integer Column) const;
    bool ColumnIsNull(Integer Column) const { return ColumnType(Column) == SQLITE_NULL; }
    Int64 ColumnInt64(Integer Column) const;
    double ColumnDouble(Integer Column) const;
    // Text (and the bytes of a blob); empty for Null.
    String ColumnText(Integer Column) const;

private:
    TSampleDatabase& FDatabase;
    sqlite3_stmt* FStmt = nullptr;
};

class TSampleDatabase {
public:
    // Opens an existing database file (read and write); ESampleServerError when it cannot.
    // ACreate: the file is made when missing. BusyTimeoutMs: how long a statement waits for another
    // connection's lock before it fails as busy.
    TSampleDatabase(const String& Path, bool ACreate, Integer BusyTimeoutMs = cDefaultBusyTimeoutMs);

    // Another process using the same file (a second host) holds its lock for the length of one
    // request; a statement waits that long for it rather than fail at once.
    static constexpr Integer cDefaultBusyTimeoutMs = 5000;
    ~TSampleDatabase();
    TSampleDatabase(const TSampleDatabase&) = delete;
    TSampleDatabase& operator=(const TSampleDatabase&) = delete;

    const String& Path() const { return FPath; }
    sqlite3* Handle() const { return FDB; }

    // Runs SQL text of one or more statements without parameters (the server's own scripts).
    void ExecScript(const String& Sql);
    Int64 LastInsertRowID() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    Integer Changes() const;
    // True when the table or view exists.
    bool HasRelation(const String& Name);
    // The column names of a table or view, in their order; empty when there is none of that name.
    std::vector<String> Columns(const String& Relation);

    // Raises the database's last error as ESampleServerError (seDatabase): What, the file, and
    // DescribeSqliteError of the error.
    [[noreturn]] void RaiseError(const String& What) const;

private:
    String FPath;
    sqlite3* FDB = nullptr;
};

// A transaction: begun on construction (BEGIN IMMEDIATE), rolled back on destruction unless
// committed. The rollback of a destructor swallows its own failure (SQLite then rolls back by
// itself when the connection closes).
class TSqlTransaction {
public:
    explicit TSqlTransaction(TSampleDatabase& Database);
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;
    void Commit();

private:
    TSampleDatabase& FDatabase;
    bool FDone = false;
};

// The identifier in double quotes, inner double quotes doubled.
String QuoteIdent(const String& Name);

}  // namespace sample
