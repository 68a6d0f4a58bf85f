// The host's line editor: the client object that, in the desktop host, holds the window in which a
// user edits one budget line and answers the budget-line editor with the line as XML. Headless, the
// line is the one a script gives (mub2host editor --set): the object carries its name (the editor's
// object name with "_Edit_" and the row id) and the answered line, and answers by calling the
// editor's NotifyEvent with event code 0, as the host hands an object's answer to its caller's form.
#pragma once

#include "hostapi/HostIntf.h"

namespace mub2host {

using rtl::String;

class THostLineEditor : public hostapi::IClientObject {
public:
    THostLineEditor(String Name, String XML) : FName(std::move(Name)), FXML(std::move(XML)) {}

    String GetName() override { return FName; }
    hostapi::IClientObjectPtr GetParent() override { return nullptr; }
    rtl::Currency GetID() override { return rtl::Currency(); }
    String GetTextProperty(const String&) override { return String(); }
    String GetXMLData() override { return FXML; }
    void SetXMLData(const String& XML) override { FXML = XML; }
    void Show() override {}
    void SetCaller(const hostapi::IClientObjectPtr&) override {}
    void Notify(const hostapi::IClientObjectPtr&, hostapi::TOleEnum, const String&,
                rtl::Word& Result) override {
        Result = 0;
    }
    hostapi::IClientObjectPtr FindChild(const String&) override { return nullptr; }
    void ReleaseChild(const String&, rtl::Integer) override {}
    hostapi::ILocalKernelPtr GetLocalKernel() override { return nullptr; }
    rtl::Variant ExecCommand(const String&, const String&, const String&, rtl::Variant&) override {
        return rtl::Variant();
    }

    // The user confirmed the line: the answer goes to the form.
    void Answer(hostapi::INotifyHandler& Form) {
        bool processed = false;
        Form.NotifyEvent(shared_from_this(), 0, rtl::Variant(FXML), processed);
    }

private:
    String FName;
    String FXML;
};

}  // namespace mub2host
