/*
 * Shrinks a picture in one pass, holding only one output row of running sums. Take adds each
 * source row to the sums of the output row it falls in, and when that row's range is complete
 * Finish writes the averages, clears the sums and moves on. Source rows must therefore come in
 * order, top to bottom.
 */
#include "engine/backend/sdl/AreaShrinker.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AreaShrinker::AreaShrinker(int sourceWidth, int sourceHeight, uint8_t* out, int width, int height,
                           int pitch)
    : _sourceWidth(sourceWidth),
      _sourceHeight(sourceHeight),
      _out(out),
      _width(width),
      _height(height),
      _pitch(pitch),
      _stepY(static_cast<double>(sourceHeight) / height),
      _firstColumn(static_cast<size_t>(width) + 1),
      _sums(static_cast<size_t>(width) * 4) {
    const double stepX = static_cast<double>(sourceWidth) / width;
    // Bounds are rounded to whole columns: 10 columns into 4 gives a step of 2.5 and bounds 0, 3,
    // 5, 8, 10, so the pixels average 3, 2, 3 and 2 columns.
    for (int x = 0; x <= width; ++x) {
        _firstColumn[x] = std::min(sourceWidth, static_cast<int>(std::lround(x * stepX)));
    }
}

int AreaShrinker::RowStart(int y) const {
    return std::min(_sourceHeight - 1, static_cast<int>(std::lround(y * _stepY)));
}

// The end is exclusive and at least one past the start. When shrinking, it equals the next row's
// start, so each source row counts towards one output row.
int AreaShrinker::RowEnd(int y) const {
    return std::max(RowStart(y) + 1,
                    std::min(_sourceHeight, static_cast<int>(std::lround((y + 1) * _stepY))));
}

void AreaShrinker::Take(const uint8_t* row) {
    if (_row >= _height) {
        return;
    }
    if (_sourceRow >= RowStart(_row)) {
        for (int x = 0; x < _width; ++x) {
            const int left = std::min(_sourceWidth - 1, _firstColumn[x]);
            const int right = std::max(left + 1, _firstColumn[x + 1]);
            uint64_t* sum = &_sums[static_cast<size_t>(x) * 4];
            for (const uint8_t* pixel = row + left * 4; pixel < row + right * 4; pixel += 4) {
                sum[0] += uint64_t{pixel[0]} * pixel[3];
                sum[1] += uint64_t{pixel[1]} * pixel[3];
                sum[2] += uint64_t{pixel[2]} * pixel[3];
                sum[3] += pixel[3];
            }
        }
    }
    ++_sourceRow;
    if (_sourceRow >= RowEnd(_row)) {
        Finish();
    }
}

void AreaShrinker::Finish() {
    const int rows = RowEnd(_row) - RowStart(_row);
    uint8_t* out = _out + static_cast<size_t>(_row) * _pitch;
    for (int x = 0; x < _width; ++x) {
        // The same clamped bounds as in Take. They must stay alike, or the count no longer matches
        // the pixels summed.
        const int left = std::min(_sourceWidth - 1, _firstColumn[x]);
        const int right = std::max(left + 1, _firstColumn[x + 1]);
        const uint64_t count = static_cast<uint64_t>(rows) * (right - left);
        uint64_t* sum = &_sums[static_cast<size_t>(x) * 4];
        uint8_t* pixel = out + x * 4;
        const uint64_t alpha = sum[3];
        // Fully clear pixels leave no weight to divide the colours by.
        if (alpha == 0) {
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
        } else {
            // Colours divide by the summed alpha, alpha by the pixel count, each rounded to
            // nearest. An opaque red pixel beside a clear one stays red 255, with alpha (255 + 1)
            // / 2 = 128.
            pixel[0] = static_cast<uint8_t>((sum[0] + alpha / 2) / alpha);
            pixel[1] = static_cast<uint8_t>((sum[1] + alpha / 2) / alpha);
            pixel[2] = static_cast<uint8_t>((sum[2] + alpha / 2) / alpha);
            pixel[3] = static_cast<uint8_t>((alpha + count / 2) / count);
        }
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
    ++_row;
}

}  // namespace Engine
