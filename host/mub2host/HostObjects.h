// The host's own objects for the package's forms: what the desktop host's object kernel does for a
// form that opens line editors, a code changer or a document list, headless.
//
// THostKernel holds objects by name under their parents (none: at the top), finds them by path
// ("A\B", a leading "\" allowed) and makes them from a class name, a parent, a name and a parameter
// text through the classes registered with it (RegisterClass); a class it does not know makes a
// plain THostObject. Both create operations make the same objects. It opens no references
// (EHostError), and it is not the process's hostapi::LocalKernel: a form reaches it through its
// client object's GetLocalKernel.
//
// A THostObject keeps its XML data, how often it was shown, its caller and its children. Notifying
// an object hands the notification to its form (SetForm), when it has one. An object answers
// (Answer) by notifying its caller, or its parent without a caller, with event code 0, itself as
// sender and its XML data.
//
// THostDocumentList is the host's list of the documents behind budget lines (the class
// cLineDocListClass): its parameter text is the drill-down's name=value list; when it is made, and
// again when it is notified with event code 4 and a new list, it fetches the documents of the
// sample server's provider EXPBUDGETLINEDOCLIST with the parameters of the list that the provider
// takes (BUDGETLINE_ID, the line profile's fields and their lists, BUDGET_ID, FIN_YEAR,
// BUDGET_ID_LIST, DOCUMENTCLASS_ID_LIST, FIELDNAME). Server errors pass on.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <vector>

#include "hostapi/HostIntf.h"

namespace mub2host {

using rtl::Integer;
using rtl::String;

// The host class of the document list that the expense budget editor's drill-down opens.
inline constexpr const char* cLineDocListClass = "ExpBudgetLineDocList";

class THostKernel;

class THostObject : public virtual hostapi::IClientObject {
public:
    THostObject(String ClassName, String Name, String Params);

    // hostapi::IClientObject
    String GetName() override { return FName; }
    hostapi::IClientObjectPtr GetParent() override;
    rtl::Currency GetID() override { return rtl::Currency(FID); }
    String GetTextProperty(const String& Name) override;
    String GetXMLData() override { return FXMLData; }
    void SetXMLData(const String& XML) override { FXMLData = XML; }
    void Show() override { ++FShowCount; }
    void SetCaller(const hostapi::IClientObjectPtr& Caller) override { FCaller = Caller; }
    void Notify(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode, const String& Param,
                rtl::Word& Result) override;
    using hostapi::IClientObject::Notify;
    hostapi::IClientObjectPtr FindChild(const String& Name) override;
    void ReleaseChild(const String& Name, Integer Flags) override;
    hostapi::ILocalKernelPtr GetLocalKernel() override;
    rtl::Variant ExecCommand(const String& Operation, const String& Command, const String& Options,
                             rtl::Variant& Data) override;

    const String& ClassName() const { return FClassName; }
    const String& Params() const { return FParams; }
    Integer ShowCount() const { return FShowCount; }
    hostapi::IClientObjectPtr Caller() const { return FCaller.lock(); }
    const std::vector<std::shared_ptr<THostObject>>& Children() const { return FChildren; }
    // The form that the object's notifications reach; held without a reference.
    void SetForm(hostapi::INotifyHandler* Form) { FForm = Form; }
    // The object answers (see the header).
    void Answer();

protected:
    // A notification of event code 4: the object is shown again with a new parameter text.
    virtual void ParamsChanged(const String& Params) { FParams = Params; }

private:
    friend class THostKernel;

    String FClassName;
    String FName;
    String FParams;
    Integer FID = 0;
    String FXMLData;
    Integer FShowCount = 0;
    std::weak_ptr<hostapi::IClientObject> FCaller;
    std::weak_ptr<THostObject> FParent;
    std::weak_ptr<THostKernel> FKernel;
    hostapi::INotifyHandler* FForm = nullptr;
    std::vector<std::shared_ptr<THostObject>> FChildren;
};

class THostKernel : public THostObject, public hostapi::ILocalKernel {
public:
    using TFactory = std::function<std::shared_ptr<THostObject>(const String& ClassName, const String& Name,
                                                                const String& Params)>;

    static std::shared_ptr<THostKernel> Create();
    THostKernel();

    // hostapi::ILocalKernel
    rtl::TDateTime GetCurrentDate() override;
    hostapi::IClientObjectPtr FindObject(const String& Path) override;
    hostapi::IClientObjectPtr CreateObject(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                           const String& ObjName, const String& Params) override;
    hostapi::IClientObjectPtr CreateObjectEx(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                             const String& ObjName, const String& Params) override;
    hostapi::IReferencePtr OpenReference(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                         const String& ObjName, const String& Params) override;
    String GetObjectNames() override;
    hostapi::ILocalKernelPtr GetLocalKernel() override { return nullptr; }

    void RegisterClass(const String& ClassName, TFactory Factory) {
        FFactories[ClassName] = std::move(Factory);
    }
    // An object made by the host itself at the top (the form's own object).
    std::shared_ptr<THostObject> AddTopObject(const String& ClassName, const String& Name);
    void SetCurrentDate(rtl::TDateTime Value) { FCurrentDate = Value; }

private:
    std::shared_ptr<THostObject> Make(const String& ClassName, const hostapi::IClientObjectPtr& Parent,
                                      const String& ObjName, const String& Params);

    std::map<String, TFactory> FFactories;
    rtl::TDateTime FCurrentDate = 0;
    Integer FNextID = 1;
};

// One document behind a line, in one amount field.
struct THostLineDocument {
    String Caption;
    String Number;
    String Date;
    String Field;
    String Amount;
};

class THostDocumentList : public THostObject {
public:
    THostDocumentList(String ClassName, String Name, String Params);

    const std::vector<THostLineDocument>& Documents() const { return FDocuments; }
    // The list as a user sees it: the parameters it was given, then the documents.
    void Write(std::ostream& Out) const;

protected:
    void ParamsChanged(const String& Params) override;

private:
    void Fetch();
    std::vector<THostLineDocument> FDocuments;
};

}  // namespace mub2host
