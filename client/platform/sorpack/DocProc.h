// The document notifier of the client (docProc): after a request that changed documents on the
// server, it tells the client objects that follow those documents' classes, and shows the work log
// that the answer carries.
//
// A change answer (the answer to a request that carries the attribute work_description_in_res or
// changed_docs_in_res) holds, anywhere below its root element:
//   <CHANGED_DOCS>
//     <DOC DOCUMENTCLASS_ID="160" DOC_ID="12" kind="0"/>   one per changed document
//   </CHANGED_DOCS>
//   <WORK_DESCRIPTION>what the change did, as text</WORK_DESCRIPTION>   when the log was asked for
// DOCUMENTCLASS_ID and DOC_ID are decimal identifiers; kind tells the followers what to do (0, 1 or
// 2 read the documents again, 3 or 4 show them again): its low eight bits count, 0 when it is absent
// or no number.
// A DOC element without a readable DOCUMENTCLASS_ID names no class and is passed over.
//
// Followers are client objects registered for document classes (SetNotifyClassesSink). Announcing
// the changed documents sends each follower of a changed document's class one notification per
// kind among its changed documents, in the order the kinds first appear: Notify(sender, 8, kind as
// decimal text), the sender being the client object that made the change (none when not known).
// Followers are held without a reference: one that has gone away is forgotten. Every follower is
// told even when one of them fails; the first failure passes on afterwards. A follower may register
// or unregister (itself or another) while it is told; that takes effect from the next announcement.
//
// The global docProc always names the process's notifier.
#pragma once

#include <memory>
#include <vector>

#include "hostapi/HostIntf.h"
#include "vcl/Sets.h"
#include "xml/XMLDoc.h"

namespace sor {

using rtl::Int64;
using rtl::String;

// How the results and the work log of a document operation are shown: smDialog in a message box.
// The empty set shows nothing.
enum TShowMethod { smDialog };
using TShowMethods = vcl::TSet<TShowMethod>;

class TDocNotifier {
public:
    TDocNotifier() = default;
    TDocNotifier(const TDocNotifier&) = delete;
    TDocNotifier& operator=(const TDocNotifier&) = delete;

    // The work log of the answer (the texts of its WORK_DESCRIPTION elements, one per line) is
    // shown as ShowMethods say, when there is one; then, when Notify is set, the changed documents
    // are announced with Obj as the sender.
    void parseLogInfo(const xml::TXMLElement& Root, const hostapi::IClientObjectPtr& Obj,
                      TShowMethods ShowMethods, bool Notify);
    // Announces the changed documents of the answer, without a sender.
    void parseChangedClasses(const xml::TXMLElement& Root);

    // The changed documents listed below Root, in document order.
    struct TChangedDoc {
        Int64 DocumentClassId = 0;
        Int64 DocId = 0;
        rtl::Integer Kind = 0;
    };
    static std::vector<TChangedDoc> ChangedDocs(const xml::TXMLElement& Root);
    // The work log below Root; empty when there is none.
    static String WorkDescription(const xml::TXMLElement& Root);

    // Obj follows the document classes (replacing the classes it followed before); an empty list
    // still keeps it registered. Nothing for no object.
    void SetNotifyClassesSink(const hostapi::IClientObjectPtr& Obj, const std::vector<Int64>& Classes);
    // Obj follows nothing any more; nothing when it is not registered.
    void DeleteNotifySink(const hostapi::IClientObjectPtr& Obj);
    // The classes Obj follows; empty when it is not registered.
    std::vector<Int64> NotifyClasses(const hostapi::IClientObjectPtr& Obj) const;

private:
    void Announce(const xml::TXMLElement& Root, const hostapi::IClientObjectPtr& Sender);

    struct TSink {
        std::weak_ptr<hostapi::IClientObject> Obj;
        std::vector<Int64> Classes;
    };
    std::vector<TSink> FSinks;
};

// The process's notifier.
extern TDocNotifier* docProc;

}  // namespace sor
