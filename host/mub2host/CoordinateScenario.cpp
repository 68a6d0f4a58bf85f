/*
 * Builds a document form over one budget line with a coordinate panel on it, and writes a table of
 * what the panel made of each control in its window. The window comes from the host's kernel, so
 * the step installs a kernel and registers the window's factory before it creates the form.
 * WriteControls then reads the window back through the panel's GetForm, once as bound and once
 * after the panel is set read-only.
 */
#include "mub2host/CoordinateScenario.h"

#include <ostream>

#include "Mub2SorPack/budget_editor/ProfileView.h"
#include "mub2host/Console.h"
#include "mub2host/HostObjects.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"
#include "vcl/DBCheckBox.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

// The window is registered under this name, which has to equal the object name in the profile
// EXPENSE_LINE; otherwise the panel would ask the kernel for a window it does not have.
constexpr const char* cCoordsObject = "ExpBudgetLineCoords";
// Each code yields two control names: "KFSR" gives "lbl_KFSR" and "ref_KFSR". The panel binds by
// these names, so the codes must be those of the profile's coordinates.
const char* const cCodeCoords[] = {"KFSR", "KCSR", "KVR", "KESR"};

// The host's coordinate window of expense lines.
class TExpLineCoordsWindow : public vcl::TForm {
public:
    using vcl::TForm::TForm;

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        SetCaption("Координаты бюджетной строки");
        Integer top = 8;
        b.Create<sor::TExDBReferenceEdit>(this, this, "ref_ESTIMATE");
        b.Create<vcl::TLabel>(this, this, "lbl_ESTIMATE");
        // Each coordinate takes one row, 28 apart: the tops are 8, 36, 64 and 92. The lambdas read
        // top by reference, so it may be raised only after both controls of the row are made.
        for (const char* coord : cCodeCoords) {
            b.Create<vcl::TLabel>(this, this, String("lbl_") + coord,
                                  [&](vcl::TLabel& c) { c.SetBounds(8, top, 120, 16); });
            b.Create<sor::TDBReferenceEdit>(
                this, this, String("ref_") + coord,
                [&](sor::TDBReferenceEdit& c) { c.SetBounds(136, top, 160, 24); });
            top += 28;
        }
        // A control of no coordinate, there to show in the table what the panel leaves unbound.
        b.Create<vcl::TDBCheckBox>(this, this, "chkConfirmed",
                                   [](vcl::TDBCheckBox& c) { c.SetCaption("проверено"); });
    }
};

// The host's document form with the panel, over one budget line.
class TExpLineDocForm : public vcl::TForm {
public:
    using vcl::TForm::TForm;
    // These are null until ReadResource passes their addresses to the builder.
    ril::TNDataStore* Line = nullptr;
    ril::TNDataSet* cdsLine = nullptr;
    vcl::TDataSource* dsLine = nullptr;
    mub2::TCoordinateForm* pnlCoords = nullptr;

protected:
    // The order is a chain: the data set needs Line, the data source needs cdsLine and the panel
    // needs dsLine, each set by the creation before it.
    void ReadResource() override {
        vcl::TBuilder b(*this);
        b.Create<ril::TNDataStore>(this, nullptr, "Line", &Line, [](ril::TNDataStore& c) {
            c.AddFieldDef("ID", ril::ndtLargeInt);
            c.AddFieldDef("ESTIMATE_ID", ril::ndtLargeInt);
            for (const char* field : {"KFSR_CODE", "KCSR_CODE", "KVR_CODE", "KESR_CODE"})
                c.AddFieldDef(field, ril::ndtString, 20);
            c.Open();
            // The values follow the order of the field definitions above: ID 1, ESTIMATE_ID 2,
            // then the four codes.
            c.AddRow({rtl::Variant(rtl::Int64(1)), rtl::Variant(rtl::Int64(2)), rtl::Variant(String("0104")),
                      rtl::Variant(String("9910000190")), rtl::Variant(String("244")),
                      rtl::Variant(String("221"))});
        });
        b.Create<ril::TNDataSet>(this, nullptr, "cdsLine", &cdsLine,
                                 [&](ril::TNDataSet& c) { c.SetDataStore(Line); });
        b.Create<vcl::TDataSource>(this, nullptr, "dsLine", &dsLine,
                                   [&](vcl::TDataSource& c) { c.SetDataSet(cdsLine); });
        b.Create<mub2::TCoordinateForm>(this, this, "pnlCoords", &pnlCoords, [&](mub2::TCoordinateForm& c) {
            c.SetProfile("EXPENSE_LINE");
            c.SetDataSource(dsLine);
        });
    }
};

String YesNo(bool Value) {
    return Value ? "да" : "нет";
}

// Walks the window's components in their own order and writes one row for each reference edit,
// label and check box; other kinds leave no row. A label has no field or key, so those cells stay
// blank.
void WriteControls(TExpLineDocForm& Form, std::ostream& Out) {
    const vcl::TCustomForm& window = *Form.pnlCoords->GetForm();
    TConsoleTable table({{"элемент"},
                         {"поле"},
                         {"справочник"},
                         {"ключ / результат"},
                         {"маска"},
                         {"текст"},
                         {"только чтение"}});
    for (Integer i = 0; i < window.ComponentCount(); ++i) {
        vcl::TComponent* component = window.Components(i);
        if (auto* edit = dynamic_cast<sor::TDBReferenceEdit*>(component))
            table.AddRow({edit->Name(), edit->DataField(), edit->RefName(),
                          edit->KeyFieldName() + " / " + edit->ResultFieldName(), edit->EditMask(),
                          edit->Text(), YesNo(edit->ReadOnly())});
        else if (auto* label = dynamic_cast<vcl::TLabel*>(component))
            table.AddRow({label->Name(), "", "", "", "", label->Caption(), ""});
        else if (auto* check = dynamic_cast<vcl::TDBCheckBox*>(component))
            table.AddRow({check->Name(), check->DataField(), "", "", "", check->Caption(),
                          YesNo(check->ReadOnly()) + (check->Enabled() ? "" : ", недоступен")});
    }
    table.Write(Out);
}

}  // namespace

void WriteCoordinatePanelStep(THostSession& Session, std::ostream& Out) {
    rtl::Assert(Session.Started(), "The host session is not started");
    // The step's kernel: it makes the coordinate window.
    const THostKernelScope kernel;
    kernel.Kernel().SetCurrentDate(SampleWorkDate());
    // Registered before the form exists, so the factory is in place whenever the panel asks for
    // its window.
    kernel.Kernel().RegisterWindow(cCoordsObject, [] { return vcl::Create<TExpLineCoordsWindow>(nullptr); });
    // Declared after the kernel scope and therefore destroyed before it: the form and its panel go
    // while the step's kernel is still installed.
    vcl::TFreeOnExit<TExpLineDocForm> form(vcl::Create<TExpLineDocForm>(vcl::Application));
    form->cdsLine->Open();
    WriteHeading(Out,
                 "Панель координат профиля EXPENSE_LINE (окно " + form->pnlCoords->ClientObjectName() + ")");
    WriteControls(*form, Out);
    WriteNote(
        Out,
        "элементы окна связаны по именам ref_, lbl_ и chk_ с координатами профиля; флажок «проверено» — "
        "не координата, поэтому не связан.");
    // Only the panel is told; the second table shows what reaches each control.
    form->pnlCoords->SetReadOnly(true);
    WriteHeading(Out, "Та же панель только для чтения");
    WriteControls(*form, Out);
}

}  // namespace mub2host
