#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace GlimmoSynth {

// A recipe the synthesiser cannot follow: the message names the file, and the tool stops with
// exit code 1.
class RecipeError final : public std::runtime_error {
public:
    RecipeError(const std::filesystem::path& file, const std::string& problem)
        : std::runtime_error(file.string() + ": " + problem) {}
};

}  // namespace GlimmoSynth
