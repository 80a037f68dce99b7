/*
 * Builds the JSON of the UI's components, and one ready-made round button, for the code that
 * assembles scenes. The component functions keep no state: each returns a value to hand to
 * SceneObject::Add. A button is made of a rectangle, an image and a Button component that names
 * its own object's path as the graphic.
 */
#include "tools/glimmo-stage/UiParts.h"

namespace GlimmoStage {

// Both anchors are one point, so sizeDelta is the full size, and x and y run between matching
// points of the two rectangles. With Right and x = -60, the right edge lies 60 left of the
// parent's right edge.
Json Rect(Anchor anchor, double x, double y, double width, double height) {
    return Component("Engine.RectTransform", {{"anchorMin", {anchor.X, anchor.Y}},
                                              {"anchorMax", {anchor.X, anchor.Y}},
                                              {"pivot", {anchor.X, anchor.Y}},
                                              {"sizeDelta", {width, height}},
                                              {"anchoredPosition", {x, y}}});
}

// With the anchors in opposite corners, sizeDelta is added to the parent's size: an inset of 10
// turns 1920 x 1080 into 1900 x 1060.
Json StretchRect(double inset) {
    return Component("Engine.RectTransform", {{"anchorMin", {0, 0}},
                                              {"anchorMax", {1, 1}},
                                              {"pivot", {0.5, 0.5}},
                                              {"sizeDelta", {-2 * inset, -2 * inset}},
                                              {"anchoredPosition", {0, 0}}});
}

// Only edge.Y is used. The pivot lies on the edge itself, so a band at Top hangs down into the
// parent and one at Bottom rises into it.
Json EdgeBand(Anchor edge, double height) {
    return Component("Engine.RectTransform", {{"anchorMin", {0, edge.Y}},
                                              {"anchorMax", {1, edge.Y}},
                                              {"pivot", {0.5, edge.Y}},
                                              {"sizeDelta", {0, height}},
                                              {"anchoredPosition", {0, 0}}});
}

Json Image(const std::string& sprite, const Colour& colour, bool catchesPointer) {
    return Component(
        "Engine.Image",
        {{"sprite", sprite}, {"color", colour.Hex()}, {"raycastTarget", catchesPointer}});
}

Json Fill(const Colour& colour, bool catchesPointer) {
    return Component("Engine.Image", {{"color", colour.Hex()}, {"raycastTarget", catchesPointer}});
}

Json Label(const std::string& text, int fontSize, const Colour& colour,
           const std::string& alignment) {
    return Component("Engine.Text", {{"text", text},
                                     {"font", LabelFont},
                                     {"fontSize", fontSize},
                                     {"color", colour.Hex()},
                                     {"alignment", alignment}});
}

Json Button(const std::string& ownPath, Json onClick) {
    Json fields = {{"targetGraphic", ownPath}};
    // Without bindings the member is left out rather than written as an empty list.
    if (!onClick.empty()) {
        fields["onClick"] = std::move(onClick);
    }
    return Component("Engine.Button", std::move(fields));
}

Colour White(double alpha) {
    return Colour{255, 255, 255, 255}.WithAlpha(alpha);
}

Colour Black(double alpha) {
    return Colour{0, 0, 0, 255}.WithAlpha(alpha);
}

SceneObject RoundButton(const SceneObject& parent, const std::string& name, Anchor anchor, double x,
                        double y, double size, double iconSize, const std::string& icon,
                        const Colour& face, Json onClick) {
    SceneObject button = parent.NewChild(name);
    button.Add(Rect(anchor, x, y, size, size));
    button.Add(Image("Circle", face));
    button.Add(Button(button.Path(), std::move(onClick)));
    SceneObject glyph = button.NewChild("Icon");
    glyph.Add(Rect(Centre, 0, 0, iconSize, iconSize));
    // The icon lets taps through to the face behind it, which is the button's target graphic.
    glyph.Add(Image(icon, White(), false));
    button.Adopt(glyph);
    return button;
}

std::string Index(const std::string& name, size_t index) {
    return name + std::to_string(index);
}

}  // namespace GlimmoStage
