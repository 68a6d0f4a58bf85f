/*
 * Keeps named settings as text under keys, in memory or in a file of sections, and gives programs
 * typed access to them with change notices. TParams holds the typed values: Load takes the
 * defaults, then lays the stored text over them, and SetParam writes each change through the
 * process's current store before it calls listeners. The file store answers reads from the lists
 * it inherits from the memory store and rewrites the whole file on each real change. It also keeps
 * the file's lines as last read, so that a rewrite preserves comments, order and spacing. Names
 * and keys are compared without regard to case throughout.
 */
#include "rilpack/Params.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "rilpack/UserFolders.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"

namespace ril {

// ---- Memory store ----

TMemorySettingsStore::TKey* TMemorySettingsStore::FindKey(const String& Key) {
    // The pointer returned leads into FKeys, so it holds only until a key is added.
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
        // The new key goes to the end, and key is taken again from FKeys.back() because it was
        // null until now.
        FKeys.push_back(TKey{Key, {}});
        key = &FKeys.back();
    }
    for (auto& v : key->Values)
        if (rtl::SameText(v.first, Name)) {
            v.second = Value;
            return;
        }
    // A new value goes last, so ValueNames, and the file text built from the same list, give
    // values in the order they were first written.
    key->Values.emplace_back(Name, Value);
}

void TMemorySettingsStore::DeleteValue(const String& Key, const String& Name) {
    if (TKey* key = FindKey(Key))
        std::erase_if(key->Values, [&](const auto& v) { return rtl::SameText(v.first, Name); });
}

// The names are copied out, so a caller may write or delete values while it walks the result. An
// unknown key gives an empty list.
std::vector<String> TMemorySettingsStore::ValueNames(const String& Key) {
    std::vector<String> names;
    if (TKey* key = FindKey(Key))
        for (const auto& v : key->Values) names.push_back(v.first);
    return names;
}

// ---- File store ----

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The characters a backslash escapes in the file.
bool IsEscapable(char c) {
    switch (c) {
        case '\\':
        case 'n':
        case 'r':
        case 't':
        case '=':
        case '[':
        case ']':
        case ';':
        case '#':
        case ' ':
            return true;
        default:
            return false;
    }
}

String Escape(const String& s) {
    String out;
    out.reserve(s.size());
    // first and last bound the text between its outer blanks. When s is nothing but blanks both
    // end at its length, so every blank counts as a leading one and is escaped.
    std::size_t first = 0, last = s.size();
    while (first < last && s[first] == ' ') ++first;
    while (last > first && s[last - 1] == ' ') --last;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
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
            case '\t':
                out += "\\t";
                break;
            case '=':
                out += "\\=";
                break;
            case '[':
                out += "\\[";
                break;
            case ' ':
                // Blanks at either end would be read as no part of the text.
                out += i < first || i >= last ? "\\ " : " ";
                break;
            // A "]" needs no escape because ParseLine takes the last bracket of the line as the
            // closing one; ";" and "#" matter only at the start of a line, which EscapeName
            // covers.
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

// The text with its escapes read, without the blanks and tabs at its ends that are not escaped.
String ReadText(const String& s) {
    String out;
    out.reserve(s.size());
    std::size_t kept = 0;  // the length without the unescaped blanks at its end
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // A backslash before any other character is plain text, so "C:\Data" keeps its backslash.
        // Escaped blanks count as text and move kept past them.
        if (c == '\\' && i + 1 < s.size() && IsEscapable(s[i + 1])) {
            const char e = s[++i];
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            kept = out.size();
            continue;
        }
        // out is empty only until the first character is taken, so this drops leading blanks
        // alone; trailing ones are added, then cut off by the resize to kept.
        if (IsBlank(c) && out.empty()) continue;
        out += c;
        if (!IsBlank(c)) kept = out.size();
    }
    out.resize(kept);
    return out;
}

