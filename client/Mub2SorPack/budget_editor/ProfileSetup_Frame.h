// ProfileSetup_Frame: TTfr_ProfileSetup, the named setting profiles of a form (the page "Профили"
// of the budget-line editor's setup dialog, BudgetSetup_Form.h).
//
// A profile is a name and a text of the form's settings, which the frame keeps without reading it:
// the dialog hands its settings to Add and Save and reads a profile's text back with GetParams.
// The profiles of one kind of form are one XML document in the server's system parameter
// SysParam(), "<class name of the owner of the frame's owner>.profiles" (the frame's owner is the
// dialog, the dialog's owner the editor form, so each editor class has profiles of its own):
//
//   <PROFILES><PROFILE>name<![CDATA[settings]]></PROFILE>...</PROFILES>
//
// A PROFILE holds the name as its first child (a text node) and the settings as CDATA after it;
// settings that hold "]]>" are written as several CDATA sections, and the settings read back are
// the text of all of them, so any text comes back as it was. A PROFILE without a name node (stored
// so by older clients) is listed with an empty name and reads all its CDATA as its settings.
//
// Creation (AfterConstruction) reads the system parameter (sor::SysDM, which must exist); an empty
// value or one that is no XML gives no profiles, without a message. Add, Save and actDeleteExecute
// change only the document in memory. The profiles go to the server only through Release, which
// the form calls when it closes: when the document's XML text differs from the one last loaded or
// written, it is sent once as
//
//   <PUBLIC action="save_profiles"><PROFILES NAME="<SysParam>" SYSUSER_ID="<user id>">
//     <PARAM_VALUE><![CDATA[<PROFILES>...</PROFILES>]]></PARAM_VALUE></PROFILES></PUBLIC>
//
// (the server keeps the value for the user it knows; SYSUSER_ID is the client's user for servers
// that read it). A failed write is shown to the user, and the changes stay for the next Release.
// Nothing is written when the frame is freed.
//
// Names: Add and Save ask them with the input box (vcl::InputQuery); a cancelled box changes
// nothing, and a name that is empty or only blanks is refused with the message
// "Наименование профиля не может быть пустым." (nothing changes either). Names need not differ.
#pragma once

#include "sorpack/StdFrame.h"
#include "vcl/ActnList.h"
#include "vcl/StdCtrls.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

class TTfr_ProfileSetup : public sor::TStdFrame {
public:
    explicit TTfr_ProfileSetup(vcl::TComponent* AOwner) : sor::TStdFrame(AOwner) {}

    // Published components.
    vcl::TActionList* ActionList = nullptr;
    vcl::TAction* actSave = nullptr;    // executed by the dialog
    vcl::TAction* actAdd = nullptr;     // executed by the dialog
    vcl::TAction* actDelete = nullptr;  // actDeleteExecute
    vcl::TAction* actApply = nullptr;   // executed by the dialog
    vcl::TListBox* ListBox = nullptr;
    vcl::TButton* btnAdd = nullptr;
    vcl::TButton* btnSave = nullptr;
    vcl::TButton* btnDelete = nullptr;
    vcl::TButton* btnApply = nullptr;
    vcl::TLabel* lblProfile = nullptr;

    // The profiles document.
    xml::TXMLDocument Profile;

    // The list again from the document, the selection kept by position (the first name when none).
    void Refresh();
    // Asks a name ("Добавить профиль") and appends a profile with the settings; the new one is
    // selected.
    void Add(const String& Params);
    // Asks a new name for the selected profile ("Изменить профиль", starting with its name) and
    // gives it that name and these settings. Nothing without a selected profile.
    void Save(const String& Params);
    // The settings of the selected profile; empty when none is selected.
    String GetParams() const;
    // Sends the document when its text changed since it was last loaded or written; errors pass on
    // (the document stays as it is, to be sent next time).
    void SaveProfiles();
    // SaveProfiles, its failure shown to the user (ErrorDlg) instead of passed on.
    void Release();

    // The key of the system parameter.
    const String& SysParam() const { return FSysParam; }
    // Whether the profiles differ from what the server holds.
    bool Modified() const;

    // ---- Handlers ----
    // The action is enabled when the list holds a name.
    void actUpdate(rtl::TObject* Sender);
    // Removes the selected profile without asking; the first name is selected after.
    void actDeleteExecute(rtl::TObject* Sender);
    // actApply, when it is enabled.
    void ListBoxDblClick(rtl::TObject* Sender);

protected:
    void ReadResource() override;
    void AfterConstruction() override;

private:
    // The PROFILE of the selected name; null when none is selected.
    xml::TXMLElement SelectedProfile() const;
    // Asks the name; false when the box was cancelled or the name refused.
    bool AskName(const String& Caption, String& Name);

    String FSysParam;
    String FOldProfiles;
};

// The name and the settings of a PROFILE element (see the unit's comment).
String ProfileName(const xml::TXMLElement& Profile);
String ProfileSettings(const xml::TXMLElement& Profile);
// Makes the element's children the name and the settings.
void SetProfile(const xml::TXMLElement& Profile, const String& Name, const String& Settings);

// The resource of TTfr_ProfileSetup.
void TTfr_ProfileSetup_Resource(TTfr_ProfileSetup& Self);

}  // namespace mub2
