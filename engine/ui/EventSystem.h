#pragma once

namespace Engine {

class Runtime;

// Routes pointer input to the UI.
class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);

private:
    Runtime& _runtime;
};

}  // namespace Engine
