/*
 * Plays the desktop host without a screen: a tree of named objects whose calls are written to the
 * kernel's log. The kernel makes objects by class name through registered factories and links them
 * into the tree. Ownership runs downwards through the child lists, while kernel, parent and caller
 * are reached by weak references that may have expired. An answer travels from an object to its
 * caller or parent, whose Notify passes it on to the attached form. Pick lists stay outside the
 * tree and take the user's choices from a queue in the kernel.
 */
#include "mub2host/HostObjects.h"

#include <algorithm>
#include <utility>

#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

String Quoted(const String& Text) {
    return "«" + Text + "»";
}

// How the log names an object: its path, or its name when it is no object of the host's.
String PathOf(const hostapi::IClientObjectPtr& Obj) {
    if (!Obj) return "нет";
    if (const auto* object = dynamic_cast<const THostObject*>(Obj.get())) return object->Path();
    return Obj->GetName();
}

}  // namespace

// ---- THostObject ----

THostObject::THostObject(String ClassName, String Name, String Params)
    : FClassName(std::move(ClassName)), FName(std::move(Name)), FParams(std::move(Params)) {}

// An object held directly by the kernel has no FParent, so the kernel is given instead. The kernel
// refers to itself through FKernel; the comparison keeps it from being its own parent and ends a
// walk up the tree with null.
hostapi::IClientObjectPtr THostObject::GetParent() {
    if (auto parent = FParent.lock()) return parent;
    if (auto kernel = FKernel.lock(); kernel && kernel.get() != this) return kernel;
    return nullptr;
}

String THostObject::GetTextProperty(const String& Name) {
    return Name == "ClassName" ? FClassName : String();
}

// Without a living kernel the line is dropped. Make sets FKernel only after construction, so an
// object's constructor cannot log.
void THostObject::WriteLog(const String& Line) const {
    if (auto kernel = FKernel.lock()) kernel->Write(Line);
}

void THostObject::SetXMLData(const String& XML) {
    FXMLData = XML;
    WriteLog(Path() + ": данные XML " + Quoted(XML));
}

void THostObject::Show() {
    ++FShowCount;
    WriteLog(Path() + ": показано");
}

void THostObject::Notify(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                         const String& Param, rtl::Word& Result) {
    WriteLog(Path() + ": уведомление " + rtl::IntToStr(static_cast<Integer>(EventCode)) + " от " +
             PathOf(Sender) + ", параметры " + Quoted(Param));
    // The object takes its new parameters before the form hears of the event, so a form that reads
    // the object back finds it up to date. If ParamsChanged throws, the form is not told.
    if (EventCode == hostapi::neShowParams) ParamsChanged(Param);
    bool processed = false;
    if (FForm) FForm->NotifyEvent(Sender, EventCode, rtl::Variant(Param), processed);
    // Result is 1 only when a form is attached and reports the event as processed, otherwise 0.
    Result = processed ? 1 : 0;
}

// Names are not checked for duplicates when objects are made, so among children of the same name
// the first one made is found.
hostapi::IClientObjectPtr THostObject::FindChild(const String& Name) {
    for (const auto& child : FChildren)
        if (child->FName == Name) return child;
    return nullptr;
}

// Drops the tree's reference to the first child of that name; the object lives on while someone
// else holds it. An unknown name changes nothing.
void THostObject::ReleaseChild(const String& Name, Integer /*Flags*/) {
    const auto it =
        std::find_if(FChildren.begin(), FChildren.end(), [&](const auto& c) { return c->FName == Name; });
    if (it != FChildren.end()) FChildren.erase(it);
}

hostapi::ILocalKernelPtr THostObject::GetLocalKernel() {
    return FKernel.lock();
}

rtl::Variant THostObject::ExecCommand(const String& Operation, const String& Command,
                                      const String& /*Options*/, rtl::Variant& /*Data*/) {
    WriteLog(Path() + ": команда " + Operation + " " + Quoted(Command));
    return rtl::Variant();
}

// Built from the parents downwards: B under the top object A gives "\A\B". The kernel adds no
// prefix, since top objects have no FParent.
String THostObject::Path() const {
    const auto kernel = FKernel.lock();
    if (kernel.get() == this) return "ядро";
    const auto parent = FParent.lock();
    return (parent ? parent->Path() : String()) + "\\" + FName;
}

// The caller takes precedence over the parent. A top object without a living caller has no target,
// because the kernel is not stored as its parent, and its answer goes nowhere.
void THostObject::Answer() {
    hostapi::IClientObjectPtr target = FCaller.lock();
    if (!target) target = FParent.lock();
    if (target) target->Notify(shared_from_this(), hostapi::neResult, FXMLData);
}

// ---- THostWindow ----

THostWindow::THostWindow(String ClassName, String Name, String Params, vcl::TCustomForm* Form)
    : THostObject(std::move(ClassName), std::move(Name), std::move(Params)), FWindow(Form) {}

