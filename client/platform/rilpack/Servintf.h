// The client's interface to the application server: every request, store fetches included, goes
// as XML text through one replaceable transport (IServerTransport) behind the global Servintf.
//
// Requests are XML elements named after the server object, with the operation in the attribute
// "action" and the arguments as further attributes or child elements. The answer is one XML
// document whose root element carries the results.
//
// Error answer. A failed request is answered with
//     <ERROR code="2529" message="текст сообщения"/>
// (code: a decimal integer, -1 when absent or unreadable; message: the text shown to the user).
// ExecXML and ParseResult raise it as ENError(message, code).
//
// Store fetch (TNDataStore). The request:
//     <DATASTORE action="fetch" provider="KCSR" from="0" packet="-1">
//       <PARAM name="BUDGET_ID" type="1" value="5"/>            one per utilized parameter
//       <FIELD name="ID" required="1"/><FIELD name="CODE"/>     one per fetched field
//     </DATASTORE>
//  - from: rows to skip (the rows of earlier packets); packet: rows asked for, -1 all of them;
//  - PARAM type: the parameter's TNDataType number; value: its text (list text such as "7,7" as
//    it stands);
//  - FIELD: the fields the store wants, in store order; required="1" marks the fields that every
//    answer row must carry. A fetch without FIELD elements asks for every field of the provider:
//    the answer's rows carry each of them, named as the provider names them (a store always
//    names its fields; the form serves a person who looks at a provider by hand);
//  - from and packet are 64-bit decimal integers; a text that is none, or a negative from, a
//    packet of 0 or below -1, is an error answer;
//  - case: element and attribute names (DATASTORE, PARAM, FIELD, action, provider, name, ...),
//    the action and the provider name are exact, as XML names are; names of parameters and
//    fields ignore ASCII case (the server's catalogue names them in capitals), and the answer
//    names each field as the request did. An attribute the element does not have is an error
//    answer rather than passed over, so a name in the wrong case is said, not ignored;
//  - PARAM type outside 0..7 (TNDataType) is an error answer.
// The answer:
//     <ROWS RECORD_COUNT="120">
//       <ROW ID="1" CODE="0102" NAME="Общегосударственные вопросы"/>
//       ...
//     </ROWS>
//  - the attributes of ROWS are header values (RECORD_COUNT: the provider's total row count);
//  - one ROW element per row, in the provider's order; an attribute per field, named after the
//    field; a missing attribute or an empty one is Null (a required field must be present);
//  - values in wire text: integers decimal; currency and decimals with "." and no thousands
//    separator; dates "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss"; Booleans "1"/"0"; binary as base64.
//  - the answer is complete when it carries fewer rows than asked for, or when from + rows reaches
//    RECORD_COUNT; otherwise the store may ask for the next packet.
// An answer with another root, a child other than ROW, an attribute that names no field of the
// store, a value that does not convert, a row without a required field, or text that is no XML
// fails the fetch with ENError naming the store (and the field), and the store keeps what it had.
// An error answer to a fetch (an unknown provider, a failed query) and a transport failure are
// raised as ENError with the server's code and message, followed by the store and the provider:
// "<message> (DataStore "KFSR", provider "KFSR_PROV")".
#pragma once

#include <memory>

#include "rilpack/NError.h"
#include "xml/XMLDoc.h"

namespace ril {

using rtl::Integer;
using rtl::String;

// Carries one request to the server and gives back the answer text. A transport that cannot
// deliver raises (rtl::Exception or a descendant).
class IServerTransport {
public:
    virtual ~IServerTransport() = default;
    virtual String Send(const String& Request) = 0;
};

class TServintf {
public:
    TServintf() = default;
    TServintf(const TServintf&) = delete;
    TServintf& operator=(const TServintf&) = delete;

    // Replaces the transport; answers the previous one. nullptr leaves no transport (requests then
    // raise ENError "Нет соединения с сервером приложений").
    std::shared_ptr<IServerTransport> SetTransport(std::shared_ptr<IServerTransport> Transport);
    IServerTransport* Transport() const { return FTransport.get(); }

    // Sends the request text and answers the answer text as it came, unchecked.
    String Send(const String& Request);
    // Sends the request (text, or an element as its XML text) and answers the answer text. An
    // error answer raises ENError(message, code); an answer that is no XML document raises
    // ENError "Неверный ответ сервера: ..." with the parser's reason (code -1).
    String ExecXML(const String& Request);
    String ExecXML(const xml::TXMLElement& Request);
    // Sends the request and answers the parsed answer (one parse; errors as ExecXML).
    xml::TXMLDocument ExecXMLDocument(const String& Request);

    // The answer text as a document whose root element carries the results; errors as ExecXML.
    static xml::TXMLDocument ParseResult(const String& Answer);
    // Raises ENError when the parsed answer is an error answer (root ERROR).
    static void CheckAnswer(const xml::TXMLDocument& Answer);
    // Raises the ENError of an error answer from its code and message texts.
    [[noreturn]] static void RaiseErrorAnswer(const String& Code, const String& Message);

private:
    std::shared_ptr<IServerTransport> FTransport;
};

// The process's server interface. It always points at a valid object; tests replace the
// transport (testkit fixtures), not the object.
extern TServintf* Servintf;

}  // namespace ril
