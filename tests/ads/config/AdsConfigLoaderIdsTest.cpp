/*
 * Checks how AdsConfigLoader turns the lines of an ids text file into fields of the Android and
 * iOS records. The loader tests build an AdsTree, place in-memory text assets and sometimes fresh
 * records on its loader, call LoadIds, then read the records and the error lines of the driver's
 * log. LoadIds works on what the loader holds at that moment, so assets and records must be in
 * place before the call. The last fixture runs the same path on records and ids files loaded from
 * the game's content directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/content/Resources.h"
#include "engine/reflect/Reflector.h"
#include "tests/ads/support/AdsFixture.h"

namespace AdsTests {
namespace {

using Engine::LogLevel;
using OrbAds::AdsConfigAndroid;
using OrbAds::AdsConfigLoader;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Wraps the text in an in-memory asset, so a test can give the loader a file's contents without
// writing to disk.
std::shared_ptr<Engine::TextAsset> IdsFile(std::string text) {
    return std::make_shared<Engine::TextAsset>(std::move(text));
}

// A record with a field that cannot be set from text, and one whose fields cannot be visited.
class OddRecord final : public Engine::DataAsset {
    ENGINE_TYPE("Tests.OddRecord")
public:
    // A bool is a kind of field that SetField does not fill from text: the test expects it to stay
    // false with no error logged.
    bool Flag = false;
    bool Sealed = false;
    void Reflect(Engine::Reflector& reflector) override {
        // Throws before a field is visited, so the failure comes from the visit itself and not
        // from storing a value.
        if (Sealed) {
            throw std::runtime_error("the record is sealed");
        }
        reflector.Field("Flag", Flag);
    }
};

class AdsConfigLoaderIdsTest : public AdsFixture {
protected:
    // Collects the text of Error lines in log order and leaves out the other levels. The list is
    // rebuilt from the whole log on each call, so errors of an earlier case stay in it until the
    // log is cleared.
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level == LogLevel::Error) {
                errors.push_back(line.Text);
            }
        }
        return errors;
    }
};

// One ids text and the one Android field it is checked against.
struct LineCase {
    const char* Name;
    const char* Text;
    // A pointer to member lets a single loop check a different field for each row.
    std::optional<std::string> AdsConfigAndroid::*Field;
    // Optional like the field itself, so a field holding an empty string is told apart from one
    // that holds nothing.
    std::optional<std::string> Expected;
};

TEST_F(AdsConfigLoaderIdsTest, IdsFileLinesSetTheAndroidRecord) {
    // A fresh record holds "default", so that expectation means the line was not applied.
    // "BannerID X:X a X:X b" has two separators and is dropped whole, while "NativeBanner X:X" has
    // one separator with nothing after it and does store an empty string.
    const LineCase cases[] = {
        {"spaced", "InterstitialID X:X abc123", &AdsConfigAndroid::InterstitialID, "abc123"},
        {"unspaced", "BannerIDX:Xabc", &AdsConfigAndroid::BannerID, "abc"},
        {"padded", "  \tRewardedID   X:X   r-1  ", &AdsConfigAndroid::RewardedID, "r-1"},
        {"two separators", "BannerID X:X a X:X b", &AdsConfigAndroid::BannerID, "default"},
        {"no separator", "LevelPlayKey abc", &AdsConfigAndroid::LevelPlayKey, "default"},
        {"empty value", "NativeBanner X:X", &AdsConfigAndroid::NativeBanner, ""},
        {"windows endings, later line wins", "AppOpenID X:X open-1\r\n\r\nAppOpenID X:X open-2\r\n",
         &AdsConfigAndroid::AppOpenID, "open-2"},
        {"name is case-sensitive", "bannerid X:X low", &AdsConfigAndroid::BannerID, "default"},
        {"link", "JsonLink X:X https://ids.example/ads.json", &AdsConfigAndroid::JsonLink,
         "https://ids.example/ads.json"},
    };
    AdsTree tree = BuildAdsTree();
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs an untouched record: the "abc" stored by the unspaced case would
        // otherwise still be in BannerID when the two-separator case expects "default".
        tree.Loader->adsConfigAndroid = std::make_shared<AdsConfigAndroid>();
        tree.Loader->androidIdsTextFile = IdsFile(c.Text);
        tree.Loader->LoadIds();
        EXPECT_EQ((*tree.Loader->adsConfigAndroid).*c.Field, c.Expected);
    }
}

TEST_F(AdsConfigLoaderIdsTest, UnknownFieldIsReportedAndTheRestOfTheFileApplies) {
    AdsTree tree = BuildAdsTree();
    // The unknown name stands between two good lines, which shows that it costs only its own line
    // and does not end the reading.
    tree.Loader->androidIdsTextFile = IdsFile("BannerID X:X b1\nColour X:X red\nAppOpenID X:X o1");
    tree.Loader->LoadIds();
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "b1");
    EXPECT_EQ(tree.Loader->adsConfigAndroid->AppOpenID, "o1");
    EXPECT_THAT(Errors(), ElementsAre("Field Colour not found in AdsConfig"));
}

TEST_F(AdsConfigLoaderIdsTest, BundleCodeIsAnIntegerOnAndroidAndTextOnIOS) {
    struct Case {
        const char* Value;
        int32_t Android;
        std::vector<std::string> Errors;
    };
    // A value that does not parse leaves the Android field at 1. "twelve" is no number, and
    // 99999999999 is beyond the int32_t maximum of 2147483647. Each of these rows expects one
    // error and not two, because the iOS record takes the same value as text.
    const Case cases[] = {
        {"12", 12, {}},
        {"-12", -12, {}},
        {"twelve", 1, {"Failed to parse 'twelve' as an integer for field BundleCode"}},
        {"99999999999", 1, {"Failed to parse '99999999999' as an integer for field BundleCode"}},
    };
    AdsTree tree = BuildAdsTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // Errors() reads the whole log, so without this the error for "twelve" would be counted
        // again in the next case.
        Driver().Log().Clear();
        tree.Loader->adsConfigAndroid = std::make_shared<AdsConfigAndroid>();
        tree.Loader->adsConfigIOS = std::make_shared<OrbAds::AdsConfigIOS>();
        std::string line = std::string("BundleCode X:X ") + c.Value;
        tree.Loader->androidIdsTextFile = IdsFile(line);
        tree.Loader->iOSIdsTextFile = IdsFile(line);
        tree.Loader->LoadIds();
        EXPECT_EQ(tree.Loader->adsConfigAndroid->BundleCode, c.Android);
        EXPECT_EQ(tree.Loader->adsConfigIOS->BundleCode, c.Value);
        EXPECT_EQ(Errors(), c.Errors);
    }
}

TEST_F(AdsConfigLoaderIdsTest, SetFieldReportsWhatItCouldNotStore) {
    OddRecord record;
    AdsConfigLoader::SetField(record, "Flag", "true");
    // A field that text cannot set is left alone silently.
    EXPECT_FALSE(record.Flag);
    EXPECT_THAT(Errors(), IsEmpty());

    record.Sealed = true;
    AdsConfigLoader::SetField(record, "Flag", "true");
    // The exception from Reflect does not leave SetField; it becomes an error line made of the
    // field name and the exception's message.
    EXPECT_THAT(Errors(), ElementsAre("Error setting field Flag: the record is sealed"));
}

TEST_F(AdsConfigLoaderIdsTest, MissingIdsFilesLeaveTheDefaults) {
    AdsTree tree = BuildAdsTree();
    // Neither ids asset was assigned by this test, and the absence of a file does not count as an
    // error.
    tree.Loader->LoadIds();
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "default");
    EXPECT_EQ(tree.Loader->adsConfigIOS->APPID, "default");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(AdsConfigLoaderIdsTest, IdsFileWithoutItsRecordIsReportedAndTheOtherStillApplies) {
    AdsTree tree = BuildAdsTree();
    // Takes away the iOS record but leaves it an ids file, so that file has nowhere to store its
    // line.
    tree.Loader->adsConfigIOS.reset();
    tree.Loader->iOSIdsTextFile = IdsFile("BannerID X:X ios");
    tree.Loader->androidIdsTextFile = IdsFile("BannerID X:X android");
    tree.Loader->LoadIds();
    EXPECT_EQ(tree.Loader->adsConfigAndroid->BannerID, "android");
    // Stops here if the list is empty, since the next line reads its first element.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], ::testing::HasSubstr("record is not set"));
}

TEST_F(AdsConfigLoaderIdsTest, KeystorePasswordNeverReachesTheLogOrTrace) {
    AdsTree tree = BuildAdsTree();
    // The marker searched for below appears in a value that is stored, in a line dropped for its
    // second separator and under a misspelt name. The bad BundleCode adds a line whose value the
    // loader does quote in its error.
    tree.Loader->androidIdsTextFile = IdsFile(
        "KeystorePassword X:X s3cret-pass\nKeystorePassword X:X s3cret X:X more\n"
        "KeystorePasswordd X:X s3cret-typo\nBundleCode X:X bad\n");
    tree.Loader->LoadIds();
    // Runs a few frames so that whatever they log or trace is searched too.
    Driver().StepFrames(3);
    // The second password line has two separators, so it does not replace the value from the
    // first.
    EXPECT_EQ(tree.Loader->adsConfigAndroid->KeystorePassword, "s3cret-pass");
    for (const auto& line : Driver().Log().Lines()) {
        EXPECT_EQ(line.Text.find("s3cret"), std::string::npos) << line.Text;
    }
    // Dumping the whole record to JSON searches its fields at once, whatever the kind of record.
    for (const auto& record : Driver().TraceRecords().Records()) {
        EXPECT_EQ(record.ToJson().dump().find("s3cret"), std::string::npos);
    }
}

// The game's own records and ids files, as shipped.
class ShippedAdsConfigTest : public AdsConfigLoaderIdsTest {
protected:
    // Replaces the content directory with the one the build passes in as a macro, so Load finds
    // the game's own assets.
    void Configure(Engine::HeadlessOptions& options) override {
        options.ContentDir = GLIMMO_CONTENT_DIR;
    }
};

TEST_F(ShippedAdsConfigTest, ShippedIdsAreFakeAndNameNoLink) {
    auto& resources = Runtime().GetResources();
    AdsTree tree = BuildAdsTree();
    tree.Loader->adsConfigAndroid = resources.Load<AdsConfigAndroid>("AdsConfigAndroid");
    tree.Loader->adsConfigIOS = resources.Load<OrbAds::AdsConfigIOS>("AdsConfigIOS");
    tree.Loader->androidIdsTextFile = resources.Load<Engine::TextAsset>("AndroidIds");
    tree.Loader->iOSIdsTextFile = resources.Load<Engine::TextAsset>("IOSIds");
    // The records and files are dereferenced or read below, so a failed load must end the test
    // here.
    ASSERT_TRUE(tree.Loader->adsConfigAndroid && tree.Loader->adsConfigIOS);
    ASSERT_TRUE(tree.Loader->androidIdsTextFile && tree.Loader->iOSIdsTextFile);
    tree.Loader->LoadIds();
    // An empty list also shows that no line names an unknown field and that each integer value
    // parses, since both would be logged.
    EXPECT_THAT(Errors(), IsEmpty());

    const AdsConfigAndroid& android = *tree.Loader->adsConfigAndroid;
    for (const auto* id : {&android.BannerID, &android.LowBanner, &android.InterstitialID,
                           &android.RewardedID, &android.AppOpenID, &android.AppLovinBannerID,
                           &android.AppLovinSDKKey, &android.LevelPlayKey}) {
        // Must come before the double dereference below: the first star follows the pointer, the
        // second reads the optional, which has to hold a value.
        ASSERT_TRUE(id->has_value());
        EXPECT_THAT(**id, ::testing::StartsWith("test-"));
    }
    EXPECT_EQ(tree.Loader->adsConfigIOS->BannerID, "test-admob-ios-banner-0001");
    EXPECT_EQ(android.JsonLink, "");
    EXPECT_EQ(tree.Loader->adsConfigIOS->JsonLink, "");
    EXPECT_EQ(android.KeystorePassword, "");
    // The ids file repeats the application's identifier and version, so changing one place without
    // the other fails here.
    EXPECT_EQ(android.PackageName, Runtime().Application().Identifier);
    EXPECT_EQ(android.Version, Runtime().Application().Version);
    EXPECT_EQ(Runtime().Application().ProductName, "Glimmo Encore");
    EXPECT_EQ(Runtime().Application().Version, "1.0.0");
}

}  // namespace
}  // namespace AdsTests
