// TRegistry: keys and values of the current user's registry, kept in the process's settings store
// (ril::SettingsStore()).
//
// A key is a backslash-separated path under the current user's hive ("Software\\Mub2SorPack"); keys
// and value names compare ignoring ASCII case. The settings store knows only keys that hold values,
// so a key without values exists only for the object that created it. Values are text: a date is
// stored in the server's date text (ril::DateTimeToNString), read back by ReadDate.
//
// Errors: reading a value that is missing or does not read as its type raises ERegistryException
// "Invalid data type for '<name>'"; reading or writing without an open key raises it as well
// ("No key is open"); a store that cannot write raises its own error, which passes to the caller.
#pragma once

#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace sor {

using rtl::String;
using rtl::TDateTime;

class ERegistryException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TRegistry {
public:
    TRegistry() = default;
    // Closes the key; nothing is written.
    ~TRegistry() = default;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens the key (the one open before is closed). CanCreate: the key is made when it is missing;
    // otherwise False when the store holds no value under it.
    bool OpenKey(const String& Key, bool CanCreate);
    void CloseKey();
    // The open key; empty when none is.
    const String& CurrentPath() const { return FCurrentPath; }

    TDateTime ReadDate(const String& Name) const;
    void WriteDate(const String& Name, TDateTime Value);

private:
    void CheckOpen() const;

    String FCurrentPath;
    bool FOpen = false;
};

}  // namespace sor
