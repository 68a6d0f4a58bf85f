// A fake host for tests: a local kernel, client objects and references that do what the host
// does for the package, scripted by the test, and that write every call made on them, and every
// call they make back into the package, as a line of one call log.
//
// Log lines name objects by their path from the kernel ("\EDITOR\LineCodeChanger"), the kernel as
// "kernel", no object as "nil", and the package's sinks and forms as "sink" and "form":
//   kernel.FindObject("\ESTIMATE") -> \ESTIMATE
//   kernel.CreateObject("ESTIMATE", \EDITOR, "budget_line_ref", "ESTIMATE_ID=5") -> \EDITOR\budget_line_ref
//   \ESTIMATE.Notify(kernel, 4, "ESTIMATE_ID=12")
//   \EDITOR\budget_line_ref.Locate("KFSR_CODE;FSR_ID", ["0102", ""]) -> true
//   \EDITOR\budget_line_ref -> sink.NotifyEvent(\EDITOR\budget_line_ref, 0, "<ROW/>")
//   \X.Show() -> error: Host call failed
// Texts stand in double quotes as they are; Variant values as their text in double quotes, Null,
// Unassigned, or [..] for arrays. Log() leaves out the reads (the Get... operations), FullLog()
// holds them too.
//
// Objects are found by exact name. Several objects may have one name; finding gives the first.
// Scripting (Register, AddRow, FailNext, ...) is not logged; what it makes the fake call is.
// An exception of a package sink or form that the fake calls passes to whoever made the fake call
// it, unchanged. An object that has gone away (Close, ReleaseChild) fails every later call.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "hostapi/HostIntf.h"
#include "vcl/FormSource.h"

namespace testkit {

using rtl::String;

class FakeKernel;

class FakeClientObject : public virtual hostapi::IClientObject, public vcl::IFormSource {
public:
    FakeClientObject(String ClassName, String Name, String Params);
    ~FakeClientObject() override;

    // hostapi::IClientObject
    String GetName() override;
    hostapi::IClientObjectPtr GetParent() override;
    rtl::Currency GetID() override;
    String GetTextProperty(const String& Name) override;
    String GetXMLData() override;
    void SetXMLData(const String& XML) override;
    void Show() override;
    void SetCaller(const hostapi::IClientObjectPtr& Caller) override;
    void Notify(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode, const String& Param,
                rtl::Word& Result) override;
    using hostapi::IClientObject::Notify;
    hostapi::IClientObjectPtr FindChild(const String& Name) override;
    void ReleaseChild(const String& Name, rtl::Integer Flags) override;
    hostapi::ILocalKernelPtr GetLocalKernel() override;
    rtl::Variant ExecCommand(const String& Operation, const String& Command, const String& Options,
                             rtl::Variant& Data) override;

    // What the object was made with.
    const String& ClassName() const { return FClassName; }
    const String& Params() const { return FParams; }
    const String& Name() const { return FName; }
    // The path from the kernel ("\A\B"); "kernel" for the kernel.
    String Path() const;

    // Script and state.
    void SetID(rtl::Currency ID) { FID = ID; }
    void SetTextProperty(const String& Name, const String& Value) { FTextProperties[Name] = Value; }
    // The XML data without a logged call.
    const String& XMLData() const { return FXMLData; }
    void PutXMLData(const String& XML) { FXMLData = XML; }
    int ShowCount() const { return FShowCount; }
    // After Close every call on the object fails (EHostError).
    bool Closed() const { return FClosed; }
    hostapi::IClientObjectPtr Caller() const { return FCaller.lock(); }
    // The object's form: notifications of the object reach it (NotifyEvent with the same sender, code
    // and parameter; Result is 1 when the form set Processed). Held without a reference.
    void SetForm(hostapi::INotifyHandler* Form) { FForm = Form; }
    // The object's own window, which panels embed (vcl::IFormSource); the object frees it when it
    // goes. None by default.
    vcl::TCustomForm* GetForm() override { return FEmbeddedForm; }
    void SetEmbeddedForm(vcl::TCustomForm* Form);
    // Without a local kernel GetLocalKernel gives none.
    void SetHasLocalKernel(bool Value) { FHasLocalKernel = Value; }
    // The next call of the operation (its name as logged: "Show", "Notify", ...) fails with an
    // EHostError carrying the message; several calls queue up in order.
    void FailNext(const String& Operation, const String& Message = "Host call failed");
    // The fake children, in the order they were made.
    const std::vector<std::shared_ptr<FakeClientObject>>& Children() const { return FChildren; }

