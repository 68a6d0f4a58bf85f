// Published properties: the properties of the component model that code reaches by name at run time
// ("Visible", "Caption", "DataSource" ...), as the class library's run-time type information offers
// them to routines that work on any object (set a property on a list of controls, read one whatever
// the class).
//
// The registry. A published property is one TPropInfo: its name, its kind, its type's name, for an
// enumeration the names of its values, the class that publishes it and how to read and write it on an
// object of that class. The component model registers its own classes' properties (see TypInfo.cpp
// for the list); a layer above registers those of its classes with RegisterPropInfo, once, before
// the first object of the class can be asked (the classes of this project do it in their
// constructors). Names compare ignoring ASCII case. Of two registrations of one name that apply to an
// object, the later one counts: a descendant that publishes a property anew registers it after its
// base.
//
// Kinds and values. Read through GetPropValue and written through SetPropValue, a value is a Variant:
//  - tkInteger (Integer, TColor ...): an Integer; writing converts as Variant::AsInteger does;
//  - tkInt64: an Int64; tkFloat: a double; tkString: a text (writing takes VarToStr of the value);
//  - tkEnumeration: Boolean properties read as a Boolean, others as the name of their value
//    ("alClient"); writing takes a Boolean, the name of a value (ASCII case ignored) or its ordinal,
//    and refuses anything else with EPropertyConvertError "Invalid property element: <value>";
//  - tkClass: an object property is never read or written as a Variant (an object is no number):
//    GetObjectProp and SetObjectProp read and write it as a typed reference, and SetObjectProp
//    refuses an object of a class the property does not take.
// Errors: a name that the object does not publish raises EPropertyError "Property <name> does not
// exist" from the routines that need the property (GetPropInfo and IsPublishedProp just answer);
// a value of the wrong kind raises EPropertyConvertError. Errors of the property's own setter pass.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

namespace vcl {

using rtl::Integer;
using rtl::String;
using rtl::TObject;
using rtl::Variant;

enum TTypeKind { tkUnknown, tkInteger, tkEnumeration, tkFloat, tkString, tkClass, tkInt64 };

// The object publishes no property of that name.
class EPropertyError : public rtl::Exception {
public:
    using Exception::Exception;
};

// The value does not suit the property.
class EPropertyConvertError : public rtl::Exception {
public:
    using Exception::Exception;
};

struct TPropInfo {
    String Name;
    TTypeKind Kind = tkUnknown;
    // "Boolean", "Integer", "TColor", "string", "TAlign", "TDataSource" ...
    String TypeName;
    // Enumerations: the names of the values, by ordinal.
    std::vector<String> EnumNames;
    // The publishing class's name, and whether an object is of that class (or a descendant).
    String ClassName;
    std::function<bool(const TObject&)> AppliesTo;
    // Every kind but tkClass: read and write as a Variant holding an Integer (ordinals: integers and
    // enumerations), an Int64, a double or a text, by Kind. The value handed to Set is of that form.
    std::function<Variant(TObject&)> Get;
    std::function<void(TObject&, const Variant&)> Set;
    // tkClass: read and write the object; ValueAccepts tells whether an object is of the property's
    // class (nullptr is always taken).
    std::function<TObject*(TObject&)> GetObject;
    std::function<void(TObject&, TObject*)> SetObject;
    std::function<bool(const TObject&)> ValueAccepts;

    bool IsBoolean() const { return Kind == tkEnumeration && TypeName == "Boolean"; }
};

// Adds a property to the registry.
void RegisterPropInfo(TPropInfo Info);

// The property Instance publishes under that name; nullptr when none (and for nullptr).
const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName);
bool IsPublishedProp(const TObject* Instance, const String& PropName);
// The property's kind; EPropertyError when there is none.
TTypeKind PropType(const TObject* Instance, const String& PropName);
bool PropIsType(const TObject* Instance, const String& PropName, TTypeKind Kind);
// The names of the properties Instance publishes, in registration order, each once.
std::vector<String> GetPropNames(const TObject* Instance);

// Reading and writing by name (see above for the values). Instance must not be nullptr.
Variant GetPropValue(TObject* Instance, const String& PropName);
void SetPropValue(TObject* Instance, const String& PropName, const Variant& Value);
Variant GetPropValue(TObject* Instance, const TPropInfo& Info);
void SetPropValue(TObject* Instance, const TPropInfo& Info, const Variant& Value);
// Enumerations by the name of their value; EPropertyConvertError for a property of another kind.
String GetEnumProp(TObject* Instance, const String& PropName);
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value);
// Object properties; EPropertyConvertError for a property of another kind and, in SetObjectProp, for
// an object of a class the property does not take.
TObject* GetObjectProp(TObject* Instance, const String& PropName);
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);
TObject* GetObjectProp(TObject* Instance, const TPropInfo& Info);
void SetObjectProp(TObject* Instance, const TPropInfo& Info, TObject* Value);

