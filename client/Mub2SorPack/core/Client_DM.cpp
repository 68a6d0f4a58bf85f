#include "Mub2SorPack/core/Client_DM.h"

#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

TClientDM* ClientDM = nullptr;

namespace {

using rtl::Variant;

const char* const sNoDefPurposefulGrant = "Нет Кода цели по умолчанию для бюджета ID=";

// The code of a budget's default purposeful grant.
const char* const cDefPurposefulGrantCode = "0";

}  // namespace

TClientDM::TClientDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TClientDM::~TClientDM() {
    if (ClientDM == this) ClientDM = nullptr;
}

void TClientDM::ReadResource() {
    TClientDM_Resource(*this);
}

// ---- Purposeful grants ----

Int64 TClientDM::GetDefPurposefulGrant(Int64 BudgetID) {
    ril::TNDataSet& grants = sor::OpenedDataSet(cds_PurposefulGrant_);
    if (!grants.Locate("CODE;BUDGET_ID",
                       rtl::VarArrayOf({Variant(cDefPurposefulGrantCode), Variant(BudgetID)}), {}))
        throw rtl::Exception(sNoDefPurposefulGrant + rtl::IntToStr(BudgetID));
    return grants.FieldByName("ID")->AsLargeInt();
}

}  // namespace mub2
