#pragma once

#include <string>
#include <string_view>

namespace OrbAds {

// The store's details page of the app with this package name. The name is percent-encoded as
// a query value, which leaves every valid package name as it is.
std::string StoreDetailsPage(std::string_view packageName);

// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string PercentEncode(std::string_view text);

}  // namespace OrbAds
