// Image lists: the pictures of tool buttons, menu items and actions, by index. Headless, an image
// list keeps the names of its pictures and their size; nothing is drawn.
#pragma once

#include <vector>

#include "vcl/Component.h"

namespace vcl {

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value) { FWidth = Value; }
    Integer Height() const { return FHeight; }
    void SetHeight(Integer Value) { FHeight = Value; }

    Integer Count() const { return static_cast<Integer>(FNames.size()); }
    // Adds a picture; answers its index.
    Integer Add(const String& Name);
    const String& Names(Integer Index) const;
    void Clear() { FNames.clear(); }

private:
    Integer FWidth = 16;
    Integer FHeight = 16;
    std::vector<String> FNames;
};

class TImageList : public TCustomImageList {
public:
    explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};

}  // namespace vcl
