// BudgetCodesFilterKit: what the budget-code filter frames share: the captions of their rows, the
// notifications of their owner and the host's budget-line reference.
//
// CaptionFilterRow: a row (label, edit, exclusion box) captioned from a profile: the caption followed
// by ":"; with HideEmpty an empty caption hides the label, the edit and the box instead (a hidden
// edit takes no part in the filter).
//
// CodesFilterRefToEdit: the pick handler of the code edits of these frames: nothing for a value handed
// to the reference or no pick; otherwise the pick becomes its codes without dots, each padded with
// "0" to the mask, joined with "," (TCustomFilterFrame::CODERefToEdit as with multi-select), and,
// when DisplayDotInCodes is on and the frame installed edit masks (EditMask), any dot is removed.
//
// LocateBudgetLine positions the reference on the frame's values: the key-field text of the
// registered fields' names as KeyName gives them (an empty name leaves the field out), joined by
// ";", and a variant array of the texts of their edits' values (empty for an edit that is no
// reference edit), one per name.
// TakeOverLine gives every registered field whose RefField name is not empty the value of the
// reference's field of that name (shown as its text); an edit that is read-only (locked by a forced
// filter) keeps its value.
//
// TFilterNotifier: the owner's two notifications, OnChanged (the filter changed) and OnReference (a
// budget line was picked). Either is raised only while no other runs and the frame is not filling
// itself (Updating); the count is raised while a handler runs and lowered again even when it fails.
//
// TBudgetLineRef: the host reference a frame opens as a child of its client object to pick a budget
// line, whose codes the frame then takes over. Open does the part of a press that finds the child:
//   1. when the parameter text (before the extra parameters) differs from OldParams, the text of the
//      previous press after its extra parameters, the client object releases the child (name, 0);
//   2. the extra parameters are appended (",", none when either is empty); OldParams := the result;
//   3. the child is asked for Requests times; when none is found the client object's local kernel
//      creates it (class, parent the client object, the name, the parameter text). Unless the first
//      request found it, the frame becomes the reference's notification sink.
// The reference found or created is remembered by name, so that a pick is taken only from that
// object (IsOwn compares objects, never names). A client object without a local kernel, a child
// that is no reference, or a frame with no client object raise rtl::Exception.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "hostapi/HostIntf.h"
#include "rtl/Classes.h"
#include "sorpack/RefEdit.h"
#include "vcl/Controls.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

void CaptionFilterRow(vcl::TControl* Label, vcl::TControl* Edit, vcl::TControl* Box, const String& Caption,
                      bool HideEmpty);

void CodesFilterRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference, bool EditMask);

// The name under which a registered field (by index) is read or sent; empty: left out.
using TFieldNameMap = std::function<String(Integer Index)>;
void LocateBudgetLine(hostapi::IReference& Ref, const rtl::TStrings& Fields, const TFieldNameMap& KeyName);
void TakeOverLine(hostapi::IReference& Ref, const rtl::TStrings& Fields, const TFieldNameMap& RefField);
// Runs Body, then Last, also when Body fails (whose failure then passes on).
void RunThenAlways(const std::function<void()>& Body, const std::function<void()>& Last);
// The edit shows the text as its value (Null for an empty text).
void ShowRefValue(sor::TReferenceEdit& Edit, const String& Text);

class TFilterNotifier {
public:
    vcl::TNotifyEvent OnChanged;
    vcl::TNotifyEvent OnReference;

    bool Updating() const { return FUpdating > 0; }
    void DoChanged(rtl::TObject* Sender) { Raise(OnChanged, Sender); }
    void DoReference(rtl::TObject* Sender) { Raise(OnReference, Sender); }

    // Holds the notifications back while it lives.
    class TUpdate {
    public:
        explicit TUpdate(TFilterNotifier& Owner) : FOwner(Owner) { ++FOwner.FUpdating; }
        ~TUpdate() { --FOwner.FUpdating; }
        TUpdate(const TUpdate&) = delete;
        TUpdate& operator=(const TUpdate&) = delete;

    private:
        TFilterNotifier& FOwner;
    };

private:
    void Raise(const vcl::TNotifyEvent& Event, rtl::TObject* Sender);

    Integer FUpdating = 0;
};

class TBudgetLineRef {
public:
    struct TRequest {
        String ChildName;
        String ClassName;
        // The parameter text before the extra parameters.
        String Params;
        String ExtraParams;
        // How often the child is asked for before it is created.
        Integer Requests = 1;
    };

    // Finds or creates the reference (see the unit's comment); Params becomes the parameter text the
    // reference was opened with.
    hostapi::IReferencePtr Open(const hostapi::IClientObjectPtr& Obj, hostapi::INotifySink& Sink,
                                const TRequest& Request, String& Params);
    // Sender is the reference that Open gave for that child name and it is still there.
    bool IsOwn(const hostapi::IClientObjectPtr& Sender, const String& ChildName) const;
    const String& OldParams() const { return FOldParams; }

private:
    String FOldParams;
    std::map<String, std::weak_ptr<hostapi::IClientObject>> FRefs;
};

}  // namespace mub2
