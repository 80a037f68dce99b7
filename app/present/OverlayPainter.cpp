#include "app/present/OverlayPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/present/AdLook.h"
#include "app/present/ClearAreas.h"
#include "app/present/OverlayLook.h"
#include "app/present/TextEstimate.h"

namespace GlimmoApp {

namespace {

using Engine::Color;
using Engine::DrawKind;
using Engine::DrawList;
using Engine::DrawRect;
using Engine::TextAnchor;
using OverlayLook::BodyFont;
using OverlayLook::DisplayFont;

// Points to pixels, as a phone counts them: a point is a pixel at this density.
constexpr float BaselineDpi = 160;
// The notification's mark on its toast, as a phone shows the app's icon.
constexpr const char* ToastMark = "\xe2\x99\xaa";  // a quaver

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
    // Space kept between an overlay and the screen's edge or a banner.
    float Margin() const { return std::round(Short * 0.03f); }
    float CardCorner() const { return std::round(Short * OverlayLook::CardCorner); }
};

// The rounded shapes the overlays are made of, from the game's pictures where there are some.
class Shapes {
public:
    explicit Shapes(const OverlayPictures* pictures) : _pictures(pictures) {}

    void Card(DrawList& list, DrawRect target, Color tint, float radius) const {
        AddRoundedShape(list, _pictures ? _pictures->Panel : std::nullopt, target, tint, radius);
    }

    void Pill(DrawList& list, DrawRect target, Color tint) const {
        AddRoundedShape(list, _pictures ? _pictures->Button : std::nullopt, target, tint,
                        target.Height * OverlayLook::ButtonCorner);
    }

private:
    const OverlayPictures* _pictures;
};

TextEstimate::Face FaceOf(std::string_view font) {
    return font == DisplayFont ? TextEstimate::Face::Display : TextEstimate::Face::Body;
}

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

// A pill with its label centred in the display face, in whichever ink reads on its colour.
void AddPillButton(DrawList& list, const Shapes& shapes, DrawRect button, const std::string& label,
                   Color fill, float labelSize) {
    shapes.Pill(list, button, fill);
    const float room = button.Width - button.Height;
    AddText(list, button, label, DisplayFont,
            TextEstimate::FitOneLine(label, labelSize, room, TextEstimate::Face::Display),
            OverlayLook::InkOn(fill), TextAnchor::MiddleCenter);
}

// A run of text lines stacked down the middle of a box, each as tall as its wrapped lines.
struct Line {
    std::string Text;
    const char* Font;
    float Size;
    Color Tint;

