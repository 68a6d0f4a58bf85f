#include "Mub2SorPack/core/DataSetWalks.h"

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

}  // namespace

void WalkDataSet(vcl::TDataSet& DataSet, const std::function<void()>& Visit) {
    DataSet.DisableControls();
    const vcl::TBookmark bookmark = DataSet.GetBookmark();
    WithRestore(
        [&] {
            for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) Visit();
        },
        [&] {
            WithRestore(
                [&] {
                    if (DataSet.BookmarkValid(bookmark)) DataSet.GotoBookmark(bookmark);
                },
                [&] { DataSet.EnableControls(); });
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
