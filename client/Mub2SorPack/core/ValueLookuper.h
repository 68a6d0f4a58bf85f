// ValueLookuper: the display text of classification coordinates.
//
// A line keeps its coordinates as raw values: a code without dots, the id of a reference record,
// "1" or "0" for a check box. These classes turn such a value into what a user reads:
//   TYPE 1  code       TCodeLookuper      the formatted code of the code type named after the
//                                         coordinate (GetFormattedCode); an empty value shows the
//                                         code type's formatted zero code
//   TYPE 2  reference  TRefLookuper       the field REF_FIELD of the host reference's record whose
//                                         REF_KEYFIELD is the value; empty when there is none
//   TYPE 3  check box  TCheckBoxLookuper  "Да" for exactly "1", "" for an empty value, else "Нет"
// A coordinate of any other TYPE (plain) has no lookuper: its value is shown as it is.
//
// TValueLookuper holds the lookupers of one profile, made from the profile's rows of the profile
// module's cds_ProfileCoord (BudgetDM, in its order: ORDER, then NAME) and kept in that order, so
// that a whole line always renders in the same order. The line data modules build one each in
// their CacheLoaded (the expense module: TExpenseDM::ExpenseLineLookuper, profile EXPENSE_LINE).
//
// Shared host references. A reference lookuper shows its values through the host object named
// "ref_" + REFERENCE + REF_PARAMS: on its first lookup it takes the object of that name from the
// host's local kernel (hostapi::LocalKernel), or has the kernel create one of class REFERENCE at the
// top with that name and the parameter text REF_PARAMS (sor::SharedReferenceObject); so every
// lookuper, every reference field and every reference edit that names the same reference with the
// same parameters uses one host object. The lookuper keeps the object without keeping it alive and
// installs itself as the object's notify sink; when the object tells it that it goes away (event 2
// from that very object) or unregisters it as producer, the lookuper forgets it, and its next lookup
// finds or makes one again. Freeing the lookuper removes it as the object's sink.
//
// The field text handlers (TCTCheckBoxGetTextStub, TCTReferenceGetTextStub) are installed on the
// data-set fields of check-box coordinates and on the reference fields of reference coordinates when
// a profile is applied to a data set; they use no object and are static.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expressions.h"
#include "hostapi/HostIntf.h"
#include "sorpack/NReferenceField.h"
#include "vcl/Component.h"
#include "vcl/DB.h"

namespace mub2 {

using rtl::String;

// ---------------------------------------------------------------------------------------------
// Lookupers of one coordinate
//
// A lookuper is made for the coordinate Name of Profile and reads that coordinate's row of the
// profile module (BudgetDM; rtl::EAssertionFailed when there is none): the first row of Profile with
// NAME Name, in the order of cds_ProfileCoord. With no such row its texts stay empty. Lookupers are
// made without an owner.

class TLookuper : public vcl::TComponent {
public:
    TLookuper(const String& Name, const String& Profile);

    // FIELD_NAME of the coordinate: the field whose value is looked up.
    const String& FieldName() const { return FFieldName; }

    // The display text of a raw value of the coordinate.
    virtual String Lookup(const String& Value) = 0;

protected:
    // The coordinate's values of the columns NAME, TYPE, FIELD_NAME, REFERENCE, REF_FIELD,
    // REF_PARAMS and REF_KEYFIELD, in this order; all empty when Profile has no coordinate Name.
    static rtl::TStringDynArray CoordRow(const String& Name, const String& Profile);

    String FName;  // the coordinate's name
    String FFieldName;
};

class TCodeLookuper : public TLookuper {
public:
    TCodeLookuper(const String& Name, const String& Profile);
    ~TCodeLookuper() override;

    String Lookup(const String& Value) override;

private:
    std::unique_ptr<TCodeFieldFormat> FCodeFormat;
};

class TCheckBoxLookuper : public TLookuper {
public:
    using TLookuper::TLookuper;

    String Lookup(const String& Value) override;
};

class TRefLookuper : public TLookuper, public hostapi::INotifySink {
public:
    TRefLookuper(const String& Name, const String& Profile);
    // Removes this lookuper as its host object's notify sink (an error of the host there is not
    // passed on: the object may have gone away).
    ~TRefLookuper() override;

