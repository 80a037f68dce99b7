#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/sprite/SpriteBorder.h"

namespace Engine {

class Logger;
class Reflector;

// A rectangle of an image in pixels, x and y from the image's bottom-left corner.
struct SpriteRect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    void Reflect(Reflector& reflector);
};

// A picture cut from an image, described by content/sprites/NAME.sprite.json:
//   {"image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 256, "height": 256},
//    "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [40, 40, 40, 40]}
// The optional border is [left, bottom, right, top] in the image's pixels: what a UI image
// keeps at its own size when it stretches the sprite (nine-slicing). One that does not fit the
// rectangle is logged and ignored, so the sprite still shows, stretched as a whole.
// The image file lies beside the description. Headless runs need only the description; the
// image is read by whatever draws.
class Sprite final : public Asset {
public:
    static constexpr std::string_view Category = "sprite";
    static std::shared_ptr<Asset> LoadAsset(Resources& resources, std::string_view name);

    const std::string& Image() const { return _image; }
    std::filesystem::path ImageFile() const { return SourceFile().parent_path() / _image; }
    const SpriteRect& Rect() const { return _rect; }
    // Where the sprite's origin lies in its rectangle, (0, 0) bottom-left to (1, 1) top-right.
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Empty unless the description gives one that fits the rectangle.
    const SpriteBorder& Border() const { return _border; }
    // The rectangle's size in world units.
    Vector2 WorldSize() const {
        return {_rect.Width / _pixelsPerUnit, _rect.Height / _pixelsPerUnit};
    }

    void Reflect(Reflector& reflector);

private:
    std::string _image;
    SpriteRect _rect;
    Vector2 _pivot = {0.5f, 0.5f};
    float _pixelsPerUnit = 100;
    // As read, before it is checked against the rectangle.
    std::vector<float> _borderField;
    SpriteBorder _border;

    void TakeBorder(Logger& log, const std::string& file);
};

}  // namespace Engine
