/*
 * Checks an instrument's JSON settings against its declared rules and stores them for lookup by
 * name. An instrument builds its rules with Number and Word, and OverrideDefaults may then change
 * some defaults; that has to happen before FromJson, which copies the defaults. FromJson reports a
 * recipe's mistakes as text, while Get and GetWord throw, because asking for an undeclared name is
 * a programming error.
 */
#include "tools/glimmo-synth/Params.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace GlimmoSynth {

// Replaces numeric defaults only; a rule's range stays as it was, and a name that matches no rule
// is passed over silently.
void OverrideDefaults(ParamRules& rules, DefaultOverrides overrides) {
    for (const auto& [name, value] : overrides) {
        for (ParamRule& rule : rules) {
            if (rule.Name == name) {
                rule.Default = value;
            }
        }
    }
}

ParamRule Number(std::string name, double value, double min, double max) {
    ParamRule rule;
    rule.Name = std::move(name);
    rule.Default = value;
    rule.Min = min;
    rule.Max = max;
    return rule;
}

// `words` must not be empty: a rule with an empty list is treated as a number everywhere else.
ParamRule Word(std::string name, std::string value, std::vector<std::string> words) {
    ParamRule rule;
    rule.Name = std::move(name);
    rule.DefaultWord = std::move(value);
    rule.Words = std::move(words);
    return rule;
}

namespace {

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

// The pointer refers into `rules`, so it holds only while that vector is left unchanged.
const ParamRule* Find(const ParamRules& rules, const std::string& name) {
    auto it = std::find_if(rules.begin(), rules.end(),
                           [&](const ParamRule& rule) { return rule.Name == name; });
    return it == rules.end() ? nullptr : &*it;
}

// Returns an empty string when the value fits. The type is tested before each get, which would
// throw on a value of the wrong type.
std::string Check(const ParamRule& rule, const nlohmann::json& value) {
    if (!rule.Words.empty()) {
        if (!value.is_string() || std::find(rule.Words.begin(), rule.Words.end(),
                                            value.get<std::string>()) == rule.Words.end()) {
            return "'" + rule.Name + "' must be one of " + Joined(rule.Words);
        }
        return {};
    }
    // Both ends of the range are allowed. The finite test is needed because NaN compares false
    // with both limits and would otherwise pass.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        value.get<double>() < rule.Min || value.get<double>() > rule.Max) {
        std::ostringstream text;
        text << "'" << rule.Name << "' must be a number from " << rule.Min << " to " << rule.Max;
        return text.str();
    }
    return {};
}

}  // namespace

std::string Params::FromJson(const ParamRules& rules, const nlohmann::json& values,
                             Params& params) {
    if (!values.is_null() && !values.is_object()) {
        return "the instrument's settings must be an object";
    }
    // From here on `params` is rewritten, so after a later error it holds the defaults plus the
    // settings read before the bad one. Callers should use it only when the message is empty.
    params = Params();
    // Defaults go in first, so that every declared setting can be found by Get or GetWord even if
    // the recipe leaves it out.
    for (const ParamRule& rule : rules) {
        if (rule.Words.empty()) {
            params._numbers[rule.Name] = rule.Default;
        } else {
            params._words[rule.Name] = rule.DefaultWord;
        }
    }
    if (values.is_null()) {
        return {};
    }
    for (const auto& [name, value] : values.items()) {
        const ParamRule* rule = Find(rules, name);
        if (!rule) {
            std::string known;
            for (const ParamRule& each : rules) {
                known += (known.empty() ? "" : ", ") + each.Name;
            }
            return "unknown setting '" + name + "' (known: " + known + ")";
        }
        if (std::string problem = Check(*rule, value); !problem.empty()) {
            return problem;
        }
        if (rule->Words.empty()) {
            params._numbers[name] = value.get<double>();
        } else {
            params._words[name] = value.get<std::string>();
        }
    }
    return {};
}

// Instruments only ask for the settings they declared; anything else is a slip in this tool.
double Params::Get(std::string_view name) const {
    // The map's transparent comparator (std::less<>) lets it search by string_view without
    // building a string.
    auto it = _numbers.find(name);
    if (it == _numbers.end()) {
        throw std::logic_error("instrument setting '" + std::string(name) + "' is not declared");
    }
    return it->second;
}

const std::string& Params::GetWord(std::string_view name) const {
    auto it = _words.find(name);
    if (it == _words.end()) {
        throw std::logic_error("instrument setting '" + std::string(name) + "' is not declared");
    }
    return it->second;
}

}  // namespace GlimmoSynth
