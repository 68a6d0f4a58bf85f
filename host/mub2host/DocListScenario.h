// The host's step of the document list filtered by an estimate: the sample's list of the notices of
// changes of the budget list (TExpNoticeListForm, a TStdDocListWithEstForm over the provider
// EXPNOTICELIST of the sample server), fetched for the summary estimate with and without its
// subordinate estimates, and for an estimate of its own.
#pragma once

#include <iosfwd>

#include "Mub2SorPack/budget_editor/StdDocListWithEst_Form.h"
#include "mub2host/HostSession.h"

namespace mub2host {

// The list: its store fetches EXPNOTICELIST with ESTIMATE_ID and SHOW_CHILD_ESTIMATE.
class TExpNoticeListForm : public mub2::TStdDocListWithEstForm {
public:
    explicit TExpNoticeListForm(vcl::TComponent* AOwner) : mub2::TStdDocListWithEstForm(AOwner) {}

protected:
    void ReadResource() override;
};

void WriteNoticeListStep(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
