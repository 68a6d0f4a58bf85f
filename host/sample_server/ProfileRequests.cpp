/*
 * Handles the request that keeps a user's setting profiles, one row per user and key in
 * USER_SYSPARAMS. The session's user, the PROFILES element, the key and the value are checked in
 * that order, and the row is written only once they have all passed, so a refused request changes
 * nothing.
 */
#include "sample_server/ProfileRequests.h"

#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"
#include "sample_server/RequestAttributes.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

const String cProfilesSuffix = ".profiles";

// A key of setting profiles: some name followed by ".profiles".
bool IsProfilesKey(const String& Name) {
    // The size test comes first so that the subtraction cannot wrap below zero. It is strict, so
    // the bare suffix (9 characters) is refused, while "a.profiles" (10) is compared from position
    // 1 and accepted.
    return Name.size() > cProfilesSuffix.size() &&
           Name.compare(Name.size() - cProfilesSuffix.size(), cProfilesSuffix.size(), cProfilesSuffix) == 0;
}

String SaveProfiles(const TSampleServer& Server, const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const Int64 user = Server.SessionUserID();
    if (user == 0) Malformed("Запрос PUBLIC save_profiles: сессия не знает пользователя");
    const xml::TXMLElement profiles = Request.FirstChildElement("PROFILES");
    if (!profiles) Malformed("В запросе PUBLIC save_profiles нет элемента PROFILES");
    const String name = RequiredAttr(profiles, "NAME");
    if (!IsProfilesKey(name))
        throw ESampleServerError(seBadParameter,
                                 "Запрос PUBLIC save_profiles хранит только профили настроек, "
                                 "а не параметр «" +
                                     EchoText(name) + "»");
    const xml::TXMLElement value = profiles.FirstChildElement("PARAM_VALUE");
    // A missing PARAM_VALUE counts as an empty one: both skip the XML check and store empty text.
    const String text = value ? value.Text() : String();
    if (!text.empty()) {
        xml::TXMLDocument doc;
        // The root is looked at only after the text has parsed.
        if (!doc.LoadXML(text) || doc.DocumentElement().TagName() != "PROFILES")
            throw ESampleServerError(seBadParameter, "Значение параметра «" + EchoText(name) +
                                                         "» не является документом PROFILES");
    }
    // A second save under the same key replaces the first value instead of failing on the
    // duplicate.
    TSqlStatement store(Database,
                        "INSERT INTO USER_SYSPARAMS (USER_ID, NAME, VALUE) VALUES (:USER_ID, :NAME, :VALUE) "
                        "ON CONFLICT (USER_ID, NAME) DO UPDATE SET VALUE = excluded.VALUE");
    store.BindInt64("USER_ID", user);
    store.BindText("NAME", name);
    store.BindText("VALUE", text);
    store.Execute();
    return Answer("PUBLIC", {});
}

}  // namespace

void RegisterProfileRequests(TSampleServer& Server) {
    Server.RegisterHandler("PUBLIC", "save_profiles",
                           [&Server](const xml::TXMLElement& Request, TSampleDatabase& Database) {
                               return SaveProfiles(Server, Request, Database);
                           });
}

}  // namespace sample
