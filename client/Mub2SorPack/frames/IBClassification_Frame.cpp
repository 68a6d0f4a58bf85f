/*
 * Configures a row of budget code edits from a catalogue and moves their codes to and from XML
 * attributes. The component names drive it: one part of a name finds the catalogue row, another
 * names the attribute. LocateCoord moves the cursor of the shared data set BudgetDM->cds_Coord and
 * CoordField reads whatever row is current, so a successful locate has to come right before the
 * reads. Init sets edits up for single codes; setMultiselect then changes them to lists.
 */
#include "Mub2SorPack/frames/IBClassification_Frame.h"

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

namespace {

// The catalogue TYPE whose edits get a code mask and a pick handler; edits of other types get
// neither from Init.
constexpr rtl::Integer cCodeCoordinate = 1;

}  // namespace

// For "ref_KFSR_CODE" the underscores are at 3 and 8, so 4 characters from position 4 give "KFSR".
// With a single underscore both searches meet at the same place and the result is empty, which
// callers take as no coordinate.
String TIBClassificationFrame::GetCoordName(const String& ComponentName) {
    const std::size_t first = ComponentName.find('_');
    const std::size_t last = ComponentName.rfind('_');
    if (first == String::npos || first == last) return String();
    return ComponentName.substr(first + 1, last - first - 1);
}

String TIBClassificationFrame::GetLabelSuffix(const String& ComponentName) {
    (void)ComponentName;
    return String();
}

String TIBClassificationFrame::GetFieldName(const String& ComponentName) const {
    const std::size_t first = ComponentName.find('_');
    return first == String::npos ? String() : ComponentName.substr(first + 1);
}

// Opens the catalogue on first use. On success the cursor stays on the found row, which is what
// CoordField and the TYPE checks read afterwards.
bool TIBClassificationFrame::LocateCoord(const String& Coord) {
    rtl::Assert(BudgetDM != nullptr, "BudgetDM");
    ril::TNDataSet* coords = BudgetDM->cds_Coord;
    if (!coords->Active()) coords->Open();
    return coords->Locate("NAME", Variant(Coord), {});
}

String TIBClassificationFrame::CoordField(const char* Field) const {
    return BudgetDM->cds_Coord->FieldByName(Field)->AsString();
}

void TIBClassificationFrame::Init(bool RefOnly) {
    for (rtl::Integer i = 0; i < ComponentCount(); ++i) {
        vcl::TComponent* c = Components(i);
        const String coord = GetCoordName(c->Name());
        // The order matters: a component without a coordinate never reaches the catalogue, and the
        // reads below run only with the cursor on its row.
        if (coord.empty() || !LocateCoord(coord)) continue;
        const String caption = CoordField("CAPTION");
        if (auto* edit = dynamic_cast<sor::TReferenceEdit*>(c)) {
            edit->SetRefName(CoordField("REFERENCE"));
            edit->SetRefParams(CoordField("REF_PARAMS"));
            edit->SetRefOnly(RefOnly);
            const String keyField = CoordField("REF_KEYFIELD");
            const String resultField = CoordField("REF_FIELD");
            edit->SetKeyFieldName(keyField.empty() ? "CODE" : keyField);
            edit->SetResultFieldName(resultField.empty() ? "CODE" : resultField);
            if (BudgetDM->cds_Coord->FieldByName("TYPE")->AsInteger() == cCodeCoordinate) {
                edit->OnRefToEdit = vcl::Method(this, &TIBClassificationFrame::OnRefToEdit);
                // The mask is looked up by the edit's reference name, so SetRefName above must
                // already have run.
                edit->SetEditMask(MakeCodeEditMask(GetCodeMask(edit->RefName()), U'9', U'_', false));
            }
        } else if (auto* label = dynamic_cast<vcl::TLabel*>(c)) {
            label->SetCaption(caption + GetLabelSuffix(c->Name()) + ":");
        } else if (auto* box = dynamic_cast<vcl::TCheckBox*>(c)) {
            box->SetCaption(caption);
        }
    }
}

void TIBClassificationFrame::getXMLdata(const xml::TXMLElement& Element) {
    for (rtl::Integer i = 0; i < ComponentCount(); ++i) {
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(Components(i));
        const String field = GetFieldName(Components(i)->Name());
        // Here a field name is enough, while setXMLdata also asks for a coordinate. An edit named
        // with one underscore is therefore written but not read back.
        if (edit && !field.empty()) Element.SetAttribute(field, edit->Text());
    }
}

void TIBClassificationFrame::setXMLdata(const xml::TXMLElement& Element) {
    for (rtl::Integer i = 0; i < ComponentCount(); ++i) {
        vcl::TComponent* c = Components(i);
        const String field = GetFieldName(c->Name());
        const String coord = GetCoordName(c->Name());
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(c);
        if (field.empty() || coord.empty() || !edit) continue;
        const String text = Element.GetAttribute(field);
        if (text.empty()) {
            edit->Clear();
            continue;
        }
        // The document's code, not a pick: no key of a previous pick stays beside it.
        edit->SetValue(rtl::Null());
        // The mask is looked up by the coordinate from the component name, not by the reference
        // name as in Init, so loading a document needs no catalogue row.
        edit->SetText(FormatCodeNoDots(GetCodeMask(coord), text, U'0', true));
    }
}

void TIBClassificationFrame::Clear() {
    for (rtl::Integer i = 0; i < ComponentCount(); ++i)
        if (auto* edit = dynamic_cast<sor::TReferenceEdit*>(Components(i))) edit->Clear();
}

// Call it after Init, which replaces the reference parameters, the pick handler and the mask of a
// code edit and would undo the switch to lists.
void TIBClassificationFrame::setMultiselect() {
    for (rtl::Integer i = 0; i < ComponentCount(); ++i) {
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(Components(i));
        if (!edit) continue;
        const String coord = GetCoordName(edit->Name());
        if (coord.empty() || !LocateCoord(coord)) continue;
        edit->SetRefParams(edit->RefParams() + ",MULTISELECT=1");
        if (BudgetDM->cds_Coord->FieldByName("TYPE")->AsInteger() == cCodeCoordinate) {
            // The mask describes one code and would not fit a list of them, so it goes together
            // with the single-code handler.
            edit->SetEditMask(String());
            edit->OnRefToEdit = vcl::Method(this, &TIBClassificationFrame::MultiSelectKBKRefToEdit);
        }
    }
}

// Judges by text alone; a key held in an edit that shows no text does not count.
bool TIBClassificationFrame::isReferencesClear() {
    for (rtl::Integer i = 0; i < ComponentCount(); ++i)
        if (auto* edit = dynamic_cast<sor::TReferenceEdit*>(Components(i)); edit && !edit->Text().empty())
            return false;
    return true;
}

void TIBClassificationFrame::OnRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference) {
    CodeEditRefToEdit(Sender, Value, ToReference);
}

void TIBClassificationFrame::MultiSelectKBKRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference) {
    auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(Sender);
    // A sender that is not a reference edit is passed on with an empty mask instead of being
    // dereferenced.
    CODERefToEdit(Sender, Value, ToReference, true, edit ? GetCodeMask(edit->RefName()) : String());
}

void TIBClassificationFrame::ReadResource() {
    TIBClassificationFrame_Resource(*this);
}

void TIBPayIncClassificationFrame::ReadResource() {
    TIBPayIncClassificationFrame_Resource(*this);
}

void TIBRecExpClassificationFrame::ReadResource() {
    TIBRecExpClassificationFrame_Resource(*this);
}

}  // namespace mub2
