// The component resource of Tfr_OrgEditUFKMultiKPPGisGmp.
#include "Mub2SorPack/frames/OrgEditUFKFrameMultiKPPGisGmp.h"

namespace mub2 {

void Tfr_OrgEditUFKMultiKPPGisGmp_Resource(Tfr_OrgEditUFKMultiKPPGisGmp& Self) {
    Tfr_OrgEditUFKMultiKPP_Resource(Self);
    Self.cmb_Account->SetRefOnly(true);
}

}  // namespace mub2