    float Height(float width) const {
        return TextEstimate::Height(Text, Size, width, FaceOf(Font));
    }
};

float StackHeight(const std::vector<Line>& lines, float width, float gap) {
    float height = 0;
    for (const Line& line : lines) {
        height += line.Height(width) + gap;
    }
    return lines.empty() ? 0 : height - gap;
}

void AddStack(DrawList& list, const std::vector<Line>& lines, float x, float y, float width,
              float gap, TextAnchor alignment) {
    for (const Line& line : lines) {
        const float height = line.Height(width);
        AddText(list, {x, y, width, height}, line.Text, line.Font, line.Size, line.Tint, alignment);
        y += height + gap;
    }
}

// The clear area a card goes in: the largest part of the screen no banner covers.
DrawRect LargestClearArea(const Screen& screen, const std::vector<DrawRect>& banners) {
    DrawRect best = screen.Whole();
    float bestArea = -1;
    for (const DrawRect& area : ClearAreas(screen.Whole(), banners)) {
        if (area.Width * area.Height > bestArea) {
            best = area;
            bestArea = area.Width * area.Height;
        }
    }
    return best;
}

// A full-screen test ad: the network's card on the night sky, what it is, how long it stays,
// a close button.
PaintedOverlay PaintFullScreenAd(const Engine::Overlay& overlay, double shownFor,
                                 const Screen& screen, const Shapes& shapes, DrawList& list) {
    PaintedOverlay painted{screen.Whole(), {}, true};
    const std::string network = DetailText(overlay, "network");
    const Color brand = AdLook::NetworkColor(network);
    const Color ink = OverlayLook::InkOn(brand);
    list.Add(DrawKind::Fill, screen.Whole(), OverlayLook::Night());
    const float margin = screen.Margin();
    const DrawRect card{margin, margin, screen.Width - 2 * margin, screen.Height - 2 * margin};
    shapes.Card(list, card, brand, screen.CardCorner() * 1.5f);

    const float pad = screen.Short * 0.04f;
    const float contentWidth = card.Width - 2 * pad;
    float closeBottom = card.Y;
    if (!overlay.Buttons.empty()) {
        const std::string& label = overlay.Buttons[0];
        const float labelSize = screen.Short * 0.04f;
        const float height = labelSize * 2.2f;
        const float wanted =
            TextEstimate::Width(label, labelSize, TextEstimate::Face::Display) + height;
        const float width = std::min(std::max(height * 2.4f, wanted), card.Width / 2 - pad);
        const DrawRect button{card.X + card.Width - pad - width, card.Y + pad, width, height};
        AddPillButton(list, shapes, button, label, OverlayLook::Ink(), labelSize);
        painted.Buttons.push_back(button);
        closeBottom = button.Y + button.Height;
    }

    const std::string title = overlay.Title.empty() ? network + " test ad" : overlay.Title;
    std::vector<Line> lines{
        {title, DisplayFont, screen.Short * 0.075f, ink},
        {AdLook::FormatInWords(DetailText(overlay, "format")), BodyFont, screen.Short * 0.05f, ink},
    };
    if (const double duration = DetailNumber(overlay, "duration", -1); duration >= 0) {
        lines.push_back(
            {AdLook::Countdown(duration, shownFor), BodyFont, screen.Short * 0.04f, ink});
    }
    if (std::string reward = AdLook::RewardLine(DetailText(overlay, "reward")); !reward.empty()) {
        lines.push_back({reward, DisplayFont, screen.Short * 0.04f, ink});
    }
    std::erase_if(lines, [](const Line& line) { return line.Text.empty(); });
    const float gap = screen.Short * 0.03f;
    const float height = StackHeight(lines, contentWidth, gap);
    // Centred, but never up under the close button.
    const float top = std::max(closeBottom + pad, (screen.Height - height) / 2);
    AddStack(list, lines, card.X + pad, top, contentWidth, gap, TextAnchor::UpperCenter);

    if (const std::string unit = DetailText(overlay, "unit"); !unit.empty()) {
        const float size = screen.Short * 0.025f;
        const float unitHeight = TextEstimate::Height(unit, size, contentWidth);
        AddText(list,
                {card.X + pad, card.Y + card.Height - pad - unitHeight, contentWidth, unitHeight},
                unit, BodyFont, size, ink, TextAnchor::LowerCenter);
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

// A banner or MREC view at its size in points and its position, while it is on screen: a
// rounded card in the network's colour.
PaintedOverlay PaintBanner(const Engine::Overlay& overlay, OverlayFrame& frame,
                           const Screen& screen, const Shapes& shapes, DrawList& list) {
    if (!DetailFlag(overlay, "onScreen", true)) {
        return {};
    }
    const bool mrec = DetailText(overlay, "format") == "mrec";
    const float pixelsPerPoint = (frame.Dpi > 0 ? frame.Dpi : BaselineDpi) / BaselineDpi;
    auto pixels = [&](const char* key, double fallback, float cap) {
        double points = DetailNumber(overlay, key, fallback);
        points = points > 0 ? points : fallback;
        return std::min(cap, std::round(static_cast<float>(points) * pixelsPerPoint));
    };
    const float width = pixels("width", mrec ? 300 : 320, screen.Width);
    const float height = pixels("height", mrec ? 250 : 50, screen.Height);
    const DrawRect area = PlaceView(DetailText(overlay, "position"), width, height, screen);

    const std::string network = DetailText(overlay, "network");
    const Color brand = AdLook::NetworkColor(network);
    // Rounded a little, as the game's tiles are; a small banner no more than a fifth of its height.
    const float corner = std::min(screen.CardCorner() * 0.6f, std::min(width, height) * 0.2f);
    shapes.Card(list, area, brand, std::round(corner));
    const std::string title =
        overlay.Title.empty() ? network + " test " + (mrec ? "mrec" : "banner") : overlay.Title;
    const float inset = std::min(width, height) * 0.15f;
    const float size =
        TextEstimate::FitOneLine(title, std::min(height * 0.4f, screen.Short * 0.035f),
                                 width - 2 * inset, TextEstimate::Face::Display);
    AddText(list, area, title, DisplayFont, size, OverlayLook::InkOn(brand),
            TextAnchor::MiddleCenter);
    frame.Banners.push_back(area);
    return {area, {}, false};
}

// The consent form, a dialog or a message: the game dimmed, a card with the words and a
// button per answer, in the largest part of the screen that no banner covers.
class CardLayout {
public:
    CardLayout(const Engine::Overlay& overlay, const Screen& screen, DrawRect area, float scale)
        : _overlay(overlay), _screen(screen), _area(area) {
        const float margin = screen.Margin();
        _width = std::min(screen.Width * (screen.Portrait ? 0.85f : 0.6f), area.Width - 2 * margin);
        _pad = screen.Short * 0.045f;
        _gap = _pad * 0.55f;
        _inner = _width - 2 * _pad;
        _titleSize = screen.Short * 0.05f * scale;
        _bodySize = screen.Short * 0.036f * scale;
        _buttonSize = screen.Short * 0.036f * scale;
        _buttonHeight = _buttonSize * 2.4f;
        _titleHeight =
            TextEstimate::Height(overlay.Title, _titleSize, _inner, TextEstimate::Face::Display);
        _bodyHeight = TextEstimate::Height(overlay.Text, _bodySize, _inner);
        _inRow = ButtonsFitInRow();
        _height = _pad + _titleHeight + (_titleHeight > 0 && _bodyHeight > 0 ? _gap : 0) +
                  _bodyHeight + (ButtonCount() > 0 ? _pad + ButtonsHeight() : 0) + _pad;
    }

    bool Fits() const { return _height <= _area.Height - 2 * _screen.Margin(); }

    PaintedOverlay Paint(const Shapes& shapes, DrawList& list) const {
        PaintedOverlay painted{_screen.Whole(), {}, true};
        list.Add(DrawKind::Fill, _screen.Whole(), OverlayLook::Dim());
        const DrawRect card{std::round(_area.X + (_area.Width - _width) / 2),
                            std::round(_area.Y + (_area.Height - _height) / 2), _width, _height};
        shapes.Card(list, card, OverlayLook::Card(), _screen.CardCorner());

        float y = card.Y + _pad;
        if (_titleHeight > 0) {
            AddText(list, {card.X + _pad, y, _inner, _titleHeight}, _overlay.Title, DisplayFont,
                    _titleSize, OverlayLook::Ink(), TextAnchor::UpperLeft);
            y += _titleHeight + _gap;
        }
        if (_bodyHeight > 0) {
            AddText(list, {card.X + _pad, y, _inner, _bodyHeight}, _overlay.Text, BodyFont,
                    _bodySize, OverlayLook::SoftInk(), TextAnchor::UpperLeft);
        }

        const float top = card.Y + card.Height - _pad - ButtonsHeight();
        const int count = ButtonCount();
        const float width = _inRow ? RowButtonWidth() : _inner;
        for (int i = 0; i < count; ++i) {
            const float offset = static_cast<float>(i) * ((_inRow ? width : _buttonHeight) + _gap);
            const DrawRect button =
                _inRow ? DrawRect{card.X + _pad + offset, top, width, _buttonHeight}
                       : DrawRect{card.X + _pad, top + offset, width, _buttonHeight};
            AddPillButton(list, shapes, button, _overlay.Buttons[static_cast<size_t>(i)],
                          ButtonColour(i), _buttonSize);
            painted.Buttons.push_back(button);
        }
        return painted;
    }

private:
    int ButtonCount() const { return static_cast<int>(_overlay.Buttons.size()); }

    // The first answer stands out as the start screen's play button does; a consent form
    // offers its choices alike, so none is pushed.
    Color ButtonColour(int index) const {
        const bool alike = _overlay.Kind == Engine::OverlayKind::ConsentForm;
        return index == 0 && !alike ? OverlayLook::Primary() : OverlayLook::Secondary();
    }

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
                return TextEstimate::Width(label, _buttonSize, TextEstimate::Face::Display) +
                           _buttonHeight <=
                       width;
            });
    }

