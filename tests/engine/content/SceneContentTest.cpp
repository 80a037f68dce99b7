/*
 * Checks that scene files turn into live objects with their components filled in, and that a
 * faulty scene is refused as a whole. One test loads a scene that sets all of Holder's reflected
 * fields and compares them one by one. The other runs once per bad component: it loads a good
 * scene, tries the broken one, then checks the error text and that the good scene is still there.
 * In both, the files are written first, then Start builds the headless game, then the scene is
 * loaded by name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/object/World.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace ContentTests {
namespace {

using Json = nlohmann::ordered_json;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

class SceneContentTest : public ContentFixture {};

TEST_F(SceneContentTest, LoadsEveryFieldKindBeforeAwake) {
    // The scene names the tune Groove and the text Verse, and a name that cannot be found makes
    // the load fail.
    WriteAssets();
    _folder.WriteJson("scenes/Full.scene.json", FullScene());
    auto& driver = Start();
    ASSERT_TRUE(driver.LoadScene("Full")) << Errors();
    auto& world = driver.GetWorld();

    GameObject* stage = world.FindObject("Stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Tag(), "Deck");
    EXPECT_EQ(stage->GetTransform().LocalPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(stage->GetTransform().LocalScale, (Vector3{2, 2, 2}));
    GameObject* speaker = world.FindObject("Stage/Speaker");
    GameObject* back = world.FindObject("Stage/Back");
    GameObject* later = world.FindObject("Later");
    GameObject* inner = world.FindObject("Later/Inner");
    ASSERT_TRUE(speaker && back && later && inner);
    // Speaker was found by its path above although it is inactive.
    EXPECT_FALSE(speaker->ActiveSelf());

    auto* holder = stage->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->Flag);
    EXPECT_EQ(holder->Count, -42);
    EXPECT_EQ(holder->Gain, 0.25f);
    EXPECT_EQ(holder->Label, "  spaced  ");
    EXPECT_EQ(holder->Maybe, std::nullopt) << "null clears the default";
    EXPECT_EQ(holder->Blank, std::optional<std::string>(""));
    EXPECT_EQ(holder->Offset, (Vector2{1.5f, -2}));
    EXPECT_EQ(holder->Spot, (Vector3{4, 5, 6}));
    // The scene gives three numbers for the tint; the missing alpha becomes 1.
    EXPECT_EQ(holder->Tint, (Color{0.5f, 0.25f, 0, 1}));
    // "#FF8000" is read in pairs: FF is 255, giving 1; 80 is 128, giving 128 / 255; 00 gives 0.
    // Alpha is again 1.
    EXPECT_EQ(holder->Hex, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(holder->ByName, Feel::Wild);
    // The scene gives the number 5, which is the value of Wild and not its position in the list.
    EXPECT_EQ(holder->ByNumber, Feel::Wild);
    EXPECT_EQ(holder->Target.Get(), speaker);
    // The scene writes this component's type as plain "Marker", so the short name must lead to the
    // same type as "Tests.Marker".
    EXPECT_EQ(holder->Marked.Get(), back->GetComponent<Marker>());
    // Inner belongs to a root that comes later in the file, so references can only be resolved
    // once all objects exist.
    EXPECT_EQ(holder->Across.Get(), inner->GetComponent<Marker>());
    ASSERT_NE(holder->Song, nullptr);
    EXPECT_EQ(holder->Song->Tempo, 120);
    EXPECT_EQ(holder->Song->Name(), "Groove");
    ASSERT_NE(holder->Lyrics, nullptr);
    EXPECT_EQ(holder->Lyrics->Text(), "la la\nla\n");
    ASSERT_EQ(holder->Entries.size(), 2u);
    EXPECT_EQ(holder->Entries[0].Label, "a");
    EXPECT_EQ(holder->Entries[0].Weight, 1);
    EXPECT_EQ(holder->Entries[0].Target.Get(), later);
    EXPECT_EQ(holder->Entries[1].Label, "b");
    // The second entry names no target, and a reference left out stays null without an error.
    EXPECT_EQ(holder->Entries[1].Target.Get(), nullptr);
    EXPECT_EQ(holder->Settings.Gain, 0.5f);
    EXPECT_EQ(holder->Settings.Mood, Feel::Wild);
    EXPECT_EQ(holder->Settings.Steps, (std::vector<int32_t>{3, 1, 2}));
    ASSERT_EQ(holder->Targets.size(), 3u);
    EXPECT_EQ(holder->Targets[0].Get(), speaker);
    EXPECT_EQ(holder->Targets[1].Get(), inner);
    EXPECT_EQ(holder->Targets[2].Get(), stage);

    // Awake saw the same values, references included.
    EXPECT_EQ(holder->SeenInAwake, Engine::WriteFields(*holder));
    // The comparison above would also hold if the reference were missing both times, so the path
    // is checked by itself.
    EXPECT_EQ(holder->SeenInAwake["across"], "Later/Inner");
    EXPECT_EQ(driver.Log().Count(Engine::LogLevel::Error), 0u) << Errors();
}

struct BadCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // characters that GoogleTest allows there.
    const char* Name;
    const char* Component;  // the component of Root/Child
    std::string Message;    // what follows "FILE: Root/Child: "
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without
// it, the struct would be printed as raw bytes.
void PrintTo(const BadCase& bad, std::ostream* out) {
    *out << bad.Name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added here.
class SceneContentErrorTest : public SceneContentTest,
                              public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneContentErrorTest, NamesFileObjectAndFieldAndKeepsTheLoadedScene) {
    WriteAssets();
    _folder.WriteJson("scenes/Good.scene.json",
                      Json::parse(R"({"objects": [{"name": "Keeper"}]})"));
    Json broken = Json::parse(R"({"objects": [
        {"name": "Root", "components": [{"type": "Tests.Marker"}],
         "children": [{"name": "Child"}]}]})");
    // The bad component is put on the child, while Root and its Marker are valid. The error must
    // therefore name the path Root/Child, and a partial load would leave Root behind.
    broken["objects"][0]["children"][0]["components"] =
        Json::array({Json::parse(GetParam().Component)});
    auto file = _folder.WriteJson("scenes/Broken.scene.json", broken);
    auto& driver = Start();
    // Something has to be loaded first, or there would be no scene for the failed load to keep.
    ASSERT_TRUE(driver.LoadScene("Good")) << Errors();

    EXPECT_FALSE(driver.LoadScene("Broken"));
    std::string expected = file.string() + ": Root/Child: " + GetParam().Message;
    EXPECT_TRUE(driver.Log().Contains(Engine::LogLevel::Error, expected))
        << "expected: " << expected << "\ngot:\n"
        << Errors();

    // Runs a frame before looking, so that a scene change put off until the next step would show
    // as well.
    driver.Step();
    EXPECT_NE(driver.GetWorld().FindObject("Keeper"), nullptr);
    EXPECT_EQ(driver.GetWorld().FindObject("Root"), nullptr);
}

// The number cases sit at or past the limits: 2147483648 is one above the largest 32-bit integer,
// -2147483649 one below the smallest, and 1e39 is beyond the largest float, about 3.4e38.
// Positions in messages count from zero, so the second list element appears as [1].
INSTANTIATE_TEST_SUITE_P(
    Content, SceneContentErrorTest,
    ::testing::Values(
        BadCase{"UnknownType", R"({"type": "Tests.Nope"})", "unknown component type 'Tests.Nope'"},
        BadCase{"UnknownField", R"({"type": "Tests.Holder", "cuont": 1})",
                "Tests.Holder.cuont: unknown field"},
        BadCase{"UnknownNestedField", R"({"type": "Tests.Holder", "mix": {"gian": 1}})",
                "Tests.Holder.mix.gian: unknown field"},
        BadCase{"UnknownElementField",
                R"({"type": "Tests.Holder", "entries": [{"label": "a"}, {"wieght": 2}]})",
                "Tests.Holder.entries[1].wieght: unknown field"},
        BadCase{"WrongType", R"({"type": "Tests.Holder", "count": "3"})",
                "Tests.Holder.count: expected an integer, got string"},
        BadCase{"FractionForInt", R"({"type": "Tests.Holder", "count": 1.5})",
                "Tests.Holder.count: expected an integer, got number"},
        BadCase{"WrongElementType", R"({"type": "Tests.Holder", "mix": {"steps": [1, "x"]}})",
                "Tests.Holder.mix.steps[1]: expected an integer, got string"},
        BadCase{"IntOverflow", R"({"type": "Tests.Holder", "count": 2147483648})",
                "Tests.Holder.count: the number does not fit in 32 bits"},
        BadCase{"IntUnderflow", R"({"type": "Tests.Holder", "count": -2147483649})",
                "Tests.Holder.count: the number does not fit in 32 bits"},
        BadCase{"FloatOverflow", R"({"type": "Tests.Holder", "gain": 1e39})",
                "Tests.Holder.gain: the number does not fit in a float"},
        BadCase{"VectorOverflow", R"({"type": "Tests.Holder", "spot": [0, -1e39]})",
                "Tests.Holder.spot: element 1 does not fit in a float"},
        BadCase{"UnknownEnumName", R"({"type": "Tests.Holder", "byName": "Angry"})",
                "Tests.Holder.byName: \"Angry\" is not one of Calm, Wild"},
        BadCase{"BadHexColour", R"({"type": "Tests.Holder", "hex": "#FF80"})",
                "Tests.Holder.hex: expected a colour"},
        BadCase{"DanglingReference", R"({"type": "Tests.Holder", "target": "Root/Nobody"})",
                "Tests.Holder.target: dangling reference to 'Root/Nobody'"},
        BadCase{"DanglingInList", R"({"type": "Tests.Holder", "targets": ["Root", "Ghost"]})",
                "Tests.Holder.targets[1]: dangling reference to 'Ghost'"},
        BadCase{"LacksComponent", R"({"type": "Tests.Holder", "marked": "Root/Child"})",
                "Tests.Holder.marked: 'Root/Child' has no Tests.Marker"},
        BadCase{"MissingDataAsset", R"({"type": "Tests.Holder", "song": "Silence"})",
                "Tests.Holder.song: no Tests.Tune named 'Silence'"},
        BadCase{"MissingTextAsset", R"({"type": "Tests.Holder", "lyrics": "Nothing"})",
                "Tests.Holder.lyrics: no text asset named 'Nothing'"}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

}  // namespace
}  // namespace ContentTests
