#include "sample_server/SampleServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "rilpack/UserFolders.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sample_server/BudgetChangeHandler.h"
#include "sample_server/BudgetEditorTreeHandler.h"
#include "sample_server/BudgetLineCheckHandlers.h"
#include "sample_server/ClarificationRequests.h"
#include "sample_server/ClientRequests.h"
#include "sample_server/EchoText.h"
#include "sample_server/EstimateTreeHandler.h"
#include "sample_server/OrganisationRequests.h"
#include "sample_server/ProfileRequests.h"
#include "sample_server/ReportRequests.h"

#ifndef MUB_INSTALL_PREFIX
#error "MUB_INSTALL_PREFIX must name the prefix the host is installed to"
#endif

namespace sample {

namespace fs = std::filesystem;

namespace {

// The table in which a sample database keeps what it was built from; no provider reads it.
constexpr const char* cInfoTable = "SAMPLE_INFO";
constexpr const char* cResetHint = "пересоздайте её (параметр --reset)";
constexpr const char* cOtherFile = "укажите другой файл (параметр --db)";
constexpr const char* cNotReplaced =
    "параметр --reset заменяет только базу данных примера или пустой файл: укажите другой файл "
    "(параметр --db) или удалите этот сами";
// Where the sample's SQL files lie below an installation's prefix (and below the build tree).
constexpr const char* cSqlFolderBelowPrefix = "share/mub2sorpack/sample";

struct TSqlFile {
    String Name;
    String Text;
};

// The *.sql files of the folder in name order; empty when the folder has none (or is missing).
std::vector<TSqlFile> ReadSqlFiles(const String& Folder) {
    std::vector<TSqlFile> files;
    std::error_code ec;
    if (Folder.empty() || !fs::is_directory(Folder, ec)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".sql") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) throw rtl::Exception("Не удалось прочитать файл примера «" + entry.path().string() + "»");
        files.push_back({entry.path().filename().string(), text.str()});
    }
    if (ec) throw rtl::Exception("Не удалось прочитать папку примера «" + Folder + "»: " + ec.message());
    std::sort(files.begin(), files.end(),
              [](const TSqlFile& a, const TSqlFile& b) { return a.Name < b.Name; });
    return files;
}

// The fingerprint of a set of files: FNV-1a over their names and texts, as hexadecimal text.
String Fingerprint(const std::vector<TSqlFile>& Files) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&](const String& s) {
        for (const unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xFFu) * 1099511628211ull;  // a separator no UTF-8 text holds
    };
    for (const TSqlFile& f : Files) {
        add(f.Name);
        add(f.Text);
    }
    return rtl::IntToHex(static_cast<Int64>(h), 16);
}

// Makes the folder and its missing parents, private to the user.
void EnsureFolder(const fs::path& Folder) {
    if (Folder.empty()) return;
    std::error_code ec;
    const fs::file_status st = fs::status(Folder, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st)) throw rtl::Exception("«" + Folder.string() + "» не является папкой");
        return;
    }
    EnsureFolder(Folder.parent_path());
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw rtl::Exception("Не удалось создать папку «" + Folder.string() + "»: " + std::strerror(errno));
}

// Removes what SQLite may have left beside a database file (a journal of an interrupted write), so
// that a database put at Path is not taken for the one that journal belongs to.
void RemoveCompanions(const String& Path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ec;
        const fs::path p = Path + suffix;
        if (fs::is_regular_file(fs::symlink_status(p, ec))) fs::remove(p, ec);
    }
}

void RemoveDatabaseFile(const String& Path) {
    std::error_code ec;
    fs::remove(Path, ec);
    RemoveCompanions(Path);
}

