#include "engine/sprite/Sprite.h"

#include "engine/content/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonFieldReader.h"

namespace Engine {

void SpriteRect::Reflect(Reflector& reflector) {
    reflector.Field("x", X);
    reflector.Field("y", Y);
    reflector.Field("width", Width);
    reflector.Field("height", Height);
}

void Sprite::Reflect(Reflector& reflector) {
    reflector.Field("image", _image);
    reflector.Field("rect", _rect);
    reflector.Field("pivot", _pivot);
    reflector.Field("pixelsPerUnit", _pixelsPerUnit);
}

namespace {

std::string Problem(const Sprite& sprite) {
    if (sprite.Image().empty() || !Resources::IsSafeName(sprite.Image())) {
        return "image must name a file beside the description";
    }
    if (sprite.Rect().Width <= 0 || sprite.Rect().Height <= 0) {
        return "rect must have a positive width and height";
    }
    if (!(sprite.PixelsPerUnit() > 0)) {
        return "pixelsPerUnit must be positive";
    }
    return {};
}

}  // namespace

std::shared_ptr<Asset> Sprite::LoadAsset(Resources& resources, std::string_view name) {
    std::filesystem::path file =
        resources.ContentDir() / "sprites" / (std::string(name) + ".sprite.json");
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        return nullptr;  // a missing sprite is the caller's to report
    }
    std::string error;
    auto description = ReadJsonFile(file, error);
    if (!description) {
        resources.Log().Error("The sprite '" + std::string(name) + "' failed to load: " + error);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    ContentErrors errors;
    JsonFieldReader(*description, file.string(), errors, resources, nullptr)
        .Read([&](Reflector& reflector) { sprite->Reflect(reflector); });
    if (errors.Empty()) {
        if (std::string problem = Problem(*sprite); !problem.empty()) {
            errors.Add(file.string() + ": " + problem);
        }
    }
    if (!errors.Empty()) {
        for (const std::string& message : errors.Messages()) {
            resources.Log().Error(message);
        }
        resources.Log().Error("The sprite '" + std::string(name) + "' failed to load");
        return nullptr;
    }
    Resources::Identify(*sprite, name, file);
    return sprite;
}

}  // namespace Engine
