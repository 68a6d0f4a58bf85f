/*
 * Drives the payer frame as a document form would and prints what it derives. TPaymentDocument
 * supplies a form with a one-row document, and the frame is bound to that row's fields. The step
 * writes an organisation or an account into the row, the frame reacts, and the tables read the
 * results back from the row and the frame. One row serves the whole step, so each case starts from
 * the values the previous one left.
 */
#include "mub2host/OrgFrameScenario.h"

#include <map>
#include <ostream>

#include "Mub2SorPack/frames/OrgEditUFKFrame.h"
#include "mub2host/Console.h"
#include "mub_lib_rt/QvUtils.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "vcl/DBFields.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

// The organisation of the document: the education department.
constexpr Int64 cOrg = 3;

// The payment document's row: the payer block's fields.
class TPaymentDocument {
public:
    // Builds the document from the bottom up: store, data set, fields, data source. The fields are
    // made before the data set opens, and Append leaves it in insert state, so the frame is bound
    // to an empty new row that can be written at once.
    TPaymentDocument() : FForm(vcl::Create<vcl::TForm>(nullptr)) {
        auto* store = new ril::TNDataStore(FForm.get());
        store->SetName("PaymentDoc");
        const char* ids[] = {"ORG_ID", "ACC_ID", "UFKACC_ID"};
        const char* texts[] = {"TAXCODE",  "NAME",       "KPP",       "ORG_CODE",      "ACC_NUMBER",
                               "BIC",      "CORACCOUNT", "BANK_NAME", "FILIAL_NAME",   "FILIAL_CODE",
                               "OFK_CODE", "OFK_NAME",   "UFK_NAME",  "UFKACC_NUMBER", "OKATO"};
        for (const char* f : ids) store->AddFieldDef(f, ril::ndtLargeInt, 0);
        for (const char* f : texts) store->AddFieldDef(f, ril::ndtString, 2000);
        store->Open();
        FDoc = new ril::TNDataSet(FForm.get());
        FDoc->SetName("cds_Doc_");
        FDoc->SetDataStore(store);
        for (const char* f : ids) FFields[f] = vcl::NewField<vcl::TLargeintField>(FForm.get(), FDoc, f);
        for (const char* f : texts) FFields[f] = vcl::NewField<vcl::TWideStringField>(FForm.get(), FDoc, f);
        // Replaces the label that would otherwise follow the field's name, OKATO, with the wording
        // for OKTMO.
        FFields["OKATO"]->SetDisplayLabel("ОКТМО:");
        FSource = new vcl::TDataSource(FForm.get());
        FSource->SetDataSet(FDoc);
        FDoc->Open();
        FDoc->Append();
    }

    vcl::TForm& Form() { return *FForm; }
    vcl::TDataSource* Source() { return FSource; }
    // Uses at(), so a mistyped name throws instead of adding a null pointer to the map, as the []
    // operator would.
    vcl::TField* F(const String& Name) { return FFields.at(Name); }
    String Text(const String& Name) { return F(Name)->AsString(); }
    // The user picks, as the reference edits write it: the shown text first, then the id.
    void Pick(const String& IdField, Int64 ID, const String& TextField = String(),
              const String& Text = String()) {
        // Edit is called only when the row is not being edited already. After the constructor's
        // Append the state is insert, so picks go on filling the same new row.
        if (FDoc->State() != vcl::dsEdit && FDoc->State() != vcl::dsInsert) FDoc->Edit();
        if (!TextField.empty()) F(TextField)->SetAsString(Text);
        F(IdField)->SetAsLargeInt(ID);
    }

private:
    // Owns the store, the data set, the fields and the source, which are all created with this
    // form as their owner. The raw pointers below only refer to them and must not be deleted.
    vcl::TFreeOnExit<vcl::TForm> FForm;
    ril::TNDataSet* FDoc = nullptr;
    vcl::TDataSource* FSource = nullptr;
    std::map<String, vcl::TField*> FFields;
};

String Dash(const String& Text) {
    return Text.empty() ? String("—") : Text;
}

// Combines two independent properties: whether the text can be changed and whether the choice
// button works. A read-only edit with an active button gives "только чтение, выбор".
String EditState(const sor::TCustomReferenceEdit& Edit) {
    return String(Edit.ReadOnly() ? "только чтение" : "правка") + (Edit.ButtonEnabled() ? ", выбор" : "");
}

// Turns one validation into a table cell: the success text, or the message with the name of the
// control that was asked to take the focus. Only rtl::Exception is caught; other exceptions leave
// the step.
String ValidationMessage(mub2::Tfr_OrgEditUFK& Frame) {
    // Forgets the focus request of the previous case. Without this, a failure that asks for no
    // focus would be reported with the control of an earlier one.
    qv::ResetFocusAlwaysRequest();
    try {
        Frame.Validate();
    } catch (const rtl::Exception& e) {
        const vcl::TWinControl* focused = qv::LastFocusAlwaysRequest().Control;
        return String(e.what()) + " (курсор: " + (focused ? focused->Name() : String("—")) + ")";
    }
    return "проверка пройдена";
}

}  // namespace

