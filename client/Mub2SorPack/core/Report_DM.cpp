/*
 * Keeps a shared module with report field captions and two settings fetched from the server.
 * getReportDM creates it on demand, and its construction already sends the setting requests
 * through GetRepParamsValue. That function works without the module, so it can run while ReportDM
 * is still null. NotifyEvent refreshes the settings later.
 */
#include "Mub2SorPack/core/Report_DM.h"

#include "rilpack/Servintf.h"

namespace mub2 {

TReportDM* ReportDM = nullptr;

namespace {

const char* const cCommonForm = "REPCONF_COMMON";

}  // namespace

TReportDM::TReportDM(vcl::TComponent* AOwner) : vcl::TDataModule(AOwner) {}

TReportDM::~TReportDM() {
    // Only the shared instance clears the pointer; destroying another TReportDM leaves it alone.
    if (ReportDM == this) ReportDM = nullptr;
}

void TReportDM::ReadResource() {
    TReportDM_Resource(*this);
}

void TReportDM::AfterConstruction() {
    vcl::TDataModule::AfterConstruction();
    UpdateSetings();
}

void TReportDM::UpdateSetings() {
    // Each setting is stored as soon as its answer arrives, so if the second request fails, the
    // first keeps its new value.
    FAutoMoveFields = GetRepParamsValue(cCommonForm, "REPORT_AUTO_MOVE_FIELDS") == "1";
    FKbkRefMode = GetRepParamsValue(cCommonForm, "REPORT_KBK_REFERENCE_MODE") == "1";
}

TReportDM* getReportDM() {
    if (!ReportDM) ReportDM = vcl::Create<TReportDM>(vcl::Application);
    return ReportDM;
}

void AddRepFields(const String& ReportName, const xml::TXMLElement& Element) {
    TReportDM& dm = *getReportDM();
    ril::TNDataStore& store = *dm.RepFields;
    if (!store.Active()) store.Open();
    ril::TNDataSet& fields = *dm.cds_RepFields;
    if (!fields.Active()) fields.Open();
    // One row with this name is enough to skip the whole Element, so changed captions aren't
    // merged in.
    if (fields.Locate("REPORT_NAME", rtl::Variant(ReportName), {})) return;
    const rtl::Integer reportName = store.FieldIndexByName("REPORT_NAME");
    for (const xml::TXMLElement& row : Element.ChildElements("ROW")) {
        // Starts with Null in every field, so those without an attribute stay Null; attributes
        // matching no field are skipped.
        ril::TNRowItems items(static_cast<std::size_t>(store.FieldCount()), rtl::Null());
        for (const xml::TXMLAttribute& attribute : row.Attributes()) {
            const rtl::Integer index = store.GetFieldIndex(attribute.Name);
            if (index >= 0) items[static_cast<std::size_t>(index)] = rtl::Variant(attribute.Value);
        }
        rtl::Variant& name = items[static_cast<std::size_t>(reportName)];
        if (name.IsNull() || rtl::VarToStr(name).empty()) name = rtl::Variant(ReportName);
        store.AddRow(items);
    }
}

String GetRepParamsValue(const String& FormName, const String& ParamName) {
    const xml::TXMLDocument doc;
    const xml::TXMLElement request = doc.AppendChild(doc.CreateElement("REPSYSCONFIG"));
    request.SetAttribute("action", "get_param_value");
    request.SetAttribute("FORM_NAME", FormName);
    request.SetAttribute("PARAM_NAME", ParamName);
    const xml::TXMLDocument answer = ril::TServintf::ParseResult(ril::Servintf->ExecXML(request));
    const xml::TXMLElement value = answer.DocumentElement().FirstElementByTagName("PARAM_VALUE");
    return value.IsNull() ? String() : value.GetAttribute("VALUE");
}

bool getAutoMoveFields() {
    return getReportDM()->AutoMoveFields();
}

bool getKbkRefMode() {
    return getReportDM()->KbkRefMode();
}

void NotifyEvent(const String& FormName, const xml::TXMLElement& /*Element*/) {
    // Without a module there is nothing to refresh, as creating one reads both settings anyway.
    if (ReportDM && FormName == cCommonForm) ReportDM->UpdateSetings();
}

}  // namespace mub2
