// TQvDBText: what the control library's data-aware text controls (TQvDBEdit, TQvDBMemo) share. The
// control shows the text of one field (DataField) of the data set behind its data source and
// follows the record (vcl::TFieldDataLink): every change of the current record, of the field or of
// the link's activity shows the field's text anew. What the user typed is written into the field
// (WriteTyped) only when the user changed the text, the control is not read-only, it is bound to a
// field, and the data set could be put into edit through the source (when the source allows it).
// Each control says how it reads the field's text and how it writes the typed text (FieldText,
// SetFieldText), and when it writes.
#pragma once

#include "vcl/DBCtrls.h"

namespace qv {

using rtl::String;

template <class TBase>
class TQvDBText : public TBase {
public:
    explicit TQvDBText(vcl::TComponent* AOwner) : TBase(AOwner) {
        FDataLink.OnDataChange = [this] { DataChange(); };
    }
    ~TQvDBText() override {
        this->Destroying();
        FDataLink.OnDataChange = nullptr;
        FDataLink.OnUpdateData = nullptr;
        FDataLink.SetDataSource(nullptr);
    }

    vcl::TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* Value) {
        FDataLink.SetDataSource(Value);
        DataChange();
    }
    const String& DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const String& Value) { FDataLink.SetFieldName(Value); }
    // The field DataField of the data source's data set; nullptr when there is none.
    vcl::TField* Field() const { return FDataLink.Field(); }

protected:
    // The field's text as the control shows it.
    virtual String FieldText(const vcl::TField& Field) const = 0;
    // Writes the typed text into the field.
    virtual void SetFieldText(vcl::TField& Field, const String& Text) const = 0;

    // Writes what the user typed (see the header).
    void WriteTyped() {
        vcl::TField* field = Field();
        if (!field || !this->Modified() || this->ReadOnly() || !FDataLink.Edit()) return;
        const String typed = this->Text();
        this->SetModified(false);
        SetFieldText(*field, typed);
    }

    vcl::TFieldDataLink FDataLink;

private:
    void DataChange() {
        if (this->IsDestroying()) return;
        const vcl::TField* field = Field();
        this->SetText(field ? FieldText(*field) : String());
    }
};

}  // namespace qv