    // The object answers: its caller, or its parent when it was given no caller, is notified with
    // event code 0, the object as sender and the object's XML data. A caller that has gone away, or
    // no parent, hears nothing.
    void Answer();
    void Answer(const String& XML);
    // The object goes away: its children first, then the object itself tells those that hold it
    // (a reference tells its sink, event code 2) and leaves its parent.
    void Close();

protected:
    // Called first by every operation: when a failure is queued for it, or the object has gone away,
    // logs the call with " -> error: " and the message and throws EHostError.
    void CheckFailure(const String& Operation, const String& Args);
    // Logs the call, its result after " -> " (none for an empty text). A read (Get...) is kept out of
    // Log().
    void Logged(const String& Operation, const String& Args, const String& Result = {});
    void Record(const String& Line, bool IsRead = false) const;
    std::shared_ptr<FakeKernel> Kernel() const { return FKernel.lock(); }
    // Called when the object goes away, after its children.
    virtual void Closing() {}
    std::shared_ptr<FakeClientObject> FindFakeChild(const String& Name) const;
    void Adopt(const std::shared_ptr<FakeClientObject>& Child);
    void Detach(const FakeClientObject* Child);

private:
    friend class FakeKernel;

    String FClassName;
    String FName;
    String FParams;
    rtl::Currency FID;
    std::map<String, String> FTextProperties;
    String FXMLData;
    int FShowCount = 0;
    bool FHasLocalKernel = true;
    bool FClosed = false;
    bool FHasCaller = false;
    std::weak_ptr<hostapi::IClientObject> FCaller;
    std::weak_ptr<FakeClientObject> FParent;
    std::weak_ptr<FakeKernel> FKernel;
    hostapi::INotifyHandler* FForm = nullptr;
    vcl::TCustomForm* FEmbeddedForm = nullptr;
    std::vector<std::shared_ptr<FakeClientObject>> FChildren;
    std::map<String, std::deque<String>> FFailures;
};

class FakeReference : public FakeClientObject, public hostapi::IReference {
public:
    using Row = std::vector<std::pair<String, rtl::Variant>>;

    FakeReference(String ClassName, String Name, String Params);

    // hostapi::IReference
    bool Locate(const String& KeyFields, const rtl::Variant& KeyValues) override;
    rtl::Variant GetFieldValue(const String& FieldName) override;
    bool First() override;
    bool Next() override;
    void SetReadOnly(bool Value) override;
    rtl::Integer ShowModal() override;
    void SetNotifySink(hostapi::INotifySink* Sink) override;
    void SetNotifyObject(const hostapi::IClientObjectPtr& Obj) override;

    // Rows: field names compare ignoring ASCII case; the first row added is current until a Locate,
    // a pick or a confirmed modal show moves it. Values compare in Locate as their text.
    void AddRow(Row Values);
    int RowCount() const { return static_cast<int>(FRows.size()); }
    // -1 when there are no rows.
    int CurrentRow() const { return FCurrent; }
    bool ReadOnly() const { return FReadOnly; }
    hostapi::INotifySink* NotifySink() const { return FSink; }
    hostapi::IClientObjectPtr NotifyObject() const { return FNotifyObject.lock(); }
    // What the next ShowModal answers; with 1 the row given (when not -1) becomes current. Unscripted
    // modal shows answer 2, the user's cancel.
    void SetModalResult(rtl::Integer Result, int Row = -1);
    // The user picks the row: it becomes current, then the sink and the notify object are told,
    // event code 0, the reference as sender, its XML data as the parameter.
    void Pick(int Row);

protected:
    void Closing() override;

private:
    void CheckRow(int Row) const;
    const rtl::Variant* FieldOf(const Row& R, const String& FieldName) const;

    std::vector<Row> FRows;
    int FCurrent = -1;
    bool FReadOnly = false;
    hostapi::INotifySink* FSink = nullptr;
    std::weak_ptr<hostapi::IClientObject> FNotifyObject;
    std::deque<std::pair<rtl::Integer, int>> FModalResults;
};

class FakeKernel : public FakeClientObject, public hostapi::ILocalKernel {
public:
    // The kernel is made through Create only, so that its objects can find it.
    static std::shared_ptr<FakeKernel> Create();
    FakeKernel();

