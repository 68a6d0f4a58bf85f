// TQvDBMemo: the control library's data-aware memo: it shows the text of one field (DataField) of
// the data set behind its data source and follows the record (vcl::TFieldDataLink); what the user
// typed is written into the field when the user leaves the memo with a modified text, and when the
// data set asks its controls for their values before a post (the data set put into edit through the
// source when the source allows it). Nothing is written while the memo is read-only.
// TQvPanel: the control library's panel, a plain panel here.
#pragma once

#include "vcl/DBCtrls.h"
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
    const String& DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const String& Value) { FDataLink.SetFieldName(Value); }
    vcl::TField* Field() const { return FDataLink.Field(); }

protected:
    void DoExit() override;

private:
    void DataChange();
    void UpdateData();

    vcl::TFieldDataLink FDataLink;
};

class TQvPanel : public vcl::TPanel {
public:
    explicit TQvPanel(vcl::TComponent* AOwner) : vcl::TPanel(AOwner) {}
};

}  // namespace qv
