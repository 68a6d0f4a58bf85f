// Small routines of the control library: key replacement in texts and moving the focus.
#pragma once

#include <functional>

#include "rtl/Types.h"

namespace vcl {
class TWinControl;
}

namespace qv {

using rtl::String;

// Gives the text that stands for a key.
using TReplaceKeyFunc = std::function<String(const String& Key)>;

// Replaces each key enclosed in Delimiter ("%KFSR%" with Delimiter "%") by Func(key), reading the
// text from left to right: a delimiter opens a key and the next one closes it, so "%A%%B%" holds the
// keys A and B, and "%%" is the empty key (Func("") is asked for it). A delimiter that no later one
// closes stands as it is, with the text after it. The replacements are not searched again. A text
// without the delimiter, and any text when Delimiter is empty, comes back unchanged without Func
// being called. An exception of Func passes to the caller.
String ReplaceKeys(const String& Text, const String& Delimiter, const TReplaceKeyFunc& Func);

// Moves the focus to Control, also when its form is not the one the user works in: Control becomes
// its form's active control (Control->Focused() is then true; OnExit and OnEnter run as for any
// focus change, and an exception of theirs passes to the caller). A control that cannot take the
// focus now (none given, a form, not on a form, or hidden or disabled itself or in a parent) leaves the
// focus where it is, without an error: callers move the focus just before they raise a validation
// error, and that error is what the user must get. Flag is kept as the caller gave it
// (LastFocusAlwaysRequest) and changes nothing here.
void SetFocusAlways(vcl::TWinControl* Control, bool Flag);

// The last SetFocusAlways call of the process: its control and flag, whether or not the focus
// moved. Control is kept for comparison only (the control may have been freed since).
struct TFocusAlwaysRequest {
    const vcl::TWinControl* Control = nullptr;
    bool Flag = false;
};
const TFocusAlwaysRequest& LastFocusAlwaysRequest();
// Forgets it (test fixtures, between tests).
void ResetFocusAlwaysRequest();

}  // namespace qv
