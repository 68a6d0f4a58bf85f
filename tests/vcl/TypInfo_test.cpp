// Published properties by name: the component model's own properties, reading and writing them
// as Variants, enumerations by name, object properties as typed references, and properties that a
// layer above registers for its classes.
#include "vcl/TypInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "rtl/Classes.h"
#include "vcl/DB.h"
#include "vcl/DBFields.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

using rtl::String;
using rtl::Variant;
using namespace vcl;

// The form owns the edit, label and data source, and each test starts with a fresh set. The edit
// and the label also need SetParent, since being owned does not place a control on the form; the
// data source gets no parent.
class TypInfoTest : public testing::Test {
protected:
    void SetUp() override {
        form = Create<TForm>(nullptr);
        edit = Create<TEdit>(form);
        edit->SetParent(form);
        label = Create<TLabel>(form);
        label->SetParent(form);
        source = Create<TDataSource>(form);
    }
    // Deleting the form frees the components it owns, so tests must not delete them separately.
    void TearDown() override { delete form; }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TLabel* label = nullptr;
    TDataSource* source = nullptr;
};

TEST_F(TypInfoTest, PropertiesAreFoundByNameIgnoringCase) {
    const TPropInfo* info = GetPropInfo(edit, "visible");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Name, "Visible");
    EXPECT_EQ(info->Kind, tkEnumeration);
    EXPECT_TRUE(info->IsBoolean());
    EXPECT_TRUE(IsPublishedProp(edit, "READONLY"));
    EXPECT_TRUE(IsPublishedProp(edit, "Text"));
    // An edit publishes its text as Text, a label as Caption.
    EXPECT_FALSE(IsPublishedProp(edit, "Caption"));
    EXPECT_TRUE(IsPublishedProp(label, "Caption"));
    EXPECT_FALSE(IsPublishedProp(label, "Text"));
    EXPECT_FALSE(IsPublishedProp(label, "ReadOnly"));
    EXPECT_FALSE(IsPublishedProp(source, "Visible"));
    // A null object, like the string list below that is no component, simply answers false, so
    // callers can ask without checking first.
    EXPECT_FALSE(IsPublishedProp(nullptr, "Visible"));
    rtl::TStringList notAComponent;
    EXPECT_FALSE(IsPublishedProp(&notAComponent, "Name"));
    // The kind tells only how a value is handled; the type name tells a TColor from a plain
    // integer.
    EXPECT_EQ(PropType(edit, "Color"), tkInteger);
    EXPECT_EQ(GetPropInfo(edit, "Color")->TypeName, "TColor");
    EXPECT_EQ(PropType(label, "FocusControl"), tkClass);
    EXPECT_EQ(GetPropInfo(label, "FocusControl")->TypeName, "TWinControl");
    EXPECT_TRUE(PropIsType(edit, "Hint", tkString));
}

// Asking with IsPublishedProp is harmless, but PropType, the getters and the setters need the
// property and raise EPropertyError with its name when the object's class has none.
TEST_F(TypInfoTest, AMissingPropertyIsAnErrorWhereOneIsNeeded) {
    try {
        PropType(source, "Visible");
        FAIL() << "no error";
    } catch (const EPropertyError& e) {
        EXPECT_STREQ(e.what(), "Property Visible does not exist");
    }
    EXPECT_THROW(GetPropValue(edit, "Caption"), EPropertyError);
    EXPECT_THROW(SetPropValue(edit, "Nothing", Variant(1)), EPropertyError);
    EXPECT_THROW(SetEnumProp(source, "Visible", "True"), EPropertyError);
    EXPECT_THROW(GetObjectProp(edit, "DataSource"), EPropertyError);
}

