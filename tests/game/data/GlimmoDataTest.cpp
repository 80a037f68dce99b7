/*
 * Tests a character data asset from its JSON file to the saved result: loading, the commands that
 * write all characters at once, taking sprites and controllers from scene objects, and saving.
 * SetUp writes the sprites, controllers, sound and asset that Load then resolves by name. Tests of
 * the commands work on a copy of the loaded data, while the save test changes the loaded asset
 * itself, since saving needs the file it came from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/data/AuthoringError.h"
#include "game/data/GlimmoData.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/support/GameFixture.h"

namespace GameTests {
namespace {

using GlimmoEncore::GlimmoData;
using GlimmoEncore::Modes;
using Json = nlohmann::ordered_json;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// text, which Json::parse then rejects with an exception.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

class GlimmoDataTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (const char* name : {"HeroA", "HeroB", "Shadow"}) {
            Content.Write(
                "sprites/" + std::string(name) + ".sprite.json",
                R"({"image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}})");
        }
        // Each controller has one state whose single frame is the sprite of the same name, so one
        // name serves to load both. In nlohmann's brace lists, a list of pairs that start with a
        // string becomes an object and other lists become arrays, so "states" is an array holding
        // one object.
        for (const char* name : {"HeroA", "HeroB"}) {
            Content.Write(
                "anim/" + std::string(name) + ".controller.json",
                Json{{"states", {{{"name", "Loop1"}, {"frames", {name}}, {"frameRate", 1}}}}}
                    .dump());
        }
        Content.Write("audio/Beat.wav",
                      AudioTests::MakeWav(AudioTests::FloatMono, AudioTests::Impulse(480)));
        // The two characters differ on purpose. The first sets every field the loading test reads,
        // with an explicit null for sound2. The second leaves out its animator and sounds, and
        // later tests count on that animator staying null.
        WriteAsset(Json::parse(R"({
            "type": "GlimmoEncore.GlimmoData", "mode": "Mode4",
            "_charactersDataMode1": [
                {"character_Sprite": "HeroA", "alignTransform": true, "alignScale": false,
                 "_runtTimeAnimator": "HeroA", "scaleFactor": 1.5, "offset": [0.5, -1, 0],
                 "sound": "Beat", "sound2": null},
                {"character_Sprite": "HeroB", "scaleFactor": 2, "offset": [1, 2, 3]}],
            "objects": [], "defaultScale": 0.75, "defaultPos": [0, 0.25, 0]})"));
    }

    // Replaces the whole asset file. A test that wants a different description calls this before
    // its first Load.
    void WriteAsset(const Json& description) {
        Content.Write("assets/chapters/Chapter4.asset.json", description.dump(2));
    }
    std::filesystem::path AssetFile() const {
        return Content.Path / "assets/chapters/Chapter4.asset.json";
    }
    std::shared_ptr<GlimmoData> Load() {
        return Runtime().GetResources().Load<GlimmoData>("Chapter4");
    }

    // An object showing a sprite through an animator, as AssignData reads them.
    Engine::GameObject& Source(const std::string& name, const std::string& character,
                               bool renderer = true, bool animator = true) {
        Engine::GameObject& object = Engine::CreateGameObject(name);
        auto& resources = Runtime().GetResources();
        // Passing false leaves the component out, which gives AssignData an object it has to
        // refuse.
        if (renderer) {
            object.AddComponent<Engine::SpriteRenderer>().SetSprite(
                resources.Load<Engine::Sprite>(character));
        }
        if (animator) {
            object.AddComponent<Engine::Animator>().SetController(
                resources.Load<Engine::AnimatorController>(character));
        }
        return object;
    }
};

TEST_F(GlimmoDataTest, LoadsItsFieldsByTheirNames) {
    auto data = Load();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->mode, Modes::Mode4);
    ASSERT_EQ(data->_charactersDataMode1.size(), 2u);
    const auto& first = data->_charactersDataMode1[0];
    EXPECT_EQ(first.character_Sprite->Name(), "HeroA");
    EXPECT_TRUE(first.alignTransform);
    EXPECT_FALSE(first.alignScale);
    EXPECT_EQ(first._runtTimeAnimator->Name(), "HeroA");
    EXPECT_FLOAT_EQ(first.scaleFactor, 1.5f);
    EXPECT_EQ(first.offset, (Engine::Vector3{0.5f, -1, 0}));
    EXPECT_EQ(first.sound->Name(), "Beat");
    EXPECT_FALSE(first.sound2);
    EXPECT_FLOAT_EQ(data->defaultScale, 0.75f);
    EXPECT_EQ(data->defaultPos, (Engine::Vector3{0, 0.25f, 0}));
}

TEST_F(GlimmoDataTest, NamesEachModeAsTheEventsEndWithIt) {
    // The last case is a value without a named mode, which is written as its bare number: 7 gives
    // "7".
    const std::pair<Modes, const char*> cases[] = {
        {Modes::Mode1, "Mode1"}, {Modes::Mode2, "Mode2"}, {Modes::Mode3, "Mode3"},
        {Modes::Mode4, "Mode4"}, {Modes::Mode5, "Mode5"}, {static_cast<Modes>(7), "7"}};
    for (const auto& [mode, name] : cases) {
        EXPECT_EQ(GlimmoEncore::ModeName(mode), name);
    }
}

TEST_F(GlimmoDataTest, TheDefaultCommandsWriteEveryCharacter) {
    // One command and the check that each character has to pass after it.
    struct Case {
        const char* Command;
        std::function<void(GlimmoData&)> Run;
        std::function<void(const GlimmoEncore::GlimmoDataContainer&)> Check;
    };
    const Case cases[] = {
        {"AssignDefaultScale", [](GlimmoData& d) { d.AssignDefaultScale(); },
         [](const auto& c) { EXPECT_FLOAT_EQ(c.scaleFactor, 0.75f); }},
        {"AssignDefaultPos", [](GlimmoData& d) { d.AssignDefaultPos(); },
         [](const auto& c) {
             EXPECT_EQ(c.offset, (Engine::Vector3{0, 0.25f, 0}));
         }},
        {"AssignTruetoScaleandTransform", [](GlimmoData& d) { d.AssignTruetoScaleandTransform(); },
         [](const auto& c) {
             EXPECT_TRUE(c.alignTransform);
             EXPECT_TRUE(c.alignScale);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Command);
        // The copy has its own list of characters, so a command can't alter the loaded asset and
        // each case starts from the file's values. AssignDefaultScale, for example, has to turn
        // 1.5 and 2 both into 0.75.
        GlimmoData data = *Load();
        test.Run(data);
        for (const auto& character : data._charactersDataMode1) {
            test.Check(character);
        }
        // With no characters there is nothing to write, and nothing else changes.
        GlimmoData empty;
        empty.defaultScale = 3;
        test.Run(empty);
        EXPECT_TRUE(empty._charactersDataMode1.empty());
        EXPECT_FLOAT_EQ(empty.defaultScale, 3);
    }
}

TEST_F(GlimmoDataTest, AssignDataTakesEachSpriteAndControllerFromItsObject) {
    GlimmoData data = *Load();
    // Object i supplies character i. The order is the reverse of the file's, HeroA then HeroB, so
    // both characters have to change for the checks to hold.
    data.objects = {Source("B", "HeroB"), Source("A", "HeroA")};
    data.AssignData();
    EXPECT_EQ(data._charactersDataMode1[0].character_Sprite->Name(), "HeroB");
    EXPECT_EQ(data._charactersDataMode1[0]._runtTimeAnimator->Name(), "HeroB");
    EXPECT_EQ(data._charactersDataMode1[1].character_Sprite->Name(), "HeroA");
    EXPECT_EQ(data._charactersDataMode1[1]._runtTimeAnimator->Name(), "HeroA");
}

TEST_F(GlimmoDataTest, AssignDataRefusesMissingSourcesAndChangesNothing) {
    struct Case {
        const char* What;
        // A function rather than a list, so that the objects are created only when their case
        // runs.
        std::function<std::vector<Engine::Ref<Engine::GameObject>>()> Objects;
        const char* Message;
    };
    const Case cases[] = {
        {"fewer objects than characters",
         [&] { return decltype(GlimmoData::objects){Source("B", "HeroB")}; },
         "character 1 has no source object"},
        {"no sprite renderer",
         [&] {
             return decltype(GlimmoData::objects){Source("B", "HeroB"),
                                                  Source("Bare", "HeroA", false, true)};
         },
         "character 1 (Bare) has no sprite renderer"},
        {"no animator",
         [&] {
             return decltype(GlimmoData::objects){Source("Still", "HeroB", true, false),
                                                  Source("A", "HeroA")};
         },
         "character 0 (Still) has no animator"},
        {"a destroyed object",
         [&] {
             Engine::GameObject& gone = Source("Gone", "HeroB");
             decltype(GlimmoData::objects) objects{gone, Source("A", "HeroA")};
             // The list is built before the object is destroyed, and the step lets the destruction
             // take effect. AssignData therefore meets an entry that is present but refers to
             // nothing, which is a different error from a list that is too short.
             Engine::Destroy(gone);
             Driver().Step();
             return objects;
         },
         "the source object of character 0 is missing"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        GlimmoData data = *Load();
        data.objects = test.Objects();
        try {
            data.AssignData();
            // This records a failure without leaving the test, so the checks after the catch still
            // run.
            ADD_FAILURE() << "no authoring error";
        } catch (const GlimmoEncore::AuthoringError& error) {
            EXPECT_NE(std::string(error.what()).find(test.Message), std::string::npos)
                << error.what();
        }
        // In the first two cases character 0 has a complete HeroB source and only character 1 is
        // at fault. Still finding HeroA here shows that all sources are checked before the first
        // write. A write to character 1 would show as an animator that is no longer null.
        EXPECT_EQ(data._charactersDataMode1[0].character_Sprite->Name(), "HeroA");
        EXPECT_EQ(data._charactersDataMode1[1]._runtTimeAnimator, nullptr);
    }
}

TEST_F(GlimmoDataTest, SaveWritesTheDeclaredFieldsBackToItsFile) {
    Json description = Json::parse(ReadText(AssetFile()));
    // Gives the second character a sound that the test never touches afterwards, to show that a
    // reference survives loading, saving and loading again.
    description["_charactersDataMode1"][1]["sound2"] = "Beat";
    WriteAsset(description);
    auto data = Load();
    data->AssignDefaultPos();
    data->mode = Modes::Mode2;
    data->objects = {Source("A", "HeroA")};
    data->Save();

    Json saved = Json::parse(ReadText(AssetFile()));
    EXPECT_EQ(saved["type"], "GlimmoEncore.GlimmoData");
    EXPECT_EQ(saved["mode"], "Mode2");
    // The source objects live in a scene and not in the asset, so the list is saved empty although
    // it holds one object now.
    EXPECT_EQ(saved["objects"], Json::array());
    // Comparing the dumped text also catches a number saved as a string or with stray digits.
    EXPECT_EQ(saved["_charactersDataMode1"][0]["scaleFactor"].dump(), "1.5");
    EXPECT_EQ(saved["defaultScale"].dump(), "0.75");

    // A new engine reads back what was saved.
    data.reset();
    // Nothing from the first engine is held any more, so the values below can only come from the
    // file.
    Restart();
    auto again = Load();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mode, Modes::Mode2);
    // The file first had (1, 2, 3) here. AssignDefaultPos replaced it before the save.
    EXPECT_EQ(again->_charactersDataMode1[1].offset, (Engine::Vector3{0, 0.25f, 0}));
    EXPECT_EQ(again->_charactersDataMode1[1].sound2->Name(), "Beat");
    EXPECT_EQ(again->_charactersDataMode1[0].character_Sprite->Name(), "HeroA");
    EXPECT_FALSE(again->_charactersDataMode1[1]._runtTimeAnimator);
    EXPECT_TRUE(again->objects.empty());
}

TEST_F(GlimmoDataTest, SaveRefusesAnAssetWithoutAFile) {
    // Data made in code was never loaded, so there is no file to write it to, and Save throws
    // instead of choosing a place.
    GlimmoData made;
    EXPECT_THROW(made.Save(), GlimmoEncore::AuthoringError);
}

}  // namespace
}  // namespace GameTests
