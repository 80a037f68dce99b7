#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Floating-point numbers to and from text, as std::to_chars and std::from_chars write and read
// them, also where the standard library lacks them for floating point (the web build's libc++).

// The shortest text that reads back as the same float, fixed or scientific, whichever is
// shorter (fixed on a tie): "0.1", "100", "1e+06", "123456792", "-0", "inf", "nan".
std::string ShortestText(float value);

// The whole text as one number in from_chars's general format: an optional '-', digits with an
// optional point and an optional exponent, or inf, infinity and nan in any case; no white space,
// no '+', no hexadecimal. None when the text is anything else or its value is out of range (a
// subnormal value is in range).
std::optional<double> ParseDouble(std::string_view text);

// The same through the C library's printf and strtod; what the two above use where the standard
// library has no floating-point charconv.
namespace CLibraryFloatText {
std::string ShortestText(float value);
std::optional<double> ParseDouble(std::string_view text);
}  // namespace CLibraryFloatText

}  // namespace Engine
