#include "RectPacker.h"

#include <algorithm>
#include <numeric>

namespace GlimmoArt {

namespace {

// The packed rectangles' upper outline: runs of equal height from left to right, y down.
struct SkylineRun {
    int X = 0, Y = 0, Width = 0;
};

class Skyline {
public:
    explicit Skyline(int width) : _width(width), _runs{{0, 0, width}} {}

    // The highest place (then the leftmost) where a rectangle of this width rests on the
    // outline; none when it is wider than the outline.
    std::optional<PackPlace> Find(int width) const {
        std::optional<PackPlace> best;
        for (size_t i = 0; i < _runs.size(); ++i) {
            int x = _runs[i].X;
            if (x + width > _width) {
                break;
            }
            int y = 0;
            for (size_t j = i; j < _runs.size() && _runs[j].X < x + width; ++j) {
                y = std::max(y, _runs[j].Y);
            }
            if (!best || y < best->Y) {
                best = PackPlace{x, y};
            }
        }
        return best;
    }

    // Raises the outline over a rectangle placed at one of its runs' starts.
    void Occupy(PackPlace at, int width, int height) {
        int right = at.X + width;
        std::vector<SkylineRun> runs;
        for (const SkylineRun& run : _runs) {
            int runRight = run.X + run.Width;
            if (runRight <= at.X || run.X >= right) {
                runs.push_back(run);
                continue;
            }
            if (run.X < at.X) {
                runs.push_back({run.X, run.Y, at.X - run.X});
            }
            if (run.X <= at.X) {
                runs.push_back({at.X, at.Y + height, width});
            }
            if (runRight > right) {
                runs.push_back({right, run.Y, runRight - right});
            }
        }
        _runs = std::move(runs);
    }

private:
    int _width;
    std::vector<SkylineRun> _runs;
};

// Packs the rectangles in the order given on a skyline across a strip of the width; none when the
// strip grows taller than maxHeight.
std::optional<Packing> PackIntoWidth(const std::vector<PackSize>& sizes,
                                     const std::vector<size_t>& order, int gutter, int width,
                                     int maxHeight) {
    // Each rectangle keeps a gutter on its right and below; the image's own edges need none.
    Skyline skyline(width + gutter);
    Packing packing;
    packing.Places.resize(sizes.size());
    for (size_t index : order) {
        const PackSize& size = sizes[index];
        std::optional<PackPlace> at = skyline.Find(size.Width + gutter);
        if (!at || at->Y + size.Height > maxHeight) {
            return std::nullopt;
        }
        skyline.Occupy(*at, size.Width + gutter, size.Height + gutter);
        packing.Places[index] = *at;
        packing.Width = std::max(packing.Width, at->X + size.Width);
        packing.Height = std::max(packing.Height, at->Y + size.Height);
    }
    return packing;
}

// Packs the rectangles in the order given in rows across a strip of the width: with the
// tallest first, rows of alike heights waste little where the skyline leaves gaps.
std::optional<Packing> PackInRows(const std::vector<PackSize>& sizes,
                                  const std::vector<size_t>& order, int gutter, int width,
                                  int maxHeight) {
    Packing packing;
    packing.Places.resize(sizes.size());
    int x = 0, y = 0, rowHeight = 0;
    for (size_t index : order) {
        const PackSize& size = sizes[index];
        if (x > 0 && x + size.Width > width) {
            y += rowHeight + gutter;
            x = 0;
            rowHeight = 0;
        }
        if (size.Width > width || y + size.Height > maxHeight) {
            return std::nullopt;
        }
        packing.Places[index] = {x, y};
        x += size.Width + gutter;
        rowHeight = std::max(rowHeight, size.Height);
        packing.Width = std::max(packing.Width, x - gutter);
        packing.Height = std::max(packing.Height, y + size.Height);
    }
    return packing;
}

long long Area(const Packing& packing) {
    return static_cast<long long>(packing.Width) * packing.Height;
}

int LongerSide(const Packing& packing) {
    return std::max(packing.Width, packing.Height);
}

// Near the least area, the squarer sheet wins: a long strip wastes nothing, but makes a texture
// some devices cannot take and others pad.
constexpr double AreaSlack = 1.1;

}  // namespace

std::optional<Packing> PackRectangles(const std::vector<PackSize>& sizes, int gutter, int maxSide) {
    if (sizes.empty()) {
        return Packing{};
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].Height != sizes[b].Height) {
            return sizes[a].Height > sizes[b].Height;
        }
        return sizes[a].Width > sizes[b].Width;
    });
    int widest = 0, rowWidth = 0;
    for (const PackSize& size : sizes) {
        widest = std::max(widest, size.Width);
        rowWidth += size.Width + gutter;
    }
    // Every strip width from the widest rectangle's to all in one row: a sheet holds tens of
    // pictures, so trying each is quick, and it finds tighter sheets than any one guess.
    std::vector<Packing> packings;
    for (int width = widest; width <= std::min(maxSide, rowWidth); ++width) {
        for (auto pack : {PackIntoWidth, PackInRows}) {
            if (std::optional<Packing> packing = pack(sizes, order, gutter, width, maxSide)) {
                packings.push_back(std::move(*packing));
            }
        }
    }
    if (packings.empty()) {
        return std::nullopt;
    }
    long long least = Area(
        *std::min_element(packings.begin(), packings.end(),
                          [](const Packing& a, const Packing& b) { return Area(a) < Area(b); }));
    std::optional<Packing> best;
    for (Packing& packing : packings) {
        if (static_cast<double>(Area(packing)) > AreaSlack * static_cast<double>(least)) {
            continue;
        }
        if (!best || LongerSide(packing) < LongerSide(*best) ||
            (LongerSide(packing) == LongerSide(*best) && Area(packing) < Area(*best))) {
            best = std::move(packing);
        }
    }
    return best;
}

}  // namespace GlimmoArt
