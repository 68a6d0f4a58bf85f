/*
 * Drives one new cash document through two document frames as a user would, and writes tables of
 * what its row held at each stage. WriteChequeAndRespPersons installs a host kernel with pick
 * lists, builds a form with a one-row data set, and passes both to WriteCheque and then
 * WriteRespPersons, which work on the same row. A pick takes two steps: the wanted text goes into
 * the kernel's Choices, then a button click on the frame uses it, and the kernel's Picks tell what
 * was chosen. Results are kept as text the moment they are taken, because the tables are printed
 * only after the frame has moved on.
 */
#include "mub2host/ChequeScenario.h"

#include <memory>
#include <ostream>
#include <vector>

#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/frames/ChequeAndCardData_Frame.h"
#include "Mub2SorPack/frames/RespPerson_Frame.h"
#include "mub2host/Console.h"
#include "mub2host/HostObjects.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "rilpack/NDBDateEdit.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "sorpack/RefEdit.h"
#include "vcl/DBCtrls.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

using rtl::Variant;

// The school: the paying organisation of the document; the appointments of its head and its chief
// accountant.
constexpr Int64 cSchool = 4;
// Has the same value as cSchool but is a different kind of key: an appointment, not an
// organisation. SetDefRespPersons takes the organisation, the head and the chief accountant in
// that order, and the compiler cannot tell them apart.
constexpr Int64 cHeadAppointment = 4;
constexpr Int64 cAccountantAppointment = 5;

// ---- The host's pick lists for the step ----

// The rows of the data set with the fields a pick list shows and ORG_ID, the organisation whose
// persons and cards they are.
std::vector<THostRow> PickRows(ril::TNDataSet& Data, std::vector<String> Fields) {
    // A data set that was closed is left open afterwards.
    if (!Data.Active()) Data.Open();
    // Fields is passed by value, so adding the organisation column does not change the caller's
    // list. StepKernel names this column as the one to filter by, so each row must carry it.
    Fields.push_back("ORG_ID");
    std::vector<THostRow> rows;
    // The data set belongs to a module of the session and the loop moves its cursor, so the
    // current row is remembered here and restored after the loop.
    const vcl::TBookmark keep = Data.GetBookmark();
    for (Data.First(); !Data.Eof(); Data.Next()) {
        THostRow row;
        for (const String& f : Fields) row[f] = Data.FieldByName(f)->Value();
        rows.push_back(std::move(row));
    }
    // With no bookmark assigned there is no row to return to, and the cursor stays at the end.
    if (keep.Assigned()) Data.GotoBookmark(keep);
    return rows;
}

// The step's kernel: it offers RESPPERSON and DEBITCARD over the modules' rows of the organisation
// given as the reference parameters (every organisation's without them).
std::shared_ptr<THostKernel> StepKernel(THostSession& Session) {
    // PickRows returns its own copy of the rows, so the lists show the modules as they were at
    // this call; rows added to the modules later are not offered.
    const auto kernel = THostKernel::Create();
    // WriteCheque types the same SampleWorkDate as the cheque date and the signing date, so the
    // kernel's current date and the document agree.
    kernel->SetCurrentDate(SampleWorkDate());
    kernel->RegisterPickList("RESPPERSON",
                             {PickRows(*Session.Org().cds_Respperson_, {"ID", "FIO"}), "ORG_ID"});
    kernel->RegisterPickList("DEBITCARD",
                             {PickRows(*Session.Client().cds_DebitCard_, {"ID", "CARD_NUMBER"}), "ORG_ID"});
    return kernel;
}

// ---- The document ----

const char* const cIdFields[] = {
    "CHEQUE_TRUST_FACE", "CHEQUE_FIO_BOSS", "CHEQUE_FIO_BUHGALT", "CHEQUE_FIO_EXECUTER", "ORG_PAY_ID",
    "WAYTOGETCASH",      "BOSS_ID",         "EXECUTOR_ID"};
const char* const cDateFields[] = {"CHEQUE_DATE", "CHEQUE_DOC_DATE", "CHEQUE_SIG_DATE",
                                   "CHEQUE_ENDURANCE_DATE", "SIGN_DATE"};
