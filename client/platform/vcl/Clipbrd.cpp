/*
 * Holds the current clipboard in a function-local static, created on first use. SetClipboard puts
 * a new empty clipboard in place of nullptr, so Clipboard() can dereference without a test.
 */
#include "vcl/Clipbrd.h"

namespace vcl {

namespace {

std::shared_ptr<TClipboard>& CurrentClipboard() {
    static std::shared_ptr<TClipboard> clipboard = std::make_shared<TClipboard>();
    return clipboard;
}

}  // namespace

void TClipboard::SetContent(const std::map<TClipboardFormat, rtl::String>& Data) {
    FData = Data;
}

void TClipboard::Clear() {
    FData.clear();
}

bool TClipboard::HasFormat(TClipboardFormat Format) const {
    return FData.count(Format) != 0;
}

rtl::String TClipboard::GetFormat(TClipboardFormat Format) const {
    const auto it = FData.find(Format);
    return it == FData.end() ? rtl::String() : it->second;
}

// A reference taken earlier from Clipboard() stays valid only while somebody holds the replaced
// object.
std::shared_ptr<TClipboard> SetClipboard(std::shared_ptr<TClipboard> Value) {
    auto previous = CurrentClipboard();
    CurrentClipboard() = Value ? std::move(Value) : std::make_shared<TClipboard>();
    return previous;
}

TClipboard& Clipboard() {
    return *CurrentClipboard();
}

}  // namespace vcl
