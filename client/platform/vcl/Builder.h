// The builder that component resources are written with: what a form designer would have stored,
// as code. A resource function creates the components of one form, frame or data module in their
// tree, sets their properties, assigns the class's published fields and binds the events to the
// class's handlers:
//
//   void TOrderForm_Resource(TOrderForm& Self) {
//       vcl::TBuilder b(Self);
//       Self.SetCaption("Заказ");
//       b.Create<vcl::TPanel>(&Self, &Self, "pnlTop", &Self.pnlTop, [&](vcl::TPanel& c) {
//           c.SetAlign(vcl::alTop);
//           c.SetHeight(41);
//       });
//       b.Create<vcl::TButton>(&Self, Self.pnlTop, "btnOK", &Self.btnOK, [&](vcl::TButton& c) {
//           c.SetCaption("OK");
//           c.OnClick = vcl::Method(&Self, &TOrderForm::btnOKClick);
//       });
//   }
//
// The class reads its resource by overriding ReadResource() to call the function, and is made with
// vcl::Create<TOrderForm>(Owner). A descendant's resource function calls its base's first, then
// adds its own components and changes those of the base, which it finds by name (Find).
//
// Components are made with vcl::Create, so that a frame placed in a form reads its own resource.
// Parent is the component's place in its other tree (SetParentComponent): a control's parent
// control, a menu item's parent item or menu, an action's action list, a tab sheet's page control.
#pragma once

#include <functional>

#include "rtl/SysUtils.h"
#include "vcl/Component.h"

namespace vcl {

class TBuilder {
public:
    explicit TBuilder(TComponent& Root) : FRoot(Root) {}

    TComponent& Root() const { return FRoot; }

    // Creates a T owned by Owner, named Name (may be empty), placed under Parent (may be nullptr),
    // then runs Setup on it. When any step fails the component is freed and the error passes on.
    template <class T>
    T& Create(TComponent* Owner, TComponent* Parent, const String& Name,
              const std::function<void(T&)>& Setup = {}) {
        return Make<T>(Owner, Parent, Name, static_cast<T**>(nullptr), Setup);
    }
    // The same, storing the component in the published field *Field before Setup runs (and
    // resetting the field when a step fails).
    template <class T, class F>
    T& Create(TComponent* Owner, TComponent* Parent, const String& Name, F** Field,
              const std::function<void(T&)>& Setup = {}) {
        return Make<T>(Owner, Parent, Name, Field, Setup);
    }

    // The component of the root of that name (as created by a base resource), of class T; raises
    // EComponentError when there is none or it is of another class.
    template <class T>
    T& Find(const String& Name) const {
        TComponent* c = FRoot.FindComponent(Name);
        if (!c) throw EComponentError(rtl::Format("Component %s not found", Name));
        T* t = dynamic_cast<T*>(c);
        if (!t) throw EComponentError(rtl::Format("Component %s is a %s", Name, c->ClassName()));
        return *t;
    }

private:
    template <class T, class F>
    T& Make(TComponent* Owner, TComponent* Parent, const String& Name, F** Field,
            const std::function<void(T&)>& Setup) {
        T* c = vcl::Create<T>(Owner);
        try {
            c->SetName(Name);
            if (Parent) c->SetParentComponent(Parent);
            if (Field) *Field = c;
            if (Setup) Setup(*c);
        } catch (...) {
            if (Field && *Field == c) *Field = nullptr;
            delete c;
            throw;
        }
        return *c;
    }

    TComponent& FRoot;
};

}  // namespace vcl
