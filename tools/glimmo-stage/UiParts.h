#pragma once

#include <string>

#include "tools/glimmo-stage/Colour.h"
#include "tools/glimmo-stage/SceneObject.h"

namespace GlimmoStage {

// Points of the parent's rectangle: (0, 0) its bottom-left corner, (1, 1) its top-right.
struct Anchor {
    double X = 0.5, Y = 0.5;
};
constexpr Anchor Centre{0.5, 0.5};
constexpr Anchor Bottom{0.5, 0};
constexpr Anchor Top{0.5, 1};
constexpr Anchor TopRight{1, 1};
constexpr Anchor Right{1, 0.5};
constexpr Anchor Left{0, 0.5};

// A rectangle of this size whose pivot sits at (x, y) from `anchor` of the parent's rectangle;
// the pivot is the anchor point of the rectangle itself.
Json Rect(Anchor anchor, double x, double y, double width, double height);
// Covers the parent's rectangle, less `inset` on every side.
Json StretchRect(double inset = 0);
// Spans the parent's width along one edge (Bottom or Top), this high.
Json EdgeBand(Anchor edge, double height);

// Draws `sprite` tinted with `colour`; `catchesPointer` false lets taps and drags through.
Json Image(const std::string& sprite, const Colour& colour, bool catchesPointer = true);
// A plain colour over the whole rectangle: no sprite edge to blur when it is stretched.
Json Fill(const Colour& colour, bool catchesPointer = false);
Json Label(const std::string& text, int fontSize, const Colour& colour,
           const std::string& alignment = "MiddleCenter");
// A button drawn by the image on its own object, whose click runs `onClick` (a list of bindings).
Json Button(const std::string& ownPath, Json onClick = Json::array());

// A round button whose icon is its first child: the slot recolours that icon to show which of
// its two actions the next press performs.
SceneObject RoundButton(const SceneObject& parent, const std::string& name, Anchor anchor, double x,
                        double y, double size, double iconSize, const std::string& icon,
                        const Colour& face, Json onClick = Json::array());

// NAME followed by INDEX in decimal: "Slot0", "Panel2".
std::string Index(const std::string& name, size_t index);

Colour White(double alpha = 1);
Colour Black(double alpha = 1);

// The UI's root object, whose components the buttons call.
constexpr const char* CanvasName = "Canvas";

// The game's labels are set in its one rounded bold face.
constexpr const char* LabelFont = "Comfortaa-Bold";

}  // namespace GlimmoStage
