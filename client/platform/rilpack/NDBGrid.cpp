/*
 * Gives the grid its own column class, finds columns by field name and turns a column into the
 * sort order of the data set. SortByColumn takes the field from SortField, where a handler may
 * exchange it, and hands its name to the data set.
 */
#include "rilpack/NDBGrid.h"

#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"

namespace ril {

TNColumn* TNDBGrid::Column(Integer Index) const {
    // The cast relies on CreateColumn, which makes the grid's columns as TNColumn.
    return static_cast<TNColumn*>(Columns().Items(Index));
}

TNColumn& TNDBGrid::AddColumn(const String& FieldName) {
    auto& column = static_cast<TNColumn&>(Columns().Add());
    column.SetFieldName(FieldName);
    return column;
}

TNColumn* TNDBGrid::ColumnByNameWithoutException(const String& Name) const {
    for (Integer i = 0; i < Columns().Count(); ++i) {
        TNColumn* column = Column(i);
        if (rtl::SameText(column->FieldName(), Name)) return column;
    }
    return nullptr;
}

std::unique_ptr<ehlib::TColumnEh> TNDBGrid::CreateColumn() {
    return std::make_unique<TNColumn>(Columns());
}

TNColumn& AddColumn(TNDBGrid& Grid, const String& FieldName, ehlib::TFooterValueType FooterType,
                    const String& FooterValue) {
    TNColumn& column = Grid.AddColumn(FieldName);
    column.Footer().SetValueType(FooterType);
    column.Footer().SetValue(FooterValue);
    return column;
}

}  // namespace ril

namespace ril {

vcl::TField* TNDBGrid::SortField(ehlib::TColumnEh* Column) {
    vcl::TField* field = Column ? Column->Field() : nullptr;
    // The handler gets the field by reference; if it sets it to nullptr, SortByColumn leaves the
    // order alone.
    if (field && OnGetSortField) OnGetSortField(this, field);
    return field;
}

void TNDBGrid::SortByColumn(ehlib::TColumnEh* Column) {
    vcl::TField* field = SortField(Column);
    auto* dataSet = dynamic_cast<TNDataSet*>(DataSet());
    if (field && dataSet) dataSet->SetIndexFields(field->FieldName());
}

}  // namespace ril