void WriteOrganisationFrame(THostSession& Session, std::ostream& Out) {
    mub2::TMUB2StdDM& org = Session.Org();
    TPaymentDocument doc;
    auto* frame = vcl::Create<mub2::Tfr_OrgEditUFK>(&doc.Form());
    frame->SetParent(&doc.Form());
    // The fields are bound by position and all arrive as the same pointer type, so the compiler
    // would not notice two of them swapped. Check the order against Init when changing this call.
    frame->Init(nullptr, doc.Source(), doc.F("ORG_ID"), doc.F("TAXCODE"), doc.F("NAME"), doc.F("KPP"),
                doc.F("ORG_CODE"), doc.F("ACC_ID"), doc.F("UFKACC_ID"), doc.F("ACC_NUMBER"), doc.F("BIC"),
                doc.F("CORACCOUNT"), doc.F("BANK_NAME"), doc.F("FILIAL_NAME"), doc.F("FILIAL_CODE"),
                doc.F("OFK_CODE"), doc.F("OFK_NAME"), doc.F("UFK_NAME"), doc.F("UFKACC_NUMBER"),
                doc.F("OKATO"), false, 0);

    WriteHeading(Out, "Рамка плательщика: организация");
    // Only TAXCODE and ORG_ID are written here, into a row that was empty. The KPP, the name and
    // the code printed below can therefore come only from the frame's reaction to the pick.
    doc.Pick("ORG_ID", cOrg, "TAXCODE", org.GetOrgTAXCODE(cOrg));
    TConsoleTable orgTable({{"реквизит"}, {"значение"}});
    orgTable.AddRow({"ИНН", doc.Text("TAXCODE")});
    orgTable.AddRow({"КПП", doc.Text("KPP")});
    orgTable.AddRow({"наименование", doc.Text("NAME")});
    orgTable.AddRow({"код", Dash(doc.Text("ORG_CODE"))});
    orgTable.AddRow({"режим УФК", YesNo(frame->UFKMode())});
    orgTable.Write(Out);

    WriteHeading(Out, "Рамка плательщика: смена счёта");
    struct TChange {
        Int64 Account;
        Integer TypeUFKAccount;
    };
    // Each pair is an account and the type of UFK account to use with it. Account 42 comes twice
    // so that the two types can be compared on the same account, and 0 stands for clearing the
    // account.
    const TChange changes[] = {{6, 1}, {41, 1}, {42, 1}, {42, 2}, {0, 1}};
    for (const TChange& c : changes) {
        // Set before the account is written, so that the frame already works with the right type
        // when it reacts to the change.
        frame->SetTypeUFKAccount(c.TypeUFKAccount);
        if (c.Account == 0) {
            WriteParagraph(Out, "Счёт очищен:");
            // Only the ID is cleared by the step. What happens to the other fields is left to the
            // frame, and the table shows it.
            doc.F("ACC_ID")->Clear();
        } else {
            WriteParagraph(Out, "Счёт " + rtl::IntToStr(c.Account) + " «" +
                                    org.GetOrgAccountCaption(c.Account) + "», тип " +
                                    rtl::IntToStr(static_cast<Integer>(org.GetOrgAccountType(c.Account))) +
                                    (c.TypeUFKAccount == 2 ? ", счёт УФК — счёт спецсредств:" : ":"));
            doc.Pick("ACC_ID", c.Account, "ACC_NUMBER", org.GetOrgAccountCaption(c.Account));
        }
        TConsoleTable shown({{"реквизит"}, {"значение"}});
        shown.AddRow({"ТОФК", Dash(doc.Text("OFK_NAME"))});
        shown.AddRow({"код ТОФК", Dash(doc.Text("OFK_CODE"))});
        shown.AddRow({"УФК", Dash(doc.Text("UFK_NAME"))});
        shown.AddRow({"счёт УФК", Dash(doc.Text("UFKACC_NUMBER"))});
        shown.AddRow({"БИК", Dash(doc.Text("BIC"))});
        shown.AddRow({"банк", Dash(doc.Text("BANK_NAME"))});
        // Taken from the frame, not from the row's KPP field, unlike the organisation table above.
        shown.AddRow({"КПП", Dash(frame->GetKpp())});
        shown.AddRow({"поле счёта УФК", EditState(*frame->edtUFKAcc)});
        shown.AddRow({"справочник счёта УФК", Dash(frame->edtUFKAcc->RefParams())});
        shown.Write(Out);
    }

    WriteHeading(Out, "Рамка плательщика: проверка перед сохранением");
    TConsoleTable checks({{"случай"}, {"результат"}});
    // The type is still 1 from the last pass of the loop. The account is picked again because that
    // pass cleared it.
    doc.Pick("ACC_ID", 42, "ACC_NUMBER", org.GetOrgAccountCaption(42));
    checks.AddRow({"лицевой счёт учреждения со счётом УФК", ValidationMessage(*frame)});
    // Both the number and the ID are cleared, so that neither half of the reference is left for
    // the check.
    doc.F("UFKACC_NUMBER")->Clear();
    doc.F("UFKACC_ID")->Clear();
    checks.AddRow({"счёт УФК не выбран", ValidationMessage(*frame)});
    doc.Pick("ACC_ID", 41, "ACC_NUMBER", org.GetOrgAccountCaption(41));
    frame->edt_OKATO->SetVisible(true);
    // The samples differ in one respect at a time: eight digits, then eight characters of which
    // the first is a minus, then the seven digits alone.
    for (const char* oktmo : {"53612000", "-5361200", "5361200"}) {
        frame->edt_OKATO->SetText(oktmo);
        checks.AddRow({String("ОКТМО «") + oktmo + "»", ValidationMessage(*frame)});
    }
    checks.Write(Out);
    // The frame goes first, while the document's form, source and fields that it is bound to still
    // exist.
    frame->Free();
}

}  // namespace mub2host
