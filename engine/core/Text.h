#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

// White space throughout: space, \t, \n, \v, \f, \r.

// Decimal 32-bit integer: optional surrounding white space, optional single leading '+' or '-',
// at least one digit, nothing else; overflow fails.
std::optional<int32_t> ParseInt32(std::string_view text);

std::string_view Trim(std::string_view text);

// Rejects overlong forms, surrogates and code points above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Splits at every occurrence; "a" with no separator gives {"a"}; empty pieces are kept. An empty
// separator gives the whole text as one piece.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

}  // namespace Engine