// Builds the database from the folder's scripts into a new file and puts it at Path.
void BuildDatabase(const String& Path, const String& SqlFolder) {
    const std::vector<TSqlFile> files = ReadSqlFiles(SqlFolder);
    if (files.empty()) throw rtl::Exception("В папке «" + SqlFolder + "» нет файлов примера (*.sql)");
    const String work = Path + ".new." + rtl::IntToStr(static_cast<Integer>(::getpid()));
    RemoveDatabaseFile(work);
    try {
        TSampleDatabase db(work, true);
        TSqlTransaction t(db);
        for (const TSqlFile& f : files) {
            try {
                db.ExecScript(f.Text);
            } catch (const ESampleServerError& e) {
                throw rtl::Exception("Ошибка в файле примера «" + f.Name + "»: " + e.Message());
            }
        }
        db.ExecScript(rtl::Format("CREATE TABLE %s (NAME TEXT PRIMARY KEY, VALUE TEXT NOT NULL)",
                                  QuoteIdent(cInfoTable)));
        TSqlStatement info(
            db, rtl::Format("INSERT INTO %s (NAME, VALUE) VALUES (?1, ?2)", QuoteIdent(cInfoTable)));
        info.BindText(1, "SOURCE_FINGERPRINT");
        info.BindText(2, Fingerprint(files));
        info.Execute();
        t.Commit();
    } catch (...) {
        RemoveDatabaseFile(work);
        throw;
    }
    RemoveCompanions(Path);
    std::error_code ec;
    fs::rename(work, Path, ec);
    if (ec) {
        RemoveDatabaseFile(work);
        throw rtl::Exception("Не удалось записать базу данных примера «" + Path + "»: " + ec.message());
    }
}

// The sample database's fingerprint when the database is one (it has the table cInfoTable); False
// when it is a SQLite database without that table. A database failure (busy, corrupt, no SQLite
// database, I/O) passes as ESampleServerError.
bool ReadFingerprint(TSampleDatabase& Database, String& Fingerprint) {
    Fingerprint.clear();
    if (!Database.HasRelation(cInfoTable)) return false;
    TSqlStatement s(Database, rtl::Format("SELECT VALUE FROM %s WHERE NAME = ?1", QuoteIdent(cInfoTable)));
    s.BindText(1, "SOURCE_FINGERPRINT");
    if (s.Step()) Fingerprint = s.ColumnText(0);
    return true;
}

String NotSampleDatabase(const String& Path, const String& Reason) {
    return "«" + Path + "» не является базой данных примера (" + Reason + ")";
}

// Reads the fingerprint of the database; a file that is no sample database raises rtl::Exception
// with NotSampleDatabase and Advice, any other failure passes as it is. Lock: the reading is done in
// a write transaction (rolled back), which fails as busy while another process writes.
String FingerprintOrRefuse(TSampleDatabase& Database, const String& Advice, bool Lock) {
    String fingerprint;
    try {
        std::optional<TSqlTransaction> transaction;
        if (Lock) transaction.emplace(Database);
        if (ReadFingerprint(Database, fingerprint)) return fingerprint;
    } catch (const ESampleServerError& e) {
        if (e.SqlitePrimaryCode() != SQLITE_NOTADB) throw;
        throw rtl::Exception(
            NotSampleDatabase(Database.Path(), DescribeSqliteError(e.SqliteCode(), String())) + "; " +
            Advice);
    }
    throw rtl::Exception(NotSampleDatabase(Database.Path(), "в ней нет таблицы " + String(cInfoTable)) +
                         "; " + Advice);
}

// A reset replaces only a sample database that no other process is writing; a file of anything
// else is the user's and stays as it is.
void CheckReplaceable(const String& Path, Integer BusyTimeoutMs) {
    try {
        TSampleDatabase db(Path, false, BusyTimeoutMs);
        FingerprintOrRefuse(db, cNotReplaced, true);
    } catch (const ESampleServerError& e) {
        // Busy: the file is in use, to be tried again later. Anything else (corrupt, I/O): it cannot
        // be told to be a sample database.
        const Integer code = e.SqlitePrimaryCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) throw;
        throw rtl::Exception(e.Message() + "; " + cNotReplaced);
    }
}

