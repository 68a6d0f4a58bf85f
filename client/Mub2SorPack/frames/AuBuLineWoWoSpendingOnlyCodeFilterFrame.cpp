#include "Mub2SorPack/frames/AuBuLineWoWoSpendingOnlyCodeFilterFrame.h"

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"

namespace mub2 {

namespace {

constexpr const char* cLeadingSignError = "Ошибка ввода [%s]: код не может начинаться с (-) или (!)";

// Removes the entry Name from the list; "-" when its value began with it, else empty.
String TakeExclusion(rtl::TStrings& List, const String& Name) {
    const Integer index = List.IndexOfName(Name);
    if (index < 0) return String();
    const String sign = rtl::StartsStr("-", List.ValueFromIndex(index)) ? "-" : "";
    List.Delete(index);
    return sign;
}

// The typed codes of the edit as filter values, each one a valid group code of the edit's code type.
String CodeValues(const sor::TReferenceEdit& Edit) {
    const String values = TCustomFilterFrame::NormFilterValues(Edit.Text());
    const String mask = GetCodeMask(Edit.RefName());
    rtl::TStringList items;
    items.SetCommaText(values);
    for (Integer i = 0; i < items.Count(); ++i) {
        if (rtl::StartsStr("-", items[i]) || rtl::StartsStr("!", items[i]))
            throw ValidateGroupCodeException(rtl::Format(cLeadingSignError, items[i]));
        ValidateGroupCode(mask, items[i], true);
    }
    return values;
}

}  // namespace

void Tfr_AuBuLineWoWoSpendingOnlyCodeFilter::ReadResource() {
    Tfr_AuBuLineWoWoSpendingOnlyCodeFilter_Resource(*this);
}

String Tfr_AuBuLineWoWoSpendingOnlyCodeFilter::GetFilterParams(rtl::TStrings* aList) {
    rtl::TStringList own;
    rtl::TStrings& list = aList ? *aList : own;
    list.SetCommaText(Tfr_AuBuLineWoWoSpendingFilter::GetFilterParams(aList));
    const String industrySign = TakeExclusion(list, "INDUSTRYCODE_ID_LIST");
    const String grantSign = TakeExclusion(list, "GRANTINVESTMENT_ID_LIST");
    list.Add("INDUSTRYCODE_CODE_LIST=" + industrySign + CodeValues(*cmb_IndustryCode));
    list.Add("GRANTINVESTMENT_CODE_LIST=" + grantSign + CodeValues(*cmb_GrantInvestment));
    return list.CommaText();
}

}  // namespace mub2
