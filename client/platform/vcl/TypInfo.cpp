/*
 * Gives run-time access to properties of objects by name: a table pairs each property with a test
 * for the objects it belongs to and with functions that read and write it. The table is built on
 * first use with the standard properties, and RegisterPropInfo appends to it. The functions that
 * take a name find the entry through GetPropInfo and then work on that entry, converting between
 * Variants, enumeration names and ordinals on the way. Properties that hold objects go through
 * GetObjectProp and SetObjectProp, the others through GetPropValue and SetPropValue, and each pair
 * refuses the other's kind. Failures are raised as exceptions, while GetPropInfo, IsPublishedProp
 * and GetPropNames answer an unknown property or a null object with an empty result.
 */
#include "vcl/TypInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "rtl/SysUtils.h"
#include "vcl/DB.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace vcl {

namespace detail {

// Demangles the type's name and cuts the scope in front of it, so that vcl::TEdit becomes TEdit. A
// name that cannot be demangled is used in its mangled form.
String ClassNameOf(const std::type_info& Type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc that the caller owns, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status), std::free);
    const String name = status == 0 && demangled ? String(demangled.get()) : String(Type.name());
    const auto templ = name.find('<');
    // The search for the last "::" starts at the first "<" and runs backwards, so scopes inside
    // template arguments do not count: ns::TList<ns::TItem> gives TList<ns::TItem>, not TItem>.
    const auto scope = name.rfind("::", templ == String::npos ? String::npos : templ);
    return scope == String::npos ? name : name.substr(scope + 2);
}

}  // namespace detail

namespace {

using TRegistry = std::vector<std::unique_ptr<TPropInfo>>;

// Each entry sits in its own heap object, so growth of the vector moves the owning pointers but
// not the entries. Pointers and references handed out by GetPropInfo and NeedPropInfo stay good
// across later registrations.
void Add(TRegistry& Registry, TPropInfo Info) {
    Registry.push_back(std::make_unique<TPropInfo>(std::move(Info)));
}

// The published properties of the component model's own classes.
void AddStandardProps(TRegistry& R) {
    // Components.
    Add(R, StringProp<TComponent>(
               "Name", [](TComponent& c) { return c.Name(); },
               [](TComponent& c, const String& v) { c.SetName(v); }));
    Add(R, IntegerProp<TComponent>(
               "Tag", "Integer", [](TComponent& c) { return c.Tag(); },
               [](TComponent& c, Integer v) { c.SetTag(v); }));

    // Controls.
    Add(R, BooleanProp<TControl>(
               "Visible", [](TControl& c) { return c.Visible(); },
               [](TControl& c, bool v) { c.SetVisible(v); }));
    Add(R, BooleanProp<TControl>(
               "Enabled", [](TControl& c) { return c.Enabled(); },
               [](TControl& c, bool v) { c.SetEnabled(v); }));
    Add(R, StringProp<TControl>(
               "Hint", [](TControl& c) { return c.Hint(); },
               [](TControl& c, const String& v) { c.SetHint(v); }));
    Add(R, BooleanProp<TControl>(
               "ShowHint", [](TControl& c) { return c.ShowHint(); },
               [](TControl& c, bool v) { c.SetShowHint(v); }));
    Add(R, IntegerProp<TControl>(
               "Left", "Integer", [](TControl& c) { return c.Left(); },
               [](TControl& c, Integer v) { c.SetLeft(v); }));
    Add(R, IntegerProp<TControl>(
               "Top", "Integer", [](TControl& c) { return c.Top(); },
               [](TControl& c, Integer v) { c.SetTop(v); }));
    Add(R, IntegerProp<TControl>(
               "Width", "Integer", [](TControl& c) { return c.Width(); },
               [](TControl& c, Integer v) { c.SetWidth(v); }));
    Add(R, IntegerProp<TControl>(
               "Height", "Integer", [](TControl& c) { return c.Height(); },
               [](TControl& c, Integer v) { c.SetHeight(v); }));
    // The value travels as a plain Integer; "TColor" is just the type name recorded with the
    // property.
    Add(R, IntegerProp<TControl>(
               "Color", "TColor", [](TControl& c) { return c.Color(); },
               [](TControl& c, Integer v) { c.SetColor(v); }));
    // The position of a name in the list is the ordinal that EnumOrdinal hands to the writer and
    // by which GetPropValue picks the name: alNone is 0, alClient 5, alCustom 6. The list has to
    // follow the order of the enumerators, without gaps, or names and values drift apart.
    Add(R,
        EnumProp<TControl, TAlign>(
            "Align", "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"},
            [](TControl& c) { return c.Align(); }, [](TControl& c, TAlign v) { c.SetAlign(v); }));
    // The reader hands out the address of the control's own font, and the writer assigns into that
    // font instead of storing the pointer. The caller therefore keeps its TFont, and later changes
    // to it are not carried over by this property.
    Add(R, ObjectProp<TControl, TFont>(
               "Font", [](TControl& c) { return &c.Font(); },
               [](TControl& c, TFont* v) {
                   // SetObjectProp lets a null value through to the writer, so it has to be
                   // stopped here before it is dereferenced.
                   if (!v)
                       throw EPropertyConvertError("Invalid property value: a control's Font cannot be nil");
                   c.Font().Assign(*v);
               }));
    Add(R, BooleanProp<TWinControl>(
               "TabStop", [](TWinControl& c) { return c.TabStop(); },
               [](TWinControl& c, bool v) { c.SetTabStop(v); }));
    Add(R, IntegerProp<TWinControl>(
               "TabOrder", "TTabOrder", [](TWinControl& c) { return c.TabOrder(); },
               [](TWinControl& c, Integer v) { c.SetTabOrder(v); }));

