/*
 * Builds the module's stores and data sets from its resource and maintains the global AnalysisDM
 * pointer.
 */
#include "Mub2SorPack/core/Analysis_DM.h"

namespace mub2 {

TAnalysisDM* AnalysisDM = nullptr;

TAnalysisDM::TAnalysisDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TAnalysisDM::~TAnalysisDM() {
    // Another instance's registration is left intact.
    if (AnalysisDM == this) AnalysisDM = nullptr;
}

void TAnalysisDM::ReadResource() {
    TAnalysisDM_Resource(*this);
}

}  // namespace mub2
