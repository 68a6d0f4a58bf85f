// The user's own folders, as the XDG base-directory rules give them: where a program keeps the
// user's settings ($XDG_CONFIG_HOME, else ~/.config) and data ($XDG_DATA_HOME, else ~/.local/share).
#pragma once

#include "rtl/Types.h"

namespace ril {

using rtl::String;

// The variable's value when it is an absolute path; otherwise the user's home folder followed by
// "/" and HomeRelative. The home folder is $HOME when that is an absolute path, else the home folder
// of the user's account. rtl::Exception when there is none.
String XdgUserFolder(const char* Variable, const char* HomeRelative);

}  // namespace ril
