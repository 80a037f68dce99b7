#pragma once

namespace Engine {

class Runtime;

// The 2D colliders of the loaded scenes and the queries over them.
class Physics2D {
public:
    explicit Physics2D(Runtime& runtime);

private:
    Runtime& _runtime;
};

}  // namespace Engine