    // Controls that publish their text as Caption, and those that publish it as Text.
    const auto caption = [&R]<class C>(C*) {
        Add(R,
            StringProp<C>(
                "Caption", [](C& c) { return c.Caption(); }, [](C& c, const String& v) { c.SetCaption(v); }));
    };
    // The null pointers only carry the class from which C is deduced; the lambda does not use its
    // argument. Each call adds a separate entry for that class.
    caption(static_cast<TCustomLabel*>(nullptr));
    caption(static_cast<TButtonControl*>(nullptr));
    caption(static_cast<TCustomForm*>(nullptr));
    caption(static_cast<TCustomPanel*>(nullptr));
    caption(static_cast<TGroupBox*>(nullptr));
    const auto text = [&R]<class C>(C*) {
        Add(R, StringProp<C>(
                   "Text", [](C& c) { return c.Text(); }, [](C& c, const String& v) { c.SetText(v); }));
    };
    text(static_cast<TCustomEdit*>(nullptr));
    text(static_cast<TComboBox*>(nullptr));

    Add(R, BooleanProp<TCustomEdit>(
               "ReadOnly", [](TCustomEdit& c) { return c.ReadOnly(); },
               [](TCustomEdit& c, bool v) { c.SetReadOnly(v); }));
    Add(R, IntegerProp<TCustomEdit>(
               "MaxLength", "Integer", [](TCustomEdit& c) { return c.MaxLength(); },
               [](TCustomEdit& c, Integer v) { c.SetMaxLength(v); }));
    // Here null is a proper value: it passes SetObjectProp without a type check and reaches
    // SetFocusControl as it is.
    Add(R, ObjectProp<TCustomLabel, TWinControl>(
               "FocusControl", [](TCustomLabel& c) { return c.FocusControl(); },
               [](TCustomLabel& c, TWinControl* v) { c.SetFocusControl(v); }));
    Add(R, BooleanProp<TCustomLabel>(
               "AutoSize", [](TCustomLabel& c) { return c.AutoSize(); },
               [](TCustomLabel& c, bool v) { c.SetAutoSize(v); }));
    Add(R, BooleanProp<TCustomLabel>(
               "WordWrap", [](TCustomLabel& c) { return c.WordWrap(); },
               [](TCustomLabel& c, bool v) { c.SetWordWrap(v); }));
    // A grayed box reads as False, because Checked compares the state with cbChecked. Writing that
    // False back makes the box unchecked, so the property does not carry the third state. Writes
    // go through SetState and so can run OnClick.
    Add(R, BooleanProp<TCheckBox>(
               "Checked", [](TCheckBox& c) { return c.Checked(); },
               [](TCheckBox& c, bool v) { c.SetChecked(v); }));
    Add(R, IntegerProp<TButton>(
               "ModalResult", "TModalResult", [](TButton& c) { return c.ModalResult(); },
               [](TButton& c, Integer v) { c.SetModalResult(v); }));
    Add(R,
        BooleanProp<TButton>(
            "Default", [](TButton& c) { return c.Default(); }, [](TButton& c, bool v) { c.SetDefault(v); }));
    Add(R, BooleanProp<TButton>(
               "Cancel", [](TButton& c) { return c.Cancel(); }, [](TButton& c, bool v) { c.SetCancel(v); }));
    Add(R, ObjectProp<TCustomForm, TWinControl>(
               "ActiveControl", [](TCustomForm& c) { return c.ActiveControl(); },
               [](TCustomForm& c, TWinControl* v) { c.SetActiveControl(v); }));

