// DataSetWalks: the two ways the package walks a shared data set and leaves it as it found it.
//
// WalkDataSet visits every record from the first with the data set's controls disabled, then goes
// back to the record it was on (when that is still shown) and enables the controls again.
// WalkDataSetWhile does the same until Visit answers false; WalkBookmarks visits the records of the
// bookmarks, in their order, in the same way.
//
// WalkRange sets the data set's index fields to IndexFields, restricts it to the records whose
// leading index field equals Key and visits them in index order until Visit answers false; then it
// removes the restriction and gives the data set back its former index fields (the cursor stays on
// the record it reached).
//
// Both put the data set back also when an error passes through; that error is the one the caller
// gets.
#pragma once

#include <functional>
#include <vector>

#include "rilpack/NDataSet.h"

namespace mub2 {

void WalkDataSet(vcl::TDataSet& DataSet, const std::function<void()>& Visit);
void WalkDataSetWhile(vcl::TDataSet& DataSet, const std::function<bool()>& Visit);
void WalkBookmarks(vcl::TDataSet& DataSet, const std::vector<vcl::TBookmark>& Bookmarks,
                   const std::function<bool()>& Visit);
void WalkRange(ril::TNDataSet& DataSet, const rtl::String& IndexFields, const rtl::Variant& Key,
               const std::function<bool()>& Visit);

}  // namespace mub2
