/*
 * Opens the plan budget editor, runs a comma list of settings actions on it and prints the
 * editor's settings, the setup dialog's settings and the user's profiles. The whole list is
 * checked for form before the editor exists; then each action goes through Perform, which changes
 * the same dialog and profile frame that WriteSettings reads at the end. A key of the editor goes
 * to the form, another key to the dialog and from there to the editor through ApplySetup. Two
 * shared objects are replaced for a while and put back on both the normal and the exception path:
 * the user interface while a profile is added, and the settings store during the scenario step.
 */
#include "mub2host/EditorSettingsScenario.h"

#include <memory>
#include <ostream>

#include "mub2host/Console.h"
#include "mub2host/ExpBudgetEditor_Form.h"
#include "rilpack/Params.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

// The keys of the editor's own settings; the other keys are the setup dialog's.
bool IsEditorKey(const String& Key) {
    // A key not matched here is taken by Perform as a setting of the dialog, so a new setting of
    // the form itself has to be added to this test.
    return Key == "LeftPanelWidth" || Key == "ChangeMode" || Key == "ShowCategoryTree" ||
           rtl::StartsStr("Filter.", Key);
}

// The user of the console who types Name into the next input box and answers the rest as the
// console's user does.
class TTypingUser : public vcl::IUserInterface {
public:
    explicit TTypingUser(String Name) : FName(std::move(Name)) {}
    // Has to be called before anything but an input box is shown, because the forwarding methods
    // use FConsole without a check. The console is not a constructor argument since it is known
    // only when SetUserInterface hands back the interface it replaced.
    void SetConsole(std::shared_ptr<vcl::IUserInterface> Console) { FConsole = std::move(Console); }
    Integer MessageBox(const String& Text, const String& Caption, Integer Flags) override {
        return FConsole->MessageBox(Text, Caption, Flags);
    }
    vcl::TModalResult ShowModal(vcl::TCustomForm& Form) override { return FConsole->ShowModal(Form); }
    bool ExecuteFontDialog(vcl::TFont& Font) override { return FConsole->ExecuteFontDialog(Font); }
    // Gives the same name to each input box, whatever it asks, and reports it as confirmed.
    bool InputQuery(const String& Caption, const String& Prompt, String& Value) override {
        (void)Caption;
        (void)Prompt;
        Value = FName;
        return true;
    }

private:
    std::shared_ptr<vcl::IUserInterface> FConsole;
    String FName;
};

// Selects the profile of that name (the first one); rtl::Exception when the user has none.
void SelectProfile(mub2::TTfr_ProfileSetup& Profiles, const String& Name) {
    // IndexOf finds the first match, so of two profiles with one name the upper is taken. The
    // apply and delete actions are executed without a name: the selected item tells them which
    // profile is meant.
    const Integer index = Profiles.ListBox->Items().IndexOf(Name);
    if (index < 0) throw rtl::Exception("У пользователя нет профиля настроек «" + Name + "»");
    Profiles.ListBox->SetItemIndex(index);
}

String ColourText(mub2::Tfrm_BudgetSetup& Setup) {
    const vcl::TColorBox& box = *Setup.cbxNegativeAmtColor;
    const Integer index = box.ItemIndex();
    // Item 0 stands for a colour of the user's own, and -1 (nothing selected) is written the same
    // way; names are shown from item 1 on.
    return rtl::IntToStr(Setup.NegativeAmtColor()) +
           (index > 0 ? " (" + box.Items()[index] + ")" : String(" (свой цвет)"));
}

void WriteParams(std::ostream& Out, const rtl::TStrings& Params) {
    TConsoleTable table({{"параметр"}, {"значение", caLeft, 60}});
    for (Integer i = 0; i < Params.Count(); ++i) table.AddRow({Params.Names(i), Params.ValueFromIndex(i)});
    table.Write(Out);
}

void WriteSettings(TExpBudgetEditorForm& Editor, std::ostream& Out) {
    mub2::Tfrm_BudgetSetup& setup = *Editor.EditorSetup();
    WriteHeading(Out, "Настройки редактора (ключ " + Editor.GetFormRegistryKey() + ")");
    rtl::TStringList editor;
    Editor.GetFormParams(editor);
    WriteParams(Out, editor);
    WriteParagraph(Out, String("Дерево категорий ") + (Editor.pnlTree->Visible() ? "показано" : "скрыто") +
                            ", ширина его панели " + rtl::IntToStr(Editor.pnlTree->Width()) + ".");
    WriteHeading(Out, "Настройки диалога «" + setup.Caption() + "»");
    rtl::TStringList dialog;
    setup.GetFormParams(dialog);
    WriteParams(Out, dialog);
    WriteParagraph(Out, "Цвет отрицательных сумм: " + ColourText(setup) + ".");
    mub2::TTfr_ProfileSetup& profiles = *setup.fr_ProfileSetup;
    WriteHeading(Out, "Профили настроек пользователя (" + profiles.SysParam() + ")");
    TConsoleTable table({{"профиль"}, {"настройки", caLeft, 60}});
    for (const xml::TXMLElement& profile : profiles.Profile.DocumentElement().ChildElements())
        table.AddRow({mub2::ProfileName(profile), mub2::ProfileSettings(profile)});
    table.Write(Out);
}

