/*
 * Works out a data grid's geometry, hints, cell painting and footers on demand from its columns,
 * data link and row height. Fields are looked up by name at each use, so columns hold no field
 * pointers that could go stale. Two column numberings are in use: the position in FColumns, which
 * counts hidden columns, and the position among visible columns, which cells carry. Records other
 * than the current one are read inside a ReadRecord callback, and field values belong to that
 * record only there. PaintCell hands its result to DefaultDrawColumnCell through FPaint.
 */
#include "ehlib/DBGridEh.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/TypInfo.h"

namespace ehlib {

namespace {

void RegisterColumnProps() {
    vcl::RegisterPropInfo(vcl::StringProp<TColumnEh>(
        "FieldName", [](TColumnEh& c) { return c.FieldName(); },
        [](TColumnEh& c, const String& v) { c.SetFieldName(v); }));
    vcl::RegisterPropInfo(vcl::BooleanProp<TColumnEh>(
        "Visible", [](TColumnEh& c) { return c.Visible(); }, [](TColumnEh& c, bool v) { c.SetVisible(v); }));
    vcl::RegisterPropInfo(vcl::IntegerProp<TColumnEh>(
        "Width", "Integer", [](TColumnEh& c) { return c.Width(); },
        [](TColumnEh& c, Integer v) { c.SetWidth(v); }));
}

void RegisterGridProps() {
    vcl::RegisterPropInfo(vcl::ObjectProp<TDBGridEh, vcl::TDataSource>(
        "DataSource", [](TDBGridEh& g) { return g.DataSource(); },
        [](TDBGridEh& g, vcl::TDataSource* v) { g.SetDataSource(v); }));
}

}  // namespace

// ---- TColumnTitleEh ----

String TColumnTitleEh::Caption() const {
    if (!FCaption.empty()) return FCaption;
    if (const vcl::TField* field = FColumn.Field()) return field->DisplayLabel();
    return FColumn.FieldName();
}

// ---- TColumnEh ----

TColumnEh::TColumnEh(TDBGridColumnsEh& Collection) : FCollection(Collection) {
    // The initialiser of a function static runs once, so the first column made registers the
    // properties and later ones skip it.
    static const bool registered = (RegisterColumnProps(), true);
    (void)registered;
    FFont.Assign(Collection.Grid().Font());
}

TDBGridEh& TColumnEh::Grid() const {
    return FCollection.Grid();
}

Integer TColumnEh::Index() const {
    return FCollection.IndexOf(this);
}

vcl::TField* TColumnEh::Field() const {
    const vcl::TDataSet* dataSet = Grid().DataSet();
    return dataSet && !FFieldName.empty() ? dataSet->FindField(FFieldName) : nullptr;
}

// ---- TDBGridColumnsEh ----

TColumnEh* TDBGridColumnsEh::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    return FItems[static_cast<std::size_t>(Index)].get();
}

TColumnEh& TDBGridColumnsEh::Add() {
    FItems.push_back(FGrid.CreateColumn());
    return *FItems.back();
}

void TDBGridColumnsEh::Delete(Integer Index) {
    // Called only for its range check, which throws before erase can get an iterator outside the
    // vector.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
}

void TDBGridColumnsEh::Move(Integer CurIndex, Integer NewIndex) {
    // Both positions are checked before anything is moved, so a bad one leaves the list as it was.
    Items(CurIndex);
    Items(NewIndex);
    auto column = std::move(FItems[static_cast<std::size_t>(CurIndex)]);
    // NewIndex counts in the list after the removal: with A B C D, Move(0, 2) leaves B C D and
    // then gives B C A D.
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(column));
}

Integer TDBGridColumnsEh::IndexOf(const TColumnEh* Column) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Column) return static_cast<Integer>(i);
    return -1;
}

// ---- TDBGridEh ----

TDBGridEh::TDBGridEh(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
    static const bool registered = (RegisterGridProps(), true);
    (void)registered;
    SetColor(vcl::clWindow);
}

TDBGridEh::~TDBGridEh() {
    Destroying();
    FColumns.Clear();
}

vcl::TDataSource* TDBGridEh::DataSource() const {
    return FDataLink.DataSource();
}

void TDBGridEh::SetDataSource(vcl::TDataSource* Value) {
    FDataLink.SetDataSource(Value);
}

vcl::TDataSet* TDBGridEh::DataSet() const {
    const vcl::TDataSource* source = FDataLink.DataSource();
    return source ? source->DataSet() : nullptr;
}

