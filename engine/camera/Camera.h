#pragma once

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Engine {

class Device;

// An orthographic camera looking down +Z from its object's position. Screen points are in
// the device's screen pixels with the origin at the bottom-left and y up; a screen point's z
// is its distance in front of the camera.
//
// The view is the orthographic size tall, unless that would make it narrower than the minimum
// width on this screen: then it grows about its centre until it is that wide, so a world laid
// out for wide screens keeps its sides in view on narrow ones.
//
// Content fields: "orthographicSize", "minimumWidth" (world units; 0 for none),
// "backgroundColor".
class Camera : public Component {
    ENGINE_TYPE("Engine.Camera")
public:
    // Half the height of the view in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float MinimumWidth() const { return _minimumWidth; }
    void SetMinimumWidth(float width) { _minimumWidth = width; }
    // Half the height of what the camera shows on this screen: the orthographic size, or more
    // to keep the minimum width in view.
    float ViewHalfHeight() const;
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    // Width over height of the screen the camera draws to.
    float Aspect() const;
    Vector2 ScreenSize() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The first enabled camera on an active object tagged "MainCamera"; none when there is none.
    static Camera* Main();

    void Reflect(Reflector& reflector) override;

private:
    float _orthographicSize = 5;
    float _minimumWidth = 0;
    Color _backgroundColor = {0.19f, 0.30f, 0.47f, 1};
};

}  // namespace Engine
