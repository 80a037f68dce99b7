#include "tools/glimmo-stage/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/glimmo-stage/UiParts.h"

namespace GlimmoStage {

namespace {

// The settings card sits right of the screen's middle, where the native banner (shown at the
// left of the centre line) leaves room.
constexpr double CardWidth = 900;
constexpr double CardHeight = 640;
constexpr double CardMargin = 60;
constexpr double CardCentreX = -(CardMargin + CardWidth / 2);
// A tile holds its icon and, under it, its caption, so that every caption sits on the tile's
// own face rather than on the card, whose colour the accents change.
constexpr double TileWidth = 176;
constexpr double TileHeight = 190;
constexpr double TileIconSize = 76;
constexpr double TileColumnStep = 240;
constexpr double TopRowY = 70;
constexpr double BottomRowY = -170;
constexpr int CaptionSize = 28;

// The light wash covers the widest view any screen shows, with room to spare: its sprite is
// the 16-pixel white square at 100 pixels a unit.
constexpr double WashWidth = 60;
constexpr double WashHeight = 30;
constexpr double WashSpriteSize = 0.16;
constexpr double WashAlpha = 0.32;

// Relative luminance of an sRGB colour (0 black, 1 white), as the contrast ratio needs it.
double PanelLuminance(const Colour& colour) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.R) + 0.7152 * linear(colour.G) + 0.0722 * linear(colour.B);
}

double PanelContrast(const Colour& a, const Colour& b) {
    const double la = PanelLuminance(a);
    const double lb = PanelLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The chapter's two ink colours, its light tone and a deep shade of its dark one: whichever
// reads better on `face`.
Colour ReadableOn(const Colour& face, const ChapterPalette& palette) {
    const Colour light = palette.Light.WithAlpha(1);
    const Colour dark = palette.Background.Scaled(0.35).WithAlpha(1);
    return PanelContrast(light, face) >= PanelContrast(dark, face) ? light : dark;
}

// The face of the card's tiles, title and close button: the chapter's dark tone, a little
// lighter than the dark card, so it stands out from it and from every light card.
Colour TileFace(const ChapterPalette& palette) {
    return palette.Background.MixedWith(palette.Light, 0.1).WithAlpha(1);
}

SceneObject Caption(const SceneObject& parent, const std::string& text, const Colour& colour) {
    SceneObject caption = parent.NewChild("Label");
    caption.Add(Rect(Bottom, 0, 14, TileWidth, 40));
    caption.Add(Label(text, CaptionSize, colour));
    return caption;
}

// A button of the settings card: its tile, its icon and, under the icon, its label.
SceneObject TileButton(const SceneObject& panel, const std::string& name, double x, double y,
                       const std::string& icon, const std::string& label, const std::string& method,
                       const ChapterPalette& palette) {
    const Colour face = TileFace(palette);
    const Colour ink = ReadableOn(face, palette);
    SceneObject tile = panel.NewChild(name);
    tile.Add(Rect(Right, x, y, TileWidth, TileHeight));
    tile.Add(Image("Tile", face));
    tile.Add(Button(tile.Path(), Json::array({Binding(CanvasName, method)})));
    SceneObject glyph = tile.NewChild("Icon");
    glyph.Add(Rect(Centre, 0, 24, TileIconSize, TileIconSize));
    glyph.Add(Image(icon, ink, false));
    tile.Adopt(glyph);
    tile.Adopt(Caption(tile, label, ink));
    return tile;
}

// The swatch of accent `accent` (its own image in that accent, as the card is while it is the
// current one) shows the next accent as a disc inside a ring that stands out from the card.
SceneObject Swatch(const SceneObject& panel, size_t index, double x, double y, const Colour& accent,
                   const Colour& next, const ChapterPalette& palette) {
    SceneObject swatch = panel.NewChild(Index("Accent", index));
    swatch.Add(Rect(Right, x, y, TileWidth, TileHeight));
    swatch.Add(Image("Tile", accent));
    swatch.Add(Button(swatch.Path(), Json::array({Binding(CanvasName, "SetAccent")})));

    SceneObject ring = swatch.NewChild("Ring");
    ring.Add(Rect(Centre, 0, 24, 120, 120));
    ring.Add(Image("Circle", ReadableOn(accent, palette), false));
    SceneObject disc = ring.NewChild("Next");
    disc.Add(Rect(Centre, 0, 0, 100, 100));
    disc.Add(Image("Circle", next, false));
    SceneObject glyph = disc.NewChild("Icon");
    glyph.Add(Rect(Centre, 0, 0, 56, 56));
    glyph.Add(Image("icon-palette", ReadableOn(next, palette), false));
    disc.Adopt(glyph);
    ring.Adopt(disc);
    swatch.Adopt(ring);
    swatch.Adopt(Caption(swatch, "Colour", ReadableOn(accent, palette)));
    return swatch;
}

// The card's title on a pill of the tiles' face, legible whatever the card's colour.
SceneObject TitleObject(const SceneObject& panel, const ChapterPalette& palette) {
    SceneObject title = panel.NewChild("Title");
    title.Add(Rect(Right, CardCentreX + 190, 250, 380, 84));
    title.Add(Image("Button", TileFace(palette), false));
    SceneObject text = title.NewChild("Text");
    text.Add(StretchRect());
    text.Add(Label("Settings", 48, ReadableOn(TileFace(palette), palette)));
    title.Adopt(text);
    return title;
}

SceneObject CloseButton(const SceneObject& panel, const ChapterPalette& palette) {
    SceneObject button = panel.NewChild("Close");
    button.Add(Rect(Right, -CardMargin - 28, CardHeight / 2 - 70, 84, 84));
    button.Add(Image("Circle", TileFace(palette)));
    button.Add(Button(button.Path(), Json::array({Binding(CanvasName, "CloseSettings")})));
    SceneObject glyph = button.NewChild("Icon");
    glyph.Add(Rect(Centre, 0, 0, 48, 48));
    glyph.Add(Image("icon-close", ReadableOn(TileFace(palette), palette), false));
    button.Adopt(glyph);
    return button;
}

}  // namespace

