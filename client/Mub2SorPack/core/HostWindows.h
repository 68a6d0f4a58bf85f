// HostWindows: how the package brings up a window of the host through its local kernel
// (hostapi::LocalKernel). The openers of Source_DM, IncBudget and ExpBudget_Utils are built on
// these; each says which cursor it shows while it works.
//
// The kernel's two creation operations: editors and viewers are created with CreateObject, the
// line-information windows (the windows the host opens for one line) with CreateObjectEx.
//
// Every routine raises rtl::EAssertionFailed when the host has set no local kernel, and
// hostapi::EHostError when the kernel answers a creation with no object; errors of the host pass on.
#pragma once

#include "hostapi/HostIntf.h"
#include "vcl/Cursor.h"

namespace mub2 {

using rtl::String;

// The host's local kernel; rtl::EAssertionFailed when there is none.
hostapi::ILocalKernel& HostKernel();

// Remembers the screen cursor and shows the hourglass (crHourGlass) for the lifetime of the object;
// the remembered cursor comes back when it goes, also when an error passes.
class TScreenCursorSaver {
public:
    TScreenCursorSaver();
    ~TScreenCursorSaver();
    TScreenCursorSaver(const TScreenCursorSaver&) = delete;
    TScreenCursorSaver& operator=(const TScreenCursorSaver&) = delete;

private:
    vcl::TCursor FSaved;
};

// An editor or viewer window: the object at the path ClassName + Suffix (no leading "\") is told
// to select what Params names (event 5, itself the sender) and shown; when there is none, the
// kernel creates one of class ClassName at the top (the kernel its parent), named ClassName, with
// Params as its parameters, and it is shown without a notification. The hourglass is shown and the
// screen cursor restored (TScreenCursorSaver).
void ShowHostEditor(const String& ClassName, const String& Suffix, const String& Params);

// A line-information window: the object at Path is told to select the line (event 5, itself the
// sender, Params) and shown; when there is none, the kernel creates one of class ClassName under the
// object found at ParentPath (none when there is no such object), named ObjName, with Params as its
// parameters, and it is shown. No cursor work: the caller shows the one it needs.
void ShowLineInfoWindow(const String& Path, const String& ParentPath, const String& ClassName,
                        const String& ObjName, const String& Params);

}  // namespace mub2
