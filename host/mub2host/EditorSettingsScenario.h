// The host's step of the budget-line editor's settings: the sample's expense budget editor opened
// over the sample server (ExpBudgetEditor_Form.h), its settings, its setup dialog's settings and the
// user's setting profiles, kept per user by the sample server.
//
//   mub2host editor --settings ACTIONS
//
// WriteEditorSettings opens the plan editor and does the actions, comma text of entries, in order:
//   show            nothing (the settings are written at the end anyway)
//   apply=NAME      applies the user's setting profile of that name (the first one of that name),
//                   then what confirming the setup does (TStdBudgetEditorForm::ApplySetup)
//   add=NAME        adds a profile of that name holding the dialog's settings as they stand
//   delete=NAME     deletes the profile of that name (the first one)
//   KEY=VALUE       sets the editor's or the setup dialog's setting KEY (LeftPanelWidth,
//                   ChangeMode, ShowCategoryTree, AutoLoadLevel, Columns, Categories, GroupFields,
//                   NegativeAmtColor, GroupMode, ...); a dialog's setting is applied as confirming
//                   the setup applies it
// then writes the editor's settings (as the form keeps them), the dialog's and the profiles, saves
// the editor's settings (the dialog keeps its own as it applies them), and closes the editor, which
// writes the profiles to the server when they changed. A profile the user does not have, or an
// entry without "=", raises rtl::Exception; what was done before it stays done.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteEditorSettings(THostSession& Session, std::ostream& Out, const String& Actions);

// The scenario's step: the editor's settings and the user's profile "Минусы красным" applied.
void WriteEditorSettingsStep(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