    // hostapi::ILocalKernel
    rtl::TDateTime GetCurrentDate() override;
    hostapi::IClientObjectPtr FindObject(const String& Path) override;
    hostapi::IClientObjectPtr CreateObject(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                           const String& ObjName, const String& Params) override;
    hostapi::IClientObjectPtr CreateObjectEx(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                             const String& ObjName, const String& Params) override;
    hostapi::IReferencePtr OpenReference(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                         const String& ObjName, const String& Params) override;
    String GetObjectNames() override;
    // The kernel has no kernel above it.
    hostapi::ILocalKernelPtr GetLocalKernel() override;

    // Script: objects at paths (the objects above made as plain objects when missing; an object
    // already at the path is a script error, std::logic_error).
    std::shared_ptr<FakeClientObject> Register(const String& Path, const String& ClassName = {},
                                               const String& Params = {});
    std::shared_ptr<FakeReference> RegisterReference(const String& Path, const String& ClassName = {},
                                                     const String& Params = {});
    // Objects of the class that the kernel creates are references (also through CreateObject), set up
    // by Setup when it is given.
    void AddReferenceClass(const String& ClassName, std::function<void(FakeReference&)> Setup = {});
    // Objects of the class that the kernel creates are set up by Setup.
    void AddObjectClass(const String& ClassName, std::function<void(FakeClientObject&)> Setup);
    void SetCurrentDate(rtl::TDateTime Date) { FCurrentDate = Date; }
    // Looks up without a logged call; none when absent or not of that kind.
    std::shared_ptr<FakeClientObject> Find(const String& Path) const;
    std::shared_ptr<FakeReference> FindReference(const String& Path) const;

    // The call log.
    const std::vector<String>& Log() const { return FLog; }
    const std::vector<String>& FullLog() const { return FFullLog; }
    // The lines of Log() that begin with Prefix ("\EDITOR\x." or "kernel.CreateObject").
    std::vector<String> LogOf(const String& Prefix) const;
    // Log() and FullLog() emptied.
    void ClearLog();

private:
    friend class FakeClientObject;

    struct ClassScript {
        bool IsReference = false;
        std::function<void(FakeReference&)> SetupReference;
        std::function<void(FakeClientObject&)> SetupObject;
    };

    void Append(const String& Line, bool IsRead);
    std::shared_ptr<FakeClientObject> Make(const String& ClassName, const String& Name, const String& Params,
                                           bool Reference);
    std::shared_ptr<FakeClientObject> ParentFor(const hostapi::IClientObjectPtr& Parent);
    hostapi::IClientObjectPtr Create(const String& Operation, const String& ClassName,
                                     const hostapi::IClientObjectPtr& Parent, const String& ObjName,
                                     const String& Params, bool Reference);
    std::shared_ptr<FakeClientObject> Walk(const String& Path) const;
    std::shared_ptr<FakeClientObject> RegisterAt(const String& Path, const String& ClassName,
                                                 const String& Params, bool Reference);

    rtl::TDateTime FCurrentDate = 0;
    rtl::Integer FNextID = 1;
    std::map<String, ClassScript> FClasses;
    std::vector<String> FLog;
    std::vector<String> FFullLog;
};

// Installs a fake kernel as hostapi::LocalKernel for its lifetime and puts back what was there.
class FakeHostScope {
public:
    FakeHostScope();
    explicit FakeHostScope(std::shared_ptr<FakeKernel> Kernel);
    ~FakeHostScope();
    FakeHostScope(const FakeHostScope&) = delete;
    FakeHostScope& operator=(const FakeHostScope&) = delete;

    FakeKernel& Kernel() const { return *FKernel; }
    const std::shared_ptr<FakeKernel>& KernelPtr() const { return FKernel; }

private:
    std::shared_ptr<FakeKernel> FKernel;
    hostapi::ILocalKernelPtr FPrevious;
};

// Log text of a value: "text", Null, Unassigned, [..] for an array.
String FakeHostValueText(const rtl::Variant& Value);

}  // namespace testkit
