// The error that the runtime package raises to the host: a message and a numeric code. The code is
// the server's error number for a failed request, -1 for the package's own errors (a missing field
// or control); error handlers dispatch on it.
#pragma once

#include "rtl/Exceptions.h"

namespace ril {

class ENError : public rtl::Exception {
public:
    explicit ENError(rtl::String Message, rtl::Integer Code = -1)
        : rtl::Exception(std::move(Message)), FCode(Code) {}
    rtl::Integer Code() const noexcept { return FCode; }

private:
    rtl::Integer FCode;
};

}  // namespace ril
