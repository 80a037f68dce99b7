#pragma once

#include <stdexcept>
#include <string>

namespace GlimmoArt {

// A problem that stops the generation: a recipe that cannot be read or an output that cannot be
// written. The message names the file and is printed as one line.
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace GlimmoArt
