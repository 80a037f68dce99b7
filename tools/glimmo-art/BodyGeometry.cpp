#include "BodyGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Canvas.h"

namespace GlimmoArt {

namespace {

// A superellipse's half width: p = 2 is an ellipse, larger p a rounder box.
double Superellipse(double t, double p) {
    double u = std::abs(2 * t - 1);
    return std::pow(std::max(0.0, 1 - std::pow(u, p)), 1 / p);
}

struct Point {
    double X, Y;
};

// A smooth curve through the points (Catmull-Rom as cubic Béziers).
void SmoothThrough(cairo_t* cr, const std::vector<Point>& points) {
    size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point& p0 = points[i == 0 ? 0 : i - 1];
        const Point& p1 = points[i];
        const Point& p2 = points[i + 1];
        const Point& p3 = points[std::min(n - 1, i + 2)];
        cairo_curve_to(cr, p1.X + (p2.X - p0.X) / 6, p1.Y + (p2.Y - p0.Y) / 6,
                       p2.X - (p3.X - p1.X) / 6, p2.Y - (p3.Y - p1.Y) / 6, p2.X, p2.Y);
    }
}

}  // namespace

BodyGeometry::BodyGeometry(BodyShape shape, double widthScale, double heightScale) : _shape(shape) {
    switch (shape) {
        case BodyShape::Drum:
            _width = 290, _height = 318, _eyeLevel = 0.64;
            break;
        case BodyShape::Pear:
            _width = 336, _height = 318, _eyeLevel = 0.66;
            break;
        case BodyShape::Capsule:
            _width = 252, _height = 372, _eyeLevel = 0.68;
            break;
        case BodyShape::Egg:
            _width = 270, _height = 352, _eyeLevel = 0.64;
            break;
        case BodyShape::Ball:
            _width = 312, _height = 304, _eyeLevel = 0.6;
            break;
        case BodyShape::Ghost:
            _width = 282, _height = 330, _eyeLevel = 0.64;
            break;
        case BodyShape::Loaf:
            _width = 330, _height = 290, _eyeLevel = 0.62;
            break;
        case BodyShape::Mug:
            _width = 300, _height = 300, _eyeLevel = 0.6;
            break;
        case BodyShape::Box:
            _width = 300, _height = 330, _eyeLevel = 0.64;
            break;
        case BodyShape::Gem:
            _width = 320, _height = 350, _eyeLevel = 0.6;
            break;
        case BodyShape::Drop:
            _width = 300, _height = 360, _eyeLevel = 0.5;
            break;
        case BodyShape::Can:
            _width = 268, _height = 350, _eyeLevel = 0.68;
            break;
        case BodyShape::Bulb:
            _width = 320, _height = 360, _eyeLevel = 0.66;
            break;
        case BodyShape::Cloud:
            _width = 340, _height = 290, _eyeLevel = 0.58;
            break;
        case BodyShape::Bell:
            _width = 320, _height = 330, _eyeLevel = 0.56;
            break;
    }
    _faceWidth = _width * std::min(widthScale, heightScale);
    _spread = widthScale / std::min(widthScale, heightScale);
    _width *= widthScale;
    _height *= heightScale;
    _bottom = Hover() > 0 ? Hover() : 22;
}

