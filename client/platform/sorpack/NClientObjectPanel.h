// TNClientObjectPanel: a panel that shows the form of a host client object inside it.
//
// ClientObjectName names the host object's class. When the panel has been read from its form's
// resource (Loaded), it asks the host's kernel (hostapi::LocalKernel) to create an object of that
// class at the top of the kernel, named after the panel, and embeds the object's form: GetForm
// answers it (nullptr without a name, without a kernel, or when the object has no form; a host
// object offers its form through vcl::IFormSource). The panel holds the object as long as it lives
// and makes no other; the form stays the object's. A kernel that fails the creation raises its
// error out of loading.
#pragma once

#include "hostapi/HostIntf.h"
#include "vcl/ExtCtrls.h"

namespace sor {

using rtl::String;

class TNClientObjectPanel : public vcl::TPanel {
public:
    explicit TNClientObjectPanel(vcl::TComponent* AOwner) : vcl::TPanel(AOwner) {}

    const String& ClientObjectName() const { return FClientObjectName; }
    void SetClientObjectName(const String& Value) { FClientObjectName = Value; }

    vcl::TCustomForm* GetForm() const;
    const hostapi::IClientObjectPtr& ClientObject() const { return FObject; }

protected:
    void Loaded() override;

private:
    String FClientObjectName;
    hostapi::IClientObjectPtr FObject;
};

}  // namespace sor