// The names must match the lookups below letter for letter, including EXCUTOR_FIO, which
// WriteRespPersons asks for in this spelling. A field added to ChequeFields or to a table needs an
// entry in one of these three lists.
const char* const cTextFields[] = {"CHEQUE_SER",
                                   "CHEQUE_NUM",
                                   "CHEQUE_TRUST_FIO",
                                   "CHEQUE_TRUST_POST",
                                   "CHEQUE_DOC_NAME",
                                   "CHEQUE_DOC_NUM",
                                   "CHEQUE_DOC_ORG",
                                   "CHEQUE_FIO_BOSS_STR",
                                   "CHEQUE_FIO_BUHGALT_STR",
                                   "RESPPERSON_FIO",
                                   "CHEQUE_EXECUTER_POST",
                                   "CHEQUE_BOSS_POST",
                                   "CHEQUE_BUHGALT_POST",
                                   "CARD_NUMBER",
                                   "EXCUTOR_FIO",
                                   "BOSS_FIO",
                                   "EXECUTOR_POST",
                                   "BOSS_POST",
                                   "EXECUTOR_PHONE"};

// The new cash document of the school: one row in a client-side store, shown by a data set.
ril::TNDataSet& NewDocument(vcl::TForm& Form) {
    // The form owns both the store and the data set, so the returned reference is good only while
    // the form lives.
    auto* store = vcl::Create<ril::TNDataStore>(&Form);
    store->SetName("CashOrder");
    for (const char* f : cIdFields) store->AddFieldDef(f, ril::ndtLargeInt);
    for (const char* f : cDateFields) store->AddFieldDef(f, ril::ndtDateTime);
    for (const char* f : cTextFields) store->AddFieldDef(f, ril::ndtString, 255);
    // The row needs one value for each field definition, so it is sized after the three loops.
    // Everything starts as null, and only the two fields below get a value.
    std::vector<Variant> row(static_cast<std::size_t>(store->FieldCount()), rtl::Null());
    // The position is looked up by name, so the field lists can be reordered without touching this
    // code.
    row[static_cast<std::size_t>(store->FieldIndexByName("ORG_PAY_ID"))] = Variant(cSchool);
    // Way 0 is the cheque; WriteCheque later switches to item 1, the card.
    row[static_cast<std::size_t>(store->FieldIndexByName("WAYTOGETCASH"))] = Variant(Int64(0));
    store->AddRow(row);
    auto* data = vcl::Create<ril::TNDataSet>(&Form);
    data->SetName("cdsCashOrder");
    data->SetDataStore(store);
    data->Open();
    const std::pair<const char*, const char*> labels[] = {
        {"CHEQUE_SER", "Серия чека"},
        {"CHEQUE_NUM", "Номер чека"},
        {"CHEQUE_DATE", "Дата чека"},
        {"CHEQUE_TRUST_FIO", "Ф.И.О. доверенного лица"},
        {"CHEQUE_DOC_NAME", "Наименование документа"},
        {"CHEQUE_DOC_NUM", "Номер документа"},
        {"CHEQUE_DOC_ORG", "Организация, выдавшая документ"},
        {"CHEQUE_DOC_DATE", "Дата выдачи"},
        {"CHEQUE_FIO_BOSS_STR", "Ф.И.О. руководителя"},
        {"CHEQUE_FIO_BUHGALT_STR", "Ф.И.О. Главного бухгалтера"},
        {"CHEQUE_ENDURANCE_DATE", "Срок действия чека"},
        {"RESPPERSON_FIO", "Ф.И.О. исполнителя"},
        {"CHEQUE_SIG_DATE", "Дата подписания"},
    };
    // The result of FieldByName is used unchecked, so each labelled name must also stand in one of
    // the field lists above.
    for (const auto& [field, label] : labels) data->FieldByName(field)->SetDisplayLabel(label);
    return *data;
}

