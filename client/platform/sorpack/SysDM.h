// The system module: the server's system parameters, the current user's abilities and access
// modes, the users and their domains, and the session values (current budget, fiscal year, working
// date, user) that every part of the client reads through the global SysDM.
//
// Stores of the module's resource (all cached, loaded by the cache manager; every store has the
// 64-bit ID and VERSION, both always fetched, the header RECORD_COUNT, all rows in one fetch):
//
//   store          provider       fields besides ID, VERSION            parameters
//   SysParams      "SYSPARAMS"    NAME text 255, VALUE text (no limit)   none
//   UserAbilities  "USERABILITY"  NAME text 255                          USER_ID (Init: UserID)
//   AccessModes    "ACCESSMODE"   REF_NAME text 255, ACCESS_MODE 64-bit  USER_ID (Init: UserID)
//   Providers      "PROVIDER"     NAME text 255, PARAMS text 255         none
//   Users          "USERS"        NAME text 255, ORG_ID, DOMEN_ID 64-bit none
//   Domens         "DOMEN"        PARENT_ID 64-bit, CAPTION text 255     none
//
// Data set: cds_Users_ over Users (index fields ID; persistent fields cds_Users_ID, cds_Users_VERSION,
// cds_Users_NAME, cds_Users_ORG_ID, cds_Users_DOMEN_ID). A domain without a parent has PARENT_ID 0.
//
// The readers below read the stores' current rows at every call and keep nothing of their own, so
// a reloaded store answers at once. Names (keys, abilities, references, providers) compare exactly.
//
// Session values: the host sets the current budget id, fiscal year, working date and user id (and
// the access-bypass flag) when the user logs in or changes them; the module only keeps them.
// Changing the working date calls the one working-date-change handler with the old and the new
// date; installing a handler replaces the one before.
//
// SysDM is a plain pointer that the host sets to its system module (which it owns); it is nullptr
// until then. A system module that is freed while SysDM names it resets SysDM.
#pragma once

#include <functional>

#include "sorpack/StdCachedDM.h"

namespace ril {
class TNDataSet;
}

namespace sor {

using rtl::TDateTime;

// The working date changed from OldDate to NewDate.
using TCurDateChangeEvent = std::function<void(TDateTime OldDate, TDateTime NewDate)>;

class TSysDM : public TStdCachedDM {
public:
    explicit TSysDM(vcl::TComponent* AOwner);
    ~TSysDM() override;

    // Published fields of the resource.
    ril::TNDataStore* SysParams = nullptr;
    ril::TNDataStore* UserAbilities = nullptr;
    ril::TNDataStore* AccessModes = nullptr;
    ril::TNDataStore* Providers = nullptr;
    ril::TNDataStore* Users = nullptr;
    ril::TNDataStore* Domens = nullptr;
    ril::TNDataSet* cds_Users_ = nullptr;

    // Sets USER_ID of UserAbilities and AccessModes to the current user id.
    void Init(TCacheManager& Manager) override;

    // The text of the system parameter Key: Default when the server has no such parameter, the
    // empty text when it has one with an empty value. Flag is the caller's hint that it wants the
    // server's current value; as every call reads the parameter store's current rows, the flag
    // does not change the answer.
    String GetSysParamValue(const String& Key, bool Flag, const String& Default) const;
    // The current user has the ability (a row of UserAbilities with that NAME).
    bool HasAbility(const String& Name) const;
    // The parameter text the server gives for the provider (PARAMS of its Providers row); empty
    // when it gives none.
    String GetProviderParams(const String& Provider) const;
    // The current user's access mode of the reference: ACCESS_MODE of its AccessModes row, in the
    // server's numbering (the client knows 1, 3 and 4); 0, no mode granted, for a reference the
    // server does not list.
    virtual Integer GetAccessMode(const String& RefName);

    Int64 CurBudgetID() const { return FCurBudgetID; }
    void SetCurBudgetID(Int64 Value) { FCurBudgetID = Value; }
    Integer FinYear() const { return FFinYear; }
    void SetFinYear(Integer Value) { FFinYear = Value; }
    Int64 UserID() const { return FUserID; }
    void SetUserID(Int64 Value) { FUserID = Value; }
    // When set, access checks that a reference's system parameters would limit are bypassed.
    bool AccessBypass() const { return FAccessBypass; }
    void SetAccessBypass(bool Value) { FAccessBypass = Value; }

    TDateTime CurDate() const { return FCurDate; }
    // Stores the date; when it differs from the one before, calls the working-date-change handler
    // with both (an error of the handler passes to the caller; the new date stays).
    void SetCurDate(TDateTime Value);
    // Installs the handler, replacing the one before. Owner names whoever installed it, so that it
    // can take it away again without removing another's (RemoveOnCurDateChange).
    void SetOnCurDateChange(TCurDateChangeEvent Handler, const void* Owner = nullptr);
    // Removes the handler when Owner installed it.
    void RemoveOnCurDateChange(const void* Owner);
    bool HasCurDateChangeHandler() const { return static_cast<bool>(FOnCurDateChange); }

protected:
    void ReadResource() override;

private:
    // The first row of the store whose field equals Value exactly; -1 when none (or the store is
    // not loaded).
    static Integer FindRow(const ril::TNDataStore* Store, const String& Field, const String& Value);

    Int64 FCurBudgetID = 0;
    Integer FFinYear = 0;
    Int64 FUserID = 0;
    bool FAccessBypass = false;
    TDateTime FCurDate = 0;
    TCurDateChangeEvent FOnCurDateChange;
    const void* FOnCurDateChangeOwner = nullptr;
};

// The resource of TSysDM: its stores and data set. Descendants' resources call it first.
void TSysDM_Resource(TSysDM& Self);

// The system module of the process; set by the host, not owned.
extern TSysDM* SysDM;

}  // namespace sor
