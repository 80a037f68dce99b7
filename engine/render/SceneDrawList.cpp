#include "engine/render/SceneDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/device/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/NineSlice.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// A rectangle placed on the list's pixels, and whether its picture runs backwards.
struct Placement {
    DrawRect Target;
    bool FlipX = false;
    bool FlipY = false;
};

// Screen points have y up; the list has y down from the top.
Placement PlaceBetween(Vector3 screenMin, Vector3 screenMax, float screenHeight) {
    Placement placement;
    placement.FlipX = screenMax.X < screenMin.X;
    placement.FlipY = screenMax.Y < screenMin.Y;
    float left = std::min(screenMin.X, screenMax.X);
    float top = std::max(screenMin.Y, screenMax.Y);
    placement.Target = {left, screenHeight - top, std::abs(screenMax.X - screenMin.X),
                        std::abs(screenMax.Y - screenMin.Y)};
    return placement;
}

// An empty rectangle shows nothing, wherever it lies.
bool OnScreen(const DrawRect& rect, const DrawList& list) {
    return rect.Width > 0 && rect.Height > 0 && rect.X < static_cast<float>(list.Width) &&
           rect.X + rect.Width > 0 && rect.Y < static_cast<float>(list.Height) &&
           rect.Y + rect.Height > 0;
}

DrawCommand& AddImage(DrawList& list, const Placement& placement, const Sprite& sprite,
                      Color tint) {
    DrawCommand& command = list.Add(DrawKind::Image, placement.Target, tint);
    command.ImageFile = sprite.ImageFile();
    const SpriteRect& source = sprite.Rect();
    command.Source = {source.X, source.Y, source.Width, source.Height};
    command.FlipX = placement.FlipX;
    command.FlipY = placement.FlipY;
    return command;
}

}  // namespace

// The sprite's quad in world space, its pivot on the object; a negative scale turns the quad
// over its pivot, so its "min" corner may lie right of or above its "max" corner.
bool AddSpriteDrawing(DrawList& list, const SpriteRenderer& renderer, const Camera& camera) {
    const Sprite& sprite = *renderer.GetSprite();
    const Transform& transform = renderer.GetTransform();
    Vector3 position = transform.Position();
    Vector3 scale = transform.LossyScale();
    Vector2 size = sprite.WorldSize();
    Vector2 pivot = sprite.Pivot();
    Vector3 worldMin{position.X - pivot.X * size.X * scale.X,
                     position.Y - pivot.Y * size.Y * scale.Y, position.Z};
    Vector3 worldMax{worldMin.X + size.X * scale.X, worldMin.Y + size.Y * scale.Y, position.Z};
    Placement placement =
        PlaceBetween(camera.WorldToScreenPoint(worldMin), camera.WorldToScreenPoint(worldMax),
                     static_cast<float>(list.Height));
    if (!OnScreen(placement.Target, list)) {
        return false;
    }
    DrawCommand& command = AddImage(list, placement, sprite, renderer.GetColor());
    const Animator* animator = renderer.GetComponent<Animator>();
    command.Animated = animator != nullptr && animator->Controller() != nullptr;
    return true;
}

namespace {

void AddSprites(DrawList& list, const World& world, const Camera& camera) {
    std::vector<SpriteRenderer*> renderers = world.FindObjectsOfType<SpriteRenderer>();
    std::erase_if(renderers, [](const SpriteRenderer* renderer) {
        return !renderer->Enabled() || !renderer->GetSprite() || renderer->GetColor().A <= 0;
    });
    // The world's traversal is scene order, which breaks ties.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         return a->SortingOrder() < b->SortingOrder();
                     });
    for (const SpriteRenderer* renderer : renderers) {
        AddSpriteDrawing(list, *renderer, camera);
    }
}