// Checks that the database is a sample database and, when the folder holds the sample's files,
// that it was built from them.
void CheckDatabase(TSampleDatabase& Database, const String& SqlFolder) {
    const String fingerprint = FingerprintOrRefuse(Database, cOtherFile, false);
    const std::vector<TSqlFile> files = ReadSqlFiles(SqlFolder);
    if (!files.empty() && Fingerprint(files) != fingerprint)
        throw rtl::Exception("База данных примера «" + Database.Path() +
                             "» построена не из тех файлов, что лежат в «" + SqlFolder + "»; " + cResetHint +
                             ", изменения, сохранённые в ней, при этом пропадут");
}

// What lies at the path of the database: nothing, an empty file, or a file with content; anything
// else (a folder, a device) raises.
enum class TDatabaseFile { Missing, Empty, Present };

TDatabaseFile DatabaseFileAt(const String& Path) {
    std::error_code ec;
    const fs::file_status st = fs::status(Path, ec);
    if (!fs::exists(st)) return TDatabaseFile::Missing;
    if (!fs::is_regular_file(st)) throw rtl::Exception("«" + Path + "» не является файлом базы данных");
    return fs::file_size(Path, ec) == 0 && !ec ? TDatabaseFile::Empty : TDatabaseFile::Present;
}

// The folder of the program running this process; empty when the system does not say.
String ProgramFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? String() : program.parent_path().string();
}

bool HasSqlFiles(const fs::path& Folder) {
    std::error_code ec;
    if (!fs::is_directory(Folder, ec)) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder, ec))
        if (entry.path().extension() == ".sql" && entry.is_regular_file(ec)) return true;
    return false;
}

}  // namespace

std::shared_ptr<TSampleServer> TSampleServer::Open(const String& Path, bool Reset, const String& SqlFolder,
                                                   Integer BusyTimeoutMs) {
    const String path = Path.empty() ? DefaultDatabasePath(SqlFolder) : Path;
    EnsureFolder(fs::path(path).parent_path());
    const TDatabaseFile file = DatabaseFileAt(path);
    if (Reset && file == TDatabaseFile::Present) CheckReplaceable(path, BusyTimeoutMs);
    // An empty file is taken for a missing one: it holds nothing to lose.
    const bool create = Reset || file != TDatabaseFile::Present;
    if (create) BuildDatabase(path, SqlFolder);
    auto db = std::make_unique<TSampleDatabase>(path, false, BusyTimeoutMs);
    CheckDatabase(*db, create ? String() : SqlFolder);
    return std::shared_ptr<TSampleServer>(new TSampleServer(std::move(db), create));
}

String TSampleServer::DefaultDatabasePath(const String& SqlFolder) {
    const std::vector<TSqlFile> files = ReadSqlFiles(SqlFolder);
    const String name = files.empty() ? String("sample") : "sample-" + Fingerprint(files);
    return ril::XdgUserFolder("XDG_DATA_HOME", ".local/share") + "/mub2sorpack/" + name + ".db";
}

String TSampleServer::FindSqlFolder(const String& ProgramFolder, const String& InstallPrefix) {
    std::vector<fs::path> candidates;
    if (!ProgramFolder.empty())
        candidates.push_back((fs::path(ProgramFolder) / ".." / cSqlFolderBelowPrefix).lexically_normal());
    if (!InstallPrefix.empty())
        candidates.push_back((fs::path(InstallPrefix) / cSqlFolderBelowPrefix).lexically_normal());
    for (const fs::path& folder : candidates)
        if (HasSqlFiles(folder)) return folder.string();
    return candidates.empty() ? String() : candidates.front().string();
}

String TSampleServer::DefaultSqlFolder() {
    return FindSqlFolder(ProgramFolder(), MUB_INSTALL_PREFIX);
}

