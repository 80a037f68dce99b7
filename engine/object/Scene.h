#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: it owns its root objects. The persistent scene holds objects marked to
// survive scene loads.
class Scene {
public:
    Scene(std::string name, bool persistent) : _name(std::move(name)), _persistent(persistent) {}
    ~Scene();

    const std::string& Name() const { return _name; }
    bool IsPersistent() const { return _persistent; }
    size_t RootCount() const { return _roots.size(); }
    GameObject& GetRoot(size_t index) const { return *_roots.at(index); }

private:
    friend class World;
    friend class GameObject;

    std::string _name;
    bool _persistent;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
