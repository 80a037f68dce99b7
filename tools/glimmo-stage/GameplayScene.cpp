#include "tools/glimmo-stage/GameplayScene.h"

#include <string>
#include <vector>

#include "tools/glimmo-stage/UiParts.h"

namespace GlimmoStage {

namespace {

// The camera shows 10 world units of height; on the 1080-pixel reference screen a unit is 108
// pixels, which is how the UI (laid out for that screen) finds the slots.
constexpr double CameraSize = 5;
constexpr double PixelsPerUnit = 108;
constexpr double ReferenceWidth = 1920;
constexpr double ReferenceHeight = 1080;

constexpr const char* CanvasName = "Canvas";
constexpr const char* ClickSound = "Click";

// Draw order of the world: backdrop, floor, the slots' shadows, the slots.
constexpr int BackdropOrder = -100;
constexpr int FloorOrder = -90;
constexpr int ShadowOrder = -10;
constexpr int SlotOrder = 0;

// The slot panel's three round buttons.
constexpr double PanelWidth = 252;
constexpr double PanelHeight = 96;
constexpr double PanelButtonSize = 72;
constexpr double PanelButtonStep = 84;
constexpr double PanelIconSize = 44;

// The settings card sits right of the screen's middle, where the native banner (shown at the
// left of the centre line) leaves room.
constexpr double CardWidth = 900;
constexpr double CardHeight = 640;
constexpr double CardMargin = 60;
constexpr double CardCentreX = -(CardMargin + CardWidth / 2);
constexpr double TileSize = 150;
constexpr double TileIconSize = 76;
constexpr double TileColumnStep = 240;

std::string Index(const std::string& name, size_t index) {
    return name + std::to_string(index);
}

// The colours the settings panel cycles through: accent 0 is the chapter's own dark tone (dark
// mode), the others its accents, deepened a little so white icons stay legible on them.
std::vector<Colour> AccentColours(const ChapterPalette& palette) {
    constexpr double ChromeAlpha = 0.94;
    std::vector<Colour> accents = {palette.Background.Scaled(0.55).WithAlpha(ChromeAlpha)};
    for (const Colour& accent : palette.Accents) {
        accents.push_back(accent.MixedWith(palette.Background, 0.2).WithAlpha(ChromeAlpha));
    }
    return accents;
}

SceneObject CameraObject(const ChapterRecipe& chapter) {
    SceneObject camera("Main Camera");
    camera.Tag("MainCamera").Position(0, 0, -10);
    camera.Add(Component("Engine.Camera", {{"orthographicSize", CameraSize},
                                           {"backgroundColor", chapter.Palette.Background.Hex()}}));
    return camera;
}

SceneObject BackdropObject(const ChapterRecipe& chapter, const StageLayout& layout) {
    SceneObject backdrop("Background");
    backdrop.Position(0, 0, 0);
    backdrop.Add(Component("Engine.SpriteRenderer", {{"sprite", "Background_" + chapter.Mode},
                                                     {"sortingOrder", BackdropOrder}}));
    // The floor strip's top edge is its pivot: the line the slots stand on.
    SceneObject floor = backdrop.NewChild("Floor");
    floor.Position(0, layout.FeetY, 0);
    floor.Add(Component("Engine.SpriteRenderer",
                        {{"sprite", "Floor_" + chapter.Mode}, {"sortingOrder", FloorOrder}}));
    backdrop.Adopt(floor);
    return backdrop;
}

std::string PanelPath(size_t slot) {
    return std::string(CanvasName) + "/Panels/" + Index("Panel", slot);
}

SceneObject SlotObject(const ChapterRecipe& chapter, const StageLayout& layout, size_t k,
                       const std::string& stagePath) {
    SceneObject slot(Index("Slot", k), stagePath);
    // The stage manager activates the slots, with their entrances, when the scene starts.
    slot.Tag("Dabu").Active(false).Position(layout.SlotX[k], layout.FeetY, 0);
    const std::string panel = PanelPath(k);
    slot.Add(Component("GlimmoEncore.GlimmoDabu", {{"glimmo", CharacterDataName(chapter)},
                                                   {"selectedSprite", "Selected"},
                                                   {"settingsPanel", panel},
                                                   {"cancel_btn", panel + "/Cancel"},
                                                   {"muteOthers_btn", panel + "/MuteOthers"},
                                                   {"muteCurrent_btn", panel + "/MuteCurrent"}}));
    // Not looping: the loop animation's events restart the sound on every pass, in step.
    slot.Add(Component("Engine.AudioSource",
                       {{"loop", false}, {"volume", layout.SlotVolume}, {"playOnAwake", false}}));
    // Over the body, whose feet are the slot's origin: the target of drops and taps.
    slot.Add(Component("Engine.BoxCollider2D", {{"offset", {0, layout.BodyHeight / 2}},
                                                {"size", {layout.BodyWidth, layout.BodyHeight}}}));

    // The visual must stay the slot's first child.
    SceneObject visual = slot.NewChild("Visual");
    visual.Add(Component("Engine.SpriteRenderer",
                         {{"sprite", "Silhouette"}, {"sortingOrder", SlotOrder}}));
    visual.Add(Component("Engine.Animator", {{"controller", "Slot"}}));
    visual.Add(Component("GlimmoEncore.GlimmoAnimationEvents"));
    slot.Adopt(visual);

    // A soft shadow on the floor: the round sprite squashed flat under the feet.
    SceneObject shadow = slot.NewChild("Shadow");
    shadow.Position(0, 0.02, 0).Scale(layout.BodyWidth * 0.9 / 2.56, 0.14, 1);
    shadow.Add(Component(
        "Engine.SpriteRenderer",
        {{"sprite", "Circle"}, {"color", Black(0.28).Hex()}, {"sortingOrder", ShadowOrder}}));
    slot.Adopt(shadow);
    return slot;
}

SceneObject StageObject(const ChapterRecipe& chapter, const StageLayout& layout) {
    SceneObject stage("Stage");
    stage.Position(0, 0, 0);
    Json slots = Json::array();
    for (size_t k = 0; k < layout.SlotX.size(); ++k) {
        slots.push_back(stage.PathOf(Index("Slot", k)));
    }
    stage.Add(Component("GlimmoEncore.GlimmoDabuManager",
                        {{"_modeData", CharacterDataName(chapter)}, {"dabuList", slots}}));
    stage.Add(Component("GlimmoEncore.GlimmoLoopClock", {{"glimmo", CharacterDataName(chapter)},
                                                         {"joinInPhase", layout.JoinInPhase}}));
    for (size_t k = 0; k < layout.SlotX.size(); ++k) {
        stage.Adopt(SlotObject(chapter, layout, k, stage.Path()));
    }
    return stage;
}

// A round button whose icon is its first child: the slot recolours that icon to show which of
// its two actions the next press performs.
SceneObject RoundButton(const SceneObject& parent, const std::string& name, Anchor anchor, double x,
                        double y, double size, double iconSize, const std::string& icon,
                        Json onClick = Json::array()) {
    SceneObject button = parent.NewChild(name);
    button.Add(Rect(anchor, x, y, size, size));
    button.Add(Image("Circle", Black(0.3)));
    button.Add(Button(button.Path(), std::move(onClick)));
    SceneObject glyph = button.NewChild("Icon");
    glyph.Add(Rect(Centre, 0, 0, iconSize, iconSize));
    glyph.Add(Image(icon, White(), false));
    button.Adopt(glyph);
    return button;
}

SceneObject TrayBand(const SceneObject& canvas, const StageLayout& layout,
                     const ChapterPalette& palette) {
    SceneObject band = canvas.NewChild("TrayBand");
    band.Add(EdgeBand(Bottom, layout.TrayHeight));
    band.Add(Fill(AccentColours(palette).front()));
    SceneObject edge = band.NewChild("Edge");
    edge.Add(EdgeBand(Top, 4));
    edge.Add(Fill(palette.Light.WithAlpha(0.5)));
    band.Adopt(edge);
    return band;
}

SceneObject IconObject(const SceneObject& tray, const ChapterRecipe& chapter,
                       const StageLayout& layout, size_t k, double x) {
    const CharacterRecipe& character = chapter.Characters[k];
    SceneObject icon = tray.NewChild(Index("Icon", k));
    // Already where the tray's grid puts it: the icon's home is taken when it is created.
    icon.Add(Rect(Centre, x, 0, layout.IconSize, layout.IconSize));
    icon.Add(Image(character.Id + "_Icon", White()));
    icon.Add(Component("GlimmoEncore.Glimmo", {{"index", static_cast<int>(k)},
                                               {"equippedButton", icon.PathOf("Equipped")},
                                               {"activedButton", icon.PathOf("Actived")},
                                               {"glimmoData", CharacterDataName(chapter)}}));
    icon.Add(Component("Engine.CanvasGroup"));
    icon.Add(Component("GlimmoEncore.DragAndDropButton2D"));

    // On a slot: the tile dims and carries a tick.
    SceneObject equipped = icon.NewChild("Equipped");
    equipped.Active(false);
    equipped.Add(StretchRect());
    equipped.Add(Image("Tile", Black(0.55), false));
    SceneObject tick = equipped.NewChild("Check");
    tick.Add(Rect(Centre, 0, 0, 72, 72));
    tick.Add(Image("icon-check", chapter.Palette.Light, false));
    equipped.Adopt(tick);
    icon.Adopt(equipped);

    // Free to drag: a small light bar under the face.
    SceneObject actived = icon.NewChild("Actived");
    actived.Add(Rect(Bottom, 0, 8, 56, 8));
    actived.Add(Fill(chapter.Palette.Light.WithAlpha(0.9)));
    icon.Adopt(actived);
    return icon;
}

SceneObject TrayObject(const SceneObject& canvas, const ChapterRecipe& chapter,
                       const StageLayout& layout) {
    constexpr double Padding = 20;
    const size_t count = chapter.Characters.size();
    const double width = static_cast<double>(count) * layout.IconSize +
                         static_cast<double>(count - 1) * layout.IconSpacing + 2 * Padding;
    const int vertical = static_cast<int>((layout.TrayHeight - layout.IconSize) / 2);

    SceneObject tray = canvas.NewChild("Tray");
    tray.Add(Rect(Bottom, 0, 0, width, layout.TrayHeight));
    tray.Add(Component("Engine.GridLayoutGroup", {{"cellSize", {layout.IconSize, layout.IconSize}},
                                                  {"spacing", {layout.IconSpacing, 0}},
                                                  {"padding",
                                                   {{"left", static_cast<int>(Padding)},
                                                    {"right", static_cast<int>(Padding)},
                                                    {"top", vertical},
                                                    {"bottom", vertical}}},
                                                  {"startCorner", "UpperLeft"},
                                                  {"startAxis", "Horizontal"},
                                                  {"childAlignment", "MiddleCenter"},
                                                  {"constraint", "FixedRowCount"},
                                                  {"constraintCount", 1}}));
    for (size_t k = 0; k < count; ++k) {
        const double x = -width / 2 + Padding +
                         static_cast<double>(k) * (layout.IconSize + layout.IconSpacing) +
                         layout.IconSize / 2;
        tray.Adopt(IconObject(tray, chapter, layout, k, x));
    }
    return tray;
}

SceneObject PanelsObject(const SceneObject& canvas, const ChapterRecipe& chapter,
                         const StageLayout& layout) {
    SceneObject panels = canvas.NewChild("Panels");
    panels.Add(StretchRect());
    const Colour background = AccentColours(chapter.Palette).front();
    for (size_t k = 0; k < layout.SlotX.size(); ++k) {
        // Over its slot, from the screen's centre, as the camera maps the reference screen.
        SceneObject panel = panels.NewChild(Index("Panel", k));
        panel.Active(false);
        panel.Add(Rect(Centre, layout.SlotX[k] * PixelsPerUnit, layout.PanelY - ReferenceHeight / 2,
                       PanelWidth, PanelHeight));
        panel.Add(Image("Panel", background));
        panel.Adopt(RoundButton(panel, "MuteCurrent", Centre, -PanelButtonStep, 0, PanelButtonSize,
                                PanelIconSize, "icon-mute"));
        panel.Adopt(RoundButton(panel, "MuteOthers", Centre, 0, 0, PanelButtonSize, PanelIconSize,
                                "icon-solo"));
        panel.Adopt(RoundButton(panel, "Cancel", Centre, PanelButtonStep, 0, PanelButtonSize,
                                PanelIconSize, "icon-close"));
        panels.Adopt(panel);
    }
    return panels;
}

SceneObject CountdownObject(const SceneObject& topBar, const StageLayout& layout) {
    SceneObject countdown = topBar.NewChild("WatchAd");
    // Below where a top banner shows.
    countdown.Add(Rect(Top, 0, -140, 820, 80));
    const std::string panelPath = countdown.PathOf("TimerPanel");
    countdown.Add(
        Component("GlimmoEncore.WatchAdController", {{"forceAdTime", layout.ForceAdTime},
                                                     {"timerPanel", panelPath},
                                                     {"timerTxt", panelPath + "/TimerText"}}));
    SceneObject panel = countdown.NewChild("TimerPanel");
    panel.Active(false);
    panel.Add(StretchRect());
    panel.Add(Image("Panel", Black(0.72), false));
    SceneObject badge = panel.NewChild("Icon");
    badge.Add(Rect(Left, 24, 0, 56, 56));
    badge.Add(Image("icon-ad", White(), false));
    panel.Adopt(badge);
    SceneObject text = panel.NewChild("TimerText");
    text.Add(Component("Engine.RectTransform", {{"anchorMin", {0, 0}},
                                                {"anchorMax", {1, 1}},
                                                {"pivot", {0.5, 0.5}},
                                                {"sizeDelta", {-112, 0}},
                                                {"anchoredPosition", {40, 0}}}));
    text.Add(Label("Advertisement Will Show in 5 Seconds", 28, White()));
    panel.Adopt(text);
    countdown.Adopt(panel);
    return countdown;
}

SceneObject TopBarObject(const SceneObject& canvas, const StageLayout& layout) {
    SceneObject topBar = canvas.NewChild("TopBar");
    topBar.Add(EdgeBand(Top, 160));
    topBar.Adopt(RoundButton(topBar, "SettingsButton", TopRight, -28, -28, 112, 64, "icon-settings",
                             Json::array({Binding(CanvasName, "OpenSettings")})));
    topBar.Adopt(CountdownObject(topBar, layout));
    return topBar;
}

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

// The settings panel and what the Settings component needs of it: its accents and the images
// they recolour.
struct SettingsParts {
    SceneObject Panel{"SettingsPanel"};
    Json Accents = Json::array();
};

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

SceneObject CanvasObject(const ChapterRecipe& chapter, const StageLayout& layout) {
    SceneObject canvas(CanvasName);
    canvas.Add(Component("Engine.RectTransform"));
    canvas.Add(
        Component("Engine.Canvas", {{"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", 0}}));
    canvas.Add(Component("Engine.CanvasScaler",
                         {{"uiScaleMode", "ScaleWithScreenSize"},
                          {"referenceResolution", {ReferenceWidth, ReferenceHeight}},
                          {"matchWidthOrHeight", 0.5}}));

    SceneObject tray = TrayObject(canvas, chapter, layout);
    SettingsParts settings = SettingsPanelObject(canvas, chapter);
    Json backgrounds = Json::array({canvas.PathOf("TrayBand"), settings.Panel.PathOf("Card")});
    for (size_t k = 0; k < layout.SlotX.size(); ++k) {
        backgrounds.push_back(PanelPath(k));
    }
    const std::string panel = settings.Panel.Path();
    canvas.Add(Component("GlimmJam.Settings", {{"clickSound", ClickSound},
                                               {"settingsPanel", panel},
                                               {"backgrounds", backgrounds},
                                               {"darkModeOnButton", panel + "/DarkModeOn"},
                                               {"darkModeOffButton", panel + "/DarkModeOff"},
                                               {"accents", settings.Accents}}));
    canvas.Add(Component("Engine.AudioSource", {{"playOnAwake", false}}));
    // On an iPad the tray shrinks and the camera widens so that every slot fits.
    canvas.Add(Component("GlimmoEncore.AdjustRectTransformForiOS",
                         {{"targetRectTransform", tray.Path()}, {"mainCamera", "Main Camera"}}));

    canvas.Adopt(TrayBand(canvas, layout, chapter.Palette));
    canvas.Adopt(tray);
    canvas.Adopt(PanelsObject(canvas, chapter, layout));
    canvas.Adopt(TopBarObject(canvas, layout));
    canvas.Adopt(settings.Panel);
    return canvas;
}

}  // namespace

Json GameplayScene(const ChapterRecipe& chapter, const StageLayout& layout) {
    Json objects = Json::array(
        {CameraObject(chapter).ToJson(), BackdropObject(chapter, layout).ToJson(),
         StageObject(chapter, layout).ToJson(), CanvasObject(chapter, layout).ToJson()});
    return {{"objects", std::move(objects)}};
}

}  // namespace GlimmoStage
