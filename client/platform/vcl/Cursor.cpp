/*
 * Keeps one cursor value for the whole process in a function-local static, built on first use.
 */
#include "vcl/Cursor.h"

namespace vcl {

namespace {

TCursor& CurrentCursor() {
    static TCursor cursor = crDefault;
    return cursor;
}

}  // namespace

TCursor ScreenCursor() {
    return CurrentCursor();
}

void SetScreenCursor(TCursor Value) {
    CurrentCursor() = Value;
}

}  // namespace vcl
