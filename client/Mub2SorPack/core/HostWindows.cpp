#include "Mub2SorPack/core/HostWindows.h"

#include "rtl/SysUtils.h"

namespace mub2 {

namespace {

// The object a creation gave; hostapi::EHostError when the kernel gave none.
hostapi::IClientObjectPtr Created(hostapi::IClientObjectPtr Obj, const String& ClassName) {
    if (!Obj) throw hostapi::EHostError(rtl::Format("The host created no object of class %s", ClassName));
    return Obj;
}

}  // namespace

hostapi::ILocalKernel& HostKernel() {
    if (!hostapi::LocalKernel) throw rtl::EAssertionFailed("The host has set no local kernel");
    return *hostapi::LocalKernel;
}

TScreenCursorSaver::TScreenCursorSaver() : FSaved(vcl::ScreenCursor()) {
    vcl::SetScreenCursor(vcl::crHourGlass);
}

TScreenCursorSaver::~TScreenCursorSaver() {
    vcl::SetScreenCursor(FSaved);
}

void ShowHostEditor(const String& ClassName, const String& Suffix, const String& Params) {
    TScreenCursorSaver cursor;
    hostapi::ILocalKernel& kernel = HostKernel();
    hostapi::IClientObjectPtr obj = kernel.FindObject(ClassName + Suffix);
    if (!obj) {
        obj = Created(kernel.CreateObject(ClassName, hostapi::LocalKernel, ClassName, Params), ClassName);
    } else {
        obj->Notify(obj, hostapi::neSelect, Params);
    }
    obj->Show();
}

void ShowLineInfoWindow(const String& Path, const String& ParentPath, const String& ClassName,
                        const String& ObjName, const String& Params) {
    hostapi::ILocalKernel& kernel = HostKernel();
    hostapi::IClientObjectPtr obj = kernel.FindObject(Path);
    if (!obj) {
        const hostapi::IClientObjectPtr parent = kernel.FindObject(ParentPath);
        obj = Created(kernel.CreateObjectEx(ClassName, parent, ObjName, Params), ClassName);
    } else {
        obj->Notify(obj, hostapi::neSelect, Params);
    }
    obj->Show();
}

}  // namespace mub2
