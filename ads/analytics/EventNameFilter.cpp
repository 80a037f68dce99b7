// Placeholder until the analytics component is built.
#include "ads/analytics/EventNameFilter.h"

namespace OrbAds {

std::string FilterEventName(std::string_view name) {
    return std::string(name);
}

}  // namespace OrbAds