    float ButtonsHeight() const {
        const auto count = static_cast<float>(ButtonCount());
        if (count == 0) {
            return 0;
        }
        return _inRow ? _buttonHeight : count * _buttonHeight + (count - 1) * _gap;
    }

    const Engine::Overlay& _overlay;
    const Screen& _screen;
    DrawRect _area;
    float _width = 0, _height = 0, _pad = 0, _gap = 0, _inner = 0;
    float _titleSize = 0, _bodySize = 0, _buttonSize = 0, _buttonHeight = 0;
    float _titleHeight = 0, _bodyHeight = 0;
    bool _inRow = true;
};

PaintedOverlay PaintCard(const Engine::Overlay& overlay, const OverlayFrame& frame,
                         const Screen& screen, const Shapes& shapes, DrawList& list) {
    const DrawRect area = LargestClearArea(screen, frame.Banners);
    // A long text on a short screen gets smaller type rather than a card off the screen.
    float scale = 1;
    while (scale > 0.4f && !CardLayout(overlay, screen, area, scale).Fits()) {
        scale *= 0.85f;
    }
    return CardLayout(overlay, screen, area, scale).Paint(shapes, list);
}

// Where a toast goes: as high as it can, in a clear area wide and tall enough for it; the
// largest clear area when none is.
DrawRect ToastArea(const Screen& screen, const std::vector<DrawRect>& banners, float width,
                   float height) {
    const float room = screen.Margin() * 2;
    const DrawRect* best = nullptr;
    const std::vector<DrawRect> areas = ClearAreas(screen.Whole(), banners);
    for (const DrawRect& area : areas) {
        if (area.Width >= std::min(width, screen.Width) && area.Height >= height + room &&
            (!best || area.Y < best->Y || (area.Y == best->Y && area.Width > best->Width))) {
            best = &area;
        }
    }
    return best ? *best : LargestClearArea(screen, banners);
}

