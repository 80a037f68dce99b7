/*
 * Turns the command line into a SynthOptions and holds the help text. Words are read from left to
 * right straight into the options, and combinations are checked only once all are read, so their
 * order is free. Problems come back as a message, with an empty string for success.
 */
#include "tools/glimmo-synth/SynthOptions.h"

namespace GlimmoSynth {

// The extern declaration in the header gives this const pointer external linkage; without it the
// name would be private to this unit.
const char* const Usage =
    "usage: glimmo-synth --content DIR --out DIR [--chapter ModeN] [--no-ui | --ui-only] "
    "[--verbose]\n"
    "  --content DIR     the committed content folder (its recipes/chapters and recipes/sound)\n"
    "  --out DIR         the generated content folder: audio/NAME.wav is written there\n"
    "  --chapter ModeN   only this chapter's loops\n"
    "  --no-ui           no UI sounds (Click, Pop, Unlock) nor the menus' theme (MenuTheme)\n"
    "  --ui-only         only the UI sounds and the menus' theme\n"
    "  --verbose         the loudness and peak of every loop\n";

namespace {

// A new option with a value has to be added here and given a branch in ParseOptions, or its value
// would land in Chapter.
bool TakesValue(const std::string& word) {
    return word == "--content" || word == "--out" || word == "--chapter";
}

}  // namespace

std::string ParseOptions(const std::vector<std::string>& words, SynthOptions& options) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Returns at once, so help works without the folders that are otherwise required.
        if (word == "--help" || word == "-h") {
            options.Help = true;
            return {};
        }
        if (word == "--no-ui") {
            options.Ui = false;
            continue;
        }
        if (word == "--ui-only") {
            options.Chapters = false;
            continue;
        }
        if (word == "--verbose") {
            options.Verbose = true;
            continue;
        }
        if (!TakesValue(word)) {
            return "unknown argument '" + word + "'";
        }
        // An empty value is refused like a missing one.
        if (i + 1 == words.size() || words[i + 1].empty()) {
            return word + (word == "--chapter" ? " needs a chapter's mode" : " needs a folder");
        }
        // Steps past the value so the loop does not read it as an option. A repeated option
        // overwrites the earlier value.
        const std::string& value = words[++i];
        if (word == "--content") {
            options.Content = value;
        } else if (word == "--out") {
            options.Out = value;
        } else {
            options.Chapter = value;
        }
    }
    if (options.Content.empty() || options.Out.empty()) {
        return "both --content and --out are needed";
    }
    // Each flag switches off the other's half, so together they would leave an empty run.
    if (!options.Ui && !options.Chapters) {
        return "--no-ui and --ui-only leave nothing to make";
    }
    if (!options.Chapters && !options.Chapter.empty()) {
        return "--chapter and --ui-only contradict each other";
    }
    return {};
}

}  // namespace GlimmoSynth
