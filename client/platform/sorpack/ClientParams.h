// The client's per-user parameters and keyboard shortcuts, and the two globals every reader uses.
//
// TClientParams keeps its values in the settings store under RegRootKeyPath() + "\ClientParams",
// each under its own name (the names below). Load puts every default in place and then overlays
// the stored values (ril::TParams::Load); nothing is written back by loading. Each getter reads the
// current value, each setter stores it and tells the name's listeners at once.
//
//   parameter                  type                 default
//   GridSelectedRowTextColor   colour               clHighlightText
//   GridSelectedRowBkColor     colour               clHighlight
//   GridInplaceSearchTimeOut   integer (seconds)    2
//   FooterColor                colour               clWindow
//   FooterFontColor            colour               clWindowText
//   FilterPanelColor           colour               clInfoBk
//
// Shortcuts (16-bit short-cut codes: the key in the low byte, scShift/scCtrl/scAlt above) live in
// the same store as the other client parameters: SetDefault writes their defaults too, and
// TShortCuts reads and writes them through the installed ClientParams.
//
//   shortcut          stored as            default
//   DocShowXML        shcDocShowXML        Ctrl+Shift+X
//   DocAddLine        shcDocAddLine        Ins
//   DocAddLineCopy    shcDocAddLineCopy    Ctrl+Ins
//   ListClose         shcListClose         Ctrl+F4
//   ListRefresh       shcListRefresh       Ctrl+R
//   ListEdit          shcListEdit          F4
//
// Ownership: the globals own what is installed in them. ClientParams and ShortCuts start empty;
// the host (or the package's start-up) installs objects into them, and installing another object
// frees the one before, together with the listeners registered on it. Whoever registers a listener
// on ClientParams removes it before the listener's own object goes away.
#pragma once

#include <memory>

#include "rilpack/Params.h"
#include "vcl/Component.h"
#include "vcl/Graphics.h"

namespace sor {

using rtl::Integer;
using rtl::String;
using vcl::TColor;
using vcl::TShortCut;

class TClientParams : public ril::TParams {
public:
    TClientParams();

    // The base's defaults, parameters and shortcuts, through SetParam. Descendants call it first.
    void SetDefault() override;

    TColor GridSelectedRowTextColor() const { return ReadInteger("GridSelectedRowTextColor"); }
    void SetGridSelectedRowTextColor(TColor Value) { SetParam("GridSelectedRowTextColor", Value); }
    TColor GridSelectedRowBkColor() const { return ReadInteger("GridSelectedRowBkColor"); }
    void SetGridSelectedRowBkColor(TColor Value) { SetParam("GridSelectedRowBkColor", Value); }
    Integer GridInplaceSearchTimeOut() const { return ReadInteger("GridInplaceSearchTimeOut"); }
    void SetGridInplaceSearchTimeOut(Integer Value) { SetParam("GridInplaceSearchTimeOut", Value); }
    TColor FooterColor() const { return ReadInteger("FooterColor"); }
    void SetFooterColor(TColor Value) { SetParam("FooterColor", Value); }
    TColor FooterFontColor() const { return ReadInteger("FooterFontColor"); }
    void SetFooterFontColor(TColor Value) { SetParam("FooterFontColor", Value); }
    TColor FilterPanelColor() const { return ReadInteger("FilterPanelColor"); }
    void SetFilterPanelColor(TColor Value) { SetParam("FilterPanelColor", Value); }

    // Typed readers of a parameter's current value, for the properties of this class and its
    // descendants: a name without value reads as false, 0 or the empty text; a value of another
    // kind is converted (EVariantTypeCastError when it does not convert).
    bool ReadBoolean(const String& Name) const;
    Integer ReadInteger(const String& Name) const;
    String ReadString(const String& Name) const;
};

class TShortCuts {
public:
    TShortCuts() = default;
    virtual ~TShortCuts() = default;
    TShortCuts(const TShortCuts&) = delete;
    TShortCuts& operator=(const TShortCuts&) = delete;

    TShortCut GetDocShowXML() const { return Get("shcDocShowXML"); }
    void SetDocShowXML(TShortCut Value) { Set("shcDocShowXML", Value); }
    TShortCut DocAddLine() const { return Get("shcDocAddLine"); }
    void SetDocAddLine(TShortCut Value) { Set("shcDocAddLine", Value); }
    TShortCut DocAddLineCopy() const { return Get("shcDocAddLineCopy"); }
    void SetDocAddLineCopy(TShortCut Value) { Set("shcDocAddLineCopy", Value); }
    TShortCut ListClose() const { return Get("shcListClose"); }
    void SetListClose(TShortCut Value) { Set("shcListClose", Value); }
    TShortCut ListRefresh() const { return Get("shcListRefresh"); }
    void SetListRefresh(TShortCut Value) { Set("shcListRefresh", Value); }
    TShortCut ListEdit() const { return Get("shcListEdit"); }
    void SetListEdit(TShortCut Value) { Set("shcListEdit", Value); }

protected:
    // The shortcut stored under Name in the installed ClientParams; 0 (no shortcut) when no client
    // parameters are installed or the name has no value, or the value is no short-cut code.
    TShortCut Get(const String& Name) const;
    // Stores it there; rtl::Exception when no client parameters are installed.
    void Set(const String& Name, TShortCut Value);
};

// What all readers use. Installing (assigning a new object) frees the one installed before.
extern std::unique_ptr<TClientParams> ClientParams;
extern std::unique_ptr<TShortCuts> ShortCuts;

}  // namespace sor
