// DefaultSources: the budget's defaults of a document line's financing source, purposeful grant,
// industry code and grant investment, written into the fields that are still empty, and the renaming
// of grant fields. These are the routines of the profile module's unit (Budget_DM) that hold the
// rule, with those of the expense, income and source sides that apply it to their own field names.
//
// A document line is a data set's current record (a TDataSetValueAccessor without prefix: a write
// puts the data set into edit) or an XML element's attributes (a TXMLValueAccessor). A field is
// empty when its text reads as no 64-bit integer other than 0: the empty text, "0", or text that is
// no number. An empty field gets the default; any other value stays.
//
// Each default comes from a getter: a value accessor that answers its one value whatever name it is
// asked for, and takes nothing written to it. A getter is asked only for an empty field, so a budget
// without a default raises (the module's "Нет ... по умолчанию для бюджета ID=" error) only when a
// value is missing; the field then keeps its value.
//
// The sides:
//   side      financing source             its default                     purposeful grant
//   expense   FSR_ID                       the estimate's FINSOURCE_ID      PURPOSEFULGRANT_ID
//   income    Prefix + FSD_ID              the KDT code's FINSOURCE_ID      PURPOSEFULGRANTD_ID
//   source    FSI_ID                       1                                PURPOSEFULGRANTI_ID
// Financing sources are filled only while the system parameter "budget.finsource.setdefault" is
// "1" (FinSourceOption); grants, industry codes and grant investments always. The grants are those
// of the system module's current budget. An estimate the expense module has not cached gives the
// financing source 0, which is written as it is.
//
// The getters and routines read the modules of the process (ClientDM, ExpenseDM, sor::SysDM);
// rtl::EAssertionFailed when the one a value needs is not there.
#pragma once

#include "Mub2SorPack/core/Expressions.h"
#include "rtl/Classes.h"
#include "vcl/DB.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::Int64;
using rtl::String;

// ---------------------------------------------------------------------------------------------
// Getters

// A value accessor that answers one value for every name and takes nothing written to it.
class TDefaultValueGetter : public TAbstractValueAccessor {
public:
    // Does nothing.
    void SetValue(const String& Name, const String& Value) override;
};

// A getter of one of a budget's defaults.
class TBudgetDefaultGetter : public TDefaultValueGetter {
protected:
    explicit TBudgetDefaultGetter(Int64 BudgetID) : FBudgetID(BudgetID) {}
    Int64 FBudgetID;
};

// The decimal text of ClientDM's GetDefPurposefulGrant of the budget.
class TPurposefulGrantGetter : public TBudgetDefaultGetter {
public:
    explicit TPurposefulGrantGetter(Int64 BudgetID) : TBudgetDefaultGetter(BudgetID) {}
    String GetValue(const String& Name) override;
};

// The decimal text of ExpenseDM's GetDefIndustryCode of the budget.
class TIndustryCodeGetter : public TBudgetDefaultGetter {
public:
    explicit TIndustryCodeGetter(Int64 BudgetID) : TBudgetDefaultGetter(BudgetID) {}
    String GetValue(const String& Name) override;
};

// The decimal text of ExpenseDM's GetDefGrantInvestment of the budget.
class TGrantInvestmentGetter : public TBudgetDefaultGetter {
public:
    explicit TGrantInvestmentGetter(Int64 BudgetID) : TBudgetDefaultGetter(BudgetID) {}
    String GetValue(const String& Name) override;
};

// The expense side's financing source: the decimal text of ExpenseDM's GetFinSource of the estimate
// (0 for an estimate it has not cached).
class TFinSourceGetter : public TDefaultValueGetter {
public:
    explicit TFinSourceGetter(Int64 Estimate_ID) : FEstimate_ID(Estimate_ID) {}
    String GetValue(const String& Name) override;

private:
    Int64 FEstimate_ID;
};

// The income side's financing source (the income unit's TFinSourceGetter): the decimal text of
// ClientDM's GetFinSource of the KDT code.
class TIncFinSourceGetter : public TDefaultValueGetter {
public:
    explicit TIncFinSourceGetter(const String& KDTValue) : FKDTValue(KDTValue) {}
    String GetValue(const String& Name) override;

private:
    String FKDTValue;
};

// ---------------------------------------------------------------------------------------------
// The rule

// The system parameter "budget.finsource.setdefault" (read with the default "0") is "1".
bool FinSourceOption();
// While FinSourceOption holds: when Target's FieldName is empty, Target's FieldName := Source's
// value of FieldName.
void SetDefaultFinSource(TAbstractValueAccessor& Target, TAbstractValueAccessor& Source,
                         const String& FieldName);
// When the field FieldName of the data set's current record, or the attribute of the element, is
// empty, it takes the getter's value for the budget.
void SetDefaultPurposefulGrant(vcl::TDataSet* DataSet, const String& FieldName, Int64 BudgetID);
void SetDefaultPurposefulGrant(const xml::TXMLElement& Element, const String& FieldName, Int64 BudgetID);
void SetDefaultIndustryCode(vcl::TDataSet* DataSet, const String& FieldName, Int64 BudgetID);
void SetDefaultIndustryCode(const xml::TXMLElement& Element, const String& FieldName, Int64 BudgetID);
void SetDefaultGrantInvestment(vcl::TDataSet* DataSet, const String& FieldName, Int64 BudgetID);
void SetDefaultGrantInvestment(const xml::TXMLElement& Element, const String& FieldName, Int64 BudgetID);

// When List (name=value lines) has an entry named OldName, the line NewName=its value is appended and
// then the first entry named OldName deleted (with OldName = NewName the entry moves to the end);
// otherwise nothing changes.
void ReplacePurposefulGrantInList(rtl::TStrings& List, const String& OldName, const String& NewName);

// ---------------------------------------------------------------------------------------------
// The sides

// Expense: FSR_ID from the estimate; PURPOSEFULGRANT_ID.
void SetDefaultFinSource(vcl::TDataSet* DataSet, Int64 Estimate_ID);
void SetDefaultFinSource(const xml::TXMLElement& Element, Int64 Estimate_ID);
void SetDefaultExpPurposefulGrant(vcl::TDataSet* DataSet);
void SetDefaultExpPurposefulGrant(const xml::TXMLElement& Element);

// Income: Prefix + FSD_ID from the KDT code; PURPOSEFULGRANTD_ID.
void SetDefaultFinSource(vcl::TDataSet* DataSet, const String& KDTCode, const String& Prefix);
void SetDefaultFinSource(const xml::TXMLElement& Element, const String& KDTCode, const String& Prefix);
void SetDefaultIncPurposefulGrant(vcl::TDataSet* DataSet);
void SetDefaultIncPurposefulGrant(const xml::TXMLElement& Element);
// Text with every occurrence of FieldName (case counts) replaced by "PURPOSEFULGRANTD_ID".
String ReplaceIncPurposefulGrantName(const String& Text, const String& FieldName);

// Source: FSI_ID := 1; PURPOSEFULGRANTI_ID.
void SetDefaultFinSource(vcl::TDataSet* DataSet);
void SetDefaultFinSource(const xml::TXMLElement& Element);
void SetDefaultSrcPurposefulGrant(vcl::TDataSet* DataSet);
void SetDefaultSrcPurposefulGrant(const xml::TXMLElement& Element);
// Text with every occurrence of FieldName (case counts) replaced by "PURPOSEFULGRANTI_ID".
String ReplaceSrcPurposefulGrantName(const String& Text, const String& FieldName);

}  // namespace mub2
