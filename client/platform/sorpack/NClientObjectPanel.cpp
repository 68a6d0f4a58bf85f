/*
 * Creates the named host object when the panel is loaded and passes on the form that this object
 * offers.
 */
#include "sorpack/NClientObjectPanel.h"

#include "vcl/FormSource.h"
#include "vcl/Forms.h"

namespace sor {

void TNClientObjectPanel::Loaded() {
    vcl::TPanel::Loaded();
    // A repeated Loaded keeps the object already held.
    if (FObject || FClientObjectName.empty() || !hostapi::LocalKernel) return;
    FObject = hostapi::LocalKernel->CreateObject(FClientObjectName, nullptr, Name(), String());
}

vcl::TCustomForm* TNClientObjectPanel::GetForm() const {
    auto* source = dynamic_cast<vcl::IFormSource*>(FObject.get());
    return source ? source->GetForm() : nullptr;
}

}  // namespace sor
