#include "sorpack/StdFrame.h"

#include <algorithm>
#include <exception>

namespace sor {

TStdFrame::TStdFrame(vcl::TComponent* AOwner) : vcl::TFrame(AOwner) {}

TStdFrame::~TStdFrame() {
    try {
        ReleaseProducers();
    } catch (...) {
        // A host object that fails to take the sink back cannot be helped from a destructor.
    }
}

bool TStdFrame::GetReadOnly() {
    return FReadOnly;
}

void TStdFrame::SetReadOnly(bool Value) {
    FReadOnly = Value;
}

void TStdFrame::NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                            const rtl::Variant& Param, rtl::Word& Result) {
    (void)Param;
    (void)Result;
    if (EventCode == hostapi::neClosing && Sender) UnRegisterProducer(Sender);
}

void TStdFrame::RegisterProducer(const hostapi::IClientObjectPtr& Producer) {
    if (!Producer) return;
    for (const auto& p : FProducers) {
        if (hostapi::SameObject(p.lock(), Producer)) return;
    }
    FProducers.emplace_back(Producer);
}

void TStdFrame::UnRegisterProducer(const hostapi::IClientObjectPtr& Producer) {
    std::erase_if(FProducers, [&](const std::weak_ptr<hostapi::IClientObject>& p) {
        auto live = p.lock();
        return !live || hostapi::SameObject(live, Producer);
    });
}

std::vector<hostapi::IClientObjectPtr> TStdFrame::Producers() const {
    std::vector<hostapi::IClientObjectPtr> result;
    for (const auto& p : FProducers) {
        if (auto live = p.lock()) result.push_back(std::move(live));
    }
    return result;
}

void TStdFrame::BeforeDestruction() {
    vcl::TFrame::BeforeDestruction();
    ReleaseProducers();
}

void TStdFrame::ReleaseProducers() {
    // Taking the sink away makes a reference unregister itself, which changes the list: work on a
    // copy and drop the list first.
    // Every reference is released even when one of them fails; the first failure passes on.
    std::vector<std::weak_ptr<hostapi::IClientObject>> producers;
    producers.swap(FProducers);
    std::exception_ptr failure;
    for (const auto& p : producers) {
        auto reference = hostapi::Supports<hostapi::IReference>(p.lock());
        if (!reference) continue;
        try {
            reference->SetNotifySink(nullptr);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace sor
