#include "app/present/OverlayPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/present/AdLook.h"
#include "app/present/TextEstimate.h"

namespace GlimmoApp {

namespace {

using Engine::Color;
using Engine::DrawKind;
using Engine::DrawList;
using Engine::DrawRect;
using Engine::TextAnchor;

constexpr const char* TitleFont = "DejaVuSans-Bold";
constexpr const char* BodyFont = "DejaVuSans";
// Points to pixels, as a phone counts them: a point is a pixel at this density.
constexpr float BaselineDpi = 160;

// The screen the list is drawn on; sizes follow its short side so every profile reads alike.
struct Screen {
    float Width = 0;
    float Height = 0;
    float Short = 0;
    bool Portrait = false;

    explicit Screen(const DrawList& list)
        : Width(static_cast<float>(list.Width)),
          Height(static_cast<float>(list.Height)),
          Short(static_cast<float>(std::min(list.Width, list.Height))),
          Portrait(list.Height > list.Width) {}

    DrawRect Whole() const { return {0, 0, Width, Height}; }
    // A line thin enough for a border, never under a pixel.
    float Hairline() const { return std::max(1.0f, std::round(Short / 540)); }
};

// What a service put in Details, read without trusting its type.
std::string DetailText(const Engine::Overlay& overlay, const char* key) {
    const auto found = overlay.Details.find(key);
    return found != overlay.Details.end() && found->is_string() ? found->get<std::string>() : "";
}

double DetailNumber(const Engine::Overlay& overlay, const char* key, double fallback) {
    const auto found = overlay.Details.find(key);
    return found != overlay.Details.end() && found->is_number() ? found->get<double>() : fallback;
}

bool DetailFlag(const Engine::Overlay& overlay, const char* key, bool fallback) {
    const auto found = overlay.Details.find(key);
    return found != overlay.Details.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

void AddText(DrawList& list, DrawRect target, std::string text, const char* font, float size,
             Color tint, TextAnchor alignment) {
    Engine::DrawCommand& command = list.Add(DrawKind::Text, target, tint);
    command.Text = std::move(text);
    command.Font = font;
    command.FontSize = size;
    command.Alignment = alignment;
}

void AddBorder(DrawList& list, DrawRect target, Color tint, float thickness) {
    list.Add(DrawKind::Fill, target, tint).Border = thickness;
}

// A run of text lines stacked down the middle of a box, each as tall as its wrapped lines.
struct Line {
    std::string Text;
    const char* Font;
    float Size;
    Color Tint;
};

float StackHeight(const std::vector<Line>& lines, float width, float gap) {
    float height = 0;
    for (const Line& line : lines) {
        height += TextEstimate::Height(line.Text, line.Size, width) + gap;
    }
    return lines.empty() ? 0 : height - gap;
}

void AddStack(DrawList& list, const std::vector<Line>& lines, float x, float y, float width,
              float gap, TextAnchor alignment) {
    for (const Line& line : lines) {
        const float height = TextEstimate::Height(line.Text, line.Size, width);
        AddText(list, {x, y, width, height}, line.Text, line.Font, line.Size, line.Tint, alignment);
        y += height + gap;
    }
}

// A full-screen test ad: the network's card, what it is, how long it stays, a close button.
PaintedOverlay PaintFullScreenAd(const Engine::Overlay& overlay, double shownFor,
                                 const Screen& screen, DrawList& list) {
    PaintedOverlay painted{screen.Whole(), {}, true};
    const std::string network = DetailText(overlay, "network");
    list.Add(DrawKind::Fill, screen.Whole(), AdLook::NetworkColor(network));

    const float margin = screen.Short * 0.04f;
    const float contentWidth = screen.Width - 2 * margin;
    float closeBottom = margin;
    if (!overlay.Buttons.empty()) {
        const std::string& label = overlay.Buttons[0];
        const float labelSize = screen.Short * 0.04f;
        const float height = labelSize * 2.2f;
        const float width =
            std::min(std::max(height * 2, TextEstimate::Width(label, labelSize) + 2 * labelSize),
                     screen.Width / 2 - margin);
        const DrawRect button{screen.Width - margin - width, margin, width, height};
        list.Add(DrawKind::Fill, button, Color{0, 0, 0, 0.25f});
        AddBorder(list, button, Color::White(), screen.Hairline() * 2);
        AddText(list, button, label, TitleFont, TextEstimate::FitOneLine(label, labelSize, width),
                Color::White(), TextAnchor::MiddleCenter);
        painted.Buttons.push_back(button);
        closeBottom = button.Y + button.Height;
    }

    const std::string title = overlay.Title.empty() ? network + " test ad" : overlay.Title;
    std::vector<Line> lines{
        {title, TitleFont, screen.Short * 0.075f, Color::White()},
        {AdLook::FormatInWords(DetailText(overlay, "format")), BodyFont, screen.Short * 0.05f,
         Color::White()},
    };
    if (const double duration = DetailNumber(overlay, "duration", -1); duration >= 0) {
        lines.push_back({AdLook::Countdown(duration, shownFor), BodyFont, screen.Short * 0.04f,
                         Color{1, 1, 1, 0.85f}});
    }
    if (std::string reward = AdLook::RewardLine(DetailText(overlay, "reward")); !reward.empty()) {
        lines.push_back({reward, TitleFont, screen.Short * 0.04f, Color::White()});
    }
    std::erase_if(lines, [](const Line& line) { return line.Text.empty(); });
    const float gap = screen.Short * 0.03f;
    const float height = StackHeight(lines, contentWidth, gap);
    // Centred, but never up under the close button.
    const float top = std::max(closeBottom + margin, (screen.Height - height) / 2);
    AddStack(list, lines, margin, top, contentWidth, gap, TextAnchor::UpperCenter);

    if (const std::string unit = DetailText(overlay, "unit"); !unit.empty()) {
        const float size = screen.Short * 0.025f;
        const float unitHeight = TextEstimate::Height(unit, size, contentWidth);
        AddText(list, {margin, screen.Height - margin - unitHeight, contentWidth, unitHeight}, unit,
                BodyFont, size, Color{1, 1, 1, 0.7f}, TextAnchor::LowerCenter);
    }
    return painted;
}

DrawRect PlaceView(std::string_view position, float width, float height, const Screen& screen) {
    const float left = 0;
    const float centreX = (screen.Width - width) / 2;
    const float right = screen.Width - width;
    const float top = 0;
    const float middle = (screen.Height - height) / 2;
    const float bottom = screen.Height - height;
    if (position == "bottom") {
        return {centreX, bottom, width, height};
    }
    if (position == "topLeft") {
        return {left, top, width, height};
    }
    if (position == "topRight") {
        return {right, top, width, height};
    }
    if (position == "bottomLeft") {
        return {left, bottom, width, height};
    }
    if (position == "bottomRight") {
        return {right, bottom, width, height};
    }
    if (position == "center") {
        return {centreX, middle, width, height};
    }
    if (position == "centerLeft") {
        return {left, middle, width, height};
    }
    // "top", and where a view does not say, as the ad views default.
    return {centreX, top, width, height};
}

// A banner or MREC view at its size in points and its position, while it is on screen.
PaintedOverlay PaintBanner(const Engine::Overlay& overlay, float dpi, const Screen& screen,
                           DrawList& list) {
    if (!DetailFlag(overlay, "onScreen", true)) {
        return {};
    }
    const bool mrec = DetailText(overlay, "format") == "mrec";
    const float pixelsPerPoint = (dpi > 0 ? dpi : BaselineDpi) / BaselineDpi;
    auto pixels = [&](const char* key, double fallback, float cap) {
        double points = DetailNumber(overlay, key, fallback);
        points = points > 0 ? points : fallback;
        return std::min(cap, std::round(static_cast<float>(points) * pixelsPerPoint));
    };
    const float width = pixels("width", mrec ? 300 : 320, screen.Width);
    const float height = pixels("height", mrec ? 250 : 50, screen.Height);
    const DrawRect area = PlaceView(DetailText(overlay, "position"), width, height, screen);

    const std::string network = DetailText(overlay, "network");
    list.Add(DrawKind::Fill, area, AdLook::NetworkColor(network));
    AddBorder(list, area, Color::White(), screen.Hairline());
    const std::string title =
        overlay.Title.empty() ? network + " test " + (mrec ? "mrec" : "banner") : overlay.Title;
    const float inset = std::min(width, height) * 0.1f;
    const float size = TextEstimate::FitOneLine(
        title, std::min(height * 0.4f, screen.Short * 0.035f), width - 2 * inset);
    AddText(list, area, title, TitleFont, size, Color::White(), TextAnchor::MiddleCenter);
    return {area, {}, false};
}

// The consent form, a dialog or a message: the game dimmed, a card with the words and a
// button per answer.
class CardLayout {
public:
    CardLayout(const Engine::Overlay& overlay, const Screen& screen, float scale)
        : _overlay(overlay), _screen(screen) {
        _width = screen.Width * (screen.Portrait ? 0.85f : 0.6f);
        _pad = screen.Short * 0.04f;
        _gap = _pad * 0.6f;
        _inner = _width - 2 * _pad;
        _titleSize = screen.Short * 0.05f * scale;
        _bodySize = screen.Short * 0.036f * scale;
        _buttonSize = screen.Short * 0.036f * scale;
        _buttonHeight = _buttonSize * 2.4f;
        _titleHeight = TextEstimate::Height(overlay.Title, _titleSize, _inner);
        _bodyHeight = TextEstimate::Height(overlay.Text, _bodySize, _inner);
        _inRow = ButtonsFitInRow();
        _height = _pad + _titleHeight + (_titleHeight > 0 && _bodyHeight > 0 ? _gap : 0) +
                  _bodyHeight + (ButtonCount() > 0 ? _pad + ButtonsHeight() : 0) + _pad;
    }

    bool FitsOnScreen() const { return _height <= _screen.Height * 0.92f; }

    PaintedOverlay Paint(DrawList& list) const {
        PaintedOverlay painted{_screen.Whole(), {}, true};
        list.Add(DrawKind::Fill, _screen.Whole(), Color{0, 0, 0, 0.5f});
        const DrawRect card{(_screen.Width - _width) / 2, (_screen.Height - _height) / 2, _width,
                            _height};
        list.Add(DrawKind::Fill, card, Color::White());

        float y = card.Y + _pad;
        if (_titleHeight > 0) {
            AddText(list, {card.X + _pad, y, _inner, _titleHeight}, _overlay.Title, TitleFont,
                    _titleSize, AdLook::Rgb(0x202124), TextAnchor::UpperLeft);
            y += _titleHeight + _gap;
        }
        if (_bodyHeight > 0) {
            AddText(list, {card.X + _pad, y, _inner, _bodyHeight}, _overlay.Text, BodyFont,
                    _bodySize, AdLook::Rgb(0x3c4043), TextAnchor::UpperLeft);
        }

        const float top = card.Y + card.Height - _pad - ButtonsHeight();
        const int count = ButtonCount();
        const float width = _inRow ? RowButtonWidth() : _inner;
        for (int i = 0; i < count; ++i) {
            const float offset = static_cast<float>(i) * ((_inRow ? width : _buttonHeight) + _gap);
            const DrawRect button =
                _inRow ? DrawRect{card.X + _pad + offset, top, width, _buttonHeight}
                       : DrawRect{card.X + _pad, top + offset, width, _buttonHeight};
            PaintButton(list, button, _overlay.Buttons[static_cast<size_t>(i)]);
            painted.Buttons.push_back(button);
        }
        return painted;
    }

private:
    int ButtonCount() const { return static_cast<int>(_overlay.Buttons.size()); }

    float RowButtonWidth() const {
        const int count = std::max(1, ButtonCount());
        return (_inner - static_cast<float>(count - 1) * _gap) / static_cast<float>(count);
    }

    // Side by side when every label fits its share of the row; else one under another, as a
    // phone stacks long answers.
    bool ButtonsFitInRow() const {
        const float width = RowButtonWidth();
        return std::all_of(
            _overlay.Buttons.begin(), _overlay.Buttons.end(), [&](const std::string& label) {
                return TextEstimate::Width(label, _buttonSize) + _buttonSize <= width;
            });
    }

    float ButtonsHeight() const {
        const auto count = static_cast<float>(ButtonCount());
        if (count == 0) {
            return 0;
        }
        return _inRow ? _buttonHeight : count * _buttonHeight + (count - 1) * _gap;
    }

    void PaintButton(DrawList& list, DrawRect button, const std::string& label) const {
        const Color accent = AdLook::Rgb(0x1a73e8);
        list.Add(DrawKind::Fill, button, AdLook::Rgb(0xe8f0fe));
        AddBorder(list, button, accent, _screen.Hairline());
        AddText(list, button, label, TitleFont,
                TextEstimate::FitOneLine(label, _buttonSize, button.Width - _buttonSize / 2),
                accent, TextAnchor::MiddleCenter);
    }

    const Engine::Overlay& _overlay;
    const Screen& _screen;
    float _width = 0, _height = 0, _pad = 0, _gap = 0, _inner = 0;
    float _titleSize = 0, _bodySize = 0, _buttonSize = 0, _buttonHeight = 0;
    float _titleHeight = 0, _bodyHeight = 0;
    bool _inRow = true;
};

PaintedOverlay PaintCard(const Engine::Overlay& overlay, const Screen& screen, DrawList& list) {
    // A long text on a short screen gets smaller type rather than a card off the screen.
    float scale = 1;
    while (scale > 0.4f && !CardLayout(overlay, screen, scale).FitsOnScreen()) {
        scale *= 0.85f;
    }
    return CardLayout(overlay, screen, scale).Paint(list);
}

// A delivered notification: a dark strip at the top; a tap on it opens it.
PaintedOverlay PaintToast(const Engine::Overlay& overlay, const Screen& screen, DrawList& list) {
    const float width =
        screen.Portrait ? screen.Width * 0.92f : std::min(screen.Width * 0.6f, screen.Short * 1.1f);
    const float pad = screen.Short * 0.025f;
    const float inner = width - 2 * pad;
    const std::vector<Line> lines{
        {overlay.Title, TitleFont, screen.Short * 0.034f, Color::White()},
        {overlay.Text, BodyFont, screen.Short * 0.03f, AdLook::Rgb(0xe8eaed)},
    };
    const float gap = pad * 0.4f;
    const float height = StackHeight(lines, inner, gap) + 2 * pad;
    const DrawRect strip{(screen.Width - width) / 2, screen.Short * 0.03f, width, height};

    // Two overlapping rectangles cut the corners, which reads as rounded at this size.
    const float corner = pad * 0.5f;
    const Color dark = AdLook::Rgb(0x303134);
    list.Add(DrawKind::Fill, {strip.X + corner, strip.Y, width - 2 * corner, height}, dark);
    list.Add(DrawKind::Fill, {strip.X, strip.Y + corner, width, height - 2 * corner}, dark);
    AddStack(list, lines, strip.X + pad, strip.Y + pad, inner, gap, TextAnchor::UpperLeft);
    return {strip, {strip}, false};
}

}  // namespace

PaintedOverlay OverlayPainter::Paint(const Engine::Overlay& overlay, double shownFor, float dpi,
                                     Engine::DrawList& list) {
    if (list.Width <= 0 || list.Height <= 0) {
        return {};
    }
    const Screen screen(list);
    switch (overlay.Kind) {
        case Engine::OverlayKind::FullScreenAd:
            return PaintFullScreenAd(overlay, shownFor, screen, list);
        case Engine::OverlayKind::Banner:
            return PaintBanner(overlay, dpi, screen, list);
        case Engine::OverlayKind::ConsentForm:
        case Engine::OverlayKind::Dialog:
        case Engine::OverlayKind::Message:
            return PaintCard(overlay, screen, list);
        case Engine::OverlayKind::Notification:
            return PaintToast(overlay, screen, list);
    }
    return {};
}

}  // namespace GlimmoApp
