// TDBComboBoxEh: the grid library's data-aware combo box. Its edit part shows the text of one field
// (DataField) of the data set behind its data source and follows the record; its drop-down list
// offers Items, and the text need not be one of them.
//
// The user changes the text by picking an item (SelectItem) or by typing (EnterText): the text is
// written into the field at once (the data set put into edit through the source, when the source
// allows it; nothing while the combo is read-only), then OnChange runs. Setting Text from code
// writes nothing and runs no event. The list of Items is the combo's own; filling it changes
// neither the text nor the field.
#pragma once

#include "rtl/Classes.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace ehlib {

using rtl::Integer;
using rtl::String;

class TDBComboBoxEh : public vcl::TWinControl {
public:
    explicit TDBComboBoxEh(vcl::TComponent* AOwner);
    ~TDBComboBoxEh() override;

    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    vcl::TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* Value);
    const String& DataField() const { return FDataField; }
    void SetDataField(const String& Value);
    // The field DataField of the data source's data set; nullptr when there is none.
    vcl::TField* Field() const;

    // The index of the item whose text is the combo's text (exactly); -1 when none is.
    Integer ItemIndex() const;
    // Shows item Index (nothing outside the items); as text set from code.
    void SetItemIndex(Integer Value);

    // The user picks item Index, or types Text (see above). Nothing on a read-only or unreachable
    // combo, or outside the items.
    void SelectItem(Integer Index);
    void EnterText(const String& Text);

    vcl::TNotifyEvent OnChange;

private:
    class TComboDataLink : public vcl::TDataLink {
    public:
        explicit TComboDataLink(TDBComboBoxEh& Combo) : FCombo(Combo) {}

    protected:
        void ActiveChanged() override { FCombo.DataChange(); }
        // The whole record or the control's field; other fields' changes leave it as it is.
        void RecordChanged(vcl::TField* Field) override {
            if (!Field || Field == FCombo.Field()) FCombo.DataChange();
        }

    private:
        TDBComboBoxEh& FCombo;
    };

    void DataChange();
    void UserChange(const String& Text);

    rtl::TStringList FItems;
    bool FReadOnly = false;
    TComboDataLink FDataLink{*this};
    String FDataField;
    bool FWriting = false;
};

}  // namespace ehlib