    // Fields and data sources.
    Add(R, StringProp<TField>(
               "FieldName", [](TField& f) { return f.FieldName(); },
               [](TField& f, const String& v) { f.SetFieldName(v); }));
    Add(R, StringProp<TField>(
               "DisplayLabel", [](TField& f) { return f.DisplayLabel(); },
               [](TField& f, const String& v) { f.SetDisplayLabel(v); }));
    Add(R, IntegerProp<TField>(
               "DisplayWidth", "Integer", [](TField& f) { return f.DisplayWidth(); },
               [](TField& f, Integer v) { f.SetDisplayWidth(v); }));
    // Shares its name with the property of TControl. The two entries do not clash, since
    // GetPropInfo also asks AppliesTo about the object at hand.
    Add(R, BooleanProp<TField>(
               "Visible", [](TField& f) { return f.Visible(); }, [](TField& f, bool v) { f.SetVisible(v); }));
    Add(R,
        BooleanProp<TField>(
            "ReadOnly", [](TField& f) { return f.ReadOnly(); }, [](TField& f, bool v) { f.SetReadOnly(v); }));
    Add(R,
        BooleanProp<TField>(
            "Required", [](TField& f) { return f.Required(); }, [](TField& f, bool v) { f.SetRequired(v); }));
    // As with Align, the order of the names gives the ordinals: taLeftJustify 0, taRightJustify 1,
    // taCenter 2.
    Add(R, EnumProp<TField, TAlignment>(
               "Alignment", "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"},
               [](TField& f) { return f.Alignment(); }, [](TField& f, TAlignment v) { f.SetAlignment(v); }));
    Add(R, ObjectProp<TDataSource, TDataSet>(
               "DataSet", [](TDataSource& s) { return s.DataSet(); },
               [](TDataSource& s, TDataSet* v) { s.SetDataSet(v); }));
    Add(R, BooleanProp<TDataSource>(
               "Enabled", [](TDataSource& s) { return s.Enabled(); },
               [](TDataSource& s, bool v) { s.SetEnabled(v); }));
    Add(R, BooleanProp<TDataSource>(
               "AutoEdit", [](TDataSource& s) { return s.AutoEdit(); },
               [](TDataSource& s, bool v) { s.SetAutoEdit(v); }));
}

TRegistry& Registry() {
    // Runs once, at the first call, so the standard properties are in place before any entry from
    // RegisterPropInfo, even if that is called while other static objects are being initialised.
    // Entries registered later thus come after them.
    static TRegistry registry = [] {
        TRegistry r;
        AddStandardProps(r);
        return r;
    }();
    return registry;
}

// A null Instance has no properties for GetPropInfo, so calls by name report it as a property that
// does not exist; the message of NeedInstance shows up in the overloads that take a TPropInfo.
const TPropInfo& NeedPropInfo(const TObject* Instance, const String& PropName) {
    const TPropInfo* info = GetPropInfo(Instance, PropName);
    if (!info) throw EPropertyError("Property " + PropName + " does not exist");
    return *info;
}

TObject& NeedInstance(TObject* Instance) {
    if (!Instance) throw EPropertyError("No object to reach a property of");
    return *Instance;
}

// Marked noreturn because EnumOrdinal relies on it: no return or break follows its calls there.
[[noreturn]] void InvalidElement(const String& Value) {
    throw EPropertyConvertError("Invalid property element: " + Value);
}

