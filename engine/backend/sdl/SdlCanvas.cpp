#include "engine/backend/sdl/SdlCanvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/backend/sdl/TextLayout.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// The font every text falls back to; fonts-dejavu-core ships it.
constexpr const char* FallbackFont = "DejaVuSans";
// A text not drawn in this many draws is let go: a countdown's old texts do not pile up.
constexpr uint64_t KeepTextsForDraws = 4;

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

void InitImageLoadingOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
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
        InitImageLoadingOnce();
        FontsReady = TTF_Init() == 0;
        if (!FontsReady) {
            Log.Error(std::string("Cannot start font rendering, texts are not drawn: ") +
                      TTF_GetError());
        }
    }

    ~Impl() {
        for (auto& [key, text] : Texts) {
            DestroyLines(text);
        }
        for (auto& [key, font] : Fonts) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
        for (auto& [file, texture] : Pictures) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
        if (FontsReady) {
            TTF_Quit();
        }
    }

    void Draw(const DrawList& list) {
        ++Draws;
        SDL_SetRenderDrawColor(Renderer, ToByte(list.Clear.R), ToByte(list.Clear.G),
                               ToByte(list.Clear.B), ToByte(list.Clear.A));
        SDL_RenderClear(Renderer);
        SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
        for (const DrawCommand& command : list.Commands) {
            if (command.Tint.A <= 0 || command.Target.Width <= 0 || command.Target.Height <= 0) {
                continue;  // draws nothing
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
        ForgetOldTexts();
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

    void DrawImage(const DrawCommand& command) {
        SDL_Texture* texture = Picture(command.ImageFile);
        if (texture == nullptr) {
            return;
        }
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        SDL_Rect source{0, 0, width, height};
        if (command.Source.Width > 0 && command.Source.Height > 0) {
            // Sprites count rows from the bottom; the texture from the top.
            source = {ToPixels(command.Source.X),
                      height - ToPixels(command.Source.Y + command.Source.Height),
                      ToPixels(command.Source.Width), ToPixels(command.Source.Height)};
        }
        const SDL_FRect target{command.Target.X, command.Target.Y, command.Target.Width,
                               command.Target.Height};
        const int flip =
            (command.FlipX ? SDL_FLIP_HORIZONTAL : 0) | (command.FlipY ? SDL_FLIP_VERTICAL : 0);
        // The texture is shared by every command that draws it: set its tint each time.
        SDL_SetTextureColorMod(texture, ToByte(command.Tint.R), ToByte(command.Tint.G),
                               ToByte(command.Tint.B));
        SDL_SetTextureAlphaMod(texture, ToByte(command.Tint.A));
        ReportFailure(SDL_RenderCopyExF(Renderer, texture, &source, &target, 0, nullptr,
                                        static_cast<SDL_RendererFlip>(flip)),
                      "picture");
    }

    SDL_Texture* Picture(const std::filesystem::path& file) {
        const std::string key = file.string();
        if (auto found = Pictures.find(key); found != Pictures.end()) {
            return found->second;
        }
        SDL_Texture* texture = key.empty() ? nullptr : IMG_LoadTexture(Renderer, key.c_str());
        if (texture == nullptr) {
            Log.Error("Cannot load picture \"" + key + "\", it is not drawn: " +
                      (key.empty() ? std::string("no file named") : IMG_GetError()));
        } else {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // Sprites are drawn at other sizes than their sheets': smooth, not blocky.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        Pictures.emplace(key, texture);
        return texture;
    }

    // Texts -----------------------------------------------------------------------------------

    void DrawText(const DrawCommand& command) {
        if (command.Text.empty()) {
            return;
        }
        const int size = std::max(1, ToPixels(command.FontSize));
        const std::filesystem::path* file = FontFile(command.Font);
        if (file == nullptr) {
            return;
        }
        TTF_Font* font = Font(*file, size);
        if (font == nullptr) {
            return;
        }
        RenderedText& text = Rendered(*file, size, font, command.Text, command.Target.Width);
        text.LastDrawn = Draws;

        std::vector<float> widths;
        widths.reserve(text.Lines.size());
        for (const TextLine& line : text.Lines) {
            widths.push_back(static_cast<float>(line.Width));
        }
        const std::vector<Vector2> corners =
            PlaceLines(widths, text.LineHeight, command.Target, command.Alignment);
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

    // The file a font name stands for, found once per name; none when no font is there at all.
    const std::filesystem::path* FontFile(const std::string& name) {
        if (!FontsReady) {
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
        TTF_Font* font = TTF_OpenFont(file.string().c_str(), size);
        if (font == nullptr) {
            Log.Error("Cannot open font \"" + file.string() + "\" at " + std::to_string(size) +
                      " px, texts in it are not drawn: " + TTF_GetError());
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
        text.LineHeight = static_cast<float>(TTF_FontLineSkip(font));
        const TextMeasure measure = [font](std::string_view run) {
            const std::string terminated(run);
            int w = 0;
            int h = 0;
            TTF_SizeUTF8(font, terminated.c_str(), &w, &h);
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
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
        if (surface == nullptr) {
            ReportOnce("render text", std::string("Cannot render a text: ") + TTF_GetError());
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
    bool FontsReady = false;
    bool NoFontReported = false;
    uint64_t Draws = 0;
    // A null texture or font marks a file that failed, so it is not tried again.
    std::unordered_map<std::string, SDL_Texture*> Pictures;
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

size_t SdlCanvas::LoadedPictures() const {
    return static_cast<size_t>(std::count_if(_impl->Pictures.begin(), _impl->Pictures.end(),
                                             [](const auto& entry) { return entry.second; }));
}

size_t SdlCanvas::CachedTexts() const {
    return _impl->Texts.size();
}

}  // namespace Engine
