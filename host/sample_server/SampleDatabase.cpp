/*
 * Wraps one SQLite connection, its prepared statements and its transactions, and turns SQLite's
 * result codes into exceptions with a readable message. Statements and transactions keep a
 * reference to the database, so they must be destroyed before it. Failures are described from the
 * connection's last error, which means RaiseError has to follow the failing call before any other
 * call on that connection.
 */
#include "sample_server/SampleDatabase.h"

#include <limits>

#include "rtl/SysUtils.h"

namespace sample {

namespace {

// SQLite keeps sizes in int; longer texts are refused rather than cut.
int SizeOf(const String& Value, TSampleDatabase& Database) {
    // Compared as std::size_t before the cast: 2147483647 bytes still pass, one more is refused.
    if (Value.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ESampleServerError(seBadParameter,
                                 "Слишком длинное значение параметра (" + Database.Path() + ")");
    return static_cast<int>(Value.size());
}

}  // namespace

String DescribeSqliteError(Integer SqliteCode, const String& SqliteMessage) {
    const char* meaning = nullptr;
    // An extended code carries its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517
    // (0x205), and masking leaves 5, SQLITE_BUSY.
    switch (SqliteCode & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            meaning = "база данных занята другим процессом, повторите позже";
            break;
        case SQLITE_CORRUPT:
            meaning = "база данных повреждена";
            break;
        case SQLITE_NOTADB:
            meaning = "файл не является базой данных SQLite";
            break;
        case SQLITE_IOERR:
            meaning = "ошибка ввода-вывода";
            break;
        case SQLITE_CANTOPEN:
            meaning = "файл не удаётся открыть";
            break;
        case SQLITE_READONLY:
            meaning = "база данных доступна только для чтения";
            break;
        case SQLITE_FULL:
            meaning = "на диске нет места";
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            meaning = "нет доступа к базе данных";
            break;
        case SQLITE_NOMEM:
            meaning = "не хватает памяти";
            break;
        default:
            break;
    }
    if (!meaning) return SqliteMessage;
    return SqliteMessage.empty() ? String(meaning) : String(meaning) + " (SQLite: " + SqliteMessage + ")";
}

// ---------------------------------------------------------------------------------------------
// TSqlStatement

TSqlStatement::TSqlStatement(TSampleDatabase& Database, const String& Sql) : FDatabase(Database) {
    // Only the first statement of the text is compiled; with no tail pointer given, anything after
    // it is ignored.
    if (sqlite3_prepare_v2(Database.Handle(), Sql.c_str(), static_cast<int>(Sql.size()), &FStmt, nullptr) !=
        SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the release happens here;
        // finalizing null does nothing.
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        Database.RaiseError("Ошибка запроса к базе данных примера");
    }
    // Blank text or a lone comment prepares successfully but yields no statement. Refusing it here
    // lets the other methods rely on FStmt being set.
    if (!FStmt) throw ESampleServerError(seDatabase, "Пустой запрос к базе данных примера");
}

TSqlStatement::~TSqlStatement() {
    sqlite3_finalize(FStmt);
}

Integer TSqlStatement::ParamIndex(const String& Name) const {
    return sqlite3_bind_parameter_index(FStmt, (":" + Name).c_str());
}

void TSqlStatement::BindNull(Integer Index) {
    if (sqlite3_bind_null(FStmt, Index) != SQLITE_OK) FDatabase.RaiseError("Ошибка параметра запроса");
}

void TSqlStatement::BindInt64(Integer Index, Int64 Value) {
    if (sqlite3_bind_int64(FStmt, Index, Value) != SQLITE_OK)
        FDatabase.RaiseError("Ошибка параметра запроса");
}

void TSqlStatement::BindText(Integer Index, const String& Value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the value may be a
    // temporary. An empty string is bound as empty text, not as NULL.
    if (sqlite3_bind_text(FStmt, Index, Value.data(), SizeOf(Value, FDatabase), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        FDatabase.RaiseError("Ошибка параметра запроса");
}

void TSqlStatement::BindBlob(Integer Index, const String& Bytes) {
    if (sqlite3_bind_blob(FStmt, Index, Bytes.data(), SizeOf(Bytes, FDatabase), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        FDatabase.RaiseError("Ошибка параметра запроса");
}

void TSqlStatement::BindNull(const String& Name) {
    // SQLite numbers parameters from 1, so 0 can stand for an absent name.
    if (const Integer i = ParamIndex(Name)) BindNull(i);
}

void TSqlStatement::BindInt64(const String& Name, Int64 Value) {
    if (const Integer i = ParamIndex(Name)) BindInt64(i, Value);
}

void TSqlStatement::BindText(const String& Name, const String& Value) {
    if (const Integer i = ParamIndex(Name)) BindText(i, Value);
}

bool TSqlStatement::Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    FDatabase.RaiseError("Ошибка базы данных примера");
}

void TSqlStatement::Execute() {
    while (Step()) {
    }
}

void TSqlStatement::Reset() {
    // The result is ignored because sqlite3_reset only repeats the failure of the last step, which
    // Step has already raised.
    sqlite3_reset(FStmt);
}

Integer TSqlStatement::ColumnCount() const {
    return sqlite3_column_count(FStmt);
}

String TSqlStatement::ColumnName(Integer Column) const {
    const char* name = sqlite3_column_name(FStmt, Column);
    return name ? String(name) : String();
}

Integer TSqlStatement::ColumnType(Integer Column) const {
    return sqlite3_column_type(FStmt, Column);
}

Int64 TSqlStatement::ColumnInt64(Integer Column) const {
    return sqlite3_column_int64(FStmt, Column);
}

double TSqlStatement::ColumnDouble(Integer Column) const {
    return sqlite3_column_double(FStmt, Column);
}

String TSqlStatement::ColumnText(Integer Column) const {
    // The type is read before sqlite3_column_text, which may convert the value, and the size after
    // it, since it must be that of the converted text: the integer 42 gives "42" and size 2.
    const void* data = ColumnType(Column) == SQLITE_BLOB
                           ? sqlite3_column_blob(FStmt, Column)
                           : static_cast<const void*>(sqlite3_column_text(FStmt, Column));
    const int size = sqlite3_column_bytes(FStmt, Column);
    if (!data || size <= 0) return String();
    return String(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// ---------------------------------------------------------------------------------------------
// TSampleDatabase

TSampleDatabase::TSampleDatabase(const String& Path, bool ACreate, Integer BusyTimeoutMs) : FPath(Path) {
    const int flags = SQLITE_OPEN_READWRITE | (ACreate ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(Path.c_str(), &FDB, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. The code and text are
        // read from it before it is closed, and it must be closed all the same.
        const int code = FDB ? sqlite3_extended_errcode(FDB) : rc;
        const String reason = FDB ? String(sqlite3_errmsg(FDB)) : String();
        sqlite3_close(FDB);
        FDB = nullptr;
        throw ESampleServerError(
            seDatabase,
            "Не удалось открыть базу данных примера «" + Path + "»: " + DescribeSqliteError(code, reason),
            code);
    }
    sqlite3_extended_result_codes(FDB, 1);
    sqlite3_busy_timeout(FDB, BusyTimeoutMs);
    // SQLite sets foreign key enforcement per connection, so it is switched on at each opening.
    ExecScript("PRAGMA foreign_keys = ON");
}

TSampleDatabase::~TSampleDatabase() {
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_close(FDB);
}

// Outside a transaction, the statements that ran before a failing one keep their effect.
void TSampleDatabase::ExecScript(const String& Sql) {
    char* message = nullptr;
    if (sqlite3_exec(FDB, Sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const String reason = message ? String(message) : String(sqlite3_errmsg(FDB));
        sqlite3_free(message);
        const int code = sqlite3_extended_errcode(FDB);
        throw ESampleServerError(
            seDatabase, "Ошибка базы данных примера «" + FPath + "»: " + DescribeSqliteError(code, reason),
            code);
    }
}

Int64 TSampleDatabase::LastInsertRowID() const {
    return sqlite3_last_insert_rowid(FDB);
}

Integer TSampleDatabase::Changes() const {
    return sqlite3_changes(FDB);
}

bool TSampleDatabase::HasRelation(const String& Name) {
    // The name is compared case-sensitively, although SQLite itself ignores the case of ASCII
    // letters in identifiers.
    TSqlStatement s(*this, "SELECT 1 FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1");
    s.BindText(1, Name);
    return s.Step();
}

std::vector<String> TSampleDatabase::Columns(const String& Relation) {
    std::vector<String> names;
    if (!HasRelation(Relation)) return names;
    TSqlStatement s(*this, "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    s.BindText(1, Relation);
    while (s.Step()) names.push_back(s.ColumnText(0));
    return names;
}

void TSampleDatabase::RaiseError(const String& What) const {
    const int code = sqlite3_extended_errcode(FDB);
    throw ESampleServerError(
        seDatabase, What + " «" + FPath + "»: " + DescribeSqliteError(code, sqlite3_errmsg(FDB)), code);
}

// ---------------------------------------------------------------------------------------------
// TSqlTransaction

TSqlTransaction::TSqlTransaction(TSampleDatabase& Database) : FDatabase(Database) {
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // midway through the work. SQLite does not nest BEGIN, so a second transaction on the same
    // connection fails.
    FDatabase.ExecScript("BEGIN IMMEDIATE");
}

TSqlTransaction::~TSqlTransaction() {
    if (FDone) return;
    // Called directly because ExecScript throws on failure, and an exception leaving a destructor
    // would end the program.
    sqlite3_exec(FDatabase.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TSqlTransaction::Commit() {
    FDatabase.ExecScript("COMMIT");
    // Set only after COMMIT has succeeded; if it throws, the destructor still rolls back.
    FDone = true;
}

String QuoteIdent(const String& Name) {
    // For example, a"b becomes "a""b".
    return rtl::AnsiQuotedStr(Name, '"');
}

}  // namespace sample
