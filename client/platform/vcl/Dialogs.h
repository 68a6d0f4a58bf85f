// The user-interface service: everything the user is asked or shown goes through the one installed
// IUserInterface. Tests install a scripted one; the headless host's default writes what it is
// shown to a stream (standard error) and answers as a user who declines: the OK of a box that has
// only OK, otherwise Cancel, No or Abort; mrCancel for a modal form; Cancel in a font dialog and in
// an input box.
//
// The common dialogs (TFontDialog) are components whose Execute asks the service; the input box
// (InputQuery) is a routine that asks it.
#pragma once

#include <iosfwd>
#include <memory>

#include "vcl/Controls.h"

namespace vcl {

class TCustomForm;

// Message box flags: the buttons in the low four bits, the icon above them.
inline constexpr Integer MB_OK = 0x00;
inline constexpr Integer MB_OKCANCEL = 0x01;
inline constexpr Integer MB_ABORTRETRYIGNORE = 0x02;
inline constexpr Integer MB_YESNOCANCEL = 0x03;
inline constexpr Integer MB_YESNO = 0x04;
inline constexpr Integer MB_RETRYCANCEL = 0x05;
inline constexpr Integer MB_ICONERROR = 0x10;
inline constexpr Integer MB_ICONQUESTION = 0x20;
inline constexpr Integer MB_ICONWARNING = 0x30;
inline constexpr Integer MB_ICONINFORMATION = 0x40;
inline constexpr Integer MB_BUTTONMASK = 0x0F;

// Buttons a message box answers with.
inline constexpr Integer IDOK = 1;
inline constexpr Integer IDCANCEL = 2;
inline constexpr Integer IDABORT = 3;
inline constexpr Integer IDRETRY = 4;
inline constexpr Integer IDIGNORE = 5;
inline constexpr Integer IDYES = 6;
inline constexpr Integer IDNO = 7;

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    // Shows Text under Caption with the buttons and icon of Flags; answers the button pressed.
    virtual Integer MessageBox(const String& Text, const String& Caption, Integer Flags) = 0;
    // Runs the user's part of a modal session of Form (which is shown): works its controls as the
    // user would and answers the modal result that ends the session.
    virtual TModalResult ShowModal(TCustomForm& Form) = 0;
    // Shows the font dialog starting from Font; on OK the user's choice is in Font and the answer
    // is true. The base answers false (Cancel), leaving Font as it was.
    virtual bool ExecuteFontDialog(TFont& Font);
    // The input box: one line of text under Caption, asked with Prompt and starting as Value; on OK
    // the user's text is in Value and the answer is true. The base answers false (Cancel), leaving
    // Value as it was.
    virtual bool InputQuery(const String& Caption, const String& Prompt, String& Value);
};

class THeadlessUserInterface : public IUserInterface {
public:
    // Writes to Out; standard error by default.
    THeadlessUserInterface();
    explicit THeadlessUserInterface(std::ostream& Out) : FOut(&Out) {}

    Integer MessageBox(const String& Text, const String& Caption, Integer Flags) override;
    // mrCancel; a form that refuses to close then ends with EAbort, as nobody can answer it.
    TModalResult ShowModal(TCustomForm& Form) override;
    // Cancel.
    bool ExecuteFontDialog(TFont& Font) override;
    // Cancel.
    bool InputQuery(const String& Caption, const String& Prompt, String& Value) override;

private:
    std::ostream* FOut;
};

// The font dialog: Execute shows it through the user-interface service, starting from Font, and
// answers whether the user chose a font (then in Font).
class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}
    TFont& Font() { return FFont; }
    bool Execute();

private:
    TFont FFont;
};

// The input box of the user-interface service (IUserInterface::InputQuery).
bool InputQuery(const String& Caption, const String& Prompt, String& Value);

// Installs UI and answers the one it replaces; nullptr installs a new headless default.
std::shared_ptr<IUserInterface> SetUserInterface(std::shared_ptr<IUserInterface> UI);
IUserInterface& UserInterface();

}  // namespace vcl
