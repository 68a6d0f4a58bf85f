// TNDBGrid: the data grid of the runtime package, a TDBGridEh whose columns are TNColumn.
//
// A TNColumn keeps, beside the grid's Visible, its own visibility flag (ColumnVisible): whether the
// column belongs to the columns shown, as the package's routines and the grid's saved layouts decide
// it. Routines that show or hide a column set both.
//
// Sorting by a column (SortByColumn, what a click on a title button does): the grid asks
// OnGetSortField which field to sort by, starting from the column's field, and the field's name
// becomes the index fields of the grid's data set (a TNDataSet), so that the records follow it.
// LookupSorting is the grid's switch for sorting lookup columns by a field of their own data set;
// the handler of OnGetSortField reads it.
//
// Columns are found by name: a column's name is its field name, compared ignoring ASCII case as
// field names are; the first column of that name counts.
#pragma once

#include "ehlib/DBGridEh.h"

namespace ril {

using rtl::Integer;
using rtl::String;

class TNColumn : public ehlib::TColumnEh {
public:
    explicit TNColumn(ehlib::TDBGridColumnsEh& Collection) : ehlib::TColumnEh(Collection) {}

    bool ColumnVisible() const { return FColumnVisible; }
    void SetColumnVisible(bool Value) { FColumnVisible = Value; }

private:
    bool FColumnVisible = true;
};

using TNGetSortFieldEvent = std::function<void(rtl::TObject* Sender, vcl::TField*& Field)>;

class TNDBGrid : public ehlib::TDBGridEh {
public:
    explicit TNDBGrid(vcl::TComponent* AOwner) : ehlib::TDBGridEh(AOwner) {}

    // The column at Index (vcl::EListError outside the columns).
    TNColumn* Column(Integer Index) const;
    // A new column at the end.
    TNColumn& AddColumn(const String& FieldName);
    // The first column of that name; nullptr when none.
    TNColumn* ColumnByNameWithoutException(const String& Name) const;

    // The ";"-list of fields that identify a row of the grid's data set (its key, as the grid
    // remembers selected rows and positions by it).
    const String& MainIndex() const { return FMainIndex; }
    void SetMainIndex(const String& Value) { FMainIndex = Value; }

    bool LookupSorting() const { return FLookupSorting; }
    void SetLookupSorting(bool Value) { FLookupSorting = Value; }
    // The field the grid sorts the column by (see the header); nullptr for a column without field.
    vcl::TField* SortField(ehlib::TColumnEh* Column);
    // Sorts the records by the column (see the header); nothing for a column without field or a grid
    // whose data set is no TNDataSet.
    void SortByColumn(ehlib::TColumnEh* Column);
    TNGetSortFieldEvent OnGetSortField;

protected:
    std::unique_ptr<ehlib::TColumnEh> CreateColumn() override;

private:
    String FMainIndex;
    bool FLookupSorting = false;
};

// Adds a column for FieldName at the end of the grid, with the footer kind FooterType and the footer
// text FooterValue (shown by a static-text footer); answers the column.
TNColumn& AddColumn(TNDBGrid& Grid, const String& FieldName, ehlib::TFooterValueType FooterType,
                    const String& FooterValue);

}  // namespace ril
