/*
 * Lets content call component methods by name with an optional text argument. SendMessage walks an
 * object's components, finds the name in a table shared by all components of one type, and runs
 * the stored invoker. The invoker converts the text, casts the component to its concrete class and
 * makes the call. It answers with an empty string on success, or with a problem that SendMessage
 * logs.
 */
#include "engine/object/Messages.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace Engine {

// A name has one entry, and the last declaration wins. Overloads with different parameter types
// therefore replace each other when added under the same name.
void MessageTable::Put(std::string_view name, Invoker invoker) {
    for (auto& [existing, entry] : _entries) {
        if (existing == name) {
            entry = std::move(invoker);
            return;
        }
    }
    _entries.emplace_back(std::string(name), std::move(invoker));
}

const MessageTable::Invoker* MessageTable::Find(std::string_view name) const {
    for (const auto& [existing, entry] : _entries) {
        if (existing == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<int32_t> MessageTable::IntArgument(const MessageArgument& argument) {
    return argument ? ParseInt32(*argument) : std::nullopt;
}

std::optional<float> MessageTable::FloatArgument(const MessageArgument& argument) {
    if (!argument) {
        return std::nullopt;
    }
    // Copied into a string because strtof needs a terminated buffer.
    std::string text(Trim(*argument));
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // The whole text must be used up, so "1.5x" is refused. The finite check refuses "inf", "nan"
    // and overflow such as "1e99".
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The match is exact after trimming: " 1 " is true, while "True" and "yes" give no value.
std::optional<bool> MessageTable::BoolArgument(const MessageArgument& argument) {
    if (!argument) {
        return std::nullopt;
    }
    std::string_view text = Trim(*argument);
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    return std::nullopt;
}

// Gives, for example, "needs a whole number but was given 'abc'"; SendMessage puts the component
// and the method name in front.
std::string MessageTable::NeedsArgument(std::string_view kind, const MessageArgument& argument) {
    return "needs " + std::string(kind) + " but was given " +
           (argument ? "'" + *argument + "'" : std::string("nothing"));
}

namespace {

// Built once per type from a live instance; the entries hold member pointers only.
const MessageTable& TableOf(Component& component) {
    // Keyed by the address of the type's static TypeInfo. Instances can share a table because each
    // invoker receives its target as a parameter.
    static std::map<const TypeInfo*, std::unique_ptr<MessageTable>> tables;
    auto& table = tables[&component.Type()];
    if (!table) {
        table = std::make_unique<MessageTable>();
        component.DeclareMessages(*table);
    }
    return *table;
}

}  // namespace

// An exception thrown by a called method is not caught here: it ends the loop, and later
// components do not get the message.
int SendMessage(GameObject& object, std::string_view name, const MessageArgument& argument,
                Logger& log) {
    int received = 0;
    // By index: a method may add components to its own object.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        const MessageTable::Invoker* invoker = TableOf(component).Find(name);
        if (!invoker) {
            continue;
        }
        std::string problem = (*invoker)(component, argument);
        if (!problem.empty()) {
            log.Error(component.ToString() + "." + std::string(name) + " " + problem);
            continue;
        }
        ++received;
    }
    return received;
}

}  // namespace Engine