TGridCoord TDBGridEh::MouseCoord(Integer X, Integer Y) const {
    // The row height is tested here because Y is divided by it below.
    if (X < 0 || Y < 0 || X >= ClientWidth() || Y >= ClientHeight() || FDefaultRowHeight <= 0) return {};
    TGridCoord cell;
    Integer left = 0, visible = 0;
    // Hidden columns take neither width nor number. With visible widths 64 and 100, X = 70 fails
    // 70 < 64 and passes 70 < 164, so cell.X becomes 1.
    for (Integer i = 0; i < FColumns.Count() && cell.X < 0; ++i) {
        const TColumnEh* column = FColumns[i];
        if (!column->Visible()) continue;
        if (X < left + column->Width()) cell.X = visible;
        left += column->Width();
        ++visible;
    }
    if (cell.X < 0) return {};
    const Integer row = Y / FDefaultRowHeight;
    const vcl::TDataSet* dataSet = DataSet();
    // Without an active data set the count is 0, so only the title row can be hit.
    const Integer records = dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
    if (row > records) return {};
    cell.Y = row;
    return cell;
}

// The inverse of MouseCoord: with visible widths 64 and 100 and row height 24, column 1 in row 2
// gives left 64, top 48, right 164, bottom 72.
vcl::TRect TDBGridEh::CellRect(Integer ACol, Integer ARow) const {
    if (ACol < 0 || ARow < 0) return {};
    Integer left = 0, visible = 0;
    for (Integer i = 0; i < FColumns.Count(); ++i) {
        const TColumnEh* column = FColumns[i];
        if (!column->Visible()) continue;
        if (visible == ACol) {
            const Integer top = ARow * FDefaultRowHeight;
            return vcl::Rect(left, top, left + column->Width(), top + FDefaultRowHeight);
        }
        left += column->Width();
        ++visible;
    }
    return {};
}

TColumnEh* TDBGridEh::VisibleColumn(Integer X) const {
    Integer visible = 0;
    for (Integer i = 0; i < FColumns.Count(); ++i) {
        TColumnEh* column = FColumns[i];
        if (!column->Visible()) continue;
        // The count goes up only for visible columns. An X of -1, as MouseCoord gives for no cell,
        // matches nothing and ends in nullptr.
        if (visible++ == X) return column;
    }
    return nullptr;
}

String TDBGridEh::DataHint(Integer X, Integer Y) {
    const TGridCoord cell = MouseCoord(X, Y);
    vcl::TDataSet* dataSet = DataSet();
    TColumnEh* column = VisibleColumn(cell.X);
    if (cell.Y < 1 || !column || !dataSet || !dataSet->Active()) return String();
    const vcl::TRect rect = CellRect(cell.X, cell.Y);
    TDBGridEhDataHintParams params;
    dataSet->ReadRecord(cell.Y, [&] {
        // Set before the event, so the handler finds the display text in place and may leave it or
        // replace it.
        if (const vcl::TField* field = column->Field()) params.HintStr = field->DisplayText();
        bool processed = false;
        if (OnDataHintShow)
            OnDataHintShow(this, vcl::Point(X, Y), cell, vcl::Point(X - rect.Left, Y - rect.Top), column,
                           params, processed);
    });
    return params.HintStr;
}

// Runs on each Columns().Add(). An override must pass on the grid's own column list, because the
// column finds its grid and its index through it.
std::unique_ptr<TColumnEh> TDBGridEh::CreateColumn() {
    return std::make_unique<TColumnEh>(FColumns);
}

TGridCellPaint TDBGridEh::PaintCell(Integer Row, TColumnEh* Column) {
    TGridCellPaint paint;
    paint.Background = Color();
    vcl::TDataSet* dataSet = DataSet();
    if (!Column || !dataSet || !dataSet->Active() || Row < 1 || Row > dataSet->RecordCount()) return paint;
    TGridDrawState state;
    if (Row == dataSet->RecNo()) {
        state.Include(gdSelected);
        if (Column == SelectedColumn() && Focused()) state.Include(gdFocused);
    }
    Integer dataCol = 0;
    // Turns the position in FColumns into the one cells use: for a visible column at index 2 with
    // a hidden one before it, dataCol is 1.
    for (Integer i = 0; i < Column->Index(); ++i)
        if (FColumns[i]->Visible()) ++dataCol;
    const vcl::TRect rect = CellRect(dataCol, Row);
    dataSet->ReadRecord(Row, [&] {
        // A copy, so what the handler changes applies to this cell and does not stay in the
        // column's font.
        vcl::TFont font;
        font.Assign(Column->Font());
        vcl::TColor background = Color();
        if (OnGetCellParams) OnGetCellParams(this, Column, font, background, state);
        paint.Background = background;
        Canvas().Font().Assign(font);
        // Points at a local, so it must be cleared on both ways out; otherwise a later
        // DefaultDrawColumnCell call would write through a dangling pointer.
        FPaint = &paint;
        try {
            // Runs before the handler even when one is set, so the result already holds the
            // field's text. A handler that changes the canvas font has to call
            // DefaultDrawColumnCell again for the change to reach the result.
            DefaultDrawColumnCell(rect, dataCol, Column, state);
            if (OnDrawColumnCell) OnDrawColumnCell(this, rect, dataCol, Column, state);
        } catch (...) {
            FPaint = nullptr;
            throw;
        }
        FPaint = nullptr;
    });
    return paint;
}

