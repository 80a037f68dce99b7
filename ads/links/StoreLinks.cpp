// Placeholder until the links are built.
#include "ads/links/StoreLinks.h"

namespace OrbAds {

std::string StoreDetailsPage(std::string_view packageName) {
    return std::string(packageName);
}
std::string PercentEncode(std::string_view text) {
    return std::string(text);
}

}  // namespace OrbAds
