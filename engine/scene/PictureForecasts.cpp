/*
 * Estimates which pictures a scene will draw, and how large on the screen, from its object trees
 * before it opens. ForecastScene picks a camera, walks every object and turns sprites and
 * animation frames into image commands in Drawn; listed sprites that the walk didn't meet go to
 * Others, without a screen size. ForecastSprites does the same for a bare list of assets. Files()
 * then reduces either result to the distinct image files.
 */
#include "engine/scene/PictureForecasts.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/render/SceneDrawList.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteRenderer.h"

namespace Engine {

namespace {

// Every object under `object`, and whether it will be active once the scene opens: active
// itself, under active parents.
template <class Visit>
void ForEachForecastObject(const GameObject& object, bool parentActive, Visit&& visit) {
    // An object that is active itself under an inactive parent gets false. The walk still enters
    // inactive branches, because ForecastScene sizes their sprites too.
    const bool active = parentActive && object.ActiveSelf();
    visit(object, active);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        ForEachForecastObject(*object.GetChild(i), active, visit);
    }
}

const Camera* ForecastCamera(const std::vector<std::unique_ptr<GameObject>>& roots) {
    const Camera* found = nullptr;
    for (const std::unique_ptr<GameObject>& root : roots) {
        ForEachForecastObject(*root, true, [&](const GameObject& object, bool active) {
            // The walk can't be stopped early, so the null checks make the first match win:
            // parents before children, roots in order. Inactive objects and disabled cameras are
            // passed over, and null comes back when nothing fits.
            if (found == nullptr && active && object.CompareTag("MainCamera")) {
                object.ForEachComponent<Camera>([&](Camera& camera) {
                    if (found == nullptr && camera.Enabled()) {
                        found = &camera;
                    }
                });
            }
        });
    }
    return found;
}

DrawList ForecastScreenList(const Camera& camera) {
    DrawList list;
    const Vector2 screen = camera.ScreenSize();
    // Rounds to the nearest pixel; a bare cast would turn 1079.6 into 1079 instead of 1080.
    list.Width = static_cast<int>(std::lround(screen.X));
    list.Height = static_cast<int>(std::lround(screen.Y));
    return list;
}

// Screen pixels per world unit, up the screen (an orthographic camera's are the same anywhere).
float ForecastPixelsPerUnit(const Camera& camera) {
    // Projects two points one unit apart in height and takes the distance: screen heights of 960
    // and 1060 give 100 pixels per unit.
    const Vector3 base = camera.GetTransform().Position();
    return std::abs(camera.WorldToScreenPoint({base.X, base.Y + 1, base.Z}).Y -
                    camera.WorldToScreenPoint(base).Y);
}

// A sprite drawn at `scale` in the world, where on the screen not known yet: in its middle.
void AddForecastSize(DrawList& list, const Sprite& sprite, Vector2 scale, float perUnit,
                     bool animated) {
    const Vector2 size = sprite.WorldSize();
    const SpriteRect& rect = sprite.Rect();
    // A sprite of 2 by 1 units at scale (-1.5, 1) and 100 pixels per unit becomes 300 by 100
    // pixels. The absolute values matter because a mirrored object has a negative scale, which
    // must not give a negative size.
    DrawCommand& command =
        list.Add(DrawKind::Image,
                 {static_cast<float>(list.Width) / 2, static_cast<float>(list.Height) / 2,
                  std::abs(size.X * scale.X) * perUnit, std::abs(size.Y * scale.Y) * perUnit});
    command.ImageFile = sprite.ImageFile();
    command.Source = {rect.X, rect.Y, rect.Width, rect.Height};
    command.Animated = animated;
}

void AddForecastPart(PictureForecast& forecast, const Sprite& sprite, bool whole) {
    PictureForecast::Part part;
    part.File = sprite.ImageFile();
    // For a whole picture Source keeps its default; otherwise it names the sprite's own piece of
    // the image.
    if (!whole) {
        const SpriteRect& rect = sprite.Rect();
        part.Source = {rect.X, rect.Y, rect.Width, rect.Height};
    }
    forecast.Others.push_back(std::move(part));
}

}  // namespace

