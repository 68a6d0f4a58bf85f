// The data grid: a control that shows the records of a data set (through a data source) in
// columns. Each column (TColumnEh) shows one field, named by its FieldName, under a title; its
// Visible and Width are the grid's layout. The columns belong to the grid's column list and go with
// it.
//
// A column's field is the field of that name in the data set of the grid's data source, looked up
// when asked (nullptr while the grid has no data set or the data set no such field). Its title shows
// the caption set on it, else its field's display label, else its field name; a title caption holding
// "|" is drawn on two levels (the text before the "|" over the text after it), which is how grids show
// grouped columns.
//
// A descendant grid makes columns of its own column class by overriding CreateColumn.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/DB.h"

namespace ehlib {

using rtl::Integer;
using rtl::String;

class TDBGridEh;
class TDBGridColumnsEh;
class TColumnEh;

class TColumnTitleEh {
public:
    explicit TColumnTitleEh(TColumnEh& Column) : FColumn(Column) {}
    // The caption shown: the one set, else the field's display label, else the field name.
    String Caption() const;
    void SetCaption(const String& Value) { FCaption = Value; }
    // A caption was set (an empty one counts as not set).
    bool CaptionStored() const { return !FCaption.empty(); }

private:
    TColumnEh& FColumn;
    String FCaption;
};

class TColumnEh : public rtl::TObject {
public:
    explicit TColumnEh(TDBGridColumnsEh& Collection);
    ~TColumnEh() override = default;

    TDBGridEh& Grid() const;
    // Position in the grid's columns.
    Integer Index() const;

    const String& FieldName() const { return FFieldName; }
    void SetFieldName(const String& Value) { FFieldName = Value; }
    // The field shown; nullptr when the grid has no data set or it has no such field.
    vcl::TField* Field() const;

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    // Width in pixels.
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value) { FWidth = Value; }

    TColumnTitleEh& Title() { return FTitle; }
    const TColumnTitleEh& Title() const { return FTitle; }

private:
    TDBGridColumnsEh& FCollection;
    String FFieldName;
    bool FVisible = true;
    Integer FWidth = 64;
    TColumnTitleEh FTitle{*this};
};

// The grid's columns, in display order.
class TDBGridColumnsEh {
public:
    explicit TDBGridColumnsEh(TDBGridEh& Grid) : FGrid(Grid) {}
    TDBGridColumnsEh(const TDBGridColumnsEh&) = delete;
    TDBGridColumnsEh& operator=(const TDBGridColumnsEh&) = delete;

    TDBGridEh& Grid() const { return FGrid; }
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // vcl::EListError outside 0 .. Count() - 1.
    TColumnEh* Items(Integer Index) const;
    TColumnEh* operator[](Integer Index) const { return Items(Index); }
    // A new column of the grid's column class at the end.
    TColumnEh& Add();
    // Removes and frees the column at Index.
    void Delete(Integer Index);
    void Clear() { FItems.clear(); }
    Integer IndexOf(const TColumnEh* Column) const;

private:
    TDBGridEh& FGrid;
    std::vector<std::unique_ptr<TColumnEh>> FItems;
};

class TDBGridEh : public vcl::TCustomControl {
public:
    explicit TDBGridEh(vcl::TComponent* AOwner);
    ~TDBGridEh() override;

    vcl::TDataSource* DataSource() const;
    void SetDataSource(vcl::TDataSource* Value);
    // The data set of the data source; nullptr when none.
    vcl::TDataSet* DataSet() const;

    TDBGridColumnsEh& Columns() { return FColumns; }
    const TDBGridColumnsEh& Columns() const { return FColumns; }

protected:
    friend class TDBGridColumnsEh;
    // A new column of this grid's column class, for Columns().Add().
    virtual std::unique_ptr<TColumnEh> CreateColumn();

private:
    vcl::TDataLink FDataLink;
    TDBGridColumnsEh FColumns{*this};
};

}  // namespace ehlib
