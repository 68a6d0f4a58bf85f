/*
 * Does the small jobs that budget document forms share: hourglass and message boxes, input checks,
 * switching of controls and grid columns, count labels, field values and the filling of
 * responsible persons. The checks take their strictness from system parameters, read through
 * sor::SysDM, so the host must set that module before a check reaches its parameter. A failed
 * check ends the caller's action by raising, in some cases after moving the focus to the control
 * at fault. The nesting count of the hourglass is the one piece of state kept between calls, so
 * WaitOn and WaitOff must be called in pairs. Helpers that change a handler or a read-only flag
 * for a moment put it back on failure too.
 */
#include "Mub2SorPack/core/MubUtils.h"

#include "Mub2SorPack/core/InputDate_Form.h"
#include "Mub2SorPack/core/MubConst.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "mub_lib_rt/QvUtils.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NError.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sorpack/RefEdit.h"
#include "sorpack/SysDM.h"
#include "vcl/Cursor.h"
#include "vcl/DBFields.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

namespace mub2 {

namespace {

// Hourglass levels open; never below 0.
Integer WaitCount = 0;

constexpr vcl::TColor cCharCntOverColor = 20479;  // red 255, green 79: one limit exceeded

const char* const cKppNot9Symbols = "Поле КПП получателя должно содержать 9 символов";
const char* const cKppLength = "Поле \"КПП\" должно иметь значение \"0\" или равно 9 символам";

// The pointer is tested first so that a call made before the host sets the module fails with the
// key in the message instead of dereferencing null.
String SysParam(const String& Key) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not set: cannot read " + Key);
    return sor::SysDM->GetSysParamValue(Key, false, "");
}

// Text that is not a whole number gives Default and raises nothing, so a mistyped parameter does
// not block the check that reads it.
Integer SysParamAsInteger(const String& Key, Integer Default) {
    return rtl::StrToIntDef(SysParam(Key), Default);
}

// A box through the process's user interface, answering the button pressed.
Integer MessageDlg(const String& Msg, const String& Caption, Integer Flags) {
    return vcl::UserInterface().MessageBox(Msg, Caption, Flags);
}

// Runs Body with the field's OnChange detached, and attaches it again also when Body fails.
template <class F>
void WithoutOnChange(vcl::TField& Field, F&& Body) {
    // The handler is moved out and the field's own set to nullptr explicitly, because a moved-from
    // object is not guaranteed to be empty. A handler that Body assigns to the field is lost, as
    // the saved one overwrites it.
    vcl::TFieldNotifyEvent handler = std::move(Field.OnChange);
    Field.OnChange = nullptr;
    try {
        Body();
    } catch (...) {
        Field.OnChange = std::move(handler);
        throw;
    }
    Field.OnChange = std::move(handler);
}

// Whole-number fields are not amounts here, so PositiveValue and NegativeValue answer zero for
// them whatever they hold.
bool IsAmountField(const vcl::TField& Field) {
    const vcl::TFieldType type = Field.DataType();
    return type == vcl::ftFloat || type == vcl::ftCurrency || type == vcl::ftBCD;
}

// "M_01_AMT" .. "M_12_AMT".
String MonthFieldName(Integer Month) {
    return rtl::Format("M_%.2d_AMT", Month);
}

// Whether a control listed for RequireControls is empty.
bool IsControlEmpty(const vcl::TControl& Control, bool TextMode, const String& Placeholder) {
    // Trimming makes a control that holds nothing but blanks count as empty.
    const String text = rtl::Trim(Control.Text());
    if (TextMode) return text.empty();
    if (const auto* edit = dynamic_cast<const sor::TReferenceEdit*>(&Control)) {
        if (!edit->Value().IsNull()) return false;
        // Without a chosen value, typed text fills a reference edit only if the edit accepts free
        // text and the text does not contain the placeholder. A hint such as "choose a value" left
        // in the edit therefore still counts as empty.
        const bool typedText = !edit->RefOnly() && !text.empty() && rtl::Pos(Placeholder, text) == 0;
        return !typedText;
    }
    return text.empty();
}

}  // namespace

