#pragma once

#include <functional>
#include <string_view>

#include "engine/reflect/Reflector.h"

namespace Engine {

enum class SetFieldStatus {
    Set,
    NotFound,         // no field of that name
    NotAnInteger,     // an integer field and text that is not a decimal 32-bit integer
    UnsupportedKind,  // only text and integer fields can be set from text
};

// Sets one declared field by its name from text: text fields store the text as it is,
// 32-bit integers parse as decimal with an optional sign and surrounding white space.
SetFieldStatus SetFieldFromText(const std::function<void(Reflector&)>& reflect,
                                std::string_view field, std::string_view text);

template <class T>
SetFieldStatus SetFieldFromText(T& target, std::string_view field, std::string_view text) {
    return SetFieldFromText([&target](Reflector& reflector) { target.Reflect(reflector); }, field,
                            text);
}

}  // namespace Engine
