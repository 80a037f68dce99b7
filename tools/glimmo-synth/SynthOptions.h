#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace GlimmoSynth {

// What one run of the tool is asked to make.
struct SynthOptions {
    bool Help = false;
    std::filesystem::path Content;  // the committed content folder (its recipes)
    std::filesystem::path Out;      // the generated content folder (audio/ is written there)
    std::string Chapter;            // one chapter (e.g. "Mode3"); empty: every chapter
    bool Chapters = true;           // false with --ui-only
    bool Ui = true;                 // the UI sounds and the menus' theme; false with --no-ui
    bool Verbose = false;           // a line for every loop
};

extern const char* const Usage;

// An empty message when the command line says what to do.
std::string ParseOptions(const std::vector<std::string>& words, SynthOptions& options);

}  // namespace GlimmoSynth
