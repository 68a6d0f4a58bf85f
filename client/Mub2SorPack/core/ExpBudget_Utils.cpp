/*
 * Marks requests that change documents with the kind of report wanted back, and passes a matching
 * answer to the document notifier. Both steps test the same client parameter at call time, so the
 * form of the answer is not examined.
 */
#include "Mub2SorPack/core/ExpBudget_Utils.h"

#include "Mub2SorPack/core/Mub2Client_Params.h"

namespace mub2 {

namespace {

// BudgetEditorLog of the installed client parameters; its default (on) while none are installed.
bool BudgetEditorLogOn() {
    return Mub2ClientParams ? Mub2ClientParams->BudgetEditorLog() : true;
}

}  // namespace

void SetParamsForResult(const xml::TXMLElement& Element) {
    Element.SetAttribute(BudgetEditorLogOn() ? "work_description_in_res" : "changed_docs_in_res", "");
}

bool ProcessResult(const xml::TXMLElement& Root, const hostapi::IClientObjectPtr& Obj,
                   sor::TShowMethods ShowMethods) {
    // Checked first, so an answer without changed documents leaves the notifier untouched.
    if (Root.FirstElementByTagName("CHANGED_DOCS").IsNull()) return false;
    if (BudgetEditorLogOn())
        sor::docProc->parseLogInfo(Root, Obj, ShowMethods, true);
    else
        sor::docProc->parseChangedClasses(Root);
    return true;
}

}  // namespace mub2