// The window owns its form, so pointers to the form kept elsewhere end with this object.
THostWindow::~THostWindow() {
    vcl::FreeAndNil(FWindow);
}

// ---- THostPickList ----

THostPickList::THostPickList(String ClassName, String Name, String Params, const THostPickListDef& Def)
    : THostObject(std::move(ClassName), std::move(Name), std::move(Params)) {
    // Parameters that are empty, not a number, zero or negative keep all rows. With "42" only rows
    // whose ParamField reads as 42 stay, and rows lacking that field are dropped. The number is
    // turned back into text for the comparison, so "042" selects 42 too.
    const rtl::Int64 selected = rtl::StrToInt64Def(this->Params(), 0);
    for (const THostRow& row : Def.Rows) {
        if (selected > 0) {
            const auto it = row.find(Def.ParamField);
            if (it == row.end() || rtl::VarToStr(it->second) != rtl::IntToStr(selected)) continue;
        }
        FRows.push_back(row);
    }
}

namespace {

// A missing column and a cell holding Null look the same to the callers.
rtl::Variant ValueOf(const THostRow& Row, const String& FieldName) {
    const auto it = Row.find(FieldName);
    return it == Row.end() ? rtl::Null() : it->second;
}

}  // namespace

// KeyFields is looked up as one field name. Values are compared as text, so the number 7 finds the
// string "7"; when nothing matches, the current row stays as it was.
bool THostPickList::Locate(const String& KeyFields, const rtl::Variant& KeyValues) {
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (rtl::VarToStr(ValueOf(FRows[i], KeyFields)) == rtl::VarToStr(KeyValues)) {
            FCurrent = static_cast<int>(i);
            return true;
        }
    return false;
}

// A negative FCurrent means that no row is current.
rtl::Variant THostPickList::GetFieldValue(const String& FieldName) {
    return FCurrent < 0 ? rtl::Null() : ValueOf(FRows[static_cast<std::size_t>(FCurrent)], FieldName);
}

bool THostPickList::First() {
    if (FRows.empty()) return false;
    FCurrent = 0;
    return true;
}

// Fails without moving when no row is current or the last one is, so a loop must begin with First.
// With three rows, Next at index 2 tests 3 >= 3 and stays there.
bool THostPickList::Next() {
    if (FCurrent < 0 || static_cast<std::size_t>(FCurrent) + 1 >= FRows.size()) return false;
    ++FCurrent;
    return true;
}

// Stands in for the user: each call takes one choice off the kernel's queue, even if it then
// matches nothing. It returns 1 when a row was picked and 2 otherwise, and records either outcome
// in Picks.
Integer THostPickList::ShowModal() {
    const auto kernel = std::dynamic_pointer_cast<THostKernel>(GetLocalKernel());
    if (!kernel) throw rtl::EAssertionFailed("The pick list belongs to no host kernel");
    std::deque<String>& choices = kernel->Choices();
    const String wanted = choices.empty() ? String() : choices.front();
    if (!choices.empty()) choices.pop_front();
    WriteLog(Path() + ": показан выбор, пользователь выбирает " + Quoted(wanted));
    // The choice may equal the value of any field, and the first row that has it wins. An empty
    // choice, or an empty queue, picks nothing and leaves the current row alone.
    for (std::size_t i = 0; i < FRows.size() && !wanted.empty(); ++i)
        for (const auto& [field, value] : FRows[i])
            if (rtl::VarToStr(value) == wanted) {
                FCurrent = static_cast<int>(i);
                kernel->Picks().push_back({ClassName(), Params(), wanted});
                return 1;
            }
    kernel->Picks().push_back({ClassName(), Params(), "отказ: «" + wanted + "» нет в списке"});
    return 2;
}

// ---- THostKernel ----

std::shared_ptr<THostKernel> THostKernel::Create() {
    auto kernel = std::make_shared<THostKernel>();
    // The kernel needs this reference to itself: its own logging, GetLocalKernel and Path go
    // through FKernel. It also has to be held by a shared pointer, as Make calls shared_from_this.
    kernel->FKernel = kernel;
    return kernel;
}

THostKernel::THostKernel() : THostObject("KERNEL", "ядро", String()) {}

// Looks up each name under the object found before it, the first under the kernel. With
// MakeMissing, a missing step is made with its name serving as class too, so a factory registered
// under that name is used. An empty path gives null.
std::shared_ptr<THostObject> THostKernel::Walk(const String& Path, bool MakeMissing) {
    const rtl::TStringDynArray names = hostapi::SplitObjectPath(Path);
    if (names.empty()) return nullptr;
    std::shared_ptr<THostObject> current;
    for (const String& name : names) {
        auto child =
            std::dynamic_pointer_cast<THostObject>(current ? current->FindChild(name) : FindChild(name));
        if (!child) {
            if (!MakeMissing) return nullptr;
            child = Make(name, current, name, String());
        }
        current = std::move(child);
    }
    return current;
}

