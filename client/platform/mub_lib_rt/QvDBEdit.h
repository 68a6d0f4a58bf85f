// TQvDBEdit: the control library's data-aware edit. It shows the text of one field (DataField) of
// the data set behind its data source, follows the record (every change of the current record or
// of the field shows the text anew), and writes what the user typed into the field when the user
// leaves the edit: the data set is put into edit through the source (when the source allows it)
// and the field takes the text (TField::SetText). Nothing is written while the edit is read-only
// or bound to no field, or when the text was not changed by the user.
#pragma once

#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace qv {

using rtl::String;

class TQvDBEdit : public vcl::TCustomEdit {
public:
    explicit TQvDBEdit(vcl::TComponent* AOwner);
    ~TQvDBEdit() override;

    vcl::TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* Value);
    const String& DataField() const { return FDataField; }
    void SetDataField(const String& Value);
    // The field DataField of the data source's data set; nullptr when there is none.
    vcl::TField* Field() const;

protected:
    void DoExit() override;

private:
    class TEditDataLink : public vcl::TDataLink {
    public:
        explicit TEditDataLink(TQvDBEdit& Edit) : FEdit(Edit) {}

    protected:
        void ActiveChanged() override { FEdit.DataChange(); }
        // The whole record or the control's field; other fields' changes leave it as it is.
        void RecordChanged(vcl::TField* Field) override {
            if (!Field || Field == FEdit.Field()) FEdit.DataChange();
        }

    private:
        TQvDBEdit& FEdit;
    };

    void DataChange();

    TEditDataLink FDataLink{*this};
    String FDataField;
};

}  // namespace qv
