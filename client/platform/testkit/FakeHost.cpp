/*
 * Plays the host in memory for tests: a tree of named objects under a kernel, whose log records
 * the calls made on them. A host operation first asks CheckFailure, which can log an error and
 * throw before anything else happens, and then writes its own line through Logged. Tests drive the
 * other direction with Answer, Pick and Close, which call back into callers, sinks and forms.
 * Objects are linked into the tree by Adopt and leave it through Close, and FakeHostScope makes a
 * kernel the process's local one for a while.
 */
#include "testkit/FakeHost.h"

#include <algorithm>
#include <stdexcept>

#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace testkit {

using hostapi::IClientObjectPtr;

namespace {

String Quoted(const String& Text) {
    return "\"" + Text + "\"";
}

String BoolText(bool Value) {
    return Value ? "true" : "false";
}

// How an object stands in the log.
String ObjectText(hostapi::IClientObject* Obj) {
    if (!Obj) return "nil";
    // Path writes no log line, whereas GetName on a fake would log itself and could use up a
    // scripted failure.
    if (auto* fake = dynamic_cast<FakeClientObject*>(Obj)) return fake->Path();
    return "<" + Obj->GetName() + ">";
}

String ObjectText(const IClientObjectPtr& Obj) {
    return ObjectText(Obj.get());
}

String SinkText(const void* Sink) {
    return Sink ? "sink" : "nil";
}

// The separator depends on the text so far, so an empty first part would vanish: "" and "a" give
// "a". The callers here pass parts that have at least quotes around them or a number in them.
String Join(std::initializer_list<String> Parts) {
    String s;
    for (const String& p : Parts) {
        if (!s.empty()) s += ", ";
        s += p;
    }
    return s;
}

}  // namespace

// Renders a value for the log, going into arrays by recursion: an array of "a" and Null reads
// ["a", Null]. Other values are quoted as text, so the number 5 and the text "5" look the same.
String FakeHostValueText(const rtl::Variant& Value) {
    if (rtl::VarIsNull(Value)) return "Null";
    if (rtl::VarIsEmpty(Value)) return "Unassigned";
    if (rtl::VarIsArray(Value)) {
        String s;
        for (rtl::Integer i = 0; i < Value.ArrayLength(); ++i) {
            if (i > 0) s += ", ";
            s += FakeHostValueText(Value[i]);
        }
        return "[" + s + "]";
    }
    return Quoted(rtl::VarToStr(Value));
}

// ---- FakeClientObject ----

FakeClientObject::FakeClientObject(String ClassName, String Name, String Params)
    : FClassName(std::move(ClassName)), FName(std::move(Name)), FParams(std::move(Params)) {}

FakeClientObject::~FakeClientObject() {
    // The object owns its embedded form and frees it with itself.
    vcl::FreeAndNil(FEmbeddedForm);
}

void FakeClientObject::SetEmbeddedForm(vcl::TCustomForm* Form) {
    // Without this check, setting the same form again would free it and then keep the dead
    // pointer.
    if (Form == FEmbeddedForm) return;
    vcl::FreeAndNil(FEmbeddedForm);
    FEmbeddedForm = Form;
}

// Climbs from the object to the kernel, putting each parent's name in front: "b" inside "a" gives
// \a\b. The kernel is left out of the path. Close does not clear the parent link, so a closed
// object still shows its full path while its parents live.
String FakeClientObject::Path() const {
    if (dynamic_cast<const FakeKernel*>(this)) return "kernel";
    String path = "\\" + FName;
    for (auto p = FParent.lock(); p && !dynamic_cast<const FakeKernel*>(p.get()); p = p->FParent.lock())
        path = "\\" + p->FName + path;
    return path;
}

void FakeClientObject::Record(const String& Line, bool IsRead) const {
    // An object that has no kernel yet, or whose kernel is gone, logs nothing.
    if (auto kernel = Kernel()) kernel->Append(Line, IsRead);
}

