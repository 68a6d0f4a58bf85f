#include "sample_server/SampleServer.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sample_server/EstimateTreeHandler.h"

#ifndef MUB_SAMPLE_SQL_DIR
#error "MUB_SAMPLE_SQL_DIR must name the folder of the sample's SQL files"
#endif

namespace sample {

namespace fs = std::filesystem;

namespace {

// The table in which a sample database keeps what it was built from; no provider reads it.
constexpr const char* cInfoTable = "SAMPLE_INFO";
constexpr const char* cResetHint = "пересоздайте её (параметр --reset)";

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

// Checks that the database is a sample database and, when the folder holds the sample's files,
// that it was built from them.
void CheckDatabase(TSampleDatabase& Database, const String& SqlFolder) {
    String fingerprint;
    try {
        if (!Database.HasRelation(cInfoTable))
            throw ESampleServerError(seDatabase, "в ней нет таблицы " + String(cInfoTable));
        TSqlStatement s(Database,
                        rtl::Format("SELECT VALUE FROM %s WHERE NAME = ?1", QuoteIdent(cInfoTable)));
        s.BindText(1, "SOURCE_FINGERPRINT");
        if (s.Step()) fingerprint = s.ColumnText(0);
    } catch (const ESampleServerError& e) {
        throw rtl::Exception("«" + Database.Path() + "» не является базой данных примера (" + e.Message() +
                             "); " + cResetHint);
    }
    const std::vector<TSqlFile> files = ReadSqlFiles(SqlFolder);
    if (!files.empty() && Fingerprint(files) != fingerprint)
        throw rtl::Exception("База данных примера «" + Database.Path() +
                             "» построена не из тех файлов, что лежат в «" + SqlFolder + "»; " + cResetHint +
                             ", изменения, сохранённые в ней, при этом пропадут");
}

}  // namespace

std::shared_ptr<TSampleServer> TSampleServer::Open(const String& Path, bool Reset, const String& SqlFolder) {
    const String path = Path.empty() ? DefaultDatabasePath() : Path;
    EnsureFolder(fs::path(path).parent_path());
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    const bool exists = fs::exists(st);
    if (exists && !fs::is_regular_file(st))
        throw rtl::Exception("«" + path + "» не является файлом базы данных");
    const bool create = Reset || !exists;
    if (create) BuildDatabase(path, SqlFolder);
    auto db = std::make_unique<TSampleDatabase>(path, false);
    CheckDatabase(*db, create ? String() : SqlFolder);
    return std::shared_ptr<TSampleServer>(new TSampleServer(std::move(db), create));
}

String TSampleServer::DefaultDatabasePath() {
    String base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || !home[0]) throw rtl::Exception("Не удалось определить домашнюю папку пользователя");
        base = String(home) + "/.local/share";
    }
    return base + "/mub2sorpack/sample.db";
}

String TSampleServer::DefaultSqlFolder() {
    return MUB_SAMPLE_SQL_DIR;
}

TSampleServer::TSampleServer(std::unique_ptr<TSampleDatabase> Database, bool Created)
    : FDatabase(std::move(Database)), FFetcher(*FDatabase), FCreated(Created) {
    RegisterHandler("DATASTORE", "fetch", [this](const xml::TXMLElement& Request, TSampleDatabase&) {
        return FFetcher.Fetch(Request);
    });
    RegisterEstimateTreeHandler(*this);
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
            throw ESampleServerError(seUnknownRequest, "Неизвестное действие «" + action + "» запроса " +
                                                           element + " к серверу примера");
        throw ESampleServerError(seUnknownRequest, "Неизвестный запрос " + element + " к серверу примера");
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
