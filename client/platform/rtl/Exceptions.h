// The exception classes of the runtime. Messages are UTF-8 texts shown to the user as they stand.
#pragma once

#include <exception>

#include "rtl/Types.h"

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(String message) : FMessage(std::move(message)) {}
    const String& Message() const noexcept { return FMessage; }
    void SetMessage(String message) { FMessage = std::move(message); }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    String FMessage;
};

// A silent abort: the operation ends without a message (a cancelled dialog, a read-only object).
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    explicit EAbort(String message) : Exception(std::move(message)) {}
};

// An internal inconsistency.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// Text that is no number, a date that is no date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A virtual operation called on a class that does not provide it.
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception("Abstract Error") {}
    using Exception::Exception;
};

// Raises EAbort.
[[noreturn]] inline void Abort() {
    throw EAbort();
}

// Raises EAssertionFailed with the message when the condition does not hold.
inline void Assert(bool condition, const String& message = "Assertion failed") {
    if (!condition) throw EAssertionFailed(message);
}

}  // namespace rtl
