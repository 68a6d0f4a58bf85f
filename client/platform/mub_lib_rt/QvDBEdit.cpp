/*
 * Registers the edit's two binding properties for access by name, and sends typed text to the
 * field as the edit is left.
 */
#include "mub_lib_rt/QvDBEdit.h"

#include "vcl/TypInfo.h"

namespace qv {

namespace {

void RegisterQvDBEditProps() {
    vcl::RegisterPropInfo(vcl::ObjectProp<TQvDBEdit, vcl::TDataSource>(
        "DataSource", [](TQvDBEdit& e) { return e.DataSource(); },
        [](TQvDBEdit& e, vcl::TDataSource* v) { e.SetDataSource(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TQvDBEdit>(
        "DataField", [](TQvDBEdit& e) { return e.DataField(); },
        [](TQvDBEdit& e, const String& v) { e.SetDataField(v); }));
}

}  // namespace

TQvDBEdit::TQvDBEdit(vcl::TComponent* AOwner) : TQvDBText<vcl::TCustomEdit>(AOwner) {
    // The static initialiser runs once, when the first edit is constructed, so later edits do not
    // register the properties again.
    static const bool registered = (RegisterQvDBEditProps(), true);
    (void)registered;
    SetTabStop(true);
}

void TQvDBEdit::DoExit() {
    // The write comes before the inherited exit, which is skipped if the write throws.
    WriteTyped();
    vcl::TCustomEdit::DoExit();
}

}  // namespace qv
