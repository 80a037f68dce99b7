#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace GlimmoStage {

using Json = nlohmann::ordered_json;

// One object of a scene file as it is being written: its header, components and children, and
// the path by which the scene's references reach it ("Canvas/Tray/Icon0").
class SceneObject {
public:
    explicit SceneObject(const std::string& name, const std::string& parentPath = "");

    const std::string& Path() const { return _path; }
    // The path of a child of this name.
    std::string PathOf(const std::string& child) const { return _path + "/" + child; }

    SceneObject& Tag(const std::string& tag);
    SceneObject& Active(bool active);
    SceneObject& Position(double x, double y, double z = 0);
    SceneObject& Scale(double x, double y, double z = 1);
    SceneObject& Add(Json component);
    // A new object under this one; Adopt it once it is built.
    SceneObject NewChild(const std::string& name) const { return SceneObject(name, _path); }
    SceneObject& Adopt(const SceneObject& child);

    // The object's description, its members in the order content lists them.
    Json ToJson() const;

private:
    std::string _path;
    Json _json;
};

// A component of a type, with its fields.
Json Component(const std::string& type, Json fields = Json::object());

// A binding of a button's click: `method` called by name on the components of `target`.
Json Binding(const std::string& target, const std::string& method);
Json Binding(const std::string& target, const std::string& method, const std::string& argument);

}  // namespace GlimmoStage
