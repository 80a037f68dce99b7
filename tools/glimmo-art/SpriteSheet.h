#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

namespace GlimmoArt {

// Draws a picture into a cell of its own size: (0, 0) is the cell's top-left corner, y down.
using Painter = std::function<void(cairo_t* cr)>;

struct Pivot {
    double X = 0.5, Y = 0.5;  // (0, 0) bottom-left … (1, 1) top-right, as the engine reads it
};

// Sprites drawn into one image, packed in rows in the order they are added, and the
// description of each (sprites/NAME.sprite.json) pointing at its rectangle.
class SpriteSheet {
public:
    // The image is sprites/<imageName>.png. Cells are kept apart by padding so filtering never
    // bleeds one picture into the next.
    explicit SpriteSheet(std::string imageName, int maxWidth = 2048, int padding = 2);

    void Add(std::string name, int width, int height, Pivot pivot, double pixelsPerUnit,
             Painter painter);
    // A second description of an already added sprite's rectangle.
    void AddAlias(std::string name, const std::string& of);

    // Draws every cell and writes the image and the descriptions under outDir/sprites.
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
        int X = 0, Y = 0;  // top-left in the image, y down
    };
    struct Alias {
        std::string Name;
        size_t Cell = 0;
    };

    void Pack();
    std::string Description(const Cell& cell) const;

    std::string _imageName;
    int _maxWidth;
    int _padding;
    std::vector<Cell> _cells;
    std::vector<Alias> _aliases;
    int _width = 0, _height = 0;
};

}  // namespace GlimmoArt
