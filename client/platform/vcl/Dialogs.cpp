/*
 * Routes every dialog request here through one installed user interface, held in CurrentUI and
 * created as the headless one on first use. InputQuery and TFontDialog only forward to it. The
 * headless one logs each request and answers at once, without waiting for anyone.
 */
#include "vcl/Dialogs.h"

#include <iostream>

#include "vcl/Forms.h"

namespace vcl {

namespace {

std::shared_ptr<IUserInterface>& CurrentUI() {
    static std::shared_ptr<IUserInterface> ui = std::make_shared<THeadlessUserInterface>();
    return ui;
}

}  // namespace

THeadlessUserInterface::THeadlessUserInterface() : FOut(&std::cerr) {}

Integer THeadlessUserInterface::MessageBox(const String& Text, const String& Caption, Integer Flags) {
    *FOut << "[message] " << Caption << ": " << Text << '\n';
    // The mask drops the icon bits: MB_YESNO with MB_ICONQUESTION is 0x24, which leaves 0x04 and
    // answers IDNO.
    switch (Flags & MB_BUTTONMASK) {
        case MB_OK:
            return IDOK;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

TModalResult THeadlessUserInterface::ShowModal(TCustomForm& Form) {
    // Answering mrCancel again would not end the session of a form that refuses to close, so
    // EAbort breaks out of it.
    if (Form.CloseRefused()) {
        *FOut << "[modal] " << Form.ClassName() << " \"" << Form.Caption() << "\" does not close\n";
        rtl::Abort();
    }
    *FOut << "[modal] " << Form.ClassName() << " \"" << Form.Caption() << "\"\n";
    return mrCancel;
}

bool THeadlessUserInterface::ExecuteFontDialog(TFont& Font) {
    *FOut << "[font] " << Font.Name() << ' ' << Font.Size() << '\n';
    return false;
}

bool IUserInterface::ExecuteFontDialog(TFont&) {
    return false;
}

bool IUserInterface::InputQuery(const String&, const String&, String&) {
    return false;
}

bool THeadlessUserInterface::InputQuery(const String& Caption, const String& Prompt, String& Value) {
    *FOut << "[input] " << Caption << ": " << Prompt << " " << Value << '\n';
    return false;
}

bool InputQuery(const String& Caption, const String& Prompt, String& Value) {
    return UserInterface().InputQuery(Caption, Prompt, Value);
}

bool TFontDialog::Execute() {
    return UserInterface().ExecuteFontDialog(FFont);
}

std::shared_ptr<IUserInterface> SetUserInterface(std::shared_ptr<IUserInterface> UI) {
    // This copy keeps the replaced interface alive for the caller, who can install it again later.
    // A reference taken earlier from UserInterface does not keep it alive.
    auto previous = CurrentUI();
    CurrentUI() = UI ? std::move(UI) : std::make_shared<THeadlessUserInterface>();
    return previous;
}

IUserInterface& UserInterface() {
    return *CurrentUI();
}

}  // namespace vcl