// Hands over the fields themselves, not their values: the frame reads and writes the row of Data
// through them, so Data must outlive the frame's use of them. The BOSS_ID and EXECUTOR_ID groups
// are absent because WriteRespPersons binds those to its own frame.
mub2::TChequeAndCardDataFields ChequeFields(const ril::TNDataSet& Data) {
    const auto f = [&](const char* Name) { return Data.FieldByName(Name); };
    mub2::TChequeAndCardDataFields fields;
    fields.CHEQUE_SER = f("CHEQUE_SER");
    fields.CHEQUE_NUM = f("CHEQUE_NUM");
    fields.CHEQUE_DATE = f("CHEQUE_DATE");
    fields.CHEQUE_TRUST_FACE = f("CHEQUE_TRUST_FACE");
    fields.CHEQUE_TRUST_FIO = f("CHEQUE_TRUST_FIO");
    fields.CHEQUE_DOC_NAME = f("CHEQUE_DOC_NAME");
    fields.CHEQUE_DOC_NUM = f("CHEQUE_DOC_NUM");
    fields.CHEQUE_DOC_ORG = f("CHEQUE_DOC_ORG");
    fields.CHEQUE_DOC_DATE = f("CHEQUE_DOC_DATE");
    fields.CHEQUE_FIO_BOSS = f("CHEQUE_FIO_BOSS");
    fields.CHEQUE_FIO_BUHGALT = f("CHEQUE_FIO_BUHGALT");
    fields.CHEQUE_FIO_BOSS_STR = f("CHEQUE_FIO_BOSS_STR");
    fields.CHEQUE_FIO_BUHGALT_STR = f("CHEQUE_FIO_BUHGALT_STR");
    fields.ORG_PAY_ID = f("ORG_PAY_ID");
    fields.CHEQUE_TRUST_POST = f("CHEQUE_TRUST_POST");
    fields.CHEQUE_FIO_EXECUTER = f("CHEQUE_FIO_EXECUTER");
    fields.CHEQUE_EXECUTER_POST = f("CHEQUE_EXECUTER_POST");
    fields.CHEQUE_BOSS_POST = f("CHEQUE_BOSS_POST");
    fields.CHEQUE_BUHGALT_POST = f("CHEQUE_BUHGALT_POST");
    fields.CHEQUE_SIG_DATE = f("CHEQUE_SIG_DATE");
    fields.CHEQUE_ENDURANCE_DATE = f("CHEQUE_ENDURANCE_DATE");
    fields.CARD_NUMBER = f("CARD_NUMBER");
    fields.WAYTOGETCASH = f("WAYTOGETCASH");
    return fields;
}

// The user types Text into the edit and leaves it for Other.
void Type(vcl::TCustomEdit& Edit, vcl::TWinControl& Other, const String& Text) {
    Edit.SetFocus();
    // With everything selected, the typed text replaces the old content instead of being added to
    // it.
    Edit.SelectAll();
    Edit.TypeText(Text);
    // A data-aware edit passes its text to the field when it loses the focus, so without this step
    // the last typed value could be missing from the row.
    Other.SetFocus();
}

// A null field gives an empty string, so in the tables it looks the same as a field holding empty
// text.
String Shown(const vcl::TField& Field) {
    return Field.IsNull() ? String() : Field.DisplayText();
}

// Turns the frame's check into one line of text: an empty message means it passed, otherwise the
// line has the message and the name of the control to be focused. If the frame gives no control,
// the cast of the null pointer is null too and a dash is printed.
String Validation(mub2::Tfr_ChequeData& Frame) {
    rtl::TObject* control = nullptr;
    const String message = Frame.Validate(control);
    if (message.empty()) return "все обязательные поля заполнены";
    const auto* component = dynamic_cast<vcl::TComponent*>(control);
    return "не заполнено поле «" + message + "» (фокус: " + (component ? component->Name() : String("—")) +
           ")";
}

// Prints the picks gathered since the last call and then empties the list. Thus the five clicks of
// WriteCheque do not turn up again in the table for the single click of WriteRespPersons.
void WritePicks(THostKernel& Kernel, std::ostream& Out) {
    Out << '\n';
    WriteParagraph(
        Out, "Выбор пользователя в справочниках хоста (параметры — организация, чьи лица и карты показаны):",
        true);
    TConsoleTable picks({{"справочник"}, {"параметры"}, {"выбрано", caLeft, 60}});
    for (const THostPick& p : Kernel.Picks()) picks.AddRow({p.ClassName, p.Params, p.Picked});
    picks.Write(Out);
    Kernel.Picks().clear();
}

