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
// Cells: the visible columns stand side by side from the left edge of the client area, each as wide
// as its Width; the rows stand one under the other from the top, each DefaultRowHeight high: row 0
// holds the titles, rows 1, 2 ... the records of the data set, from its first.
//
// A column's footer (the grid's footer row under it) shows what its ValueType says: nothing, an
// aggregate of the column's field over the records (sum, average, count) computed by the grid, the
// field's value, or the static text Value.
//
// A column has a font of its own, the grid's font when the column is made; its text is drawn, and
// measured, in it. A title has a hint, shown while the mouse rests on the title. With
// UseMultiTitle the titles may take several lines: a caption breaks at its blanks and delimiters.
//
// Data hints. While the mouse rests on a data cell the grid shows a hint for it (DataHint): the
// cell's display text, unless OnDataHintShow, called with the point, the cell, the point inside the
// cell, the column and the hint's parameters, sets another text into Params.HintStr and says so with
// Processed. During the call the fields read the record of the cell, as the grid draws it
// (TDataSet::ReadRecord): the cursor does not move.
//
// Painting, headless. PaintCell answers how the grid paints a data cell: the record is read as drawn
// (the cursor does not move); the cell's font starts as its column's font and its background as
// the grid's colour; OnGetCellParams may change both; then, with the canvas's font set to that font,
// OnDrawColumnCell draws the cell when it is set (a handler that wants the grid's own drawing calls
// DefaultDrawColumnCell, which paints the field's display text in the canvas's font), otherwise the
// grid draws it itself in that font. The cell of the current record is selected (gdSelected); it is
// also focused (gdFocused) in the current column while the grid has the focus.
// FooterText answers the text of a column's footer: the sum, average or count of the column's field
// over the records of the data set (amounts as CurrToStr gives them), the field's value, or the
// static text, as the footer's kind says; then OnGetFooterParams may change it.
//
// Cell editing: EditorMode is true while a cell editor is open in the current cell. ShowEditor opens
// it when the grid allows editing (dgEditing), the current column is not read-only and the data set
// can be modified; HideEditor closes it. Moving to another column (SetSelectedIndex) closes it and
// runs OnColEnter.
//
// A descendant grid makes columns of its own column class by overriding CreateColumn.
#pragma once

#include <functional>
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
    // Shown while the mouse rests on the title; empty: none.
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }

private:
    TColumnEh& FColumn;
    String FCaption;
    String FHint;
};

enum TFooterValueType { fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText };

class TColumnFooterEh {
public:
    TFooterValueType ValueType() const { return FValueType; }
    void SetValueType(TFooterValueType Value) { FValueType = Value; }
    // The text shown by a static-text footer.
    const String& Value() const { return FValue; }
    void SetValue(const String& Value) { FValue = Value; }

private:
    TFooterValueType FValueType = fvtNon;
    String FValue;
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
    // The user may not edit the column's cells (the grid's editing option aside).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // A number of the caller's.
    Integer Tag() const { return FTag; }
    void SetTag(Integer Value) { FTag = Value; }

    TColumnTitleEh& Title() { return FTitle; }
    const TColumnTitleEh& Title() const { return FTitle; }
    TColumnFooterEh& Footer() { return FFooter; }
    const TColumnFooterEh& Footer() const { return FFooter; }
    // The font of the column's cells; the grid's font when the column was made.
    vcl::TFont& Font() { return FFont; }
    const vcl::TFont& Font() const { return FFont; }

private:
    TDBGridColumnsEh& FCollection;
    String FFieldName;
    bool FVisible = true;
    Integer FWidth = 64;
    bool FReadOnly = false;
    Integer FTag = 0;
    TColumnTitleEh FTitle{*this};
    TColumnFooterEh FFooter;
    vcl::TFont FFont;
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
    // Moves the column at CurIndex to NewIndex (the columns between shift by one).
    void Move(Integer CurIndex, Integer NewIndex);
    void Clear() { FItems.clear(); }
    Integer IndexOf(const TColumnEh* Column) const;

private:
    TDBGridEh& FGrid;
    std::vector<std::unique_ptr<TColumnEh>> FItems;
};

