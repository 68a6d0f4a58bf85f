/*
 * Implements a kernel as a tree of named objects that mostly just report, through the kernel's
 * Write, what is asked of them. The kernel is itself the root; parents own their children, and a
 * weak link back lets Path build an object's full name. Lookups and Open descend the tree through
 * Walk, while the creating calls add a child directly. Objects keep a plain pointer to the kernel,
 * so they may be used only while it lives. TConsoleKernelScope puts a kernel into
 * hostapi::LocalKernel for its own lifetime.
 */
#include "mub2host/ConsoleKernel.h"

#include <utility>

#include "rtl/SysUtils.h"

namespace mub2host {

namespace {

String Quoted(const String& Text) {
    return "«" + Text + "»";
}

String PathOf(const hostapi::IClientObjectPtr& Obj) {
    if (!Obj) return "нет";
    // Only objects of this tree know their path; any other is shown by its name alone.
    if (const auto* object = dynamic_cast<const TConsoleObject*>(Obj.get())) return object->Path();
    return Obj->GetName();
}

}  // namespace

// The object has no parent yet: Add sets the link once a shared pointer owns the object.
TConsoleObject::TConsoleObject(TConsoleKernel* Kernel, String ClassName, String Name, String Params)
    : FKernel(Kernel), FClassName(std::move(ClassName)), FName(std::move(Name)), FParams(std::move(Params)) {}

void TConsoleObject::SetXMLData(const String& XML) {
    FXMLData = XML;
    FKernel->Write(Path() + ": данные XML " + Quoted(XML));
}

void TConsoleObject::Show() {
    FKernel->Write(Path() + ": показано");
}

void TConsoleObject::Notify(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                            const String& Param, rtl::Word& Result) {
    FKernel->Write(Path() + ": уведомление " + rtl::IntToStr(static_cast<rtl::Integer>(EventCode)) + " от " +
                   PathOf(Sender) + ", параметры " + Quoted(Param));
    // The answer is 0 whatever the event was.
    Result = 0;
}

// Names are compared exactly. Add does not refuse duplicates, so the child added first is the one
// found.
hostapi::IClientObjectPtr TConsoleObject::FindChild(const String& Name) {
    for (const auto& child : FChildren)
        if (child->FName == Name) return child;
    return nullptr;
}

void TConsoleObject::ReleaseChild(const String& Name, rtl::Integer /*Flags*/) {
    // Removes every child of that name, and does nothing when there is none. A removed object
    // lives on while someone else holds it, but without its parent's ownership.
    std::erase_if(FChildren, [&](const auto& c) { return c->FName == Name; });
}

hostapi::ILocalKernelPtr TConsoleObject::GetLocalKernel() {
    // The pointer returned shares ownership of the kernel, unlike FKernel itself.
    return std::dynamic_pointer_cast<hostapi::ILocalKernel>(FKernel->shared_from_this());
}

rtl::Variant TConsoleObject::ExecCommand(const String& Operation, const String& Command,
                                         const String& /*Options*/, rtl::Variant& /*Data*/) {
    FKernel->Write(Path() + ": команда " + Operation + " " + Quoted(Command));
    // The command is only reported: the result is an empty variant and Data stays as the caller
    // passed it.
    return rtl::Variant();
}

String TConsoleObject::Path() const {
    const auto parent = FParent.lock();
    // Without a parent this is either the kernel or an object whose parent is gone; the latter
    // reads as if it stood at the top.
    if (!parent) return this == FKernel ? String("ядро") : "\\" + FName;
    // The kernel's own name is left out: a child of the kernel is "\A", and its child "\A\B".
    return (parent.get() == FKernel ? String() : parent->Path()) + "\\" + FName;
}

std::shared_ptr<TConsoleObject> TConsoleObject::Add(const String& ClassName, const String& Name,
                                                    const String& Params) {
    auto child = std::make_shared<TConsoleObject>(FKernel, ClassName, Name, Params);
    // Needs this object to be owned by a shared pointer already, so Add cannot be called from a
    // constructor. The link is weak, so parent and child do not keep each other alive.
    child->FParent = std::dynamic_pointer_cast<TConsoleObject>(shared_from_this());
    FChildren.push_back(child);
    return child;
}

// ---- The kernel ----

TConsoleKernel::TConsoleKernel() : TConsoleObject(this, "KERNEL", "ядро", String()) {}

// Follows the names from the kernel down. At a missing name it gives null, or with Make adds an
// object whose class is the name too: for A and B with only A present, A is reused and B added
// under it. A path without names gives null even with Make.
std::shared_ptr<TConsoleObject> TConsoleKernel::Walk(const String& Path, bool Make) {
    const rtl::TStringDynArray names = hostapi::SplitObjectPath(Path);
    if (names.empty()) return nullptr;
    std::shared_ptr<TConsoleObject> object = std::dynamic_pointer_cast<TConsoleObject>(shared_from_this());
    for (const String& name : names) {
        auto child = std::dynamic_pointer_cast<TConsoleObject>(object->FindChild(name));
        if (!child) {
            if (!Make) return nullptr;
            child = object->Add(name, name, String());
        }
        object = child;
    }
    return object;
}

hostapi::IClientObjectPtr TConsoleKernel::FindObject(const String& Path) {
    // Make is false, so a search never adds to the tree.
    const auto object = Walk(Path, false);
    Write("поиск " + Quoted(Path) + ": " + (object ? object->Path() : String("нет такого окна")));
    return object;
}

hostapi::IClientObjectPtr TConsoleKernel::Create(const char* How, const String& ClassName,
                                                 const hostapi::IClientObjectPtr& Parent,
                                                 const String& ObjName, const String& Params) {
    auto parent = std::dynamic_pointer_cast<TConsoleObject>(Parent);
    // A null parent, or one that is not of this tree's class, puts the object directly under the
    // kernel. The line written below still shows the parent as it was passed, "нет" for null.
    if (!parent) parent = std::dynamic_pointer_cast<TConsoleObject>(shared_from_this());
    const auto object = parent->Add(ClassName, ObjName, Params);
    Write(String(How) + " " + object->Path() + ": класс " + ClassName + ", родитель " + PathOf(Parent) +
          ", параметры " + Quoted(Params));
    return object;
}

hostapi::IClientObjectPtr TConsoleKernel::CreateObject(const String& ClassName,
                                                       const hostapi::IClientObjectPtr& Parent,
                                                       const String& ObjName, const String& Params) {
    return Create("создан объект", ClassName, Parent, ObjName, Params);
}

// Differs from CreateObject only in the words reported; the tree changes in the same way.
hostapi::IClientObjectPtr TConsoleKernel::CreateObjectEx(const String& ClassName,
                                                         const hostapi::IClientObjectPtr& Parent,
                                                         const String& ObjName, const String& Params) {
    return Create("открыто окно", ClassName, Parent, ObjName, Params);
}

hostapi::IReferencePtr TConsoleKernel::OpenReference(const String& ClassName,
                                                     const hostapi::IClientObjectPtr&, const String&,
                                                     const String&) {
    throw rtl::Exception("Ядро шага сценария не открывает справочников (" + ClassName + ")");
}

String TConsoleKernel::GetObjectNames() {
    return String();
}

std::shared_ptr<TConsoleObject> TConsoleKernel::Open(const String& Path) {
    // Neither Walk nor Add writes, so windows can be set up this way without a line in the output.
    return Walk(Path, true);
}

// ---- Scope ----

TConsoleKernelScope::TConsoleKernelScope()
    : FKernel(std::make_shared<TConsoleKernel>()), FPrevious(std::exchange(hostapi::LocalKernel, FKernel)) {}

TConsoleKernelScope::~TConsoleKernelScope() {
    // The previous kernel comes back before the scope lets go of its own. Nested scopes must end
    // in reverse order, or a later one would put back the wrong kernel.
    hostapi::LocalKernel = std::move(FPrevious);
}

}  // namespace mub2host
