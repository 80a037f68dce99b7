/*
 * Turns the argument list into a CommandLine by looking options up in a table of rules. Parse
 * starts from the defaults, matches a name with Find and hands the value to the rule's Take, which
 * either stores it or returns a message. The first message ends the parse through Failed. The pace
 * is held apart from the Options until the loop is over, because its default depends on whether
 * --script or --seconds was given.
 */
#include "app/cli/OptionParser.h"

#include <cctype>
#include <functional>
#include <optional>
#include <string_view>

#include "app/cli/NumberText.h"

namespace GlimmoApp {

namespace {

// Keep this in step with the range spelled out in TakeFps's message and in the help text; 1000
// itself is accepted.
constexpr int MaxFps = 1000;

// Why a value does not fit, or empty when it was taken.
using Apply = std::function<std::string(Options&, const std::string& value)>;

// TakesValue decides whether Parse fetches a value before it calls Take; a rule without one is
// called with an empty string.
struct OptionRule {
    std::string_view Name;
    bool TakesValue;
    Apply Take;
};

bool EndsWithPng(std::string_view file) {
    constexpr std::string_view Extension = ".png";
    // Something must stand before the extension: ".png" alone is refused, while "a.PNG" passes.
    if (file.size() <= Extension.size()) {
        return false;
    }
    const std::string_view end = file.substr(file.size() - Extension.size());
    for (size_t i = 0; i < Extension.size(); ++i) {
        // The cast matters for bytes above 127: where char is signed they are negative, and
        // tolower is undefined for those.
        if (std::tolower(static_cast<unsigned char>(end[i])) != Extension[i]) {
            return false;
        }
    }
    return true;
}

std::string Wants(std::string_view option, std::string_view what, const std::string& value) {
    return std::string(option) + " wants " + std::string(what) + ", not '" + value + "'";
}

std::string TakeFps(Options& options, const std::string& value) {
    std::optional<uint64_t> fps = ParseWholeNumber(value);
    if (!fps || *fps < 1 || *fps > MaxFps) {
        return Wants("--fps", "frames per second from 1 to 1000", value);
    }
    options.Fps = static_cast<int>(*fps);
    return {};
}

// Writes to Parse's local rather than to Options::Pace, so that a missing --speed can still be
// told from either choice.
std::string TakeSpeed(std::optional<Speed>& pace, const std::string& value) {
    if (value == "max") {
        pace = Speed::Max;
    } else if (value == "realtime") {
        pace = Speed::Realtime;
    } else {
        return Wants("--speed", "max or realtime", value);
    }
    return {};
}

std::string TakeSeconds(Options& options, const std::string& value) {
    std::optional<double> seconds = ParseNumber(value);
    if (!seconds || *seconds <= 0) {
        return Wants("--seconds", "a positive number of seconds", value);
    }
    options.Seconds = *seconds;
    return {};
}

std::string TakeSeed(Options& options, const std::string& value) {
    std::optional<uint64_t> seed = ParseWholeNumber(value);
    if (!seed) {
        return Wants("--seed", "a whole number from 0 up", value);
    }
    options.Seed = *seed;
    return {};
}

// "T:FILE.png": split at the first colon, so the file's name may hold colons of its own.
std::string TakeScreenshot(Options& options, const std::string& value) {
    const size_t colon = value.find(':');
    if (colon == std::string::npos) {
        return Wants("--screenshot", "TIME:FILE.png", value);
    }
    // "1.5:shot.png" has its colon at index 3, which gives the time 1.5 and the file "shot.png".
    std::optional<double> time = ParseNumber(std::string_view(value).substr(0, colon));
    if (!time || *time < 0) {
        return Wants("--screenshot", "a time of 0 seconds or more before the colon", value);
    }
    const std::string file = value.substr(colon + 1);
    if (!EndsWithPng(file)) {
        return Wants("--screenshot", "a file name ending in .png after the colon", value);
    }
    // Reached only when both halves are valid, so a refused value adds no entry.
    options.Screenshots.push_back({*time, file});
    return {};
}

std::string TakePath(std::optional<std::filesystem::path>& target, std::string_view option,
                     const std::string& value) {
    // An empty value can come from "--trace=" or from an empty argument. Whether the file exists
    // is not checked here.
    if (value.empty()) {
        return std::string(option) + " wants a file name";
    }
    target = value;
    return {};
}

std::string TakeFolder(std::filesystem::path& target, std::string_view option,
                       const std::string& value) {
    if (value.empty()) {
        return std::string(option) + " wants a folder";
    }
    target = value;
    return {};
}

// The --speed rule keeps a reference to pace, so pace must outlive the returned rules. The names
// captured by the file and folder helpers are views, which stay valid because they point at string
// literals.
std::vector<OptionRule> Rules(std::optional<Speed>& pace) {
    auto flag = [](bool Options::*member) {
        return [member](Options& options, const std::string&) {
            options.*member = true;
            return std::string();
        };
    };
    auto file = [](std::optional<std::filesystem::path> Options::*member, std::string_view name) {
        return [member, name](Options& options, const std::string& value) {
            return TakePath(options.*member, name, value);
        };
    };
    auto folder = [](std::filesystem::path Options::*member, std::string_view name) {
        return [member, name](Options& options, const std::string& value) {
            return TakeFolder(options.*member, name, value);
        };
    };
    return {
        {"--headless", false, flag(&Options::Headless)},
        {"--device", true,
         [](Options& options, const std::string& value) {
             if (value.empty()) {
                 return std::string("--device wants a profile name or file");
             }
             options.Device = value;
             return std::string();
         }},
        {"--data-dir", true, folder(&Options::DataDir, "--data-dir")},
        {"--content", true, folder(&Options::ContentDir, "--content")},
        {"--generated", true, folder(&Options::GeneratedDir, "--generated")},
        {"--sandbox", true, file(&Options::Sandbox, "--sandbox")},
        {"--seed", true, TakeSeed},
        {"--fps", true, TakeFps},
        {"--speed", true,
         [&pace](Options&, const std::string& value) { return TakeSpeed(pace, value); }},
        {"--seconds", true, TakeSeconds},
        {"--script", true, file(&Options::Script, "--script")},
        {"--trace", true, file(&Options::Trace, "--trace")},
        {"--record-mix", true, file(&Options::RecordMix, "--record-mix")},
        {"--screenshot", true, TakeScreenshot},
        {"--frame-stats", true, file(&Options::FrameStats, "--frame-stats")},
        {"--quiet", false, flag(&Options::Quiet)},
        {"--verbose", false, flag(&Options::Verbose)},
    };
}

// Names must match in full: "--sec" does not find "--seconds". The result points into rules, so it
// is valid only while that vector lives unchanged.
const OptionRule* Find(const std::vector<OptionRule>& rules, std::string_view name) {
    for (const OptionRule& rule : rules) {
        if (rule.Name == name) {
            return &rule;
        }
    }
    return nullptr;
}

// The result carries a fresh Options, so nothing parsed before the error reaches the caller.
CommandLine Failed(std::string error) {
    CommandLine line;
    line.What = CommandLine::Action::Fail;
    line.Error = std::move(error);
    return line;
}

Options Defaults(const Environment& environment) {
    Options options;
    options.DataDir = environment.DefaultDataDir();
    options.ContentDir = GLIMMO_SOURCE_CONTENT_DIR;
    options.GeneratedDir = GLIMMO_GENERATED_CONTENT_DIR;
    return options;
}

}  // namespace

CommandLine OptionParser::Parse(const std::vector<std::string>& arguments,
                                const Environment& environment) {
    CommandLine line;
    line.Values = Defaults(environment);
    std::optional<Speed> pace;
    const std::vector<OptionRule> rules = Rules(pace);

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help wins over whatever follows it but not over an earlier error: "--bogus --help"
        // fails, "--help --bogus" shows the help.
        if (argument == "--help" || argument == "-h") {
            line.What = CommandLine::Action::Help;
            return line;
        }
        if (argument.rfind("--", 0) != 0) {
            return Failed("unexpected argument '" + argument + "'");
        }
        const size_t equals = argument.find('=');
        // Without an '=' the position is npos, and substr then yields the whole argument.
        const std::string name = argument.substr(0, equals);
        const OptionRule* rule = Find(rules, name);
        if (!rule) {
            return Failed("unknown option '" + name + "'");
        }
        std::string value;
        // Tested by position rather than by an empty value, so "--quiet=" is refused too.
        if (equals != std::string::npos) {
            if (!rule->TakesValue) {
                return Failed(name + " takes no value");
            }
            value = argument.substr(equals + 1);
        } else if (rule->TakesValue) {
            if (i + 1 >= arguments.size()) {
                return Failed(name + " needs a value");
            }
            // Steps past the value so the loop does not read it as an option. It is taken as it
            // stands, even when it begins with dashes.
            value = arguments[++i];
        }
        if (std::string error = rule->Take(line.Values, value); !error.empty()) {
            return Failed(error);
        }
    }

    // A scripted or timed run has nobody watching the clock; an open-ended one plays along.
    const bool scripted = line.Values.Script || line.Values.Seconds;
    // Settled after the loop, so the order of options does not matter: "--seconds 5" alone gives
    // Max, and adding "--speed realtime" before or after it gives Realtime.
    line.Values.Pace = pace.value_or(scripted ? Speed::Max : Speed::Realtime);
    return line;
}

}  // namespace GlimmoApp
