/*
 * Creates a temporary object whose routine instantiates the ads template, then destroys that
 * object. OnRuntimeInitialized makes the object at most once for a given engine run, and the
 * component's Start begins the routine.
 */
#include "ads/bootstrap/AdsLoader.h"

#include "engine/content/Template.h"
#include "engine/runtime/Engine.h"

namespace OrbAds {

namespace {

constexpr const char* TemplateName = "OrbAds";

}  // namespace

void AdsLoader::OnRuntimeInitialized() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (_run == runtime.Serial()) {
        Engine::LogWarning("AdsLoader: the ads bootstrap already ran in this run; not again");
        return;
    }
    // Recorded before the object is made, so a repeated call in the same run stops at the check
    // above.
    _run = runtime.Serial();
    Engine::GameObject& object = Engine::CreateGameObject("AdsLoader");
    go = object;
    object.AddComponent<AdsLoader>();
}

void AdsLoader::Start() {
    StartRoutine(Bootstrap());
}

Engine::Routine AdsLoader::Bootstrap() {
    co_await Engine::NextFrame{};
    auto original = Engine::Runtime::Current().GetResources().Load<Engine::Template>(TemplateName);
    // A template with bad content is refused by Instantiate, which logs each problem.
    if (!original || !Engine::Instantiate(*original, Engine::Vector3{})) {
        Engine::LogError(std::string("AdsLoader: the \"") + TemplateName +
                         "\" template failed to load from the built-in resources; the game "
                         "runs without ads");
        co_return;
    }
    // Reached on success alone; after a failed load the co_return above leaves the loader's object
    // in place.
    Engine::Destroy(GetGameObject());
}

}  // namespace OrbAds
