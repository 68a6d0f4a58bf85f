#include "rilpack/Params.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"

namespace ril {

// ---- Memory store ----

TMemorySettingsStore::TKey* TMemorySettingsStore::FindKey(const String& Key) {
    for (auto& k : FKeys)
        if (rtl::SameText(k.Name, Key)) return &k;
    return nullptr;
}

bool TMemorySettingsStore::ReadValue(const String& Key, const String& Name, String& Value) {
    TKey* key = FindKey(Key);
    if (!key) return false;
    for (const auto& v : key->Values)
        if (rtl::SameText(v.first, Name)) {
            Value = v.second;
            return true;
        }
    return false;
}

void TMemorySettingsStore::WriteValue(const String& Key, const String& Name, const String& Value) {
    TKey* key = FindKey(Key);
    if (!key) {
        FKeys.push_back(TKey{Key, {}});
        key = &FKeys.back();
    }
    for (auto& v : key->Values)
        if (rtl::SameText(v.first, Name)) {
            v.second = Value;
            return;
        }
    key->Values.emplace_back(Name, Value);
}

void TMemorySettingsStore::DeleteValue(const String& Key, const String& Name) {
    if (TKey* key = FindKey(Key))
        std::erase_if(key->Values, [&](const auto& v) { return rtl::SameText(v.first, Name); });
}

std::vector<String> TMemorySettingsStore::ValueNames(const String& Key) {
    std::vector<String> names;
    if (TKey* key = FindKey(Key))
        for (const auto& v : key->Values) names.push_back(v.first);
    return names;
}

// ---- File store ----

namespace {

String Escape(const String& s) {
    String out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                out += "\\=";
                break;
            case '[':
                out += "\\[";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A name is escaped as a value is, and a leading ";" or "#" too, which would make its line read as
// a comment.
String EscapeName(const String& s) {
    String out = Escape(s);
    if (!out.empty() && (out[0] == ';' || out[0] == '#')) out.insert(0, 1, '\\');
    return out;
}

String Unescape(const String& s) {
    String out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Position of the first "=" that is not escaped, npos when none.
std::size_t Separator(const String& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == '=') return i;
    }
    return String::npos;
}

String ParentFolder(const String& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == String::npos ? String(".") : path.substr(0, slash == 0 ? 1 : slash);
}

void MakeFolders(const String& folder) {
    if (folder.empty() || folder == "/" || folder == ".") return;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) throw rtl::Exception("Settings folder \"" + folder + "\" is not a folder");
        return;
    }
    MakeFolders(ParentFolder(folder));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw rtl::Exception("Cannot create the settings folder \"" + folder + "\": " + std::strerror(errno));
}

// The settings live only in a regular file: a link would be read through, then replaced by a
// regular file at the next write, behind its owner's back.
void RefuseLink(const String& fileName) {
    struct stat st {};
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        throw rtl::Exception("The settings file \"" + fileName + "\" is a link; settings are kept only in a regular file");
}

// Makes the folder's entries durable: a rename is kept across a crash only once its folder is
// synced. A file system that cannot sync a folder (EINVAL) keeps its entries its own way.
bool SyncFolder(const String& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

}  // namespace

TFileSettingsStore::TFileSettingsStore(String FileName) : FFileName(std::move(FileName)) {
    RefuseLink(FFileName);
    std::ifstream in(FFileName, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return;
        throw rtl::Exception("Cannot read the settings file \"" + FFileName + "\": " + std::strerror(errno));
    }
    String line;
    TKey* key = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') {
            const String name = Unescape(line.substr(1, line.size() - 2));
            key = FindKey(name);
            if (!key) {
                FKeys.push_back(TKey{name, {}});
                key = &FKeys.back();
            }
            continue;
        }
        const std::size_t eq = Separator(line);
        if (!key || eq == String::npos) continue;  // not a value line: passed over
        TMemorySettingsStore::WriteValue(key->Name, Unescape(line.substr(0, eq)),
                                         Unescape(line.substr(eq + 1)));
    }
}

String TFileSettingsStore::DefaultFileName() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return String(xdg) + "/mub2sorpack/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return String(home) + "/.config/mub2sorpack/settings.ini";
    throw rtl::Exception("Neither XDG_CONFIG_HOME nor HOME is set: no place for the settings file");
}

void TFileSettingsStore::WriteValue(const String& Key, const String& Name, const String& Value) {
    TMemorySettingsStore::WriteValue(Key, Name, Value);
    Save();
}

void TFileSettingsStore::DeleteValue(const String& Key, const String& Name) {
    TMemorySettingsStore::DeleteValue(Key, Name);
    Save();
}

void TFileSettingsStore::Save() {
    std::ostringstream text;
    for (const TKey& key : FKeys) {
        text << '[' << Escape(key.Name) << "]\n";
        for (const auto& v : key.Values) text << EscapeName(v.first) << '=' << Escape(v.second) << '\n';
    }
    const String data = text.str();
    const String folder = ParentFolder(FFileName);
    MakeFolders(folder);
    RefuseLink(FFileName);
    String temp = FFileName + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw rtl::Exception("Cannot write the settings file \"" + FFileName + "\": " + std::strerror(errno));
    ::fchmod(fd, 0600);
    std::size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    const int err = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok || ::rename(temp.c_str(), FFileName.c_str()) != 0) {
        const int e = ok ? errno : err;
        ::unlink(temp.c_str());
        throw rtl::Exception("Cannot write the settings file \"" + FFileName + "\": " + std::strerror(e));
    }
    if (!SyncFolder(folder))
        throw rtl::Exception("Cannot write the settings file \"" + FFileName + "\": " + std::strerror(errno));
}

