#pragma once

#include <string_view>
#include <type_traits>

namespace Engine {

// Names of a reflected type: the full name ("OrbAds.AdsManager") that messages and content use,
// and the short name after the last dot, which content may use when it is unambiguous.
struct TypeInfo {
    std::string_view FullName;

    std::string_view Name() const {
        auto dot = FullName.rfind('.');
        return dot == std::string_view::npos ? FullName : FullName.substr(dot + 1);
    }
};

class GameObject;

template <class T>
std::string_view TypeNameOf() {
    if constexpr (requires { T::StaticType(); }) {
        return T::StaticType().FullName;
    } else if constexpr (requires { T::Category; }) {
        return T::Category;
    } else if constexpr (std::is_same_v<T, GameObject>) {
        return "GameObject";
    } else {
        return "object";
    }
}

}  // namespace Engine

// Declares a component's or data asset's type name; put it first in the class body.
#define ENGINE_TYPE(FULL_NAME)                               \
public:                                                      \
    static const ::Engine::TypeInfo& StaticType() {          \
        static constexpr ::Engine::TypeInfo info{FULL_NAME}; \
        return info;                                         \
    }                                                        \
    const ::Engine::TypeInfo& Type() const override {        \
        return StaticType();                                 \
    }                                                        \
                                                             \
private:
