/*
 * Reads the changed documents out of an XML reply and tells the registered objects which kinds of
 * change touched the classes they follow. Both parse methods end in Announce, which matches the
 * documents against FSinks; parseLogInfo can first show the reply's work description.
 * Registrations hold their objects weakly, so registering does not keep an object alive, and
 * expired entries are swept out during later calls.
 */
#include "sorpack/DocProc.h"

#include <algorithm>
#include <exception>

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"

namespace sor {

namespace {

TDocNotifier TheNotifier;

bool Follows(const std::vector<Int64>& Classes, Int64 ClassId) {
    return std::find(Classes.begin(), Classes.end(), ClassId) != Classes.end();
}

}  // namespace

TDocNotifier* docProc = &TheNotifier;

std::vector<TDocNotifier::TChangedDoc> TDocNotifier::ChangedDocs(const xml::TXMLElement& Root) {
    std::vector<TChangedDoc> docs;
    for (const xml::TXMLElement& changed : Root.GetElementsByTagName("CHANGED_DOCS")) {
        for (const xml::TXMLElement& doc : changed.ChildElements("DOC")) {
            Int64 classId = 0;
            // A document without a numeric class cannot be matched to a follower, so it is
            // skipped.
            if (!rtl::TryStrToInt64(doc.GetAttribute("DOCUMENTCLASS_ID"), classId)) continue;
            TChangedDoc d;
            d.DocumentClassId = classId;
            d.DocId = ril::GetInt64Attr(doc, "DOC_ID", 0);
            // Only the low byte counts as the kind: 257 is announced as 1.
            d.Kind = ril::GetIntAttr(doc, "kind", 0) & 0xFF;
            docs.push_back(d);
        }
    }
    return docs;
}

String TDocNotifier::WorkDescription(const xml::TXMLElement& Root) {
    String log;
    for (const xml::TXMLElement& e : Root.GetElementsByTagName("WORK_DESCRIPTION")) {
        const String text = e.Text();
        if (text.empty()) continue;
        if (!log.empty()) log += rtl::sLineBreak;
        log += text;
    }
    return log;
}

void TDocNotifier::parseLogInfo(const xml::TXMLElement& Root, const hostapi::IClientObjectPtr& Obj,
                                TShowMethods ShowMethods, bool Notify) {
    const String log = WorkDescription(Root);
    // The message comes before the announcement, and Notify has no bearing on it.
    if (!log.empty() && ShowMethods.Contains(smDialog))
        ril::ShowMessage(log, ril::MB_OK | ril::MB_ICONINFORMATION);
    if (Notify) Announce(Root, Obj);
}

void TDocNotifier::parseChangedClasses(const xml::TXMLElement& Root) {
    Announce(Root, nullptr);
}

void TDocNotifier::Announce(const xml::TXMLElement& Root, const hostapi::IClientObjectPtr& Sender) {
    const std::vector<TChangedDoc> docs = ChangedDocs(Root);
    if (docs.empty()) return;
    std::erase_if(FSinks, [](const TSink& s) { return s.Obj.expired(); });
    // Followers may change the registrations while they are told: tell those of this moment.
    const std::vector<TSink> sinks = FSinks;
    std::exception_ptr failure;
    for (const TSink& sink : sinks) {
        // An earlier follower's handler may have freed this object. The lock also keeps it alive
        // through its own calls. An object unregistered during the round but still alive is told
        // all the same.
        hostapi::IClientObjectPtr obj = sink.Obj.lock();
        if (!obj) continue;
        std::vector<rtl::Integer> kinds;
        for (const TChangedDoc& d : docs) {
            // Each kind is told once per follower, in order of first appearance: followed
            // documents of kinds 1, 2, 1 give two calls, 1 then 2.
            if (Follows(sink.Classes, d.DocumentClassId) &&
                std::find(kinds.begin(), kinds.end(), d.Kind) == kinds.end())
                kinds.push_back(d.Kind);
        }
        for (rtl::Integer kind : kinds) {
            try {
                obj->Notify(Sender, hostapi::neDocsChanged, rtl::IntToStr(kind));
            } catch (...) {
                // One failing follower does not stop the others; the first exception is kept and
                // raised after the round, later ones are dropped.
                if (!failure) failure = std::current_exception();
            }
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void TDocNotifier::SetNotifyClassesSink(const hostapi::IClientObjectPtr& Obj,
                                        const std::vector<Int64>& Classes) {
    if (!Obj) return;
    for (TSink& s : FSinks) {
        // Registering again replaces the class list rather than adding to it, so an object has one
        // entry.
        if (hostapi::SameObject(s.Obj.lock(), Obj)) {
            s.Classes = Classes;
            return;
        }
    }
    FSinks.push_back({Obj, Classes});
}

void TDocNotifier::DeleteNotifySink(const hostapi::IClientObjectPtr& Obj) {
    std::erase_if(FSinks, [&](const TSink& s) {
        auto live = s.Obj.lock();
        return !live || hostapi::SameObject(live, Obj);
    });
}

std::vector<Int64> TDocNotifier::NotifyClasses(const hostapi::IClientObjectPtr& Obj) const {
    for (const TSink& s : FSinks) {
        // An expired entry locks to null, so a null Obj is ruled out before the comparison.
        if (Obj && hostapi::SameObject(s.Obj.lock(), Obj)) return s.Classes;
    }
    return {};
}

}  // namespace sor