// ---- The process's store ----

namespace {
std::shared_ptr<ISettingsStore>& CurrentStore() {
    static std::shared_ptr<ISettingsStore> store = std::make_shared<TMemorySettingsStore>();
    return store;
}
}  // namespace

std::shared_ptr<ISettingsStore> SetSettingsStore(std::shared_ptr<ISettingsStore> Store) {
    auto previous = CurrentStore();
    CurrentStore() = Store ? std::move(Store) : std::make_shared<TMemorySettingsStore>();
    return previous;
}

ISettingsStore& SettingsStore() {
    return *CurrentStore();
}

// ---- Stored text ----

String ToStoredText(const Variant& Value) {
    switch (Value.VarType()) {
        case rtl::varEmpty:
        case rtl::varNull:
            return {};
        case rtl::varBoolean:
            return BoolTo01Str(Value.AsBoolean());
        case rtl::varDate:
            return DateTimeToNString(Value.AsDateTime());
        case rtl::varCurrency:
            return rtl::CurrToStr(Value.AsCurrency());
        default:
            return rtl::VarToStr(Value);
    }
}

bool FromStoredText(const String& Text, const Variant& Like, Variant& Value) {
    switch (Like.VarType()) {
        case rtl::varBoolean:
            if (Text == "1" || rtl::SameText(Text, "True")) {
                Value = true;
                return true;
            }
            if (Text == "0" || rtl::SameText(Text, "False")) {
                Value = false;
                return true;
            }
            return false;
        case rtl::varInteger: {
            Integer i = 0;
            if (!rtl::TryStrToInt(Text, i)) return false;
            Value = i;
            return true;
        }
        case rtl::varInt64: {
            Int64 i = 0;
            if (!rtl::TryStrToInt64(Text, i)) return false;
            Value = i;
            return true;
        }
        case rtl::varCurrency: {
            Currency c;
            if (!rtl::TryStrToCurr(Text, c)) return false;
            Value = c;
            return true;
        }
        case rtl::varDouble: {
            double d = 0;
            if (!rtl::TryStrToFloat(Text, d)) return false;
            Value = d;
            return true;
        }
        case rtl::varDate: {
            TDateTime d = 0;
            if (!TryNStringToDateTime(Text, d)) return false;
            Value = rtl::VarFromDateTime(d);
            return true;
        }
        default:
            Value = Text;
            return true;
    }
}

// ---- TParams ----

TParams::TParams(String Section) : FKey(RegRootKeyPath() + "\\" + Section) {}

TParams::TEntry* TParams::Find(const String& Name) {
    for (auto& e : FValues)
        if (rtl::SameText(e.Name, Name)) return &e;
    return nullptr;
}

const TParams::TEntry* TParams::Find(const String& Name) const {
    for (const auto& e : FValues)
        if (rtl::SameText(e.Name, Name)) return &e;
    return nullptr;
}

void TParams::Load() {
    FLoading = true;
    try {
        SetDefault();
    } catch (...) {
        FLoading = false;
        throw;
    }
    FLoading = false;
    ISettingsStore& store = SettingsStore();
    for (const String& name : store.ValueNames(FKey)) {
        String text;
        if (!store.ReadValue(FKey, name, text)) continue;
        TEntry* e = Find(name);
        if (!e) {
            FValues.push_back(TEntry{name, Variant(text)});
            continue;
        }
        Variant value;
        if (FromStoredText(text, e->Value, value)) e->Value = std::move(value);
    }
}

Variant TParams::GetParam(const String& Name) const {
    const TEntry* e = Find(Name);
    return e ? e->Value : Variant();
}

bool TParams::HasParam(const String& Name) const {
    return Find(Name) != nullptr;
}

void TParams::SetParam(const String& Name, const Variant& Value) {
    if (TEntry* e = Find(Name))
        e->Value = Value;
    else
        FValues.push_back(TEntry{Name, Value});
    if (FLoading) return;
    SettingsStore().WriteValue(FKey, Name, ToStoredText(Value));
    std::vector<Integer> handles;
    for (const auto& l : FListeners)
        if (rtl::SameText(l.Name, Name)) handles.push_back(l.Handle);
    for (Integer h : handles) {
        const auto it = std::find_if(FListeners.begin(), FListeners.end(),
                                     [h](const TListenerEntry& l) { return l.Handle == h; });
        if (it == FListeners.end() || !it->Listener) continue;
        const TListener listener = it->Listener;
        listener(this, Name);
    }
}

Integer TParams::AddListener(const String& Name, TListener Listener) {
    const Integer handle = FNextHandle++;
    FListeners.push_back(TListenerEntry{Name, handle, std::move(Listener)});
    return handle;
}

void TParams::RemoveListener(const String& Name, Integer Handle) {
    std::erase_if(FListeners,
                  [&](const TListenerEntry& l) { return l.Handle == Handle && rtl::SameText(l.Name, Name); });
}

void TParams::RemoveListeners(const String& Name) {
    std::erase_if(FListeners, [&](const TListenerEntry& l) { return rtl::SameText(l.Name, Name); });
}

}  // namespace ril
