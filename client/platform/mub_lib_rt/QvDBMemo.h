// TQvDBMemo: the control library's data-aware memo, the multi-line companion of TQvDBEdit: it shows
// the text of one field (DataField) of the data set behind its data source, follows the record, and
// writes what the user typed into the field when the user leaves it (the data set put into edit
// through the source when the source allows it). Nothing is written while the memo is read-only or
// bound to no field, or when the text was not changed by the user.
// TQvPanel: the control library's panel, a plain panel here.
#pragma once

#include "vcl/DB.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qv {

using rtl::String;

class TQvDBMemo : public vcl::TMemo {
public:
    explicit TQvDBMemo(vcl::TComponent* AOwner);
    ~TQvDBMemo() override;

    vcl::TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* Value);
    const String& DataField() const { return FDataField; }
    void SetDataField(const String& Value);
    // The field DataField of the data source's data set; nullptr when there is none.
    vcl::TField* Field() const;

protected:
    void DoExit() override;

private:
    class TMemoDataLink : public vcl::TDataLink {
    public:
        explicit TMemoDataLink(TQvDBMemo& Memo) : FMemo(Memo) {}

    protected:
        void ActiveChanged() override { FMemo.DataChange(); }
        void RecordChanged(vcl::TField*) override { FMemo.DataChange(); }

    private:
        TQvDBMemo& FMemo;
    };

    void DataChange();

    TMemoDataLink FDataLink{*this};
    String FDataField;
};

class TQvPanel : public vcl::TPanel {
public:
    explicit TQvPanel(vcl::TComponent* AOwner) : vcl::TPanel(AOwner) {}
};

}  // namespace qv
