/*
 * Builds the store address of an app by appending its percent-encoded package name to a fixed
 * prefix.
 */
#include "ads/links/StoreLinks.h"

namespace OrbAds {

namespace {

constexpr std::string_view DetailsPage = "https://play.google.com/store/apps/details?id=";

// Tests plain ASCII ranges, so the result does not depend on the locale.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string StoreDetailsPage(std::string_view packageName) {
    return std::string(DetailsPage) + PercentEncode(packageName);
}

std::string PercentEncode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char raw : text) {
        // Without the cast a byte above 0x7F could be negative and index outside Hex.
        const auto c = static_cast<unsigned char>(raw);
        if (IsUnreserved(c)) {
            encoded += raw;
        } else {
            encoded += '%';
            // High half first, then low: 0xC3 gives "%C3", a space (0x20) "%20".
            encoded += Hex[c >> 4];
            encoded += Hex[c & 0x0F];
        }
    }
    return encoded;
}

}  // namespace OrbAds
