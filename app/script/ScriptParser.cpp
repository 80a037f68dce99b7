/*
 * Reads a script line by line into commands in time order, or into one error with its line number.
 * A line loses its comment, is split into words, and its third word picks an entry in a table that
 * gives the command's kind and, where there are arguments, the function that reads them. Those
 * functions report trouble by throwing, and Parse catches it for the line at hand. The first
 * failure empties the result and ends the parse, so a caller gets the whole script or none of it.
 */
#include "app/script/ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>

#include "app/cli/NumberText.h"
#include "engine/core/Text.h"

namespace GlimmoApp {

namespace {

using Words = std::span<const std::string>;

// Thrown inside the parser only, caught per line.
struct LineProblem {
    std::string Message;
};

// Being noreturn lets ReadLine end in a call to this without returning a value.
[[noreturn]] void Fail(std::string message) {
    throw LineProblem{std::move(message)};
}

// Runs of white space count as one separator, and no empty words come out. The casts are needed
// because std::isspace is undefined for negative char values.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i > start) {
            words.emplace_back(text.substr(start, i - start));
        }
    }
    return words;
}

// Words are joined by single spaces, so a path written with several blanks in a row comes out with
// one: "Main   Menu" becomes "Main Menu".
std::string Join(Words words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += joined.empty() ? word : " " + word;
    }
    return joined;
}

void ExpectNoArguments(const std::string& command, Words arguments) {
    if (!arguments.empty()) {
        Fail("'" + command + "' takes no arguments");
    }
}

// "X Y" in screen pixels, or an object's path.
TouchPoint ReadPoint(Words words, std::string_view usage) {
    if (words.empty()) {
        Fail("expected " + std::string(usage));
    }
    // The first word alone decides how the rest is read. "12 40" is a point and "Menu/Play 2" is a
    // path, while "3 Lives" fails as a point because it begins with a number.
    std::optional<double> x = ParseNumber(words[0]);
    if (!x) {
        return {std::nullopt, Join(words)};
    }
    std::optional<double> y = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
    if (!y) {
        Fail("expected " + std::string(usage) + " (a point is two numbers, X Y)");
    }
    // Screen pixels are floats: a number beyond them would touch nowhere, at infinity.
    constexpr double Largest = std::numeric_limits<float>::max();
    if (std::abs(*x) > Largest || std::abs(*y) > Largest) {
        Fail("the point " + words[0] + " " + words[1] + " is beyond any screen");
    }
    return {Engine::Vector2{static_cast<float>(*x), static_cast<float>(*y)}, {}};
}

void ReadTap(ScriptCommand& command, Words arguments) {
    command.Points.push_back(ReadPoint(arguments, "'tap X Y' or 'tap PATH'"));
}

void ReadDrag(ScriptCommand& command, Words arguments) {
    constexpr std::string_view Usage = "'drag FROM to TO over SECONDS'";
    // The first "to" divides the points, so a FROM path cannot contain that word but a TO path
    // can. "over" is expected second from last, so a path may contain it. The size is tested first
    // because size() - 2 would wrap round on a shorter list.
    auto to = std::find(arguments.begin(), arguments.end(), "to");
    if (arguments.size() < 2 || arguments[arguments.size() - 2] != "over" ||
        to == arguments.end()) {
        Fail("expected " + std::string(Usage));
    }
    std::optional<double> seconds = ParseNumber(arguments.back());
    if (!seconds || *seconds < 0) {
        Fail("the drag's duration must be a number of seconds from 0 up, not '" + arguments.back() +
             "'");
    }
    const size_t toIndex = static_cast<size_t>(to - arguments.begin());
    const size_t overIndex = arguments.size() - 2;
    // Both points need at least one word, and without this test the unsigned length of the second
    // span could wrap. In "10 20 to Shop/Slot over 0.5", `toIndex` is 2 and `overIndex` is 4, so
    // the second point is the 4 - 2 - 1 = 1 word from index 3.
    if (toIndex == 0 || toIndex + 1 >= overIndex) {
        Fail("expected " + std::string(Usage));
    }
    command.Points.push_back(ReadPoint(arguments.subspan(0, toIndex), Usage));
    command.Points.push_back(
        ReadPoint(arguments.subspan(toIndex + 1, overIndex - toIndex - 1), Usage));
    command.Seconds = *seconds;
}

void ReadClick(ScriptCommand& command, Words arguments) {
    if (arguments.empty()) {
        Fail("expected 'click PATH'");
    }
    command.Path = Join(arguments);
}

void ReadFocus(ScriptCommand& command, Words arguments) {
    if (arguments.size() == 1 && arguments[0] == "lost") {
        command.Kind = CommandKind::FocusLost;
    } else if (arguments.size() == 1 && arguments[0] == "gained") {
        command.Kind = CommandKind::FocusGained;
    } else {
        Fail("expected 'focus lost' or 'focus gained'");
    }
}

