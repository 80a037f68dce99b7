/*
 * Pins down the lazily made singleton base through two small types. Instance looks for an existing
 * component first, makes a lasting object when there is none, and reports an error when it finds
 * several. Once an instance has been destroyed, it gives null until the next run. Restart
 * separates the runs within a test, since what the singleton remembers would otherwise carry over
 * from one half to the next.
 */
#include "ads/bootstrap/Singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Engine::LogLevel;

class Solo : public OrbAds::Singleton<Solo> {
    ENGINE_TYPE("Tests.Solo")
};

// Asks for the instance from its own Awake, while the first call is still making it.
class Eager : public OrbAds::Singleton<Eager> {
    ENGINE_TYPE("Tests.Eager")
public:
    // What Instance gave during Awake, kept so the test can compare it with the object finally
    // returned.
    Eager* SeenInAwake = nullptr;

protected:
    void Awake() override { SeenInAwake = Instance(); }
};

class SingletonTest : public EngineTests::EngineFixture {
protected:
    size_t SingletonLines() {
        size_t count = 0;
        for (const auto& line : Driver().Log().Lines()) {
            // Counts by prefix, so singleton messages of every level and type are included.
            count += line.Text.starts_with("[Singleton]") ? 1 : 0;
        }
        return count;
    }
    Solo& PlaceSolo(const char* name) {
        return Engine::CreateGameObject(name).AddComponent<Solo>();
    }
};

TEST_F(SingletonTest, WithNoneAnywhereMakesOneThatOutlivesSceneChanges) {
    Content.Write("scenes/Next.scene.json", R"({"objects": [{"name": "Floor"}]})");
    Solo* made = Solo::Instance();
    ASSERT_NE(made, nullptr);
    // The reference tells whether the object is still alive after the scene change, which the raw
    // pointer could not.
    Engine::Ref<Solo> kept(made);
    EXPECT_EQ(made->GetGameObject().Name(), "~Tests.Solo");
    EXPECT_TRUE(Driver().Log().Contains(
        LogLevel::Info,
        "[Singleton] An instance of Tests.Solo is needed in the scene, so '~Tests.Solo "
        "(GameObject)' was created with DontDestroyOnLoad."));

    // Taken after the first call has logged its creation, so any growth would come from the scene
    // change or the second call.
    const size_t lines = Driver().Log().Lines().size();
    ASSERT_TRUE(Driver().LoadScene("Next"));
    Driver().Step();
    EXPECT_TRUE(kept);
    EXPECT_EQ(Solo::Instance(), made);
    EXPECT_EQ(Driver().Log().Lines().size(), lines) << "a second call says nothing";
}

TEST_F(SingletonTest, UsesTheOneInTheSceneAndTheFirstOfSeveralWithAnError) {
    Solo& only = PlaceSolo("Holder");
    EXPECT_EQ(Solo::Instance(), &only);
    EXPECT_TRUE(Driver().Log().Contains(LogLevel::Info,
                                        "[Singleton] Using instance already created: Holder"));

    // The instance found above would still be in use without a new run, and the two placed next
    // would never be searched for.
    Restart();
    Solo& first = PlaceSolo("First");
    PlaceSolo("Second");
    EXPECT_EQ(Solo::Instance(), &first);
    EXPECT_TRUE(Driver().Log().Contains(
        LogLevel::Error,
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopenning the scene might fix it."));
    // Finding too many must not lead to making another: the first is used as it is.
    EXPECT_EQ(World().FindObject("~Tests.Solo"), nullptr);
}

TEST_F(SingletonTest, AfterAnyIsDestroyedGivesNoneForTheRestOfTheRun) {
    Solo& solo = PlaceSolo("Holder");
    ASSERT_EQ(Solo::Instance(), &solo);
    // Instance has already returned this object, so its destruction marks the singleton as gone.
    Engine::Destroy(solo.GetGameObject());
    Driver().Step();

    // A live component is now in the scene, yet Instance must still give null: the earlier
    // destruction outweighs a new search.
    PlaceSolo("Later");
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_TRUE(Driver().Log().Contains(
        LogLevel::Warning,
        "[Singleton] Instance 'Tests.Solo' already destroyed on application quit. Won't create "
        "again - returning null."));

    Restart();
    EXPECT_NE(Solo::Instance(), nullptr) << "a new run starts afresh";
}

TEST_F(SingletonTest, AnInstanceMayAskForItselfWhileBeingMade) {
    // Awake runs inside this call and calls Instance again. The inner call has to yield the object
    // under construction; otherwise it would make a second one, which the count of 1 below rules
    // out.
    Eager* made = Eager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->SeenInAwake, made);
    EXPECT_EQ(Eager::Instance(), made);
    EXPECT_EQ(World().FindObjectsOfType<Eager>().size(), 1u);
}

}  // namespace
}  // namespace AdsTests
