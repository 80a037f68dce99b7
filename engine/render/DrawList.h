#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// A rectangle on the device's screen in pixels, as pictures are stored: origin at the top-left,
// y growing downwards. (The engine's screen points have y up; a draw list does not.)
struct DrawRect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    bool Contains(float x, float y) const {
        return x >= X && x < X + Width && y >= Y && y < Y + Height;
    }
};

enum class DrawKind : uint8_t {
    // A plain rectangle of Tint; with a Border above zero only its outline, that thick.
    Fill,
    // Source of ImageFile stretched over Target, its pixels multiplied by Tint.
    Image,
    // Text in Font at FontSize pixels, laid out inside Target: words wrapped to its width, lines
    // placed by Alignment, drawn in Tint.
    Text,
};

// One thing to draw, in the device's screen pixels. What draws it keeps no state between
// commands: a later command covers an earlier one.
struct DrawCommand {
    DrawKind Kind = DrawKind::Fill;
    DrawRect Target;
    // Multiplies the pixels; its alpha already holds every canvas group's opacity.
    Color Tint = Color::White();

    // Fill.
    float Border = 0;

    // Image: the picture file and the rectangle of it in the file's pixels, as sprites describe
    // it: x from the left, y from the bottom. What draws turns it with the picture's height.
    std::filesystem::path ImageFile;
    DrawRect Source;
    // Mirrored, for a negative scale.
    bool FlipX = false;
    bool FlipY = false;
    // One frame of an animation that draws the sheet's other cells next: what draws keeps the
    // whole sheet, not only the part drawn now.
    bool Animated = false;

    // Text. Font is a family and style name such as "DejaVuSans-Bold"; what draws finds the file.
    std::string Text;
    std::string Font;
    float FontSize = 14;
    TextAnchor Alignment = TextAnchor::UpperLeft;
};

// What one frame shows, back to front: the screen cleared to Clear, then every command in order.
struct DrawList {
    int Width = 0;
    int Height = 0;
    Color Clear = Color::Black();
    // Which scenes are loaded, as a number that changes when they do (0: not told). What draws
    // lets go of the pictures a switch left undrawn.
    uint64_t Scenes = 0;
    std::vector<DrawCommand> Commands;

    DrawCommand& Add(DrawKind kind, DrawRect target, Color tint = Color::White()) {
        DrawCommand& command = Commands.emplace_back();
        command.Kind = kind;
        command.Target = target;
        command.Tint = tint;
        return command;
    }
};

}  // namespace Engine