// Turns the stages into columns: row i holds the name Fields[i] and then item i of each stage.
// Each stage must be at least as long as Fields and in the same order, and Captions needs one
// entry per stage. For the cheque, 22 fields and two stages make 22 rows of three columns.
void WriteFields(const ril::TNDataSet& Data, const std::vector<const char*>& Fields,
                 const std::vector<std::vector<String>>& Stages, const std::vector<String>& Captions,
                 std::ostream& Out) {
    std::vector<TConsoleColumn> columns = {{"поле"}};
    for (const String& c : Captions) columns.push_back({c, caLeft, 30});
    TConsoleTable table(columns);
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        std::vector<String> row = {Fields[i]};
        for (const auto& stage : Stages) row.push_back(stage[i]);
        table.AddRow(row);
    }
    (void)Data;
    table.Write(Out);
}

// Copies the shown texts in the order of Fields, so a later change to the row leaves an earlier
// stage as it was.
std::vector<String> Snapshot(const ril::TNDataSet& Data, const std::vector<const char*>& Fields) {
    std::vector<String> values;
    for (const char* f : Fields) values.push_back(Shown(*Data.FieldByName(f)));
    return values;
}

// Joins the names of the read-only edits with commas; when there are none the cell says so instead
// of staying blank.
String ReadOnlyText(const std::vector<vcl::TCustomEdit*>& Edits) {
    String names;
    for (const vcl::TCustomEdit* e : Edits)
        if (e->ReadOnly()) names += (names.empty() ? "" : ", ") + e->Name();
    return names.empty() ? String("нет") : names;
}

