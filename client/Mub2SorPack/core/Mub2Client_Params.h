// Mub2Client_Params: the package's per-user client settings and its keyboard shortcuts.
//
// TMub2ClientParams extends the base package's client parameters (sor::TClientParams) with the
// package's own; like the base's, every value lives in the settings store under the base's section
// "ClientParams", each under its registry name, and every getter answers the current value (the one
// read on every formatted code, DisplayDotInCodes, is kept at hand and taken again whenever it is set
// or loaded), every setter stores it and tells the name's listeners at once.
//
//   property                                   registry name                              type      default
//   BudgetEditorLog                            BudgetEditorLog                            Boolean   true
//   DisplayDotInCodes                          DisplayDotInCodes                          Boolean   true
//   ExchangeINIFiles                           ExchINI                                    list      empty
//   UFKExportFolder                            UFKExportFolder                            text      empty
//   UFKImportFolder                            UFKImportFolder                            text      empty
//   UFKBackupFolder                            UFKBackupFolder                            text      empty
//   ImportCreditFolder                         ImportCreditFolder                         text      empty
//   ImportLog                                  ImportLog                                  Boolean   false
//   NullReceiverAsIncomeForSplitting           NullReceiverAsIncomeForSplitting           Boolean   true
//   BaseBackpayCurrentColor                    BaseBackpayCurrentColor                    colour    0
//   PercentBackpayCurrentColor                 PercentBackpayCurrentColor                 colour    0
//   BaseBackpayWarningColor                    BaseBackpayWarningColor                    colour    0
//   PercentBackpayWarningColor                 PercentBackpayWarningColor                 colour    0
//   LoanDocBackPayWarning                      LoanDocBackPayWarning                      byte      0
//   GuaranteeObligationFinishDateWarning       GuaranteeObligationFinishDateWarning       byte      15
//   GuaranteeObligationFinishDateWarningColor  GuaranteeObligationFinishDateWarningColor  colour    0
//
// ExchangeINIFiles is a name=value list kept as the list's delimited text. The two byte values
// take 0 .. 255; a setter given another value raises rtl::EConvertError and stores nothing.
//
// TMub2ShortCuts adds two shortcuts to the base's; they live in the same client-parameter store:
//
//   shortcut          stored as             default
//   DocShowBudgRef    shcDocShowBudgRef     F7 (118)
//   DocShowBudgInfo   shcDocShowBudgInfo    F5 (116)
//
// InitClientParams (called by the host at start, before any cached data module finishes loading)
// makes one object of each class, loads the parameters and installs the two in place of the base
// package's globals sor::ClientParams and sor::ShortCuts (which own them from then on). A second
// call makes and installs new objects again (the globals free the ones before, with their
// listeners). It applies the base parameters GridSelectedRowTextColor and GridSelectedRowBkColor
// (the selected rows of every grid, ril::SetGridSelectedRowColor) and GridInplaceSearchTimeOut (the
// grids' in-place search, in seconds) and adds the three listeners on ClientParams that keep them
// applied.
//
// The globals Mub2ClientParams and Mub2ShortCuts name the installed objects; they are empty until
// InitClientParams runs and become empty again when the object they name is freed (by installing
// another one in the base's global). Readers that may run before InitClientParams (code formatting)
// use the defaults then: CurrentDisplayDotInCodes().
//
// The unit's finalisation (Mub2Client_Params_Finalize, run by the package's unloading) removes the
// three listeners from ClientParams when the object they were added to is still installed; it frees
// nothing.
#pragma once

#include "mub_lib_rt/StringValueList.h"
#include "sorpack/ClientParams.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;
using vcl::TColor;
using vcl::TShortCut;

// The defaults that readers fall back on while no client parameters are installed.
inline constexpr bool cDefDisplayDotInCodes = true;

class TMub2ClientParams : public sor::TClientParams {
public:
    TMub2ClientParams();
    ~TMub2ClientParams() override;

    // The base's defaults, then the package's in the order of the table above, then the two
    // shortcut defaults.
    void SetDefault() override;

    bool BudgetEditorLog() const { return ReadBoolean("BudgetEditorLog"); }
    void SetBudgetEditorLog(bool Value) { SetParam("BudgetEditorLog", Value); }
    // Read on every formatted code: kept at hand, taken again whenever the value is set or loaded.
    bool DisplayDotInCodes() const;
    void SetDisplayDotInCodes(bool Value);

    // The list read again from the stored text; the object is the params' own (FINIFiles): the
    // caller does not free it, and the next read refills it.
    qv::TStringValueList* ExchangeINIFiles();
    // Stores the list's delimited text.
    void SetExchangeINIFiles(const rtl::TStrings& Value);

