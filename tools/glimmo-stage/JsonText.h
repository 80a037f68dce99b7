#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace GlimmoStage {

// JSON as the committed content is written: four-space indents, and any object or array whose
// one-line form fits in 100 columns kept on one line, so a component reads as one line.
std::string JsonText(const nlohmann::ordered_json& value);

}  // namespace GlimmoStage
