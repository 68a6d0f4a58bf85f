// The setting profiles of the budget-line editor read from the server's system parameter: any text
// either is no profiles document (the frame then starts without profiles) or gives each PROFILE's
// name and settings; written back as the frame writes them (a name node and CDATA), every profile
// reads back with the same settings and, when its name is not blank, the same name (XML turns a
// carriage return into a line feed).
//
// Input: the parameter's text.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Mub2SorPack/budget_editor/ProfileSetup_Frame.h"
#include "rtl/SysUtils.h"
#include "xml/XMLDoc.h"

namespace {

std::string WithoutCR(std::string Text) {
    for (char& c : Text)
        if (c == '\r') c = '\n';
    return Text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string text = fuzz::Text(Data, Size);
    xml::TXMLDocument doc;
    if (!doc.LoadXML(text) || !doc.DocumentElement()) return 0;
    std::vector<std::pair<std::string, std::string>> profiles;
    for (const xml::TXMLElement& profile : doc.DocumentElement().ChildElements())
        profiles.emplace_back(mub2::ProfileName(profile), mub2::ProfileSettings(profile));

    xml::TXMLDocument written;
    const xml::TXMLElement root = written.AppendChild(written.CreateElement("PROFILES"));
    for (const auto& [name, settings] : profiles)
        mub2::SetProfile(root.AppendElement("PROFILE"), name, settings);
    xml::TXMLDocument read;
    FUZZ_CHECK(read.LoadXML(written.XML()), written.XML());
    const std::vector<xml::TXMLElement> back = read.DocumentElement().ChildElements();
    FUZZ_CHECK(back.size() == profiles.size(), written.XML());
    for (std::size_t i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(mub2::ProfileSettings(back[i]) == WithoutCR(profiles[i].second), profiles[i].second);
        if (!rtl::Trim(profiles[i].first).empty())
            FUZZ_CHECK(mub2::ProfileName(back[i]) == WithoutCR(profiles[i].first), profiles[i].first);
    }
    return 0;
}
