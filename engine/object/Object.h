#pragma once

#include <memory>
#include <string>

namespace Engine {

// Shared with every Ref to an object; outlives the object so a Ref can tell it is gone.
struct LifeToken {
    bool Alive = true;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _life->Alive = false; }

    bool IsAlive() const { return _life->Alive; }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

private:
    friend class World;
    // The engine calls this when the object is destroyed; from then on every Ref reads as none.
    void MarkDestroyed() { _life->Alive = false; }

    std::shared_ptr<LifeToken> _life;
};

}  // namespace Engine
