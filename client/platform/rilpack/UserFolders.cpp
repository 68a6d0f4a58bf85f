#include "rilpack/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "rtl/Exceptions.h"

namespace ril {

namespace {

bool IsAbsolute(const char* Path) {
    return Path && Path[0] == '/';
}

// $HOME when it is an absolute path, else the home folder of the user's account; rtl::Exception
// (naming Variable, which would have been used instead) when there is none.
String UserHomeFolder(const char* Variable) {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    const passwd* pw = ::getpwuid(::getuid());
    if (pw && IsAbsolute(pw->pw_dir)) return pw->pw_dir;
    throw rtl::Exception(String("Не удалось определить домашнюю папку пользователя: не заданы ни ") +
                         Variable + ", ни HOME, и у учётной записи нет домашней папки");
}

// Makes the folder and the missing ones above it, each with owner-only rights; false when one cannot
// be made.
bool MakeFolders(const String& Path) {
    for (std::size_t pos = 1; pos <= Path.size(); ++pos) {
        if (pos < Path.size() && Path[pos] != '/') continue;
        const String part = Path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

bool IsPrivateFolder(const String& Path) {
    struct stat st {};
    if (::lstat(Path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

String PrivateTempFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsAbsolute(runtime) && IsPrivateFolder(runtime)) return String(runtime) + "/";
    const String folder = XdgUserFolder("XDG_CACHE_HOME", ".cache") + "/mub2sorpack";
    if (!MakeFolders(folder) || !IsPrivateFolder(folder))
        throw rtl::Exception("Папка временных файлов пользователя " + folder +
                             " недоступна или открыта другим пользователям");
    return folder + "/";
}

String XdgUserFolder(const char* Variable, const char* HomeRelative) {
    const char* value = std::getenv(Variable);
    if (IsAbsolute(value)) return value;
    return UserHomeFolder(Variable) + "/" + HomeRelative;
}

}  // namespace ril
