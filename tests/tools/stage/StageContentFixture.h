#pragma once

// The game's real content, committed and generated, in a headless engine that knows every
// type, with the whole ads package started as the app starts it: the bootstrap runs before the
// first scene loads, over the game's own ads content and sandbox profile. The data folder is a
// fresh temporary one.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "tests/game/support/GameFixture.h"

namespace StageTests {

class StageContentFixture : public GameTests::GameFixture {
public:
    // The chapter recipes, in file-name order.
    static std::vector<nlohmann::ordered_json> ChapterRecipes();
    static std::filesystem::path SourceContent() { return GLIMMO_SOURCE_CONTENT_DIR; }
    static std::filesystem::path GeneratedContent() { return GLIMMO_GENERATED_CONTENT_DIR; }

protected:
    void Configure(Engine::HeadlessOptions& options) override;

    // Starts the ads bootstrap, then loads the scene as the game's first.
    void StartAt(const std::string& scene);
    // The app's start: "Init" first, then `seconds` of play so that the ads tree, the consent
    // step and the first preload pass have run.
    void StartGame(double seconds = 6);

    // Steps frames for `seconds` of real time, closing every full-screen ad that comes up, as
    // a player who wants to get on would.
    void Play(double seconds);
    // Plays until the condition holds, at most `seconds`; whether it came.
    bool PlayUntil(const std::function<bool()>& condition, double seconds);
    bool PlayUntilActive(const std::string& scene, double seconds);
    std::string ActiveScene();

    // The object at a path of the loaded scenes; none, and a test failure, when there is none.
    Engine::GameObject* Object(const std::string& path);
    // Screen points: the middle of a UI object's rectangle, the middle of a slot's body.
    Engine::Vector2 UiPoint(const std::string& path);
    Engine::Vector2 SlotPoint(int slot);
    void Press(const std::string& path);

    // Warnings and errors written to the log so far.
    std::vector<std::string> Problems();
    // Analytics events reported so far, by name.
    std::vector<std::string> Events();
};

}  // namespace StageTests
