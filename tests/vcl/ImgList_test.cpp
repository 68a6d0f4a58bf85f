// Image lists and those who show their pictures: tool bars and action lists forget a list that is
// freed.
#include "vcl/ImgList.h"

#include <gtest/gtest.h>

#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"

namespace {

using namespace vcl;

TEST(ImgList, KeepsItsPicturesByIndex) {
    TImageList list(nullptr);
    EXPECT_EQ(list.Add("FileNew"), 0);
    EXPECT_EQ(list.Add("EditCut"), 1);
    EXPECT_EQ(list.Names(1), "EditCut");
    EXPECT_THROW(list.Names(2), EListError);
}

TEST(ImgList, ToolBarsAndActionListsForgetAFreedList) {
    auto* list = new TImageList(nullptr);
    TToolBar bar(nullptr);
    TActionList actions(nullptr);
    bar.SetImages(list);
    actions.SetImages(list);
    EXPECT_EQ(bar.Images(), list);
    delete list;
    EXPECT_EQ(bar.Images(), nullptr);
    EXPECT_EQ(actions.Images(), nullptr);
}

}  // namespace
