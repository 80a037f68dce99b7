#include "engine/backend/sdl/SdlCanvas.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "engine/backend/sdl/CompressedTextures.h"
#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/render/TextLayout.h"
#include "engine/backend/sdl/TtfLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/FrameDamage.h"

namespace Engine {

namespace {

// The font every text falls back to; fonts-dejavu-core ships it.
constexpr const char* FallbackFont = "DejaVuSans";
// A text not drawn in this many draws is let go: a countdown's old texts do not pile up.
constexpr uint64_t KeepTextsForDraws = 4;
// Fitted pictures are kept at sixteenths of their file's size, so a sprite that grows a little
// does not read its file again.
constexpr float CanvasScaleSteps = 16.0f;
// A picture read ahead whose first draw shows less than this share of what it holds is read
// again, only the part drawn.
constexpr float CanvasShrinkBelow = 0.5f;
// File pixels kept past the screen's edge of a picture that reaches beyond it.
constexpr float ShownPartMargin = 2.0f;
// Read ahead before its size was known (as large as the window): read again at the size its
// first draw wants unless it is within a quarter of it. A costume's sheet is read ahead at
// the window's size and shown at half of it.
constexpr float CanvasReadAheadShrinkBelow = 0.75f;
// A picture held at a share this much below the one asked for is as good as held at it: its
// pixel count was rounded down.
constexpr float HeldScaleSlack = 1.01f;
// A command's pixels may reach this far (list pixels) past its rectangle: smoothing and
// rounding to the target's pixels.
constexpr float DrawnMargin = 2.0f;

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::clamp(std::lround(channel * 255.0f), 0L, 255L));
}

int ToPixels(float value) {
    return static_cast<int>(std::lround(value));
}

// A font name is a file name in the font folders, never a path of its own.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

struct SdlCanvas::Impl {
    struct TextLine {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
    };
    struct RenderedText {
        std::vector<TextLine> Lines;
        float LineHeight = 0;
        uint64_t LastDrawn = 0;
    };

    Impl(SDL_Renderer* renderer, Logger& log, Options options)
        : Renderer(renderer), Log(log), Settings(std::move(options)) {
        UseRenderer(renderer);
    }

    void UseRenderer(SDL_Renderer* renderer) {
        Renderer = renderer;
        Compressed.reset();
        if (!Settings.CompressLargePictures || renderer == nullptr) {
            return;
        }
        std::string why;
        Compressed = CompressedTextures::For(renderer, why);
        if (Compressed) {
            Log.Info("Large pictures are kept compressed (S3TC)");
        } else {
            Log.Info("Large pictures are kept uncompressed: " + why);
        }
    }

    ~Impl() {
        for (auto& [key, text] : Texts) {
            DestroyLines(text);
        }
        for (auto& [key, font] : Fonts) {
            if (font != nullptr) {
                Ttf->CloseFont(font);
            }
        }
        for (auto& [file, picture] : Pictures) {
            DestroyTextures(picture);
        }
        if (Layer != nullptr) {
            SDL_DestroyTexture(Layer);
        }
        if (FontsReady) {
            Ttf->Quit();
        }
    }

