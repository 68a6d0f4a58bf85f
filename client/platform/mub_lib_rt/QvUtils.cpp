/*
 * Substitutes delimited keys in a text in a single pass, and makes a control its form's active one
 * while recording the request.
 */
#include "mub_lib_rt/QvUtils.h"

#include "vcl/Forms.h"

namespace qv {

namespace {
TFocusAlwaysRequest FLastFocusAlwaysRequest;
}

String ReplaceKeys(const String& Text, const String& Delimiter, const TReplaceKeyFunc& Func) {
    // An empty delimiter would be found at pos without moving it on, and the loop would never end.
    if (Delimiter.empty()) return Text;
    String out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = Text.find(Delimiter, pos);
        if (open == String::npos) break;
        const std::size_t keyStart = open + Delimiter.size();
        const std::size_t close = Text.find(Delimiter, keyStart);
        // For "a%b" with "%", pos is still 0 here, so the final append copies the whole text,
        // delimiter included.
        if (close == String::npos) break;
        out.append(Text, pos, open - pos);
        out += Func(Text.substr(keyStart, close - keyStart));
        pos = close + Delimiter.size();
    }
    out.append(Text, pos, String::npos);
    return out;
}

void SetFocusAlways(vcl::TWinControl* Control, bool Flag) {
    // Stored before the focus moves, so a nested call from a focus handler stays the last request.
    FLastFocusAlwaysRequest = {Control, Flag};
    if (!Control || !Control->CanFocus()) return;
    vcl::TCustomForm* form = vcl::GetParentForm(Control);
    if (form == Control) return;  // a form is no control of its own
    form->SetActiveControl(Control);
}

const TFocusAlwaysRequest& LastFocusAlwaysRequest() {
    return FLastFocusAlwaysRequest;
}

void ResetFocusAlwaysRequest() {
    FLastFocusAlwaysRequest = {};
}

}  // namespace qv
