#pragma once

namespace Engine {

class Runtime;

// Runs the tweens of the loaded scenes.
class TweenSystem {
public:
    explicit TweenSystem(Runtime& runtime);

private:
    Runtime& _runtime;
};

}  // namespace Engine
