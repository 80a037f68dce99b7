#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// A label drawn in its rectangle with a named font. Lets pointer events through by default,
// so a label on a button does not take the button's taps.
//
// Content fields: "text", "font", "fontSize", "color", "alignment", "raycastTarget".
class Text final : public Graphic {
    ENGINE_TYPE("Engine.Text")
public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    int32_t FontSize() const { return _fontSize; }
    void SetFontSize(int32_t size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

    void Reflect(Reflector& reflector) override;

private:
    std::string _text;
    std::string _font = "DejaVuSans";
    int32_t _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
};

}  // namespace Engine
