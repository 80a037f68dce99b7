#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Shrinks RGBA pixels row by row as they come, into `height` rows of `width` pixels at `out`,
// `pitch` bytes apart. Each picture pixel averages the source pixels whose centres fall inside
// it (at least one), weighted by their alpha, so a small picture keeps its edges neither dark
// nor jagged; a pixel nothing covers is clear.
class AreaShrinker {
public:
    AreaShrinker(int sourceWidth, int sourceHeight, uint8_t* out, int width, int height, int pitch);

    // The next source row, sourceWidth pixels; rows past the last the picture covers are
    // ignored.
    void Take(const uint8_t* row);

private:
    void Finish();
    int RowStart(int y) const;
    int RowEnd(int y) const;

    int _sourceWidth, _sourceHeight;
    uint8_t* _out;
    int _width, _height, _pitch;
    double _stepY;
    std::vector<int> _firstColumn;  // width + 1 column bounds
    std::vector<uint64_t> _sums;    // red, green, blue (each times alpha) and alpha per pixel
    int _sourceRow = 0;
    int _row = 0;
};

}  // namespace Engine
