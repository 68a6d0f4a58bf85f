/*
 * Keeps a list of named setting texts as one XML document in memory and mirrors it in a list box.
 * The two are tied only by position: list item N stands for child element N of the root, so each
 * change to the document is followed by a rebuild of the list. Loading fills the document once at
 * construction and remembers its XML text; that text is the baseline against which later changes
 * are detected. Edits stay local until a save compares the current text with the baseline and
 * sends the whole document.
 */
#include "Mub2SorPack/budget_editor/ProfileSetup_Frame.h"

#include <exception>

#include "Mub2SorPack/core/MubUtils.h"
#include "mub_lib_rt/QvXMLUtils.h"
#include "rilpack/Servintf.h"
#include "sorpack/SysDM.h"
#include "vcl/Dialogs.h"

namespace mub2 {

namespace {

// Names two elements: the root of the stored document and the element of the save request that
// carries it.
constexpr const char* cProfilesRoot = "PROFILES";
constexpr const char* cEmptyName = "Наименование профиля не может быть пустым.";

}  // namespace

// Looks at the first child alone, so an element that starts with CDATA gives an empty name instead
// of taking settings for a name.
String ProfileName(const xml::TXMLElement& Profile) {
    const xml::TXMLNode first = Profile.FirstChild();
    return first && first.NodeType() == xml::ntText ? first.Text() : String();
}

String ProfileSettings(const xml::TXMLElement& Profile) {
    String settings;
    for (const xml::TXMLNode& node : Profile.ChildNodes())
        if (node.NodeType() == xml::ntCData) settings += node.Text();
    return settings;
}

// Replaces only the child nodes; attributes of the element stay. The text node has to go in before
// the CDATA, because ProfileName reads nothing but the first child.
void SetProfile(const xml::TXMLElement& Profile, const String& Name, const String& Settings) {
    for (const xml::TXMLNode& node : Profile.ChildNodes()) Profile.RemoveChild(node);
    const xml::TXMLDocument doc = Profile.OwnerDocument();
    Profile.AppendChild(doc.CreateTextNode(Name));
    Profile.AppendChild(doc.CreateCDATASection(Settings));
}

void TTfr_ProfileSetup::ReadResource() {
    TTfr_ProfileSetup_Resource(*this);
}

void TTfr_ProfileSetup::AfterConstruction() {
    sor::TStdFrame::AfterConstruction();
    // Either owner may be null; the key is then just ".profiles".
    const vcl::TComponent* dialog = Owner();
    const vcl::TComponent* form = dialog ? dialog->Owner() : nullptr;
    FSysParam = (form ? form->ClassName() : String()) + ".profiles";
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not created");
    // A text that loads but has no root element is treated like a failed load. After this branch a
    // root exists, which the other methods rely on without testing.
    if (Profile.LoadXML(sor::SysDM->GetSysParamValue(FSysParam, false, "")) && Profile.DocumentElement())
        Refresh();
    else
        Profile.AppendChild(Profile.CreateElement(cProfilesRoot));
    // Taken after the empty root may have been added, so a fresh document does not count as
    // modified.
    FOldProfiles = Profile.DocumentElement().XML();
}

void TTfr_ProfileSetup::Refresh() {
    // Read before Clear, which drops the selection.
    const Integer index = ListBox->ItemIndex();
    ListBox->Clear();
    for (const xml::TXMLElement& profile : Profile.DocumentElement().ChildElements())
        ListBox->Items().Add(ProfileName(profile));
    ListBox->SetItemIndex(index);
    if (ListBox->ItemIndex() < 0 && ListBox->Count() > 0) ListBox->SetItemIndex(0);
}

// Turns the list position into an element, which is right only while the list matches the
// document. The range test covers an empty list (-1) and an index past the last element.
xml::TXMLElement TTfr_ProfileSetup::SelectedProfile() const {
    const Integer index = ListBox->ItemIndex();
    const std::vector<xml::TXMLElement> profiles = Profile.DocumentElement().ChildElements();
    if (index < 0 || index >= static_cast<Integer>(profiles.size())) return {};
    return profiles[static_cast<std::size_t>(index)];
}

// Name is both input and result: its value on entry is the text first offered. Blanks are trimmed
// only for the test, so an accepted name keeps its outer blanks.
bool TTfr_ProfileSetup::AskName(const String& Caption, String& Name) {
    if (!vcl::InputQuery(Caption, "Наименование профиля:", Name)) return false;
    if (rtl::Trim(Name).empty()) {
        Warn(cEmptyName);
        return false;
    }
    return true;
}

void TTfr_ProfileSetup::Add(const String& Params) {
    String name;
    if (!AskName("Добавить профиль", name)) return;
    const xml::TXMLElement profile = Profile.DocumentElement().AppendElement("PROFILE");
    SetProfile(profile, name, Params);
    Refresh();
    // The new element is the last child and therefore the last item; Refresh alone would have kept
    // the earlier selection.
    ListBox->SetItemIndex(ListBox->Count() - 1);
}

void TTfr_ProfileSetup::Save(const String& Params) {
    const xml::TXMLElement profile = SelectedProfile();
    if (!profile) return;
    String name = ProfileName(profile);
    if (!AskName("Изменить профиль", name)) return;
    // Rewrites the element in place, so its position is unchanged and Refresh selects the same
    // profile again.
    SetProfile(profile, name, Params);
    Refresh();
}

String TTfr_ProfileSetup::GetParams() const {
    const xml::TXMLElement profile = SelectedProfile();
    return profile ? ProfileSettings(profile) : String();
}

bool TTfr_ProfileSetup::Modified() const {
    return Profile.DocumentElement().XML() != FOldProfiles;
}

void TTfr_ProfileSetup::SaveProfiles() {
    const String text = Profile.DocumentElement().XML();
    // Comparing texts means that an edit undone by hand causes no request.
    if (text == FOldProfiles) return;
    const xml::TXMLElement request = qv::CreateElement("PUBLIC");
    request.SetAttribute("action", "save_profiles");
    const xml::TXMLElement profiles = request.AppendElement(cProfilesRoot);
    profiles.SetAttribute("NAME", FSysParam);
    profiles.SetAttribute("SYSUSER_ID", rtl::IntToStr(sor::SysDM ? sor::SysDM->UserID() : 0));
    qv::SetXMLValue(profiles, "PARAM_VALUE", text, qv::xstCData);
    if (!ril::Servintf) throw rtl::EAssertionFailed("The server interface (Servintf) is not created");
    ril::Servintf->ExecXML(request);
    // Reached only when ExecXML returned; after an exception the old baseline stands and Modified
    // stays true.
    FOldProfiles = text;
}

// Keeps a failed write from interrupting the caller, which gets no result to test; Modified still
// tells whether changes are unsent.
void TTfr_ProfileSetup::Release() {
    try {
        SaveProfiles();
    } catch (const std::exception& e) {
        ErrorDlg(String("Не удалось сохранить профили настроек: ") + e.what());
    }
}

void TTfr_ProfileSetup::actUpdate(rtl::TObject* Sender) {
    if (auto* action = dynamic_cast<vcl::TCustomAction*>(Sender)) action->SetEnabled(ListBox->Count() > 0);
}

void TTfr_ProfileSetup::actDeleteExecute(rtl::TObject* Sender) {
    (void)Sender;
    const xml::TXMLElement profile = SelectedProfile();
    if (!profile) return;
    // The element is found through the current selection, so this comes before the list is
    // touched.
    Profile.DocumentElement().RemoveChild(profile);
    // The list box loses its selection with the selected item, so that the first name is selected.
    ListBox->Items().Delete(ListBox->ItemIndex());
    ListBox->SetItemIndex(-1);
    Refresh();
}

void TTfr_ProfileSetup::ListBoxDblClick(rtl::TObject* Sender) {
    (void)Sender;
    actApply->Execute();
}

}  // namespace mub2
