// The base of the client's list forms: a TStdCustomForm (its settings are form parameters under its
// registry key, StdCustomForm.h) with the class routines GetFilterFromParams and SetFilterFromParams,
// which write the controls of a filter panel into such parameters and read them back.
//
// Filter controls. The controls that take part are the components of Owner, in their order, that are
// named controls inside Parent (at any depth; every named control of Owner when Parent is none) and
// that Filter accepts (every one when Filter is empty). Each is written under Prefix + its name:
//   reference edit (TCustomReferenceEdit)   <name> = its text, <name>.Value = its value as text
//                                           ("" when nothing is picked)
//   any other edit (TCustomEdit)            <name> = its text
//   check box                               <name> = its state: 0 unchecked, 1 checked, 2 grayed
// Other controls take no part. Writing replaces an entry of the same name already in the list and
// appends the others; an empty text is written as well ("name="), so that reading it back clears the
// control. Reading sets each control that has its entry and leaves the others alone: a reference
// edit takes its value (an empty one as none, Null), then its text, as if set from code (their
// change events run); a check box takes its state with its click handler held back, since restoring
// settings is not a click of the user; a state text that is no state leaves the box as it is.
#pragma once

#include <functional>

#include "rtl/Classes.h"
#include "sorpack/StdCustomForm.h"

namespace sor {

using rtl::String;

// Which controls take part in the filter settings.
using TControlFilter = std::function<bool(vcl::TControl* Control)>;

class TStdListForm : public TStdCustomForm {
public:
    explicit TStdListForm(vcl::TComponent* AOwner) : TStdCustomForm(AOwner) {}

    // Writes the filter controls into Params / reads them back (see above).
    static void GetFilterFromParams(rtl::TStrings& Params, vcl::TComponent* Owner, vcl::TWinControl* Parent,
                                    const TControlFilter& Filter, const String& Prefix);
    static void SetFilterFromParams(const rtl::TStrings& Params, vcl::TComponent* Owner,
                                    vcl::TWinControl* Parent, const TControlFilter& Filter,
                                    const String& Prefix);
};

}  // namespace sor