// Throws when the object is closed or when a failure is scripted for this operation, after logging
// the refused call. Each scripted message is used once, in the order given: after two FailNext
// calls for "Show", two calls of Show fail and the third goes through.
void FakeClientObject::CheckFailure(const String& Operation, const String& Args) {
    String message;
    if (FClosed) {
        message = "The object has gone away";
    } else {
        auto it = FFailures.find(Operation);
        if (it == FFailures.end()) return;
        message = it->second.front();
        it->second.pop_front();
        // An emptied queue is removed, because front() above relies on every queue found having a
        // message.
        if (it->second.empty()) FFailures.erase(it);
    }
    Record(Path() + "." + Operation + "(" + Args + ") -> error: " + message);
    throw hostapi::EHostError(message);
}

void FakeClientObject::Logged(const String& Operation, const String& Args, const String& Result) {
    String line = Path() + "." + Operation + "(" + Args + ")";
    if (!Result.empty()) line += " -> " + Result;
    // Operations whose names begin with "Get" count as reads and reach only the full log.
    // FindChild or Locate change nothing in the tree but are still logged as ordinary calls.
    Record(line, rtl::StartsStr("Get", Operation));
}

void FakeClientObject::FailNext(const String& Operation, const String& Message) {
    FFailures[Operation].push_back(Message);
}

String FakeClientObject::GetName() {
    CheckFailure("GetName", "");
    Logged("GetName", "", Quoted(FName));
    return FName;
}

IClientObjectPtr FakeClientObject::GetParent() {
    CheckFailure("GetParent", "");
    IClientObjectPtr parent = FParent.lock();
    Logged("GetParent", "", ObjectText(parent));
    return parent;
}

rtl::Currency FakeClientObject::GetID() {
    CheckFailure("GetID", "");
    Logged("GetID", "", rtl::CurrToStr(FID));
    return FID;
}

String FakeClientObject::GetTextProperty(const String& Name) {
    CheckFailure("GetTextProperty", Quoted(Name));
    auto it = FTextProperties.find(Name);
    // An unknown property answers as empty text, the same as one that was set to empty.
    String value = it == FTextProperties.end() ? String() : it->second;
    Logged("GetTextProperty", Quoted(Name), Quoted(value));
    return value;
}

String FakeClientObject::GetXMLData() {
    CheckFailure("GetXMLData", "");
    Logged("GetXMLData", "", Quoted(FXMLData));
    return FXMLData;
}

void FakeClientObject::SetXMLData(const String& XML) {
    CheckFailure("SetXMLData", Quoted(XML));
    Logged("SetXMLData", Quoted(XML));
    FXMLData = XML;
}

void FakeClientObject::Show() {
    CheckFailure("Show", "");
    Logged("Show", "");
    ++FShowCount;
}

void FakeClientObject::SetCaller(const IClientObjectPtr& Caller) {
    CheckFailure("SetCaller", ObjectText(Caller));
    Logged("SetCaller", ObjectText(Caller));
    FCaller = Caller;
    // A weak pointer that has expired looks like one never set; the flag lets Answer tell a lost
    // caller from none at all.
    FHasCaller = Caller != nullptr;
}

void FakeClientObject::Notify(const IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                              const String& Param, rtl::Word& Result) {
    String args =
        Join({ObjectText(Sender), rtl::IntToStr(static_cast<rtl::Int64>(EventCode)), Quoted(Param)});
    CheckFailure("Notify", args);
    Logged("Notify", args);
    // Stays 0 when there is no form, and becomes 1 only when the form reports the event as
    // processed.
    Result = 0;
    if (FForm) {
        Record(Path() + " -> form.NotifyEvent(" + args + ")");
        bool processed = false;
        FForm->NotifyEvent(Sender, EventCode, rtl::Variant(Param), processed);
        Result = processed ? 1 : 0;
    }
}

// Looks among the direct children by exact name, without logging or scripted failures.
// CreateObject does not refuse a name already in use, so there may be several matches; the one
// adopted first wins.
std::shared_ptr<FakeClientObject> FakeClientObject::FindFakeChild(const String& Name) const {
    for (const auto& child : FChildren)
        if (child->FName == Name) return child;
    return nullptr;
}

IClientObjectPtr FakeClientObject::FindChild(const String& Name) {
    CheckFailure("FindChild", Quoted(Name));
    IClientObjectPtr child = FindFakeChild(Name);
    Logged("FindChild", Quoted(Name), ObjectText(child));
    return child;
}

