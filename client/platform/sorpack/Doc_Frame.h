// Tfr_Doc: the base of frames that a document form places on its pages: the frame is bound to the
// form's client object by Init and holds it without a reference (GetObj is none before Init and once
// the object has gone).
#pragma once

#include <memory>

#include "hostapi/HostIntf.h"
#include "sorpack/StdFrame.h"

namespace sor {

class Tfr_Doc : public TStdFrame {
public:
    explicit Tfr_Doc(vcl::TComponent* AOwner) : TStdFrame(AOwner) {}

    void Init(const hostapi::IClientObjectPtr& AObj) { FObj = AObj; }
    hostapi::IClientObjectPtr GetObj() const { return FObj.lock(); }

private:
    std::weak_ptr<hostapi::IClientObject> FObj;
};

}  // namespace sor