// Fills the document by cheque, records the row, switches to the card and records it again. Nearly
// all output waits until both stages are done, so each check must be stored in a string before the
// next action changes the frame.
void WriteCheque(THostKernel& Kernel, vcl::TForm& Form, ril::TNDataSet& Data, vcl::TDataSource& Source,
                 vcl::TEdit& Other, std::ostream& Out) {
    auto* frame = vcl::Create<mub2::TChequeAndCardDataFrame>(&Form);
    frame->SetParent(&Form);
    frame->Init(&Source, ChequeFields(Data));
    frame->SetCashIncome(true);
    frame->rgWayToGetCashChange(nullptr);  // the cheque's edits as the way of a new document asks
    WriteParagraph(Out, "Рамка «" + frame->rgWayToGetCash->Caption() + "»: способ «" +
                            frame->rgWayToGetCash->Items()[frame->rgWayToGetCash->ItemIndex()] + "».");
    // Must be taken before the defaults and the typing, as it stands for the untouched document.
    const String fresh = Validation(*frame);

    frame->SetDefRespPersons(cSchool, cHeadAppointment, cAccountantAppointment);
    Type(*frame->QvDBEditSer, Other, "АБ");
    Type(*frame->QvDBEditNum, Other, "7301452");
    Type(*frame->NDBDateEditCheque, Other, rtl::FormatDateTime("dd.mm.yyyy", SampleWorkDate()));
    const String defaults = Validation(*frame);
    // The trusted person and the executor are picked; the default head and chief accountant are
    // confirmed in their lists, which open on them.
    Kernel.Choices() = {"Зуева Марина Игоревна", "Белова Наталья Сергеевна", "Белова Наталья Сергеевна",
                        "Зуева Марина Игоревна"};
    frame->ExDBReferenceEditFace->ButtonClick();
    frame->reExecutor->ButtonClick();
    frame->DBReferenceEditBoss->ButtonClick();
    frame->DBReferenceEditBuhgalt->ButtonClick();
    const String afterPicks = Validation(*frame);
    // The expiry date is fixed text, while the cheque and signing dates follow SampleWorkDate; if
    // the sample date moves, this one has to be changed by hand.
    Type(*frame->NDBDateEdEnduranceDate, Other, "26.03.2026");
    Type(*frame->NDBDateEdSig, Other, rtl::FormatDateTime("dd.mm.yyyy", SampleWorkDate()));
    // Posts the typed and picked values so that the first stage shows the saved row.
    Data.Post();

    const std::vector<const char*> fields = {"CHEQUE_SER",           "CHEQUE_NUM",
                                             "CHEQUE_DATE",          "CHEQUE_ENDURANCE_DATE",
                                             "CHEQUE_TRUST_FACE",    "CHEQUE_TRUST_FIO",
                                             "CHEQUE_TRUST_POST",    "CHEQUE_DOC_NAME",
                                             "CHEQUE_DOC_NUM",       "CHEQUE_DOC_ORG",
                                             "CHEQUE_DOC_DATE",      "CHEQUE_FIO_EXECUTER",
                                             "CHEQUE_EXECUTER_POST", "CHEQUE_FIO_BOSS",
                                             "CHEQUE_FIO_BOSS_STR",  "CHEQUE_BOSS_POST",
                                             "CHEQUE_FIO_BUHGALT",   "CHEQUE_FIO_BUHGALT_STR",
                                             "CHEQUE_BUHGALT_POST",  "CHEQUE_SIG_DATE",
                                             "WAYTOGETCASH",         "CARD_NUMBER"};
    // Both stages use the same field list, which keeps their values on matching rows in
    // WriteFields.
    std::vector<std::vector<String>> stages = {Snapshot(Data, fields)};
    const String chequeValidation = Validation(*frame);

    // The edits whose read-only state is compared between the two ways; the same list is read
    // before and after the switch.
    const std::vector<vcl::TCustomEdit*> switched = {frame->QvDBEditSer,
                                                     frame->QvDBEditNum,
                                                     frame->NDBDateEditCheque,
                                                     frame->QvDBEditNameDoc,
                                                     frame->NDBDateEdEnduranceDate,
                                                     frame->reExecutor,
                                                     frame->edtCardNumber};
    // Like chequeValidation, this has to be read before SelectItem below, which changes the state
    // of the frame.
    const String chequeReadOnly = ReadOnlyText(switched);
    frame->rgWayToGetCash->SelectItem(1);
    // Replaces the used-up list of persons. The text is a CARD_NUMBER as the DEBITCARD pick list
    // shows it, and must be set before the click.
    Kernel.Choices() = {"220070******5678"};
    frame->edtCardNumber->ButtonClick();
    Data.Post();
    stages.push_back(Snapshot(Data, fields));
    WriteHeading(Out, "Строка документа: чек, затем карта");
    WriteParagraph(
        Out,
        "По умолчанию — руководитель и главный бухгалтер организации " + rtl::IntToStr(cSchool) +
            " (назначения " + rtl::IntToStr(cHeadAppointment) + " и " +
            rtl::IntToStr(cAccountantAppointment) +
            "); серия, номер и дата чека набраны в поля рамки; доверенное лицо и исполнитель выбраны "
            "в справочнике ответственных лиц, документ и должности взяты из модулей.",
        true);
    WriteFields(Data, fields, stages, {"способ «чек»", "способ «карта»"}, Out);
    WritePicks(Kernel, Out);
    Out << '\n';
    WriteParagraph(Out, "Проверка рамки перед сохранением и поля, закрытые для правки:", true);
    TConsoleTable checks({{"этап"}, {"проверка рамки", caLeft, 50}, {"только чтение", caLeft, 30}});
    // The read-only cell is empty in the first three rows because the state was not recorded at
    // those stages, not because no edit was closed.
    checks.AddRow({"новый документ", fresh, ""});
    checks.AddRow({"лица по умолчанию", defaults, ""});
    checks.AddRow({"после выбора лиц", afterPicks, ""});
    checks.AddRow({"чек заполнен", chequeValidation, chequeReadOnly});
    // Can be computed here, unlike the rows above, because nothing has touched the frame since the
    // card was picked.
    checks.AddRow({"выбрана карта", Validation(*frame), ReadOnlyText(switched)});
    checks.Write(Out);
    // The note is fixed text, not derived from the checks, so it must be kept in step with the
    // last row of the table.
    WriteNote(Out,
              "при способе «карта» поля чека и документа очищены и закрыты для правки, а проверка рамки "
              "по-прежнему требует серию чека: её правила способа не различают.");
    // Removes the first frame before the second one is bound to the same source, so only one frame
    // at a time follows the row. A freed component leaves its owner's list, so the form does not
    // free it again.
    frame->Free();
}

