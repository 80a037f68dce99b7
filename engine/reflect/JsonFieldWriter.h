#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/reflect/Reflector.h"

namespace Engine {

// Writes declared fields to a JSON object in the form JsonFieldReader reads: object references
// as paths, asset references as names, enumerations as names.
nlohmann::ordered_json WriteFields(const std::function<void(Reflector&)>& reflect);

template <class T>
nlohmann::ordered_json WriteFields(T& source) {
    return WriteFields([&source](Reflector& reflector) { source.Reflect(reflector); });
}

}  // namespace Engine
