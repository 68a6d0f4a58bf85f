// IBClassification_Frame: TIBClassificationFrame, a row of reference edits, one per budget
// classification coordinate, that set themselves up from the coordinate catalogue of the budget
// module (BudgetDM.cds_Coord) by their component names alone, and write and read their codes as
// attributes of a document's XML element. Its designed descendants (IBPayIncClassification_Frame,
// IBRecExpClassification_Frame) differ only by their resources.
//
// Names. A component named prefix "_" coordinate "_" field part (ref_KFSR_CODE, lbl_KFSR_CODE)
// binds to the coordinate between its first and its last "_" (KFSR; none when the name has fewer
// than two "_") and to the field after its first "_" (KFSR_CODE; none without "_"), which is the
// attribute name.
//
// Init(RefOnly): every component whose coordinate the catalogue holds (located by NAME) is set up:
// a reference edit takes REFERENCE, REF_PARAMS, RefOnly, the key field REF_KEYFIELD and the result
// field REF_FIELD ("CODE" for either when empty) and, for a code coordinate (TYPE 1), the frame's
// pick handler and the edit mask of its code type; a label shows CAPTION + GetLabelSuffix + ":", a
// check box CAPTION. Other components keep their designed settings.
//
// getXMLdata writes the text of every reference edit with a field name into the attribute of that
// name, an empty text too. setXMLdata reads every reference edit with a field and a coordinate from
// its attribute: a code is shown formatted to the coordinate's code mask without dots (padded with
// "0"), and an absent or empty attribute empties the edit, so that a frame reused for the next
// document never shows the codes of the one before.
#pragma once

#include "rtl/Variant.h"
#include "sorpack/RefEdit.h"
#include "sorpack/StdFrame.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::String;
using rtl::Variant;

class TIBClassificationFrame : public sor::TStdFrame {
public:
    explicit TIBClassificationFrame(vcl::TComponent* AOwner) : sor::TStdFrame(AOwner) {}

    // Sets every component up from the catalogue (see the unit's comment).
    void Init(bool RefOnly);
    // The coordinate of a component name: the text between its first and its last "_".
    virtual String GetCoordName(const String& ComponentName);
    // Put between a coordinate's caption and the ":" of its label; empty here.
    virtual String GetLabelSuffix(const String& ComponentName);
    // The field (and attribute) name of a component name: the text after its first "_".
    String GetFieldName(const String& ComponentName) const;

    void getXMLdata(const xml::TXMLElement& Element);
    void setXMLdata(const xml::TXMLElement& Element);
    // Empties every reference edit of the frame.
    void Clear();
    // Every catalogued edit opens its reference with ",MULTISELECT=1" appended (again at each call);
    // a code edit loses its edit mask and takes lists of codes (MultiSelectKBKRefToEdit).
    void setMultiselect();
    // No reference edit of the frame shows text.
    bool isReferencesClear();

    // The pick handlers of single and multi-select code edits.
    void OnRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference);
    void MultiSelectKBKRefToEdit(rtl::TObject* Sender, Variant& Value, bool ToReference);

protected:
    void ReadResource() override;
    // The catalogue row of the coordinate made current; false when there is none.
    bool LocateCoord(const String& Coord);
    String CoordField(const char* Field) const;
};

class TIBPayIncClassificationFrame : public TIBClassificationFrame {
public:
    explicit TIBPayIncClassificationFrame(vcl::TComponent* AOwner) : TIBClassificationFrame(AOwner) {}

protected:
    void ReadResource() override;
};

class TIBRecExpClassificationFrame : public TIBClassificationFrame {
public:
    explicit TIBRecExpClassificationFrame(vcl::TComponent* AOwner) : TIBClassificationFrame(AOwner) {}

protected:
    void ReadResource() override;
};

void TIBClassificationFrame_Resource(TIBClassificationFrame& Self);
void TIBPayIncClassificationFrame_Resource(TIBPayIncClassificationFrame& Self);
void TIBRecExpClassificationFrame_Resource(TIBRecExpClassificationFrame& Self);

}  // namespace mub2
