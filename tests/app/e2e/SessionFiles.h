#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace AppTests {

// What a finished session left behind, read back for checks.

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file);
// The scenes that became active, in order.
std::vector<std::string> LoadedScenes(const std::vector<nlohmann::json>& trace);
// The texts of the logged lines that start with `prefix`.
std::vector<std::string> LoggedLines(const std::vector<nlohmann::json>& trace,
                                     const std::string& prefix);

// Where the object at `path` ("Stage/Slot0") of a generated scene lies in a picture of the
// device's screen (pixels, origin top-left): its position seen through the scene's main
// camera.
std::pair<int, int> ScenePointInPicture(const std::string& scene, const std::string& path,
                                        int width, int height);

}  // namespace AppTests
