#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "FittedPicture.h"

namespace GlimmoArt {

struct Pivot {
    double X = 0.5, Y = 0.5;  // (0, 0) bottom-left … (1, 1) top-right, as the engine reads it
};

// No sheet's side is longer: every device the game runs on takes textures this large.
inline constexpr int MaxSheetSide = 4096;

// Sprites drawn into one image, packed tightly, and the description of each
// (sprites/NAME.sprite.json) pointing at its rectangle.
class SpriteSheet {
public:
    // The image is sprites/<imageName>.png, no side longer than maxSide. Cells are kept apart
    // by padding so filtering never bleeds one picture into the next.
    explicit SpriteSheet(std::string imageName, int maxSide = MaxSheetSide, int padding = 2);

    // A picture drawn into a cell of its own size: the painter's (0, 0) is the cell's top-left
    // corner, y down.
    void Add(std::string name, int width, int height, Pivot pivot, double pixelsPerUnit,
             Painter painter);
    // A picture whose cell is what it paints with margin clear pixels around: the painter's
    // origin is the sprite's pivot (a character's feet), y down. Painted at once; throws an
    // ArtError naming the sprite when it paints nothing.
    void AddFitted(std::string name, double pixelsPerUnit, int margin, const Painter& painter);
    // A second description of an already added sprite's rectangle.
    void AddAlias(std::string name, const std::string& of);
    // Marks an added sprite nine-sliced: its unstretched edges, in its pixels.
    void SetBorder(const std::string& name, std::array<int, 4> leftBottomRightTop);

    // Draws every cell and writes the image and the descriptions under outDir/sprites. Throws
    // an ArtError when the cells do not fit in maxSide × maxSide.
    void Write(const std::filesystem::path& outDir);

    // The image's size; 0 until Write has packed the cells.
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    struct Cell {
        std::string Name;
        int Width = 0, Height = 0;
        Pivot Origin;
        double PixelsPerUnit = 100;
        Painter Paint;
        std::optional<std::array<int, 4>> Border;
        int X = 0, Y = 0;  // top-left in the image, y down
    };
    struct Alias {
        std::string Name;
        size_t Cell = 0;
    };

    size_t IndexOf(const std::string& name) const;
    void Pack();
    std::string Description(const Cell& cell) const;

    std::string _imageName;
    int _maxSide;
    int _padding;
    std::vector<Cell> _cells;
    std::vector<Alias> _aliases;
    int _width = 0, _height = 0;
};

}  // namespace GlimmoArt
