#include "testkit/ScriptedUI.h"

#include "vcl/Forms.h"

namespace testkit {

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
    const TModalScript script = std::move(FModals.front());
    FModals.pop_front();
    return script(Form);
}

}  // namespace testkit