std::vector<Colour> AccentColours(const ChapterPalette& palette) {
    std::vector<Colour> accents = {palette.Background.Scaled(0.55).WithAlpha(1)};
    for (const Colour& accent : palette.Accents) {
        accents.push_back(accent.MixedWith(palette.Light, 0.25).WithAlpha(1));
    }
    return accents;
}

SettingsParts SettingsPanelObject(const SceneObject& canvas, const ChapterRecipe& chapter) {
    const ChapterPalette& palette = chapter.Palette;
    SettingsParts parts{canvas.NewChild("SettingsPanel")};
    SceneObject& panel = parts.Panel;
    // While it is open a native banner takes the place of the banner.
    panel.Active(false);
    panel.Add(StretchRect());
    panel.Add(Component("OrbAds.NativeAdsController"));

    SceneObject shade = panel.NewChild("Shade");
    shade.Add(StretchRect());
    // It catches every tap meant for the tray and panels behind it.
    shade.Add(Fill(Black(0.55), true));
    panel.Adopt(shade);

    SceneObject nativeArea = panel.NewChild("NativeAdArea");
    nativeArea.Add(Rect(Left, 40, 0, 820, 680));
    panel.Adopt(nativeArea);

    // Opaque: nothing of the stage shows through the card.
    const std::vector<Colour> accents = AccentColours(palette);
    SceneObject card = panel.NewChild("Card");
    card.Add(Rect(Right, -CardMargin, 0, CardWidth, CardHeight));
    card.Add(Image("Panel", accents.front()));
    panel.Adopt(card);

    panel.Adopt(TitleObject(panel, palette));
    panel.Adopt(CloseButton(panel, palette));

    // Positions are of each tile's right edge from the panel's right-middle point.
    const double column0 = CardCentreX - TileColumnStep + TileWidth / 2;
    panel.Adopt(
        TileButton(panel, "Home", column0, TopRowY, "icon-home", "Home", "GoHome", palette));
    panel.Adopt(TileButton(panel, "ModeSelection", column0 + TileColumnStep, TopRowY,
                           "icon-chapters", "Chapters", "ModeSelection", palette));
    panel.Adopt(TileButton(panel, "Reset", column0 + 2 * TileColumnStep, TopRowY, "icon-reset",
                           "Reset", "ResetAll", palette));
    const double row2Left = CardCentreX - TileColumnStep / 2 + TileWidth / 2;
    // The two faces of the dark-mode toggle share a place; the panel shows one.
    panel.Adopt(TileButton(panel, "DarkModeOn", row2Left, BottomRowY, "icon-moon", "Dark",
                           "ToggleDarkMode", palette));
    panel.Adopt(TileButton(panel, "DarkModeOff", row2Left, BottomRowY, "icon-sun", "Light",
                           "ToggleDarkMode", palette));
    // One swatch per accent, all in one place: the current one shows, and pressing it moves on.
    for (size_t i = 0; i < accents.size(); ++i) {
        const Colour& next = accents[(i + 1) % accents.size()];
        SceneObject swatch =
            Swatch(panel, i, row2Left + TileColumnStep, BottomRowY, accents[i], next, palette);
        parts.Accents.push_back({{"color", accents[i].Hex()}, {"button", swatch.Path()}});
        panel.Adopt(swatch);
    }
    return parts;
}

SceneObject LightWashObject(const ChapterRecipe& chapter) {
    SceneObject wash("LightWash");
    wash.Active(false).Position(0, 0, 0);
    wash.Scale(WashWidth / WashSpriteSize, WashHeight / WashSpriteSize, 1);
    wash.Add(Component("Engine.SpriteRenderer",
                       {{"sprite", "Bar"},
                        {"color", chapter.Palette.Light.WithAlpha(WashAlpha).Hex()},
                        {"sortingOrder", LightWashOrder}}));
    return wash;
}

}  // namespace GlimmoStage
