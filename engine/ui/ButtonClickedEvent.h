#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Ref.h"

namespace Engine {

class GameObject;
class Logger;
class Reflector;

// A click action set in content: a method called by name (see Messages.h) on the components
// of a target object, with an optional text argument.
struct ButtonBinding {
    Ref<GameObject> Target;
    std::string Method;
    std::optional<std::string> Argument;

    void Reflect(Reflector& reflector);
};

// What a button does when clicked: the bindings from content, then the listeners code added,
// in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    // Code's listeners only; content's bindings stay.
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    std::vector<ButtonBinding>& Bindings() { return _bindings; }
    const std::vector<ButtonBinding>& Bindings() const { return _bindings; }

    // A binding or listener that fails is logged and the rest still run. `owner` names the
    // button in the log.
    void Invoke(Logger& log, const std::string& owner);

private:
    std::vector<ButtonBinding> _bindings;
    std::vector<std::function<void()>> _listeners;
};

}  // namespace Engine
