// A scripted user for tests: an IUserInterface that answers message boxes and modal forms from
// answers the test queues, and writes down every question and every modal form it is shown.
//
// Answers are taken in the order they were queued. A message box or a modal form for which no answer
// is queued is an unexpected question: it is recorded like the others (and in Unexpected()) and
// raises EUnexpectedQuestion naming it.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "vcl/Dialogs.h"

namespace testkit {

using rtl::Integer;
using rtl::String;

class EUnexpectedQuestion : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class ScriptedUI : public vcl::IUserInterface {
public:
    struct TQuestion {
        String Text;
        String Caption;
        Integer Flags;
    };
    // Works the form as the user would and answers the modal result.
    using TModalScript = std::function<vcl::TModalResult(vcl::TCustomForm& Form)>;
    // Picks a font in the font dialog (changing Font) and answers true for OK.
    using TFontScript = std::function<bool(vcl::TFont& Font)>;

    // The next message box answers Button (vcl::IDYES ...).
    void Answer(Integer Button) { FAnswers.push_back(Button); }
    // The next modal form ends with Result, or with what Script answers.
    void AnswerModal(vcl::TModalResult Result);
    void AnswerModal(TModalScript Script) { FModals.push_back(std::move(Script)); }
    // The next font dialog is answered by Script.
    void AnswerFont(TFontScript Script) { FFonts.push_back(std::move(Script)); }
    // The next input box is confirmed with Text / cancelled.
    void AnswerInput(const String& Text) { FInputs.push_back({true, Text}); }
    void CancelInput() { FInputs.push_back({false, String()}); }

    Integer MessageBox(const String& Text, const String& Caption, Integer Flags) override;
    vcl::TModalResult ShowModal(vcl::TCustomForm& Form) override;
    bool ExecuteFontDialog(vcl::TFont& Font) override;
    bool InputQuery(const String& Caption, const String& Prompt, String& Value) override;

    // Every message box shown, in order.
    const std::vector<TQuestion>& Questions() const { return FQuestions; }
    // The class names of the modal forms shown, in order.
    const std::vector<String>& ModalForms() const { return FModalForms; }
    // The fonts the font dialogs started from (name and size, "Arial 12"), in order.
    const std::vector<String>& FontDialogs() const { return FFontDialogs; }
    // The input boxes shown, as "caption|prompt|starting text", in order.
    const std::vector<String>& Inputs() const { return FInputLog; }
    // Questions, modal forms and font dialogs that found no answer, as "message: <text>",
    // "modal: <class>" / "font: <name size>" / "input: <caption>".
    const std::vector<String>& Unexpected() const { return FUnexpected; }
    // Answers queued and not yet used.
    Integer PendingAnswers() const {
        return static_cast<Integer>(FAnswers.size() + FModals.size() + FFonts.size() + FInputs.size());
    }

private:
    std::deque<Integer> FAnswers;
    std::deque<TModalScript> FModals;
    std::deque<TFontScript> FFonts;
    std::deque<std::pair<bool, String>> FInputs;
    std::vector<String> FInputLog;
    std::vector<String> FFontDialogs;
    std::vector<TQuestion> FQuestions;
    std::vector<String> FModalForms;
    std::vector<String> FUnexpected;
};

}  // namespace testkit