// An overlay canvas's world space is the screen's pixels; a world-space canvas is seen through
// its camera.
Vector3 ToScreen(const Camera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// Screen pixels per unit of a UI element's own space, up its height: through every scale above
// it (the canvas's scale factor among them) and the camera of a world-space canvas.
float ScreenPixelsPerLocalUnit(const Transform& transform, const Camera* camera) {
    Vector3 base = transform.Position();
    float height = std::abs(transform.LossyScale().Y);
    Vector3 up{base.X, base.Y + height, base.Z};
    return std::abs(ToScreen(camera, up).Y - ToScreen(camera, base).Y);
}

// The largest rectangle of the sprite's shape inside the target, centred in it.
DrawRect FitAspect(const DrawRect& target, const Sprite& sprite) {
    const SpriteRect& source = sprite.Rect();
    if (source.Width <= 0 || source.Height <= 0 || target.Height <= 0) {
        return target;
    }
    float spriteAspect = source.Width / source.Height;
    DrawRect fitted = target;
    if (target.Width / target.Height > spriteAspect) {
        fitted.Width = target.Height * spriteAspect;
        fitted.X = target.X + (target.Width - fitted.Width) / 2;
    } else {
        fitted.Height = target.Width / spriteAspect;
        fitted.Y = target.Y + (target.Height - fitted.Height) / 2;
    }
    return fitted;
}

// A bordered sprite's pixels are the canvas's units as its pixels per unit compare with the
// canvas's reference pixels per unit; those units reach the screen as the element's own do.
void AddSlicedImage(DrawList& list, const Image& image, const Placement& placement, Color tint,
                    const Canvas& canvas, const Camera* camera) {
    const Sprite& sprite = *image.GetSprite();
    const float canvasUnitsPerPixel = canvas.ReferencePixelsPerUnit() / sprite.PixelsPerUnit();
    const float borderScale =
        canvasUnitsPerPixel * ScreenPixelsPerLocalUnit(image.GetTransform(), camera);
    const SpriteRect& source = sprite.Rect();
    AddNineSlice(list, sprite.ImageFile(), {source.X, source.Y, source.Width, source.Height},
                 sprite.Border(), placement.Target, tint, borderScale, placement.FlipX,
                 placement.FlipY);
}

void AddUiImage(DrawList& list, const Image& image, Placement placement, Color tint,
                const Canvas& canvas, const Camera* camera) {
    const std::shared_ptr<Sprite>& sprite = image.GetSprite();
    if (!sprite) {
        if (OnScreen(placement.Target, list)) {
            list.Add(DrawKind::Fill, placement.Target, tint);
        }
        return;
    }
    // Sliced, the sprite fills its rectangle whatever its shape.
    if (!sprite->Border().Empty()) {
        if (OnScreen(placement.Target, list)) {
            AddSlicedImage(list, image, placement, tint, canvas, camera);
        }
        return;
    }
    if (image.PreserveAspect()) {
        placement.Target = FitAspect(placement.Target, *sprite);
    }
    if (OnScreen(placement.Target, list)) {
        AddImage(list, placement, *sprite, tint);
    }
}

void AddUiText(DrawList& list, const Text& text, const Placement& placement, Color tint,
               const Camera* camera) {
    if (text.GetText().empty() || !OnScreen(placement.Target, list)) {
        return;
    }
    DrawCommand& command = list.Add(DrawKind::Text, placement.Target, tint);
    command.Text = text.GetText();
    command.Font = text.Font();
    // The font's size in the text's own space, in screen pixels.
    command.FontSize =
        static_cast<float>(text.FontSize()) * ScreenPixelsPerLocalUnit(text.GetTransform(), camera);
    command.Alignment = text.Alignment();
}

void AddUiItem(DrawList& list, const UiDrawItem& item) {
    const Graphic& graphic = *item.Target;
    // The draw colour already holds the groups' alpha (the item's GroupAlpha); not again.
    Color tint = graphic.DrawColor();
    if (tint.A <= 0) {
        return;
    }
    const Camera* camera = nullptr;
    if (item.RootCanvas->RenderMode() == CanvasRenderMode::WorldSpace) {
        camera = item.RootCanvas->EventCamera();
        if (!camera) {
            return;
        }
    }
    std::array<Vector3, 4> corners = graphic.GetRectTransform().GetWorldCorners();
    Placement placement = PlaceBetween(ToScreen(camera, corners[0]), ToScreen(camera, corners[2]),
                                       static_cast<float>(list.Height));
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        AddUiImage(list, *image, placement, tint, *item.RootCanvas, camera);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        AddUiText(list, *text, placement, tint, camera);
    }
}

}  // namespace

namespace {

// The loaded scenes' names and identities folded into one number (FNV-1a): a switch to other
// scenes, or a reload of one, changes it.
// A plain rectangle of an opaque colour over the whole screen (a loading panel) hides all
// before it: the list starts there, and what it hides is neither drawn nor held for drawing.
void DropHidden(DrawList& list) {
    const auto covers = [&list](const DrawCommand& command) {
        const DrawRect& r = command.Target;
        return command.Kind == DrawKind::Fill && command.Border <= 0 && command.Tint.A >= 1 &&
               r.X <= 0 && r.Y <= 0 && r.X + r.Width >= static_cast<float>(list.Width) &&
               r.Y + r.Height >= static_cast<float>(list.Height);
    };
    for (size_t i = list.Commands.size(); i-- > 0;) {
        if (covers(list.Commands[i])) {
            list.Commands.erase(list.Commands.begin(),
                                list.Commands.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

uint64_t LoadedScenesStamp(const World& world) {
    uint64_t stamp = 14695981039346656037ull;
    auto mix = [&stamp](uint64_t value) { stamp = (stamp ^ value) * 1099511628211ull; };
    for (const Scene* scene : world.LoadedScenes()) {
        mix(reinterpret_cast<uintptr_t>(scene));
        for (const char letter : scene->Name()) {
            mix(static_cast<unsigned char>(letter));
        }
    }
    return stamp;
}

}  // namespace

DrawList BuildSceneDrawList(const World& world, const Device& device) {
    DrawList list;
    list.Width = device.ScreenWidth();
    list.Height = device.ScreenHeight();
    list.Scenes = LoadedScenesStamp(world);
    if (const Camera* camera = Camera::Main()) {
        list.Clear = camera->BackgroundColor();
        AddSprites(list, world, *camera);
    }
    for (const UiDrawItem& item : CollectUiDrawOrder(world)) {
        AddUiItem(list, item);
    }
    DropHidden(list);
    return list;
}

}  // namespace Engine
