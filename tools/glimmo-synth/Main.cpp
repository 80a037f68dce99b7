// glimmo-synth: synthesises every character's loops and the UI sounds from the recipes in the
// content folder into the generated content folder.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/glimmo-synth/SynthOptions.h"

namespace {

constexpr int Done = 0;
constexpr int BadArguments = 2;

}  // namespace

int main(int argc, char** argv) {
    GlimmoSynth::SynthOptions options;
    if (std::string problem =
            GlimmoSynth::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
        !problem.empty()) {
        std::fprintf(stderr, "glimmo-synth: %s\n%s", problem.c_str(), GlimmoSynth::Usage);
        return BadArguments;
    }
    if (options.Help) {
        std::fputs(GlimmoSynth::Usage, stdout);
        return Done;
    }
    return Done;
}
