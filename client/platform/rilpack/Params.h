// Per-user settings: TParams keeps typed values by name, stored as text in a replaceable settings
// store (ISettingsStore), and tells the listeners of a name when its value is set.
//
// Settings stores hold text values by key (a backslash-separated path such as
// "Software\\Mub2SorPack\\Params") and value name. The process's store is a memory store until the host
// installs another (SetSettingsStore): tests keep the memory store, the host installs a TFileSettingsStore.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "rtl/Variant.h"

namespace ril {

using rtl::Integer;
using rtl::String;
using rtl::Variant;

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // False when there is no such value.
    virtual bool ReadValue(const String& Key, const String& Name, String& Value) = 0;
    // Creates the key when needed. A store that cannot write raises rtl::Exception.
    virtual void WriteValue(const String& Key, const String& Name, const String& Value) = 0;
    // Nothing when absent.
    virtual void DeleteValue(const String& Key, const String& Name) = 0;
    // The value names of the key, in the order they were first written.
    virtual std::vector<String> ValueNames(const String& Key) = 0;
};

// Values in memory; keys and names compare ignoring ASCII case, as registry keys do.
class TMemorySettingsStore : public ISettingsStore {
public:
    bool ReadValue(const String& Key, const String& Name, String& Value) override;
    void WriteValue(const String& Key, const String& Name, const String& Value) override;
    void DeleteValue(const String& Key, const String& Name) override;
    std::vector<String> ValueNames(const String& Key) override;

protected:
    struct TKey {
        String Name;  // as first written
        std::vector<std::pair<String, String>> Values;
    };
    TKey* FindKey(const String& Key);
    std::vector<TKey> FKeys;
};

// Values in an INI-style text file: "[key]" lines, then "name=value" lines.
//
// Reading. Blanks around a key between its brackets, around a name and around a value are not part
// of them ("name = value" reads as "name=value"). "\\", "\n", "\r", "\t", "\=", "\[", "\]", "\;",
// "\#" and "\ " (a blank) stand for the character after the backslash (a line break, a carriage
// return or a tab for n, r and t); any other backslash is itself, so a key written with single
// backslashes ("[Software\Mub2SorPack\Params]") reads as it stands. Empty lines and lines whose
// first character other than a blank is ";" or "#" are comments. Every other line that is no
// "[key]" line and no value line of a key (no "=" outside an escape, or a value before the first
// key) cannot be read: it is kept, and UnreadLines() names it with its line number. The file is
// read once when the store is made (a missing file is an empty store; one that cannot be read
// raises).
//
// Writing. A change is written at once, and only a change (a value written as it is already, or a
// value deleted that is not there, writes nothing). The file keeps what a person wrote in it: its
// comments, the lines that cannot be read, the keys as they are written, and each value line
// whose value stays; a changed value is written in its own line, after the name and the "=" as
// they stand; a deleted one loses its line; a new one is added after the last line of its key
// (a new key at the end). A value or name written anew has "\", line breaks, "=", "[" and the
// blanks and tabs at its ends escaped, and a name a ";" or "#" at its start. The file is written
// atomically and durably: into a new file beside it (mode 0600), synced, which then replaces the
// old one, and the folder synced.
//
// A path that is a link (to a file or to nothing) is refused with an rtl::Exception, when the store
// is made and at every write: the link is neither read through nor replaced by a regular file.
class TFileSettingsStore : public TMemorySettingsStore {
public:
    explicit TFileSettingsStore(String FileName);
    // $XDG_CONFIG_HOME/mub2sorpack/settings.ini, or the same below ~/.config (ril::XdgUserFolder);
    // the folder is created (mode 0700) when the file is first written. rtl::Exception when the
    // user has no home folder to put it in.
    static String DefaultFileName();

    const String& FileName() const { return FFileName; }
    void WriteValue(const String& Key, const String& Name, const String& Value) override;
    void DeleteValue(const String& Key, const String& Name) override;

