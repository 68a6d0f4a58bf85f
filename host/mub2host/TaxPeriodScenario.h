// The host and the tax-period and value-date edits (mub2::TTaxPeriodEdit, mub2::TValDateEdit): the
// scenario step that types tax periods and dates as a user does, each into a fresh edit that is
// entered, typed into and left, and shows what the edit holds afterwards or the message it raised.
//
//   WriteTaxPeriods   a table of typed texts: the mode (tax period, eight-digit code, date), what
//                     was typed, what the edit showed in its mask, what it holds once left, and the
//                     message of a text that is no tax period.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteTaxPeriods(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
