/*
 * Shows one notice list under three filters. The form adds its own fields and parameters to the
 * store of the base form, and the step then works the estimate box and the check box as a user
 * would, calling WriteList after each change to fetch and print. The filter state carries over
 * from one call to the next.
 */
#include "mub2host/DocListScenario.h"

#include <ostream>

#include "mub2host/Console.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace mub2host {

void TExpNoticeListForm::ReadResource() {
    // The base form's resource is read first; the rest sets up its DataStore for this list.
    mub2::TStdDocListWithEstForm_Resource(*this);
    SetCaption("Уведомления об изменении росписи");
    DataStore->SetProviderName("EXPNOTICELIST");
    for (const char* field : {"ID", "ESTIMATE_ID"}) DataStore->AddFieldDef(field, ril::ndtLargeInt);
    for (const char* field : {"DOC_CAPTION", "ESTIMATE_CAPTION", "KFSR_CODE", "KVR_CODE"})
        DataStore->AddFieldDef(field, ril::ndtString, 255);
    for (const char* field : {"Q1_AMT", "Q2_AMT", "Q3_AMT", "Q4_AMT"})
        DataStore->AddCurrencyFieldDef(field, false);
    // WriteList looks up both parameters by these names and uses the index directly, so a rename
    // has to be made in both places.
    DataStore->Params().Add("ESTIMATE_ID", ril::ndtLargeInt);
    DataStore->Params().Add("SHOW_CHILD_ESTIMATE", ril::ndtInteger);
}

namespace {

void WriteList(TExpNoticeListForm& List, std::ostream& Out, const String& Title) {
    // Fetched here, so that the parameters and rows printed below belong to the same state of the
    // filter.
    List.Refresh();
    const ril::TNDataStore& store = *List.DataStore;
    WriteHeading(Out, Title);
    const ril::TNParams& params = List.DataStore->Params();
    WriteParagraph(
        Out, "Параметры списка: ESTIMATE_ID=" + params[params.IndexOf("ESTIMATE_ID")].AsString() +
                 ", SHOW_CHILD_ESTIMATE=" + params[params.IndexOf("SHOW_CHILD_ESTIMATE")].AsString() + ".");
    TConsoleTable table({{"документ"}, {"бланк расходов"}, {"КФСР"}, {"КВР"}});
    for (Integer r = 0; r < store.RowCount(); ++r)
        table.AddRow({store.GetAsString(r, store.FieldIndexByName("DOC_CAPTION")),
                      store.GetAsString(r, store.FieldIndexByName("ESTIMATE_CAPTION")),
                      store.GetAsString(r, store.FieldIndexByName("KFSR_CODE")),
                      store.GetAsString(r, store.FieldIndexByName("KVR_CODE"))});
    table.Write(Out);
}

}  // namespace

void WriteNoticeListStep(THostSession& Session, std::ostream& Out) {
    rtl::Assert(Session.Started(), "The host session is not started");
    vcl::TFreeOnExit<TExpNoticeListForm> list(vcl::Create<TExpNoticeListForm>(vcl::Application));
    list->cmb_Estimate->Pick(rtl::Variant(rtl::Int64(1)), rtl::Variant(String("Сводная бюджетная роспись")));
    WriteList(*list, Out, "Уведомления сводной росписи с подведомственными бланками");
    // The click flips the box, and the titles rely on it being checked at the start. It stays off
    // for the third list too.
    list->cbShowChildEstimate->UserClick();
    WriteList(*list, Out, "Уведомления сводной росписи без подведомственных бланков");
    list->cmb_Estimate->Pick(rtl::Variant(rtl::Int64(2)), rtl::Variant(String("Администрация")));
    WriteList(*list, Out, "Уведомления бланка расходов администрации");
}

}  // namespace mub2host
