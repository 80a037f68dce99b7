#include "app/cli/NumberText.h"

#include <charconv>
#include <cmath>

#include "engine/core/FloatText.h"

namespace GlimmoApp {

std::optional<double> ParseNumber(std::string_view text) {
    const std::optional<double> value = Engine::ParseDouble(text);
    // It also reads "inf" and "nan", which are no times or coordinates.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint64_t> ParseWholeNumber(std::string_view text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace GlimmoApp
