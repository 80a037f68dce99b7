#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace Engine {

class Sprite;

// A sprite (or a plain colour when it has none) stretched over its rectangle. A sprite with a
// border is nine-sliced: its corners keep their size, so rounded cards and pills stay round at
// any size. Catches pointer events by default.
//
// Content fields: "sprite", "color", "raycastTarget", "preserveAspect".
class Image final : public Graphic {
    ENGINE_TYPE("Engine.Image")
public:
    Image() : Graphic(true) {}

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    void Reflect(Reflector& reflector) override;

private:
    std::shared_ptr<Sprite> _sprite;
    bool _preserveAspect = false;
};

}  // namespace Engine
