/*
 * Turns a sprite's JSON description under "sprites" into a shared Sprite asset. Loading reads the
 * JSON, fills the fields through Reflect, checks them, settles the border and last gives the
 * sprite its identity. Unreadable JSON or a reported content error yields null, while a bad border
 * only costs the sprite its border.
 */
#include "engine/sprite/Sprite.h"

#include "engine/content/AssetFile.h"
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
    // Read as a raw list of any length; TakeBorder checks it before _border gets its four sides.
    reflector.Field("border", _borderField);
}

namespace {

// Returns the first problem found, or an empty string when the sprite is usable.
std::string Problem(const Sprite& sprite) {
    if (sprite.Image().empty() || !Resources::IsSafeName(sprite.Image())) {
        return "image must name a file beside the description";
    }
    if (sprite.Rect().Width <= 0 || sprite.Rect().Height <= 0) {
        return "rect must have a positive width and height";
    }
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(sprite.PixelsPerUnit() > 0)) {
        return "pixelsPerUnit must be positive";
    }
    return {};
}

// Why a border read as [left, bottom, right, top] cannot be used with this rectangle.
std::string BorderProblem(const std::vector<float>& border, const SpriteRect& rect) {
    if (border.size() != 4) {
        return "border must be [left, bottom, right, top]";
    }
    for (float side : border) {
        if (!(side >= 0)) {
            return "border sides must be zero or more";
        }
    }
    // Opposite sides may meet but not overlap: with a width of 32, left 20 and right 12 pass, left
    // 20 and right 13 do not.
    if (border[0] + border[2] > rect.Width || border[1] + border[3] > rect.Height) {
        return "border is larger than the rect";
    }
    return {};
}

}  // namespace

void Sprite::TakeBorder(Logger& log, const std::string& file) {
    if (_borderField.empty()) {
        return;
    }
    if (std::string problem = BorderProblem(_borderField, _rect); !problem.empty()) {
        log.Warning(file + ": " + problem + "; the sprite is drawn without a border");
    } else {
        _border = {_borderField[0], _borderField[1], _borderField[2], _borderField[3]};
    }
    // Cleared whether or not the border was accepted, so a second call returns early and leaves
    // _border alone.
    _borderField.clear();
}

std::shared_ptr<Asset> Sprite::LoadAsset(Resources& resources, std::string_view name) {
    std::filesystem::path file =
        resources.Locate(std::filesystem::path("sprites") / (std::string(name) + ".sprite.json"));
    auto description = ReadAssetJson(resources, Category, name, file);
    if (!description) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    ContentErrors errors;
    JsonFieldReader(*description, file.string(), errors, resources, nullptr)
        .Read([&](Reflector& reflector) { sprite->Reflect(reflector); });
    // Values are checked only after a clean read, so a field that failed to read is not reported
    // twice.
    if (errors.Empty()) {
        if (std::string problem = Problem(*sprite); !problem.empty()) {
            errors.Add(file.string() + ": " + problem);
        }
    }
    if (!ReportAssetErrors(resources, Category, name, errors)) {
        return nullptr;
    }
    // Needs the rect already read and found positive, as the border is measured against it.
    sprite->TakeBorder(resources.Log(), file.string());
    Resources::Identify(*sprite, name, file);
    return sprite;
}

}  // namespace Engine