    // A line of the file that could not be read.
    struct TUnreadLine {
        Integer Number;  // from 1
        String Text;
        String Reason;  // what is wrong with it, in Russian
    };
    const std::vector<TUnreadLine>& UnreadLines() const { return FUnreadLines; }

private:
    // A line of the file as read, and what it holds.
    struct TFileLine {
        String Text;
        enum TKind { lkOther, lkKey, lkValue } Kind = lkOther;
        String Key;    // of a key line, and the key a value line belongs to
        String Name;   // of a value line
        String Head;   // of a value line: its text up to its value (the name, "=" and the blanks)
        String Value;  // of a value line, as read
    };
    // The line as read after the lines before it, whose last key line gave Key (nullptr before the
    // first); a line that cannot be read is lkOther with the Reason.
    static TFileLine ParseLine(const String& Text, const String* Key, String& Reason);
    // FLines from the text of the file; Load: their values and keys into the store, and the lines
    // that cannot be read into UnreadLines.
    void ReadLines(const String& Text, bool Load);
    String FileText() const;
    void Save();

    String FFileName;
    std::vector<TFileLine> FLines;
    std::vector<TUnreadLine> FUnreadLines;
};

// Installs the process's settings store and answers the previous one; nullptr installs a new
// empty memory store.
std::shared_ptr<ISettingsStore> SetSettingsStore(std::shared_ptr<ISettingsStore> Store);
ISettingsStore& SettingsStore();

// Typed values by name. A value's type is that of the value last set (or read from the store as
// the type of the default set by SetDefault): Boolean, integer, 64-bit integer, currency, date
// or text. Stored text: Booleans "1"/"0", numbers decimal, dates as the server writes them, text as
// it stands. Names compare ignoring ASCII case.
class TParams {
public:
    // The values live under RegRootKeyPath() + "\\" + Section in the settings store.
    explicit TParams(String Section = "Params");
    virtual ~TParams() = default;
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    const String& Key() const { return FKey; }

    // Sets every default (SetDefault) without storing or telling anyone, then reads every value
    // that the store holds for them (a stored text that does not read as the default's type is
    // passed over, the default stays). Values the store holds under other names are read as text.
    virtual void Load();
    // Puts the defaults in place through SetParam. The base has none; descendants call it first.
    virtual void SetDefault() {}

    // The value; Unassigned when the name has none.
    Variant GetParam(const String& Name) const;
    bool HasParam(const String& Name) const;
    // Sets the value, writes it to the store and then calls the name's listeners in the order they
    // were added. During Load it only sets the value. Null is stored as the empty text.
    void SetParam(const String& Name, const Variant& Value);

    // Listeners of one name, called with the params and the name; AddListener answers a handle.
    using TListener = std::function<void(TParams* Sender, const String& Name)>;
    Integer AddListener(const String& Name, TListener Listener);
    // Removes that listener of the name; nothing when absent.
    void RemoveListener(const String& Name, Integer Handle);
    // Removes every listener of the name.
    void RemoveListeners(const String& Name);

protected:
    bool Loading() const { return FLoading; }
    // Called whenever the value of Name is set in memory (by SetParam, loading included, and by
    // Load from the store), before any listener: a descendant that keeps a value at hand takes it
    // again here.
    virtual void ValueChanged(const String& Name) { (void)Name; }

private:
    struct TEntry {
        String Name;
        Variant Value;
    };
    struct TListenerEntry {
        String Name;
        Integer Handle;
        TListener Listener;
    };
    TEntry* Find(const String& Name);
    const TEntry* Find(const String& Name) const;

    String FKey;
    std::vector<TEntry> FValues;
    std::vector<TListenerEntry> FListeners;
    Integer FNextHandle = 1;
    bool FLoading = false;
};

// The text a value is stored as, and back: Null/Unassigned "", Boolean "1"/"0", dates as
// DateTimeToNString writes them, the rest as VarToStr. FromStoredText answers False when the text
// does not read as the type of Like.
String ToStoredText(const Variant& Value);
bool FromStoredText(const String& Text, const Variant& Like, Variant& Value);

}  // namespace ril
