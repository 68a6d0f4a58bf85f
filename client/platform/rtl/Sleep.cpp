/*
 * Waits through the installed function, or by a real thread sleep when none is set; both functions
 * share one static slot that is created on first use.
 */
#include "rtl/Sleep.h"

#include <chrono>
#include <thread>
#include <utility>

namespace rtl {

namespace {

TSleepFunction& Installed() {
    static TSleepFunction function;
    return function;
}

}  // namespace

void Sleep(Integer Milliseconds) {
    if (Milliseconds <= 0) return;
    if (Installed())
        Installed()(Milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

TSleepFunction SetSleepFunction(TSleepFunction Function) {
    return std::exchange(Installed(), std::move(Function));
}

}  // namespace rtl
