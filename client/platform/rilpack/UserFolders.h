// The user's own folders, as the XDG base-directory rules give them: where a program keeps the
// user's settings ($XDG_CONFIG_HOME, else ~/.config) and data ($XDG_DATA_HOME, else ~/.local/share),
// and the user's private temporary folder.
#pragma once

#include "rtl/Types.h"

namespace ril {

using rtl::String;

// The variable's value when it is an absolute path; otherwise the user's home folder followed by
// "/" and HomeRelative. The home folder is $HOME when that is an absolute path, else the home folder
// of the user's account. rtl::Exception when there is none.
String XdgUserFolder(const char* Variable, const char* HomeRelative);

// True when Path names a folder (not a link to one) that the process's user owns and that gives
// group and others no rights.
bool IsPrivateFolder(const String& Path);

// The user's temporary folder, with a trailing "/", never a folder that others share: the user's
// runtime folder ($XDG_RUNTIME_DIR) when it is an absolute path to a private folder (IsPrivateFolder);
// otherwise the folder "mub2sorpack" of the user's cache folder ($XDG_CACHE_HOME, else ~/.cache),
// made with owner-only rights when it is missing (with the folders above it that are missing), and
// then checked in the same way. rtl::Exception when it cannot be made or is no private folder.
String PrivateTempFolder();

}  // namespace ril
