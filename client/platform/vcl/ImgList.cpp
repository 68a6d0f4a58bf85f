/*
 * Keeps picture names in the order added, so an index answered by Add holds until Clear.
 */
#include "vcl/ImgList.h"

namespace vcl {

Integer TCustomImageList::Add(const String& Name) {
    FNames.push_back(Name);
    return Count() - 1;
}

const String& TCustomImageList::Names(Integer Index) const {
    if (Index < 0 || Index >= Count()) EListError::IndexError(Index);
    return FNames[static_cast<std::size_t>(Index)];
}

}  // namespace vcl
