// The component resource of TCustomFilterFrame.
#include "Mub2SorPack/frames/LineFilter_Frame.h"

#include "vcl/Builder.h"

namespace mub2 {

// Sizes the filter frame to 709 by 92 and fills it with one bevel, whose client alignment makes it
// follow later size changes.
void TCustomFilterFrame_Resource(TCustomFilterFrame& Self) {
    vcl::TBuilder b(Self);
    Self.SetWidth(709);
    Self.SetHeight(92);
    b.Create<vcl::TBevel>(&Self, &Self, "Bevel", &Self.Bevel, [](vcl::TBevel& c) {
        c.SetBounds(0, 0, 709, 92);
        c.SetAlign(vcl::alClient);
        c.SetShape(vcl::bsFrame);
    });
}

}  // namespace mub2
