// The sample server's setting profiles: kept per user, the user being the one the session knows.
#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "sorpack/StdCachedDM.h"

namespace {

using rtl::String;
using sampletest::SampleServerTest;

// Saves setting profiles with the server's save_profiles request and reads them back through the
// SYSPARAMS provider, so that writing and reading check one another. Both directions work for the
// user last given to SetSessionUserID, which is why the tests set it before they save or fetch.
// The last test sends requests that must be refused, then looks at the stored values again to see
// that none of them got through.
constexpr const char* cKey = "TExpBudgetEditorForm.profiles";

String SaveRequest(const String& Name, const String& Value, const String& User = "1") {
    xml::TXMLDocument doc;
    const xml::TXMLElement root = doc.AppendChild(doc.CreateElement("PUBLIC"));
    root.SetAttribute("action", "save_profiles");
    const xml::TXMLElement profiles = root.AppendElement("PROFILES");
    profiles.SetAttribute("NAME", Name);
    profiles.SetAttribute("SYSUSER_ID", User);
    // The value is XML itself, so it travels as CDATA text and its tags do not become elements of
    // the request.
    profiles.AppendElement("PARAM_VALUE").AppendChild(doc.CreateCDATASection(Value));
    return doc.XML();
}

class ProfileRequestsTest : public SampleServerTest {
protected:
    // The value of the system parameter as the SYSPARAMS provider gives it to the session's user;
    // "<none>" when it gives none.
    String FetchedParam(const String& Name) const {
        // A new store for each call: activating it fetches under the user set last, so no rows of
        // an earlier user linger.
        auto store = sampletest::MakeStore("SYSPARAMS", {{"NAME"}, {"VALUE", ril::ndtMemo}});
        store->SetActive(true);
        String value = "<none>";
        // The loop runs on after a match, so the last row of that name would win.
        for (rtl::Integer r = 0; r < store->RowCount(); ++r)
            if (store->GetAsString(r, store->FieldIndexByName("NAME")) == Name)
                value = store->GetAsString(r, store->FieldIndexByName("VALUE"));
        return value;
    }
};

TEST_F(ProfileRequestsTest, EachUserFetchesTheirOwnProfilesBesideTheCommonParameters) {
    Server->SetSessionUserID(1);
    EXPECT_EQ(FetchedParam(cKey),
              "<PROFILES><PROFILE>Минусы красным<![CDATA[NegativeAmtColor=255,GroupMode=False]]></PROFILE>"
              "</PROFILES>");
    EXPECT_EQ(FetchedParam("limdoc.controls.enabled"), "1");
    Server->SetSessionUserID(2);
    EXPECT_NE(FetchedParam(cKey).find("Поселение"), String::npos);
    Server->SetSessionUserID(3);
    // User 3 has no profiles of their own, yet still gets the common parameter.
    EXPECT_EQ(FetchedParam(cKey), "<none>");
    EXPECT_EQ(FetchedParam("limdoc.controls.enabled"), "1");
}

TEST_F(ProfileRequestsTest, SaveStoresTheValueForTheSessionUserWhateverTheRequestSays) {
    Server->SetSessionUserID(2);
    // The profile's text is A=1]]>, split over two CDATA sections because ]]> would end the first.
    // The whole value is then wrapped in CDATA once more by SaveRequest and must come back
    // unchanged.
    const String value = "<PROFILES><PROFILE>Новый<![CDATA[A=1]]]]><![CDATA[>]]></PROFILE></PROFILES>";
    EXPECT_EQ(ril::Servintf->ExecXML(SaveRequest(cKey, value, "1")), "<PUBLIC/>");
    EXPECT_EQ(FetchedParam(cKey), value);
    Server->SetSessionUserID(1);
    EXPECT_NE(FetchedParam(cKey).find("Минусы красным"), String::npos) << "user 1 keeps theirs";
    // A new key, then written again: one row per user and key.
    EXPECT_EQ(ErrorCodeOf(SaveRequest("TOther.profiles", "<PROFILES/>")), 0);
    EXPECT_EQ(ErrorCodeOf(SaveRequest("TOther.profiles", "")), 0);
    EXPECT_EQ(FetchedParam("TOther.profiles"), "");
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM USER_SYSPARAMS WHERE NAME = 'TOther.profiles'"), 1);
    Reopen();
    Server->SetSessionUserID(2);
    EXPECT_EQ(FetchedParam(cKey), value) << "kept in the database";
}

TEST_F(ProfileRequestsTest, RefusesWhatIsNoSettingProfileOfAKnownUser) {
    // User 0 stands for no session user. A request that lacks a part is malformed, while a
    // complete one with a wrong key or value is a bad parameter; ".profiles" fails because nothing
    // precedes the suffix.
    const struct {
        const char* Name;
        rtl::Int64 User;
        String Request;
        rtl::Integer Code;
    } cases[] = {
        {"no session user", 0, SaveRequest(cKey, "<PROFILES/>"), sample::seMalformedRequest},
        {"no PROFILES element", 1, "<PUBLIC action=\"save_profiles\"/>", sample::seMalformedRequest},
        {"no NAME", 1, "<PUBLIC action=\"save_profiles\"><PROFILES/></PUBLIC>", sample::seMalformedRequest},
        {"another system parameter", 1, SaveRequest("limdoc.controls.enabled", "<PROFILES/>"),
         sample::seBadParameter},
        {"only the suffix", 1, SaveRequest(".profiles", "<PROFILES/>"), sample::seBadParameter},
        {"a value that is no XML", 1, SaveRequest(cKey, "<PROFILES>"), sample::seBadParameter},
        {"another root", 1, SaveRequest(cKey, "<SETTINGS/>"), sample::seBadParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Server->SetSessionUserID(c.User);
        EXPECT_EQ(ErrorCodeOf(c.Request), c.Code);
    }
    Server->SetSessionUserID(1);
    EXPECT_EQ(FetchedParam("limdoc.controls.enabled"), "1");
    EXPECT_NE(FetchedParam(cKey).find("Минусы красным"), String::npos);
}

}  // namespace
