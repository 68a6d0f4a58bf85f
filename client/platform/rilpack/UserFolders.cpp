#include "rilpack/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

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

}  // namespace

String XdgUserFolder(const char* Variable, const char* HomeRelative) {
    const char* value = std::getenv(Variable);
    if (IsAbsolute(value)) return value;
    return UserHomeFolder(Variable) + "/" + HomeRelative;
}

}  // namespace ril