// Position of the first "=" that is not escaped, npos when none.
std::size_t Separator(const String& line) {
    // Escapes are skipped by the same test as in ReadText, so both agree on what is escaped: in
    // "a\=b=c" the separator is at 4, not 2.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && IsEscapable(line[i + 1])) {
            ++i;
            continue;
        }
        if (line[i] == '=') return i;
    }
    return String::npos;
}

// The key of a key and the name of a value as the file's lines are matched with the store's.
String MatchKey(const String& Key, const String& Name = String()) {
    // Upper case lets a map lookup stand in for the SameText comparisons used on the lists.
    // Without a name the result stands for the key itself, ending in the line feed.
    return rtl::UpperCase(Key) + '\n' + rtl::UpperCase(Name);
}

String ParentFolder(const String& path) {
    // "/a/b" gives "/a", "/a" gives "/", and a bare file name gives ".", the current folder.
    const std::size_t slash = path.find_last_of('/');
    return slash == String::npos ? String(".") : path.substr(0, slash == 0 ? 1 : slash);
}

void MakeFolders(const String& folder) {
    if (folder.empty() || folder == "/" || folder == ".") return;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) throw rtl::Exception("«" + folder + "» не является папкой настроек");
        return;
    }
    // Parents are made first; the recursion ends at a folder that exists, at "/" or at ".".
    MakeFolders(ParentFolder(folder));
    // EEXIST is accepted because another process may make the folder between the stat and this
    // call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw rtl::Exception("Не удалось создать папку настроек «" + folder + "»: " + std::strerror(errno));
}

// A line kept as it was read. Reading takes a carriage return before the line feed for part of the
// line end, so a line whose own text ends in one is written with CR LF, to read back as it was.
void WriteKeptLine(std::ostream& text, const String& line) {
    text << line << (!line.empty() && line.back() == '\r' ? "\r\n" : "\n");
}

// The settings live only in a regular file: a link would be read through, then replaced by a
// regular file at the next write, behind its owner's back.
void RefuseLink(const String& fileName) {
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it. A failed lstat passes, so a file
    // that does not exist yet can still be created.
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        throw rtl::Exception("Файл настроек «" + fileName +
                             "» является ссылкой: настройки хранятся только в обычном файле");
}

// Makes the folder's entries durable: a rename is kept across a crash only once its folder is
// synced. A file system that cannot sync a folder (EINVAL) keeps its entries its own way.
bool SyncFolder(const String& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    // close may change errno, and Save builds its message from the errno left here, so it is put
    // back afterwards.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

}  // namespace

