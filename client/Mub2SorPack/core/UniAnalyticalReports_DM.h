// UniAnalyticalReports_DM: the bridge from report command files to the host's report processor.
//
// The host writes a command for the unified analytical reports into a file of the user's private
// temporary folder (ril::PrivateTempFolder: never a folder other users share), named
// "qor/UniAnalyticalReports.MUBAnalyticalReports." + the command kind + "." + the decimal id of the
// current budget of sor::SysDM; the kinds are "RefreshReport" and "SaveTemplate". The module only
// reads and deletes these files.
//
// The timer tmrFileScan (200 ms, enabled from creation; ticked by the host's message loop, the vcl
// timer service) scans for them once Init has handed the module its client object. A tick disables
// the timer, looks for the RefreshReport file and then the SaveTemplate file of the current budget,
// and enables the timer again, also when a step fails. For each file there:
//   - the report processor is found or made first (GetProcessor). When there is none the file stays
//     for a later tick, and the user is told once (an error message) until a processor is found;
//   - the command is read (GetCommand) and the file deleted; a non-empty command goes to the
//     processor's command operation: the kind as the operation, the command text, an empty text and
//     the command text as its data. An error of the processor passes out of the tick; the file is
//     gone by then. An empty command is deleted and handed to no one.
//
// Only a regular file that the process's user owns is read, never through a link (the file itself,
// or its folder "qor", being a link refuses it), and a file of another budget is never looked at.
// Its bytes are text: UTF-8 when they are valid UTF-8 (a byte-order mark dropped), Windows-1251
// otherwise (rtl::DecodeText); surrounding blanks and line breaks are trimmed. A file that cannot be
// read is tried 101 times, 100 ms apart (rtl::Sleep), and then left for a later tick.
//
// FObj, the host's client object, is held without keeping it alive: an object that has gone counts
// as none.
#pragma once

#include <memory>

#include "hostapi/HostIntf.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace mub2 {

using rtl::String;

class TUniAnalyticalReportsDM : public vcl::TDataModule {
public:
    explicit TUniAnalyticalReportsDM(vcl::TComponent* AOwner);
    ~TUniAnalyticalReportsDM() override;

    vcl::TTimer* tmrFileScan = nullptr;

    // Hands the module the host's client object that owns the report processor.
    virtual void Init(const hostapi::IClientObjectPtr& Obj);
    hostapi::IClientObjectPtr GetObj() const { return FObj.lock(); }
    // The child "UNIANALYTICALREPPROCESSOR" of the client object; else one made of that class, name
    // and empty parameters under the client object by its local kernel, or by the client object
    // itself when it is a kernel; none without a client object or a kernel to make it.
    hostapi::IClientObjectPtr GetProcessor();
    // The command text of the file, which is then deleted; empty when there is no such file, when it
    // is refused (see above) or cannot be read.
    String GetCommand(const String& FileName);
    // The file of the command kind for the current budget.
    static String CommandFileName(const String& Kind);
    void tmrFileScanTimer(rtl::TObject* Sender);

protected:
    void ReadResource() override;
    // One attempt to read the whole file: false when it fails (the file is tried again).
    virtual bool ReadCommandFile(int Descriptor, std::string& Bytes);

private:
    void Scan(const String& Kind);

    std::weak_ptr<hostapi::IClientObject> FObj;
    bool FMissingProcessorReported = false;
};

void TUniAnalyticalReportsDM_Resource(TUniAnalyticalReportsDM& Self);

extern TUniAnalyticalReportsDM* UniAnalyticalReportsDM;

}  // namespace mub2
