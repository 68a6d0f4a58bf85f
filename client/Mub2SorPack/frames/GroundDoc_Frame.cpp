/*
 * Connects the basis document's edits to one data source, after the base frame has been given its
 * client object; the resource creates the components.
 */
#include "Mub2SorPack/frames/GroundDoc_Frame.h"

namespace mub2 {

void Tfr_GroundDoc::ReadResource() {
    Tfr_GroundDoc_Resource(*this);
}

void Tfr_GroundDoc::Init(const hostapi::IClientObjectPtr& AObj, vcl::TDataSource* DataSource) {
    sor::Tfr_Doc::Init(AObj);
    edt_GroundDocKind->SetDataSource(DataSource);
    edt_GroundDocNumber->SetDataSource(DataSource);
    edt_GroundDocDate->SetDataSource(DataSource);
    edt_GroundDocDesc->SetDataSource(DataSource);
}

}  // namespace mub2
