/*
 * Turns JSON descriptions into detached object trees in two steps. Build walks a description from
 * the top down, reading an object's own fields, then its components, then its children, while
 * references met in component fields queue up in _references. ResolveReferences has to wait until
 * all the roots are built, since it looks the queued paths up among them. Both steps add problems
 * to _errors and carry on, so a returned tree may be incomplete and the caller has to ask Failed.
 */
#include "engine/content/ObjectBuilder.h"

#include <set>

#include "engine/content/Resources.h"
#include "engine/object/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

using Json = nlohmann::ordered_json;

namespace {
// The placement fields every object has, read with the same rules as component fields.
struct ObjectHeader {
    std::string Name = "GameObject";
    std::string Tag = "Untagged";
    bool Active = true;
    Vector3 Position{};
    Vector3 Scale{1, 1, 1};

    void Reflect(Reflector& reflector) {
        reflector.Field("name", Name);
        reflector.Field("tag", Tag);
        reflector.Field("active", Active);
        reflector.Field("position", Position);
        reflector.Field("scale", Scale);
    }
};
}  // namespace

ObjectBuilder::ObjectBuilder(World& world, Resources& resources, std::string file)
    : _world(world), _resources(resources), _file(std::move(file)) {}

std::unique_ptr<GameObject> ObjectBuilder::Build(const Json& description) {
    return BuildObject(description, "");
}

// Gives null only when the description isn't an object; any other problem is recorded and the
// object is still built.
std::unique_ptr<GameObject> ObjectBuilder::BuildObject(const Json& description,
                                                       const std::string& parentPath) {
    if (!description.is_object()) {
        _errors.Add(_file + ": " + (parentPath.empty() ? "" : parentPath + ": ") +
                    "expected an object, got " + JsonTypeName(description));
        return nullptr;
    }
    ObjectHeader header;
    // The name is read ahead of the other fields because the reader's messages need the path. A
    // missing or non-string name falls back to the default.
    std::string name = description.contains("name") && description["name"].is_string()
                           ? description["name"].get<std::string>()
                           : header.Name;
    // A child "Slot1" below "Stage" gets the path "Stage/Slot1". The path only labels messages;
    // references are looked up through the built objects.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // These keys aren't fields of the header; ForEachElement reads them below.
    std::set<std::string> structural = {"components", "children"};
    JsonFieldReader(description, _file + ": " + path + ": object", _errors, _resources, nullptr)
        .Read([&](Reflector& reflector) { header.Reflect(reflector); }, structural);

    auto object = _world.CreateDetached(header.Name);
    object->SetTag(header.Tag);
    object->SetActive(header.Active);
    object->GetTransform().LocalPosition = header.Position;
    object->GetTransform().LocalScale = header.Scale;

    ForEachElement(description, "components", path,
                   [&](const Json& component) { AddComponent(*object, component, path); });
    ForEachElement(description, "children", path, [&](const Json& childDescription) {
        // A child that came back null has already been recorded as an error, so it's skipped and
        // its siblings are still built.
        if (auto child = BuildObject(childDescription, path)) {
            _world.Attach(std::move(child), object.get());  // stays asleep: the parent is detached
        }
    });
    return object;
}

// A missing key counts as an empty list. BuildObject has already made sure that the description is
// an object.
void ObjectBuilder::ForEachElement(const Json& description, const char* key,
                                   const std::string& path,
                                   const std::function<void(const Json&)>& visit) {
    auto member = description.find(key);
    if (member == description.end()) {
        return;
    }
    if (!member->is_array()) {
        _errors.Add(_file + ": " + path + ": object." + key + ": expected an array, got " +
                    JsonTypeName(*member));
        return;
    }
    for (const Json& element : *member) {
        visit(element);
    }
}

// A component without a usable type is recorded and left out, while the object keeps its other
// components.
void ObjectBuilder::AddComponent(GameObject& object, const Json& description,
                                 const std::string& objectPath) {
    if (!description.is_object() || !description.contains("type") ||
        !description["type"].is_string()) {
        _errors.Add(_file + ": " + objectPath + ": a component needs a \"type\" string");
        return;
    }
    std::string typeName = description["type"].get<std::string>();
    const ComponentType* type = _resources.Types().FindComponent(typeName);
    if (!type) {
        _errors.Add(_file + ": " + objectPath + ": unknown component type '" + typeName + "'");
        return;
    }
    std::unique_ptr<Component> component = type->Create();
    // Sharing one _references list across all components lets the paths be resolved later in a
    // single pass, after objects further down the file exist.
    JsonFieldReader reader(description,
                           _file + ": " + objectPath + ": " + std::string(type->Info->FullName),
                           _errors, _resources, &_references);
    reader.Read([&](Reflector& reflector) { component->Reflect(reflector); }, {"type"});
    // The component is added even if some of its fields were wrong; the errors already make Failed
    // true.
    object.AddComponent(std::move(component));
}

// Splits each path at its first slash: "Stage/Slot1/Panel" looks for a root named "Stage" and asks
// it to find "Slot1/Panel". A path without a slash, such as "Stage", means the root itself.
void ObjectBuilder::ResolveReferences(std::span<GameObject* const> roots) {
    for (const PendingReference& reference : _references) {
        GameObject* target = nullptr;
        auto slash = reference.Path.find('/');
        std::string rootName = reference.Path.substr(0, slash);
        // Roots may share a name, so the search goes on past a root that lacks the rest of the
        // path; the first one that has it wins.
        for (GameObject* root : roots) {
            if (root->Name() != rootName) {
                continue;
            }
            target =
                slash == std::string::npos ? root : root->Find(reference.Path.substr(slash + 1));
            if (target) {
                break;
            }
        }
        if (!target) {
            _errors.Add(reference.Where + ": dangling reference to '" + reference.Path + "'");
        } else if (!reference.Field.Set(target)) {
            _errors.Add(reference.Where + ": '" + reference.Path + "' has no " +
                        std::string(reference.Field.TargetType));
        }
    }
    // Emptied so that a later call doesn't set or report the same references again.
    _references.clear();
}

void ObjectBuilder::LogErrors(Logger& log) const {
    for (const std::string& message : _errors.Messages()) {
        log.Error(message);
    }
}

}  // namespace Engine
