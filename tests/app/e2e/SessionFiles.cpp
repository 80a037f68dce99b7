/*
 * Reads back a session's trace, one JSON value per line, and works out where a scene object
 * appears in a screenshot. ReadTrace turns the file into records, which LoadedScenes and
 * LoggedLines filter without changing their order. ScenePointInPicture doesn't use the trace: it
 * parses the generated scene file, finds the object and the camera by name path, and projects one
 * through the other.
 */
#include "tests/app/e2e/SessionFiles.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace AppTests {

using Json = nlohmann::json;

std::vector<Json> ReadTrace(const std::filesystem::path& file) {
    std::vector<Json> records;
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions off, a line that isn't valid JSON, such as a blank or half-written one,
        // comes back discarded and is skipped. A file that can't be opened gives no records.
        Json record = Json::parse(line, nullptr, false);
        if (!record.is_discarded()) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

std::vector<std::string> LoadedScenes(const std::vector<Json>& trace) {
    std::vector<std::string> names;
    for (const Json& record : trace) {
        if (record.value("kind", "") == "scene" && record.value("phase", "") == "loaded") {
            names.push_back(record.value("name", ""));
        }
    }
    return names;
}

std::vector<std::string> LoggedLines(const std::vector<Json>& trace, const std::string& prefix) {
    std::vector<std::string> texts;
    for (const Json& record : trace) {
        const std::string text = record.value("text", "");
        if (record.value("kind", "") == "log" && text.rfind(prefix, 0) == 0) {
            texts.push_back(text);
        }
    }
    return texts;
}

namespace {

// Goes down one level per path part, taking the first object of that name without going back to
// try a namesake. The result points into `objects`, which must outlive it; an empty path gives
// null.
const Json* FindObject(const Json& objects, const std::string& path) {
    static const Json NoChildren = Json::array();
    std::stringstream parts(path);
    const Json* level = &objects;
    const Json* found = nullptr;
    for (std::string name; std::getline(parts, name, '/');) {
        found = nullptr;
        for (const Json& object : *level) {
            if (object.value("name", "") == name) {
                found = &object;
                break;
            }
        }
        if (!found) {
            return nullptr;
        }
        // A leaf has no "children": the next name, if any, is then not found.
        auto children = found->find("children");
        level = children != found->end() ? &*children : &NoChildren;
    }
    return found;
}

double Coordinate(const Json& object, size_t index) {
    const Json position = object.value("position", Json::array({0, 0, 0}));
    return position.size() > index ? position[index].get<double>() : 0.0;
}

}  // namespace

std::pair<int, int> ScenePointInPicture(const std::string& scene, const std::string& path,
                                        int width, int height) {
    const std::filesystem::path file =
        std::filesystem::path(GLIMMO_GENERATED_CONTENT_DIR) / "scenes" / (scene + ".scene.json");
    const Json document = Json::parse(std::ifstream(file));
    const Json& objects = document.at("objects");
    const Json* object = FindObject(objects, path);
    const Json* camera = FindObject(objects, "Main Camera");
    if (!object || !camera) {
        return {-1, -1};
    }
    double size = 5;
    for (const Json& component : camera->value("components", Json::array())) {
        if (component.value("type", "") == "Engine.Camera") {
            size = component.value("orthographicSize", size);
        }
    }
    // An orthographic camera shows 2 x size world units from the bottom to the top.
    const double pixelsPerUnit = height / (2 * size);
    // With size 5 and height 1080 a unit is 108 pixels, so in a 2400-wide picture an object 2
    // units right of the camera and 1 above it lands at (1416, 432). The y offset is subtracted
    // because picture rows count downwards.
    const double x =
        width / 2.0 + (Coordinate(*object, 0) - Coordinate(*camera, 0)) * pixelsPerUnit;
    const double y =
        height / 2.0 - (Coordinate(*object, 1) - Coordinate(*camera, 1)) * pixelsPerUnit;
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

}  // namespace AppTests