double BodyGeometry::Profile(double t) const {
    switch (_shape) {
        case BodyShape::Drum:
            return Superellipse(t, 4.2);
        case BodyShape::Pear:
            // Wide hips, a narrower round head.
            return Superellipse(t, 2.6) * (1.0 - 0.3 * t * t);
        case BodyShape::Capsule:
            return Superellipse(t, 3.2);
        case BodyShape::Egg:
            // Widest a little below the middle.
            return Superellipse(std::pow(t, 1.18), 2.2);
        case BodyShape::Ball:
            // A ball resting on a flattened bottom.
            return Superellipse(0.04 + 0.96 * t, 2.1);
        case BodyShape::Ghost:
            // Straight sides below a dome; the hem is drawn as scallops.
            return t < 0.45 ? 1.0 : Superellipse(0.5 + (t - 0.45) / 0.55 * 0.5, 2.2);
        case BodyShape::Loaf:
            // A risen top over a narrower base, like bread out of its tin.
            return Superellipse(t, 3.4) * (0.8 + 0.2 * std::sin(Pi / 2 * std::min(1.0, t / 0.7)));
        case BodyShape::Mug:
            // Straight sides narrowing to the top, a flat rim.
            return Superellipse(t, 6) * (1.0 - 0.14 * t);
        case BodyShape::Box:
            return Superellipse(t, 8);
        case BodyShape::Gem: {
            // Facets meeting at the widest point, their corners rounded.
            double u = t < 0.55 ? (0.55 - t) / 0.55 : (t - 0.55) / 0.45;
            return std::pow(std::max(0.0, 1 - std::pow(u, 1.25)), 0.62);
        }
        case BodyShape::Drop:
            // Round below, drawn up to a soft point.
            return Superellipse(t, 2.2) * (1.0 - 0.6 * std::pow(t, 2.2));
        case BodyShape::Can:
            // Straight sides with rims at the top and the bottom.
            return Superellipse(t, 10) * (1.0 - 0.07 * std::pow(std::sin(Pi * t), 6));
        case BodyShape::Bulb: {
            // A round glass head on a narrow screw base.
            double head = Superellipse(std::clamp((t - 0.2) / 0.8, 0.0, 1.0), 2.0);
            double base = t < 0.45 ? 0.58 * Superellipse(t / 0.9, 4) : 0;
            return std::max(head, base);
        }
        case BodyShape::Cloud:
            // Puffs along the sides of a flattened ball.
            return Superellipse(t, 2.4) * (0.93 + 0.07 * std::cos(Pi * 5 * t));
        case BodyShape::Bell: {
            // A round dome over a rim that flares out at the bottom.
            constexpr double Waist = 0.38, Dome = 0.72;
            double width = t < Waist
                               ? Dome + (1 - Dome) * std::pow((Waist - t) / Waist, 2)
                               : Dome * Superellipse(0.5 + 0.5 * (t - Waist) / (1 - Waist), 2.2);
            return width * std::sqrt(std::min(1.0, t / 0.05 + 0.25));
        }
    }
    return 0;
}

double BodyGeometry::HalfWidthAt(double y) const {
    double t = (y - _bottom) / _height;
    if (t < 0 || t > 1) {
        return 0;
    }
    return Profile(t) * _width / 2;
}

void BodyGeometry::Path(cairo_t* cr) const {
    constexpr int Samples = 40;
    std::vector<Point> right;
    for (int k = 0; k <= Samples; ++k) {
        // Denser near the ends, where the outline turns fastest.
        double t = (1 - std::cos(Pi * k / Samples)) / 2;
        right.push_back({Profile(t) * _width / 2, _bottom + t * _height});
    }
    std::vector<Point> outline;
    for (const Point& p : right) {
        outline.push_back(p);
    }
    for (int k = Samples - 1; k >= 0; --k) {
        outline.push_back({-right[static_cast<size_t>(k)].X, right[static_cast<size_t>(k)].Y});
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, outline.front().X, outline.front().Y);
    SmoothThrough(cr, outline);
    if (_shape == BodyShape::Ghost) {
        // Scallops from the left corner back to the right.
        constexpr int Waves = 4;
        double left = -_width / 2, step = _width / Waves;
        for (int i = 0; i < Waves; ++i) {
            double x0 = left + i * step;
            cairo_curve_to(cr, x0 + step * 0.1, _bottom - 26, x0 + step * 0.9, _bottom - 26,
                           x0 + step, _bottom);
        }
    }
    cairo_close_path(cr);
}

}  // namespace GlimmoArt
