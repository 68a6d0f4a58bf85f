#include "Mub2SorPack/core/Mub2Client_Params.h"

#include <memory>

#include "ehlib/GridsEh.h"
#include "rilpack/GridColors.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace mub2 {

TMub2ClientParams* Mub2ClientParams = nullptr;
TMub2ShortCuts* Mub2ShortCuts = nullptr;

namespace {

// The name of the value read on every formatted code (kept at hand, see ValueChanged).
const String& DisplayDotInCodesName() {
    static const String name = "DisplayDotInCodes";
    return name;
}

// The listeners InitClientParams added, and the object they were added to.
struct TInstalledListeners {
    sor::TClientParams* Params = nullptr;
    Integer TimeOut = 0;
    Integer TextColor = 0;
    Integer BkColor = 0;
};
TInstalledListeners FInstalled;

// The selected rows of every grid in the colours of the client parameters.
void ApplyGridSelectedRowColor() {
    const sor::TClientParams& params = *sor::ClientParams;
    ril::SetGridSelectedRowColor(vcl::clNone, vcl::clNone, params.GridSelectedRowTextColor(),
                                 params.GridSelectedRowBkColor());
}

// The grids' in-place search time-out: the parameter is in seconds, the grid library counts in ms.
void ApplyInplaceSearchTimeOut() {
    ehlib::DBGridEhInplaceSearchTimeout = sor::ClientParams->GridInplaceSearchTimeOut() * 1000;
}

}  // namespace

// ---- TMub2ClientParams ----

TMub2ClientParams::TMub2ClientParams() = default;

TMub2ClientParams::~TMub2ClientParams() {
    if (Mub2ClientParams == this) Mub2ClientParams = nullptr;
    if (FInstalled.Params == this) FInstalled = {};
}

void TMub2ClientParams::SetDefault() {
    sor::TClientParams::SetDefault();
    SetParam("BudgetEditorLog", true);
    SetParam(DisplayDotInCodesName(), cDefDisplayDotInCodes);
    SetParam("ExchINI", String());
    SetParam("UFKExportFolder", String());
    SetParam("UFKImportFolder", String());
    SetParam("UFKBackupFolder", String());
    SetParam("ImportCreditFolder", String());
    SetParam("ImportLog", false);
    SetParam("NullReceiverAsIncomeForSplitting", true);
    SetParam("BaseBackpayCurrentColor", TColor(0));
    SetParam("PercentBackpayCurrentColor", TColor(0));
    SetParam("BaseBackpayWarningColor", TColor(0));
    SetParam("PercentBackpayWarningColor", TColor(0));
    SetByte("LoanDocBackPayWarning", 0);
    SetByte("GuaranteeObligationFinishDateWarning", 15);
    SetParam("GuaranteeObligationFinishDateWarningColor", TColor(0));
    SetParam("shcDocShowBudgRef", Integer(vcl::ShortCut(vcl::VK_F1 + 6, {})));
    SetParam("shcDocShowBudgInfo", Integer(vcl::ShortCut(vcl::VK_F1 + 4, {})));
}

bool TMub2ClientParams::DisplayDotInCodes() const {
    return FDisplayDotKnown ? FDisplayDotInCodes : ReadBoolean(DisplayDotInCodesName());
}

void TMub2ClientParams::ValueChanged(const String& Name) {
    sor::TClientParams::ValueChanged(Name);
    if (!rtl::SameText(Name, DisplayDotInCodesName())) return;
    // A value that reads as no Boolean is left to the getter, which then raises as any reader.
    FDisplayDotKnown = false;
    try {
        FDisplayDotInCodes = ReadBoolean(DisplayDotInCodesName());
        FDisplayDotKnown = true;
    } catch (const rtl::Exception&) {
    }
}

void TMub2ClientParams::SetDisplayDotInCodes(bool Value) {
    SetParam(DisplayDotInCodesName(), Value);
}

qv::TStringValueList* TMub2ClientParams::ExchangeINIFiles() {
    FINIFiles.SetDelimitedText(ReadString("ExchINI"));
    return &FINIFiles;
}

void TMub2ClientParams::SetExchangeINIFiles(const rtl::TStrings& Value) {
    SetParam("ExchINI", Value.DelimitedText());
}

void TMub2ClientParams::SetByte(const String& Name, Integer Value) {
    if (Value < 0 || Value > 255)
        throw rtl::EConvertError("Значение параметра " + Name +
                                 " должно быть от 0 до 255: " + rtl::IntToStr(Value));
    SetParam(Name, Value);
}

// ---- TMub2ShortCuts ----

TMub2ShortCuts::~TMub2ShortCuts() {
    if (Mub2ShortCuts == this) Mub2ShortCuts = nullptr;
}

// ---- Unit routines ----

bool CurrentDisplayDotInCodes() {
    return Mub2ClientParams ? Mub2ClientParams->DisplayDotInCodes() : cDefDisplayDotInCodes;
}

void InitClientParams() {
    auto params = std::make_unique<TMub2ClientParams>();
    params->Load();
    auto shortCuts = std::make_unique<TMub2ShortCuts>();

    TMub2ClientParams* installed = params.get();
    FInstalled = {};  // the listeners of the object before go away with it
    sor::ClientParams = std::move(params);
    Mub2ClientParams = installed;
    TMub2ShortCuts* installedShortCuts = shortCuts.get();
    sor::ShortCuts = std::move(shortCuts);
    Mub2ShortCuts = installedShortCuts;

    // The grids follow two settings of the base parameters, now and whenever they change.
    ApplyGridSelectedRowColor();
    ApplyInplaceSearchTimeOut();
    FInstalled.Params = installed;
    FInstalled.TimeOut = installed->AddListener(
        "GridInplaceSearchTimeOut", [](ril::TParams*, const String&) { ApplyInplaceSearchTimeOut(); });
    FInstalled.TextColor = installed->AddListener(
        "GridSelectedRowTextColor", [](ril::TParams*, const String&) { ApplyGridSelectedRowColor(); });
    FInstalled.BkColor = installed->AddListener(
        "GridSelectedRowBkColor", [](ril::TParams*, const String&) { ApplyGridSelectedRowColor(); });
}

void Mub2Client_Params_Finalize() {
    const TInstalledListeners listeners = FInstalled;
    FInstalled = {};
    sor::TClientParams* params = sor::ClientParams.get();
    if (!params || params != listeners.Params) return;
    params->RemoveListener("GridInplaceSearchTimeOut", listeners.TimeOut);
    params->RemoveListener("GridSelectedRowTextColor", listeners.TextColor);
    params->RemoveListener("GridSelectedRowBkColor", listeners.BkColor);
}

}  // namespace mub2
