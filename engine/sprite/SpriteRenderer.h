#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/sprite/Sprite.h"

namespace Engine {

// Shows a sprite at its object's place, tinted. What draws reads it; animators write its sprite
// every frame. Content fields: "sprite" (a sprite name), "color", "sortingOrder".
class SpriteRenderer : public Component {
    ENGINE_TYPE("Engine.SpriteRenderer")
public:
    // None shows nothing.
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

    // Multiplies the sprite's pixels; white leaves them as they are.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    // Higher orders draw over lower ones at the same depth.
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }

    void Reflect(Reflector& reflector) override;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::White();
    int32_t _sortingOrder = 0;
};

}  // namespace Engine
