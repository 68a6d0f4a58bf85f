// The settings file (ril::TFileSettingsStore) over any text a person or a program may have left in
// it: it reads, and after a value is written (or deleted) the file reads back as the store it came
// from: every key, name and value, and the lines it could not read.
//
// Input: a byte of choices (bit 0: delete the value rather than write it), texts separated by
// zero bytes: a key, a name, a value; then the text of the file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "rilpack/Params.h"
#include "rtl/SysUtils.h"

namespace {

std::string gFile;

// A store whose keys can be listed.
class TListedStore : public ril::TFileSettingsStore {
public:
    using ril::TFileSettingsStore::TFileSettingsStore;
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const TKey& k : FKeys) keys.push_back(k.Name);
        return keys;
    }
};

std::string Show(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (static_cast<unsigned char>(c) < ' ' || c == '\\')
            out += "\\x" + rtl::IntToHex(static_cast<unsigned char>(c), 2);
        else
            out += c;
    }
    return out;
}

// Every value of one store is in the other, with the same text.
void CheckHolds(TListedStore& from, TListedStore& in, const std::string& what) {
    for (const std::string& key : from.Keys())
        for (const std::string& name : from.ValueNames(key)) {
            std::string expected, found;
            FUZZ_CHECK(from.ReadValue(key, name, expected), "unreadable " + Show(key) + " " + Show(name));
            FUZZ_CHECK(in.ReadValue(key, name, found), what + ": lost [" + Show(key) + "] " + Show(name));
            FUZZ_CHECK(found == expected, what + ": [" + Show(key) + "] " + Show(name) + " = " + Show(found) +
                                              ", not " + Show(expected));
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A folder of the run's own, in memory when the system offers one (every write syncs).
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string folder = (base / "mub-fuzz-settings-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    gFile = folder + "/settings.ini";
    static const std::string remove = folder;
    std::atexit([] { std::filesystem::remove_all(remove); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const bool remove = input.Bool();
    const std::string key = input.Part(), name = input.Part(), value = input.Part();
    const std::string file = input.Rest();
    {
        std::ofstream out(gFile, std::ios::binary | std::ios::trunc);
        out << file;
    }
    TListedStore store(gFile);
    if (remove)
        store.DeleteValue(key, name);
    else
        store.WriteValue(key, name, value);

    TListedStore back(gFile);
    CheckHolds(store, back, "read back");
    CheckHolds(back, store, "read back, more");
    std::vector<std::string> unread, unreadBack;
    for (const auto& line : store.UnreadLines()) unread.push_back(line.Text);
    for (const auto& line : back.UnreadLines()) unreadBack.push_back(line.Text);
    FUZZ_CHECK(unread == unreadBack, "the lines that could not be read changed");
    return 0;
}
