// The host's own objects and its local kernel: what the desktop host's object kernel does for the
// package's forms, headless. Every scenario step that lets the package open, notify, command or pick
// from host objects uses this one kernel, configured for the step: the classes it makes, the
// windows it shows, the pick lists it offers and its working date.
//
// THostKernel holds objects by name under their parents (none: at the top), finds them by exact
// name along a path ("A\B", a leading "\" allowed) and makes them from a class name, a parent, a
// name and a parameter text through the classes registered with it (RegisterClass, RegisterWindow);
// a class it does not know makes a plain THostObject. Both create operations make the same objects
// and differ only in what the log says. Open makes an object at a path beforehand, as if the host
// had opened it (the objects above made when missing), without a line in the log. It opens the
// pick lists registered with it (RegisterPickList) as references; any other reference is an
// EHostError. Its working date is 0 until SetCurrentDate.
//
// The log: the kernel writes each call made on it and its objects as a line, in Russian, as a user
// would read what the host did (a find, a creation, a window shown, XML data given, a notification,
// a command). A step shows it or not. Objects are named by their path from the kernel ("\A\B"; the
// kernel itself "ядро"; no object "нет").
//
// A THostObject keeps its XML data, how often it was shown, its caller and its children. Notifying
// an object of event code 4 gives it the notification's parameter text (ParamsChanged); every
// notification then goes to its form (SetForm), when it has one, and the form's answer is the
// result. An object answers (Answer) by notifying its caller, or its parent without a caller, with
// event code 0, itself as sender and its XML data. A command is taken by writing it to the log; its
// result is Unassigned.
//
// A THostWindow is an object with its own window (vcl::IFormSource), which it frees when it goes.
//
// A THostPickList is a reference over rows given as data. A parameter text that is a positive
// whole number selects the rows whose field named by the pick list (its ParamField) holds that
// number; any other text, every row. When shown, the user confirms the row holding the kernel's
// next choice (Choices, taken in order) in any of its fields, and the kernel keeps what was picked
// (Picks): the class, the parameter text and the value confirmed, or a refusal when no row holds it
// (no choice left: a refusal too).
//
// THostKernelScope installs a kernel as hostapi::LocalKernel for a step and puts back what was there
// when it goes.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "hostapi/HostIntf.h"
#include "vcl/FormSource.h"

namespace vcl {
class TCustomForm;
}

namespace mub2host {

using rtl::Integer;
using rtl::String;

class THostKernel;

class THostObject : public virtual hostapi::IClientObject {
public:
    THostObject(String ClassName, String Name, String Params);

    // hostapi::IClientObject
    String GetName() override { return FName; }
    hostapi::IClientObjectPtr GetParent() override;
    rtl::Currency GetID() override { return rtl::Currency(FID); }
    String GetTextProperty(const String& Name) override;
    String GetXMLData() override { return FXMLData; }
    void SetXMLData(const String& XML) override;
    void Show() override;
    void SetCaller(const hostapi::IClientObjectPtr& Caller) override { FCaller = Caller; }
    void Notify(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode, const String& Param,
                rtl::Word& Result) override;
    using hostapi::IClientObject::Notify;
    hostapi::IClientObjectPtr FindChild(const String& Name) override;
    void ReleaseChild(const String& Name, Integer Flags) override;
    hostapi::ILocalKernelPtr GetLocalKernel() override;
    rtl::Variant ExecCommand(const String& Operation, const String& Command, const String& Options,
                             rtl::Variant& Data) override;

    const String& ClassName() const { return FClassName; }
    const String& Params() const { return FParams; }
    Integer ShowCount() const { return FShowCount; }
    hostapi::IClientObjectPtr Caller() const { return FCaller.lock(); }
    const std::vector<std::shared_ptr<THostObject>>& Children() const { return FChildren; }
    // The path from the kernel ("\A\B"); "ядро" for the kernel.
    String Path() const;
    // The form that the object's notifications reach; held without a reference.
    void SetForm(hostapi::INotifyHandler* Form) { FForm = Form; }
    // The object answers (see the header).
    void Answer();

protected:
    // A notification of event code 4: the object is shown again with a new parameter text.
    virtual void ParamsChanged(const String& Params) { FParams = Params; }
    // A line of the kernel's log (none before the object belongs to a kernel).
    void WriteLog(const String& Line) const;

private:
    friend class THostKernel;

