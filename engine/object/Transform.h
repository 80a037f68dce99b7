#pragma once

#include "engine/core/Math.h"

namespace Engine {

class GameObject;

// Local placement of an object relative to its parent. There is no rotation in this engine.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    Vector3 LocalPosition{};
    Vector3 LocalScale{1, 1, 1};

    GameObject& GetGameObject() const { return *_owner; }
    Transform* Parent() const;

    // World space, through every parent's position and scale.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;

private:
    GameObject* _owner;
};

}  // namespace Engine
