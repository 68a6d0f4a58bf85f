/*
 * Reads and writes dates as text in the process's settings store, under the key path that OpenKey
 * remembers. Opening a key writes nothing, and ReadDate and WriteDate raise unless an OpenKey has
 * succeeded first.
 */
#include "sorpack/Registry.h"

#include "rilpack/Params.h"
#include "rilpack/Utils.h"

namespace sor {

bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    // The previous key is closed before the check below, so a failed open leaves no key open
    // instead of the old one.
    CloseKey();
    if (!CanCreate && ril::SettingsStore().ValueNames(Key).empty()) return false;
    FCurrentPath = Key;
    FOpen = true;
    return true;
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FOpen = false;
}

void TRegistry::CheckOpen() const {
    if (!FOpen) throw ERegistryException("No key is open");
}

TDateTime TRegistry::ReadDate(const String& Name) const {
    CheckOpen();
    String text;
    TDateTime value = 0;
    if (!ril::SettingsStore().ReadValue(FCurrentPath, Name, text) || !ril::TryNStringToDateTime(text, value))
        throw ERegistryException("Invalid data type for '" + Name + "'");
    return value;
}

void TRegistry::WriteDate(const String& Name, TDateTime Value) {
    CheckOpen();
    ril::SettingsStore().WriteValue(FCurrentPath, Name, ril::DateTimeToNString(Value));
}

}  // namespace sor
