/*
 * Looks up two sprites, reduces each to a file, a source rectangle and a border, and later draws
 * tinted rounded shapes with them into a draw list. A lookup that fails leaves its optional empty,
 * and that alone decides at draw time between the nine-slice and the stepped rows of fills.
 * Callers can therefore pass either result straight to the drawing without checking it.
 */
#include "app/present/OverlayPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/NineSlice.h"
#include "engine/sprite/Sprite.h"

namespace GlimmoApp {

namespace {

// The sprite `name` as a nine-slice picture; none, with the reason in `missing`, when it cannot be.
std::optional<OverlayPicture> FindPicture(Engine::Resources& resources, const char* name,
                                          std::vector<std::string>& missing) {
    // The checks run in this order because the later two read the sprite. Each failure adds one
    // entry to `missing` and returns none, so Find can tell from an empty list that both pictures
    // are there.
    const std::shared_ptr<Engine::Sprite> sprite = resources.Load<Engine::Sprite>(name);
    if (!sprite) {
        missing.push_back(std::string("\"") + name + "\" (no such sprite)");
        return std::nullopt;
    }
    if (!resources.Exists(sprite->ImageFile())) {
        missing.push_back(std::string("\"") + name + "\" (no picture at " +
                          sprite->ImageFile().string() + ")");
        return std::nullopt;
    }
    // AddRoundedShape divides by the largest border, so a sprite without one must not get through
    // as a picture.
    if (sprite->Border().Empty()) {
        missing.push_back(std::string("\"") + name + "\" (no border to nine-slice it by)");
        return std::nullopt;
    }
    const Engine::SpriteRect& rect = sprite->Rect();
    return OverlayPicture{
        sprite->ImageFile(), {rect.X, rect.Y, rect.Width, rect.Height}, sprite->Border()};
}

// Opaque rows, one a pixel high round the corners and one block between, so nothing is drawn
// twice and a translucent tint stays even.
void AddSteppedCorners(Engine::DrawList& list, Engine::DrawRect target, Engine::Color tint,
                       float radius) {
    // A whole radius of at most half the shorter side keeps the top and bottom rows from
    // overlapping. A 100 by 30 target with radius 20 gets 15, which leaves a block of height 0
    // between them.
    const float r = std::floor(std::clamp(radius, 0.0f, std::min(target.Width, target.Height) / 2));
    const int rows = static_cast<int>(r);
    for (int row = 0; row < rows; ++row) {
        // The circle is sampled at the middle of the row. With r = 4, row 0 lies 3.5 from the
        // centre and is inset by 4 - sqrt(16 - 12.25), about 2.06; row 3 lies 0.5 away and is
        // inset by about 0.03.
        const float fromCentre = r - static_cast<float>(row) - 0.5f;
        const float inset = r - std::sqrt(std::max(0.0f, r * r - fromCentre * fromCentre));
        const float width = target.Width - 2 * inset;
        const float y = static_cast<float>(row);
        list.Add(Engine::DrawKind::Fill, {target.X + inset, target.Y + y, width, 1}, tint);
        list.Add(Engine::DrawKind::Fill,
                 {target.X + inset, target.Y + target.Height - y - 1, width, 1}, tint);
    }
    list.Add(Engine::DrawKind::Fill, {target.X, target.Y + r, target.Width, target.Height - 2 * r},
             tint);
}

}  // namespace

OverlayPictures OverlayPictures::Find(Engine::Resources& resources, Engine::Logger& log) {
    std::vector<std::string> missing;
    OverlayPictures pictures;
    pictures.Panel = FindPicture(resources, "Panel", missing);
    pictures.Button = FindPicture(resources, "Button", missing);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& each : missing) {
            names += (names.empty() ? "" : ", ") + each;
        }
        log.Warning("Overlays: the UI shapes " + names +
                    " are missing; cards and buttons are drawn as plain rounded fills");
    }
    return pictures;
}

void AddRoundedShape(Engine::DrawList& list, const std::optional<OverlayPicture>& picture,
                     Engine::DrawRect target, Engine::Color tint, float radius) {
    // A negative size would also give std::clamp in AddSteppedCorners an upper bound below its
    // lower one, which is undefined.
    if (target.Width <= 0 || target.Height <= 0) {
        return;
    }
    if (!picture) {
        AddSteppedCorners(list, target, tint, radius);
        return;
    }
    // The picture's corner, its largest border, drawn `radius` pixels across.
    const Engine::SpriteBorder& border = picture->Border;
    const float corner = std::max({border.Left, border.Bottom, border.Right, border.Top});
    Engine::AddNineSlice(list, picture->File, picture->Source, border, target, tint,
                         radius / corner);
}

}  // namespace GlimmoApp