// ---- Builders of property descriptions for class C ----

namespace detail {
// The class's own name without namespace, as TObject::ClassName gives it for an object.
String ClassNameOf(const std::type_info& Type);
template <class C>
std::function<bool(const TObject&)> IsOfClass() {
    return [](const TObject& Object) { return dynamic_cast<const C*>(&Object) != nullptr; };
}
template <class C>
C& As(TObject& Object) {
    return dynamic_cast<C&>(Object);
}
}  // namespace detail

template <class C>
TPropInfo BooleanProp(const String& Name, std::function<bool(C&)> Get, std::function<void(C&, bool)> Set) {
    TPropInfo p;
    p.Name = Name;
    p.Kind = tkEnumeration;
    p.TypeName = "Boolean";
    p.EnumNames = {"False", "True"};
    p.ClassName = detail::ClassNameOf(typeid(C));
    p.AppliesTo = detail::IsOfClass<C>();
    p.Get = [Get](TObject& o) { return Variant(Get(detail::As<C>(o)) ? 1 : 0); };
    p.Set = [Set](TObject& o, const Variant& v) { Set(detail::As<C>(o), v.AsInteger() != 0); };
    return p;
}

template <class C>
TPropInfo IntegerProp(const String& Name, const String& TypeName, std::function<Integer(C&)> Get,
                      std::function<void(C&, Integer)> Set) {
    TPropInfo p;
    p.Name = Name;
    p.Kind = tkInteger;
    p.TypeName = TypeName;
    p.ClassName = detail::ClassNameOf(typeid(C));
    p.AppliesTo = detail::IsOfClass<C>();
    p.Get = [Get](TObject& o) { return Variant(Get(detail::As<C>(o))); };
    p.Set = [Set](TObject& o, const Variant& v) { Set(detail::As<C>(o), v.AsInteger()); };
    return p;
}

template <class C>
TPropInfo StringProp(const String& Name, std::function<String(C&)> Get,
                     std::function<void(C&, const String&)> Set) {
    TPropInfo p;
    p.Name = Name;
    p.Kind = tkString;
    p.TypeName = "string";
    p.ClassName = detail::ClassNameOf(typeid(C));
    p.AppliesTo = detail::IsOfClass<C>();
    p.Get = [Get](TObject& o) { return Variant(Get(detail::As<C>(o))); };
    p.Set = [Set](TObject& o, const Variant& v) { Set(detail::As<C>(o), rtl::VarToStr(v)); };
    return p;
}

// E is an enumeration whose values are the ordinals of Names.
template <class C, class E>
TPropInfo EnumProp(const String& Name, const String& TypeName, std::vector<String> Names,
                   std::function<E(C&)> Get, std::function<void(C&, E)> Set) {
    TPropInfo p;
    p.Name = Name;
    p.Kind = tkEnumeration;
    p.TypeName = TypeName;
    p.EnumNames = std::move(Names);
    p.ClassName = detail::ClassNameOf(typeid(C));
    p.AppliesTo = detail::IsOfClass<C>();
    p.Get = [Get](TObject& o) { return Variant(static_cast<Integer>(Get(detail::As<C>(o)))); };
    p.Set = [Set](TObject& o, const Variant& v) { Set(detail::As<C>(o), static_cast<E>(v.AsInteger())); };
    return p;
}

// An object property of class V.
template <class C, class V>
TPropInfo ObjectProp(const String& Name, std::function<V*(C&)> Get, std::function<void(C&, V*)> Set) {
    TPropInfo p;
    p.Name = Name;
    p.Kind = tkClass;
    p.TypeName = detail::ClassNameOf(typeid(V));
    p.ClassName = detail::ClassNameOf(typeid(C));
    p.AppliesTo = detail::IsOfClass<C>();
    p.ValueAccepts = detail::IsOfClass<V>();
    p.GetObject = [Get](TObject& o) -> TObject* { return Get(detail::As<C>(o)); };
    p.SetObject = [Set](TObject& o, TObject* v) { Set(detail::As<C>(o), dynamic_cast<V*>(v)); };
    return p;
}

}  // namespace vcl
