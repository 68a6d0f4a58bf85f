// StdBudgetEditor_Answers: what the budget-line editor (TStdBudgetEditorForm) does with the
// notifications of host objects. The form's operations of this part are in
// StdBudgetEditor_Answers.cpp.
//
// NotifyEvent, each step tested in turn, then the base form's NotifyEvent (not after an exception):
//  1. code 0 from a line editor the form opened for itself (RegisterLineEditor: compared as objects;
//     a look-alike name is not enough) whose name contains FObjName: tracking on, the answered line
//     (the document element of the object's XML data; text that is no XML is refused with a message)
//     applied:
//      - FObjName + "_Edit_" + row id (the row id of strLines): the row updated from the answer, its
//        changed amount cells recorded (NoteCellChange); a changed key of a line read from the server
//        (it has a VERSION) becomes an inserted line with the new key and the old line deleted. A row
//        id the lines do not hold raises ril::ENError "Запись для бюджетной строки не найдена: ID=%d"
//        (code -1);
//      - FObjName + "_Insert": the line inserted with a temporary id (FInsertedRecords); a line of the
//        same whole key (FKeyFields: the budget in multi-budget mode and the additional key fields
//        included; a missing value counting as "0") refuses it with "Строка с такими параметрами уже
//        существует.", unless that line is deleted: then it comes back with the answered values and
//        its own id;
//     and afterwards (after a failure too) the lines shown again on the answered line's key;
//  2. code 5 from the form's own client object, an object the form opened, or none: filtering off and
//     the line named by the parameters (comma text of name=value) selected;
//  3. code 0 from the code changer the form opened (RegisterCodeChanger), named "LineCodeChanger"
//     exactly: the tree and the lines refreshed;
//  4. code 8 (documents changed) while no save of the form runs: the save question, then a refresh.
//     The document notifier names as the sender whoever changed the documents (any other editor), so
//     this notice is taken from any sender; it changes nothing without the user's answer.
// In change mode the answers carry the changes under the plain amount names; MoveAttrMode moves them
// to the "D" fields and back.
#pragma once

#include "hostapi/HostIntf.h"