// A cell: X its column among the visible columns, Y its row (0 the titles); -1, -1 for no cell.
struct TGridCoord {
    Integer X = -1;
    Integer Y = -1;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// The parameters of a data hint: the text shown.
struct TDBGridEhDataHintParams {
    String HintStr;
};

using TDBGridEhDataHintShowEvent =
    std::function<void(TDBGridEh* Sender, vcl::TPoint CursorPos, TGridCoord Cell, vcl::TPoint InCellCursorPos,
                       TColumnEh* Column, TDBGridEhDataHintParams& Params, bool& Processed)>;

// What the grid lets the user do and how it shows itself (the grid's Options and OptionsEh). The
// headless grid keeps them for the code that reads them; dgEditing is whether cells may be edited
// at all, dghPreferIncSearch whether typing searches rather than edits.
// The state of a drawn cell.
enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = vcl::TSet<TGridDrawStateItem>;

// How a data cell is painted: its text, its font's style and colour, its background.
struct TGridCellPaint {
    String Text;
    vcl::TFontStyles Style;
    vcl::TColor FontColor = vcl::clBlack;
    vcl::TColor Background = vcl::clWindow;
};

using TGetCellEhParamsEvent = std::function<void(rtl::TObject* Sender, TColumnEh* Column, vcl::TFont& AFont,
                                                 vcl::TColor& Background, TGridDrawState State)>;
using TGetFooterParamsEvent = std::function<void(
    rtl::TObject* Sender, Integer DataCol, Integer Row, TColumnEh* Column, vcl::TFont& AFont,
    vcl::TColor& Background, vcl::TAlignment& Alignment, TGridDrawState State, String& Text)>;
using TDrawColumnEhCellEvent = std::function<void(rtl::TObject* Sender, const vcl::TRect& Rect,
                                                  Integer DataCol, TColumnEh* Column, TGridDrawState State)>;

enum TDBGridOption {
    dgEditing,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect
};
using TDBGridOptions = vcl::TSet<TDBGridOption>;
enum TDBGridEhOption {
    dghFixed3D,
    dghHighlightFocus,
    dghClearSelection,
    dghResizeWholeRightPart,
    dghHotTrack,
    dghIncSearch,
    dghPreferIncSearch,
    dghTraceColSizing,
    dghColumnResize,
    dghColumnMove,
    dghMultiSortMarking,
    dghAutoSortMarking
};
using TDBGridEhOptions = vcl::TSet<TDBGridEhOption>;

// The rows selected in a grid (several at once with dgMultiSelect), as bookmarks of the grid's data
// set, in the order they were selected; a row is in the list once.
class TBookmarkListEh {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // vcl::EListError outside 0 .. Count() - 1.
    const vcl::TBookmark& Items(Integer Index) const;
    // Adds the row at the end; nothing when it is selected already.
    void Add(const vcl::TBookmark& Bookmark);
    void Clear() { FItems.clear(); }
    const std::vector<vcl::TBookmark>& List() const { return FItems; }

private:
    std::vector<vcl::TBookmark> FItems;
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

    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions Value) { FOptions = Value; }
    TDBGridEhOptions OptionsEh() const { return FOptionsEh; }
    void SetOptionsEh(TDBGridEhOptions Value) { FOptionsEh = Value; }
    // One option on or off.
    void SetOption(TDBGridOption Option, bool Value) {
        if (Value)
            FOptions.Include(Option);
        else
            FOptions.Exclude(Option);
    }
    void SetOptionEh(TDBGridEhOption Option, bool Value) {
        if (Value)
            FOptionsEh.Include(Option);
        else
            FOptionsEh.Exclude(Option);
    }
    // Column titles are drawn on several lines (a title breaks at its words).
    bool UseMultiTitle() const { return FUseMultiTitle; }
    void SetUseMultiTitle(bool Value) { FUseMultiTitle = Value; }
    // The index of the column the cursor is in; -1 without columns. Kept within the columns.
    Integer SelectedIndex() const;
    void SetSelectedIndex(Integer Value);
    // The column the cursor is in; nullptr without columns.
    TColumnEh* SelectedColumn() const;
    // The selected rows.
    TBookmarkListEh& SelectedRows() { return FSelectedRows; }
    const TBookmarkListEh& SelectedRows() const { return FSelectedRows; }
    // Rows of the footer under the columns (0: no footer).
    Integer FooterRowCount() const { return FFooterRowCount; }
    void SetFooterRowCount(Integer Value) { FFooterRowCount = Value; }

    // The height of every row in pixels, the title row's too.
    Integer DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(Integer Value) { FDefaultRowHeight = Value; }
    // The cell at the point of the client area (see the header); -1, -1 outside the client area
    // and where no cell is (right of the last column, below the last record).
    TGridCoord MouseCoord(Integer X, Integer Y) const;
    // The rectangle of the cell in client coordinates (X among the visible columns, Y the row); an
    // empty rectangle for a cell that is not there.
    vcl::TRect CellRect(Integer ACol, Integer ARow) const;
    // The visible column shown at X of the cells (MouseCoord's X); nullptr when none.
    TColumnEh* VisibleColumn(Integer X) const;

    // The hint the grid shows while the mouse rests at the point of the client area (see the
    // header); empty where no data cell is (titles included).
    String DataHint(Integer X, Integer Y);

    // Painting and footers (see the header). Row is the data row, 1 .. the records' count; nullptr
    // or a row outside the records paints an empty cell.
    TGridCellPaint PaintCell(Integer Row, TColumnEh* Column);
    void DefaultDrawColumnCell(const vcl::TRect& Rect, Integer DataCol, TColumnEh* Column,
                               TGridDrawState State);
    String FooterText(TColumnEh* Column);
    // The colour of the cells' background.
    vcl::TColor GridColor() const { return Color(); }

    // Cell editing (see the header).
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    void ShowEditor() { SetEditorMode(true); }
    void HideEditor() { SetEditorMode(false); }

    TDBGridEhDataHintShowEvent OnDataHintShow;
    TGetCellEhParamsEvent OnGetCellParams;
    TGetFooterParamsEvent OnGetFooterParams;
    TDrawColumnEhCellEvent OnDrawColumnCell;
    vcl::TNotifyEvent OnColEnter;

protected:
    friend class TDBGridColumnsEh;
    // A new column of this grid's column class, for Columns().Add().
    virtual std::unique_ptr<TColumnEh> CreateColumn();

private:
    vcl::TDataLink FDataLink;
    TDBGridColumnsEh FColumns{*this};
    Integer FDefaultRowHeight = 24;
    TDBGridOptions FOptions{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                            dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
    TDBGridEhOptions FOptionsEh{dghFixed3D, dghHighlightFocus, dghClearSelection};
    Integer FFooterRowCount = 0;
    bool FUseMultiTitle = false;
    Integer FSelectedIndex = 0;
    bool FEditorMode = false;
    // What the drawing of the cell in progress paints.
    TGridCellPaint* FPaint = nullptr;

    TBookmarkListEh FSelectedRows;
};

}  // namespace ehlib
