#include "tools/glimmo-stage/GameplayScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/glimmo-stage/SettingsPanel.h"
#include "tools/glimmo-stage/UiParts.h"

namespace GlimmoStage {

namespace {

// The camera shows 10 world units of height, or more where the screen is too narrow to show
// every slot with a margin beside the outer ones.
constexpr double CameraSize = 5;
constexpr double ViewMargin = 0.7;
constexpr double ReferenceWidth = 1920;
constexpr double ReferenceHeight = 1080;
// Where the art generator centres the stage's backdrop (BackdropCentreY in
// tools/glimmo-art/Backdrops.h): it reaches from just under the feet line to above the tallest
// view, and past the sides of the widest.
constexpr double BackdropCentreY = 1.8;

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

// Wide enough for the outer slots' bodies and a margin beside them.
double MinimumViewWidth(const StageLayout& layout) {
    double reach = 0;
    for (double x : layout.SlotX) {
        reach = std::max(reach, std::abs(x) + layout.BodyWidth / 2);
    }
    return 2 * (reach + ViewMargin);
}

// The round buttons over the stage and on the slots' panels: deeper than the darkest accent, so
// the disc shows on every panel colour and the slot's white, red and yellow icons read on it.
Colour IconButtonFace(const ChapterPalette& palette) {
    return palette.Background.Scaled(0.4).WithAlpha(1);
}

SceneObject CameraObject(const ChapterRecipe& chapter, const StageLayout& layout) {
    SceneObject camera("Main Camera");
    camera.Tag("MainCamera").Position(0, 0, -10);
    camera.Add(Component("Engine.Camera", {{"orthographicSize", CameraSize},
                                           {"minimumWidth", MinimumViewWidth(layout)},
                                           {"backgroundColor", chapter.Palette.Background.Hex()}}));
    return camera;
}

SceneObject BackdropObject(const ChapterRecipe& chapter, const StageLayout& layout) {
    SceneObject backdrop("Background");
    backdrop.Position(0, BackdropCentreY, 0);
    backdrop.Add(Component("Engine.SpriteRenderer", {{"sprite", "Background_" + chapter.Mode},
                                                     {"sortingOrder", BackdropOrder}}));
    // The floor strip's top edge is its pivot: the line the slots stand on.
    SceneObject floor = backdrop.NewChild("Floor");
    floor.Position(0, layout.FeetY - BackdropCentreY, 0);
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
    const Colour face = IconButtonFace(chapter.Palette);
    for (size_t k = 0; k < layout.SlotX.size(); ++k) {
        // Its bottom edge stays above its slot's head wherever the camera shows the slot.
        SceneObject panel = panels.NewChild(Index("Panel", k));
        panel.Active(false);
        panel.Add(Component("Engine.RectTransform", {{"anchorMin", {0.5, 0.5}},
                                                     {"anchorMax", {0.5, 0.5}},
                                                     {"pivot", {0.5, 0}},
                                                     {"sizeDelta", {PanelWidth, PanelHeight}},
                                                     {"anchoredPosition", {0, 0}}}));
        panel.Add(
            Component("Engine.WorldAnchor", {{"target", "Stage/" + Index("Slot", k)},
                                             {"worldOffset", {0, layout.PanelAboveFeet, 0}}}));
        panel.Add(Image("Panel", background));
        // The buttons keep one dark face whatever the accent, so the slot's white, red and
        // yellow icons read on every panel colour.
        panel.Adopt(RoundButton(panel, "MuteCurrent", Centre, -PanelButtonStep, 0, PanelButtonSize,
                                PanelIconSize, "icon-mute", face));
        panel.Adopt(RoundButton(panel, "MuteOthers", Centre, 0, 0, PanelButtonSize, PanelIconSize,
                                "icon-solo", face));
        panel.Adopt(RoundButton(panel, "Cancel", Centre, PanelButtonStep, 0, PanelButtonSize,
                                PanelIconSize, "icon-close", face));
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

SceneObject TopBarObject(const SceneObject& canvas, const ChapterRecipe& chapter,
                         const StageLayout& layout) {
    SceneObject topBar = canvas.NewChild("TopBar");
    topBar.Add(EdgeBand(Top, 160));
    topBar.Adopt(RoundButton(topBar, "SettingsButton", TopRight, -28, -28, 112, 64, "icon-settings",
                             IconButtonFace(chapter.Palette),
                             Json::array({Binding(CanvasName, "OpenSettings")})));
    topBar.Adopt(CountdownObject(topBar, layout));
    return topBar;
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
                                               {"accents", settings.Accents},
                                               {"lightModeObjects", Json::array({"LightWash"})}}));
    canvas.Add(Component("Engine.AudioSource", {{"playOnAwake", false}}));
    // On an iPad the tray shrinks and the camera widens so that every slot fits.
    canvas.Add(Component("GlimmoEncore.AdjustRectTransformForiOS",
                         {{"targetRectTransform", tray.Path()}, {"mainCamera", "Main Camera"}}));

    canvas.Adopt(TrayBand(canvas, layout, chapter.Palette));
    canvas.Adopt(tray);
    canvas.Adopt(PanelsObject(canvas, chapter, layout));
    canvas.Adopt(TopBarObject(canvas, chapter, layout));
    canvas.Adopt(settings.Panel);
    return canvas;
}

}  // namespace

Json GameplayScene(const ChapterRecipe& chapter, const StageLayout& layout) {
    Json objects = Json::array(
        {CameraObject(chapter, layout).ToJson(), BackdropObject(chapter, layout).ToJson(),
         LightWashObject(chapter).ToJson(), StageObject(chapter, layout).ToJson(),
         CanvasObject(chapter, layout).ToJson()});
    return {{"objects", std::move(objects)}};
}

}  // namespace GlimmoStage
