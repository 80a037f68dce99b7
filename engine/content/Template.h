#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/Asset.h"

namespace Engine {

// An object tree that Instantiate copies: content/templates/NAME.template.json holds one object
// description (see ObjectBuilder). Its references resolve within the copy.
class Template final : public Asset {
public:
    static constexpr std::string_view Category = "template";
    static std::shared_ptr<Asset> LoadAsset(Resources& resources, std::string_view name);

    explicit Template(nlohmann::ordered_json description) : _description(std::move(description)) {}
    const nlohmann::ordered_json& Description() const { return _description; }

private:
    nlohmann::ordered_json _description;
};

}  // namespace Engine
