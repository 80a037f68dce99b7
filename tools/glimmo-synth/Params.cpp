#include "tools/glimmo-synth/Params.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace GlimmoSynth {

void OverrideDefaults(ParamSpecs& specs, DefaultOverrides overrides) {
    for (const auto& [name, value] : overrides) {
        for (ParamSpec& spec : specs) {
            if (spec.Name == name) {
                spec.Default = value;
            }
        }
    }
}

ParamSpec Number(std::string name, double value, double min, double max) {
    ParamSpec spec;
    spec.Name = std::move(name);
    spec.Default = value;
    spec.Min = min;
    spec.Max = max;
    return spec;
}

ParamSpec Word(std::string name, std::string value, std::vector<std::string> words) {
    ParamSpec spec;
    spec.Name = std::move(name);
    spec.DefaultWord = std::move(value);
    spec.Words = std::move(words);
    return spec;
}

namespace {

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

const ParamSpec* Find(const ParamSpecs& specs, const std::string& name) {
    auto it = std::find_if(specs.begin(), specs.end(),
                           [&](const ParamSpec& spec) { return spec.Name == name; });
    return it == specs.end() ? nullptr : &*it;
}

std::string Check(const ParamSpec& spec, const nlohmann::json& value) {
    if (!spec.Words.empty()) {
        if (!value.is_string() || std::find(spec.Words.begin(), spec.Words.end(),
                                            value.get<std::string>()) == spec.Words.end()) {
            return "'" + spec.Name + "' must be one of " + Joined(spec.Words);
        }
        return {};
    }
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        value.get<double>() < spec.Min || value.get<double>() > spec.Max) {
        std::ostringstream text;
        text << "'" << spec.Name << "' must be a number from " << spec.Min << " to " << spec.Max;
        return text.str();
    }
    return {};
}

}  // namespace

std::string Params::FromJson(const ParamSpecs& specs, const nlohmann::json& values,
                             Params& params) {
    if (!values.is_null() && !values.is_object()) {
        return "the instrument's settings must be an object";
    }
    params = Params();
    for (const ParamSpec& spec : specs) {
        if (spec.Words.empty()) {
            params._numbers[spec.Name] = spec.Default;
        } else {
            params._words[spec.Name] = spec.DefaultWord;
        }
    }
    if (values.is_null()) {
        return {};
    }
    for (const auto& [name, value] : values.items()) {
        const ParamSpec* spec = Find(specs, name);
        if (!spec) {
            std::string known;
            for (const ParamSpec& each : specs) {
                known += (known.empty() ? "" : ", ") + each.Name;
            }
            return "unknown setting '" + name + "' (known: " + known + ")";
        }
        if (std::string problem = Check(*spec, value); !problem.empty()) {
            return problem;
        }
        if (spec->Words.empty()) {
            params._numbers[name] = value.get<double>();
        } else {
            params._words[name] = value.get<std::string>();
        }
    }
    return {};
}

// Instruments only ask for the settings they declared; anything else is a slip in this tool.
double Params::Get(std::string_view name) const {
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
