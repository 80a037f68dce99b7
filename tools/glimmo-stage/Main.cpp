// glimmo-stage: lays out every chapter's gameplay scene and writes its character data asset,
// from the recipes in the content folder, into the generated content folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/glimmo-stage/RecipeError.h"
#include "tools/glimmo-stage/StageGenerator.h"

namespace {

// Exit codes: a help request also ends with Done, an exception during generation with Failed, and
// a command line that Parse rejects with BadArguments.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int BadArguments = 2;

constexpr const char* Usage =
    "usage: glimmo-stage --content DIR --out DIR\n"
    "  --content DIR  the committed content folder (its recipes/chapters and recipes/stage)\n"
    "  --out DIR      the generated content folder: assets/chapters and scenes are written there\n";

// Both folders are known to be set only when Parse returned an empty message and Help is false.
struct Arguments {
    bool Help = false;
    std::filesystem::path Content;
    std::filesystem::path Out;
};

// An empty message when the command line says what to do.
std::string Parse(const std::vector<std::string>& words, Arguments& arguments) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h") {
            // Returning at once leaves later words unread and the folders possibly empty: `--help
            // --x` shows the help, while `--x --help` is an error.
            arguments.Help = true;
            return {};
        }
        if (word != "--content" && word != "--out") {
            return "unknown argument '" + word + "'";
        }
        // The bounds test has to come first, since there is no words[i + 1] after the last word.
        // Below, ++i consumes the folder, and a repeated option replaces the earlier one.
        if (i + 1 == words.size() || words[i + 1].empty()) {
            return word + " needs a folder";
        }
        (word == "--content" ? arguments.Content : arguments.Out) = words[++i];
    }
    if (arguments.Content.empty() || arguments.Out.empty()) {
        return "both --content and --out are needed";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (std::string problem = Parse(std::vector<std::string>(argv + 1, argv + argc), arguments);
        !problem.empty()) {
        std::fprintf(stderr, "glimmo-stage: %s\n%s", problem.c_str(), Usage);
        return BadArguments;
    }
    // Has to come before the generation, because a help request passes Parse without its folders
    // being checked.
    if (arguments.Help) {
        std::fputs(Usage, stdout);
        return Done;
    }
    try {
        const auto written = GlimmoStage::GenerateStage(arguments.Content, arguments.Out);
        std::printf("glimmo-stage: %zu files written to %s\n", written.size(),
                    arguments.Out.string().c_str());
        return Done;
    } catch (const GlimmoStage::RecipeError& error) {
        std::fprintf(stderr, "glimmo-stage: %s\n", error.what());
        return Failed;
    } catch (const std::exception& error) {
        // Other standard exceptions, such as a filesystem_error, get the same form of report and
        // exit code.
        std::fprintf(stderr, "glimmo-stage: %s\n", error.what());
        return Failed;
    }
}