void FakeClientObject::ReleaseChild(const String& Name, rtl::Integer Flags) {
    String args = Join({Quoted(Name), rtl::IntToStr(Flags)});
    CheckFailure("ReleaseChild", args);
    Logged("ReleaseChild", args);
    // An unknown name is passed over silently, and Flags only shows up in the log.
    if (auto child = FindFakeChild(Name)) child->Close();
}

hostapi::ILocalKernelPtr FakeClientObject::GetLocalKernel() {
    CheckFailure("GetLocalKernel", "");
    hostapi::ILocalKernelPtr kernel;
    // Without the flag the caller gets nil, though the object itself still logs through its
    // kernel.
    if (FHasLocalKernel) kernel = Kernel();
    Logged("GetLocalKernel", "", ObjectText(kernel));
    return kernel;
}

// Only records the call: Data stays as passed in, and the answer is an unassigned value.
rtl::Variant FakeClientObject::ExecCommand(const String& Operation, const String& Command,
                                           const String& Options, rtl::Variant& Data) {
    String args = Join({Quoted(Operation), Quoted(Command), Quoted(Options), FakeHostValueText(Data)});
    CheckFailure("ExecCommand", args);
    Logged("ExecCommand", args);
    return rtl::Variant();
}

void FakeClientObject::Adopt(const std::shared_ptr<FakeClientObject>& Child) {
    // The parent holds the child strongly and the child refers back weakly, so the two do not keep
    // each other alive.
    Child->FParent = std::dynamic_pointer_cast<FakeClientObject>(shared_from_this());
    Child->FKernel = FKernel;
    FChildren.push_back(Child);
}

void FakeClientObject::Detach(const FakeClientObject* Child) {
    // Compared by address, since siblings may share a name.
    std::erase_if(FChildren, [Child](const auto& c) { return c.get() == Child; });
}

void FakeClientObject::Answer() {
    if (FClosed) throw std::logic_error("FakeClientObject::Answer: " + Path() + " has gone away");
    IClientObjectPtr target;
    if (FHasCaller) {
        // A caller that has gone away hears nothing.
        target = FCaller.lock();
        auto fake = std::dynamic_pointer_cast<FakeClientObject>(target);
        // A closed caller can still be locked while a test holds it, and its Notify would throw,
        // so the closed state is checked as well.
        if (fake && fake->Closed()) return;
    } else {
        target = FParent.lock();
    }
    if (!target) return;
    rtl::Word result = 0;
    // Goes through the target's Notify, so the delivery is logged there and can be made to fail
    // there; the result is not used.
    target->Notify(shared_from_this(), hostapi::neResult, FXMLData, result);
}

void FakeClientObject::Answer(const String& XML) {
    FXMLData = XML;
    Answer();
}

void FakeClientObject::Close() {
    if (FClosed) return;
    // Keep this object alive while it leaves its parent.
    auto self = shared_from_this();
    // Each child takes itself out of FChildren as it closes, so the loop needs a copy.
    auto children = FChildren;
    for (const auto& child : children) child->Close();
    // Runs before the object is marked closed, because whoever is told may still call its
    // operations, which CheckFailure would refuse afterwards. If it throws, the object stays open
    // and in its parent.
    Closing();
    FClosed = true;
    if (auto parent = FParent.lock()) parent->Detach(this);
}

// ---- FakeReference ----

FakeReference::FakeReference(String ClassName, String Name, String Params)
    : FakeClientObject(std::move(ClassName), std::move(Name), std::move(Params)) {}

// Field names match without regard to case. The answer points into the row itself and is null when
// the row has no such field.
const rtl::Variant* FakeReference::FieldOf(const Row& R, const String& FieldName) const {
    for (const auto& [name, value] : R)
        if (rtl::SameText(name, FieldName)) return &value;
    return nullptr;
}

void FakeReference::CheckRow(int Row) const {
    if (Row < 0 || Row >= RowCount())
        throw std::logic_error("FakeReference: no row " + std::to_string(Row) + " in " + Path());
}

void FakeReference::AddRow(Row Values) {
    FRows.push_back(std::move(Values));
    // The first row added becomes the current one; later rows leave the cursor where it is.
    if (FCurrent < 0) FCurrent = 0;
}

// Moves the cursor to the first row whose key fields all equal the given values, and leaves it
// alone when none does. Values are compared as text, so the number 5 finds a row holding "5".
bool FakeReference::Locate(const String& KeyFields, const rtl::Variant& KeyValues) {
    String args = Join({Quoted(KeyFields), FakeHostValueText(KeyValues)});
    CheckFailure("Locate", args);
    rtl::TStringDynArray names = hostapi::SplitKeyFields(KeyFields);
    std::vector<String> values;
    if (rtl::VarIsArray(KeyValues)) {
        for (rtl::Integer i = 0; i < KeyValues.ArrayLength(); ++i)
            values.push_back(rtl::VarToStr(KeyValues[i]));
    } else {
        // A value that is no array counts as a list of one, so it fits exactly one key field.
        values.push_back(rtl::VarToStr(KeyValues));
    }
    bool badNames = std::any_of(names.begin(), names.end(), [](const String& n) { return n.empty(); });
    // Two names with one value is an error, not a search that finds nothing. It is logged here
    // because CheckFailure covers only closed objects and scripted failures.
    if (badNames || values.size() != names.size()) {
        String message =
            badNames ? "Locate: empty key field name" : "Locate: the key values do not match the key fields";
        Record(Path() + ".Locate(" + args + ") -> error: " + message);
        throw hostapi::EHostError(message);
    }
    int found = -1;
    for (int r = 0; r < RowCount() && found < 0; ++r) {
        bool match = true;
        for (std::size_t k = 0; k < names.size() && match; ++k) {
            const rtl::Variant* v = FieldOf(FRows[r], names[k]);
            // A row without the field compares as empty text, so it matches an empty key value.
            match = (v ? rtl::VarToStr(*v) : String()) == values[k];
        }
        if (match) found = r;
    }
    if (found >= 0) FCurrent = found;
    Logged("Locate", args, BoolText(found >= 0));
    return found >= 0;
}

rtl::Variant FakeReference::GetFieldValue(const String& FieldName) {
    CheckFailure("GetFieldValue", Quoted(FieldName));
    // Null stands for four cases alike: no current row, no such field, an unset value and an empty
    // text.
    rtl::Variant value = rtl::Null();
    if (FCurrent >= 0) {
        const rtl::Variant* v = FieldOf(FRows[FCurrent], FieldName);
        if (v && !rtl::VarIsNull(*v) && !rtl::VarIsEmpty(*v) && !rtl::VarToStr(*v).empty()) value = *v;
    }
    Logged("GetFieldValue", Quoted(FieldName), FakeHostValueText(value));
    return value;
}

bool FakeReference::First() {
    CheckFailure("First", String());
    const bool found = !FRows.empty();
    if (found) FCurrent = 0;
    Logged("First", String(), BoolText(found));
    return found;
}

bool FakeReference::Next() {
    CheckFailure("Next", String());
    // On the last row the cursor stays put: with three rows and the cursor at 2, 2 + 1 is not
    // below 3, so the answer is false. A reference without rows has no current row and answers
    // false too.
    const bool found = FCurrent >= 0 && FCurrent + 1 < RowCount();
    if (found) ++FCurrent;
    Logged("Next", String(), BoolText(found));
    return found;
}

void FakeReference::SetReadOnly(bool Value) {
    CheckFailure("SetReadOnly", BoolText(Value));
    Logged("SetReadOnly", BoolText(Value));
    FReadOnly = Value;
}

void FakeReference::SetModalResult(rtl::Integer Result, int Row) {
    // The row is checked when it is scripted, so the rows must be added first. A negative row
    // means the cursor does not move.
    if (Row >= 0) CheckRow(Row);
    FModalResults.emplace_back(Result, Row);
}

rtl::Integer FakeReference::ShowModal() {
    CheckFailure("ShowModal", "");
    // Takes the oldest scripted answer, or result 2 with no row when none is left. The pair is a
    // copy, so it outlives the pop_front below.
    auto [result, row] = FModalResults.empty() ? std::pair<rtl::Integer, int>(2, -1) : FModalResults.front();
    if (!FModalResults.empty()) FModalResults.pop_front();
    // The scripted row counts only with result 1; with another result the cursor stays.
    if (result == 1 && row >= 0) FCurrent = row;
    Logged("ShowModal", "", rtl::IntToStr(result));
    return result;
}

void FakeReference::SetNotifySink(hostapi::INotifySink* Sink) {
    CheckFailure("SetNotifySink", SinkText(Sink));
    Logged("SetNotifySink", SinkText(Sink));
    hostapi::INotifySink* old = FSink;
    // Stored before either sink is told, so a call back into this object already sees the new
    // state. Setting the same sink again is logged but does not register twice.
    FSink = Sink;
    if (old == Sink) return;
    IClientObjectPtr self = shared_from_this();
    if (old) {
        Record(Path() + " -> sink.UnRegisterProducer(" + Path() + ")");
        old->UnRegisterProducer(self);
    }
    if (Sink) {
        Record(Path() + " -> sink.RegisterProducer(" + Path() + ")");
        Sink->RegisterProducer(self);
    }
}

void FakeReference::SetNotifyObject(const IClientObjectPtr& Obj) {
    CheckFailure("SetNotifyObject", ObjectText(Obj));
    Logged("SetNotifyObject", ObjectText(Obj));
    FNotifyObject = Obj;
}

void FakeReference::Pick(int Row) {
    if (Closed()) throw std::logic_error("FakeReference::Pick: " + Path() + " has gone away");
    // A bad row throws here, before the cursor moves or anyone is told.
    CheckRow(Row);
    FCurrent = Row;
    IClientObjectPtr self = shared_from_this();
    if (hostapi::INotifySink* sink = FSink) {
        Record(Path() + " -> sink.NotifyEvent(" + Join({Path(), "0", Quoted(XMLData())}) + ")");
        rtl::Word result = 0;
        sink->NotifyEvent(self, hostapi::neResult, rtl::Variant(XMLData()), result);
    }
    // Looked up only after the sink has been told, so a notify object that the sink sets or clears
    // in its handler is respected.
    if (IClientObjectPtr target = FNotifyObject.lock()) {
        rtl::Word result = 0;
        target->Notify(self, hostapi::neResult, XMLData(), result);
    }
}

// Tells the sink that the reference is going away, then unregisters from it. A TStdFrame drops the
// sender on the event itself, so the second call finds nothing left to erase and does no harm.
void FakeReference::Closing() {
    hostapi::INotifySink* sink = FSink;
    if (!sink) return;
    IClientObjectPtr self = shared_from_this();
    Record(Path() + " -> sink.NotifyEvent(" + Join({Path(), "2", "Unassigned"}) + ")");
    rtl::Word result = 0;
    sink->NotifyEvent(self, hostapi::neClosing, rtl::Variant(), result);
    // The sink may have removed itself while it was told.
    if (FSink) {
        // Cleared before the call, so a sink that answers with SetNotifySink(nullptr) meets an
        // unchanged value and is not unregistered again.
        FSink = nullptr;
        Record(Path() + " -> sink.UnRegisterProducer(" + Path() + ")");
        sink->UnRegisterProducer(self);
    }
}

// ---- FakeKernel ----

FakeKernel::FakeKernel() : FakeClientObject("LOCALKERNEL", "kernel", {}) {
    SetID(0);
}

std::shared_ptr<FakeKernel> FakeKernel::Create() {
    auto kernel = std::make_shared<FakeKernel>();
    // The kernel logs through its own FKernel like any object. The link needs a shared pointer to
    // the kernel, which does not exist yet inside the constructor.
    kernel->FKernel = kernel;
    return kernel;
}

// Reads go to the full log alone, so a test that compares FLog does not depend on how often the
// code asks for names or properties.
void FakeKernel::Append(const String& Line, bool IsRead) {
    FFullLog.push_back(Line);
    if (!IsRead) FLog.push_back(Line);
}

std::vector<String> FakeKernel::LogOf(const String& Prefix) const {
    std::vector<String> lines;
    // Searches the log without reads, so a prefix such as "kernel.GetCurrentDate" finds no
    // successful call.
    for (const String& line : FLog)
        if (rtl::StartsStr(Prefix, line)) lines.push_back(line);
    return lines;
}

void FakeKernel::ClearLog() {
    FLog.clear();
    FFullLog.clear();
}

rtl::TDateTime FakeKernel::GetCurrentDate() {
    CheckFailure("GetCurrentDate", "");
    Logged("GetCurrentDate", "", rtl::FloatToStr(FCurrentDate));
    return FCurrentDate;
}

