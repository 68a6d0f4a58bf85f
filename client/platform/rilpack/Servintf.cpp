/*
 * Passes request text to the installed transport and turns failed answers into ENError. The
 * checked calls run Send and then ParseResult, which parses the text and hands the document to
 * CheckAnswer; an ERROR root ends in RaiseErrorAnswer. Send does not look at the answer, so its
 * direct callers must pass it to ParseResult themselves.
 */
#include "rilpack/Servintf.h"

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"

namespace ril {

namespace {
TServintf& DefaultServintf() {
    static TServintf instance;
    return instance;
}
}  // namespace

TServintf* Servintf = &DefaultServintf();

std::shared_ptr<IServerTransport> TServintf::SetTransport(std::shared_ptr<IServerTransport> Transport) {
    auto previous = std::move(FTransport);
    FTransport = std::move(Transport);
    return previous;
}

String TServintf::Send(const String& Request) {
    if (!FTransport) throw ENError("Нет соединения с сервером приложений");
    return FTransport->Send(Request);
}

// The parsed document is dropped here: parsing only serves to raise on a bad answer, and the
// caller gets the text unchanged.
String TServintf::ExecXML(const String& Request) {
    String answer = Send(Request);
    ParseResult(answer);
    return answer;
}

String TServintf::ExecXML(const xml::TXMLElement& Request) {
    if (Request.IsNull()) throw ENError("Пустой запрос к серверу приложений");
    return ExecXML(Request.XML());
}

xml::TXMLDocument TServintf::ExecXMLDocument(const String& Request) {
    return ParseResult(Send(Request));
}

xml::TXMLDocument TServintf::ParseResult(const String& Answer) {
    xml::TXMLDocument doc;
    if (!doc.LoadXML(Answer)) {
        const xml::TXMLParseError& e = doc.ParseError();
        throw ENError(
            rtl::Format("Неверный ответ сервера: %s (строка %d, позиция %d)", e.Reason, e.Line, e.LinePos));
    }
    CheckAnswer(doc);
    return doc;
}

void TServintf::CheckAnswer(const xml::TXMLDocument& Answer) {
    const xml::TXMLElement root = Answer.DocumentElement();
    if (root.IsNull() || root.TagName() != "ERROR") return;
    RaiseErrorAnswer(GetStrAttr(root, "code"), GetStrAttr(root, "message"));
}

void TServintf::RaiseErrorAnswer(const String& Code, const String& Message) {
    // A code "2529" gives 2529, while "abc" falls back to -1; with an empty message the user then
    // reads "Ошибка сервера приложений (код -1)".
    const Integer code = rtl::StrToIntDef(Code, -1);
    throw ENError(Message.empty() ? rtl::Format("Ошибка сервера приложений (код %d)", code) : Message, code);
}

}  // namespace ril
