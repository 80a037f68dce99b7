// glimmo-data: applies the character data asset's authoring commands outside the editor.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/glimmo-data/AuthoringSession.h"
#include "tools/glimmo-data/ToolArguments.h"

namespace {

// The exit codes are promised in the usage text, so the two must change together.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int BadArguments = 2;

void Complain(const std::string& message) {
    std::fprintf(stderr, "glimmo-data: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    GlimmoDataTool::ToolArguments arguments;
    try {
        // Skips the program's name in argv[0].
        arguments = GlimmoDataTool::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const GlimmoDataTool::ArgumentError& error) {
        Complain(std::string(error.what()) + " (see --help)");
        return BadArguments;
    }
    if (arguments.Help) {
        std::fputs(GlimmoDataTool::Usage, stdout);
        return Done;
    }
    try {
        // Command and file are copied for the closing message, since the arguments are moved into
        // the session on the way.
        const std::string command = arguments.Command;
        const std::string file = arguments.AssetFile.string();
        GlimmoDataTool::AuthoringSession session(std::move(arguments));
        // Should this throw, the session is destroyed before the handler below runs, so its
        // temporary folder is cleared on failure too.
        const size_t characters = session.Run();
        std::printf("%s: %zu characters written to %s\n", command.c_str(), characters,
                    file.c_str());
        return Done;
    } catch (const std::exception& error) {
        Complain(error.what());
        return Failed;
    }
}