hostapi::ILocalKernelPtr FakeKernel::GetLocalKernel() {
    CheckFailure("GetLocalKernel", "");
    Logged("GetLocalKernel", "", "nil");
    return nullptr;
}

std::shared_ptr<FakeClientObject> FakeKernel::Walk(const String& Path) const {
    rtl::TStringDynArray names = hostapi::SplitObjectPath(Path);
    // A path without names answers null, not the kernel.
    if (names.empty()) return nullptr;
    // In a const method shared_from_this gives a const pointer to the base, so it takes two casts
    // to get an object to walk from.
    auto obj = std::const_pointer_cast<FakeClientObject>(
        std::dynamic_pointer_cast<const FakeClientObject>(shared_from_this()));
    for (const String& name : names) {
        obj = obj->FindFakeChild(name);
        if (!obj) return nullptr;
    }
    return obj;
}

hostapi::IClientObjectPtr FakeKernel::FindObject(const String& Path) {
    CheckFailure("FindObject", Quoted(Path));
    IClientObjectPtr obj = Walk(Path);
    Logged("FindObject", Quoted(Path), ObjectText(obj));
    return obj;
}

std::shared_ptr<FakeClientObject> FakeKernel::Make(const String& ClassName, const String& Name,
                                                   const String& Params, bool Reference) {
    auto script = FClasses.find(ClassName);
    // A class script can turn a plain CreateObject into a reference, but it cannot turn
    // OpenReference into a plain object.
    bool reference = Reference || (script != FClasses.end() && script->second.IsReference);
    std::shared_ptr<FakeClientObject> obj;
    if (reference)
        obj = std::make_shared<FakeReference>(ClassName, Name, Params);
    else
        obj = std::make_shared<FakeClientObject>(ClassName, Name, Params);
    // Set before the scripts run so that they can log. The parent is not linked yet, so a path
    // taken inside a setup shows only the object's own name.
    obj->FKernel = FKernel;
    obj->SetID(FNextID++);
    if (script != FClasses.end()) {
        // SetupReference is stored together with IsReference, so the object made above is a
        // FakeReference whenever this runs.
        if (script->second.SetupReference) script->second.SetupReference(static_cast<FakeReference&>(*obj));
        if (script->second.SetupObject) script->second.SetupObject(*obj);
    }
    return obj;
}

std::shared_ptr<FakeClientObject> FakeKernel::ParentFor(const IClientObjectPtr& Parent) {
    // No parent means the kernel itself, which puts the new object at the top level.
    if (!Parent) return std::dynamic_pointer_cast<FakeClientObject>(shared_from_this());
    auto fake = std::dynamic_pointer_cast<FakeClientObject>(Parent);
    // Objects of another kernel are refused as well, since their calls would land in another log.
    if (!fake || fake->Kernel().get() != this)
        throw hostapi::EHostError("The parent is no object of this host");
    if (fake->FClosed) throw hostapi::EHostError("The parent has gone away");
    return fake;
}

hostapi::IClientObjectPtr FakeKernel::Create(const String& Operation, const String& ClassName,
                                             const IClientObjectPtr& Parent, const String& ObjName,
                                             const String& Params, bool Reference) {
    String args = Join({Quoted(ClassName), ObjectText(Parent), Quoted(ObjName), Quoted(Params)});
    CheckFailure(Operation, args);
    std::shared_ptr<FakeClientObject> parent;
    try {
        parent = ParentFor(Parent);
    } catch (const hostapi::EHostError& e) {
        // ParentFor only throws; the line is written here, where the operation and its arguments
        // are known.
        Record(this->Path() + "." + Operation + "(" + args + ") -> error: " + e.Message());
        throw;
    }
    auto obj = Make(ClassName, ObjName, Params, Reference);
    parent->Adopt(obj);
    // Logged after Adopt so that the result shows the full path, such as \a\b. Lines that a class
    // setup writes therefore come before this one.
    Logged(Operation, args, obj->Path());
    return obj;
}

hostapi::IClientObjectPtr FakeKernel::CreateObject(const String& ClassName, const IClientObjectPtr& Parent,
                                                   const String& ObjName, const String& Params) {
    return Create("CreateObject", ClassName, Parent, ObjName, Params, false);
}

