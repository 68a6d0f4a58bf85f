#include "Mub2SorPack/core/DataSetWalks.h"

#include <utility>

namespace mub2 {

namespace {

// Runs Restore after Walk, also when Walk raises; Walk's error wins over one of Restore.
template <class W, class R>
void WithRestore(W&& Walk, R&& Restore) {
    try {
        Walk();
    } catch (...) {
        try {
            Restore();
        } catch (...) {
            // The walk's own error is the one to report.
        }
        throw;
    }
    Restore();
}

// Runs Walk with the data set's controls disabled, then goes back to the record it was on (when that
// is still shown) and enables the controls again.
template <class W>
void KeepingPosition(vcl::TDataSet& DataSet, W&& Walk) {
    DataSet.DisableControls();
    const vcl::TBookmark bookmark = DataSet.GetBookmark();
    WithRestore(std::forward<W>(Walk), [&] {
        WithRestore(
            [&] {
                if (DataSet.BookmarkValid(bookmark)) DataSet.GotoBookmark(bookmark);
            },
            [&] { DataSet.EnableControls(); });
    });
}

}  // namespace

void WalkDataSet(vcl::TDataSet& DataSet, const std::function<void()>& Visit) {
    KeepingPosition(DataSet, [&] {
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) Visit();
    });
}

void WalkDataSetWhile(vcl::TDataSet& DataSet, const std::function<bool()>& Visit) {
    KeepingPosition(DataSet, [&] {
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
            if (!Visit()) break;
    });
}

void WalkBookmarks(vcl::TDataSet& DataSet, const std::vector<vcl::TBookmark>& Bookmarks,
                   const std::function<bool()>& Visit) {
    KeepingPosition(DataSet, [&] {
        for (const vcl::TBookmark& bookmark : Bookmarks) {
            DataSet.GotoBookmark(bookmark);
            if (!Visit()) break;
        }
    });
}

void WalkRange(ril::TNDataSet& DataSet, const rtl::String& IndexFields, const rtl::Variant& Key,
               const std::function<bool()>& Visit) {
    const rtl::String former = DataSet.IndexFields();
    WithRestore(
        [&] {
            DataSet.SetIndexFields(IndexFields);
            DataSet.SetRange({Key}, {Key});
            for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
                if (!Visit()) break;
        },
        [&] {
            if (DataSet.RangeActive()) DataSet.CancelRange();
            if (DataSet.IndexFields() != former) DataSet.SetIndexFields(former);
        });
}

}  // namespace mub2