hostapi::IClientObjectPtr THostKernel::FindObject(const String& Path) {
    const auto object = Walk(Path, false);
    Write("поиск " + Quoted(Path) + ": " + (object ? object->Path() : String("нет такого окна")));
    return object;
}

std::shared_ptr<THostObject> THostKernel::Make(const String& ClassName,
                                               const hostapi::IClientObjectPtr& Parent, const String& ObjName,
                                               const String& Params) {
    // A class without a factory still gets a plain THostObject, so opening an unknown window does
    // not fail.
    const auto it = FFactories.find(ClassName);
    std::shared_ptr<THostObject> made = it != FFactories.end()
                                            ? it->second(ClassName, ObjName, Params)
                                            : std::make_shared<THostObject>(ClassName, ObjName, Params);
    auto parent = std::dynamic_pointer_cast<THostObject>(Parent);
    // The kernel holds the object when the parent is null, is the kernel itself or is not one of
    // the host's objects.
    THostObject* holder = parent && parent.get() != this ? parent.get() : this;
    made->FKernel = std::dynamic_pointer_cast<THostKernel>(shared_from_this());
    // FParent stays empty for the kernel's own children; GetParent, Path and Answer rely on that.
    if (holder != this) made->FParent = parent;
    made->FID = FNextID++;
    holder->FChildren.push_back(made);
    return made;
}

hostapi::IClientObjectPtr THostKernel::Create(const char* How, const String& ClassName,
                                              const hostapi::IClientObjectPtr& Parent, const String& ObjName,
                                              const String& Params) {
    // The object is made before the log line is written, since its path needs the links that Make
    // sets.
    const auto object = Make(ClassName, Parent, ObjName, Params);
    Write(String(How) + " " + object->Path() + ": класс " + ClassName + ", родитель " + PathOf(Parent) +
          ", параметры " + Quoted(Params));
    return object;
}

hostapi::IClientObjectPtr THostKernel::CreateObject(const String& ClassName,
                                                    const hostapi::IClientObjectPtr& Parent,
                                                    const String& ObjName, const String& Params) {
    return Create("создан объект", ClassName, Parent, ObjName, Params);
}

hostapi::IClientObjectPtr THostKernel::CreateObjectEx(const String& ClassName,
                                                      const hostapi::IClientObjectPtr& Parent,
                                                      const String& ObjName, const String& Params) {
    return Create("открыто окно", ClassName, Parent, ObjName, Params);
}

hostapi::IReferencePtr THostKernel::OpenReference(const String& ClassName,
                                                  const hostapi::IClientObjectPtr& /*Parent*/,
                                                  const String& ObjName, const String& Params) {
    const auto it = FPickLists.find(ClassName);
    // Unlike Make, which falls back to a plain object, a class without a registered definition is
    // an error here.
    if (it == FPickLists.end())
        throw hostapi::EHostError("Этот хост не открывает справочник «" + ClassName + "»");
    // The list is not added to the kernel's children, so it lives only as long as the returned
    // reference is held and FindObject does not find it.
    auto list = std::make_shared<THostPickList>(ClassName, ObjName, Params, it->second);
    list->FKernel = std::dynamic_pointer_cast<THostKernel>(shared_from_this());
    list->FID = FNextID++;
    Write("открыт справочник " + list->Path() + ": класс " + ClassName + ", параметры " + Quoted(Params));
    return list;
}

String THostKernel::GetObjectNames() {
    rtl::TStringList names;
    for (const auto& child : Children()) names.Add(child->GetName());
    return names.CommaText();
}

// The factory runs once for each window made and must return a new form every time, because each
// THostWindow frees its own.
void THostKernel::RegisterWindow(const String& ClassName, TWindowFactory Factory) {
    RegisterClass(ClassName, [Factory = std::move(Factory)](const String& Class, const String& Name,
                                                            const String& Params) {
        return std::make_shared<THostWindow>(Class, Name, Params, Factory());
    });
}

std::shared_ptr<THostObject> THostKernel::AddTopObject(const String& ClassName, const String& Name) {
    return Make(ClassName, nullptr, Name, String());
}

std::shared_ptr<THostObject> THostKernel::Open(const String& Path) {
    return Walk(Path, true);
}

// ---- THostKernelScope ----

THostKernelScope::THostKernelScope(std::shared_ptr<THostKernel> Kernel)
    : FKernel(std::move(Kernel)), FPrevious(std::exchange(hostapi::LocalKernel, FKernel)) {}

// Puts back the kernel that was installed before this scope, so scopes can nest but must end in
// the reverse order of their creation.
THostKernelScope::~THostKernelScope() {
    hostapi::LocalKernel = std::move(FPrevious);
}

}  // namespace mub2host
