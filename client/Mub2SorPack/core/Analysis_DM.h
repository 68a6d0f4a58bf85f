// Analysis_DM: the analysis module, a cached module that only declares its stores: the analysis
// dimensions (Dimension, provider DIMENSION) and functions (Func, provider FUNC), each read through a
// read-only data set (cdsDimension indexed on NAME, cdsFunc on ID) with a persistent field per store
// field, named after the data set and the field (cdsFuncCC_CLIENTOBJECTNAME). The module has no code
// of its own; the host's report forms read its data sets.
#pragma once

#include "rilpack/NDataSet.h"
#include "sorpack/StdCachedDM.h"

namespace mub2 {

class TAnalysisDM : public sor::TStdCachedDM {
public:
    explicit TAnalysisDM(vcl::TComponent* AOwner);
    ~TAnalysisDM() override;

    ril::TNDataStore* Dimension = nullptr;
    ril::TNDataStore* Func = nullptr;
    ril::TNDataSet* cdsDimension = nullptr;
    ril::TNDataSet* cdsFunc = nullptr;

protected:
    void ReadResource() override;
};

void TAnalysisDM_Resource(TAnalysisDM& Self);

extern TAnalysisDM* AnalysisDM;

}  // namespace mub2