TSampleServer::TSampleServer(std::unique_ptr<TSampleDatabase> Database, bool Created)
    : FDatabase(std::move(Database)), FFetcher(*FDatabase), FCreated(Created) {
    RegisterHandler("DATASTORE", "fetch", [this](const xml::TXMLElement& Request, TSampleDatabase&) {
        return FFetcher.Fetch(Request);
    });
    RegisterEstimateTreeHandler(*this);
    RegisterBudgetEditorTreeHandler(*this);
    RegisterBudgetChangeHandler(*this);
    RegisterBudgetLineCheckHandlers(*this);
    RegisterClientRequests(*this);
    RegisterClarificationRequests(*this);
    RegisterReportRequests(*this);
    RegisterOrganisationRequests(*this);
    RegisterProfileRequests(*this);
}

TSampleServer::~TSampleServer() = default;

void TSampleServer::RegisterHandler(const String& Element, const String& Action, TRequestHandler Handler) {
    rtl::Assert(static_cast<bool>(Handler), "Пустой обработчик запроса " + Element);
    const bool added = FHandlers.emplace(std::make_pair(Element, Action), std::move(Handler)).second;
    rtl::Assert(added, "Обработчик запроса " + Element + " action=\"" + Action + "\" уже зарегистрирован");
}

bool TSampleServer::HasHandler(const String& Element, const String& Action) const {
    return FHandlers.count(std::make_pair(Element, Action)) > 0;
}

String TSampleServer::Dispatch(const String& Request) {
    xml::TXMLDocument doc;
    if (!doc.LoadXML(Request)) {
        const xml::TXMLParseError& e = doc.ParseError();
        throw ESampleServerError(
            seMalformedRequest,
            rtl::Format("Запрос к серверу приложений не является документом XML: %s (строка %d, "
                        "позиция %d)",
                        e.Reason, e.Line, e.LinePos));
    }
    const xml::TXMLElement root = doc.DocumentElement();
    const String element = root.TagName();
    const String action = ril::GetStrAttr(root, "action");
    const auto handler = FHandlers.find(std::make_pair(element, action));
    if (handler == FHandlers.end()) {
        const auto known = FHandlers.lower_bound(std::make_pair(element, String()));
        if (known != FHandlers.end() && known->first.first == element)
            throw ESampleServerError(seUnknownRequest, "Неизвестное действие «" + EchoText(action) +
                                                           "» запроса " + element + " к серверу примера");
        throw ESampleServerError(seUnknownRequest,
                                 "Неизвестный запрос " + EchoText(element) + " к серверу примера");
    }
    TSqlTransaction transaction(*FDatabase);
    String answer = handler->second(root, *FDatabase);
    transaction.Commit();
    return answer;
}

String TSampleServer::Send(const String& Request) {
    try {
        return Dispatch(Request);
    } catch (const ESampleServerError& e) {
        return ErrorAnswer(e.Code(), e.Message());
    } catch (const ril::ENError& e) {
        return ErrorAnswer(e.Code(), e.Message());
    } catch (const std::exception& e) {
        return ErrorAnswer(seInternal, String("Внутренняя ошибка сервера примера: ") + e.what());
    } catch (...) {
        return ErrorAnswer(seInternal, "Внутренняя ошибка сервера примера");
    }
}

String TSampleServer::ErrorAnswer(Integer Code, const String& Message) {
    try {
        String text = Message;
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        xml::TXMLDocument doc;
        const xml::TXMLElement root = doc.AppendChild(doc.CreateElement("ERROR"));
        root.SetAttribute("code", rtl::IntToStr(Code));
        root.SetAttribute("message", text);
        return doc.XML();
    } catch (...) {
        return "<ERROR code=\"" + rtl::IntToStr(static_cast<Integer>(seInternal)) +
               "\" message=\"Внутренняя ошибка сервера примера\"/>";
    }
}

}  // namespace sample
