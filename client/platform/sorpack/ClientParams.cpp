/*
 * Fills in the defaults of the client's parameters and shortcuts and turns stored variants into
 * typed values. TShortCuts keeps no values of its own: each call goes through the global
 * ClientParams, so installing another object there changes what the shortcuts read.
 */
#include "sorpack/ClientParams.h"

#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace sor {

std::unique_ptr<TClientParams> ClientParams;
std::unique_ptr<TShortCuts> ShortCuts;

TClientParams::TClientParams() : ril::TParams("ClientParams") {}

void TClientParams::SetDefault() {
    ril::TParams::SetDefault();
    SetParam("GridSelectedRowTextColor", vcl::clHighlightText);
    SetParam("GridSelectedRowBkColor", vcl::clHighlight);
    SetParam("GridInplaceSearchTimeOut", 2);
    SetParam("FooterColor", vcl::clWindow);
    SetParam("FooterFontColor", vcl::clWindowText);
    SetParam("FilterPanelColor", vcl::clInfoBk);
    SetParam("shcDocShowXML", vcl::ShortCut('X', {vcl::ssCtrl, vcl::ssShift}));
    SetParam("shcDocAddLine", vcl::ShortCut(vcl::VK_INSERT, {}));
    SetParam("shcDocAddLineCopy", vcl::ShortCut(vcl::VK_INSERT, {vcl::ssCtrl}));
    // Function keys have consecutive codes, so VK_F1 + 3 is F4.
    SetParam("shcListClose", vcl::ShortCut(vcl::VK_F1 + 3, {vcl::ssCtrl}));
    SetParam("shcListRefresh", vcl::ShortCut('R', {vcl::ssCtrl}));
    SetParam("shcListEdit", vcl::ShortCut(vcl::VK_F1 + 3, {}));
}

bool TClientParams::ReadBoolean(const String& Name) const {
    return GetParam(Name).AsBoolean();
}

Integer TClientParams::ReadInteger(const String& Name) const {
    return GetParam(Name).AsInteger();
}

String TClientParams::ReadString(const String& Name) const {
    // VarToStr gives the empty text for Null, where AsString would raise.
    return rtl::VarToStr(GetParam(Name));
}

TShortCut TShortCuts::Get(const String& Name) const {
    if (!ClientParams) return 0;
    const rtl::Variant value = ClientParams->GetParam(Name);
    Integer code = 0;
    try {
        code = value.AsInteger();
    } catch (const rtl::EConvertError&) {
        // Null, unreadable text and numbers too large for Integer end here, as both conversion
        // errors derive from EConvertError.
        return 0;
    }
    // The cast keeps only 16 bits: 65601 would become 65, the plain A key.
    if (code < 0 || code > 0xFFFF) return 0;
    return static_cast<TShortCut>(code);
}

void TShortCuts::Set(const String& Name, TShortCut Value) {
    if (!ClientParams) throw rtl::Exception("Параметры клиента не установлены");
    ClientParams->SetParam(Name, static_cast<Integer>(Value));
}

}  // namespace sor
