#pragma once

namespace Engine {

class Runtime;

// Advances every animator once per frame.
class AnimationSystem {
public:
    explicit AnimationSystem(Runtime& runtime);

private:
    Runtime& _runtime;
};

}  // namespace Engine