// The ordinal of an enumeration value given as a Boolean, a name or a number.
Integer EnumOrdinal(const TPropInfo& Info, const Variant& Value) {
    const Integer count = static_cast<Integer>(Info.EnumNames.size());
    // A string is matched against the names only, ignoring case. "ALCLIENT" gives 5 for Align, but
    // the string "5" is refused, while the number 5 is taken.
    if (rtl::VarIsStr(Value)) {
        const String name = Value.AsString();
        for (Integer i = 0; i < count; ++i)
            if (rtl::SameText(Info.EnumNames[i], name)) return i;
        InvalidElement(name);
    }
    Integer ordinal = 0;
    switch (Value.VarType()) {
        case rtl::varBoolean:
            ordinal = Value.AsBoolean() ? 1 : 0;
            break;
        case rtl::varInteger:
        case rtl::varInt64:
            // The range is checked in 64 bits before the value is narrowed, so a large Int64
            // cannot wrap round into a valid ordinal.
            if (Value.AsInt64() < 0 || Value.AsInt64() >= count) InvalidElement(Value.AsString());
            ordinal = Value.AsInteger();
            break;
        default:
            // Any other type, a floating-point number or Null included, is refused rather than
            // rounded or taken as 0.
            InvalidElement(rtl::VarIsNull(Value) ? "Null" : rtl::VarToStr(Value));
    }
    // Still needed for Booleans, which skip the check above: True is 1 and must be refused if the
    // enumeration has fewer than two names.
    if (ordinal >= count) InvalidElement(Value.AsString());
    return ordinal;
}

// Called before Get is used, because RegisterPropInfo does not ask an object property to have Get
// and Set.
void CheckNotObject(const TPropInfo& Info) {
    if (Info.Kind == tkClass)
        throw EPropertyConvertError("Property " + Info.Name + " holds an object (" + Info.TypeName +
                                    "): it is read and written as an object");
}

// The counterpart of CheckNotObject: other kinds need not have GetObject, SetObject or
// ValueAccepts, so this has to come before those are called.
void CheckObject(const TPropInfo& Info) {
    if (Info.Kind != tkClass) throw EPropertyConvertError("Property " + Info.Name + " holds no object");
}

}  // namespace

// Checks an entry once, here, so that the lookups and accessors can call its functions without
// testing them. Both a reader and a writer are required, and an object property also needs
// ValueAccepts, which SetObjectProp calls.
void RegisterPropInfo(TPropInfo Info) {
    if (Info.Name.empty() || !Info.AppliesTo)
        throw rtl::EAssertionFailed("A property needs a name and a class");
    const bool accessors = Info.Kind == tkClass
                               ? static_cast<bool>(Info.GetObject && Info.SetObject && Info.ValueAccepts)
                               : static_cast<bool>(Info.Get && Info.Set);
    if (!accessors) throw rtl::EAssertionFailed("Property " + Info.Name + " needs its reader and writer");
    // A name that is already there is not an error: the new entry goes to the end, where
    // GetPropInfo looks first, and so overrides the older one for the objects it applies to.
    Add(Registry(), std::move(Info));
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName) {
    if (!Instance) return nullptr;
    const TRegistry& r = Registry();
    // Searches from the newest entry to the oldest, so the latest registration that fits the
    // object wins. Names are compared first, ignoring case, and AppliesTo runs only for those that
    // match.
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (rtl::SameText((*it)->Name, PropName) && (*it)->AppliesTo(*Instance)) return it->get();
    return nullptr;
}

bool IsPublishedProp(const TObject* Instance, const String& PropName) {
    return GetPropInfo(Instance, PropName) != nullptr;
}

TTypeKind PropType(const TObject* Instance, const String& PropName) {
    return NeedPropInfo(Instance, PropName).Kind;
}

// Raises EPropertyError for an unknown property instead of answering false; ask IsPublishedProp
// first where the property may be absent.
bool PropIsType(const TObject* Instance, const String& PropName, TTypeKind Kind) {
    return PropType(Instance, PropName) == Kind;
}

// Lists the names in order of registration. A name that several fitting entries share appears
// once, in the spelling of the oldest, although GetPropInfo would answer with the newest.
std::vector<String> GetPropNames(const TObject* Instance) {
    std::vector<String> names;
    if (!Instance) return names;
    for (const auto& info : Registry()) {
        if (!info->AppliesTo(*Instance)) continue;
        bool known = false;
        for (const String& n : names) known = known || rtl::SameText(n, info->Name);
        if (!known) names.push_back(info->Name);
    }
    return names;
}

Variant GetPropValue(TObject* Instance, const String& PropName) {
    return GetPropValue(Instance, NeedPropInfo(Instance, PropName));
}

