#pragma once

#include <string>
#include <string_view>

namespace OrbAds {

// The analytics event-name rule: leading dots, digits and spaces go; spaces become "_"; every
// run of characters outside ASCII letters, digits and "_" becomes one "_". Nothing else: no
// change of case, no length limit, an empty result stays empty.
std::string FilterEventName(std::string_view name);

}  // namespace OrbAds
