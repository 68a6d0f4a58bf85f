/*
 * Answers each kind of dialog from its own first-in, first-out queue of prepared replies. Each
 * call logs what was shown before it looks at the queue, so the log also covers dialogs that then
 * throw. With an empty queue the call adds a prefixed entry to FUnexpected and raises
 * EUnexpectedQuestion; otherwise it consumes one reply.
 */
#include "testkit/ScriptedUI.h"

#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace testkit {

// Wraps the fixed result in a script that ignores the form, so fixed results and real scripts
// share one queue and keep their order.
void ScriptedUI::AnswerModal(vcl::TModalResult Result) {
    FModals.push_back([Result](vcl::TCustomForm&) { return Result; });
}

Integer ScriptedUI::MessageBox(const String& Text, const String& Caption, Integer Flags) {
    FQuestions.push_back(TQuestion{Text, Caption, Flags});
    if (FAnswers.empty()) {
        FUnexpected.push_back("message: " + Text);
        throw EUnexpectedQuestion("ScriptedUI: no answer for the message \"" + Text + "\"");
    }
    const Integer answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

vcl::TModalResult ScriptedUI::ShowModal(vcl::TCustomForm& Form) {
    FModalForms.push_back(Form.ClassName());
    if (FModals.empty()) {
        FUnexpected.push_back("modal: " + Form.ClassName());
        throw EUnexpectedQuestion("ScriptedUI: no answer for the modal form " + Form.ClassName());
    }
    // Taken off the queue before it runs, so a script that opens another modal form gets the next
    // entry, not itself again.
    const TModalScript script = std::move(FModals.front());
    FModals.pop_front();
    return script(Form);
}

bool ScriptedUI::ExecuteFontDialog(vcl::TFont& Font) {
    // Noted before the script runs, since the script may change Font.
    const String font = Font.Name() + " " + rtl::IntToStr(Font.Size());
    FFontDialogs.push_back(font);
    if (FFonts.empty()) {
        FUnexpected.push_back("font: " + font);
        throw EUnexpectedQuestion("ScriptedUI: no answer for the font dialog at " + font);
    }
    const TFontScript script = std::move(FFonts.front());
    FFonts.pop_front();
    return script(Font);
}

bool ScriptedUI::InputQuery(const String& Caption, const String& Prompt, String& Value) {
    FInputLog.push_back(Caption + "|" + Prompt + "|" + Value);
    if (FInputs.empty()) {
        FUnexpected.push_back("input: " + Caption);
        throw EUnexpectedQuestion("ScriptedUI: no answer for the input box " + Caption);
    }
    // Copies the pair, because pop_front destroys the queued one. A cancelled box leaves Value as
    // it was.
    const auto [ok, text] = FInputs.front();
    FInputs.pop_front();
    if (ok) Value = text;
    return ok;
}

}  // namespace testkit