// Continues on the row the cheque left behind, but binds fields that the first frame was never
// given, so its stages show only the work of this frame.
void WriteRespPersons(THostKernel& Kernel, vcl::TForm& Form, ril::TNDataSet& Data, vcl::TDataSource& Source,
                      std::ostream& Out) {
    auto* frame = vcl::Create<mub2::Tfr_RespPerson>(&Form);
    frame->SetParent(&Form);
    const auto f = [&](const char* Name) { return Data.FieldByName(Name); };
    mub2::TRespPersonFields fields;
    fields.BOSS_ID = f("BOSS_ID");
    fields.BOSS_FIO = f("BOSS_FIO");
    fields.BOSS_POST = f("BOSS_POST");
    fields.EXECUTOR_ID = f("EXECUTOR_ID");
    fields.EXCUTOR_FIO = f("EXCUTOR_FIO");
    fields.EXECUTOR_POST = f("EXECUTOR_POST");
    fields.SIGN_DATE = f("SIGN_DATE");
    fields.EXECUTOR_PHONE = f("EXECUTOR_PHONE");
    frame->Init(&Source, fields);
    // SIGN_DATE is bound to the frame but not listed here, so the table does not show it.
    const std::vector<const char*> shown = {"BOSS_ID",     "BOSS_FIO",      "BOSS_POST",     "EXECUTOR_ID",
                                            "EXCUTOR_FIO", "EXECUTOR_POST", "EXECUTOR_PHONE"};
    frame->SetDefRespPersons(cSchool, cHeadAppointment, cAccountantAppointment);
    // Read straight after the defaults, with no Post in between; the second stage is read after
    // one.
    std::vector<std::vector<String>> stages = {Snapshot(Data, shown)};
    Kernel.Choices() = {"Громова Ирина Павловна"};
    frame->edtExecutor->ButtonClick();
    Data.Post();
    stages.push_back(Snapshot(Data, shown));
    WriteHeading(Out, "Ответственные лица на той же строке (Tfr_RespPerson)");
    WriteParagraph(Out,
                   "Лица по умолчанию ставятся по коду: их имена рамка не пишет. Должность и телефон следуют "
                   "за выбранным лицом через обработчик изменения поля.",
                   true);
    WriteFields(Data, shown, stages, {"по умолчанию", "выбран гл. бухгалтер"}, Out);
    WritePicks(Kernel, Out);
    frame->Free();
}

}  // namespace

void WriteChequeAndRespPersons(THostSession& Session, std::ostream& Out) {
    WriteHeading(Out, "Чек, карта и ответственные лица (TChequeAndCardDataFrame, Tfr_RespPerson)");
    WriteParagraph(Out,
                   "Новый кассовый документ организации " + rtl::IntToStr(cSchool) + " («" +
                       Session.Org().GetOrgCaption(cSchool) + "») в рамках чека и ответственных лиц.",
                   true);
    // Declared before the form, so it is destroyed after it: the kernel stays in place for all the
    // clicks and while the form and its components are freed.
    const THostKernelScope kernel(StepKernel(Session));
    vcl::TFreeOnExit<vcl::TForm> form(vcl::Create<vcl::TForm>(nullptr));
    ril::TNDataSet& data = NewDocument(*form);
    auto* source = vcl::Create<vcl::TDataSource>(form.get());
    source->SetDataSet(&data);
    // An edit bound to no field, there only to take the focus when Type leaves a frame's edit. It
    // needs a parent, since a control without one cannot be focused.
    auto* other = vcl::Create<vcl::TEdit>(form.get());
    other->SetParent(form.get());
    WriteCheque(kernel.Kernel(), *form, data, *source, *other, Out);
    WriteRespPersons(kernel.Kernel(), *form, data, *source, Out);
}

}  // namespace mub2host
