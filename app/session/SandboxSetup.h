#pragma once

#include <filesystem>
#include <optional>

namespace Engine {
class Runtime;
}

namespace GlimmoApp {

// Gives the runtime the session's sandbox profile: the file asked for, else the content's
// default; with a seed, the same profile with its "seed" replaced.
void AttachSandboxProfile(Engine::Runtime& runtime,
                          const std::optional<std::filesystem::path>& file,
                          std::optional<uint64_t> seed);

}  // namespace GlimmoApp