TEST_F(TypInfoTest, ValuesAreReadAndWrittenInTheirKind) {
    edit->SetText("abc");
    edit->SetWidth(120);
    EXPECT_EQ(GetPropValue(edit, "Text").AsString(), "abc");
    EXPECT_EQ(GetPropValue(edit, "Width").AsInteger(), 120);
    // A Boolean property comes back as a Boolean Variant, while another enumeration, such as Align
    // below, comes back as the name of its value.
    EXPECT_EQ(GetPropValue(edit, "Visible").VarType(), rtl::varBoolean);
    EXPECT_TRUE(GetPropValue(edit, "Visible").AsBoolean());
    EXPECT_EQ(GetPropValue(edit, "Align").AsString(), "alNone");

    SetPropValue(edit, "Text", Variant(42));
    EXPECT_EQ(edit->Text(), "42");
    // Null empties a string property; an enumeration refuses it.
    SetPropValue(edit, "Text", rtl::Null());
    EXPECT_EQ(edit->Text(), "");
    SetPropValue(edit, "Width", Variant("75"));
    EXPECT_EQ(edit->Width(), 75);
    SetPropValue(edit, "Color", Variant(clRed));
    EXPECT_EQ(edit->Color(), clRed);
    // The conversion fails before the setter is reached, so the width stays 75. The error is the
    // Variant's own EConvertError, not a property error.
    EXPECT_THROW(SetPropValue(edit, "Width", Variant("wide")), rtl::EConvertError);
    EXPECT_EQ(edit->Width(), 75);
    SetPropValue(label, "Caption", Variant("Дата:"));
    EXPECT_EQ(label->Caption(), "Дата:");
}

TEST_F(TypInfoTest, EnumerationsTakeABooleanANameOrAnOrdinal) {
    struct Case {
        Variant Value;
        bool Expected;
    };
    const Case cases[] = {
        {Variant(false), false},   {Variant(true), true}, {Variant("False"), false}, {Variant("true"), true},
        {Variant("FALSE"), false}, {Variant(1), true},    {Variant(0), false},
    };
    for (const Case& c : cases) {
        // Start from the opposite value, so that a write that does nothing fails the case.
        edit->SetVisible(!c.Expected);
        SetPropValue(edit, "Visible", c.Value);
        EXPECT_EQ(edit->Visible(), c.Expected) << rtl::VarToStr(c.Value);
    }
    SetEnumProp(edit, "Align", "alClient");
    EXPECT_EQ(edit->Align(), alClient);
    EXPECT_EQ(GetEnumProp(edit, "Align"), "alClient");
    // Ordinals count from the first value: alNone is 0, so 1 gives alTop.
    SetPropValue(edit, "Align", Variant(1));
    EXPECT_EQ(edit->Align(), alTop);
    // The last case above wrote 0, which left the edit invisible.
    EXPECT_EQ(GetEnumProp(edit, "Visible"), "False");

    // Only the exact names and the ordinals 0 and 1 pass. 2 and -1 are out of range, and 1.0 is
    // refused although it equals a valid ordinal, because a floating-point Variant is not taken as
    // one.
    const Variant refused[] = {Variant("Yes"), Variant(2), Variant(-1), rtl::Null(), Variant(1.0)};
    // Every refused value must leave this true, which shows that the check comes before the write.
    edit->SetVisible(true);
    for (const Variant& v : refused) {
        EXPECT_THROW(SetPropValue(edit, "Visible", v), EPropertyConvertError) << rtl::VarToStr(v);
        EXPECT_TRUE(edit->Visible());
    }
    try {
        SetEnumProp(edit, "Align", "alMiddle");
        FAIL() << "no error";
    } catch (const EPropertyConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid property element: alMiddle");
    }
    // Still the alTop written by ordinal above; the unknown name changed nothing.
    EXPECT_EQ(edit->Align(), alTop);
    // The enumeration calls refuse properties of other kinds, even where the property exists.
    EXPECT_THROW(SetEnumProp(edit, "Width", "alTop"), EPropertyConvertError);
    EXPECT_THROW(GetEnumProp(edit, "Text"), EPropertyConvertError);
}

TEST_F(TypInfoTest, ObjectPropertiesAreTypedReferences) {
    SetObjectProp(label, "FocusControl", edit);
    EXPECT_EQ(label->FocusControl(), edit);
    EXPECT_EQ(GetObjectProp(label, "FocusControl"), edit);
    // An object of another class is refused, and the property keeps its object.
    try {
        SetObjectProp(label, "FocusControl", source);
        FAIL() << "no error";
    } catch (const EPropertyConvertError& e) {
        EXPECT_STREQ(e.what(),
                     "Invalid property value: property FocusControl takes a TWinControl, not a TDataSource");
    }
    EXPECT_EQ(label->FocusControl(), edit);
    SetObjectProp(label, "FocusControl", nullptr);
    EXPECT_EQ(label->FocusControl(), nullptr);
    // Objects are never numbers.
    EXPECT_THROW(GetPropValue(label, "FocusControl"), EPropertyConvertError);
    // A number must never turn into a pointer, so object properties pass only through
    // GetObjectProp and SetObjectProp, which can check the class.
    EXPECT_THROW(SetPropValue(label, "FocusControl", Variant(12345)), EPropertyConvertError);
    EXPECT_THROW(SetObjectProp(label, "Caption", edit), EPropertyConvertError);
    EXPECT_THROW(GetObjectProp(label, "Caption"), EPropertyConvertError);
    // A font is taken over, not shared.
    TFont font;
    font.SetName("Arial");
    font.SetColor(clBlue);
    SetObjectProp(edit, "Font", &font);
    EXPECT_EQ(edit->Font().Name(), "Arial");
    EXPECT_EQ(edit->Font().Color(), clBlue);
    // The edit copies the settings into a font of its own, so the local font may go out of scope
    // without leaving the edit a dangling pointer.
    EXPECT_NE(GetObjectProp(edit, "Font"), &font);
    EXPECT_EQ(GetObjectProp(edit, "Font"), &edit->Font());
}

