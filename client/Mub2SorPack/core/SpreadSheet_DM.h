// SpreadSheet_DM: the spreadsheet module, a cached module that only declares its stores: the
// function controls (FunctionControl, provider FUNCTIONCONTROL) and functions (SSFunction, provider
// SSFUNCTION) of the host's spreadsheets, each read through a read-only data set indexed on NAME
// (cdsFunctionControl, cdsSSFunction) with a persistent field per store field, named after the data
// set and the field (cdsSSFunctionSS_CLIENTOBJECTNAME). The module has no code of its own.
#pragma once

#include "rilpack/NDataSet.h"
#include "sorpack/StdCachedDM.h"

namespace mub2 {

class TSpreadSheetDM : public sor::TStdCachedDM {
public:
    explicit TSpreadSheetDM(vcl::TComponent* AOwner);
    ~TSpreadSheetDM() override;

    ril::TNDataStore* FunctionControl = nullptr;
    ril::TNDataStore* SSFunction = nullptr;
    ril::TNDataSet* cdsFunctionControl = nullptr;
    ril::TNDataSet* cdsSSFunction = nullptr;

protected:
    void ReadResource() override;
};

void TSpreadSheetDM_Resource(TSpreadSheetDM& Self);

extern TSpreadSheetDM* SpreadSheetDM;

}  // namespace mub2
