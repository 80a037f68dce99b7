#pragma once

#include <stdexcept>
#include <string>

namespace GlimmoEncore {

// An authoring command that cannot do what it was asked (a missing source object, an asset
// that cannot be written). Thrown before anything is changed.
class AuthoringError final : public std::runtime_error {
public:
    explicit AuthoringError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace GlimmoEncore
