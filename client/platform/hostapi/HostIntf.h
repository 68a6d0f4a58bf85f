// The host application's interfaces: its client objects (windows and objects that the package
// opens, references and notifies), its local kernel, its reference objects and the sinks through
// which host objects call the package back.
//
// Every operation of a host object reports a status in the host; a failure status reaches the
// caller as EHostError. Host objects are reference counted (std::shared_ptr) and belong to the
// host: the package never frees them. A host creates every one of its objects through a
// std::shared_ptr, so that a holder of a plain pointer can take a counted one again
// (shared_from_this).
//
// Holding "without a reference":
// - a client object kept by a package object that must not keep it alive (frames, lookupers, the
//   report module) is a plain IClientObject* or a std::weak_ptr<IClientObject>;
// - the sinks that host objects call back (INotifySink, INotifyHandler) are implemented by the
//   package's frames, lookupers and forms, which are owned by their components, not counted. A host
//   keeps them as plain pointers; whoever installs a sink removes it before the sink is destroyed.
// - host objects keep their parent and their caller as weak references: the parent owns its
//   children, and an answer to a caller that has gone away reaches no one.
#pragma once

#include <memory>
#include <string_view>

#include "rtl/Currency.h"
#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"

namespace hostapi {

using rtl::String;

// Event code of a notification.
using TOleEnum = rtl::Cardinal;

// Event codes.
// An object's result, or the user's pick in a reference; the sender is that object and its XML data
// is the answer.
constexpr TOleEnum neResult = 0;
// The sender is going away.
constexpr TOleEnum neClosing = 2;
// Sent to an object that is shown again (or re-used) with a new parameter text.
constexpr TOleEnum neShowParams = 4;
// Select the line named by the parameter text.
constexpr TOleEnum neSelect = 5;
// Documents of the registered classes changed; the low byte of the data tells what to do.
constexpr TOleEnum neDocsChanged = 8;

// Interface identifiers of the host's type library and of the base package.
constexpr std::string_view IID_IClientObject = "{797E538F-01E6-4A30-ADA9-7C59F042038A}";
constexpr std::string_view IID_INotifyHandler = "{BAF14E03-9CB6-49DB-8111-0E9FDC7E18DF}";

// The failure status of a host call, raised in the caller.
class EHostError : public rtl::Exception {
public:
    // The status of a failure that the host names no status of its own for.
    static constexpr rtl::Integer GeneralFailure = static_cast<rtl::Integer>(0x80004005u);

    explicit EHostError(String message, rtl::Integer errorCode = GeneralFailure)
        : rtl::Exception(std::move(message)), FErrorCode(errorCode) {}
    rtl::Integer ErrorCode() const noexcept { return FErrorCode; }

private:
    rtl::Integer FErrorCode;
};

class IClientObject;
class ILocalKernel;
class IReference;
class INotifySink;
class INotifyHandler;

using IClientObjectPtr = std::shared_ptr<IClientObject>;
using ILocalKernelPtr = std::shared_ptr<ILocalKernel>;
using IReferencePtr = std::shared_ptr<IReference>;

// A host object: a window or an object of the host application.
class IClientObject : public std::enable_shared_from_this<IClientObject> {
public:
    IClientObject() = default;
    IClientObject(const IClientObject&) = delete;
    IClientObject& operator=(const IClientObject&) = delete;
    virtual ~IClientObject() = default;

    virtual String GetName() = 0;
    // The kernel for an object at the top; none for the kernel.
    virtual IClientObjectPtr GetParent() = 0;
    // The object's identifier, a whole number.
    virtual rtl::Currency GetID() = 0;
    // A text property by name; empty when the object has no such property.
    virtual String GetTextProperty(const String& Name) = 0;
    // The XML text of one element.
    virtual String GetXMLData() = 0;
    virtual void SetXMLData(const String& XML) = 0;
    // Shows the object's window or brings it to the front.
    virtual void Show() = 0;
    // The object's later answers (event code 0 with its XML data) go to Caller, which hands them to
    // its form's NotifyEvent. None removes the caller.
    virtual void SetCaller(const IClientObjectPtr& Caller) = 0;
    // Notifies the object; the host hands the notification to the object's form. Result is the
    // object's answer word.
    virtual void Notify(const IClientObjectPtr& Sender, TOleEnum EventCode, const String& Param,
                        rtl::Word& Result) = 0;
    // The child object of that name; none when there is none.
    virtual IClientObjectPtr FindChild(const String& Name) = 0;
    // Releases the child of that name (nothing when there is none); Flags as the host defines them.
    virtual void ReleaseChild(const String& Name, rtl::Integer Flags) = 0;
    // None when the object has no local kernel.
    virtual ILocalKernelPtr GetLocalKernel() = 0;
    // Performs a command of the object: the operation name, the command text, an option text and the
    // command as data, which the object may change; the result is the object's answer.
    virtual rtl::Variant ExecCommand(const String& Operation, const String& Command, const String& Options,
                                     rtl::Variant& Data) = 0;