TFileSettingsStore::TFileSettingsStore(String FileName) : FFileName(std::move(FileName)) {
    // This comes before the open, so that nothing is ever read through a link.
    RefuseLink(FFileName);
    std::ifstream in(FFileName, std::ios::binary);
    if (!in) {
        // A missing file is an empty store, and the first Save creates it. Other failures must
        // throw: Save replaces the whole file with what was read, so going on with nothing would
        // lose the settings already there.
        if (errno == ENOENT) return;
        throw rtl::Exception("Не удалось прочитать файл настроек «" + FFileName +
                             "»: " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw rtl::Exception("Не удалось прочитать файл настроек «" + FFileName +
                             "»: " + std::strerror(errno));
    ReadLines(text.str(), true);
}

// Sorts one line into key, value or other. Key is the section the line stands in, null before the
// first one. Reason is set only for a line that cannot be understood; blank lines and comments
// leave it empty. In each of these cases Text is kept, so the line can be written back unchanged.
TFileSettingsStore::TFileLine TFileSettingsStore::ParseLine(const String& Text, const String* Key,
                                                            String& Reason) {
    TFileLine line;
    line.Text = Text;
    std::size_t first = 0;
    while (first < Text.size() && IsBlank(Text[first])) ++first;
    if (first == Text.size() || Text[first] == ';' || Text[first] == '#') return line;  // a comment
    // The bracket is tested before "=", so "[a=b]" is a section. A name that begins with a bracket
    // is written with an escape and does not come here.
    if (Text[first] == '[') {
        const String trimmed = rtl::TrimRight(Text.substr(first));
        if (trimmed.size() < 2 || trimmed.back() != ']') {
            Reason = "нет закрывающей скобки «]» имени раздела";
            return line;
        }
        line.Kind = TFileLine::lkKey;
        line.Key = ReadText(trimmed.substr(1, trimmed.size() - 2));
        return line;
    }
    const std::size_t eq = Separator(Text);
    if (eq == String::npos) {
        Reason = "нет знака «=» между именем и значением";
        return line;
    }
    if (!Key) {
        Reason = "значение стоит до первого раздела «[...]»";
        return line;
    }
    // Head keeps the line up to the value as it was typed, so that FileText can replace the value
    // alone. For "Width = 80" eq is 6 and value 8: Head is "Width = " and Value "80".
    std::size_t value = eq + 1;
    while (value < Text.size() && IsBlank(Text[value])) ++value;
    line.Kind = TFileLine::lkValue;
    line.Key = *Key;
    line.Name = ReadText(Text.substr(0, eq));
    line.Head = Text.substr(0, value);
    line.Value = ReadText(Text.substr(value));
    return line;
}

// Rebuilds FLines from Text. With Load the lines also fill the store and the list of unread lines;
// Save passes false, since the values in memory are already those it has written.
void TFileSettingsStore::ReadLines(const String& Text, bool Load) {
    FLines.clear();
    std::istringstream in(Text);
    String text;
    String key;
    bool hasKey = false;
    Integer number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        String reason;
        TFileLine line = ParseLine(text, hasKey ? &key : nullptr, reason);
        if (line.Kind == TFileLine::lkKey) {
            key = line.Key;
            hasKey = true;
        }
        if (Load) {
            if (line.Kind == TFileLine::lkKey && !FindKey(line.Key)) FKeys.push_back(TKey{line.Key, {}});
            // The inherited WriteValue is named outright, because this class's own would save the
            // file for each line read. When a name occurs twice in a section, the later line wins.
            if (line.Kind == TFileLine::lkValue)
                TMemorySettingsStore::WriteValue(line.Key, line.Name, line.Value);
            if (!reason.empty()) FUnreadLines.push_back({number, text, reason});
        }
        // The line is moved away here, so this must stay the last use of it in the loop.
        FLines.push_back(std::move(line));
    }
}

String TFileSettingsStore::DefaultFileName() {
    return XdgUserFolder("XDG_CONFIG_HOME", ".config") + "/mub2sorpack/settings.ini";
}

void TFileSettingsStore::WriteValue(const String& Key, const String& Name, const String& Value) {
    String current;
    // An equal value is left alone, which spares a rewrite and sync of the whole file. The value
    // is compared exactly, though its name is not.
    if (ReadValue(Key, Name, current) && current == Value) return;
    TMemorySettingsStore::WriteValue(Key, Name, Value);
    Save();
}

void TFileSettingsStore::DeleteValue(const String& Key, const String& Name) {
    String current;
    if (!ReadValue(Key, Name, current)) return;
    TMemorySettingsStore::DeleteValue(Key, Name);
    Save();
}

// Merges the lines last read with the values now held. With "A=1" and "A=2" in one section and A
// set to 3, the first line stays and the second becomes "A=3", since the last line is the one that
// counts on reading.
String TFileSettingsStore::FileText() const {
    // The line of the file that gives each value (the last one of its key and name), and the last
    // key or value line of each key, after which the key's new values go.
    std::map<String, std::size_t> valueLine, keyEnd;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const TFileLine& line = FLines[i];
        if (line.Kind == TFileLine::lkOther) continue;
        // Later lines overwrite earlier entries, so both maps end up with the last index. Comments
        // are passed over, so new values go before a comment that trails the section.
        keyEnd[MatchKey(line.Key)] = i;
        if (line.Kind == TFileLine::lkValue) valueLine[MatchKey(line.Key, line.Name)] = i;
    }
    std::ostringstream text;
    const auto writeNewValues = [&](const TKey& Key) {
        for (const auto& [name, value] : Key.Values)
            if (!valueLine.count(MatchKey(Key.Name, name)))
                text << EscapeName(name) << '=' << Escape(value) << '\n';
    };
    const auto keyOf = [&](const String& Name) -> const TKey* {
        for (const TKey& k : FKeys)
            if (rtl::SameText(k.Name, Name)) return &k;
        return nullptr;
    };
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const TFileLine& line = FLines[i];
        if (line.Kind != TFileLine::lkValue) {
            WriteKeptLine(text, line.Text);
        } else if (const TKey* key = keyOf(line.Key)) {
            const auto v = std::find_if(key->Values.begin(), key->Values.end(), [&](const auto& Value) {
                return rtl::SameText(Value.first, line.Name);
            });
            if (v == key->Values.end()) {
                // deleted: its lines go, an earlier one of the same name too
            } else if (valueLine[MatchKey(line.Key, line.Name)] != i || v->second == line.Value) {
                WriteKeptLine(text, line.Text);  // unchanged, or an earlier line that the last one overrides
            } else {
                text << line.Head << Escape(v->second) << '\n';
            }
        }
        // This is tested outside the branches above, so new values still find their place when the
        // section's last line was a deleted value and has just been left out.
        if (line.Kind != TFileLine::lkOther && keyEnd[MatchKey(line.Key)] == i)
            if (const TKey* key = keyOf(line.Key)) writeNewValues(*key);
    }
    for (const TKey& key : FKeys) {
        // Keys with a line in the file were finished in the loop above; the rest get a section of
        // their own at the end.
        if (keyEnd.count(MatchKey(key.Name))) continue;
        text << '[' << Escape(key.Name) << "]\n";
        writeNewValues(key);
    }
    return text.str();
}

