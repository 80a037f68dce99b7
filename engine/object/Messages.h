#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Logger;

// The text that content passes with a message (an animation event's argument, a button
// binding's argument); a method that takes a number or a flag reads it from this text.
using MessageArgument = std::optional<std::string>;

// The methods of a component type that content may call by name: animation events and button
// bindings. A component lists them once in DeclareMessages:
//   void DeclareMessages(MessageTable& table) override {
//       table.Add("PlaySound", &GlimmoAnimationEvents::PlaySound);
//   }
class MessageTable {
public:
    // Calls the method; an empty result, or why the argument did not fit.
    using Invoker = std::function<std::string(Component&, const MessageArgument&)>;

    template <class C>
    void Add(std::string_view name, void (C::*method)()) {
        Put(name, [method](Component& target, const MessageArgument&) {
            (static_cast<C&>(target).*method)();
            return std::string();
        });
    }
    template <class C>
    void Add(std::string_view name, void (C::*method)(int32_t)) {
        AddParsed(name, method, &IntArgument, "a whole number");
    }
    template <class C>
    void Add(std::string_view name, void (C::*method)(float)) {
        AddParsed(name, method, &FloatArgument, "a number");
    }
    template <class C>
    void Add(std::string_view name, void (C::*method)(bool)) {
        AddParsed(name, method, &BoolArgument, "true or false");
    }
    template <class C>
    void Add(std::string_view name, void (C::*method)(const std::string&)) {
        Put(name, [method](Component& target, const MessageArgument& argument) {
            (static_cast<C&>(target).*method)(argument.value_or(std::string()));
            return std::string();
        });
    }

    const Invoker* Find(std::string_view name) const;

private:
    template <class C, class T>
    void AddParsed(std::string_view name, void (C::*method)(T),
                   std::optional<T> (*parse)(const MessageArgument&), std::string_view kind) {
        Put(name, [method, parse, kind](Component& target, const MessageArgument& argument) {
            std::optional<T> value = parse(argument);
            if (!value) {
                return NeedsArgument(kind, argument);
            }
            (static_cast<C&>(target).*method)(*value);
            return std::string();
        });
    }
    void Put(std::string_view name, Invoker invoker);
    static std::optional<int32_t> IntArgument(const MessageArgument& argument);
    static std::optional<float> FloatArgument(const MessageArgument& argument);
    static std::optional<bool> BoolArgument(const MessageArgument& argument);
    static std::string NeedsArgument(std::string_view kind, const MessageArgument& argument);

    std::vector<std::pair<std::string, Invoker>> _entries;
};

// Calls the named method on every component of the object whose type declares it, in
// component order (disabled components too, as content expects of events). Returns how many
// received it; an argument that does not fit is logged and that component skipped.
int SendMessage(GameObject& object, std::string_view name, const MessageArgument& argument,
                Logger& log);

}  // namespace Engine
