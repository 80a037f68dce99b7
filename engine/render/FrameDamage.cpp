/*
 * Works out which rectangles differ between two successive frames. Between leaves early when both
 * drew the same sequence; otherwise it pairs commands by Drawing number, collects the bounds of
 * the unpaired ones and hands them to Merged. If the paired commands stand in a different order in
 * the two frames, it reports the whole frame instead. No state is kept between calls.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

namespace {

bool IsEmpty(const DrawRect& r) {
    return r.Width <= 0 || r.Height <= 0;
}

// Inclusive, so a shared edge counts: spans 0 to 10 and 10 to 20 touch.
bool Touch(const DrawRect& a, const DrawRect& b) {
    return a.X <= b.X + b.Width && b.X <= a.X + a.Width && a.Y <= b.Y + b.Height &&
           b.Y <= a.Y + a.Height;
}

DrawRect Hull(const DrawRect& a, const DrawRect& b) {
    const float left = std::min(a.X, b.X);
    const float top = std::min(a.Y, b.Y);
    const float right = std::max(a.X + a.Width, b.X + b.Width);
    const float bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return {left, top, right - left, bottom - top};
}

// The commands of `from` matched one for one with a drawing of `in`, in `from`'s order; the
// bounds of the others go to `unmatched`.
std::vector<uint64_t> Kept(const std::vector<DrawnCommand>& from,
                           std::unordered_map<uint64_t, int> in, std::vector<DrawRect>& unmatched) {
    std::vector<uint64_t> kept;
    kept.reserve(from.size());
    for (const DrawnCommand& command : from) {
        auto found = in.find(command.Drawing);
        if (found != in.end() && found->second > 0) {
            // Each match uses up one count: if a drawing occurs twice in `from` but once in `in`,
            // the first is kept and the second is unmatched.
            --found->second;
            kept.push_back(command.Drawing);
        } else if (!IsEmpty(command.Bounds)) {
            unmatched.push_back(command.Bounds);
        }
    }
    return kept;
}

std::unordered_map<uint64_t, int> Counts(const std::vector<uint64_t>& drawings) {
    std::unordered_map<uint64_t, int> counts;
    counts.reserve(drawings.size());
    for (uint64_t drawing : drawings) {
        ++counts[drawing];
    }
    return counts;
}

}  // namespace

FrameDamage::Result FrameDamage::Between(const std::vector<DrawnCommand>& before,
                                         const std::vector<DrawnCommand>& after) {
    // Most frames draw what the last one did: no counting for them.
    const auto sameDrawing = [](const DrawnCommand& a, const DrawnCommand& b) {
        return a.Drawing == b.Drawing;
    };
    // Bounds are not compared, so equal numbers must mean equal pixels.
    if (std::equal(before.begin(), before.end(), after.begin(), after.end(), sameDrawing)) {
        return {};
    }
    std::vector<uint64_t> drawnBefore;
    drawnBefore.reserve(before.size());
    for (const DrawnCommand& command : before) {
        drawnBefore.push_back(command.Drawing);
    }
    Result result;
    std::vector<DrawRect> changed;
    const std::vector<uint64_t> keptAfter = Kept(after, Counts(drawnBefore), changed);
    // Counting against keptAfter, not all of `after`, gives both lists the same numbers equally
    // often, so they can differ only in order. Before 1, 2, 3 and after 1, 3, 4 both keep 1, 3,
    // and the bounds of 4 and 2 are changed.
    const std::vector<uint64_t> keptBefore = Kept(before, Counts(keptAfter), changed);
    if (keptBefore != keptAfter) {
        result.Whole = true;
        return result;
    }
    result.Rects = Merged(std::move(changed));
    return result;
}

std::vector<DrawRect> FrameDamage::Merged(std::vector<DrawRect> rects) {
    std::erase_if(rects, IsEmpty);
    // A grown rectangle may now reach one already passed over, so passes repeat until one merges
    // nothing.
    for (bool merging = true; merging;) {
        merging = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size();) {
                if (Touch(rects[i], rects[j])) {
                    rects[i] = Hull(rects[i], rects[j]);
                    // j stays put, since the next rectangle has moved into its place.
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merging = true;
                } else {
                    ++j;
                }
            }
        }
    }
    if (rects.size() > MostRects) {
        DrawRect all = rects.front();
        for (const DrawRect& r : rects) {
            all = Hull(all, r);
        }
        rects.assign(1, all);
    }
    return rects;
}

}  // namespace Engine