// A delivered notification: a card at the top with the game's mark; a tap on it opens it.
PaintedOverlay PaintToast(const Engine::Overlay& overlay, const OverlayFrame& frame,
                          const Screen& screen, const Shapes& shapes, DrawList& list) {
    const float wanted =
        screen.Portrait ? screen.Width * 0.92f : std::min(screen.Width * 0.6f, screen.Short * 1.1f);
    const float pad = screen.Short * 0.025f;
    const float mark = screen.Short * 0.075f;
    auto linesFor = [&](float width) {
        const float inner = width - 3 * pad - mark;
        const std::vector<Line> lines{
            {overlay.Title, DisplayFont, screen.Short * 0.034f, OverlayLook::Ink()},
            {overlay.Text, BodyFont, screen.Short * 0.03f, OverlayLook::SoftInk()},
        };
        return std::pair{lines, inner};
    };
    const float gap = pad * 0.4f;
    auto heightFor = [&](float width) {
        const auto [lines, inner] = linesFor(width);
        return std::max(StackHeight(lines, inner, gap), mark) + 2 * pad;
    };

    const DrawRect area = ToastArea(screen, frame.Banners, wanted, heightFor(wanted));
    const float width = std::min(wanted, area.Width - 2 * screen.Margin());
    const auto [lines, inner] = linesFor(width);
    const float height = heightFor(width);
    const DrawRect toast{std::round(area.X + (area.Width - width) / 2),
                         std::round(area.Y + screen.Margin()), width, height};
    shapes.Card(list, toast, OverlayLook::Card(), screen.CardCorner());

    const DrawRect tile{toast.X + pad, toast.Y + pad, mark, mark};
    AddRoundedShape(list, std::nullopt, tile, OverlayLook::Primary(), std::round(mark * 0.25f));
    AddText(list, tile, ToastMark, BodyFont, mark * 0.6f,
            OverlayLook::InkOn(OverlayLook::Primary()), TextAnchor::MiddleCenter);
    AddStack(list, lines, tile.X + mark + pad, toast.Y + pad, inner, gap, TextAnchor::UpperLeft);
    return {toast, {toast}, false};
}

}  // namespace

PaintedOverlay OverlayPainter::Paint(const Engine::Overlay& overlay, double shownFor,
                                     OverlayFrame& frame, Engine::DrawList& list) {
    if (list.Width <= 0 || list.Height <= 0) {
        return {};
    }
    const Screen screen(list);
    const Shapes shapes(frame.Pictures);
    switch (overlay.Kind) {
        case Engine::OverlayKind::FullScreenAd:
            return PaintFullScreenAd(overlay, shownFor, screen, shapes, list);
        case Engine::OverlayKind::Banner:
            return PaintBanner(overlay, frame, screen, shapes, list);
        case Engine::OverlayKind::ConsentForm:
        case Engine::OverlayKind::Dialog:
        case Engine::OverlayKind::Message:
            return PaintCard(overlay, frame, screen, shapes, list);
        case Engine::OverlayKind::Notification:
            return PaintToast(overlay, frame, screen, shapes, list);
    }
    return {};
}

PaintedOverlay OverlayPainter::Paint(const Engine::Overlay& overlay, double shownFor, float dpi,
                                     Engine::DrawList& list) {
    OverlayFrame frame{dpi, nullptr, {}};
    return Paint(overlay, shownFor, frame, list);
}

}  // namespace GlimmoApp
