// The organisation module: organisations, their accounts, banks, budgets, appointments and
// filials, cached, and the questions the client asks about an organisation account.
//
// Stores of the module's resource, declared (and created) in this order, each with the 64-bit ID
// and VERSION (always fetched), the header RECORD_COUNT, all rows in one fetch, index fields ID and
// an index on ID; L a 64-bit integer, S n a text of at most n characters, D a date-time:
//
//   store        provider       fields besides ID and VERSION
//   Org          "ORG"          TERRITORY_ID L, NAME S 50, CAPTION S 255, DESCRIPTION S 2000,
//                               TAXCODE S 20, KPP S 20, OKPO S 20, OKONH S 20, PROP_FORM S 200,
//                               LAW_ADDRESS S 300, POSTAL_ADDRESS S, OPEN_DATE D, CLOSE_DATE D,
//                               PRIMARY_ID L, ROLEMASK L, INSPECTOR_ID L, IS_LOCAL L, PIN L,
//                               KADM_CODE S 15, OKOPF S 20, MANAGER_ID L, OGRN S 13, CERT_ID L,
//                               EMAIL S 2000
//   OrgAccount   "ORGACCOUNT"   ORG_ID L, BANK_ID L, KEEPER_ID L, ASSETKIND_ID L, CURRENCY_NAME S 50,
//                               ACCOUNT_NUMBER S 35, OPEN_DATE D, CLOSE_DATE D, DESCRIPTION S 255,
//                               ORGACCTYPE_ID L, DISTRIBUTIVE_FLAG L, PRIMARY_ID L, FILIAL_ID L,
//                               HAS_PERMISSION L, PPO_ID L, RESTRUCT_DATE D
//   Bank         "BANK"         BIC S 9, CORACCOUNT S 20, BANK_TYPE S 10, CITY_TYPE S 10,
//                               CITY_NAME S 30, DESCRIPTION S 255, IS_ACTIVE L
//   Budget       "BUDGET"       CAPTION S 512, ORG_ID L, EXECUTOR_ID L
//   Appointment  "APPOINTMENT"  CAPTION S 255
//   Filial       "FILIAL"       NAME S 255, CODE S 50
//
// Data sets, one over each store, index fields ID, with a persistent field for every store field
// (named data set + field name: cds_OrgAccount_ORG_ID): cds_Org_, cds_OrgAccount_, cds_Bank_,
// cdsBudget_, cds_Appointment_, cds_Filial_. A descendant's resource adds its own fields to these
// stores and data sets (before they are opened) after calling TStdDM_Resource.
//
// Account questions take an organisation account id. Each one finds the account by locating it in
// cds_OrgAccount_, which moves that data set to the account's row and leaves it there, so that the
// caller can read further columns of the account from its current row. An id of 0 names no account
// (nothing is located); for an id that no account has the cursor stays where it was. Neither raises:
// an account that is not there answers 0, False or the empty text. Organisation and bank texts are
// looked up without moving their data sets.
//
// Account types are the ORGACCTYPE_ID values 0..9; 2 is the bank account. Bank types: {2}. Treasury
// (UFK) accounts: types 3, 5, 8 and 9; of them, 3 and 5 have the treasury edit mask (personal
// accounts, IsAccountWithTypeUFKAccount).
//
// GetAccountMask is the one rule of account masks: a descendant that knows more account kinds
// overrides it, and every caller (this module's own, the frames', a descendant's) reaches the same
// answer through the base.
#pragma once

#include "sorpack/StdCachedDM.h"
#include "vcl/Sets.h"

namespace ril {
class TNDataSet;
}

namespace sor {

enum TAccountType : Integer {
    atNone = 0,
    atType1 = 1,
    atBank = 2,
    atType3 = 3,
    atType4 = 4,
    atType5 = 5,
    atType6 = 6,
    atType7 = 7,
    atType8 = 8,
    atType9 = 9,
};
// A set of account types (the 16 values 0..15 fit).
using TAccountTypes = vcl::TSet<TAccountType>;

class TStdDM : public TStdCachedDM {
public:
    explicit TStdDM(vcl::TComponent* AOwner);
    ~TStdDM() override;

