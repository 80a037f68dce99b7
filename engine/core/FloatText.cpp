#include "engine/core/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Engine {

#if defined(__cpp_lib_to_chars)

std::string ShortestText(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

#else

std::string ShortestText(float value) {
    return CLibraryFloatText::ShortestText(value);
}

std::optional<double> ParseDouble(std::string_view text) {
    return CLibraryFloatText::ParseDouble(text);
}

#endif

namespace CLibraryFloatText {

namespace {

// A decimal Digits × 10^Exponent, the digits without trailing zeros.
struct Decimal {
    uint64_t Digits = 0;
    int Exponent = 0;
};

bool ReadsBackAs(Decimal decimal, float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.Digits),
                  decimal.Exponent);
    return std::strtof(text, nullptr) == value;
}

// The nearest decimal of `digits` significant digits to a positive finite value.
Decimal Nearest(float value, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    Decimal decimal;
    const char* at = text;
    for (; *at != 'e'; ++at) {
        if (*at != '.') {
            decimal.Digits = decimal.Digits * 10 + static_cast<uint64_t>(*at - '0');
        }
    }
    decimal.Exponent = std::atoi(at + 1) - (digits - 1);
    return decimal;
}

// The decimal of fewest digits that reads back as the value and, of those, the nearest to it.
// The nearest decimal of a length may fall just outside the values that read back as it where
// the gap below a power of two is half the gap above, while its neighbour on the wide side is
// inside: so the neighbours are tried too.
Decimal Shortest(float value) {
    for (int digits = 1;; ++digits) {
        const Decimal nearest = Nearest(value, digits);
        for (Decimal candidate : {nearest, Decimal{nearest.Digits - 1, nearest.Exponent},
                                  Decimal{nearest.Digits + 1, nearest.Exponent}}) {
            if (candidate.Digits != 0 && ReadsBackAs(candidate, value)) {
                while (candidate.Digits % 10 == 0) {
                    candidate.Digits /= 10;
                    ++candidate.Exponent;
                }
                return candidate;
            }
        }
    }
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += "." + digits.substr(1);
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + power;
}

// An integer value is written whole, as printf's %.0f would: its exact digits, not the shortest
// ones followed by zeros.
std::string Fixed(float value, const std::string& digits, int exponent) {
    if (exponent >= static_cast<int>(digits.size()) - 1) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (exponent >= 0) {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        return digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// What strtod reads and from_chars does not: white space, '+', hexadecimal.
bool StartsAsFromCharsReads(std::string_view text) {
    if (!text.empty() && text[0] == '-') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    if (text.size() > 1 && text[0] == '0' && Lower(text[1]) == 'x') {
        return false;
    }
    return IsDigit(text[0]) || text[0] == '.' || Lower(text[0]) == 'i' || Lower(text[0]) == 'n';
}

}  // namespace

std::string ShortestText(float value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    const float magnitude = std::fabs(value);
    const Decimal shortest = Shortest(magnitude);
    const std::string digits = std::to_string(shortest.Digits);
    // The power of ten of the first digit.
    const int exponent = shortest.Exponent + static_cast<int>(digits.size()) - 1;
    const std::string fixed = Fixed(magnitude, digits, exponent);
    const std::string scientific = Scientific(digits, exponent);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::optional<double> ParseDouble(std::string_view text) {
    if (!StartsAsFromCharsReads(text)) {
        return std::nullopt;
    }
    const std::string whole(text);
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(whole.c_str(), &stop);
    if (stop != whole.c_str() + whole.size()) {
        return std::nullopt;
    }
    // strtod also says so of a subnormal value, which from_chars takes.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace CLibraryFloatText

}  // namespace Engine
