/*
 * Each check builds a one-element XML request, sends it synchronously and reduces one attribute of
 * the answer's root to flags or a Boolean. TCheckRequest carries the exchange: the public
 * functions first fill its Root, then Result or Ask sends the document as it stands at that
 * moment, so attributes set later would not reach the server. The profile overloads turn a data
 * set record into pairs and hand over to the pairs overloads. The estimate gate sits in the public
 * functions, not in TCheckRequest, so a new check has to apply it itself.
 */
#include "Mub2SorPack/core/BudgetLineChecks.h"

#include <cstdint>

#include "Mub2SorPack/core/ExpBudgetLines.h"
#include "rilpack/NError.h"
#include "rilpack/Servintf.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

// The line key's attributes, in the order they are sent.
const char* const cKeyAttributes[] = {"ESTIMATE_ID", "RECIPIENT_ID", "KFSR_CODE",  "KCSR_CODE",
                                      "KVR_CODE",    "KESR_CODE",    "KADMR_CODE", "KDF_CODE",
                                      "KDE_CODE",    "KDR_CODE",     "FSR_ID",     "PURPOSEFULGRANT_ID"};
const char* const cBringLimAss = "check_bring_lim_ass";
const char* const cCanDisableLim = "check_can_disable_lim";

// A request: the only element of a fresh document, its action put first.
class TCheckRequest {
public:
    TCheckRequest(const String& Element, const String& Action) : FName(Element + " " + Action) {
        // Root is declared before FDoc and so constructed first; it can be bound to an element
        // only here, once FDoc exists.
        Root = FDoc.AppendChild(FDoc.CreateElement(Element));
        Root.SetAttribute("action", Action);
    }

    // Sends the request and answers the text of the answer root's attribute.
    String Ask(const String& Attribute) const {
        // Nothing is cached: every call serialises FDoc again and sends a new request.
        const String answer = ril::Servintf->Send(FDoc.XML());
        const xml::TXMLDocument doc;
        if (!doc.LoadXML(answer)) {
            const xml::TXMLParseError& e = doc.ParseError();
            Fail(rtl::Format("%s (строка %d, позиция %d)", e.Reason, e.Line, e.LinePos));
        }
        // Comes before the attribute is read, so that a server error surfaces as itself and not as
        // a missing attribute.
        ril::TServintf::CheckAnswer(doc);
        String value;
        if (!doc.DocumentElement().TryGetAttribute(Attribute, value)) Fail("нет атрибута " + Attribute);
        return value;
    }
    // The answer's "result" as an integer.
    Int64 Result() const {
        const String text = Ask("result");
        Int64 value = 0;
        // No default is substituted for unreadable text, because 0 would pass for a genuine answer
        // without flags.
        if (!rtl::TryStrToInt64(text, value)) Fail("атрибут result «" + text + "» не является целым числом");
        return value;
    }

    // Works as a handle into FDoc: setting an attribute through it changes what Ask sends, even
    // when the request object is const.
    xml::TXMLElement Root;

private:
    [[noreturn]] void Fail(const String& Why) const {
        throw ril::ENError("Неверный ответ сервера на запрос " + FName + ": " + Why);
    }

    xml::TXMLDocument FDoc;
    String FName;
};

// The flags of a result: its low 32 bits.
Integer Flags(Int64 Result) {
    // The unsigned steps drop the upper half without a range error: 4294967299 (2^32 + 3) becomes
    // 3, so both flags are set.
    return static_cast<Integer>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Result)));
}

// An attribute per line of the list, named by the line's name, valued as the list values the name.
void PutPairs(const xml::TXMLElement& Root, const rtl::TStrings& Pairs) {
    for (Integer i = 0; i < Pairs.Count(); ++i) {
        const String name = Pairs.Names(i);
        // The value is looked up by name, not by position: for the lines A=1 and A=2 both passes
        // write 1.
        Root.SetAttribute(name, Pairs.Values(name));
    }
}

// The request names an estimate: ESTIMATE_ID is there and not "0".
bool NamesEstimate(const xml::TXMLElement& Element) {
    String estimate;
    // The comparison is on text, so "00" counts as an estimate.
    return Element.TryGetAttribute("ESTIMATE_ID", estimate) && estimate != "0";
}