    // Published fields of the resource, stores in declaration order.
    ril::TNDataStore* Org = nullptr;
    ril::TNDataStore* OrgAccount = nullptr;
    ril::TNDataStore* Bank = nullptr;
    ril::TNDataStore* Budget = nullptr;
    ril::TNDataStore* Appointment = nullptr;
    ril::TNDataStore* Filial = nullptr;
    ril::TNDataSet* cds_Org_ = nullptr;
    ril::TNDataSet* cds_OrgAccount_ = nullptr;
    ril::TNDataSet* cds_Bank_ = nullptr;
    ril::TNDataSet* cdsBudget_ = nullptr;
    ril::TNDataSet* cds_Appointment_ = nullptr;
    ril::TNDataSet* cds_Filial_ = nullptr;

    // The account's type (its ORGACCTYPE_ID); atNone for no account or a value outside 0..9.
    TAccountType GetOrgAccountType(Int64 AccountID);
    // An ORGACCTYPE_ID value as an account type: atNone outside 0..9.
    static TAccountType ToAccountType(Int64 Value);
    // The value is an account type (0..9) that the set holds.
    static bool AccountTypeIn(Int64 AccountType, TAccountTypes Types);
    bool IsOrgAccountBankAccount(Int64 AccountID);
    bool IsOrgAccountUfkAccount(Int64 AccountID);
    // ORG_ID of the account; 0 when none.
    Int64 GetOrgFromAccount(Int64 AccountID);
    // BIC of the account's bank (BANK_ID looked up in cds_Bank_); empty when none.
    String GetBICFromOrgAccountID(Int64 AccountID);
    // The account's number as stored; empty when none.
    String GetOrgAccountCaption(Int64 AccountID);
    // Name and code of the account's filial (FILIAL_ID looked up in cds_Filial_); empty when none.
    virtual String GetFilialFromOrgAccountID(Int64 AccountID);
    virtual String GetFilialCodeFromOrgAccountID(Int64 AccountID);

    // The edit mask of an account number of the type: bank types "!>99999\.aaa\.9\.9999\.9999999;0;_",
    // types 3 and 5 "!cc\.cc\.c\.cccccc;0;_", any other type the empty text.
    virtual String GetAccountMask(Int64 AccountType) const;
    static bool IsAccountWithTypeBankAccount(Int64 AccountType);
    // Types 3 and 5: the treasury accounts whose numbers have the treasury edit mask.
    static bool IsAccountWithTypeUFKAccount(Int64 AccountType);

    // DESCRIPTION and CAPTION of the organisation; empty when none.
    String GetOrgDescription(Int64 OrgID);
    String GetOrgCaption(Int64 OrgID);
    // TAXCODE, KPP and KADM_CODE of the organisation, looked up; empty when none.
    String GetOrgTAXCODE(Int64 OrgID);
    String GetOrgKPP(Int64 OrgID);
    String GetOrgKADMD(Int64 OrgID);
    // A field of the bank of that BIC in cds_Bank_ (the first such bank), looked up: its text,
    // empty when there is none or the BIC is empty.
    String GetBankFieldByBIC(const String& BIC, const String& FieldName);

protected:
    void ReadResource() override;
    // Locates the account in cds_OrgAccount_; false for 0 or an id that no account has.
    bool LocateOrgAccount(Int64 AccountID);
    // The current account row's field as text, as 64-bit integer (Null: 0).
    String OrgAccountString(const String& FieldName) const;
    Int64 OrgAccountInt64(const String& FieldName) const;
    // The field of the row of DataSet whose ID is ID, without moving the data set: its value (Null
    // when there is no such row, the data set is closed or ID is 0), its text (empty then).
    static rtl::Variant LookupValue(ril::TNDataSet* DataSet, Int64 ID, const String& FieldName);
    static String LookupText(ril::TNDataSet* DataSet, Int64 ID, const String& FieldName);
};

// The resource of TStdDM: its stores and data sets. Descendants' resources call it first.
void TStdDM_Resource(TStdDM& Self);

// The organisation module of the process; set by the host, not owned.
extern TStdDM* StdDM;

}  // namespace sor