void ReadAd(ScriptCommand& command, Words arguments) {
    if (arguments.size() == 1 && arguments[0] == "close") {
        command.Kind = CommandKind::AdClose;
    } else if (arguments.size() == 1 && arguments[0] == "reward") {
        command.Kind = CommandKind::AdReward;
    } else {
        Fail("expected 'ad close' or 'ad reward'");
    }
}

void ReadDialog(ScriptCommand& command, Words arguments) {
    std::optional<uint64_t> button =
        arguments.size() == 1 ? ParseWholeNumber(arguments[0]) : std::nullopt;
    // The upper limit also keeps the conversion to int below in range.
    if (!button || *button > 100) {
        Fail("expected 'dialog N', N the button's number from 0");
    }
    command.Button = static_cast<int>(*button);
}

// A value as JSON when it reads as JSON (0.5, true, "text"), else as the plain text it is.
nlohmann::json ReadValue(const std::string& text) {
    // The last argument turns exceptions off, so a bare word gives a discarded value. A JSON
    // exception would not be a LineProblem and would escape the catch in Parse.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return text;
    }
    return value;
}

void ReadSandbox(ScriptCommand& command, Words arguments) {
    if (arguments.size() < 4) {
        Fail("expected 'sandbox NETWORK KIND KEY VALUE'");
    }
    command.Network = arguments[0];
    command.AdKind = arguments[1];
    command.Key = arguments[2];
    // The value takes all the remaining words, so plain text may contain spaces.
    command.Value = ReadValue(Join(arguments.subspan(3)));
}

// A command as the table knows it. A null `Read` means that the command takes no arguments, and
// ReadLine then rejects any that are given.
struct CommandForm {
    std::string_view Name;
    CommandKind Kind;
    void (*Read)(ScriptCommand&, Words);
};

// For "focus" and "ad" the kind is just a placeholder: ReadFocus and ReadAd set the final one from
// the argument or fail.
constexpr CommandForm Forms[] = {
    {"tap", CommandKind::Tap, ReadTap},
    {"drag", CommandKind::Drag, ReadDrag},
    {"click", CommandKind::Click, ReadClick},
    {"focus", CommandKind::FocusLost, ReadFocus},
    {"pause", CommandKind::Pause, nullptr},
    {"resume", CommandKind::Resume, nullptr},
    {"offline", CommandKind::Offline, nullptr},
    {"online", CommandKind::Online, nullptr},
    {"ad", CommandKind::AdClose, ReadAd},
    {"dialog", CommandKind::Dialog, ReadDialog},
    {"sandbox", CommandKind::Sandbox, ReadSandbox},
    {"testpanel", CommandKind::TestPanel, nullptr},
    {"quit", CommandKind::Quit, nullptr},
};

ScriptCommand ReadLine(std::string_view text, int line) {
    std::vector<std::string> words = SplitWords(text);
    // Three words are the least that make the indexing below valid. With exactly three, subspan(3)
    // is an empty list of arguments.
    if (words.size() < 3 || words[0] != "at") {
        Fail("expected 'at SECONDS COMMAND'");
    }
    std::optional<double> time = ParseNumber(words[1]);
    if (!time || *time < 0) {
        Fail("the time must be a number of seconds from 0 up, not '" + words[1] + "'");
    }
    ScriptCommand command;
    command.Time = *time;
    command.Line = line;
    command.Text = std::string(text);

    const std::string& name = words[2];
    // A view into the local `words`, so the readers must copy what they keep in the command.
    Words arguments = Words(words).subspan(3);
    for (const CommandForm& form : Forms) {
        if (form.Name != name) {
            continue;
        }
        command.Kind = form.Kind;
        if (form.Read) {
            form.Read(command, arguments);
        } else {
            ExpectNoArguments(name, arguments);
        }
        return command;
    }
    Fail("unknown command '" + name + "'");
}

// The %g form drops trailing zeros, so a message says 1.5 and not 1.500000.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

ParsedScript ScriptParser::Parse(std::string_view text) {
    ParsedScript result;
    int line = 0;
    for (std::string_view raw : Engine::Split(text, "\n")) {
        // Blank and comment lines are counted too, so the number matches the line in the script's
        // text.
        ++line;
        std::string_view content = raw.substr(0, raw.find('#'));
        content = Engine::Trim(content);
        if (content.empty()) {
            continue;
        }
        try {
            ScriptCommand command = ReadLine(content, line);
            // Equal times are allowed and keep the order they were written in: 2, 2, 3 passes,
            // while 2, 1.5 fails at the second. Comparing with the last command is enough because
            // those before it are already in order.
            if (!result.Parsed.Commands.empty() &&
                command.Time < result.Parsed.Commands.back().Time) {
                const ScriptCommand& previous = result.Parsed.Commands.back();
                Fail("time " + Seconds(command.Time) + " comes before " + Seconds(previous.Time) +
                     " of line " + std::to_string(previous.Line) + "; times must not go back");
            }
            result.Parsed.Commands.push_back(std::move(command));
        } catch (const LineProblem& problem) {
            result.Error = ScriptError{line, problem.Message};
            result.Parsed.Commands.clear();
            return result;
        }
    }
    return result;
}

}  // namespace GlimmoApp
