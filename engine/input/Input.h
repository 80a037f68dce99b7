#pragma once

namespace Engine {

class Runtime;

// Pointer input from the backend, and what code polls each frame.
class Input {
public:
    explicit Input(Runtime& runtime);

private:
    Runtime& _runtime;
};

}  // namespace Engine