    // Notification whose result word the caller does not read.
    void Notify(const IClientObjectPtr& Sender, TOleEnum EventCode, const String& Param) {
        rtl::Word result = 0;
        Notify(Sender, EventCode, Param, result);
    }
};

// The host's local kernel: the root of its objects. It is itself a client object: objects that it
// holds at the top have it as their parent.
class ILocalKernel : public virtual IClientObject {
public:
    virtual rtl::TDateTime GetCurrentDate() = 0;
    // The object at the path: names separated by "\", from the kernel down (a leading "\" is
    // allowed); none when there is no such object.
    virtual IClientObjectPtr FindObject(const String& Path) = 0;
    // Creates an object of the class under the parent (none: at the top) with the object name and the
    // parameter text, and returns it. CreateObject serves the objects that a form opens for its own
    // use (line editors, code changers, references by class); CreateObjectEx the windows that the
    // host opens for a list or a line (document lists, line information windows). Both take the same
    // arguments; how the objects differ is the host's.
    virtual IClientObjectPtr CreateObject(const String& ClassName, const IClientObjectPtr& Parent,
                                          const String& ObjName, const String& Params) = 0;
    virtual IClientObjectPtr CreateObjectEx(const String& ClassName, const IClientObjectPtr& Parent,
                                            const String& ObjName, const String& Params) = 0;
    // Opens a reference of the class under the parent with the object name and parameter text.
    virtual IReferencePtr OpenReference(const String& ClassName, const IClientObjectPtr& Parent,
                                        const String& ObjName, const String& Params) = 0;
    // The names of the objects that the kernel holds at the top, as comma text.
    virtual String GetObjectNames() = 0;
};

// A reference: a pick list of rows whose current row the package reads.
class IReference : public virtual IClientObject {
public:
    // Makes current the first row whose key fields (names joined by ";") hold the values (one value,
    // or a variant array with one element per key field); false, the current row unchanged, when no
    // row does.
    virtual bool Locate(const String& KeyFields, const rtl::Variant& KeyValues) = 0;
    // The value of a field of the current row; Null when it is empty.
    virtual rtl::Variant GetFieldValue(const String& FieldName) = 0;
    // Makes the first row current; false when the reference has no rows.
    virtual bool First() = 0;
    // Makes the row after the current one current; false, the current row unchanged, when there is
    // none.
    virtual bool Next() = 0;
    virtual void SetReadOnly(bool Value) = 0;
    // Shows the reference modally; 1 when the user confirmed a row, which is then the current row.
    virtual rtl::Integer ShowModal() = 0;
    // The sink told of the user's pick (event code 0) and of the reference going away (event code 2);
    // the reference registers itself with it as a producer. None removes the sink. The sink is held
    // without a reference.
    virtual void SetNotifySink(INotifySink* Sink) = 0;
    // The client object told of the user's pick (event code 0, sender the reference).
    virtual void SetNotifyObject(const IClientObjectPtr& Obj) = 0;
};

// Implemented by the package's frames and lookupers: what host objects call back.
class INotifySink {
public:
    virtual void NotifyEvent(const IClientObjectPtr& Sender, TOleEnum EventCode, const rtl::Variant& Param,
                             rtl::Word& Result) = 0;
    virtual void RegisterProducer(const IClientObjectPtr& Producer) = 0;
    virtual void UnRegisterProducer(const IClientObjectPtr& Producer) = 0;

protected:
    ~INotifySink() = default;
};

// Implemented by the package's forms: the notifications that reach the form of a client object,
// and the notices of the base package's document notifier.
class INotifyHandler {
public:
    virtual void NotifyEvent(const IClientObjectPtr& Sender, TOleEnum EventCode, const rtl::Variant& Data,
                             bool& Processed) = 0;

protected:
    ~INotifyHandler() = default;
};

// The kernel of the host, set by the host at start and reset when it ends.
extern ILocalKernelPtr LocalKernel;

// True when both name the same object, whichever of its interfaces they are (none equals none).
bool SameObject(const IClientObject* A, const IClientObject* B);
inline bool SameObject(const IClientObjectPtr& A, const IClientObjectPtr& B) {
    return SameObject(A.get(), B.get());
}

// The interface of the object, or none when it does not offer it.
template <class I>
std::shared_ptr<I> Supports(const IClientObjectPtr& Obj) {
    return std::dynamic_pointer_cast<I>(Obj);
}

// The names of an object path: a leading "\" is dropped, the rest split at "\". An empty path or an
// empty name in it gives no names.
rtl::TStringDynArray SplitObjectPath(const String& Path);

// The field names of a key-field text, the names joined by ";" ("KFSR_CODE;FSR_ID"); every ";" parts
// two names, so an empty text or a ";" at an end gives an empty name.
rtl::TStringDynArray SplitKeyFields(const String& KeyFields);

}  // namespace hostapi
