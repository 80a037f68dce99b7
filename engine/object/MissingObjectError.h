#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Thrown when code reaches through a reference whose object is missing or destroyed.
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& typeName)
        : std::runtime_error(
              "The object of type '" + typeName +
              "' is missing or has been destroyed, but it is still being accessed.") {}
};

}  // namespace Engine
