// The base of the client's list forms, as far as their settings go: a form keeps its per-user
// settings as name=value form parameters under its registry key in the settings store, and the
// class routines GetFilterFromParams and SetFilterFromParams write the controls of a filter panel
// into such parameters and read them back.
//
// Form parameters. SaveFormParams asks GetFormParams for the list and writes every entry under
// GetFormRegistryKey() (an entry without "=" is passed over); names the key held before and the list
// no longer has are removed, so the key holds exactly the last saved list. LoadFormParams reads
// every value of the key into a list, in the order the names were first written, and hands it to
// SetFormParams. Descendants add their entries in GetFormParams and read them in SetFormParams,
// calling the base first; the base has none of its own. Saving and loading are operations the form's
// owner calls (when the form is shown and before it is freed), never done from a destructor.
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
#include "vcl/Forms.h"

namespace sor {

using rtl::String;

// Which controls take part in the filter settings.
using TControlFilter = std::function<bool(vcl::TControl* Control)>;

class TStdListForm : public vcl::TForm {
public:
    explicit TStdListForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}

    // The key of the form's settings: ril::RegRootKeyPath() + "\Forms\" + the form's class name.
    // Descendants that keep apart settings of several kinds append to it.
    virtual String GetFormRegistryKey();
    // The form parameters to save; the base adds none.
    virtual void GetFormParams(rtl::TStrings& Params);
    // Takes the loaded form parameters; the base reads none.
    virtual void SetFormParams(const rtl::TStrings& Params);

    void SaveFormParams();
    void LoadFormParams();

    // Writes the filter controls into Params / reads them back (see above).
    static void GetFilterFromParams(rtl::TStrings& Params, vcl::TComponent* Owner, vcl::TWinControl* Parent,
                                    const TControlFilter& Filter, const String& Prefix);
    static void SetFilterFromParams(const rtl::TStrings& Params, vcl::TComponent* Owner,
                                    vcl::TWinControl* Parent, const TControlFilter& Filter,
                                    const String& Prefix);
};

}  // namespace sor
