#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/object/World.h"
#include "engine/reflect/JsonFieldWriter.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace ContentTests {
namespace {

using Json = nlohmann::ordered_json;

class ReflectRoundTripTest : public ContentFixture {};

// Writes every field of a loaded holder, loads a scene made from what was written, and expects
// the fresh holder to match: names for enums, paths for references, names for assets, nulls.
TEST_F(ReflectRoundTripTest, WrittenFieldsReadBackEqual) {
    WriteAssets();
    _folder.WriteJson("scenes/Full.scene.json", FullScene());
    auto& driver = Start();
    ASSERT_TRUE(driver.LoadScene("Full")) << Errors();
    auto* original = driver.GetWorld().FindObject("Stage")->GetComponent<Holder>();
    Json written = Engine::WriteFields(*original);
    EXPECT_EQ(written["byNumber"], "Wild");
    EXPECT_EQ(written["maybe"], nullptr);
    EXPECT_EQ(written["marked"], "Stage/Back");
    EXPECT_EQ(written["entries"][1]["target"], nullptr);
    EXPECT_EQ(written["song"], "Groove");
    EXPECT_EQ(written["lyrics"], "Verse");
    std::shared_ptr<Tune> song = original->Song;

    // A holder left at its defaults writes nulls where nothing is referred to.
    Holder defaults;
    Json writtenDefaults = Engine::WriteFields(defaults);
    EXPECT_EQ(writtenDefaults["target"], nullptr);
    EXPECT_EQ(writtenDefaults["song"], nullptr);

    Json copy = FullScene();
    Json component = {{"type", "Tests.Holder"}};
    component.update(written);
    copy["objects"][0]["components"] = Json::array({component});
    Json defaultComponent = {{"type", "Tests.Holder"}};
    defaultComponent.update(writtenDefaults);
    copy["objects"].push_back({{"name", "Plain"}, {"components", Json::array({defaultComponent})}});
    _folder.WriteJson("scenes/Copy.scene.json", copy);
    ASSERT_TRUE(driver.LoadScene("Copy")) << Errors();

    auto& world = driver.GetWorld();
    auto* fresh = world.FindObject("Stage")->GetComponent<Holder>();
    ASSERT_NE(fresh, original);
    EXPECT_EQ(Engine::WriteFields(*fresh), written);
    EXPECT_EQ(fresh->Maybe, std::nullopt);
    EXPECT_EQ(fresh->Blank, std::optional<std::string>(""));
    EXPECT_EQ(fresh->Marked.Get(), world.FindObject("Stage/Back")->GetComponent<Marker>());
    EXPECT_EQ(fresh->Targets[1].Get(), world.FindObject("Later/Inner"));
    EXPECT_EQ(fresh->Song, song) << "the same shared asset";

    auto* plain = world.FindObject("Plain")->GetComponent<Holder>();
    EXPECT_EQ(Engine::WriteFields(*plain), writtenDefaults);
    EXPECT_EQ(plain->Maybe, std::optional<std::string>("preset"));
}

}  // namespace
}  // namespace ContentTests