TEST_F(TypInfoTest, DataSourcesAndFieldsPublishTheirProperties) {
    // The field belongs to this local owner rather than to the form, and is freed with it at the
    // end of the test.
    TComponent owner(nullptr);
    auto* field = NewField<TStringField>(&owner, nullptr, "NAME", "fldName");
    SetPropValue(field, "DisplayLabel", Variant("Наименование"));
    SetPropValue(field, "Visible", Variant("False"));
    SetPropValue(field, "ReadOnly", Variant(true));
    EXPECT_EQ(field->DisplayLabel(), "Наименование");
    EXPECT_FALSE(field->Visible());
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_EQ(GetPropValue(field, "Alignment").AsString(), "taLeftJustify");
    EXPECT_EQ(GetPropValue(field, "Name").AsString(), "fldName");
    SetPropValue(source, "AutoEdit", Variant(false));
    EXPECT_FALSE(source->AutoEdit());
    EXPECT_EQ(GetObjectProp(source, "DataSet"), nullptr);
    // A field is a component but no dataset, so the class check refuses it.
    EXPECT_THROW(SetObjectProp(source, "DataSet", field), EPropertyConvertError);
}

// A class of a layer above, with one property of its own and one that it publishes anew.
class TTestControl : public TWinControl {
public:
    explicit TTestControl(TComponent* AOwner) : TWinControl(AOwner) {}
    Integer Level = 0;
    // Kept apart from the inherited visibility, so the test can tell which of the two a write by
    // name reached.
    bool OwnVisible = true;
};

TEST_F(TypInfoTest, ALaterRegistrationCountsForTheObjectsItAppliesTo) {
    // Registrations outlive the test, so the static initializer makes them once per process, even
    // when the test is repeated.
    static const bool registered = [] {
        RegisterPropInfo(IntegerProp<TTestControl>(
            "Level", "Integer", [](TTestControl& c) { return c.Level; },
            [](TTestControl& c, Integer v) { c.Level = v; }));
        // This reuses a name that the component model already publishes; for a TTestControl the
        // later registration wins.
        RegisterPropInfo(BooleanProp<TTestControl>(
            "Visible", [](TTestControl& c) { return c.OwnVisible; },
            [](TTestControl& c, bool v) { c.OwnVisible = v; }));
        return true;
    }();
    ASSERT_TRUE(registered);
    auto* control = Create<TTestControl>(form);
    SetPropValue(control, "Level", Variant(7));
    EXPECT_EQ(control->Level, 7);
    SetPropValue(control, "Visible", Variant(false));
    EXPECT_FALSE(control->OwnVisible);
    // The write went to OwnVisible alone; the inherited property was not touched.
    EXPECT_TRUE(control->Visible());
    // Other controls keep the component model's property.
    SetPropValue(edit, "Visible", Variant(false));
    EXPECT_FALSE(edit->Visible());
    EXPECT_FALSE(IsPublishedProp(edit, "Level"));
    // Each name once, in registration order.
    const std::vector<String> names = GetPropNames(control);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Visible"), 1);
    EXPECT_EQ(names.front(), "Name");
    // Visible was registered anew after Level, yet Level is last: a name published again keeps its
    // first place in the list.
    EXPECT_EQ(names.back(), "Level");

    // An empty description is refused at registration, not at a later lookup.
    EXPECT_THROW(RegisterPropInfo(TPropInfo{}), rtl::EAssertionFailed);
}

}  // namespace
