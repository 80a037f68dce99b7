#pragma once

namespace Engine {

class Runtime;

// Clips, voices and the mixer the backend pulls.
class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime);

private:
    Runtime& _runtime;
};

}  // namespace Engine