// ---- The hourglass ----

void WaitOn() {
    vcl::SetScreenCursor(vcl::crHourGlass);
    // Counted after the cursor call, so if that call raises, no level is left open.
    ++WaitCount;
}

void WaitOff() {
    // A surplus WaitOff is ignored. Without this test the count would fall to -1, the next WaitOn
    // would bring it to 0 and its WaitOff to -1 again, and the hourglass would stay on.
    if (WaitCount == 0) return;
    // The cursor returns with the outermost level: after two WaitOn calls the first WaitOff leaves
    // 1 and keeps the hourglass, the second reaches 0 and sets the default cursor.
    if (--WaitCount == 0) vcl::SetScreenCursor(vcl::crDefault);
}

// ---- Questions and notices ----

bool Confirm(const String& Msg) {
    // An answer other than Yes is a refusal.
    return MessageDlg(Msg, "Подтверждение", vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDYES;
}

void Inform(const String& Msg) {
    MessageDlg(Msg, "Информация", vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void Warn(const String& Msg) {
    MessageDlg(Msg, "Предупреждение", vcl::MB_OK | vcl::MB_ICONWARNING);
}

void ErrorDlg(const String& Msg) {
    MessageDlg(Msg, "Ошибка", vcl::MB_OK | vcl::MB_ICONERROR);
}

// Date is written only when the dialog ends with mrOk; after a cancel or an error it keeps the
// caller's value. The form is created without an owner, so this function must free it on both
// paths.
bool InputDate(const String& Caption, TDateTime& Date) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not set: no working date");
    TInputDateForm* form = vcl::Create<TInputDateForm>(nullptr);
    bool accepted = false;
    try {
        form->SetCaption(Caption);
        // The dialog starts from the system module's date, not from the value passed in Date.
        form->edtApproveBudgetDate->SetDate(sor::SysDM->CurDate());
        if (form->ShowModal() == vcl::mrOk) {
            Date = form->edtApproveBudgetDate->Date();
            accepted = true;
        }
    } catch (...) {
        try {
            form->Free();
        } catch (...) {  // the error of the dialog is the one to report
        }
        throw;
    }
    // Stands outside the try block so that an error raised here does not lead to a second Free in
    // the handler.
    form->Free();
    return accepted;
}

// ---- KPP checks ----

void CheckKppRecipient9Symbol(bool Skip, vcl::TCustomEdit& Edit) {
    // Tested before the parameter is read, so a disabled or skipped edit needs no system module.
    if (!Edit.Enabled() || Skip) return;
    if (SysParam("ufk.KPP_recipient_9_symbol") != "1") return;
    // Only the length is checked, on the untrimmed text: nine letters pass, and blanks count as
    // characters.
    if (rtl::Length(Edit.Text()) == 9) return;
    // The focus must move before the throw, which ends the function.
    qv::SetFocusAlways(&Edit, false);
    throw rtl::Exception(cKppNot9Symbols);
}

// Nine characters or exactly "0" pass without reading the parameter; other text, empty included,
// depends on "org.control_KPP_length". With 1, also the default, the user may let the value
// through; 2 refuses it outright; other numbers switch the check off.
void ValidateKppSysParams(const String& Kpp) {
    if (rtl::Length(Kpp) == 9 || Kpp == "0") return;
    switch (SysParamAsInteger("org.control_KPP_length", 1)) {
        case 1:
            // Only an explicit No raises here, whereas CheckDescription stops on everything but
            // Yes.
            if (ril::ShowMessage(String(cKppLength) + ". Продолжить?",
                                 vcl::MB_YESNO | vcl::MB_ICONINFORMATION) == vcl::IDNO)
                throw rtl::Exception(cKppLength);
            break;
        case 2:
            throw rtl::Exception(cKppLength);
        default:
            break;
    }
}

// ---- Controls, properties and grid columns ----

void SetCtrlsVisEn(bool Value, const std::vector<vcl::TControl*>& Controls) {
    for (vcl::TControl* control : Controls) {
        // Null entries are allowed in the list, so a caller can pass controls that it has not
        // created.
        if (!control) continue;
        control->SetVisible(Value);
        control->SetEnabled(Value);
    }
}

void SetCtrlsEnabled(bool Value, const std::vector<vcl::TControl*>& Controls) {
    for (vcl::TControl* control : Controls)
        if (control) control->SetEnabled(Value);
}

void SetObjectsVisibility(bool Value, const std::vector<rtl::TObject*>& Objects) {
    for (rtl::TObject* object : Objects) {
        if (!object) continue;
        // The property is looked up by name and must be an enumeration, which is how a Boolean is
        // published; objects without such a property are left alone instead of raising.
        if (vcl::PropIsType(object, "Visible", vcl::tkEnumeration))
            vcl::SetEnumProp(object, "Visible", Value ? "True" : "False");
        // A grid column has a second flag beside Visible, and both must agree, as in
        // SetColumnVisible.
        if (auto* column = dynamic_cast<ril::TNColumn*>(object)) column->SetColumnVisible(Value);
    }
}

// False means that the object has no such property; Value is then left as it was, so the caller
// must test the result before using it.
bool getPropValue(rtl::TObject* Obj, const String& PropName, Variant& Value) {
    const vcl::TPropInfo* info = vcl::GetPropInfo(Obj, PropName);
    if (!info) return false;
    Value = vcl::GetPropValue(Obj, *info);
    return true;
}

// Object references have their own overload because they are read through GetObjectProp and not as
// a Variant.
bool getPropValue(rtl::TObject* Obj, const String& PropName, rtl::TObject*& Value) {
    const vcl::TPropInfo* info = vcl::GetPropInfo(Obj, PropName);
    if (!info) return false;
    Value = vcl::GetObjectProp(Obj, *info);
    return true;
}

// A missing property is passed over silently, which lets SetObjectListProperty take a list of
// objects of different classes. A misspelled name therefore gives no sign of itself.
void SetObjectsProperty(rtl::TObject* Obj, const String& PropName, const Variant& Value) {
    if (const vcl::TPropInfo* info = vcl::GetPropInfo(Obj, PropName)) vcl::SetPropValue(Obj, *info, Value);
}

void SetObjectsProperty(rtl::TObject* Obj, const String& PropName, rtl::TObject* Value) {
    if (const vcl::TPropInfo* info = vcl::GetPropInfo(Obj, PropName)) vcl::SetObjectProp(Obj, *info, Value);
}

void SetObjectListProperty(const String& PropName, const Variant& Value,
                           const std::vector<rtl::TObject*>& Objects) {
    for (rtl::TObject* object : Objects) SetObjectsProperty(object, PropName, Value);
}

void SetObjectListProperty(const String& PropName, rtl::TObject* Value,
                           const std::vector<rtl::TObject*>& Objects) {
    for (rtl::TObject* object : Objects) SetObjectsProperty(object, PropName, Value);
}

void SetColumnVisible(ril::TNDBGrid& Grid, const String& ColumnName, bool Value) {
    ril::TNColumn* column = Grid.ColumnByNameWithoutException(ColumnName);
    if (!column) return;
    column->SetColumnVisible(Value);
    column->SetVisible(Value);
}

// Mode is a number as text, and text that is not a number raises. Mode 1 is the view by quarters:
// month columns are hidden and the labels are plain. Other numbers show the months, with the
// quarter in front of each label. The visibility of the quarter columns is not touched here.
void SetMonthQuart_Columns(ril::TNDBGrid& Grid, const String& Mode) {
    const Integer mode = rtl::StrToInt(Mode);
    vcl::TDataSet* dataSet = Grid.DataSet();
    if (!dataSet)
        throw rtl::EAssertionFailed("SetMonthQuart_Columns: the grid " + Grid.Name() + " has no data set");
    for (Integer month = 1; month <= 12; ++month) {
        // Integer division groups the months by three: month 5 gives 4 / 3 + 1 = 2, month 12 gives
        // 11 / 3 + 1 = 4.
        const Integer quarter = (month - 1) / 3 + 1;
        const String monthField = MonthFieldName(month);
        vcl::TField* monthAmount = dataSet->FieldByName(monthField);
        // The same total is met in three successive months and gets the same label each time, so
        // the repetition does no harm.
        vcl::TField* quarterTotal = dataSet->FieldByName("calc_Q" + rtl::IntToStr(quarter));
        if (mode == 1) {
            monthAmount->SetDisplayLabel(cMonths[month]);
            quarterTotal->SetDisplayLabel(cQuarts[quarter]);
        } else {
            monthAmount->SetDisplayLabel(cQuarts[quarter] + "|" + cMonths[month]);
            quarterTotal->SetDisplayLabel(cQuarts[quarter] + "|" + "Итого");
        }
        for (Integer i = 0; i < Grid.Columns().Count(); ++i) {
            ril::TNColumn* column = Grid.Column(i);
            // Columns are matched by field name regardless of case, and the search stops at the
            // first match, so a second column on the same field keeps its visibility. A month
            // without a column is no error.
            if (!rtl::SameText(column->FieldName(), monthField)) continue;
            column->SetVisible(mode != 1);
            column->SetColumnVisible(mode != 1);
            break;
        }
    }
}

void AddRefParams(sor::TCustomReferenceEdit& Edit, const String& Params) {
    if (Edit.RefParams().empty()) {
        Edit.SetRefParams(Params);
        return;
    }
    // Keeps a single comma at the join: "A=1" followed by "B=2" or by ",B=2" gives "A=1,B=2" in
    // both cases.
    Edit.SetRefParams(Edit.RefParams() + (rtl::StartsStr(",", Params) ? Params : "," + Params));
}

// Read-only is lifted while the edit is cleared and put back on success and on failure, so the
// user never gains an editable control from it.
void ControlClear(sor::TExDBReferenceEdit& Edit) {
    const bool readOnly = Edit.ReadOnly();
    Edit.SetReadOnly(false);
    try {
        // The alternate field is looked up only for an edit bound to a data source; an unbound
        // edit just has its own content cleared.
        if (Edit.DataSource())
            if (vcl::TField* alter = Edit.AlterField()) alter->Clear();
        Edit.Clear();
    } catch (...) {
        Edit.SetReadOnly(readOnly);
        throw;
    }
    Edit.SetReadOnly(readOnly);
}

// ---- Labels with a character count ----

String DeclineSimbol(Integer Count) {
    // Zero gives an empty trail, so a label for an empty text shows no count.
    if (Count <= 0) return String();
    const Integer r100 = Count % 100;
    const Integer r10 = Count % 10;
    const char* noun = " символов";
    // Russian takes the plural "символов" for 11 to 19 whatever the last digit, hence the test on
    // the last two digits first: 21 gives "символ" and 22 "символа", but 11 and 112 give
    // "символов".
    if (r100 < 11 || r100 > 19) {
        if (r10 == 1)
            noun = " символ";
        else if (r10 >= 2 && r10 <= 4)
            noun = " символа";
    }
    return rtl::Format(" ( %u %s )", Count, String(noun));
}

void SetLblCharCnt(qv::TQvFieldLabel& Label, Integer Count, Integer Limit) {
    // A limit below 1 means no limit, and a count equal to the limit is still within it.
    Label.Font().SetColor(Limit >= 1 && Limit < Count ? vcl::clRed : vcl::clWindowText);
    Label.SetTrail(DeclineSimbol(Count));
}

void SetLblCharCntByTwoParams(qv::TQvFieldLabel& Label, Integer Count, Integer Limit1, Integer Limit2) {
    vcl::TColor color = vcl::clWindowText;
    String suffix;
    // With both limits at 0 or below nothing is compared. For limits 100 and 200, a count of 150
    // exceeds the first alone and gets the milder colour with the first suffix; 250 exceeds both
    // and turns red without a suffix.
    if (Limit1 > 0 || Limit2 > 0) {
        const bool over1 = Limit1 < Count;
        const bool over2 = Limit2 < Count;
        if (over1 && over2) {
            color = vcl::clRed;
        } else if (over1) {
            color = cCharCntOverColor;
            suffix = " превышение по ЛСФО";
        } else if (over2) {
            color = cCharCntOverColor;
            suffix = " превышение по ЛСФК";
        }
    }
    Label.Font().SetColor(color);
    Label.SetTrail(DeclineSimbol(Count) + suffix);
}

// ---- Fields, data sets and strings ----

void CheckCarryDate(vcl::TDateTimeField& First, vcl::TDateTimeField& Second) {
    // An empty or zero second date sets no bound, so the first stays as it is.
    if (Second.IsNull() || Second.AsDateTime() <= 0) return;
    const TDateTime secondDay = rtl::DateOf(Second.AsDateTime());
    // Moves First back to Second, never forward. Whole days are compared, so a later time on the
    // same day changes nothing, and the value written has no time part.
    if (secondDay < rtl::DateOf(First.AsDateTime())) First.SetAsDateTime(secondDay);
}

// The counterpart of CheckCarryDate: here First is the lower bound and Second is moved forward to
// it. With First empty there is no bound to keep, and Second is cleared too.
void CheckDocDate(vcl::TDateTimeField& First, vcl::TDateTimeField& Second, TDateTime Unused) {
    (void)Unused;
    if (First.IsNull()) {
        Second.Clear();
        return;
    }
    const TDateTime firstDay = rtl::DateOf(First.AsDateTime());
    if (firstDay > rtl::DateOf(Second.AsDateTime())) Second.SetAsDateTime(firstDay);
}

// Together with NegativeValue this splits an amount into two parts that add up to it: -5 gives 0
// here and -5 there. Null and fields that are not amounts give zero in both.
Currency PositiveValue(const vcl::TField& Field) {
    if (Field.IsNull() || !IsAmountField(Field)) return Currency();
    const Currency value = Field.AsCurrency();
    return value >= Currency() ? value : Currency();
}

Currency NegativeValue(const vcl::TField& Field) {
    if (Field.IsNull() || !IsAmountField(Field)) return Currency();
    const Currency value = Field.AsCurrency();
    return value <= Currency() ? value : Currency();
}

String AddSymbolToString(const String& Text, Integer Len, char32_t Symbol, bool AtStart) {
    const Integer missing = Len - rtl::Length(Text);
    // Text that already has Len characters or more is returned whole, never cut; "7" padded at the
    // start with "0" to length 3 becomes "007".
    if (missing <= 0) return Text;
    String padding;
    const String symbol = rtl::FromCodePoint(Symbol);
    for (Integer i = 0; i < missing; ++i) padding += symbol;
    return AtStart ? padding + Text : Text + padding;
}

String GetNonEmptyStr(const String& First, const String& Second) {
    return First.empty() ? Second : First;
}

bool StrMoreThanNull(const String& Value) {
    // The comparison is by exact text, so "00" or a blank counts as a real value.
    return !Value.empty() && Value != "-1" && Value != "0";
}

// Checks DESCRIPTION against a limit that each document class can set: for class 185 the limit is
// in "description_length.185" and the strictness in "description_length.185.controltype", with the
// caller's defaults behind both. A strictness or limit below 1 turns the check off, and a missing
// or null field passes.
void CheckDescription(vcl::TDataSet& DataSet, Integer DocClass, Integer DefaultLength,
                      Integer DefaultControlType, bool InLines) {
    const String key = "description_length." + rtl::IntToStr(DocClass);
    const Integer controlType = SysParamAsInteger(key + ".controltype", DefaultControlType);
    if (controlType < 1) return;
    const Integer maxLength = SysParamAsInteger(key, DefaultLength);
    if (maxLength < 1) return;
    vcl::TField* field = DataSet.FindField("DESCRIPTION");
    if (!field || field->IsNull()) return;
    const Integer length = rtl::Length(field->AsString());
    if (length <= maxLength) return;
    // The head is itself part of the format string: its %s takes the field's label, and the two %d
    // added below take the actual length and the limit, in that order.
    const String head = String("Длина поля \"%s\" ") + (InLines ? "(в строках документа) " : "");
    switch (controlType) {
        case 1: {
            const String msg = rtl::Format(head + "%d превышает допустимое %d. Игнорировать?",
                                           field->DisplayLabel(), length, maxLength);
            if (ril::ShowMessage(msg, vcl::MB_YESNO | vcl::MB_ICONWARNING) != vcl::IDYES) {
                field->FocusControl();
                // Abort raises the silent exception, so the caller's action stops without a second
                // message after the user has declined.
                rtl::Abort();
            }
            break;
        }
        case 2:
            throw rtl::Exception(
                rtl::Format(head + "%d превышает допустимое %d.", field->DisplayLabel(), length, maxLength));
        default:
            break;
    }
}

void RequireControls(vcl::TCustomForm& Form, vcl::TWinControl& Parent, const String& List, bool TextMode,
                     const String& Placeholder) {
    rtl::TStringList items;
    // In comma text, blanks separate items as commas do, so an item whose caption contains a blank
    // must be quoted as a whole.
    items.SetCommaText(List);
    for (Integer i = 0; i < items.Count(); ++i) {
        const String& item = items[i];
        // Positions count from 1: in "edtKpp=КПП" the sign is at 7, the name is characters 1 to 6
        // and the caption starts at 8.
        const Integer eq = rtl::Pos("=", item);
        const String name = eq > 0 ? rtl::Copy(item, 1, eq - 1) : String();
        const String caption = rtl::Copy(item, eq + 1);
        vcl::TControl* control = Parent.FindChildControl(name);
        if (!control)
            throw rtl::EAssertionFailed("RequireControls: " + Parent.Name() + " has no control \"" + name +
                                        "\"");
        // Hidden, disabled and read-only controls are exempt, since the user could not fill them
        // in.
        if (!control->Visible() || !control->Enabled()) continue;
        if (const auto* edit = dynamic_cast<const vcl::TCustomEdit*>(control); edit && edit->ReadOnly())
            continue;
        if (!IsControlEmpty(*control, TextMode, Placeholder)) continue;
        auto* windowed = dynamic_cast<vcl::TWinControl*>(control);
        // The control is activated only if it belongs to Form and can take the focus; otherwise
        // the error is still raised, just without moving the focus.
        if (windowed && vcl::GetParentForm(windowed) == &Form && windowed->CanFocus())
            Form.SetActiveControl(windowed);
        // The first empty control ends the check, so the order of the list decides which field the
        // user is asked for first.
        throw ril::ENError("Заполните поле \"" + caption + "\"", -1);
    }
}

// Asks the server for the responsible persons and copies each attribute of the answer into the
// field of the same name. Attributes without a matching field are skipped, and fields that the
// answer does not name keep their values.
void FillRespPersonFromSysParam(Integer DocClass, vcl::TDataSet& DataSet, Int64 OrgID, Integer Kind) {
    xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("RESPONSIBLEPERSONS"));
    root.SetAttribute("action", "read");
    // A class, organisation or kind of 0 or less is left out of the request altogether instead of
    // being sent as a number.
    if (DocClass > 0) root.SetAttribute("class", rtl::IntToStr(DocClass));
    if (OrgID > 0) root.SetAttribute("org_id", rtl::IntToStr(OrgID));
    if (Kind > 0) root.SetAttribute("vid", rtl::IntToStr(Kind));
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(root.XML());

    vcl::TField* boss = nullptr;
    String bossValue;
    for (const xml::TXMLAttribute& attr : answer.DocumentElement().Attributes()) {
        vcl::TField* field = DataSet.FindField(attr.Name);
        if (!field) continue;
        // Handlers are detached during the copy so that none runs while the record is half filled.
        WithoutOnChange(*field, [&] { field->SetAsString(attr.Value); });
        if (field->FieldName() == "BOSS_FIO") {
            boss = field;
            bossValue = attr.Value;
        }
    }
    // BOSS_FIO is written a second time, now with its OnChange attached and after the loop, so its
    // handler runs when the other fields from the answer are already in place.
    if (boss) boss->SetAsString(bossValue);
}

}  // namespace mub2
