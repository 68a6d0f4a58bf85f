// IFormSource: what an object that has a form of its own (a host object's window) offers to a
// control that embeds that form. The form stays the object's.
#pragma once

namespace vcl {

class TCustomForm;

class IFormSource {
public:
    virtual ~IFormSource() = default;
    // The object's form; nullptr when it has none.
    virtual TCustomForm* GetForm() = 0;
};

}  // namespace vcl
