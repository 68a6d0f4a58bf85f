// The host and the cheque and responsible-person frames (mub2::TChequeAndCardDataFrame,
// mub2::Tfr_RespPerson): the scenario step that fills a cheque and the responsible persons on a
// new cash document of the school, as a user does.
//
//   WriteChequeAndRespPersons  the document's row in a frame: the default head and chief
//                              accountant of the paying organisation with their posts, a cheque
//                              typed into the frame's edits, the trusted person and the executor
//                              picked from the host's list of responsible persons (the identity
//                              document and the posts filled from them), the validation message at
//                              each stage; then the way switched to the debit card (what it
//                              empties, which edits become read-only) and the card picked; then the
//                              responsible-persons frame on the same row, its defaults and the
//                              post and phone that follow a chosen chief accountant.
// The pick lists are the host's references RESPPERSON and DEBITCARD: pick lists of the host's kernel
// (HostObjects.h), installed for the step, over the organisation and client modules' rows (persons
// and cards of the organisation the edit names in its reference parameters); the user's choices are
// scripted and written out.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteChequeAndRespPersons(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
