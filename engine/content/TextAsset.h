#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"

namespace Engine {

// A plain-text file, content/text/NAME.txt. Files that are not UTF-8 text are refused.
class TextAsset final : public Asset {
public:
    static constexpr std::string_view Category = "text asset";
    static std::shared_ptr<Asset> LoadAsset(Resources& resources, std::string_view name);

    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
};

}  // namespace Engine
