// The component resource of TUniAnalyticalReportsDM: the command-file timer.
#include "Mub2SorPack/core/UniAnalyticalReports_DM.h"

#include "vcl/Builder.h"

namespace mub2 {

void TUniAnalyticalReportsDM_Resource(TUniAnalyticalReportsDM& Self) {
    vcl::TBuilder b(Self);
    b.Create<vcl::TTimer>(&Self, nullptr, "tmrFileScan", &Self.tmrFileScan, [&](vcl::TTimer& t) {
        t.SetInterval(200);
        t.OnTimer = vcl::Method(&Self, &TUniAnalyticalReportsDM::tmrFileScanTimer);
    });
}

}  // namespace mub2
