// The base of the client's frames: a frame with a read-only state and the notification sink through
// which host objects (references a frame opens, objects it creates) call the frame back.
//
// Read-only: SetReadOnly stores the state that GetReadOnly answers; the base changes nothing else
// (descendants set their controls and call the base's SetReadOnly, which always stores the state).
//
// Notifications: NotifyEvent is the hook descendants override; the base only forgets a sender that
// tells it is going away (event code 2). A host object that is given the frame as its sink registers
// itself as a producer (RegisterProducer) and unregisters when the sink is taken away or the object
// goes away. The frame holds its producers without a reference.
//
// Destruction: BeforeDestruction is the hook for work a frame must do before it is freed (a save, a
// request); it runs when the frame, or the form that owns it, is freed with Free(), while everything
// is still whole. Descendants override it and call the base's last. The base takes the frame away
// as the sink of every reference still registered as its producer, so that no host object keeps a
// sink that is gone. A frame deleted without Free() does the same in its destructor, where a failing
// host call is passed over (a destructor raises nothing).
#pragma once

#include <memory>
#include <vector>

#include "hostapi/HostIntf.h"
#include "vcl/Forms.h"

namespace sor {

class TStdFrame : public vcl::TFrame, public hostapi::INotifySink {
public:
    explicit TStdFrame(vcl::TComponent* AOwner);
    ~TStdFrame() override;

    virtual bool GetReadOnly();
    virtual void SetReadOnly(bool Value);

    // hostapi::INotifySink
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Param, rtl::Word& Result) override;
    void RegisterProducer(const hostapi::IClientObjectPtr& Producer) override;
    void UnRegisterProducer(const hostapi::IClientObjectPtr& Producer) override;

    // The producers registered and still alive, in the order they registered.
    std::vector<hostapi::IClientObjectPtr> Producers() const;

protected:
    void BeforeDestruction() override;

private:
    // Takes the frame away as the sink of its references; the list is empty afterwards.
    void ReleaseProducers();

    bool FReadOnly = false;
    std::vector<std::weak_ptr<hostapi::IClientObject>> FProducers;
};

}  // namespace sor
