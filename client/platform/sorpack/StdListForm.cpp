/*
 * Copies the state of filter controls into a list of name and value entries and back again. Both
 * directions pick their controls through FilterControls and build the same entry names, so a list
 * written with one Owner, Parent, Filter and Prefix is read back in full only with the same four.
 * The kind of control is found by a chain of casts that must stay alike in the two routines.
 */
#include "sorpack/StdListForm.h"

#include <vector>

#include "sorpack/RefEdit.h"
#include "vcl/StdCtrls.h"

namespace sor {

using rtl::Integer;
using rtl::Variant;

namespace {

// The controls of Owner that take part (see the header), in Owner's order.
std::vector<vcl::TControl*> FilterControls(vcl::TComponent* Owner, vcl::TWinControl* Parent,
                                           const TControlFilter& Filter) {
    std::vector<vcl::TControl*> controls;
    if (!Owner) return controls;
    for (Integer i = 0; i < Owner->ComponentCount(); ++i) {
        auto* control = dynamic_cast<vcl::TControl*>(Owner->Components(i));
        // A nameless control would have no entry name of its own, and Parent is the container, not
        // one of its filters.
        if (!control || control->Name().empty() || control == Parent) continue;
        if (Parent && !Parent->ContainsControl(control)) continue;
        if (Filter && !Filter(control)) continue;
        controls.push_back(control);
    }
    return controls;
}

// Puts Name=Value into the list: in place of an entry of that name, else at the end; an empty
// value is kept.
void PutEntry(rtl::TStrings& Params, const String& Name, const String& Value) {
    // The whole entry is rewritten, separator included, so an empty value leaves "name=" in the
    // list.
    const Integer i = Params.IndexOfName(Name);
    if (i >= 0)
        Params.SetStrings(i, Name + Params.NameValueSeparator() + Value);
    else
        Params.Add(Name + Params.NameValueSeparator() + Value);
}

// Answers false and leaves Value untouched when there is no entry, which lets callers tell a
// missing entry from an empty one.
bool FindEntry(const rtl::TStrings& Params, const String& Name, String& Value) {
    const Integer i = Params.IndexOfName(Name);
    if (i < 0) return false;
    Value = Params.ValueFromIndex(i);
    return true;
}

}  // namespace

void TStdListForm::GetFilterFromParams(rtl::TStrings& Params, vcl::TComponent* Owner,
                                       vcl::TWinControl* Parent, const TControlFilter& Filter,
                                       const String& Prefix) {
    for (vcl::TControl* control : FilterControls(Owner, Parent, Filter)) {
        const String name = Prefix + control->Name();
        // Tested before the plain edit: a control that passes both casts must land here, or its
        // ".Value" entry would be lost.
        if (auto* ref = dynamic_cast<TCustomReferenceEdit*>(control)) {
            PutEntry(Params, name, ref->Text());
            PutEntry(Params, name + ".Value", rtl::VarToStr(ref->Value()));
        } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(control)) {
            PutEntry(Params, name, edit->Text());
        } else if (auto* box = dynamic_cast<vcl::TCheckBox*>(control)) {
            PutEntry(Params, name, rtl::IntToStr(static_cast<Integer>(box->State())));
        }
    }
}

void TStdListForm::SetFilterFromParams(const rtl::TStrings& Params, vcl::TComponent* Owner,
                                       vcl::TWinControl* Parent, const TControlFilter& Filter,
                                       const String& Prefix) {
    for (vcl::TControl* control : FilterControls(Owner, Parent, Filter)) {
        const String name = Prefix + control->Name();
        String text;
        if (auto* ref = dynamic_cast<TCustomReferenceEdit*>(control)) {
            String value;
            // The text is looked up first but applied last, so the stored text is what the edit
            // ends up with, whatever SetValue does to it.
            const bool hasText = FindEntry(Params, name, text);
            if (FindEntry(Params, name + ".Value", value))
                ref->SetValue(value.empty() ? rtl::Null() : Variant(value));
            if (hasText) ref->SetText(text);
        } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(control)) {
            if (FindEntry(Params, name, text)) edit->SetText(text);
        } else if (auto* box = dynamic_cast<vcl::TCheckBox*>(control)) {
            if (!FindEntry(Params, name, text)) continue;
            // Text that is no number becomes -1 and falls below the range, and "3" lies above it;
            // both leave the box alone.
            const Integer state = rtl::StrToIntDef(text, -1);
            if (state < vcl::cbUnchecked || state > vcl::cbGrayed) continue;
            box->SetStateWithoutClick(static_cast<vcl::TCheckBoxState>(state));
        }
    }
}

}  // namespace sor