Int64 CurrentBudget() {
    // The pairs form asks for the budget before its gate, so it raises this error even for a list
    // without an estimate.
    if (!sor::SysDM) throw rtl::EAssertionFailed("The budget-line checks need the system module (SysDM)");
    return sor::SysDM->CurBudgetID();
}

}  // namespace

Integer getBringLimAss(Int64 Estimate_ID, Int64 Recipient_ID, const String& Kfsr_Code,
                       const String& Kcsr_Code, const String& Kvr_Code, const String& Kesr_Code,
                       const String& Kadmr_Code, const String& Kdf_Code, const String& Kde_Code,
                       const String& Kdr_Code, Int64 Fsr_ID, Int64 PurposefulGrant_ID) {
    // Only the estimate is gated; a zero recipient, source or grant still goes to the server.
    if (Estimate_ID == 0) return 0;
    const TCheckRequest request("BUDGETLINE", cBringLimAss);
    // Runs parallel to cKeyAttributes: values[0] goes out as ESTIMATE_ID, values[11] as
    // PURPOSEFULGRANT_ID. The loop is bounded by the names, so a name added there needs its value
    // at the same index here.
    const String values[] = {rtl::IntToStr(Estimate_ID),
                             rtl::IntToStr(Recipient_ID),
                             Kfsr_Code,
                             Kcsr_Code,
                             Kvr_Code,
                             Kesr_Code,
                             Kadmr_Code,
                             Kdf_Code,
                             Kde_Code,
                             Kdr_Code,
                             rtl::IntToStr(Fsr_ID),
                             rtl::IntToStr(PurposefulGrant_ID)};
    for (std::size_t i = 0; i < std::size(cKeyAttributes); ++i)
        request.Root.SetAttribute(cKeyAttributes[i], values[i]);
    return Flags(request.Result());
}

Integer getBringLimAss(const rtl::TStrings& Pairs) {
    const TCheckRequest request("BUDGETLINE", cBringLimAss);
    request.Root.SetAttribute("BUDGET_ID", rtl::IntToStr(CurrentBudget()));
    PutPairs(request.Root, Pairs);
    // The gate tests the filled element rather than the list, and so judges the very value that
    // would be sent.
    return NamesEstimate(request.Root) ? Flags(request.Result()) : 0;
}

Integer getBringLimAss(const TProfileList& Profiles, ril::TNDataSet* DataSet, const String& Default) {
    rtl::TStringList pairs;
    GetProfileKey(Profiles, DataSet, &pairs, Default);
    return getBringLimAss(pairs);
}

Integer getBringLimAss(const xml::TXMLElement& Element) {
    if (!NamesEstimate(Element)) return 0;
    // Placed after the gate, so an element without an estimate neither asks for the default grant
    // nor raises its error.
    const Int64 defaultGrant = DefPurposefulGrant(CurrentBudget());
    const TCheckRequest request("BUDGETLINE", cBringLimAss);
    for (const char* name : cKeyAttributes) {
        String value;
        if (!Element.TryGetAttribute(name, value))
            value = String(name) == "PURPOSEFULGRANT_ID" ? rtl::IntToStr(defaultGrant) : String("0");
        request.Root.SetAttribute(name, value);
    }
    return Flags(request.Result());
}

bool HasLimFlag(Integer Flags) {
    return (Flags & 1) != 0;
}

bool HasAssFlag(Integer Flags) {
    // A result of 3 carries both flags, 2 this one alone.
    return (Flags & 2) != 0;
}

bool CanDisableLim(const rtl::TStrings& Pairs) {
    const TCheckRequest request("BUDGETLINE", cCanDisableLim);
    PutPairs(request.Root, Pairs);
    // The gate stands first so that && skips the sending. The whole 64-bit result is compared, not
    // its bits: 3 gives false here.
    return NamesEstimate(request.Root) && request.Result() == 1;
}

bool CanDisableLim(const TProfileList& Profiles, ril::TNDataSet* DataSet, const String& Default) {
    rtl::TStringList pairs;
    GetProfileKey(Profiles, DataSet, &pairs, Default);
    return CanDisableLim(pairs);
}

bool IsBudgetCommited(Int64 BudgetID) {
    (void)BudgetID;  // the server answers for the session's budget
    // Uses Ask directly because the answer is a word, not an integer. There is no gate, so a
    // BudgetID of 0 also sends the request.
    return TCheckRequest("BUDGLOG", "check_budget_voted").Ask("voted") == "yes";
}

}  // namespace mub2
