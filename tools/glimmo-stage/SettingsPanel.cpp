#include "tools/glimmo-stage/SettingsPanel.h"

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
constexpr double TileSize = 150;
constexpr double TileIconSize = 76;
constexpr double TileColumnStep = 240;

// A square button of the settings card with its icon and, under it, its label.
SceneObject TileButton(const SceneObject& panel, const std::string& name, double x, double y,
                       const std::string& icon, const std::string& label, const std::string& method,
                       const Colour& face) {
    SceneObject tile = panel.NewChild(name);
    tile.Add(Rect(Right, x, y, TileSize, TileSize));
    tile.Add(Image("Tile", face));
    tile.Add(Button(tile.Path(), Json::array({Binding(CanvasName, method)})));
    SceneObject glyph = tile.NewChild("Icon");
    glyph.Add(Rect(Centre, 0, 0, TileIconSize, TileIconSize));
    glyph.Add(Image(icon, White(), false));
    tile.Adopt(glyph);
    SceneObject caption = tile.NewChild("Label");
    caption.Add(Rect(Bottom, 0, -56, 240, 44));
    caption.Add(Label(label, 30, White()));
    tile.Adopt(caption);
    return tile;
}

// The colours the settings panel cycles through: accent 0 is the chapter's own dark tone (dark
// mode), the others its accents, deepened a little so white icons stay legible on them.
}  // namespace

std::vector<Colour> AccentColours(const ChapterPalette& palette) {
    constexpr double ChromeAlpha = 0.94;
    std::vector<Colour> accents = {palette.Background.Scaled(0.55).WithAlpha(ChromeAlpha)};
    for (const Colour& accent : palette.Accents) {
        accents.push_back(accent.MixedWith(palette.Background, 0.2).WithAlpha(ChromeAlpha));
    }
    return accents;
}

SettingsParts SettingsPanelObject(const SceneObject& canvas, const ChapterRecipe& chapter) {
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

    const std::vector<Colour> accents = AccentColours(chapter.Palette);
    SceneObject card = panel.NewChild("Card");
    card.Add(Rect(Right, -CardMargin, 0, CardWidth, CardHeight));
    card.Add(Image("Panel", accents.front()));
    panel.Adopt(card);

    SceneObject title = panel.NewChild("Title");
    title.Add(Rect(Right, CardCentreX + 300, 250, 600, 80));
    title.Add(Label("Settings", 52, White()));
    panel.Adopt(title);

    panel.Adopt(RoundButton(panel, "Close", Right, -CardMargin - 28, CardHeight / 2 - 70, 84, 52,
                            "icon-close", Json::array({Binding(CanvasName, "CloseSettings")})));

    // Positions are of each tile's right edge from the panel's right-middle point.
    const double column0 = CardCentreX - TileColumnStep + TileSize / 2;
    const Colour face = White(0.16);
    panel.Adopt(TileButton(panel, "Home", column0, 90, "icon-home", "Home", "GoHome", face));
    panel.Adopt(TileButton(panel, "ModeSelection", column0 + TileColumnStep, 90, "icon-chapters",
                           "Chapters", "ModeSelection", face));
    panel.Adopt(TileButton(panel, "Reset", column0 + 2 * TileColumnStep, 90, "icon-reset", "Reset",
                           "ResetAll", face));
    const double row2Left = CardCentreX - TileColumnStep / 2 + TileSize / 2;
    // The two faces of the dark-mode toggle share a place; the panel shows one.
    panel.Adopt(TileButton(panel, "DarkModeOn", row2Left, -150, "icon-moon", "Dark",
                           "ToggleDarkMode", face));
    panel.Adopt(TileButton(panel, "DarkModeOff", row2Left, -150, "icon-sun", "Light",
                           "ToggleDarkMode", face));
    // One swatch per accent, all in one place: the current one shows, and pressing it moves on.
    for (size_t i = 0; i < accents.size(); ++i) {
        SceneObject swatch = TileButton(panel, Index("Accent", i), row2Left + TileColumnStep, -150,
                                        "icon-palette", "Colour", "SetAccent", accents[i]);
        parts.Accents.push_back({{"color", accents[i].Hex()}, {"button", swatch.Path()}});
        panel.Adopt(swatch);
    }
    return parts;
}

}  // namespace GlimmoStage
