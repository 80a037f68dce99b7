/*
 * Runs a button's click actions: content bindings are sent as named messages to their target
 * objects, then code's listeners are called. Each call has its own try block, so a standard
 * exception is logged under the owner's name and the loop goes on.
 */
#include "engine/ui/ButtonClickedEvent.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"

namespace Engine {

void ButtonBinding::Reflect(Reflector& reflector) {
    reflector.Field("target", Target);
    reflector.Field("method", Method);
    reflector.Field("argument", Argument);
}

void ButtonClickedEvent::Invoke(Logger& log, const std::string& owner) {
    // Copies: an action may add or remove listeners, or destroy the target, as it runs.
    std::vector<ButtonBinding> bindings = _bindings;
    // Listeners are copied before any binding runs, so one added or removed by a binding's method
    // counts from the next click.
    std::vector<std::function<void()>> listeners = _listeners;
    for (const ButtonBinding& binding : bindings) {
        // A binding with no method name is skipped without a warning, even if it has a target.
        if (binding.Method.empty()) {
            continue;
        }
        GameObject* target = binding.Target.Get();
        if (!target) {
            log.Warning(owner + ": the target of click action '" + binding.Method + "' is missing");
            continue;
        }
        try {
            // A result of 0 is reported as no component having the method.
            if (SendMessage(*target, binding.Method, binding.Argument, log) == 0) {
                log.Warning(owner + ": no component of " + target->ToString() +
                            " has the click action '" + binding.Method + "'");
            }
        } catch (const std::exception& error) {
            log.Error(owner + ": click action '" + binding.Method + "' failed: " + error.what());
        }
    }
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (const std::exception& error) {
            log.Error(owner + ": a click listener failed: " + error.what());
        }
    }
}

}  // namespace Engine