    void Draw(const DrawList& list) {
        Prepare(list);
        const bool layered = DrawStillLayer(list);
        if (!layered) {
            DrawClear(list);
        }
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            if (!layered || !InLayer[i]) {
                DrawOne(list.Commands[i]);
            }
        }
        ForgetOldTexts();
        ForgetPicturesHiddenForNextScenes();
        ForgetPicturesLeftBySwitch();
    }

    // Every draw starts here: pictures decoded ahead taken in, and what the list draws loaded.
    void Prepare(const DrawList& list) {
        ++Draws;
        NoteScenes(list.Scenes);
        TakeInDecoded();
        LongestOutputSide =
            ToPixels(static_cast<float>(std::max(list.Width, list.Height)) * OutputScale);
        FitPictures(list);
    }

    // Changes only ------------------------------------------------------------------------------

    // Onto a target that still holds the last frame this drew: what each command draws is
    // compared with that frame's, and only the parts where they differ are drawn again, every
    // command over them clipped to them.
    const FrameDamage::Result& DrawChanges(const DrawList& list) {
        Prepare(list);
        RecordDrawn(list, Drawn);
        const bool sameArea = TargetKnown && ShownWidth == list.Width &&
                              ShownHeight == list.Height && ShownScale == OutputScale;
        if (sameArea) {
            Damage = FrameDamage::Between(Shown, Drawn);
        } else {
            Damage = {true, {}};
        }
        if (Damage.Whole) {
            DrawClear(list);
            for (const DrawCommand& command : list.Commands) {
                DrawOne(command);
            }
        } else {
            for (const DrawRect& part : Damage.Rects) {
                DrawPart(list, part);
            }
        }
        std::swap(Shown, Drawn);
        TargetKnown = true;
        ShownWidth = list.Width;
        ShownHeight = list.Height;
        ShownScale = OutputScale;
        ForgetOldTexts();
        ForgetPicturesHiddenForNextScenes();
        ForgetPicturesLeftBySwitch();
        return Damage;
    }

    // What the list draws, command by command after the clear (which counts as the first).
    void RecordDrawn(const DrawList& list, std::vector<DrawnCommand>& into) {
        into.clear();
        uint64_t clear = 1469598103934665603ULL;
        for (float value : {list.Clear.R, list.Clear.G, list.Clear.B, list.Clear.A}) {
            clear = clear * 1099511628211ULL ^ std::hash<float>{}(value);
        }
        into.push_back(
            {clear, {0, 0, static_cast<float>(list.Width), static_cast<float>(list.Height)}});
        for (const DrawCommand& command : list.Commands) {
            into.push_back(Record(command));
        }
    }

    DrawnCommand Record(const DrawCommand& command) {
        DrawnCommand drawn;
        if (command.Tint.A <= 0 || command.Target.Width <= 0 || command.Target.Height <= 0) {
            return drawn;  // draws nothing
        }
        uint64_t hash = DrawingHash(command);
        const auto mix = [&hash](size_t value) { hash = hash * 1099511628211ULL ^ value; };
        switch (command.Kind) {
            case DrawKind::Fill:
                drawn.Bounds = Grown(command.Target);
                break;
            case DrawKind::Image: {
                auto found = Pictures.find(KeyOf(command.ImageFile));
                if (found == Pictures.end() || found->second.Texture == nullptr) {
                    break;  // not loaded: drawn as nothing until it is
                }
                Picture& picture = found->second;
                // Its texture, as drawn: a picture read again at another size draws anew.
                mix(picture.Generation);
                // On screen, drawn again or not, as far as letting go of it goes.
                picture.LastDrawn = Draws;
                picture.DrawnSinceLoad = true;
                drawn.Bounds = Grown(command.Target);
                break;
            }
            case DrawKind::Text:
                mix(std::hash<std::string>{}(command.Text));
                mix(std::hash<std::string>{}(command.Font));
                mix(std::hash<float>{}(command.FontSize));
                mix(static_cast<size_t>(command.Alignment));
                drawn.Bounds = TextBounds(command);
                break;
        }
        drawn.Drawing = hash;
        return drawn;
    }

    static DrawRect Grown(const DrawRect& r) {
        return {r.X - DrawnMargin, r.Y - DrawnMargin, r.Width + 2 * DrawnMargin,
                r.Height + 2 * DrawnMargin};
    }

    static bool Overlap(const DrawRect& a, const DrawRect& b) {
        return a.Width > 0 && a.Height > 0 && b.Width > 0 && b.Height > 0 && a.X < b.X + b.Width &&
               b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    }

    // One changed part: cleared and drawn again by every command that reaches into it.
    void DrawPart(const DrawList& list, const DrawRect& part) {
        const int left = static_cast<int>(std::floor(part.X));
        const int top = static_cast<int>(std::floor(part.Y));
        const SDL_Rect clip{left, top, static_cast<int>(std::ceil(part.X + part.Width)) - left,
                            static_cast<int>(std::ceil(part.Y + part.Height)) - top};
        SDL_RenderSetClipRect(Renderer, &clip);
        SDL_SetRenderDrawColor(Renderer, ToByte(list.Clear.R), ToByte(list.Clear.G),
                               ToByte(list.Clear.B), ToByte(list.Clear.A));
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(Renderer, &clip);
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
        const DrawRect clipped{static_cast<float>(clip.x), static_cast<float>(clip.y),
                               static_cast<float>(clip.w), static_cast<float>(clip.h)};
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            // Drawn[0] is the clear.
            if (Overlap(Drawn[i + 1].Bounds, clipped)) {
                DrawOne(list.Commands[i]);
            }
        }
        SDL_RenderSetClipRect(Renderer, nullptr);
    }

    void ForgetTarget() { TargetKnown = false; }

    void DrawClear(const DrawList& list) {
        SDL_SetRenderDrawColor(Renderer, ToByte(list.Clear.R), ToByte(list.Clear.G),
                               ToByte(list.Clear.B), ToByte(list.Clear.A));
        if (Settings.FitPicturesToDrawnSize && !ListCoversTarget(list)) {
            // A window's bars around the list stay as they are.
            SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_NONE);
            const SDL_FRect area{0, 0, static_cast<float>(list.Width),
                                 static_cast<float>(list.Height)};
            SDL_RenderFillRectF(Renderer, &area);
        } else {
            // Clearing costs the GL driver no drawing of its own (no shader for it).
            SDL_RenderClear(Renderer);
        }
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
    }

    // The list's area reaches every edge of the target: a texture of its size (a layer, a
    // frame to save), or a window with no bars. A clear wipes the whole target.
    bool ListCoversTarget(const DrawList& list) const {
        if (SDL_GetRenderTarget(Renderer) != nullptr) {
            return true;
        }
        int width = 0;
        int height = 0;
        if (SDL_GetRendererOutputSize(Renderer, &width, &height) != 0) {
            return false;
        }
        SDL_Rect viewport{};
        SDL_RenderGetViewport(Renderer, &viewport);
        const float left = static_cast<float>(viewport.x) * OutputScale;
        const float top = static_cast<float>(viewport.y) * OutputScale;
        return left < 0.5f && top < 0.5f &&
               left + static_cast<float>(list.Width) * OutputScale >
                   static_cast<float>(width) - 0.5f &&
               top + static_cast<float>(list.Height) * OutputScale >
                   static_cast<float>(height) - 0.5f;
    }

    void DrawOne(const DrawCommand& command) {
        if (command.Tint.A <= 0 || command.Target.Width <= 0 || command.Target.Height <= 0) {
            return;  // draws nothing
        }
        switch (command.Kind) {
            case DrawKind::Fill:
                DrawFill(command);
                break;
            case DrawKind::Image:
                DrawImage(command);
                break;
            case DrawKind::Text:
                DrawText(command);
                break;
        }
    }

    // Still layer -----------------------------------------------------------------------------

    // A command's drawing in one number, to find the leading commands that drew the same last
    // frame without keeping a copy of every frame's list.
    static size_t DrawingHash(const DrawCommand& command) {
        size_t hash = std::hash<std::string>{}(command.ImageFile.native());
        const auto mix = [&hash](float value) {
            hash = hash * 1099511628211ULL ^ std::hash<float>{}(value);
        };
        for (float value :
             {command.Target.X, command.Target.Y, command.Target.Width, command.Target.Height,
              command.Tint.R, command.Tint.G, command.Tint.B, command.Tint.A, command.Border,
              command.Source.X, command.Source.Y, command.Source.Width, command.Source.Height}) {
            mix(value);
        }
        mix(static_cast<float>(command.Kind));
        mix(static_cast<float>((command.FlipX ? 1 : 0) | (command.FlipY ? 2 : 0)));
        return hash;
    }

    static bool SameDrawing(const DrawCommand& a, const DrawCommand& b) {
        const auto sameRect = [](const DrawRect& x, const DrawRect& y) {
            return x.X == y.X && x.Y == y.Y && x.Width == y.Width && x.Height == y.Height;
        };
        return a.Kind == b.Kind && sameRect(a.Target, b.Target) && a.Tint == b.Tint &&
               a.Border == b.Border && sameRect(a.Source, b.Source) && a.FlipX == b.FlipX &&
               a.FlipY == b.FlipY && a.ImageFile == b.ImageFile;
    }

    // Which commands go into the still layer: those that drew the same last frame (fills and
    // loaded pictures; a text's texture is let go while it is not drawn itself) and that
    // nothing drawn over the layer before them overlaps, so drawing them first changes no
    // pixel: a backdrop, and a tray beside the characters that move. Gives how many.
    size_t SelectStill(const DrawList& list) {
        FrameHashes.clear();
        for (const DrawCommand& command : list.Commands) {
            FrameHashes.push_back(DrawingHash(command));
        }
        std::sort(LastFrameHashes.begin(), LastFrameHashes.end());
        InLayer.assign(list.Commands.size(), 0);
        Outside.clear();
        bool afterText = false;
        size_t still = 0;
        bool picture = false;
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            const DrawCommand& command = list.Commands[i];
            if (command.Tint.A <= 0 || command.Target.Width <= 0 || command.Target.Height <= 0) {
                continue;  // draws nothing
            }
            bool in = !afterText && command.Kind != DrawKind::Text &&
                      std::binary_search(LastFrameHashes.begin(), LastFrameHashes.end(),
                                         FrameHashes[i]) &&
                      !OverlapsOutside(command.Target);
            if (in && command.Kind == DrawKind::Image) {
                auto found = Pictures.find(KeyOf(command.ImageFile));
                in = found != Pictures.end() && found->second.Texture != nullptr;
                picture = picture || in;
            }
            if (in) {
                InLayer[i] = 1;
                ++still;
            } else if (command.Kind == DrawKind::Text) {
                // A text's lines may reach past its rectangle: nothing after it moves under it.
                afterText = true;
            } else {
                Outside.push_back(command.Target);
            }
        }
        std::swap(FrameHashes, LastFrameHashes);
        // Fills alone cost no more drawn than copied.
        return picture ? still : 0;
    }

    // A pixel of margin: smoothed pictures and rounding to the target's pixels reach past a
    // rectangle's edge.
    bool OverlapsOutside(const DrawRect& r) const {
        constexpr float margin = 1.0f;
        for (const DrawRect& o : Outside) {
            if (r.X < o.X + o.Width + margin && o.X < r.X + r.Width + margin &&
                r.Y < o.Y + o.Height + margin && o.Y < r.Y + r.Height + margin) {
                return true;
            }
        }
        return false;
    }

    // The commands that draw the same frame after frame (a backdrop, a floor, a tray: they
    // never move) are drawn once into a layer of the target's size and copied from it pixel
    // for pixel while they stay the same: one unblended copy instead of the clear, a smoothed
    // backdrop and the blended pictures over it. False when there is no layer this frame.
    bool DrawStillLayer(const DrawList& list) {
        if (!Settings.StillLayer || LayerFailed || SDL_GetRenderTarget(Renderer) != nullptr) {
            return false;
        }
        const size_t still = SelectStill(list);
        if (still == 0) {
            return false;
        }
        if (!LayerHolds(list, still) && !BuildLayer(list)) {
            return false;
        }
        const SDL_FRect area{0, 0, static_cast<float>(list.Width), static_cast<float>(list.Height)};
        ReportFailure(SDL_RenderCopyF(Renderer, Layer, nullptr, &area), "still layer");
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
        // Its pictures are drawn as far as letting go of them goes.
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            if (InLayer[i] && list.Commands[i].Kind == DrawKind::Image) {
                Picture& picture = Pictures.find(KeyOf(list.Commands[i].ImageFile))->second;
                picture.LastDrawn = Draws;
                picture.DrawnSinceLoad = true;
            }
        }
        return true;
    }

    int LayerWidthFor(const DrawList& list) const {
        return ToPixels(static_cast<float>(list.Width) * OutputScale);
    }
    int LayerHeightFor(const DrawList& list) const {
        return ToPixels(static_cast<float>(list.Height) * OutputScale);
    }

    bool LayerHolds(const DrawList& list, size_t still) const {
        if (Layer == nullptr || LayerCommands.size() != still || LayerTextures != TextureChanges ||
            LayerClear != list.Clear || LayerWidth != LayerWidthFor(list) ||
            LayerHeight != LayerHeightFor(list) || LayerScale != OutputScale) {
            return false;
        }
        size_t held = 0;
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            if (InLayer[i] && !SameDrawing(LayerCommands[held++], list.Commands[i])) {
                return false;
            }
        }
        return true;
    }

    bool BuildLayer(const DrawList& list) {
        const int width = LayerWidthFor(list);
        const int height = LayerHeightFor(list);
        if (width <= 0 || height <= 0) {
            return false;
        }
        if (Layer != nullptr && (LayerWidth != width || LayerHeight != height)) {
            SDL_DestroyTexture(Layer);
            Layer = nullptr;
        }
        if (Layer == nullptr) {
            Layer = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height);
            if (Layer == nullptr) {
                LayerFailed = true;
                Log.Warning(std::string("Cannot keep the still part of the frame, every "
                                        "picture is drawn each frame: ") +
                            SDL_GetError());
                return false;
            }
            // Copied at its own size onto whole pixels: nearest gives the same pixels, cheaper.
            SDL_SetTextureScaleMode(Layer, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(Layer, SDL_BLENDMODE_NONE);
            LayerWidth = width;
            LayerHeight = height;
        }
        if (SDL_SetRenderTarget(Renderer, Layer) != 0) {
            LayerFailed = true;
            Log.Warning(std::string("Cannot draw the still part of the frame apart, every "
                                    "picture is drawn each frame: ") +
                        SDL_GetError());
            return false;
        }
        // A texture target starts at scale 1 over its whole area; the target's scale and
        // viewport come back with it.
        SDL_RenderSetScale(Renderer, OutputScale, OutputScale);
        DrawClear(list);
        LayerCommands.clear();
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            if (InLayer[i]) {
                DrawOne(list.Commands[i]);
                LayerCommands.push_back(list.Commands[i]);
            }
        }
        SDL_SetRenderTarget(Renderer, nullptr);
        LayerTextures = TextureChanges;
        LayerClear = list.Clear;
        LayerScale = OutputScale;
        return true;
    }

    // Fills -----------------------------------------------------------------------------------

    void DrawFill(const DrawCommand& command) {
        SDL_SetRenderDrawColor(Renderer, ToByte(command.Tint.R), ToByte(command.Tint.G),
                               ToByte(command.Tint.B), ToByte(command.Tint.A));
        const DrawRect& r = command.Target;
        const float border = command.Border;
        if (border <= 0 || 2 * border >= r.Width || 2 * border >= r.Height) {
            const SDL_FRect whole{r.X, r.Y, r.Width, r.Height};
            ReportFailure(SDL_RenderFillRectF(Renderer, &whole), "fill");
            return;
        }
        // Four strips that do not overlap, so a translucent outline is even all round.
        const SDL_FRect strips[4] = {
            {r.X, r.Y, r.Width, border},
            {r.X, r.Y + r.Height - border, r.Width, border},
            {r.X, r.Y + border, border, r.Height - 2 * border},
            {r.X + r.Width - border, r.Y + border, border, r.Height - 2 * border},
        };
        ReportFailure(SDL_RenderFillRectsF(Renderer, strips, 4), "outline");
    }

    // Pictures --------------------------------------------------------------------------------

    // A picture's pixels on the renderer, and what of its file they hold.
    struct Loaded {
        // None while not loaded (queued, or failed when Failed).
        SDL_Texture* Texture = nullptr;
        int FileWidth = 0;
        int FileHeight = 0;
        int Width = 0;
        int Height = 0;
        // The part of the file the texture holds.
        DrawRect Region;
        // The share of the file's size it holds (1 when not fitted).
        float LoadedScale = 0;
        bool Opaque = false;
        // What the texture holds in memory.
        size_t Bytes = 0;
    };

    // A picture file: what is held of it, and what draws and reads ahead ask of it.
    struct Picture : Loaded {
        bool Failed = false;
        // The request on the decoding thread whose answer is wanted (0: none), and its scale.
        uint64_t Ticket = 0;
        float QueuedScale = 0;
        // Draws: when it was last drawn, when it was asked for, when its wish was last reset.
        uint64_t LastDrawn = 0;
        uint64_t Asked = 0;
        uint64_t WishedAt = 0;
        // The largest share of its file's size this draw's commands show it at, and the largest
        // size (target pixels) they show it whole at, for a picture not read yet.
        float Wish = 0;
        float WholeWidth = 0;
        float WholeHeight = 0;
        // The parts of the file this draw's commands show, as one rectangle (sprite pixels: y
        // from the bottom); empty when one shows it whole.
        DrawRect WishedPart;
        bool WishedWhole = false;
        // The parts drawn of what it holds so far.
        DrawRect Used;
        bool UsedWhole = false;
        bool DrawnSinceLoad = false;
        // Which texture change made its texture: the same file read again is another drawing.
        uint64_t Generation = 0;
        // Read ahead for the next scenes where these draw it otherwise (a chapter's card held,
        // its backdrop next): taken in beside its texture, and in its place once the scenes
        // change from those it was asked under.
        uint64_t NextTicket = 0;
        uint64_t NextFor = 0;
        std::optional<Loaded> Next;
        // The largest share it was drawn at since RecentSince (draws), for letting go of what
        // it holds beyond that.
        float RecentWish = 0;
        uint64_t RecentSince = 0;
    };

    // The file key of a command: the path's own string, no copy.
    static const std::string& KeyOf(const std::filesystem::path& file) { return file.native(); }

    Picture& Entry(const std::string& key) {
        auto found = Pictures.find(key);
        if (found == Pictures.end()) {
            found = Pictures.emplace(key, Picture{}).first;
            found->second.Asked = Draws;
        }
        return found->second;
    }

    // Fitted pictures are kept at sixteenths of their file's size, so a sprite that grows a
    // little does not read its file again.
    PictureDecoder::Fit FitFor(const Picture& picture) const {
        PictureDecoder::Fit fit;
        fit.Compress = Compressed != nullptr;
        if (!Settings.FitPicturesToDrawnSize) {
            return fit;
        }
        fit.Scale = picture.Wish;
        fit.AtLeastWidth = picture.WholeWidth;
        fit.AtLeastHeight = picture.WholeHeight;
        fit.Steps = CanvasScaleSteps;
        // Only the part of a sheet that is drawn: a chapter's card, not its whole backdrop.
        if (!picture.WishedWhole && !picture.UsedWhole && picture.WishedPart.Width > 0) {
            const DrawRect part = Union(picture.WishedPart, picture.Used);
            fit.CropX = part.X;
            fit.CropY = part.Y;
            fit.CropWidth = part.Width;
            fit.CropHeight = part.Height;
        }
        return fit;
    }

    static DrawRect Union(const DrawRect& a, const DrawRect& b) {
        if (a.Width <= 0 || a.Height <= 0) {
            return b;
        }
        const float left = std::min(a.X, b.X);
        const float bottom = std::min(a.Y, b.Y);
        const float right = std::max(a.X + a.Width, b.X + b.Width);
        const float top = std::max(a.Y + a.Height, b.Y + b.Height);
        return {left, bottom, right - left, top - bottom};
    }

    // A span of shares (0 to 1) seen in a mirror.
    static void Mirror(float& from, float& to) {
        const float mirroredFrom = 1 - to;
        to = 1 - from;
        from = mirroredFrom;
    }

    static DrawRect Intersection(const DrawRect& a, const DrawRect& b) {
        const float left = std::max(a.X, b.X);
        const float bottom = std::max(a.Y, b.Y);
        const float right = std::min(a.X + a.Width, b.X + b.Width);
        const float top = std::min(a.Y + a.Height, b.Y + b.Height);
        return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
    }

    static bool Inside(const DrawRect& part, const DrawRect& region) {
        return part.X >= region.X && part.Y >= region.Y &&
               part.X + part.Width <= region.X + region.Width &&
               part.Y + part.Height <= region.Y + region.Height;
    }

    // What a command asks of its picture: a share of its file's size on the target, or, drawn
    // whole before its size is known, a size in target pixels.
    void Wish(const DrawCommand& command, Picture& picture, int listWidth, int listHeight) const {
        float width = command.Source.Width;
        float height = command.Source.Height;
        const DrawRect shown = ShownPart(command, picture, listWidth, listHeight);
        if (shown.Width > 0 && shown.Height > 0) {
            picture.WishedPart = Union(picture.WishedPart, shown);
        } else if (width <= 0 || height <= 0 || command.Animated) {
            // An animation's next frames draw the sheet's other cells.
            picture.WishedWhole = true;
        } else {
            picture.WishedPart = Union(picture.WishedPart, command.Source);
        }
        if (width <= 0 || height <= 0) {
            width = static_cast<float>(picture.FileWidth);
            height = static_cast<float>(picture.FileHeight);
        }
        if (width <= 0 || height <= 0) {
            picture.WholeWidth = std::max(picture.WholeWidth, command.Target.Width * OutputScale);
            picture.WholeHeight =
                std::max(picture.WholeHeight, command.Target.Height * OutputScale);
            return;
        }
        picture.Wish = std::max(
            picture.Wish,
            std::max(command.Target.Width / width, command.Target.Height / height) * OutputScale);
    }

    // The part of its picture (file pixels, as sprites count them) that a backdrop wider or
    // taller than the screen shows: a still command reaching past both of the list's opposite
    // edges. None for any other command (what slides in from one edge shows more of itself
    // next), or for a whole file while its size is not known.
    static DrawRect ShownPart(const DrawCommand& command, const Picture& picture, int listWidth,
                              int listHeight) {
        const DrawRect& target = command.Target;
        const bool whole = command.Source.Width <= 0 || command.Source.Height <= 0;
        if (command.Animated || target.Width <= 0 || target.Height <= 0 ||
            (whole && (picture.FileWidth <= 0 || picture.FileHeight <= 0))) {
            return {};
        }
        const auto width = static_cast<float>(listWidth);
        const auto height = static_cast<float>(listHeight);
        const bool widerThanScreen = target.X < 0 && target.X + target.Width > width;
        const bool tallerThanScreen = target.Y < 0 && target.Y + target.Height > height;
        const float left = std::max(target.X, 0.0f);
        const float top = std::max(target.Y, 0.0f);
        const float right = std::min(target.X + target.Width, width);
        const float bottom = std::min(target.Y + target.Height, height);
        if ((!widerThanScreen && !tallerThanScreen) || right <= left || bottom <= top) {
            return {};
        }
        DrawRect source = command.Source;
        if (whole) {
            source = {0, 0, static_cast<float>(picture.FileWidth),
                      static_cast<float>(picture.FileHeight)};
        }
        // Shares of the target across and down; mirrored commands show the other side.
        float across0 = (left - target.X) / target.Width;
        float across1 = (right - target.X) / target.Width;
        float down0 = (top - target.Y) / target.Height;
        float down1 = (bottom - target.Y) / target.Height;
        if (command.FlipX) {
            Mirror(across0, across1);
        }
        if (command.FlipY) {
            Mirror(down0, down1);
        }
        // Sprites count rows from the bottom: the target's top is the source's top. A pixel
        // more each side, for the smoothing at the screen's edge.
        const float x0 = std::max(source.X, source.X + across0 * source.Width - ShownPartMargin);
        const float x1 =
            std::min(source.X + source.Width, source.X + across1 * source.Width + ShownPartMargin);
        const float y0 =
            std::max(source.Y, source.Y + (1 - down1) * source.Height - ShownPartMargin);
        const float y1 = std::min(source.Y + source.Height,
                                  source.Y + (1 - down0) * source.Height + ShownPartMargin);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Before drawing: every picture the list draws is loaded, fitted at the largest size it is
    // drawn at. A first sight reads it now; a picture that must grow, or that was read ahead much
    // larger than it is drawn, is read again on the decoding thread and drawn as it is until
    // then.
    void FitPictures(const DrawList& list) {
        for (const DrawCommand& command : list.Commands) {
            if (command.Kind != DrawKind::Image || command.Tint.A <= 0) {
                continue;
            }
            Picture& picture = Entry(KeyOf(command.ImageFile));
            if (picture.WishedAt != Draws) {
                picture.WishedAt = Draws;
                picture.Wish = picture.WholeWidth = picture.WholeHeight = 0;
                picture.WishedPart = {};
                picture.WishedWhole = false;
            }
            Wish(command, picture, list.Width, list.Height);
        }
        for (auto& [key, picture] : Pictures) {
            if (picture.WishedAt == Draws) {
                picture.Used = Union(picture.Used, picture.WishedPart);
                picture.UsedWhole = picture.UsedWhole || picture.WishedWhole;
            }
        }
        for (auto& [key, picture] : Pictures) {
            if (picture.WishedAt != Draws || picture.Failed) {
                continue;
            }
            if (picture.Texture == nullptr) {
                // Whole at first sight: what a sheet's first frame shows of it says little of
                // what its next frames will (a character's loop moves from cell to cell).
                picture.UsedWhole = true;
                if (TakeReadAhead(picture)) {
                    continue;
                }
                ReadNow(key, picture, FitFor(picture));
                continue;
            }
            const PictureDecoder::Fit fit = FitFor(picture);
            const float wanted = fit.ShareOf(picture.FileWidth, picture.FileHeight);
            const DrawRect whole{0, 0, static_cast<float>(picture.FileWidth),
                                 static_cast<float>(picture.FileHeight)};
            const bool outside =
                !Inside(picture.WishedWhole ? whole : picture.WishedPart, picture.Region);
            if (outside) {
                // A part of the sheet it does not hold: it cannot be drawn from what is there.
                // Read whole, once: a character's loop reaches a new cell every few frames,
                // and growing the part held a cell at a time read its sheet again each time.
                picture.UsedWhole = true;
                ReadNow(key, picture, FitFor(picture));
                continue;
            }
            const bool grow = wanted > picture.LoadedScale;
            // Read ahead whole and larger than it is drawn: read again, only what is drawn.
            const float wishedArea = picture.WishedWhole
                                         ? whole.Width * whole.Height
                                         : picture.WishedPart.Width * picture.WishedPart.Height;
            const bool shrink =
                !picture.DrawnSinceLoad &&
                (wanted < picture.LoadedScale * CanvasReadAheadShrinkBelow ||
                 (!picture.UsedWhole &&
                  wishedArea < picture.Region.Width * picture.Region.Height * CanvasShrinkBelow));
            const bool queuedEnough = picture.Ticket != 0 && picture.QueuedScale >= wanted;
            if ((grow && !queuedEnough) || (shrink && picture.Ticket == 0)) {
                Queue(key, picture, fit);
            } else if (picture.Ticket == 0) {
                ShrinkIfHeldLarger(key, picture, fit, wanted);
            }
        }
        TakeInReadNow();
    }

    // Drawn for a while well below the size it is held at (read at its file's size before the
    // target's was known, or for a scene that drew it larger): read again at the largest size
    // it was drawn at meanwhile. What it held draws until then.
    void ShrinkIfHeldLarger(const std::string& key, Picture& picture, PictureDecoder::Fit fit,
                            float wanted) {
        if (!Settings.FitPicturesToDrawnSize) {
            return;
        }
        picture.RecentWish = std::max(picture.RecentWish, wanted);
        if (Draws - picture.RecentSince < ShrinkHeldAfterDraws) {
            return;
        }
        if (picture.RecentWish < picture.LoadedScale * CanvasReadAheadShrinkBelow) {
            fit.Scale = std::max(fit.Scale, picture.RecentWish);
            Queue(key, picture, fit);
        }
        picture.RecentWish = 0;
        picture.RecentSince = Draws;
    }

    void Queue(const std::string& key, Picture& picture, const PictureDecoder::Fit& fit) {
        picture.Ticket = ++LastTicket;
        picture.QueuedScale = fit.ShareOf(picture.FileWidth, picture.FileHeight);
        picture.Asked = Draws;
        Decoder.Queue(key, picture.Ticket, fit);
    }

    // A picture read ahead and on its way: its answer rather than a second read, unless it has
    // not been started.
    bool TakeReadAhead(Picture& picture) {
        if (picture.Ticket == 0) {
            return false;
        }
        std::optional<PictureDecoder::Decoded> answer = Decoder.Claim(picture.Ticket);
        if (!answer) {
            return false;
        }
        picture.Ticket = 0;
        TakeIn(picture, std::move(*answer));
        return picture.Texture != nullptr || picture.Failed;
    }

    // This frame cannot be drawn without it: read before the frame is.
    void ReadNow(const std::string& key, Picture& picture, const PictureDecoder::Fit& fit) {
        picture.Ticket = 0;  // an answer still coming is no longer wanted
        MustRead.push_back({&key, &picture, fit});
    }

    // What this frame must read, several at once on threads of their own (a scene's first
    // frame: its backdrop beside its title and icons), so the frame waits for the slowest
    // rather than for them all; no more at once than ReadAtOnce, each holding its file's
    // pixels while it shrinks them.
    void TakeInReadNow() {
        for (size_t first = 0; first < MustRead.size(); first += ReadAtOnce) {
            const size_t end = std::min(MustRead.size(), first + ReadAtOnce);
            std::vector<std::future<PictureDecoder::Decoded>> others;
            for (size_t i = first + 1; i < end; ++i) {
                others.push_back(std::async(std::launch::async, &PictureDecoder::DecodeNow,
                                            *MustRead[i].Key, uint64_t{0}, MustRead[i].Fit));
            }
            TakeIn(*MustRead[first].Entry,
                   PictureDecoder::DecodeNow(*MustRead[first].Key, 0, MustRead[first].Fit));
            for (size_t i = first + 1; i < end; ++i) {
                TakeIn(*MustRead[i].Entry, others[i - first - 1].get());
            }
        }
        MustRead.clear();
    }

    // Takes in what the decoding thread has read; answers no longer wanted are dropped.
    void TakeInDecoded() {
        if (Decoder.Outstanding() == 0) {
            return;
        }
        Ready.clear();
        Decoder.TakeReady(UploadsPerDraw, Ready);
        for (PictureDecoder::Decoded& decoded : Ready) {
            auto found = Pictures.find(decoded.Key);
            if (found == Pictures.end()) {
                continue;
            }
            Picture& picture = found->second;
            if (decoded.Ticket == picture.Ticket) {
                picture.Ticket = 0;
                TakeIn(picture, std::move(decoded));
            } else if (decoded.Ticket == picture.NextTicket) {
                picture.NextTicket = 0;
                TakeInNext(picture, std::move(decoded));
            }
        }
    }

    void TakeIn(Picture& picture, PictureDecoder::Decoded decoded) {
        std::optional<Loaded> loaded = Upload(decoded, picture.Texture == nullptr);
        if (!loaded) {
            // Blocks the renderer would not take are read again as pixels at the next draw.
            picture.Failed = picture.Texture == nullptr && !decoded.Blocks;
            return;
        }
        Install(picture, *loaded);
    }

    // Read for the next scenes: kept beside what is drawn now until they come, or in its place
    // at once if they came while it was read. A picture that cannot be read is left to their
    // first frame to read and report.
    void TakeInNext(Picture& picture, PictureDecoder::Decoded decoded) {
        std::optional<Loaded> loaded = Upload(decoded, false);
        if (!loaded) {
            return;
        }
        if (picture.Next) {
            SDL_DestroyTexture(picture.Next->Texture);
        }
        picture.Next = *loaded;
        if (picture.NextFor != Scenes) {
            InstallNext(picture);
        }
    }

    // The decoded pixels as a texture; none when there are none, said when `report` (a picture
    // with nothing to draw instead).
    std::optional<Loaded> Upload(const PictureDecoder::Decoded& decoded, bool report) {
        if (!decoded.Read()) {
            if (report) {
                Log.Error("Cannot load picture \"" + decoded.Key +
                          "\", it is not drawn: " + decoded.Error);
            }
            return std::nullopt;
        }
        if (decoded.Blocks) {
            return UploadBlocks(decoded);
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(Renderer, decoded.Surface.get());
        if (texture == nullptr) {
            if (report) {
                Log.Error("Cannot load picture \"" + decoded.Key +
                          "\", it is not drawn: " + SDL_GetError());
            }
            return std::nullopt;
        }
        return Made(decoded, texture, static_cast<size_t>(decoded.Width()) * decoded.Height() * 4);
    }

    // Compressed on the decoding thread for a renderer that takes blocks. One that refuses
    // them (a driver's error) is not given any more: what it refused is read again as pixels.
    std::optional<Loaded> UploadBlocks(const PictureDecoder::Decoded& decoded) {
        SDL_Texture* texture = Compressed ? Compressed->Create(*decoded.Blocks) : nullptr;
        if (texture == nullptr) {
            if (Compressed) {
                Log.Warning("Cannot keep picture \"" + decoded.Key +
                            "\" compressed, large pictures are kept uncompressed from now on: " +
                            SDL_GetError());
                Compressed.reset();
            }
            return std::nullopt;
        }
        return Made(decoded, texture, decoded.Blocks->Blocks.size());
    }

    static Loaded Made(const PictureDecoder::Decoded& decoded, SDL_Texture* texture, size_t bytes) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Sprites are drawn at other sizes than their sheets': smooth, not blocky.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        Loaded loaded;
        loaded.Texture = texture;
        loaded.Bytes = bytes;
        loaded.FileWidth = decoded.FileWidth;
        loaded.FileHeight = decoded.FileHeight;
        loaded.Width = decoded.Width();
        loaded.Height = decoded.Height();
        loaded.Region = {static_cast<float>(decoded.RegionX), static_cast<float>(decoded.RegionY),
                         static_cast<float>(decoded.RegionWidth),
                         static_cast<float>(decoded.RegionHeight)};
        loaded.LoadedScale =
            std::min(static_cast<float>(loaded.Width) / std::max(1, decoded.RegionWidth),
                     static_cast<float>(loaded.Height) / std::max(1, decoded.RegionHeight));
        loaded.Opaque = decoded.Opaque;
        return loaded;
    }

    void Install(Picture& picture, const Loaded& loaded) {
        if (picture.Texture != nullptr) {
            SDL_DestroyTexture(picture.Texture);
        }
        static_cast<Loaded&>(picture) = loaded;
        picture.Failed = false;
        picture.Generation = ++TextureChanges;
        picture.DrawnSinceLoad = false;
        picture.RecentWish = 0;
        picture.RecentSince = Draws;
    }

    // The next scenes have come: what was read for them takes the place of what the last ones
    // drew, and what those drew of it no longer counts for what is kept.
    void InstallNext(Picture& picture) {
        Install(picture, *picture.Next);
        picture.Next.reset();
        picture.Ticket = 0;  // a read for the last scenes is no longer wanted
        picture.Used = {};
        picture.UsedWhole = false;
    }

    static void DestroyTextures(Picture& picture) {
        if (picture.Texture != nullptr) {
            SDL_DestroyTexture(picture.Texture);
            picture.Texture = nullptr;
        }
        DropNext(picture);
    }

    // Read ahead -----------------------------------------------------------------------------

    // Files alone (the first scene's, named in its file before the window opens): how large
    // each will be drawn is not known yet.
    void Prefetch(const std::vector<std::filesystem::path>& files) {
        PictureForecast forecast;
        for (const std::filesystem::path& file : files) {
            forecast.Others.push_back({file, {}});
        }
        Prefetch(forecast);
    }

    // What a scene about to open will draw: each picture read at the largest size and over
    // the parts it will be drawn at (its sprites, as the forecast's list draws them), or, for
    // those it only names (its UI, laid out once it opens), over the parts named, no larger
    // than the window or the size it was drawn at before. A picture already held is read again
    // only where it does not hold what the next scenes draw, and that read waits beside it for
    // them.
    void Prefetch(const PictureForecast& forecast) {
        if (forecast.NextScenes) {
            AwaitingScenes = true;
            AwaitedSince = Draws;
        }
        std::map<std::string, Planned> plans;
        const auto plan = [&](const std::filesystem::path& file) -> Planned& {
            auto [entry, added] = plans.try_emplace(KeyOf(file));
            if (added) {
                if (auto found = Pictures.find(KeyOf(file)); found != Pictures.end()) {
                    entry->second.Wishes.FileWidth = found->second.FileWidth;
                    entry->second.Wishes.FileHeight = found->second.FileHeight;
                }
            }
            return entry->second;
        };
        for (const DrawCommand& command : forecast.Drawn.Commands) {
            if (command.Kind == DrawKind::Image && command.Tint.A > 0 &&
                !KeyOf(command.ImageFile).empty()) {
                Planned& planned = plan(command.ImageFile);
                planned.Sized = true;
                Wish(command, planned.Wishes, forecast.Drawn.Width, forecast.Drawn.Height);
            }
        }
        for (const PictureForecast::Part& part : forecast.Others) {
            if (KeyOf(part.File).empty()) {
                continue;
            }
            Picture& wishes = plan(part.File).Wishes;
            if (part.Source.Width > 0 && part.Source.Height > 0) {
                wishes.WishedPart = Union(wishes.WishedPart, part.Source);
            } else {
                wishes.WishedWhole = true;
            }
        }
        for (auto& [key, planned] : plans) {
            // What a frame's wishes make of the parts it uses.
            planned.Wishes.Used = planned.Wishes.WishedPart;
            ReadAhead(key, planned);
        }
    }

    // What a forecast asks of one picture: its commands' wishes, as a frame's are kept.
    struct Planned {
        Picture Wishes;
        bool Sized = false;
    };

    // As a frame's wishes are fitted; a size not known comes from elsewhere.
    PictureDecoder::Fit PlannedFit(const std::string& key, const Planned& planned) const {
        const Picture& wishes = planned.Wishes;
        PictureDecoder::Fit fit = FitFor(wishes);
        if (!Settings.FitPicturesToDrawnSize || planned.Sized) {
            return fit;
        }
        const bool part = fit.CropWidth > 0;
        if (auto before = DrawnScales.find(key); before != DrawnScales.end()) {
            fit.Scale = before->second;
        } else if (part && LongestOutputSide > 0) {
            // No larger than the whole target.
            const float longest = std::max(wishes.WishedPart.Width, wishes.WishedPart.Height);
            fit.Scale = std::min(1.0f, static_cast<float>(LongestOutputSide) / longest);
        } else if (part) {
            fit.Scale = 1;
        } else {
            fit.Scale = 1;
            fit.Steps = 0;
            fit.LongestSide = LongestOutputSide;
        }
        return fit;
    }

    void ReadAhead(const std::string& key, const Planned& planned) {
        PictureDecoder::Fit fit = PlannedFit(key, planned);
        auto found = Pictures.find(key);
        if (found == Pictures.end()) {
            Queue(key, Entry(key), fit);
            return;
        }
        Picture& picture = found->second;
        picture.Asked = Draws;
        if (picture.Failed) {
            return;
        }
        if (picture.Texture == nullptr) {
            if (picture.Ticket == 0) {
                Queue(key, picture, fit);
            }
            return;
        }
        if (!planned.Sized && Settings.FitPicturesToDrawnSize) {
            // Not known: no smaller than it is drawn now.
            fit.Scale = std::max(fit.Scale, picture.LoadedScale);
            fit.Steps = CanvasScaleSteps;
            fit.LongestSide = 0;
        }
        const Picture& wishes = planned.Wishes;
        const DrawRect whole{0, 0, static_cast<float>(picture.FileWidth),
                             static_cast<float>(picture.FileHeight)};
        const DrawRect& wanted =
            wishes.WishedWhole || wishes.WishedPart.Width <= 0 ? whole : wishes.WishedPart;
        const float share = fit.ShareOf(picture.FileWidth, picture.FileHeight);
        // Held already over what is forecast, or read so for the next scenes: nothing to read,
        // unless the forecast knows it will be drawn larger (a pixel's rounding aside).
        const auto covers = [&](const DrawRect& region, float scale) {
            return Inside(wanted, region) && (!planned.Sized || share <= scale * HeldScaleSlack);
        };
        const bool nextCovers =
            picture.Next && covers(picture.Next->Region, picture.Next->LoadedScale);
        if (covers(picture.Region, picture.LoadedScale)) {
            // What an earlier forecast read for other scenes would not do.
            if (!nextCovers) {
                DropNext(picture);
            }
            return;
        }
        if (nextCovers) {
            return;
        }
        DropNext(picture);
        picture.NextTicket = ++LastTicket;
        picture.NextFor = Scenes;
        Decoder.Queue(key, picture.NextTicket, fit);
    }

    static void DropNext(Picture& picture) {
        picture.NextTicket = 0;  // an answer still coming is no longer wanted
        if (picture.Next) {
            SDL_DestroyTexture(picture.Next->Texture);
            picture.Next.reset();
        }
    }

    // FitPictures has loaded what the list draws.
    void DrawImage(const DrawCommand& command) {
        auto found = Pictures.find(KeyOf(command.ImageFile));
        if (found == Pictures.end() || found->second.Texture == nullptr) {
            return;
        }
        Picture& picture = found->second;
        picture.LastDrawn = Draws;
        picture.DrawnSinceLoad = true;
        SDL_Texture* texture = picture.Texture;
        // The texture is shared by every command that draws it: set its tint each time.
        SDL_SetTextureColorMod(texture, ToByte(command.Tint.R), ToByte(command.Tint.G),
                               ToByte(command.Tint.B));
        SDL_SetTextureAlphaMod(texture, ToByte(command.Tint.A));
        // A backdrop covers what is under it: no need to read it to blend.
        SDL_SetTextureBlendMode(texture, picture.Opaque && command.Tint.A >= 1.0f
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);
        const SDL_FRect target{command.Target.X, command.Target.Y, command.Target.Width,
                               command.Target.Height};
        const int flip =
            (command.FlipX ? SDL_FLIP_HORIZONTAL : 0) | (command.FlipY ? SDL_FLIP_VERTICAL : 0);
        const bool whole = command.Source.Width <= 0 || command.Source.Height <= 0;
        if (picture.Width == picture.FileWidth && picture.Height == picture.FileHeight &&
            picture.Region.Width == picture.FileWidth) {
            SDL_Rect source{0, 0, picture.Width, picture.Height};
            if (!whole) {
                // Sprites count rows from the bottom; the texture from the top.
                source = {ToPixels(command.Source.X),
                          picture.Height - ToPixels(command.Source.Y + command.Source.Height),
                          ToPixels(command.Source.Width), ToPixels(command.Source.Height)};
            }
            ReportFailure(SDL_RenderCopyExF(Renderer, texture, &source, &target, 0, nullptr,
                                            static_cast<SDL_RendererFlip>(flip)),
                          "picture");
            return;
        }
        // A fitted picture's cells fall between its pixels: texture coordinates, not pixels.
        DrawRect source{0, 0, static_cast<float>(picture.FileWidth),
                        static_cast<float>(picture.FileHeight)};
        if (!whole) {
            source = command.Source;
        }
        const DrawRect& region = picture.Region;
        // Only what the texture holds: a backdrop held as far as the screen shows it reaches
        // past it, off the screen.
        const DrawRect held = Intersection(source, region);
        if (held.Width <= 0 || held.Height <= 0) {
            return;
        }
        float across0 = (held.X - source.X) / source.Width;
        float across1 = (held.X + held.Width - source.X) / source.Width;
        // Sprites count rows from the bottom; the target from the top.
        float down0 = (source.Y + source.Height - (held.Y + held.Height)) / source.Height;
        float down1 = (source.Y + source.Height - held.Y) / source.Height;
        const float regionTop = region.Y + region.Height;
        float u0 = (held.X - region.X) / region.Width;
        float u1 = (held.X + held.Width - region.X) / region.Width;
        float v0 = (regionTop - (held.Y + held.Height)) / region.Height;
        float v1 = (regionTop - held.Y) / region.Height;
        if (command.FlipX) {
            Mirror(across0, across1);
            std::swap(u0, u1);
        }
        if (command.FlipY) {
            Mirror(down0, down1);
            std::swap(v0, v1);
        }
        const SDL_Color colour{ToByte(command.Tint.R), ToByte(command.Tint.G),
                               ToByte(command.Tint.B), ToByte(command.Tint.A)};
        const float left = target.x + across0 * target.w;
        const float top = target.y + down0 * target.h;
        const float right = target.x + across1 * target.w;
        const float bottom = target.y + down1 * target.h;
        const SDL_Vertex corners[4] = {
            {{left, top}, colour, {u0, v0}},
            {{right, top}, colour, {u1, v0}},
            {{right, bottom}, colour, {u1, v1}},
            {{left, bottom}, colour, {u0, v1}},
        };
        static constexpr int Triangles[6] = {0, 1, 2, 0, 2, 3};
        ReportFailure(SDL_RenderGeometry(Renderer, texture, corners, 4, Triangles, 6), "picture");
    }

    // A new set of scenes: once it has settled, what it no longer draws is let go.
    void NoteScenes(uint64_t scenes) {
        if (scenes == Scenes) {
            return;
        }
        Scenes = scenes;
        SwitchedAt = Draws;
        SettlePending = true;
        AwaitingScenes = false;
        for (auto& [key, picture] : Pictures) {
            if (picture.Next && picture.NextFor != Scenes) {
                InstallNext(picture);
            }
        }
    }

    // While the next scenes are read ahead (a loader's wait, its panel over the scenes shown), a
    // picture this draw did not draw and they do not ask for is let go at once: what they read
    // takes its place rather than joining it, and the switch would let it go anyway.
    void ForgetPicturesHiddenForNextScenes() {
        if (!AwaitingScenes) {
            return;
        }
        bool forgot = false;
        for (auto entry = Pictures.begin(); entry != Pictures.end();) {
            Picture& picture = entry->second;
            const bool kept = picture.LastDrawn == Draws || picture.Asked >= AwaitedSince ||
                              picture.Texture == nullptr || picture.Ticket != 0;
            if (kept) {
                ++entry;
                continue;
            }
            Forget(entry->first, picture);
            entry = Pictures.erase(entry);
            forgot = true;
        }
        if (forgot) {
            malloc_trim(0);
        }
    }

    // Its texture let go; the size it was drawn at is remembered for reading it ahead again.
    void Forget(const std::string& key, Picture& picture) {
        if (picture.Texture != nullptr) {
            if (picture.DrawnSinceLoad || picture.LastDrawn > 0) {
                DrawnScales[key] = picture.LoadedScale;
            }
            ++TextureChanges;
        }
        DestroyTextures(picture);
    }

    // Pictures neither drawn nor asked for since the last switch are let go once the new scenes
    // have drawn SettleDraws frames; the size each was drawn at is remembered for reading it
    // ahead again.
    void ForgetPicturesLeftBySwitch() {
        if (!SettlePending || Draws - SwitchedAt < SettleDraws) {
            return;
        }
        SettlePending = false;
        for (auto entry = Pictures.begin(); entry != Pictures.end();) {
            Picture& picture = entry->second;
            const bool used = picture.LastDrawn >= SwitchedAt || picture.Asked >= SwitchedAt;
            if (used || picture.Failed) {
                ++entry;
                continue;
            }
            Forget(entry->first, picture);
            entry = Pictures.erase(entry);
        }
        // What was let go goes back to the system, not only to the heap.
        malloc_trim(0);
        Log.Info("Pictures after the scene switch: " + std::to_string(LoadedCount()) + ", " +
                 std::to_string(TextureBytes() / (1024 * 1024)) + " MiB");
    }

    size_t LoadedCount() const {
        return static_cast<size_t>(
            std::count_if(Pictures.begin(), Pictures.end(),
                          [](const auto& entry) { return entry.second.Texture != nullptr; }));
    }

    size_t TextureBytes() const {
        size_t bytes = 0;
        for (const auto& [key, picture] : Pictures) {
            if (picture.Texture != nullptr) {
                bytes += picture.Bytes;
            }
            if (picture.Next) {
                bytes += picture.Next->Bytes;
            }
        }
        return bytes;
    }

    // Texts -----------------------------------------------------------------------------------

    // A text's lines, rendered, and where their top-left corners go; no text when it draws
    // nothing (empty, or no font).
    struct PlacedText {
        RenderedText* Text = nullptr;
        std::vector<Vector2> Corners;
    };

    PlacedText Place(const DrawCommand& command) {
        PlacedText placed;
        if (command.Text.empty()) {
            return placed;
        }
        const int size = std::max(1, ToPixels(command.FontSize));
        const std::filesystem::path* file = FontFile(command.Font);
        if (file == nullptr) {
            return placed;
        }
        TTF_Font* font = Font(*file, size);
        if (font == nullptr) {
            return placed;
        }
        RenderedText& text = Rendered(*file, size, font, command.Text, command.Target.Width);
        text.LastDrawn = Draws;
        std::vector<float> widths;
        widths.reserve(text.Lines.size());
        for (const TextLine& line : text.Lines) {
            widths.push_back(static_cast<float>(line.Width));
        }
        placed.Text = &text;
        placed.Corners = PlaceLines(widths, text.LineHeight, command.Target, command.Alignment);
        return placed;
    }

    // Where a text's lines fall: they may reach past its rectangle (a word wider than it).
    DrawRect TextBounds(const DrawCommand& command) {
        const PlacedText placed = Place(command);
        DrawRect bounds;
        if (placed.Text == nullptr) {
            return bounds;
        }
        for (size_t i = 0; i < placed.Text->Lines.size(); ++i) {
            const TextLine& line = placed.Text->Lines[i];
            bounds =
                Union(bounds, {placed.Corners[i].X, placed.Corners[i].Y,
                               static_cast<float>(line.Width), static_cast<float>(line.Height)});
        }
        return bounds.Width > 0 ? Grown(bounds) : bounds;
    }

    void DrawText(const DrawCommand& command) {
        const PlacedText placed = Place(command);
        if (placed.Text == nullptr) {
            return;
        }
        const RenderedText& text = *placed.Text;
        const std::vector<Vector2>& corners = placed.Corners;
        for (size_t i = 0; i < text.Lines.size(); ++i) {
            const TextLine& line = text.Lines[i];
            if (line.Texture == nullptr) {
                continue;
            }
            SDL_SetTextureColorMod(line.Texture, ToByte(command.Tint.R), ToByte(command.Tint.G),
                                   ToByte(command.Tint.B));
            SDL_SetTextureAlphaMod(line.Texture, ToByte(command.Tint.A));
            const SDL_FRect target{corners[i].X, corners[i].Y, static_cast<float>(line.Width),
                                   static_cast<float>(line.Height)};
            ReportFailure(SDL_RenderCopyF(Renderer, line.Texture, nullptr, &target), "text");
        }
    }

    // Fonts are started at the first text drawn; a failure is told once.
    bool StartFonts() {
        if (FontsTried) {
            return FontsReady;
        }
        FontsTried = true;
        std::string error;
        Ttf = TtfLibrary::Open(error);
        if (Ttf != nullptr && Ttf->Init() != 0) {
            error = SDL_GetError();
        }
        FontsReady = Ttf != nullptr && error.empty();
        if (!FontsReady) {
            Log.Error("Cannot start font rendering, texts are not drawn: " + error);
        }
        return FontsReady;
    }

    // The file a font name stands for, found once per name; none when no font is there at all.
    const std::filesystem::path* FontFile(const std::string& name) {
        if (!StartFonts()) {
            return nullptr;
        }
        if (auto found = FontFiles.find(name); found != FontFiles.end()) {
            return found->second.empty() ? nullptr : &found->second;
        }
        std::filesystem::path file;
        if (IsPlainFileName(name)) {
            file = FindFontFile(name);
        }
        if (file.empty()) {
            file = FallbackFor(name);
        }
        auto& stored = FontFiles.emplace(name, std::move(file)).first->second;
        return stored.empty() ? nullptr : &stored;
    }

    // A missing face falls back to DejaVu in the same style ("Comfortaa-Bold" to
    // "DejaVuSans-Bold"), so a title stays bold; else to plain DejaVuSans. One line says so.
    std::filesystem::path FallbackFor(const std::string& name) {
        const size_t dash = name.rfind('-');
        const std::string sameStyle =
            dash == std::string::npos ? "" : FallbackFont + name.substr(dash);
        std::filesystem::path file;
        std::string used = FallbackFont;
        if (!sameStyle.empty() && sameStyle != name && IsPlainFileName(sameStyle)) {
            file = FindFontFile(sameStyle);
            used = file.empty() ? used : sameStyle;
        }
        // No name means the default font, which needs no warning.
        if (!name.empty() && name != FallbackFont) {
            Log.Warning("Font \"" + name + "\" not found in the font folders; using " + used);
        }
        return file.empty() ? FallbackFontFile() : file;
    }

    std::filesystem::path FallbackFontFile() {
        std::filesystem::path file = FindFontFile(FallbackFont);
        if (file.empty() && !NoFontReported) {
            NoFontReported = true;
            std::string folders;
            for (const auto& dir : Settings.FontDirs) {
                folders += (folders.empty() ? "" : ", ") + dir.string();
            }
            Log.Error(std::string("No font to draw texts with: ") + FallbackFont +
                      ".ttf is in none of " + (folders.empty() ? "no folders" : folders) +
                      "; texts are not drawn");
        }
        return file;
    }

    // NAME.ttf in a font folder or in a folder just inside one, as font packages install
    // (/usr/share/fonts/truetype/FAMILY/NAME.ttf).
    std::filesystem::path FindFontFile(const std::string& name) const {
        const std::string fileName = name + ".ttf";
        for (const auto& dir : Settings.FontDirs) {
            std::error_code error;
            if (std::filesystem::is_regular_file(dir / fileName, error)) {
                return dir / fileName;
            }
            for (std::filesystem::directory_iterator inside(dir, error), end;
                 !error && inside != end; inside.increment(error)) {
                const std::filesystem::path file = inside->path() / fileName;
                std::error_code fileError;
                if (inside->is_directory(fileError) &&
                    std::filesystem::is_regular_file(file, fileError)) {
                    return file;
                }
            }
        }
        return {};
    }

    TTF_Font* Font(const std::filesystem::path& file, int size) {
        const std::string key = file.string() + '\x1f' + std::to_string(size);
        if (auto found = Fonts.find(key); found != Fonts.end()) {
            return found->second;
        }
        TTF_Font* font = Ttf->OpenFont(file.string().c_str(), size);
        if (font == nullptr) {
            Log.Error("Cannot open font \"" + file.string() + "\" at " + std::to_string(size) +
                      " px, texts in it are not drawn: " + SDL_GetError());
        }
        Fonts.emplace(key, font);
        return font;
    }

    RenderedText& Rendered(const std::filesystem::path& file, int size, TTF_Font* font,
                           const std::string& content, float width) {
        const int wrapWidth = std::max(0, ToPixels(width));
        const std::string key = file.string() + '\x1f' + std::to_string(size) + '\x1f' +
                                std::to_string(wrapWidth) + '\x1f' + content;
        if (auto found = Texts.find(key); found != Texts.end()) {
            return found->second;
        }
        RenderedText text;
        text.LineHeight = static_cast<float>(Ttf->FontLineSkip(font));
        const TextMeasure measure = [font, ttf = Ttf](std::string_view run) {
            const std::string terminated(run);
            int w = 0;
            int h = 0;
            ttf->SizeUtf8(font, terminated.c_str(), &w, &h);
            return static_cast<float>(w);
        };
        for (const std::string& line : WrapText(content, static_cast<float>(wrapWidth), measure)) {
            text.Lines.push_back(RenderLine(font, line));
        }
        return Texts.emplace(key, std::move(text)).first->second;
    }

    // In white, so any tint can colour it.
    TextLine RenderLine(TTF_Font* font, const std::string& line) {
        TextLine rendered;
        if (line.empty()) {
            return rendered;
        }
        SDL_Surface* surface = Ttf->RenderUtf8Blended(font, line.c_str(), {255, 255, 255, 255});
        if (surface == nullptr) {
            ReportOnce("render text", std::string("Cannot render a text: ") + SDL_GetError());
            return rendered;
        }
        rendered.Texture = SDL_CreateTextureFromSurface(Renderer, surface);
        rendered.Width = surface->w;
        rendered.Height = surface->h;
        SDL_FreeSurface(surface);
        if (rendered.Texture == nullptr) {
            ReportOnce("text texture",
                       std::string("Cannot make a text's texture: ") + SDL_GetError());
            return rendered;
        }
        SDL_SetTextureBlendMode(rendered.Texture, SDL_BLENDMODE_BLEND);
        return rendered;
    }

    void ForgetOldTexts() {
        for (auto entry = Texts.begin(); entry != Texts.end();) {
            if (Draws - entry->second.LastDrawn < KeepTextsForDraws) {
                ++entry;
                continue;
            }
            DestroyLines(entry->second);
            entry = Texts.erase(entry);
        }
    }

    static void DestroyLines(RenderedText& text) {
        for (TextLine& line : text.Lines) {
            if (line.Texture != nullptr) {
                SDL_DestroyTexture(line.Texture);
                line.Texture = nullptr;
            }
        }
    }

    // Errors --------------------------------------------------------------------------------

    // A failing draw call fails every frame: say so once per kind.
    void ReportFailure(int result, const char* what) {
        if (result != 0) {
            ReportOnce(what, std::string("Cannot draw a ") + what + ": " + SDL_GetError());
        }
    }

    void ReportOnce(const std::string& key, const std::string& message) {
        if (Reported.insert(key).second) {
            Log.Error(message);
        }
    }

    SDL_Renderer* Renderer;
    Logger& Log;
    Options Settings;
    // What the target holds, for drawing only changes: the last frame's commands as drawn.
    std::vector<DrawnCommand> Shown;
    std::vector<DrawnCommand> Drawn;
    FrameDamage::Result Damage;
    bool TargetKnown = false;
    int ShownWidth = 0;
    int ShownHeight = 0;
    float ShownScale = 0;
    // SDL_ttf, opened and started at the first text (see TtfLibrary).
    const TtfLibrary* Ttf = nullptr;
    bool FontsTried = false;
    bool FontsReady = false;
    bool NoFontReported = false;
    uint64_t Draws = 0;
    float OutputScale = 1.0f;
    int LongestOutputSide = 0;
    // A failed picture or a null font marks a file that failed, so it is not tried again.
    std::unordered_map<std::string, Picture> Pictures;
    // Read by this frame before it is drawn (keys and entries of Pictures).
    struct Read {
        const std::string* Key = nullptr;
        Picture* Entry = nullptr;
        PictureDecoder::Fit Fit;
    };
    std::vector<Read> MustRead;
    static constexpr size_t ReadAtOnce = 3;
    // The scale pictures let go of were last drawn at, for reading them ahead again.
    std::unordered_map<std::string, float> DrawnScales;
    PictureDecoder Decoder;
    std::vector<PictureDecoder::Decoded> Ready;
    // Set when large pictures are kept compressed on this renderer.
    std::unique_ptr<CompressedTextures> Compressed;
    uint64_t LastTicket = 0;
    uint64_t Scenes = 0;
    uint64_t SwitchedAt = 0;
    bool SettlePending = false;
    // Next scenes forecast and not yet come, since that draw.
    bool AwaitingScenes = false;
    uint64_t AwaitedSince = 0;
    // The still layer: what it holds, and the drawing of the last frame's commands.
    SDL_Texture* Layer = nullptr;
    bool LayerFailed = false;
    int LayerWidth = 0;
    int LayerHeight = 0;
    float LayerScale = 0;
    Color LayerClear;
    std::vector<DrawCommand> LayerCommands;
    uint64_t TextureChanges = 0;
    uint64_t LayerTextures = 0;
    std::vector<size_t> FrameHashes;
    std::vector<size_t> LastFrameHashes;
    // This frame's commands in the layer, and the rectangles drawn over it so far.
    std::vector<uint8_t> InLayer;
    std::vector<DrawRect> Outside;
    std::unordered_map<std::string, std::filesystem::path> FontFiles;
    std::unordered_map<std::string, TTF_Font*> Fonts;
    std::unordered_map<std::string, RenderedText> Texts;
    std::set<std::string> Reported;
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Logger& log, Options options)
    : _impl(std::make_unique<Impl>(renderer, log, std::move(options))) {}

