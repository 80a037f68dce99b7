/*
 * Drives the headless game for the content tests: starts the ads, loads a scene, steps frames,
 * finds objects and turns them into screen points to tap. Timed play goes through PlayUntil, which
 * closes open ads before each step. Lookups that fail record a test failure and return null or a
 * default point, so the calling test runs on and has to check what it got. Problems and events are
 * read back from the driver's log and trace.
 */
#include "tests/tools/stage/StageContentFixture.h"

#include <algorithm>
#include <fstream>

#include "ads/bootstrap/AdsLoader.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "sdks/sandbox/SandboxAdStage.h"

namespace StageTests {

void StageContentFixture::Configure(Engine::HeadlessOptions& options) {
    options.ContentDir = SourceContent();
    options.MoreContentDirs = {GeneratedContent()};
}

void StageContentFixture::StartAt(const std::string& scene) {
    // The ads bootstrap has to come before the load. If the assertion below fails it leaves only
    // StartAt, and the calling test runs on.
    OrbAds::AdsLoader::OnRuntimeInitialized();
    ASSERT_TRUE(Driver().LoadScene(scene)) << scene;
}

void StageContentFixture::StartGame(double seconds) {
    StartAt("Init");
    Play(seconds);
}

void StageContentFixture::Play(double seconds) {
    // A condition that never holds lets the whole time run out.
    PlayUntil([] { return false; }, seconds);
}

bool StageContentFixture::PlayUntil(const std::function<bool()>& condition, double seconds) {
    auto& ads = Sdks::SandboxAdStage::For(Runtime());
    // Counted in unscaled time, so the wait does not stretch or shrink with the game's time scale.
    const double until = Runtime().GetTime().UnscaledTimeSinceStart() + seconds;
    while (!condition() && Runtime().GetTime().UnscaledTimeSinceStart() < until) {
        // Repeats until CloseTop returns false, so that several ads open at once are gone before
        // the next frame.
        while (ads.CloseTop()) {
        }
        Driver().Step();
    }
    // Asks again after the loop's own check, so a condition that holds is called twice on the same
    // frame; one that records samples must allow for that.
    return condition();
}

bool StageContentFixture::PlayUntilActive(const std::string& scene, double seconds) {
    return PlayUntil([&] { return ActiveScene() == scene; }, seconds);
}

std::string StageContentFixture::ActiveScene() {
    return World().ActiveScene().Name();
}

Engine::GameObject* StageContentFixture::Object(const std::string& path) {
    Engine::GameObject* object = World().FindObject(path);
    if (!object) {
        ADD_FAILURE() << "no object at " << path << " in " << ActiveScene();
    }
    return object;
}

Engine::Vector2 StageContentFixture::UiPoint(const std::string& path) {
    Engine::GameObject* object = Object(path);
    auto* rect = object ? object->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) {
        ADD_FAILURE() << path << " has no UI rectangle";
        return {};
    }
    // Corners 0 and 2 are diagonally opposite, so their mean is the middle: (100, 40) and (300,
    // 80) give (200, 60).
    auto corners = rect->GetWorldCorners();
    return {(corners[0].X + corners[2].X) / 2, (corners[0].Y + corners[2].Y) / 2};
}

Engine::Vector2 StageContentFixture::SlotPoint(int slot) {
    Engine::GameObject* object = Object("Stage/Slot" + std::to_string(slot));
    if (!object) {
        return {};
    }
    // The collider's offset moves the point from the object's origin to the middle of its body;
    // without a collider the origin itself is used.
    Engine::Vector3 body = object->GetTransform().Position();
    if (auto* collider = object->GetComponent<Engine::BoxCollider2D>()) {
        body.X += collider->Offset().X;
        body.Y += collider->Offset().Y;
    }
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        ADD_FAILURE() << "no main camera in " << ActiveScene();
        return {};
    }
    Engine::Vector3 screen = camera->WorldToScreenPoint(body);
    return {screen.X, screen.Y};
}

void StageContentFixture::Press(const std::string& path) {
    Engine::Vector2 point = UiPoint(path);
    Driver().Tap(point.X, point.Y);
}

std::vector<std::string> StageContentFixture::Problems() {
    std::vector<std::string> problems;
    for (const auto& line : Driver().Log().Lines()) {
        if (line.Level != Engine::LogLevel::Info) {
            problems.push_back(line.Text);
        }
    }
    return problems;
}

std::vector<std::string> StageContentFixture::Events() {
    std::vector<std::string> names;
    for (const auto& record : Driver().TraceRecords().OfKind("event")) {
        names.push_back(record.Fields.value("name", ""));
    }
    return names;
}

std::vector<nlohmann::ordered_json> StageContentFixture::ChapterRecipes() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(SourceContent() / "recipes" / "chapters")) {
        if (entry.path().string().ends_with(".chapter.json")) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Tests pair the recipe at index 0 with the card
    // Chapter1 and so on, so the order must be the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<nlohmann::ordered_json> recipes;
    for (const auto& file : files) {
        recipes.push_back(nlohmann::ordered_json::parse(std::ifstream(file)));
    }
    return recipes;
}

}  // namespace StageTests