// Writes a temporary file, syncs it and renames it over the old one, so a crash leaves either the
// old text or the whole new text, never a part. The text comes from FLines and the values in
// memory, not from a fresh reading of the file.
void TFileSettingsStore::Save() {
    const String data = FileText();
    const String folder = ParentFolder(FFileName);
    MakeFolders(folder);
    // Checked again because a link may have been put there since the store was opened.
    RefuseLink(FFileName);
    // The temporary file stands beside the target because rename works only within one file
    // system. mkstemp replaces the X's in place, so temp then holds the real name.
    String temp = FFileName + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw rtl::Exception("Не удалось записать файл настроек «" + FFileName +
                             "»: " + std::strerror(errno));
    ::fchmod(fd, 0600);
    std::size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        // write may take fewer bytes than asked, so done moves on by what was taken; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // Saved before close, which could overwrite the error of the write or the sync.
    const int err = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok || ::rename(temp.c_str(), FFileName.c_str()) != 0) {
        // If ok still holds, it was the rename that failed and errno is its own; otherwise the
        // error saved above is reported.
        const int e = ok ? errno : err;
        ::unlink(temp.c_str());
        throw rtl::Exception("Не удалось записать файл настроек «" + FFileName + "»: " + std::strerror(e));
    }
    // The file has been replaced by now, so FLines must match it even if the folder's sync below
    // fails and throws.
    ReadLines(data, false);
    if (!SyncFolder(folder))
        throw rtl::Exception("Не удалось записать файл настроек «" + FFileName +
                             "»: " + std::strerror(errno));
}

// ---- The process's store ----

namespace {
std::shared_ptr<ISettingsStore>& CurrentStore() {
    // Built on first use, so settings work in memory until SetSettingsStore installs another
    // store.
    static std::shared_ptr<ISettingsStore> store = std::make_shared<TMemorySettingsStore>();
    return store;
}
}  // namespace

