// Components: named objects in an ownership tree. A component created with an owner belongs to it:
// the owner frees what it owns when it is freed (the last created first), and a component freed on
// its own leaves its owner's list. Components find each other by name inside one owner, and hear
// of the removal of the components they refer to through notifications, so that no reference is
// left dangling.
//
// Life cycle, as the class library has it:
//  - vcl::Create<T>(Owner) constructs the component, reads its resource (ReadResource, while the
//    component and everything created under it is csLoading), calls Loaded on the component and then
//    on the components created while loading, and finally AfterConstruction (forms and data modules
//    run their OnCreate there);
//  - Free() runs the destroy hooks first (BeforeDestruction of the component and of all it owns,
//    while everything is still whole: forms and data modules run their OnDestroy there) and then
//    deletes it. A plain delete frees as well, without the hooks; the owner frees what it owns the
//    same way, after running their hooks when the owner itself is freed with Free().
// While a component is csLoading or csDestroying it raises no change events (OnClick, OnChange ...):
// the handlers would find their form half built or half gone.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Types.h"
#include "vcl/Sets.h"

namespace vcl {

// Removes the first occurrence of Item from List; nothing when it is not there.
template <class T>
void EraseOne(std::vector<T*>& List, const T* Item) {
    const auto it = std::find(List.begin(), List.end(), Item);
    if (it != List.end()) List.erase(it);
}

using rtl::Integer;
using rtl::String;
using rtl::TObject;

// A component used against its rules: a bad or duplicate name, a parent it cannot have.
class EComponentError : public rtl::Exception {
public:
    using Exception::Exception;
};

// An index outside a component, control or item list.
class EListError : public rtl::Exception {
public:
    using Exception::Exception;
    [[noreturn]] static void IndexError(Integer Index);
};

// An operation that the object's state does not allow (focusing a hidden control, showing a
// visible form modally).
class EInvalidOperation : public rtl::Exception {
public:
    using Exception::Exception;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds an event to a method of an object: OnClick = vcl::Method(this, &TMyForm::btnOKClick).
template <class C, class R, class... A>
std::function<R(A...)> Method(C* Object, R (C::*Handler)(A...)) {
    return [Object, Handler](A... Args) -> R { return (Object->*Handler)(std::forward<A>(Args)...); };
}

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

// A key with its modifiers, as menus and actions keep it: the virtual key code in the low byte,
// scShift, scCtrl and scAlt above it.
using TShortCut = rtl::Word;

enum TComponentStateItem { csLoading, csDestroying };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    // Runs the destroy hooks of this component and of all it owns, then deletes it. When a hook
    // raises, the component is deleted all the same and the error passes on.
    void Free();

    TComponent* Owner() const { return FOwner; }
    const String& Name() const { return FName; }
    // A name is empty or an identifier (a letter or "_", then letters, digits or "_"), unique among
    // the owner's components ignoring ASCII case.
    void SetName(const String& NewName);
    Integer Tag() const { return FTag; }
    void SetTag(Integer Value) { FTag = Value; }
    TComponentState ComponentState() const { return FComponentState; }

    // Owned components, in creation order.
    Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
    TComponent* Components(Integer Index) const;
    // Position in the owner's list, -1 without owner.
    Integer ComponentIndex() const;
    // The owned component of that name, ignoring ASCII case; nullptr when none (or Name is empty).
    TComponent* FindComponent(const String& AName) const;

    // Moves a component between owners; the owner's other components hear of it (opInsert,
    // opRemove).
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    // AComponent hears of this component's destruction (Notification(this, opRemove)) and this one
    // of AComponent's, whoever owns them.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // The component's place in a tree other than ownership: a control's parent, a menu item's
    // parent item, an action's list. Resources set it through SetParentComponent; a component that
    // has no such place refuses a parent.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value);

protected:
    // Points Field, a reference of this component to another, at Value: this component then hears
    // of Value's destruction, and no longer of the one Field pointed at before. False (nothing
    // done) when Field already points at Value.
    template <class T>
    bool SetReference(T*& Field, T* Value) {
        if (Value == Field) return false;
        if (Field) Field->RemoveFreeNotification(this);
        Field = Value;
        if (Field) Field->FreeNotification(this);
        return true;
    }
    // Value as the parent class P that this component can be placed in: nullptr for nullptr, and
    // the base's refusal (EComponentError) for a component of another class.
    template <class P>
    P* ParentOfClass(TComponent* Value) {
        if (!Value) return nullptr;
        P* parent = dynamic_cast<P*>(Value);
        if (!parent) TComponent::SetParentComponent(Value);
        return parent;
    }

    // A component that this one owns, or that it asked to hear of, is inserted or removed. The
    // base removes a freed component from the free-notification list and passes the notice on to
    // every owned component; overrides clear their references and call it.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // Creates the components of the class's resource. Descendants override it to call their
    // resource function, which calls the base class's resource function first.
    virtual void ReadResource() {}
    // The resource has been read; clears csLoading. Overrides call it first.
    virtual void Loaded();
    // Construction is complete (resource read, everything loaded).
    virtual void AfterConstruction() {}
    // The component is about to be destroyed; everything is still whole.
    virtual void BeforeDestruction() {}

    // Marks this component and all it owns csDestroying; destructors that do more than free call it
    // first, so that nothing they undo raises events.
    void Destroying();
    // False while loading or destroying: no change events then.
    bool EventsAllowed() const {
        return !FComponentState.Contains(csLoading) && !FComponentState.Contains(csDestroying);
    }
    bool IsLoading() const { return FComponentState.Contains(csLoading); }
    bool IsDestroying() const { return FComponentState.Contains(csDestroying); }

private:
    template <class T, class... Args>
    friend T* Create(Args&&... args);

    void InitComponent();
    void FinishLoading();
    void RunDestroyHooks();
    void ValidateRename(TComponent* AComponent, const String& NewName) const;
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void DestroyComponents();

    TComponent* FOwner = nullptr;
    String FName;
    Integer FTag = 0;
    TComponentState FComponentState;
    bool FHooksRun = false;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};

// Creates a component the way the class library does: construction, the resource, Loaded,
// AfterConstruction. A failure on the way frees the component and passes on.
template <class T, class... Args>
T* Create(Args&&... args) {
    static_assert(std::is_base_of_v<TComponent, T>, "vcl::Create makes components");
    T* obj = new T(std::forward<Args>(args)...);
    try {
        static_cast<TComponent*>(obj)->InitComponent();
    } catch (...) {
        delete obj;
        throw;
    }
    return obj;
}

// A component that its holder frees (Free, its destroy hooks running) when the holder goes:
// vcl::TFreeOnExit<TMyFrame> frame(vcl::Create<TMyFrame>(nullptr)).
struct TFreeComponent {
    void operator()(TComponent* Component) const {
        if (Component) Component->Free();
    }
};
template <class T>
using TFreeOnExit = std::unique_ptr<T, TFreeComponent>;

// Frees the component (Free) and sets the pointer to nullptr; nothing for nullptr.
template <class T>
void FreeAndNil(T*& Component) {
    T* c = Component;
    Component = nullptr;
    if (c) c->Free();
}

}  // namespace vcl
