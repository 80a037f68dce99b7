#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/glimmo-data/ToolArguments.h"

namespace Engine {
class HeadlessDriver;
}

namespace GlimmoEncore {
class GlimmoData;
}

namespace GlimmoDataTool {

// One authoring command on one asset file, in a headless engine of its own over the asset's
// content folder. What fails is thrown as GlimmoEncore::AuthoringError before the file is
// written, so the file stays as it was.
class AuthoringSession {
public:
    explicit AuthoringSession(ToolArguments arguments);
    AuthoringSession(const AuthoringSession&) = delete;
    AuthoringSession& operator=(const AuthoringSession&) = delete;
    ~AuthoringSession();

    // Loads the asset, applies the command and saves it; the number of characters written.
    size_t Run();

private:
    std::shared_ptr<GlimmoEncore::GlimmoData> LoadAsset();
    void TakeSourceObjects(GlimmoEncore::GlimmoData& data);
    void Apply(GlimmoEncore::GlimmoData& data);
    // The first error the engine logged, for a one-line message.
    std::string FirstLoggedError() const;

    ToolArguments _arguments;
    // Prefs and logs of the engine go here, never into the project.
    std::filesystem::path _dataDir;
    std::unique_ptr<Engine::HeadlessDriver> _driver;
};

}  // namespace GlimmoDataTool