void TDBGridEh::DefaultDrawColumnCell(const vcl::TRect& Rect, Integer DataCol, TColumnEh* Column,
                                      TGridDrawState State) {
    (void)Rect;
    (void)DataCol;
    (void)State;
    // FPaint is set only while PaintCell is drawing; a call at another time does nothing.
    if (!FPaint || !Column) return;
    const vcl::TField* field = Column->Field();
    FPaint->Text = field ? field->DisplayText() : String();
    FPaint->Style = Canvas().Font().Style();
    FPaint->FontColor = Canvas().Font().Color();
}

String TDBGridEh::FooterText(TColumnEh* Column) {
    if (!Column) return String();
    String text;
    vcl::TDataSet* dataSet = DataSet();
    const vcl::TField* field = Column->Field();
    const TFooterValueType kind = Column->Footer().ValueType();
    if (kind == fvtStaticText) {
        text = Column->Footer().Value();
    } else if (kind != fvtNon && dataSet && dataSet->Active() && field) {
        if (kind == fvtFieldValue) {
            // Reads the field as it stands, outside ReadRecord, unlike the aggregates below.
            text = field->DisplayText();
        } else {
            rtl::Currency sum;
            Integer count = 0;
            // The aggregates are not cached: each call reads all the records again.
            for (Integer r = 1; r <= dataSet->RecordCount(); ++r)
                dataSet->ReadRecord(r, [&] {
                    // Leaves only the callback, so the loop goes on with the next record. Nulls
                    // count in no aggregate: 10, null and 20 give count 2, sum 30 and average 15.
                    if (field->IsNull()) return;
                    ++count;
                    if (kind != fvtCount) sum += field->AsCurrency();
                });
            // The average stays empty when no record had a value, which also keeps the division
            // from meeting a zero count.
            if (kind == fvtCount)
                text = rtl::IntToStr(count);
            else if (kind == fvtSum)
                text = rtl::CurrToStr(sum);
            else
                text = count ? rtl::CurrToStr(sum / rtl::Currency(count)) : String();
        }
    }
    // Runs for every footer kind, fvtNon included, and without a data set too, so a handler can
    // supply text of its own. Of what it may change, only the text leaves this method.
    if (OnGetFooterParams) {
        vcl::TFont font;
        font.Assign(Column->Font());
        vcl::TColor background = Color();
        vcl::TAlignment alignment = field ? field->Alignment() : vcl::taLeftJustify;
        Integer dataCol = 0;
        for (Integer i = 0; i < Column->Index(); ++i)
            if (FColumns[i]->Visible()) ++dataCol;
        OnGetFooterParams(this, dataCol, 0, Column, font, background, alignment, TGridDrawState{}, text);
    }
    return text;
}

void TDBGridEh::SetEditorMode(bool Value) {
    // Only opening has conditions; closing always works. A refused opening returns without
    // touching the mode.
    if (Value) {
        const TColumnEh* column = SelectedColumn();
        vcl::TDataSet* dataSet = DataSet();
        if (!FOptions.Contains(dgEditing) || !column || column->ReadOnly() || !dataSet ||
            !dataSet->Active() || !dataSet->CanModify())
            return;
    }
    FEditorMode = Value;
}

void TDBGridEh::SetSelectedIndex(Integer Value) {
    const Integer before = SelectedIndex();
    FSelectedIndex = Value;
    // Compares the clamped positions, not the raw values: with three columns and the last one
    // current, setting 5 still means index 2, so the editor stays open and no event runs.
    if (SelectedIndex() == before) return;
    // Closed before the event, so OnColEnter sees no open editor and may open one in the new
    // column.
    FEditorMode = false;
    if (OnColEnter && EventsAllowed()) OnColEnter(this);
}

const vcl::TBookmark& TBookmarkListEh::Items(Integer Index) const {
    if (Index < 0 || Index >= Count())
        throw vcl::EListError(rtl::Format("List index out of bounds (%d)", Index));
    return FItems[static_cast<std::size_t>(Index)];
}

void TBookmarkListEh::Add(const vcl::TBookmark& Bookmark) {
    // A linear search; a row added again keeps its first place in the order.
    for (const vcl::TBookmark& item : FItems)
        if (item == Bookmark) return;
    FItems.push_back(Bookmark);
}

Integer TDBGridEh::SelectedIndex() const {
    if (FColumns.Count() == 0) return -1;
    // Clamped on reading because columns can be removed after the index was stored. The test for
    // no columns must come first: std::clamp needs a lower bound no greater than the upper, which
    // would be -1 here.
    return std::clamp(FSelectedIndex, 0, FColumns.Count() - 1);
}

TColumnEh* TDBGridEh::SelectedColumn() const {
    const Integer index = SelectedIndex();
    return index < 0 ? nullptr : FColumns[index];
}

}  // namespace ehlib
