/*
 * Checks which addresses the facade's link calls hand to the platform's opener. Each test builds
 * the ads tree, steps a frame, changes the Android record held by the loader and then makes the
 * calls, so the record is read at the time of the call. The opener's list shows what was opened
 * and in which order, and the log shows the requests that failed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/links/StoreLinks.h"
#include "engine/device/PlatformServices.h"
#include "engine/device/UrlOpener.h"
#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {
namespace {

using Urls = std::vector<std::string>;

class AdsManagerLinksTest : public FacadeFixture {
protected:
    const Urls& Opened() {
        auto* opener = dynamic_cast<Engine::RecordingUrlOpener*>(&Runtime().Services().Opener());
        if (!opener) {
            throw std::logic_error("the headless engine records opened addresses");
        }
        return opener->Opened();
    }
};

TEST_F(AdsManagerLinksTest, StoreLinksOpenTheAppsPageAndPrivacyItsRecordedAddress) {
    AdsTree tree = BuildAdsTree();
    Driver().Step();
    // Taken by reference, so the writes land in the loader's own record and not in a copy.
    OrbAds::AdsConfigAndroid& record = *tree.Loader->adsConfigAndroid;
    record.PackageName = "com.glimmo.encore";
    record.PrivacyPolicy = "https://glimmo.example/privacy?lang=en";

    tree.Facade->RateUs();
    tree.Facade->MoreGames();
    tree.Facade->OpenPrivacyPolicy();

    const std::string page = OrbAds::StoreDetailsPage("com.glimmo.encore");
    EXPECT_NE(page.find("/store/apps/details"), std::string::npos);
    // RateUs and MoreGames lead to the same store page, so it is expected twice, ahead of the
    // privacy address.
    EXPECT_EQ(Opened(), (Urls{page, page, "https://glimmo.example/privacy?lang=en"}));
}

TEST_F(AdsManagerLinksTest, AbsentValuesOpenAsEmptyText) {
    AdsTree tree = BuildAdsTree();
    Driver().Step();
    tree.Loader->adsConfigAndroid->PackageName = std::nullopt;
    tree.Loader->adsConfigAndroid->PrivacyPolicy = std::nullopt;

    tree.Facade->RateUs();
    tree.Facade->OpenPrivacyPolicy();

    // The store page still opens, with an empty id; an empty privacy address is no address.
    EXPECT_EQ(Opened(), Urls{OrbAds::StoreDetailsPage("")});
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "Refused to open ''"));
}

TEST_F(AdsManagerLinksTest, WithoutAnAndroidRecordNothingOpens) {
    AdsTree tree = BuildAdsTree();
    Driver().Step();
    // With the whole record gone there is no id to build a page from, so unlike the null fields
    // above even the store link stays closed.
    tree.Loader->adsConfigAndroid.reset();

    tree.Facade->MoreGames();
    tree.Facade->OpenPrivacyPolicy();

    EXPECT_EQ(Opened(), Urls{});
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "AdsManager.MoreGames: the ad-id loader holds no Android"));
    EXPECT_TRUE(
        Driver().Log().Contains(Engine::LogLevel::Error,
                                "AdsManager.OpenPrivacyPolicy: the ad-id loader holds no Android"));
}

}  // namespace
}  // namespace AdsTests