    // The host reference in use, found or made first when there is none (see the unit's comment).
    // Errors of the host pass; a host object that is no reference raises rtl::Exception "Interface
    // not supported" and is not kept. rtl::EAssertionFailed when the host has set no local kernel.
    hostapi::IReferencePtr GetReference();

    String Lookup(const String& Value) override;

    // hostapi::INotifySink
    // Event 2 from the object in use: the object is forgotten. Other events and other senders are
    // ignored.
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Param, rtl::Word& Result) override;
    // Producer must be the object in use (rtl::EAssertionFailed "Assertion failure" otherwise).
    void RegisterProducer(const hostapi::IClientObjectPtr& Producer) override;
    // While an object is in use, Producer must be it (the same assertion); the object is forgotten.
    // Nothing when none is in use.
    void UnRegisterProducer(const hostapi::IClientObjectPtr& Producer) override;

private:
    String FRefName;    // REFERENCE
    String FRefField;   // REF_FIELD
    String FRefParams;  // REF_PARAMS
    String FKeyField;   // REF_KEYFIELD
    // The object in use, not kept alive; none before the first lookup and after the host drops it.
    std::weak_ptr<hostapi::IClientObject> FReference;
};

// ---------------------------------------------------------------------------------------------
// The value lookuper of a profile

class TValueLookuper : public rtl::TObject {
public:
    // The lookupers of Profile's coordinates, in the order of cds_ProfileCoord, by TYPE (see the
    // unit's comment); a coordinate name met again adds nothing. A profile the catalogue lacks
    // gives none. rtl::EAssertionFailed when the profile module (BudgetDM) is not set.
    explicit TValueLookuper(const String& Profile);
    ~TValueLookuper() override;
    TValueLookuper(const TValueLookuper&) = delete;
    TValueLookuper& operator=(const TValueLookuper&) = delete;

    // The text of coordinate Coord (its name, compared exactly): its lookuper's text of the
    // accessor's value of the coordinate's FIELD_NAME; for a coordinate without a lookuper, the
    // accessor's value named Coord itself.
    String Lookup(const String& Coord, TAbstractValueAccessor& ValueAccessor);
    // The texts of the coordinates of the profile list Coords ("#" entries expanded as
    // GetProfileCoords expands them), in order, joined by Delimiter: a text after a non-empty
    // result is preceded by Delimiter, so leading empty texts leave no delimiter and later ones an
    // empty place ("", "X", "", "Y" with ";" give "X;;Y").
    String Lookup(const TProfileList& Coords, TAbstractValueAccessor& ValueAccessor, const String& Delimiter);
    // The texts of every coordinate that has a lookuper, in profile order, joined the same way.
    String Lookup(TAbstractValueAccessor& ValueAccessor, const String& Delimiter);

private:
    TLookuper* Find(const String& Coord) const;
    static String Text(TLookuper& Lookuper, TAbstractValueAccessor& ValueAccessor);

    std::vector<std::unique_ptr<TLookuper>> FList;  // profile order
    std::unordered_map<String, TLookuper*> FByName;
};

// ---------------------------------------------------------------------------------------------
// Field text handlers of check-box coordinates (fields holding 1 or 0)

class TCTCheckBoxGetTextStub : public rtl::TObject {
public:
    // A field that is not Null shows "Да" when its text is "1", else "Нет"; for a Null field the
    // text is left as it is given (empty).
    static void cdsGetTextForCheckBoxCoordType(vcl::TField* Sender, String& Text, bool DisplayText);
    // The field's value := the integer 1 for exactly "Да", else 0.
    static void cdsSetTextForCheckBoxCoordType(vcl::TField* Sender, const String& Text);
};

// Field text handler of reference coordinates (sor::TNReferenceStringField)

class TCTReferenceGetTextStub : public rtl::TObject {
public:
    // A field with an edit mask that is not Null shows GetFormattedCode(its ReferenceName, its
    // text); otherwise its text as it is (empty for Null). rtl::Exception "Invalid class typecast"
    // when Sender is no reference field.
    static void cdsGetTextForReferenceCoordType(vcl::TField* Sender, String& Text, bool DisplayText);
};

}  // namespace mub2