    String FClassName;
    String FName;
    String FParams;
    Integer FID = 0;
    String FXMLData;
    Integer FShowCount = 0;
    std::weak_ptr<hostapi::IClientObject> FCaller;
    std::weak_ptr<THostObject> FParent;
    std::weak_ptr<THostKernel> FKernel;
    hostapi::INotifyHandler* FForm = nullptr;
    std::vector<std::shared_ptr<THostObject>> FChildren;
};

// A host object with its own window.
class THostWindow : public THostObject, public vcl::IFormSource {
public:
    THostWindow(String ClassName, String Name, String Params, vcl::TCustomForm* Form);
    ~THostWindow() override;
    vcl::TCustomForm* GetForm() override { return FWindow; }

private:
    vcl::TCustomForm* FWindow;
};

// One row of a pick list: its values by field name.
using THostRow = std::map<String, rtl::Variant>;

// What a pick list offers (see the header).
struct THostPickListDef {
    std::vector<THostRow> Rows;
    String ParamField;
};

// A user's pick in a pick list: the reference's class, its parameter text, what was picked.
struct THostPick {
    String ClassName;
    String Params;
    String Picked;
};

class THostPickList : public THostObject, public hostapi::IReference {
public:
    THostPickList(String ClassName, String Name, String Params, const THostPickListDef& Def);

    bool Locate(const String& KeyFields, const rtl::Variant& KeyValues) override;
    rtl::Variant GetFieldValue(const String& FieldName) override;
    bool First() override;
    bool Next() override;
    void SetReadOnly(bool) override {}
    Integer ShowModal() override;
    void SetNotifySink(hostapi::INotifySink*) override {}
    void SetNotifyObject(const hostapi::IClientObjectPtr&) override {}

private:
    std::vector<THostRow> FRows;
    int FCurrent = -1;
};

class THostKernel : public THostObject, public hostapi::ILocalKernel {
public:
    using TFactory = std::function<std::shared_ptr<THostObject>(const String& ClassName, const String& Name,
                                                                const String& Params)>;
    using TWindowFactory = std::function<vcl::TCustomForm*()>;

    static std::shared_ptr<THostKernel> Create();
    THostKernel();

    // hostapi::ILocalKernel
    rtl::TDateTime GetCurrentDate() override { return FCurrentDate; }
    hostapi::IClientObjectPtr FindObject(const String& Path) override;
    hostapi::IClientObjectPtr CreateObject(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                           const String& ObjName, const String& Params) override;
    hostapi::IClientObjectPtr CreateObjectEx(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                             const String& ObjName, const String& Params) override;
    hostapi::IReferencePtr OpenReference(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                         const String& ObjName, const String& Params) override;
    String GetObjectNames() override;
    hostapi::ILocalKernelPtr GetLocalKernel() override { return nullptr; }

    // ---- The step's configuration ----
    void RegisterClass(const String& ClassName, TFactory Factory) {
        FFactories[ClassName] = std::move(Factory);
    }
    // Objects of the class are windows made by Factory.
    void RegisterWindow(const String& ClassName, TWindowFactory Factory);
    void RegisterPickList(const String& ClassName, THostPickListDef Def) {
        FPickLists[ClassName] = std::move(Def);
    }
    void SetCurrentDate(rtl::TDateTime Value) { FCurrentDate = Value; }

    // An object made by the host itself at the top (the form's own object); not logged.
    std::shared_ptr<THostObject> AddTopObject(const String& ClassName, const String& Name);
    // The object at the path, made beforehand with the objects above it (see the header).
    std::shared_ptr<THostObject> Open(const String& Path);

    // ---- The user's picks ----
    std::deque<String>& Choices() { return FChoices; }
    std::vector<THostPick>& Picks() { return FPicks; }

    // ---- The log ----
    const std::vector<String>& Log() const { return FLog; }
    void Write(const String& Line) { FLog.push_back(Line); }

private:
    std::shared_ptr<THostObject> Make(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                      const String& ObjName, const String& Params);
    hostapi::IClientObjectPtr Create(const char* How, const String& ClassName,
                                     const hostapi::IClientObjectPtr& Parent, const String& ObjName,
                                     const String& Params);
    std::shared_ptr<THostObject> Walk(const String& Path, bool MakeMissing);

    std::map<String, TFactory> FFactories;
    std::map<String, THostPickListDef> FPickLists;
    rtl::TDateTime FCurrentDate = 0;
    Integer FNextID = 1;
    std::deque<String> FChoices;
    std::vector<THostPick> FPicks;
    std::vector<String> FLog;
};

class THostKernelScope {
public:
    explicit THostKernelScope(std::shared_ptr<THostKernel> Kernel = THostKernel::Create());
    ~THostKernelScope();
    THostKernelScope(const THostKernelScope&) = delete;
    THostKernelScope& operator=(const THostKernelScope&) = delete;

    THostKernel& Kernel() const { return *FKernel; }

private:
    std::shared_ptr<THostKernel> FKernel;
    hostapi::ILocalKernelPtr FPrevious;
};

}  // namespace mub2host
