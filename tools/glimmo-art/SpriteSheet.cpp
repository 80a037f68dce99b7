#include "SpriteSheet.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "OutputFiles.h"
#include "PngFile.h"

namespace GlimmoArt {

SpriteSheet::SpriteSheet(std::string imageName, int maxWidth, int padding)
    : _imageName(std::move(imageName)), _maxWidth(maxWidth), _padding(padding) {}

void SpriteSheet::Add(std::string name, int width, int height, Pivot pivot, double pixelsPerUnit,
                      Painter painter) {
    _cells.push_back({std::move(name), width, height, pivot, pixelsPerUnit, std::move(painter)});
}

void SpriteSheet::AddAlias(std::string name, const std::string& of) {
    auto found = std::find_if(_cells.begin(), _cells.end(),
                              [&](const Cell& cell) { return cell.Name == of; });
    if (found == _cells.end()) {
        throw std::logic_error("sprite alias " + name + " names no sprite " + of);
    }
    _aliases.push_back({std::move(name), static_cast<size_t>(found - _cells.begin())});
}

void SpriteSheet::Pack() {
    // A sheet of one picture needs no gutter.
    int pad = _cells.size() == 1 ? 0 : _padding;
    int x = 0, y = 0, rowHeight = 0;
    _width = 0;
    for (Cell& cell : _cells) {
        int w = cell.Width + 2 * pad, h = cell.Height + 2 * pad;
        if (x > 0 && x + w > _maxWidth) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        cell.X = x + pad;
        cell.Y = y + pad;
        x += w;
        rowHeight = std::max(rowHeight, h);
        _width = std::max(_width, x);
    }
    _height = y + rowHeight;
}

std::string SpriteSheet::Description(const Cell& cell) const {
    nlohmann::ordered_json description;
    description["image"] = _imageName + ".png";
    // The engine measures rectangles from the image's bottom-left corner.
    description["rect"] = {{"x", cell.X},
                           {"y", _height - cell.Y - cell.Height},
                           {"width", cell.Width},
                           {"height", cell.Height}};
    description["pivot"] = {cell.Origin.X, cell.Origin.Y};
    description["pixelsPerUnit"] = cell.PixelsPerUnit;
    return description.dump(4) + "\n";
}

void SpriteSheet::Write(const std::filesystem::path& outDir) {
    Pack();
    Canvas canvas(_width, _height);
    cairo_t* cr = canvas.Context();
    for (const Cell& cell : _cells) {
        SavedState saved(cr);
        cairo_rectangle(cr, cell.X, cell.Y, cell.Width, cell.Height);
        cairo_clip(cr);
        cairo_translate(cr, cell.X, cell.Y);
        cell.Paint(cr);
    }
    std::filesystem::path folder = outDir / "sprites";
    WritePng(canvas.Surface(), folder / (_imageName + ".png"));
    for (const Cell& cell : _cells) {
        WriteFileIfChanged(folder / (cell.Name + ".sprite.json"), Description(cell));
    }
    for (const Alias& alias : _aliases) {
        WriteFileIfChanged(folder / (alias.Name + ".sprite.json"), Description(_cells[alias.Cell]));
    }
}

}  // namespace GlimmoArt
