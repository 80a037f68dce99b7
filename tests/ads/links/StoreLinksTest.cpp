/*
 * Checks that a details page address is a fixed prefix plus the package name, percent-encoded byte
 * by byte, so that a name cannot add a query parameter or a fragment of its own.
 */
#include "ads/links/StoreLinks.h"

#include <gtest/gtest.h>

namespace AdsTests {
namespace {

TEST(StoreLinksTest, PackageNameIsAQueryValueOfTheDetailsPage) {
    struct Case {
        const char* PackageName;
        const char* Page;
    };
    // The é becomes its two UTF-8 bytes, %C3%A9, and a space becomes %20, not a plus.
    const Case cases[] = {
        {"com.glimmo.encore", "https://play.google.com/store/apps/details?id=com.glimmo.encore"},
        {"", "https://play.google.com/store/apps/details?id="},
        {"a_b-c~d.E9", "https://play.google.com/store/apps/details?id=a_b-c~d.E9"},
        {"x&referrer=evil#top",
         "https://play.google.com/store/apps/details?id=x%26referrer%3Devil%23top"},
        {"a b/c?d", "https://play.google.com/store/apps/details?id=a%20b%2Fc%3Fd"},
        {"caf\xC3\xA9\n", "https://play.google.com/store/apps/details?id=caf%C3%A9%0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrbAds::StoreDetailsPage(c.PackageName), c.Page) << c.PackageName;
    }
}

}  // namespace
}  // namespace AdsTests
