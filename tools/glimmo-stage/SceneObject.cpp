/*
 * Builds the JSON of scene objects: the setters each fill one member and return the object for
 * chaining. ToJson then gives the members in a fixed order. A parent holds copies of its
 * children's JSON, so a child must be complete before it is adopted.
 */
#include "tools/glimmo-stage/SceneObject.h"

namespace GlimmoStage {

SceneObject::SceneObject(const std::string& name, const std::string& parentPath)
    : _path(parentPath.empty() ? name : parentPath + "/" + name) {
    _json["name"] = name;
}

SceneObject& SceneObject::Tag(const std::string& tag) {
    _json["tag"] = tag;
    return *this;
}

SceneObject& SceneObject::Active(bool active) {
    _json["active"] = active;
    return *this;
}

SceneObject& SceneObject::Position(double x, double y, double z) {
    _json["position"] = {x, y, z};
    return *this;
}

SceneObject& SceneObject::Scale(double x, double y, double z) {
    _json["scale"] = {x, y, z};
    return *this;
}

SceneObject& SceneObject::Add(Json component) {
    // The first push_back creates the array, so an object without components has no such member.
    _json["components"].push_back(std::move(component));
    return *this;
}

SceneObject& SceneObject::Adopt(const SceneObject& child) {
    _json["children"].push_back(child.ToJson());
    return *this;
}

Json SceneObject::ToJson() const {
    Json object = Json::object();
    // This list sets the order, whatever order the setters ran in. A member never set is left out,
    // and one not listed here would not be written.
    for (const char* key :
         {"name", "tag", "active", "position", "scale", "components", "children"}) {
        if (auto member = _json.find(key); member != _json.end()) {
            object[key] = *member;
        }
    }
    return object;
}

Json Component(const std::string& type, Json fields) {
    Json component = {{"type", type}};
    for (auto& [key, value] : fields.items()) {
        component[key] = value;
    }
    return component;
}

Json Binding(const std::string& target, const std::string& method) {
    return {{"target", target}, {"method", method}};
}

Json Binding(const std::string& target, const std::string& method, const std::string& argument) {
    return {{"target", target}, {"method", method}, {"argument", argument}};
}

}  // namespace GlimmoStage
