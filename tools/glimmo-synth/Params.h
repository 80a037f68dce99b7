#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace GlimmoSynth {

// One setting an instrument understands: a number within a range, or a word from a list.
struct ParamRule {
    std::string Name;
    double Default = 0.0;
    double Min = 0.0;
    double Max = 0.0;
    std::vector<std::string> Words;  // a word setting when not empty
    std::string DefaultWord;
};

ParamRule Number(std::string name, double value, double min, double max);
ParamRule Word(std::string name, std::string value, std::vector<std::string> words);

using ParamRules = std::vector<ParamRule>;
// Gives a part of an instrument family its own defaults for some of the family's settings.
using DefaultOverrides = std::initializer_list<std::pair<const char*, double>>;
void OverrideDefaults(ParamRules& rules, DefaultOverrides overrides);

// An instrument's settings: the recipe's values over the instrument's defaults, every one
// checked against its rule when read.
class Params {
public:
    Params() = default;

    // An empty message when `values` (a JSON object, or null for all defaults) fits `rules`;
    // on success `params` holds every setting.
    static std::string FromJson(const ParamRules& rules, const nlohmann::json& values,
                                Params& params);

    double Get(std::string_view name) const;
    const std::string& GetWord(std::string_view name) const;
    bool Is(std::string_view name, std::string_view word) const { return GetWord(name) == word; }

private:
    std::map<std::string, double, std::less<>> _numbers;
    std::map<std::string, std::string, std::less<>> _words;
};

}  // namespace GlimmoSynth
