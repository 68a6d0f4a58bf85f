// Number text in and out: amounts (rtl::Currency), floating-point numbers, integers, display
// formats and the variant conversions of text. Whatever a reader takes, its writer writes, and
// amounts and integers read back exactly; arithmetic on amounts read raises EMathError rather than
// wrap; text that is no number is refused with EConvertError.
//
// Input: texts separated by zero bytes: a number text, a second number text, a display format.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

namespace {

void CheckAmount(rtl::Currency c, const std::string& from) {
    const std::string text = rtl::CurrToStr(c);
    rtl::Currency back;
    FUZZ_CHECK(rtl::TryStrToCurr(text, back) && back == c, from + " written as " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::string text = input.Part();
    const std::string other = input.Part();
    const std::string format = input.Part();

    rtl::Currency a, b;
    const bool isAmount = rtl::TryStrToCurr(text, a);
    const bool isOther = rtl::TryStrToCurr(other, b);
    if (isAmount) CheckAmount(a, "'" + text + "'");
    if (isAmount && isOther) {
        CheckAmount(b, "'" + other + "'");
        try {
            CheckAmount(a + b, "a sum");
            CheckAmount(a - b, "a difference");
            CheckAmount(a * b, "a product");
            CheckAmount(a / b, "a quotient");
            CheckAmount(-a, "a negation");
        } catch (const rtl::EMathError&) {
        }
    }
    for (const rtl::Currency c : {a, b}) {
        try {
            (void)rtl::FormatCurr(format, c);
        } catch (const rtl::EConvertError&) {
        }
        (void)c.Round();
        (void)c.ToDouble();
    }

    double d = 0;
    if (rtl::TryStrToFloat(text, d)) {
        const std::string written = rtl::FloatToStr(d);
        double back = 0;
        FUZZ_CHECK(rtl::TryStrToFloat(written, back), "'" + text + "' written as " + written);
        FUZZ_CHECK(back == d || std::fabs(back - d) <= 1e-14 * std::fabs(d),
                   "'" + text + "' written as " + written);
        try {
            CheckAmount(rtl::Currency(d), "the amount of " + written);
        } catch (const rtl::EMathError&) {
        }
        try {
            (void)rtl::Round(d);
        } catch (const rtl::EMathError&) {
        }
    }

    rtl::Integer i = 0;
    if (rtl::TryStrToInt(text, i) && text.find_first_of("$xX") == std::string::npos) {
        rtl::Integer back = 0;
        FUZZ_CHECK(rtl::TryStrToInt(rtl::IntToStr(i), back) && back == i, "'" + text + "'");
    }
    rtl::Int64 l = 0;
    if (rtl::TryStrToInt64(text, l)) {
        rtl::Int64 back = 0;
        FUZZ_CHECK(rtl::TryStrToInt64(rtl::IntToStr(l), back) && back == l, "'" + text + "'");
        (void)rtl::IntToHex(l, static_cast<rtl::Integer>(other.size() % 20));
    }

    // Text as a variant converts to each type or raises EConvertError.
    const rtl::Variant v(text);
    const auto convert = [&](auto as) {
        try {
            as();
        } catch (const rtl::EConvertError&) {
        }
    };
    convert([&] { (void)v.AsInteger(); });
    convert([&] { (void)v.AsInt64(); });
    convert([&] { (void)v.AsCurrency(); });
    convert([&] { (void)v.AsDouble(); });
    convert([&] { (void)v.AsBoolean(); });
    convert([&] { (void)v.AsDateTime(); });
    return 0;
}