// Returns the store it replaces, so a caller can put it back later. A null Store installs a new
// empty memory store, which lets SettingsStore dereference the pointer without a test.
std::shared_ptr<ISettingsStore> SetSettingsStore(std::shared_ptr<ISettingsStore> Store) {
    auto previous = CurrentStore();
    CurrentStore() = Store ? std::move(Store) : std::make_shared<TMemorySettingsStore>();
    return previous;
}

// The reference does not keep the store alive: it may dangle once SetSettingsStore replaces the
// store, so fetch it anew for each use.
ISettingsStore& SettingsStore() {
    return *CurrentStore();
}

// ---- Stored text ----

String ToStoredText(const Variant& Value) {
    // Empty and Null both become the empty text. Dates use the format that FromStoredText reads
    // with TryNStringToDateTime, so the two must change together.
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

// The type of Like decides how Text is read: "1" becomes True for a Boolean, the number 1 for an
// Integer, and stays text for a string or Null. On failure the result is false and Value is
// untouched.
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
    // While this is set, SetParam neither writes to the store nor calls listeners, so defaults
    // cannot overwrite stored settings. It is cleared on an exception too, or later changes would
    // go unsaved.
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
        // A stored name without a default has no type to follow and is kept as text.
        if (!e) {
            FValues.push_back(TEntry{name, Variant(text)});
            ValueChanged(name);
            continue;
        }
        Variant value;
        // Text that does not fit the default's type leaves the default in place: with a default of
        // 5, "12" gives 12 and "abc" leaves 5.
        if (!FromStoredText(text, e->Value, value)) continue;
        e->Value = std::move(value);
        ValueChanged(name);
    }
}

Variant TParams::GetParam(const String& Name) const {
    const TEntry* e = Find(Name);
    // An unknown name gives an empty Variant, as a parameter holding one does; HasParam tells the
    // two apart.
    return e ? e->Value : Variant();
}

bool TParams::HasParam(const String& Name) const {
    return Find(Name) != nullptr;
}

// The value is set and stored before listeners run, so they read the new one. Setting an equal
// value notifies them as well, and if the store throws, none is called.
void TParams::SetParam(const String& Name, const Variant& Value) {
    if (TEntry* e = Find(Name))
        e->Value = Value;
    else
        FValues.push_back(TEntry{Name, Value});
    ValueChanged(Name);
    if (FLoading) return;
    SettingsStore().WriteValue(FKey, Name, ToStoredText(Value));
    // Listeners may add or remove listeners while they run, so the handles are collected first and
    // each is looked up again before its call. One removed meanwhile is skipped, and one added
    // meanwhile waits for the next change.
    std::vector<Integer> handles;
    for (const auto& l : FListeners)
        if (rtl::SameText(l.Name, Name)) handles.push_back(l.Handle);
    for (Integer h : handles) {
        const auto it = std::find_if(FListeners.begin(), FListeners.end(),
                                     [h](const TListenerEntry& l) { return l.Handle == h; });
        if (it == FListeners.end() || !it->Listener) continue;
        // Called through a copy, so that a listener that removes itself does not destroy the
        // function being run.
        const TListener listener = it->Listener;
        listener(this, Name);
    }
}

Integer TParams::AddListener(const String& Name, TListener Listener) {
    // Handles come from a running counter and not from positions in the list, so removing one
    // listener leaves the others' handles valid.
    const Integer handle = FNextHandle++;
    FListeners.push_back(TListenerEntry{Name, handle, std::move(Listener)});
    return handle;
}

void TParams::RemoveListener(const String& Name, Integer Handle) {
    // Both the handle and the name must match; otherwise nothing is removed.
    std::erase_if(FListeners,
                  [&](const TListenerEntry& l) { return l.Handle == Handle && rtl::SameText(l.Name, Name); });
}

void TParams::RemoveListeners(const String& Name) {
    std::erase_if(FListeners, [&](const TListenerEntry& l) { return rtl::SameText(l.Name, Name); });
}

}  // namespace ril
