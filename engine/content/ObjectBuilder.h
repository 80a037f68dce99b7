#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentErrors.h"
#include "engine/reflect/JsonFieldReader.h"

namespace Engine {

class GameObject;
class Resources;
class World;

// Builds detached object trees from their content description:
//   {"name": "Slot", "tag": "Dabu", "active": true, "position": [0, 1, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Namespace.Type", "field": value, ...}], "children": [...]}
// Object references resolve by path from a root ("Stage/Slot1/Panel") once every tree of the
// file is built, so they may point forwards.
class ObjectBuilder {
public:
    ObjectBuilder(World& world, Resources& resources, std::string file);

    std::unique_ptr<GameObject> Build(const nlohmann::ordered_json& description);
    void ResolveReferences(std::span<GameObject* const> roots);

    const ContentErrors& Errors() const { return _errors; }
    bool Failed() const { return !_errors.Empty(); }
    // Writes every problem to the log as an error.
    void LogErrors(Logger& log) const;

private:
    std::unique_ptr<GameObject> BuildObject(const nlohmann::ordered_json& description,
                                            const std::string& parentPath);
    // Visits each element of the array member key; a member that is not an array is an error.
    void ForEachElement(const nlohmann::ordered_json& description, const char* key,
                        const std::string& path,
                        const std::function<void(const nlohmann::ordered_json&)>& visit);
    void AddComponent(GameObject& object, const nlohmann::ordered_json& description,
                      const std::string& objectPath);

    World& _world;
    Resources& _resources;
    std::string _file;
    ContentErrors _errors;
    std::vector<PendingReference> _references;
};

}  // namespace Engine
