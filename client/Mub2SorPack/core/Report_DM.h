// Report_DM: the report module: per-report field captions and two common report settings read from
// the server's report configuration.
//
// TReportDM holds the local store RepFields (no provider: filled by AddRepFields; fields NAME and
// REPORT_NAME of 100 characters and CAPTION of 60, index fields REPORT_NAME;NAME, header
// RECORD_COUNT) with the data set cds_RepFields over it, and the two settings: AutoMoveFields
// (REPORT_AUTO_MOVE_FIELDS is "1") and KbkRefMode (REPORT_KBK_REFERENCE_MODE is "1"), both of the
// report form "REPCONF_COMMON". Creating the module asks the server for both settings
// (UpdateSetings); an error of that frees the module and passes to the creator.
//
// One shared instance, ReportDM, is made on first use by getReportDM (owned by the application
// object) and lives until the application frees it; a creation that fails leaves ReportDM empty, so
// the next use tries again.
//
// Requests: REPSYSCONFIG with the attributes action "get_param_value", FORM_NAME and PARAM_NAME, in
// this order, built as an XML document so that every value is escaped. The answer's first
// PARAM_VALUE element below its root gives the value in its attribute VALUE; an absent attribute or
// element gives an empty text. An error answer raises ril::ENError.
#pragma once

#include "rilpack/NDataSet.h"
#include "vcl/DBFields.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::String;

class TReportDM : public vcl::TDataModule {
public:
    explicit TReportDM(vcl::TComponent* AOwner);
    ~TReportDM() override;

    ril::TNDataSet* cds_RepFields = nullptr;
    vcl::TWideStringField* cds_RepFieldsNAME = nullptr;
    vcl::TWideStringField* cds_RepFieldsREPORT_NAME = nullptr;
    vcl::TWideStringField* cds_RepFieldsCAPTION = nullptr;
    ril::TNDataStore* RepFields = nullptr;

    // Reads both settings again: two requests, REPORT_AUTO_MOVE_FIELDS then
    // REPORT_KBK_REFERENCE_MODE.
    void UpdateSetings();
    bool AutoMoveFields() const { return FAutoMoveFields; }
    bool KbkRefMode() const { return FKbkRefMode; }

protected:
    void ReadResource() override;
    // The inherited creation, then UpdateSetings.
    void AfterConstruction() override;

private:
    bool FAutoMoveFields = false;
    bool FKbkRefMode = false;
};

void TReportDM_Resource(TReportDM& Self);

extern TReportDM* ReportDM;

// ReportDM, created first when there is none.
TReportDM* getReportDM();
// Adds the ROW children of Element as rows of RepFields (each attribute fills the field of its name;
// a row without a REPORT_NAME of its own takes ReportName), unless RepFields holds a row of
// ReportName already: a report's rows are added once while the module lives.
void AddRepFields(const String& ReportName, const xml::TXMLElement& Element);
// The value of a parameter of the server's report configuration (see above).
String GetRepParamsValue(const String& FormName, const String& ParamName);
bool getAutoMoveFields();
bool getKbkRefMode();
// A report form's settings changed: for "REPCONF_COMMON", while ReportDM exists, the settings are
// read again. Element is not read.
void NotifyEvent(const String& FormName, const xml::TXMLElement& Element);

}  // namespace mub2
