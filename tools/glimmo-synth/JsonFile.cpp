/*
 * Reads a whole file into memory and parses it, turning both an unopenable file and malformed JSON
 * into a RecipeError that carries the path and, for bad syntax, the parser's own message.
 */
#include "tools/glimmo-synth/JsonFile.h"

#include <fstream>
#include <sstream>

#include "tools/glimmo-synth/RecipeError.h"

namespace GlimmoSynth {

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw RecipeError(file, "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw RecipeError(file, std::string("is not valid JSON (") + error.what() + ")");
    }
}

}  // namespace GlimmoSynth