// One action of the command (see the header).
void Perform(TExpBudgetEditorForm& Editor, const String& Name, const String& Value, std::ostream& Out) {
    mub2::Tfrm_BudgetSetup& setup = *Editor.EditorSetup();
    mub2::TTfr_ProfileSetup& profiles = *setup.fr_ProfileSetup;
    if (Name == "apply") {
        SelectProfile(profiles, Value);
        profiles.actApply->Execute();
        // Comes after the profile's action, so that the editor takes over the settings the profile
        // has just put into the dialog.
        Editor.ApplySetup();
        WriteParagraph(Out, "Применён профиль «" + Value + "».");
    } else if (Name == "add") {
        const auto typing = std::make_shared<TTypingUser>(Value);
        // SetUserInterface returns the interface it replaces. That one is linked in before the
        // action runs, since the action may show something besides the input box.
        const auto console = vcl::SetUserInterface(typing);
        typing->SetConsole(console);
        try {
            profiles.actAdd->Execute();
        } catch (...) {
            // Without this a failed action would leave the typing user installed, and later input
            // boxes would all be answered with this profile's name.
            vcl::SetUserInterface(console);
            throw;
        }
        vcl::SetUserInterface(console);
        WriteParagraph(Out, "Добавлен профиль «" + Value + "» с настройками диалога.");
    } else if (Name == "delete") {
        SelectProfile(profiles, Value);
        profiles.actDelete->Execute();
        WriteParagraph(Out, "Удалён профиль «" + Value + "».");
    } else {
        rtl::TStringList entry;
        // Settings travel as a list of NAME=VALUE lines, so a single one is passed as a list of
        // one entry. LeftPanelWidth=300, for example, goes to the form, and GroupMode=1 to the
        // dialog.
        entry.Add(Name + "=" + Value);
        if (IsEditorKey(Name)) {
            Editor.SetFormParams(entry);
        } else {
            setup.SetFormParams(entry);
            setup.Restore();
            Editor.ApplySetup();
        }
        WriteParagraph(Out, "Задано: " + Name + "=" + Value + ".");
    }
}

}  // namespace

void WriteEditorSettings(THostSession& Session, std::ostream& Out, const String& Actions) {
    rtl::Assert(Session.Started(), "The host session is not started");
    rtl::TStringList actions;
    // Must be set before the text is split. Otherwise blanks would separate entries too, and
    // "apply=Минусы красным" would become two.
    actions.SetStrictDelimiter(true);
    actions.SetDelimitedText(Actions);
    // A separate pass before the editor is created, so that a malformed last entry stops the
    // command before the first has changed anything. Names gives an empty text when there is no
    // "=", and also for an entry that begins with it.
    for (Integer i = 0; i < actions.Count(); ++i)
        if (actions[i] != "show" && actions.Names(i).empty())
            throw rtl::Exception(
                "Неверное действие с настройками «" + actions[i] +
                "»: нужно show, apply=ПРОФИЛЬ, add=ПРОФИЛЬ, delete=ПРОФИЛЬ или КЛЮЧ=ЗНАЧЕНИЕ");
    TExpBudgetEditorForm* editor = vcl::Create<TExpBudgetEditorForm>(vcl::Application);
    vcl::TFreeOnExit<TExpBudgetEditorForm> owner(editor);
    editor->InitEditor(nullptr, "MODE=PLAN");
    // The stored settings are loaded before the actions run, so that a value set by an action is
    // not overwritten by the stored one.
    editor->LoadFormParams();
    editor->Show();
    for (Integer i = 0; i < actions.Count(); ++i)
        if (actions[i] != "show") Perform(*editor, actions.Names(i), actions.ValueFromIndex(i), Out);
    WriteSettings(*editor, Out);
    editor->SaveFormParams();
    // Read before Close, because closing is what writes the profiles. A flag that was set before
    // and is clear afterwards is taken as the sign that they were written. The editor can still be
    // asked after Close, since owner frees it only when the function ends.
    const bool modified = editor->EditorSetup()->fr_ProfileSetup->Modified();
    editor->Close();
    if (modified && !editor->EditorSetup()->fr_ProfileSetup->Modified())
        WriteParagraph(Out, "Профили настроек записаны на сервер.");
}

void WriteEditorSettingsStep(THostSession& Session, std::ostream& Out) {
    // The scenario leaves the user's settings as they are: the editor keeps its settings in a store
    // of the step's own, as a user who opens it for the first time.
    const auto settings = ril::SetSettingsStore(std::make_shared<ril::TMemorySettingsStore>());
    try {
        WriteEditorSettings(Session, Out, "apply=Минусы красным");
    } catch (...) {
        // The store is put back on this path as well, or the rest of the process would go on with
        // the temporary one in memory.
        ril::SetSettingsStore(settings);
        throw;
    }
    ril::SetSettingsStore(settings);
}

}  // namespace mub2host
