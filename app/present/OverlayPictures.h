#pragma once

#include <filesystem>
#include <optional>

#include "engine/render/DrawList.h"
#include "engine/sprite/SpriteBorder.h"

namespace Engine {
class Logger;
class Resources;
}  // namespace Engine

namespace GlimmoApp {

// A white UI shape of the generated content that the painter tints: where it lies in its file,
// and how far its rounded corners reach in (drawn nine-sliced).
struct OverlayPicture {
    std::filesystem::path File;
    Engine::DrawRect Source;
    Engine::SpriteBorder Border;
};

// The game's own shapes for cards and buttons, the same sprites its menus are drawn with. Either
// may be missing (content not generated, a sprite without a border); what is missing is drawn
// as a plain rounded fill instead.
struct OverlayPictures {
    std::optional<OverlayPicture> Panel;
    std::optional<OverlayPicture> Button;

    // The "Panel" and "Button" sprites from the content folders. Says once, in one line, which
    // are missing and that plain rounded fills stand in for them.
    static OverlayPictures Find(Engine::Resources& resources, Engine::Logger& log);
};

// A rounded rectangle over `target` with corners `radius` pixels round: the picture nine-sliced
// when there is one, else opaque rows of fills that step round the corners.
void AddRoundedShape(Engine::DrawList& list, const std::optional<OverlayPicture>& picture,
                     Engine::DrawRect target, Engine::Color tint, float radius);

}  // namespace GlimmoApp
