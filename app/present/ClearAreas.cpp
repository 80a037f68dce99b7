/*
 * Cuts the screen down banner by banner: an area that a banner overlaps is replaced by what is
 * left on its four sides, and areas inside others are dropped before the next banner. The results
 * may overlap one another, so they are candidates to choose from, not a tiling. The list is empty
 * when nothing stays clear.
 */
#include "app/present/ClearAreas.h"

#include <algorithm>

namespace GlimmoApp {

namespace {

using Engine::DrawRect;

bool Holds(const DrawRect& outer, const DrawRect& inner) {
    return inner.X >= outer.X && inner.Y >= outer.Y &&
           inner.X + inner.Width <= outer.X + outer.Width &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
}

// What is left of `area` above, below, left and right of `banner`, where anything is.
void AddSidesOf(const DrawRect& area, const DrawRect& banner, std::vector<DrawRect>& into) {
    const float right = area.X + area.Width;
    const float bottom = area.Y + area.Height;
    const float bannerRight = banner.X + banner.Width;
    const float bannerBottom = banner.Y + banner.Height;
    // Each side keeps the area's full width or height, so neighbours share corners. A 100 by 20
    // banner atop a 100 by 200 area leaves just {0, 20, 100, 180}; the others have no width or
    // height.
    const DrawRect sides[] = {
        {area.X, area.Y, area.Width, banner.Y - area.Y},
        {area.X, bannerBottom, area.Width, bottom - bannerBottom},
        {area.X, area.Y, banner.X - area.X, area.Height},
        {bannerRight, area.Y, right - bannerRight, area.Height},
    };
    for (const DrawRect& side : sides) {
        if (side.Width > 0 && side.Height > 0) {
            into.push_back(side);
        }
    }
}

}  // namespace

bool Overlaps(const DrawRect& a, const DrawRect& b) {
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
           b.Y < a.Y + a.Height;
}

std::vector<DrawRect> ClearAreas(DrawRect screen, const std::vector<DrawRect>& banners) {
    std::vector<DrawRect> areas{screen};
    for (const DrawRect& banner : banners) {
        std::vector<DrawRect> next;
        for (const DrawRect& area : areas) {
            if (Overlaps(area, banner)) {
                AddSidesOf(area, banner, next);
            } else {
                next.push_back(area);
            }
        }
        // An area inside another adds nothing; dropping it keeps the list to a few.
        std::vector<DrawRect> kept;
        for (size_t i = 0; i < next.size(); ++i) {
            const bool inside = std::any_of(next.begin(), next.end(), [&](const DrawRect& other) {
                const size_t j = static_cast<size_t>(&other - next.data());
                // Equal areas hold each other, so the index test drops the later one; without it
                // both would go.
                return j != i && Holds(other, next[i]) && (!Holds(next[i], other) || j < i);
            });
            if (!inside) {
                kept.push_back(next[i]);
            }
        }
        areas = std::move(kept);
    }
    return areas;
}

}  // namespace GlimmoApp
