// A small local kernel for the host's scenario steps that show the package opening, notifying and
// commanding host objects: its objects do nothing but write each call made on them as a line of
// the kernel's log, in Russian, as a user would read what the host did. Objects are found by exact
// name along a path of names separated by "\"; a creation makes the object under its parent (none:
// at the top). It opens no references.
//
// TConsoleKernelScope installs a kernel as hostapi::LocalKernel for a step and puts back what was
// there when it goes.
#pragma once

#include <memory>
#include <vector>

#include "hostapi/HostIntf.h"

namespace mub2host {

using rtl::String;

class TConsoleKernel;

class TConsoleObject : public virtual hostapi::IClientObject {
public:
    TConsoleObject(TConsoleKernel* Kernel, String ClassName, String Name, String Params);

    String GetName() override { return FName; }
    hostapi::IClientObjectPtr GetParent() override { return FParent.lock(); }
    rtl::Currency GetID() override { return rtl::Currency(); }
    String GetTextProperty(const String&) override { return String(); }
    String GetXMLData() override { return FXMLData; }
    void SetXMLData(const String& XML) override;
    void Show() override;
    void SetCaller(const hostapi::IClientObjectPtr&) override {}
    void Notify(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode, const String& Param,
                rtl::Word& Result) override;
    using hostapi::IClientObject::Notify;
    hostapi::IClientObjectPtr FindChild(const String& Name) override;
    void ReleaseChild(const String& Name, rtl::Integer Flags) override;
    hostapi::ILocalKernelPtr GetLocalKernel() override;
    rtl::Variant ExecCommand(const String& Operation, const String& Command, const String& Options,
                             rtl::Variant& Data) override;

    // The path from the kernel ("\A\B"); "ядро" for the kernel.
    String Path() const;
    std::shared_ptr<TConsoleObject> Add(const String& ClassName, const String& Name, const String& Params);

protected:
    TConsoleKernel* FKernel;

private:
    String FClassName;
    String FName;
    String FParams;
    String FXMLData;
    std::weak_ptr<TConsoleObject> FParent;
    std::vector<std::shared_ptr<TConsoleObject>> FChildren;
};

class TConsoleKernel : public TConsoleObject, public hostapi::ILocalKernel {
public:
    TConsoleKernel();

    rtl::TDateTime GetCurrentDate() override { return 0; }
    hostapi::IClientObjectPtr FindObject(const String& Path) override;
    hostapi::IClientObjectPtr CreateObject(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                           const String& ObjName, const String& Params) override;
    hostapi::IClientObjectPtr CreateObjectEx(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                             const String& ObjName, const String& Params) override;
    // rtl::Exception: this kernel has no references.
    hostapi::IReferencePtr OpenReference(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                         const String& ObjName, const String& Params) override;
    String GetObjectNames() override;
    hostapi::ILocalKernelPtr GetLocalKernel() override { return nullptr; }

    // An object at the path made beforehand, as the host had opened it (the objects above made when
    // missing); not logged.
    std::shared_ptr<TConsoleObject> Open(const String& Path);
    const std::vector<String>& Log() const { return FLog; }
    void Write(const String& Line) { FLog.push_back(Line); }

private:
    std::shared_ptr<TConsoleObject> Walk(const String& Path, bool Make);
    hostapi::IClientObjectPtr Create(const char* How, const String& ClassName,
                                     const hostapi::IClientObjectPtr& Parent, const String& ObjName,
                                     const String& Params);

    std::vector<String> FLog;
};

class TConsoleKernelScope {
public:
    TConsoleKernelScope();
    ~TConsoleKernelScope();
    TConsoleKernelScope(const TConsoleKernelScope&) = delete;
    TConsoleKernelScope& operator=(const TConsoleKernelScope&) = delete;

    TConsoleKernel& Kernel() const { return *FKernel; }
    const std::shared_ptr<TConsoleKernel>& KernelPtr() const { return FKernel; }

private:
    std::shared_ptr<TConsoleKernel> FKernel;
    hostapi::ILocalKernelPtr FPrevious;
};

}  // namespace mub2host
