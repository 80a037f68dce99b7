/*
 * Collects named pictures as painters, packs them into one image, then paints them and writes the
 * PNG and a JSON description for each sprite and alias. Adding only records a cell; places and
 * image size stay unset until Write packs, so painting and describing must come after that.
 * Aliases and borders look their sprite up by name, so it has to be added first.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ArtError.h"
#include "Canvas.h"
#include "OutputFiles.h"
#include "PngFile.h"
#include "RectPacker.h"

namespace GlimmoArt {

SpriteSheet::SpriteSheet(std::string imageName, int maxSide, int padding)
    : _imageName(std::move(imageName)), _maxSide(maxSide), _padding(padding) {}

void SpriteSheet::Add(std::string name, int width, int height, Pivot pivot, double pixelsPerUnit,
                      Painter painter) {
    _cells.push_back(
        {std::move(name), width, height, pivot, pixelsPerUnit, std::move(painter), {}});
}

void SpriteSheet::AddFitted(std::string name, double pixelsPerUnit, int margin,
                            const Painter& painter) {
    std::shared_ptr<FittedPicture> picture;
    try {
        picture = std::make_shared<FittedPicture>(painter, margin);
    } catch (const ArtError& error) {
        throw ArtError("sprite " + name + ": " + error.what());
    }
    // For example, an origin 190 pixels down a cell 200 high gives a pivot Y of 10 / 200 = 0.05.
    int width = picture->Width(), height = picture->Height();
    // The pivot is where the painter's origin landed, measured from the cell's bottom-left.
    Pivot pivot{static_cast<double>(picture->OriginX()) / width,
                static_cast<double>(height - picture->OriginY()) / height};
    // The lambda shares ownership of the finished picture, keeping it alive until Write copies it
    // into the sheet.
    Add(std::move(name), width, height, pivot, pixelsPerUnit, [picture](cairo_t* cr) {
        cairo_set_source_surface(cr, picture->Surface(), 0, 0);
        cairo_paint(cr);
    });
}

// With duplicate names the first cell added wins. An unknown name is a caller's mistake, hence
// logic_error and not ArtError.
size_t SpriteSheet::IndexOf(const std::string& name) const {
    auto found = std::find_if(_cells.begin(), _cells.end(),
                              [&](const Cell& cell) { return cell.Name == name; });
    if (found == _cells.end()) {
        throw std::logic_error("sheet " + _imageName + " holds no sprite " + name);
    }
    return static_cast<size_t>(found - _cells.begin());
}

void SpriteSheet::AddAlias(std::string name, const std::string& of) {
    // The index stays valid because cells are only ever appended.
    _aliases.push_back({std::move(name), IndexOf(of)});
}

void SpriteSheet::SetBorder(const std::string& name, std::array<int, 4> leftBottomRightTop) {
    _cells[IndexOf(name)].Border = leftBottomRightTop;
}

void SpriteSheet::Pack() {
    // A sheet of one picture needs no gutter.
    int gutter = _cells.size() == 1 ? 0 : _padding;
    std::vector<PackSize> sizes;
    for (const Cell& cell : _cells) {
        sizes.push_back({cell.Width, cell.Height});
    }
    std::optional<Packing> packing = PackRectangles(sizes, gutter, _maxSide);
    if (!packing) {
        throw ArtError("sprites/" + _imageName + ".png: its " + std::to_string(_cells.size()) +
                       " pictures do not fit in " + std::to_string(_maxSide) + " × " +
                       std::to_string(_maxSide) + " pixels");
    }
    // Places come back in the order of the sizes, not the packer's sorted order, so index i
    // belongs to cell i.
    for (size_t i = 0; i < _cells.size(); ++i) {
        _cells[i].X = packing->Places[i].X;
        _cells[i].Y = packing->Places[i].Y;
    }
    _width = packing->Width;
    _height = packing->Height;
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
    if (cell.Border) {
        description["border"] = *cell.Border;
    }
    return description.dump(4) + "\n";
}

void SpriteSheet::Write(const std::filesystem::path& outDir) {
    Pack();
    Canvas canvas(_width, _height);
    cairo_t* cr = canvas.Context();
    for (const Cell& cell : _cells) {
        // Restores the clip and the origin after each cell; otherwise the clips would intersect
        // and the offsets add up. The clip keeps a painter from drawing over its neighbours.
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
    // An alias adds no pixels: its file repeats the cell's description under another name, border
    // included.
    for (const Alias& alias : _aliases) {
        WriteFileIfChanged(folder / (alias.Name + ".sprite.json"), Description(_cells[alias.Cell]));
    }
}

}  // namespace GlimmoArt