hostapi::IClientObjectPtr FakeKernel::CreateObjectEx(const String& ClassName, const IClientObjectPtr& Parent,
                                                     const String& ObjName, const String& Params) {
    return Create("CreateObjectEx", ClassName, Parent, ObjName, Params, false);
}

hostapi::IReferencePtr FakeKernel::OpenReference(const String& ClassName, const IClientObjectPtr& Parent,
                                                 const String& ObjName, const String& Params) {
    return std::dynamic_pointer_cast<hostapi::IReference>(
        Create("OpenReference", ClassName, Parent, ObjName, Params, true));
}

String FakeKernel::GetObjectNames() {
    CheckFailure("GetObjectNames", "");
    rtl::TStringList names;
    for (const auto& child : Children()) names.Add(child->Name());
    // Lists only the top-level objects; CommaText quotes a name that contains a comma or a space.
    String text = names.CommaText();
    Logged("GetObjectNames", "", Quoted(text));
    return text;
}

// Puts an object at a path as test preparation, without a CreateObject line in the log. Missing
// levels are made on the way: for \a\b\c, with nothing there yet, "a" and "b" become objects whose
// class is their own name, and "c" gets the class asked for.
std::shared_ptr<FakeClientObject> FakeKernel::RegisterAt(const String& Path, const String& ClassName,
                                                         const String& Params, bool Reference) {
    rtl::TStringDynArray names = hostapi::SplitObjectPath(Path);
    if (names.empty()) throw std::logic_error("FakeKernel::Register: no object path in \"" + Path + "\"");
    auto parent = std::dynamic_pointer_cast<FakeClientObject>(shared_from_this());
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        auto next = parent->FindFakeChild(names[i]);
        if (!next) {
            next = Make(names[i], names[i], {}, false);
            parent->Adopt(next);
        }
        parent = next;
    }
    // Unlike CreateObject, a name already taken is refused, and with a logic_error, since it is a
    // mistake in the test and not a host failure.
    if (parent->FindFakeChild(names.back()))
        throw std::logic_error("FakeKernel::Register: an object is already at \"" + Path + "\"");
    auto obj = Make(ClassName.empty() ? names.back() : ClassName, names.back(), Params, Reference);
    parent->Adopt(obj);
    return obj;
}

std::shared_ptr<FakeClientObject> FakeKernel::Register(const String& Path, const String& ClassName,
                                                       const String& Params) {
    return RegisterAt(Path, ClassName, Params, false);
}

std::shared_ptr<FakeReference> FakeKernel::RegisterReference(const String& Path, const String& ClassName,
                                                             const String& Params) {
    return std::dynamic_pointer_cast<FakeReference>(RegisterAt(Path, ClassName, Params, true));
}

void FakeKernel::AddReferenceClass(const String& ClassName, std::function<void(FakeReference&)> Setup) {
    // Reuses the entry if the class has one, so a class can have both setups; Make then runs the
    // reference setup first. Registering the same kind again replaces its setup.
    ClassScript& script = FClasses[ClassName];
    script.IsReference = true;
    script.SetupReference = std::move(Setup);
}

void FakeKernel::AddObjectClass(const String& ClassName, std::function<void(FakeClientObject&)> Setup) {
    FClasses[ClassName].SetupObject = std::move(Setup);
}

// Looks without a log line or a scripted failure, unlike FindObject, so a test can inspect the
// tree without disturbing what it checks.
std::shared_ptr<FakeClientObject> FakeKernel::Find(const String& Path) const {
    return Walk(Path);
}

std::shared_ptr<FakeReference> FakeKernel::FindReference(const String& Path) const {
    // Null both when nothing is at the path and when the object there is no reference.
    return std::dynamic_pointer_cast<FakeReference>(Walk(Path));
}

// ---- FakeHostScope ----

FakeHostScope::FakeHostScope() : FakeHostScope(FakeKernel::Create()) {}

FakeHostScope::FakeHostScope(std::shared_ptr<FakeKernel> Kernel)
    : FKernel(std::move(Kernel)), FPrevious(hostapi::LocalKernel) {
    hostapi::LocalKernel = FKernel;
}

FakeHostScope::~FakeHostScope() {
    // Puts back the kernel found at the start, so nested scopes must end in reverse order: an
    // inner scope restores the outer one's kernel.
    hostapi::LocalKernel = FPrevious;
}

}  // namespace testkit
