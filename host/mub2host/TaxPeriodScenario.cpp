/*
 * Types a fixed list of texts into masked period and date edits and prints one table row for each.
 * Every text gets its own form with two edits, so no state passes from one row to the next. Moving
 * the focus to the second edit makes the first one check its text, and a conversion error raised
 * by that move becomes the row's message instead of ending the run.
 */
#include "mub2host/TaxPeriodScenario.h"

#include <ostream>

#include "Mub2SorPack/frames/ValDateEdit.h"
#include "mub2host/Console.h"
#include "rtl/Exceptions.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

struct TTypedPeriod {
    const char* Mode;  // "налоговый период", "восьмизначный код", "дата"
    const char* Typed;
};

const TTypedPeriod cTypedPeriods[] = {
    {"налоговый период", "мс3 2024"},
    {"налоговый период", "кв042025"},
    {"налоговый период", "кв052025"},
    {"налоговый период", "пл032025"},
    {"налоговый период", "гд002025"},
    {"налоговый период", "гд012025"},
    {"налоговый период", "15032025"},
    {"налоговый период", "31022025"},
    {"налоговый период", "0"},
    {"налоговый период", "мс031899"},
    {"восьмизначный код", "12345678"},
    {"восьмизначный код", "1234567"},
    {"дата", "01042026"},
};

// One typed text: a form with the edit and a second edit to leave it for.
void TypePeriod(const TTypedPeriod& Period, TConsoleTable& Table) {
    vcl::TFreeOnExit<vcl::TForm> form(vcl::Create<vcl::TForm>(nullptr));
    const String mode = Period.Mode;
    // The mode text picks the class and, below, the mask. A mode that matches neither literal
    // falls through to a plain tax period edit, so the spelling must agree with cTypedPeriods.
    mub2::TValDateEdit* edit = mode == "дата" ? vcl::Create<mub2::TValDateEdit>(form.get())
                                              : vcl::Create<mub2::TTaxPeriodEdit>(form.get());
    if (mode == "восьмизначный код") edit->SetValEditMask(mub2::cTaxCodeEditMask);
    auto* other = vcl::Create<vcl::TEdit>(form.get());
    edit->SetParent(form.get());
    other->SetParent(form.get());
    edit->SetFocus();
    edit->SetSelStart(0);
    edit->TypeText(Period.Typed);
    // Read before the focus moves, because the mask shows only while the edit has the focus.
    const String masked = edit->EditText();
    String message;
    try {
        other->SetFocus();
    } catch (const rtl::EConvertError& e) {
        message = e.what();
    }
    // A refused text leaves the "после выхода" cell empty.
    Table.AddRow({mode, Period.Typed, masked, message.empty() ? edit->Text() : String(), message});
}

}  // namespace

void WriteTaxPeriods(THostSession&, std::ostream& Out) {
    WriteHeading(Out, "Налоговый период и дата (TTaxPeriodEdit, TValDateEdit)");
    WriteParagraph(Out,
                   "В каждое поле входят, набирают текст и выходят. Маска видна только в поле с фокусом; "
                   "после выхода поле держит проверенное значение или остаётся с фокусом и сообщением.",
                   true);
    TConsoleTable table({{"поле"}, {"набрано"}, {"в маске"}, {"после выхода"}, {"сообщение", caLeft, 44}});
    for (const TTypedPeriod& period : cTypedPeriods) TypePeriod(period, table);
    table.Write(Out);
}

}  // namespace mub2host