std::vector<std::filesystem::path> PictureForecast::Files() const {
    std::vector<std::filesystem::path> files;
    const auto add = [&files](const std::filesystem::path& file) {
        // A linear search instead of a set keeps the files in the order they are first met, drawn
        // ones before the others. Sprites cut from the same image yield one entry.
        if (std::find(files.begin(), files.end(), file) == files.end()) {
            files.push_back(file);
        }
    };
    for (const DrawCommand& command : Drawn.Commands) {
        if (command.Kind == DrawKind::Image) {
            add(command.ImageFile);
        }
    }
    for (const Part& part : Others) {
        add(part.File);
    }
    return files;
}

PictureForecast ForecastScene(const std::vector<std::unique_ptr<GameObject>>& roots,
                              const std::vector<std::shared_ptr<Asset>>& shown,
                              const Camera* fallback) {
    PictureForecast forecast;
    const Camera* camera = ForecastCamera(roots);
    // The fallback counts only when the scene brings no usable camera of its own. If it is null
    // too, the walk is skipped, Drawn stays empty and every sprite in shown ends up in Others.
    if (camera == nullptr) {
        camera = fallback;
    }
    // Holds sprites by address, not by file, so two sprites cut from one image are tracked
    // separately.
    std::set<const Sprite*> sized;
    if (camera != nullptr) {
        forecast.Drawn = ForecastScreenList(*camera);
        const float perUnit = ForecastPixelsPerUnit(*camera);
        for (const std::unique_ptr<GameObject>& root : roots) {
            ForEachForecastObject(*root, true, [&](const GameObject& object, bool active) {
                const Vector3 lossy = object.GetTransform().LossyScale();
                const Vector2 scale{lossy.X, lossy.Y};
                object.ForEachComponent<SpriteRenderer>([&](SpriteRenderer& renderer) {
                    const std::shared_ptr<Sprite>& sprite = renderer.GetSprite();
                    if (!sprite) {
                        return;
                    }
                    // Where it is on the screen, if it shows at once; else at its size only
                    // (a slot the game turns on as the scene opens).
                    if (!active || !renderer.Enabled() || renderer.GetColor().A <= 0 ||
                        !AddSpriteDrawing(forecast.Drawn, renderer, *camera)) {
                        AddForecastSize(forecast.Drawn, *sprite, scale, perUnit, false);
                    }
                    // Marked whether it was placed exactly or only sized, so the pass over shown
                    // doesn't add it again.
                    sized.insert(sprite.get());
                });
                // An animation's frames are drawn where its renderer is, each at its own size.
                object.ForEachComponent<Animator>([&](Animator& animator) {
                    // The frames need a SpriteRenderer on the same object to be drawn; without one
                    // they are left out here and can still reach Others through shown.
                    if (!animator.Controller() || !object.GetComponent<SpriteRenderer>()) {
                        return;
                    }
                    // Goes through the frames of every state, not just the one that plays first. A
                    // sprite used in several frames gets a command for each use.
                    for (const AnimatorState& state : animator.Controller()->States()) {
                        for (const AnimationFrame& frame : state.Frames) {
                            if (frame.Sprite) {
                                AddForecastSize(forecast.Drawn, *frame.Sprite, scale, perUnit,
                                                true);
                                sized.insert(frame.Sprite.get());
                            }
                        }
                    }
                });
            });
        }
    }
    for (const std::shared_ptr<Asset>& asset : shown) {
        // The cast gives null for assets of other types and for empty pointers, so both are
        // skipped.
        const auto* sprite = dynamic_cast<const Sprite*>(asset.get());
        if (sprite != nullptr && sized.count(sprite) == 0) {
            AddForecastPart(forecast, *sprite, false);
        }
    }
    return forecast;
}

PictureForecast ForecastSprites(const std::vector<std::shared_ptr<Asset>>& sprites,
                                const Camera* camera) {
    PictureForecast forecast;
    float perUnit = 0;
    if (camera != nullptr) {
        forecast.Drawn = ForecastScreenList(*camera);
        perUnit = ForecastPixelsPerUnit(*camera);
    }
    for (const std::shared_ptr<Asset>& asset : sprites) {
        const auto* sprite = dynamic_cast<const Sprite*>(asset.get());
        if (sprite == nullptr) {
            continue;
        }
        // Without a camera there is no pixel scale, so the whole image is listed with no size.
        // With one, each sprite is sized as if it stood unscaled in the world and is marked as
        // animated.
        if (camera == nullptr) {
            AddForecastPart(forecast, *sprite, true);
        } else {
            AddForecastSize(forecast.Drawn, *sprite, {1, 1}, perUnit, true);
        }
    }
    return forecast;
}

}  // namespace Engine
