#include "mub2host/HostObjects.h"

#include <algorithm>
#include <ostream>

#include "mub2host/Console.h"
#include "rilpack/Servintf.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sample_server/BudgetEditorProviders.h"
#include "xml/XMLDoc.h"

namespace mub2host {

namespace {

// The parameters of the drill-down list that the documents' provider takes, with their wire types.
bool DocumentParamType(const String& Name, Integer& Type) {
    if (Name == "BUDGETLINE_ID" || Name == "FIN_YEAR" || Name == "ESTIMATE_ID" || Name == "RECIPIENT_ID" ||
        Name == "PURPOSEFULGRANT_ID") {
        Type = 2;
        return true;
    }
    if (Name == "BUDGET_ID" || Name == "FIELDNAME" ||
        (Name.size() > 5 && Name.compare(Name.size() - 5, 5, "_LIST") == 0)) {
        Type = 0;
        return true;
    }
    const std::vector<String>& fields = sample::ExpenseLineFields();
    if (std::find(fields.begin(), fields.end(), Name) != fields.end()) {
        Type = 0;
        return true;
    }
    return false;
}

}  // namespace

// ---- THostObject ----

THostObject::THostObject(String ClassName, String Name, String Params)
    : FClassName(std::move(ClassName)), FName(std::move(Name)), FParams(std::move(Params)) {}

hostapi::IClientObjectPtr THostObject::GetParent() {
    if (auto parent = FParent.lock()) return parent;
    return FKernel.lock();
}

String THostObject::GetTextProperty(const String& Name) {
    return Name == "ClassName" ? FClassName : String();
}

void THostObject::Notify(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                         const String& Param, rtl::Word& Result) {
    if (EventCode == hostapi::neShowParams) ParamsChanged(Param);
    bool processed = false;
    if (FForm) FForm->NotifyEvent(Sender, EventCode, rtl::Variant(Param), processed);
    Result = processed ? 1 : 0;
}

hostapi::IClientObjectPtr THostObject::FindChild(const String& Name) {
    for (const auto& child : FChildren)
        if (child->FName == Name) return child;
    return nullptr;
}

void THostObject::ReleaseChild(const String& Name, Integer Flags) {
    (void)Flags;
    auto it =
        std::find_if(FChildren.begin(), FChildren.end(), [&](const auto& c) { return c->FName == Name; });
    if (it != FChildren.end()) FChildren.erase(it);
}

hostapi::ILocalKernelPtr THostObject::GetLocalKernel() {
    return FKernel.lock();
}

rtl::Variant THostObject::ExecCommand(const String& Operation, const String& Command, const String& Options,
                                      rtl::Variant& Data) {
    (void)Command;
    (void)Options;
    (void)Data;
    throw hostapi::EHostError("Объект хоста «" + FName + "» не выполняет команду «" + Operation + "»");
}

void THostObject::Answer() {
    hostapi::IClientObjectPtr target = FCaller.lock();
    if (!target) target = FParent.lock();
    if (target) target->Notify(shared_from_this(), hostapi::neResult, FXMLData);
}

// ---- THostKernel ----

std::shared_ptr<THostKernel> THostKernel::Create() {
    auto kernel = std::make_shared<THostKernel>();
    kernel->FKernel = kernel;
    return kernel;
}

THostKernel::THostKernel() : THostObject("Kernel", "kernel", String()) {}

rtl::TDateTime THostKernel::GetCurrentDate() {
    return FCurrentDate;
}

hostapi::IClientObjectPtr THostKernel::FindObject(const String& Path) {
    const rtl::TStringDynArray names = hostapi::SplitObjectPath(Path);
    if (names.empty()) return nullptr;
    hostapi::IClientObjectPtr current;
    for (const String& name : names) {
        current = current ? current->FindChild(name) : FindChild(name);
        if (!current) return nullptr;
    }
    return current;
}

std::shared_ptr<THostObject> THostKernel::Make(const String& ClassName,
                                               const hostapi::IClientObjectPtr& Parent, const String& ObjName,
                                               const String& Params) {
    auto it = FFactories.find(ClassName);
    std::shared_ptr<THostObject> made = it != FFactories.end()
                                            ? it->second(ClassName, ObjName, Params)
                                            : std::make_shared<THostObject>(ClassName, ObjName, Params);
    auto parent = std::dynamic_pointer_cast<THostObject>(Parent);
    THostObject* holder = parent && parent.get() != this ? parent.get() : this;
    made->FKernel = std::dynamic_pointer_cast<THostKernel>(shared_from_this());
    if (holder != this) made->FParent = parent;
    made->FID = FNextID++;
    holder->FChildren.push_back(made);
    return made;
}

hostapi::IClientObjectPtr THostKernel::CreateObject(const String& ClassName,
                                                    const hostapi::IClientObjectPtr& Parent,
                                                    const String& ObjName, const String& Params) {
    return Make(ClassName, Parent, ObjName, Params);
}

hostapi::IClientObjectPtr THostKernel::CreateObjectEx(const String& ClassName,
                                                      const hostapi::IClientObjectPtr& Parent,
                                                      const String& ObjName, const String& Params) {
    return Make(ClassName, Parent, ObjName, Params);
}

hostapi::IReferencePtr THostKernel::OpenReference(const String& ClassName,
                                                  const hostapi::IClientObjectPtr& Parent,
                                                  const String& ObjName, const String& Params) {
    (void)Parent;
    (void)ObjName;
    (void)Params;
    throw hostapi::EHostError("Этот хост не открывает справочник «" + ClassName + "»");
}

String THostKernel::GetObjectNames() {
    rtl::TStringList names;
    for (const auto& child : Children()) names.Add(child->GetName());
    return names.CommaText();
}

std::shared_ptr<THostObject> THostKernel::AddTopObject(const String& ClassName, const String& Name) {
    return Make(ClassName, nullptr, Name, String());
}

// ---- THostDocumentList ----

THostDocumentList::THostDocumentList(String ClassName, String Name, String Params)
    : THostObject(std::move(ClassName), std::move(Name), std::move(Params)) {
    Fetch();
}

void THostDocumentList::ParamsChanged(const String& Params) {
    THostObject::ParamsChanged(Params);
    Fetch();
}

void THostDocumentList::Fetch() {
    if (!ril::Servintf) throw rtl::EAssertionFailed("The server interface (Servintf) is not installed");
    rtl::TStringList params;
    params.SetCommaText(Params());
    xml::TXMLDocument request;
    const xml::TXMLElement fetch = request.CreateElement("DATASTORE");
    request.SetDocumentElement(fetch);
    fetch.SetAttribute("action", "fetch");
    fetch.SetAttribute("provider", sample::cExpBudgetLineDocList);
    fetch.SetAttribute("from", "0");
    fetch.SetAttribute("packet", "-1");
    std::vector<String> sent;
    for (Integer i = 0; i < params.Count(); ++i) {
        const String name = params.Names(i);
        Integer type = 0;
        // The first entry of a name counts, as a name=value list reads it.
        if (!DocumentParamType(name, type) || std::find(sent.begin(), sent.end(), name) != sent.end())
            continue;
        sent.push_back(name);
        const xml::TXMLElement param = fetch.AppendElement("PARAM");
        param.SetAttribute("name", name);
        param.SetAttribute("type", rtl::IntToStr(type));
        param.SetAttribute("value", params.ValueFromIndex(i));
    }
    for (const char* field : {"CAPTION", "DOC_NUMBER", "DOC_DATE", "FIELD_NAME", "AMOUNT"})
        fetch.AppendElement("FIELD").SetAttribute("name", field);
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(fetch.XML());
    FDocuments.clear();
    for (const xml::TXMLElement& row : answer.DocumentElement().ChildElements("ROW"))
        FDocuments.push_back({row.GetAttribute("CAPTION"), row.GetAttribute("DOC_NUMBER"),
                              row.GetAttribute("DOC_DATE"), row.GetAttribute("FIELD_NAME"),
                              row.GetAttribute("AMOUNT")});
}

void THostDocumentList::Write(std::ostream& Out) const {
    rtl::TStringList params;
    params.SetCommaText(Params());
    TConsoleTable given({{"Параметр", caLeft}, {"Значение", caLeft, 60}});
    for (Integer i = 0; i < params.Count(); ++i) given.AddRow({params.Names(i), params.ValueFromIndex(i)});
    given.Write(Out);
    TConsoleTable documents({{"Документ", caLeft, 45},
                             {"Номер", caLeft},
                             {"Дата", caLeft},
                             {"Поле", caLeft},
                             {"Сумма", caRight}});
    rtl::Currency total;
    for (const THostLineDocument& d : Documents()) {
        const rtl::Currency amount = rtl::StrToCurrDef(d.Amount, rtl::Currency());
        total += amount;
        documents.AddRow({d.Caption, d.Number, d.Date, d.Field, FormatAmount(amount)});
    }
    documents.Write(Out);
    WriteParagraph(Out, "Документов: " + rtl::IntToStr(static_cast<Integer>(Documents().size())) +
                            "; всего: " + FormatAmount(total) + ".");
}

}  // namespace mub2host
