#pragma once

#include <cairo.h>

#include "Vocabulary.h"

namespace GlimmoArt {

// The outline of a character's body and where its face and costume sit, in character space:
// pixels, origin on the ground under the feet, y up.
class BodyGeometry {
public:
    // The shape at its own size, its width and height times the scales.
    explicit BodyGeometry(BodyShape shape, double widthScale = 1, double heightScale = 1);

    BodyShape Shape() const { return _shape; }
    double Width() const { return _width; }
    double Height() const { return _height; }
    double Bottom() const { return _bottom; }
    double Top() const { return _bottom + _height; }
    bool HasFeet() const { return _shape != BodyShape::Ghost; }
    // The hovering bodies float this high above the ground.
    double Hover() const { return _shape == BodyShape::Ghost ? 34 : 0; }

    // Half the body's width at height y (0 outside the body).
    double HalfWidthAt(double y) const;
    // A new closed path around the body.
    void Path(cairo_t* cr) const;

    // The face: the eyes' height, their distance from the middle and their radius.
    double EyeY() const { return _bottom + _height * _eyeLevel; }
    // The eyes keep to the shape's own proportions: a body grown only wider or taller spreads
    // them a little, but does not grow them past what its narrower side holds.
    double EyeDX() const { return _faceWidth * 0.19 * (1 + _spread) / 2; }
    double EyeR() const { return _faceWidth * 0.145; }
    double MouthY() const { return EyeY() - EyeR() * 1.55; }
    // Where an arm joins the body, on the right side (mirrored for the left).
    double ShoulderY() const { return _bottom + _height * 0.38; }

private:
    // Half the width as a fraction of the largest half width, t from 0 (bottom) to 1 (top).
    double Profile(double t) const;

    BodyShape _shape;
    double _width = 300;
    double _height = 320;
    double _bottom = 22;
    double _eyeLevel = 0.62;
    double _faceWidth = 300;  // the shape's own width times the smaller of the two scales
    double _spread = 1;       // how much wider than _faceWidth the body is
};

}  // namespace GlimmoArt