void SetPropValue(TObject* Instance, const String& PropName, const Variant& Value) {
    SetPropValue(Instance, NeedPropInfo(Instance, PropName), Value);
}

Variant GetPropValue(TObject* Instance, const TPropInfo& Info) {
    TObject& object = NeedInstance(Instance);
    CheckNotObject(Info);
    // For an enumeration the reader gives the ordinal, which is turned below into a Boolean or a
    // name; values of other kinds are returned as read.
    const Variant value = Info.Get(object);
    if (Info.Kind != tkEnumeration) return value;
    const Integer ordinal = value.AsInteger();
    if (Info.IsBoolean()) return Variant(ordinal != 0);
    // An ordinal without a name comes back as a number, so reading does not fail and the value
    // stays visible.
    if (ordinal < 0 || ordinal >= static_cast<Integer>(Info.EnumNames.size())) return Variant(ordinal);
    return Variant(Info.EnumNames[ordinal]);
}

// Converts the value to the property's kind before the writer gets it, so a writer can rely on the
// type of its Variant. An enumeration arrives as its ordinal, whichever form the caller used.
void SetPropValue(TObject* Instance, const TPropInfo& Info, const Variant& Value) {
    TObject& object = NeedInstance(Instance);
    switch (Info.Kind) {
        case tkClass:
            // Always raises for this kind; objects are written through SetObjectProp.
            CheckNotObject(Info);
            break;
        case tkEnumeration:
            Info.Set(object, Variant(EnumOrdinal(Info, Value)));
            break;
        case tkInteger:
            Info.Set(object, Variant(Value.AsInteger()));
            break;
        case tkInt64:
            Info.Set(object, Variant(Value.AsInt64()));
            break;
        case tkFloat:
            Info.Set(object, Variant(Value.AsDouble()));
            break;
        case tkString:
            Info.Set(object, Variant(rtl::VarToStr(Value)));
            break;
        case tkUnknown:
            throw EPropertyConvertError("Property " + Info.Name + " cannot be written");
    }
}

// Answers text for every enumerated property: a Boolean gives its entry in EnumNames, where
// GetPropValue would give a Boolean, and an ordinal without a name gives its digits.
String GetEnumProp(TObject* Instance, const String& PropName) {
    const TPropInfo& info = NeedPropInfo(Instance, PropName);
    if (info.Kind != tkEnumeration)
        throw EPropertyConvertError("Property " + info.Name + " is not of an enumerated type");
    const Integer ordinal = info.Get(NeedInstance(Instance)).AsInteger();
    if (ordinal < 0 || ordinal >= static_cast<Integer>(info.EnumNames.size())) return rtl::IntToStr(ordinal);
    return info.EnumNames[ordinal];
}

void SetEnumProp(TObject* Instance, const String& PropName, const String& Value) {
    const TPropInfo& info = NeedPropInfo(Instance, PropName);
    if (info.Kind != tkEnumeration)
        throw EPropertyConvertError("Property " + info.Name + " is not of an enumerated type");
    // The value goes on as a string, so EnumOrdinal takes it as a name; digits such as "2" are not
    // read as an ordinal.
    SetPropValue(Instance, info, Variant(Value));
}

TObject* GetObjectProp(TObject* Instance, const String& PropName) {
    return GetObjectProp(Instance, NeedPropInfo(Instance, PropName));
}

void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
    SetObjectProp(Instance, NeedPropInfo(Instance, PropName), Value);
}

TObject* GetObjectProp(TObject* Instance, const TPropInfo& Info) {
    TObject& object = NeedInstance(Instance);
    CheckObject(Info);
    return Info.GetObject(object);
}

void SetObjectProp(TObject* Instance, const TPropInfo& Info, TObject* Value) {
    TObject& object = NeedInstance(Instance);
    CheckObject(Info);
    // Null skips the type check, and the writer decides whether it is allowed: Font refuses it,
    // FocusControl passes it on. Other objects must satisfy ValueAccepts before the writer sees
    // them.
    if (Value && !Info.ValueAccepts(*Value))
        throw EPropertyConvertError("Invalid property value: property " + Info.Name + " takes a " +
                                    Info.TypeName + ", not a " + Value->ClassName());
    Info.SetObject(object, Value);
}

}  // namespace vcl