SdlCanvas::~SdlCanvas() = default;

void SdlCanvas::Draw(const DrawList& list) {
    _impl->Draw(list);
}

void SdlCanvas::UseRenderer(SDL_Renderer* renderer) {
    _impl->UseRenderer(renderer);
}

void SdlCanvas::ExpectLists(int width, int height) {
    _impl->LongestOutputSide =
        ToPixels(static_cast<float>(std::max(width, height)) * _impl->OutputScale);
}

const FrameDamage::Result& SdlCanvas::DrawChanges(const DrawList& list) {
    return _impl->DrawChanges(list);
}

void SdlCanvas::ForgetTarget() {
    _impl->ForgetTarget();
}

void SdlCanvas::SetOutputScale(float scale) {
    _impl->OutputScale = scale > 0 ? scale : 1.0f;
}

void SdlCanvas::Prefetch(const std::vector<std::filesystem::path>& pictures) {
    _impl->Prefetch(pictures);
}

void SdlCanvas::Prefetch(const PictureForecast& pictures) {
    _impl->Prefetch(pictures);
}

size_t SdlCanvas::LoadedPictures() const {
    return _impl->LoadedCount();
}

size_t SdlCanvas::PictureBytes() const {
    return _impl->TextureBytes();
}

size_t SdlCanvas::PrefetchesOutstanding() const {
    return _impl->Decoder.Outstanding();
}

size_t SdlCanvas::CachedTexts() const {
    return _impl->Texts.size();
}

}  // namespace Engine