    String UFKExportFolder() const { return ReadString("UFKExportFolder"); }
    void SetUFKExportFolder(const String& Value) { SetParam("UFKExportFolder", Value); }
    String UFKImportFolder() const { return ReadString("UFKImportFolder"); }
    void SetUFKImportFolder(const String& Value) { SetParam("UFKImportFolder", Value); }
    String UFKBackupFolder() const { return ReadString("UFKBackupFolder"); }
    void SetUFKBackupFolder(const String& Value) { SetParam("UFKBackupFolder", Value); }
    String ImportCreditFolder() const { return ReadString("ImportCreditFolder"); }
    void SetImportCreditFolder(const String& Value) { SetParam("ImportCreditFolder", Value); }
    bool ImportLog() const { return ReadBoolean("ImportLog"); }
    void SetImportLog(bool Value) { SetParam("ImportLog", Value); }
    bool NullReceiverAsIncomeForSplitting() const { return ReadBoolean("NullReceiverAsIncomeForSplitting"); }
    void SetNullReceiverAsIncomeForSplitting(bool Value) {
        SetParam("NullReceiverAsIncomeForSplitting", Value);
    }

    TColor BaseBackpayCurrentColor() const { return ReadInteger("BaseBackpayCurrentColor"); }
    void SetBaseBackpayCurrentColor(TColor Value) { SetParam("BaseBackpayCurrentColor", Value); }
    TColor PercentBackpayCurrentColor() const { return ReadInteger("PercentBackpayCurrentColor"); }
    void SetPercentBackpayCurrentColor(TColor Value) { SetParam("PercentBackpayCurrentColor", Value); }
    TColor BaseBackpayWarningColor() const { return ReadInteger("BaseBackpayWarningColor"); }
    void SetBaseBackpayWarningColor(TColor Value) { SetParam("BaseBackpayWarningColor", Value); }
    TColor PercentBackpayWarningColor() const { return ReadInteger("PercentBackpayWarningColor"); }
    void SetPercentBackpayWarningColor(TColor Value) { SetParam("PercentBackpayWarningColor", Value); }

    Integer LoanDocBackPayWarning() const { return ReadInteger("LoanDocBackPayWarning"); }
    void SetLoanDocBackPayWarning(Integer Value) { SetByte("LoanDocBackPayWarning", Value); }
    Integer GuaranteeObligationFinishDateWarning() const {
        return ReadInteger("GuaranteeObligationFinishDateWarning");
    }
    void SetGuaranteeObligationFinishDateWarning(Integer Value) {
        SetByte("GuaranteeObligationFinishDateWarning", Value);
    }
    TColor GuaranteeObligationFinishDateWarningColor() const {
        return ReadInteger("GuaranteeObligationFinishDateWarningColor");
    }
    void SetGuaranteeObligationFinishDateWarningColor(TColor Value) {
        SetParam("GuaranteeObligationFinishDateWarningColor", Value);
    }

private:
    // Stores a byte value; rtl::EConvertError outside 0 .. 255.
    void SetByte(const String& Name, Integer Value);
    // Takes DisplayDotInCodes again when it is set or loaded.
    void ValueChanged(const String& Name) override;

    qv::TStringValueList FINIFiles;
    // DisplayDotInCodes as last set or loaded; read by name while not known (before the first
    // value, or while the value reads as no Boolean).
    bool FDisplayDotInCodes = cDefDisplayDotInCodes;
    bool FDisplayDotKnown = false;
};

class TMub2ShortCuts : public sor::TShortCuts {
public:
    TMub2ShortCuts() = default;
    ~TMub2ShortCuts() override;

    TShortCut DocShowBudgRef() const { return Get("shcDocShowBudgRef"); }
    void SetDocShowBudgRef(TShortCut Value) { Set("shcDocShowBudgRef", Value); }
    TShortCut DocShowBudgInfo() const { return Get("shcDocShowBudgInfo"); }
    void SetDocShowBudgInfo(TShortCut Value) { Set("shcDocShowBudgInfo", Value); }
};

// The installed objects (owned by sor::ClientParams and sor::ShortCuts); nullptr until
// InitClientParams runs, and again once the object is freed.
extern TMub2ClientParams* Mub2ClientParams;
extern TMub2ShortCuts* Mub2ShortCuts;

// Installs the package's client parameters and shortcuts (see above).
void InitClientParams();

// DisplayDotInCodes of Mub2ClientParams, or its default while none is installed.
bool CurrentDisplayDotInCodes();

// The unit's finalisation: removes InitClientParams' listeners (see above).
void Mub2Client_Params_Finalize();

}  // namespace mub2
