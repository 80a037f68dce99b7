/*
 * Opens a window with an SDL renderer and draws lists of pictures into it through a canvas, or
 * does the same into a memory surface with no window. A window frame goes through Draw, then
 * perhaps SaveFrame, then Present; Draw leaves behind the list's address and the changed parts for
 * the other two to use. Where partial presenting is available, the back buffer keeps its content
 * between frames, and just the changes are drawn and shown. Opening can stop at several steps, and
 * the destructors release what was made up to there. Both kinds save PNG files through the same
 * helpers.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/backend/sdl/PartialPresent.h"
#include "engine/backend/sdl/PngRows.h"
#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/backend/sdl/SystemLibraryScope.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// A window that fits the desktop takes at most this much of it.
constexpr float DesktopShare = 0.8f;
// Where the desktop's size is unknown, the window fits in this.
constexpr int UnknownDesktopWidth = 1280;
constexpr int UnknownDesktopHeight = 800;

// Lets a unique_ptr give the surface back through SDL_FreeSurface, so the early returns in this
// file leak nothing.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface the picture formats agree on: bytes R, G, B, A in memory.
SurfacePtr MakeFrameSurface(int width, int height) {
    // SDL picks the actual format behind this name by the machine's byte order, which is why
    // PixelAt and the PNG writer can read the bytes in a fixed order.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
}

// The PNG's folder may not be there yet.
bool MakeParentFolder(const std::filesystem::path& file, Logger& log) {
    const std::filesystem::path parent = file.parent_path();
    // A bare name such as "frame.png" has no parent and goes to the current folder: nothing to
    // make.
    if (parent.empty()) {
        return true;
    }
    std::error_code error;
    // The error code is what counts, not the returned bool: that is also false when the folder was
    // already there.
    std::filesystem::create_directories(parent, error);
    if (error) {
        log.Error("Cannot save the frame as \"" + file.string() + "\": cannot make its folder (" +
                  error.message() + ")");
        return false;
    }
    return true;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, Logger& log) {
    if (!MakeParentFolder(file, log)) {
        return false;
    }
    std::string error;
    // The pitch goes along with the width because a surface's rows may be padded beyond width * 4
    // bytes.
    if (!PngRows::Write(file, static_cast<const uint8_t*>(surface->pixels), surface->w, surface->h,
                        surface->pitch, error)) {
        log.Error("Cannot save the frame as \"" + file.string() + "\": " + error);
        return false;
    }
    return true;
}

// The largest size of the device's aspect within the share of the desktop.
void FitToDesktop(const SdlWindow::Options& options, Logger& log, int& width, int& height) {
    SDL_Rect usable{0, 0, UnknownDesktopWidth, UnknownDesktopHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        log.Warning(std::string("The desktop's size is unknown, the window fits ") +
                    std::to_string(UnknownDesktopWidth) + "x" +
                    std::to_string(UnknownDesktopHeight) + ": " + SDL_GetError());
        // Set again, since a call that succeeded with an empty size has overwritten the defaults.
        usable = {0, 0, UnknownDesktopWidth, UnknownDesktopHeight};
    }
    // The tighter side decides, so both fit. A 1920x1080 device on the unknown 1280x800 desktop:
    // 1024 / 1920 = 0.533 and 640 / 1080 = 0.593, so 0.533 wins and the window is 1024x576.
    const float scale =
        std::min(usable.w * DesktopShare / static_cast<float>(options.DeviceWidth),
                 usable.h * DesktopShare / static_cast<float>(options.DeviceHeight));
    // At least one pixel a side, for a device so long and thin that the shorter side would round
    // down to 0.
    width = std::max(1, static_cast<int>(std::floor(options.DeviceWidth * scale)));
    height = std::max(1, static_cast<int>(std::floor(options.DeviceHeight * scale)));
}

// An accelerated renderer if there is one, else whatever there is, else software; each with
// render targets, since the frame is drawn into a texture.
SDL_Renderer* MakeRenderer(SDL_Window* window, bool vsync, Logger& log) {
    const Uint32 pacing = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The last try leaves vsync out, so a window that ends up on it may run unpaced; OpenRenderer
    // logs which it is. The names below must stay in the same order as these flags.
    const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | pacing,
                            SDL_RENDERER_TARGETTEXTURE | pacing,
                            SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE};
    const char* names[] = {"an accelerated renderer", "any renderer", "the software renderer"};
    for (size_t i = 0; i < std::size(tries); ++i) {
        // With -1 SDL takes the first driver that supports the flags asked for.
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, tries[i])) {
            return renderer;
        }
        log.Warning(std::string("Cannot make ") + names[i] + " for the window: " + SDL_GetError());
    }
    return nullptr;
}

}  // namespace

// SdlWindow ---------------------------------------------------------------------------------

struct SdlWindow::Impl {
    explicit Impl(Logger& log) : Log(log) {}

    // Undoes Open from the last step to the first. Handles are checked one by one because a failed
    // Open destroys an Impl that has just some of them.
    ~Impl() {
        // The canvas's textures belong to the renderer: they go first.
        Canvas.reset();
        if (Frame != nullptr) {
            SDL_DestroyTexture(Frame);
        }
        [[maybe_unused]] const SystemLibraryScope systemLibraries;
        if (Renderer != nullptr) {
            SDL_DestroyRenderer(Renderer);
        }
        if (Window != nullptr) {
            SDL_DestroyWindow(Window);
        }
        // SDL counts the starts of a subsystem, so this stop must match a start that succeeded;
        // otherwise it could take video from another user.
        if (VideoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // The order matters: video, window, canvas, renderer. The canvas needs the window's size to
    // know its scale, and it gets its renderer last. On false the caller drops the Impl, whose
    // destructor cleans up.
    bool Open(const Options& options) {
        Settings = options;
        // Both sizes are divisors later on, in FitToDesktop and for the drawing scale, so zero
        // must not get past here.
        if (Settings.DeviceWidth <= 0 || Settings.DeviceHeight <= 0) {
            Log.Error("Cannot open a window for a screen of " +
                      std::to_string(Settings.DeviceWidth) + "x" +
                      std::to_string(Settings.DeviceHeight) + " pixels");
            return false;
        }
        {
            // The inner blocks end the scope before the pictures are read ahead and start a new
            // one for the renderer, so the canvas and its worker are made outside it.
            [[maybe_unused]] const SystemLibraryScope systemLibraries;
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                Log.Error(std::string("Cannot start SDL's video: ") + SDL_GetError());
                return false;
            }
            // Set before the window is tried, so that a failure there still stops video in the
            // destructor.
            VideoStarted = true;
            if (!OpenWindow()) {
                return false;
            }
        }
        ReadFirstPicturesAhead();
        {
            [[maybe_unused]] const SystemLibraryScope systemLibraries;
            if (!OpenRenderer()) {
                return false;
            }
        }
        // Until now the canvas had a null renderer and could read pictures but not draw.
        Canvas->UseRenderer(Renderer);
        return true;
    }

    // The canvas comes before the renderer, whose making is the slowest step of the start:
    // meanwhile its worker reads the first scene's pictures at the window's scale.
    void ReadFirstPicturesAhead() {
        SdlCanvas::Options canvas;
        canvas.FitPicturesToDrawnSize = true;
        canvas.StillLayer = true;
        canvas.CompressLargePictures = true;
        Canvas = std::make_unique<SdlCanvas>(nullptr, Log, canvas);
        if (Settings.FirstPictures.empty()) {
            return;
        }
        // There is no renderer yet, so the letterbox takes the window's size for the drawable's.
        // Draw sets the scale again from the real output size.
        const DrawRect picture = CurrentLetterbox().Picture();
        if (picture.Width <= 0) {
            return;
        }
        // For example, a picture 1024 pixels wide of a 1920 wide device gives 0.533. Scale and
        // list size are set before Prefetch, so the reading starts with them known.
        Canvas->SetOutputScale(picture.Width / static_cast<float>(Settings.DeviceWidth));
        Canvas->ExpectLists(Settings.DeviceWidth, Settings.DeviceHeight);
        Canvas->Prefetch(Settings.FirstPictures);
    }

    bool OpenWindow() {
        int width = Settings.WindowWidth;
        int height = Settings.WindowHeight;
        // One missing size is enough to replace both: 800x0 does not keep its 800.
        if (width <= 0 || height <= 0) {
            FitToDesktop(Settings, Log, width, height);
        }
        // With high DPI allowed, the drawable may have more pixels than the window has points, so
        // the letterbox carries both sizes.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (Settings.Fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        Window = SDL_CreateWindow(Settings.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (Window == nullptr) {
            Log.Error(std::string("Cannot open the window: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    bool OpenRenderer() {
        Renderer = MakeRenderer(Window, Settings.VSync, Log);
        if (Renderer == nullptr) {
            Log.Error("The window has no renderer");
            return false;
        }
        // Zeroed first: if the query fails, the name reads "unknown" and the renderer counts as
        // not paced.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(Renderer, &info);
        Name = info.name != nullptr ? info.name : "unknown";
        const bool paced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log.Info("Window renderer: " + Name + (paced ? ", paced by vsync" : ", not paced"));
        if (Settings.ShowOnlyChanges) {
            // When Find gives nothing, Partial stays empty and the frames are cleared, drawn whole
            // and presented by SDL.
            Partial = PartialPresent::Find(Window, Renderer, Log);
        }
        return true;
    }

    // Straight into the window's buffer at the letterbox's scale: no frame of the device's
    // size to fill and then shrink, and pictures no larger than they show.
    void Draw(const DrawList& list) {
        // Comes before CurrentLetterbox: SDL reports the output size of the target in force, which
        // must be the window and not a texture.
        TargetWindow();
        SDL_RenderSetViewport(Renderer, nullptr);
        SDL_RenderSetScale(Renderer, 1, 1);
        const Letterbox box = CurrentLetterbox();
        if (Partial) {
            // Parts of a frame that was drawn but not presented are dropped here.
            ShowParts.clear();
            // A new size: the back buffer is new, bars and all.
            if (!BackBufferKnown || box.DrawableWidth != ShownBox.DrawableWidth ||
                box.DrawableHeight != ShownBox.DrawableHeight) {
                // The one clear on the partial path. Later frames of the same size rely on the
                // pixels already there, so the canvas must forget them whenever they are wiped, or
                // it would skip parts that are now black.
                ClearWindow();
                Canvas->ForgetTarget();
                BackBufferKnown = true;
                ShowWhole = true;
                ShownBox = box;
            }
        } else {
            // After SDL_RenderPresent the back buffer's content is undefined, so this path starts
            // from black for each frame, bars included.
            ClearWindow();
        }
        const DrawRect picture = box.Picture();
        if (picture.Width <= 0 || picture.Height <= 0) {
            // LastList is not set on this way out, so after a Present a SaveFrame here reports
            // that no frame is drawn.
            return;  // a window with no room
        }
        const float scale = picture.Width / static_cast<float>(Settings.DeviceWidth);
        SDL_RenderSetScale(Renderer, scale, scale);
        // The viewport is given in the scaled units, the bars left out.
        const SDL_Rect viewport{static_cast<int>(std::lround(picture.X / scale)),
                                static_cast<int>(std::lround(picture.Y / scale)),
                                Settings.DeviceWidth, Settings.DeviceHeight};
        SDL_RenderSetViewport(Renderer, &viewport);
        Canvas->SetOutputScale(scale);
        // An address, not a copy: the list must not be changed or destroyed before Present.
        LastList = &list;
        if (!Partial) {
            Canvas->Draw(list);
            return;
        }
        // Draws what differs from the earlier frame and tells where; those places become the parts
        // that Present shows.
        const FrameDamage::Result& changed = Canvas->DrawChanges(list);
        if (changed.Whole) {
            // Covers the picture without the bars. They have not changed since the last clear, and
            // that one asked for the whole window to be shown.
            ShowParts.push_back(
                ToDrawable({0, 0, static_cast<float>(list.Width), static_cast<float>(list.Height)},
                           picture, scale, box));
        } else {
            for (const DrawRect& part : changed.Rects) {
                ShowParts.push_back(ToDrawable(part, picture, scale, box));
            }
        }
    }

    void ClearWindow() {
        // Black for the letterbox bars. SDL clears the whole target whatever the viewport is.
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
    }

    // A part of the list (list pixels) as the drawable's pixels it covers, whole pixels out.
    static SDL_Rect ToDrawable(const DrawRect& part, const DrawRect& picture, float scale,
                               const Letterbox& box) {
        // Rounded outwards and one pixel further, so edges that rounding moves are still shown. At
        // scale 0.5 with the picture at (0, 40), the part x 11, y 11, 20x20 spans 5.5 to 15.5
        // across and 45.5 to 55.5 down, which gives left 4, top 44, right 17, bottom 57: a
        // rectangle of 13x13.
        const int left = std::max(0, static_cast<int>(std::floor(picture.X + part.X * scale)) - 1);
        const int top = std::max(0, static_cast<int>(std::floor(picture.Y + part.Y * scale)) - 1);
        const int right =
            std::min(box.DrawableWidth,
                     static_cast<int>(std::ceil(picture.X + (part.X + part.Width) * scale)) + 1);
        const int bottom =
            std::min(box.DrawableHeight,
                     static_cast<int>(std::ceil(picture.Y + (part.Y + part.Height) * scale)) + 1);
        // A part wholly outside the drawable would come out negative after the clamping; it
        // becomes empty instead.
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }

    // The GL driver makes the window's own buffers on the first switch back to them.
    void TargetWindow() {
        [[maybe_unused]] const SystemLibraryScope systemLibraries;
        SDL_SetRenderTarget(Renderer, nullptr);
    }

    // The list just drawn, drawn again into a frame of the device's size and read back.
    bool SaveFrame(const std::filesystem::path& file) {
        if (LastList == nullptr) {
            Log.Error("Cannot save the frame as \"" + file.string() + "\": none is drawn");
            return false;
        }
        // Made before the render target changes, so a failure here leaves the window as the
        // target.
        SurfacePtr surface = MakeFrameSurface(Settings.DeviceWidth, Settings.DeviceHeight);
        if (!surface) {
            Log.Error("Cannot save the frame as \"" + file.string() + "\": " + SDL_GetError());
            return false;
        }
        if (!MakeFrame() || !Target(Frame)) {
            return false;
        }
        Canvas->Draw(*LastList);
        // Reads from the current target, so it has to come before the switch back to the window.
        const int read = SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                              surface->pixels, surface->pitch);
        // Back to the window, whose scale and viewport SDL kept for it.
        TargetWindow();
        if (read != 0) {
            Log.Error("Cannot read the frame to save it as \"" + file.string() +
                      "\": " + SDL_GetError());
            return false;
        }
        return SavePng(surface.get(), file, Log);
    }

    bool MakeFrame() {
        // One texture serves all saved frames: the device's size is set in Open and does not
        // change afterwards.
        if (Frame != nullptr) {
            return true;
        }
        Frame = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                  Settings.DeviceWidth, Settings.DeviceHeight);
        if (Frame == nullptr) {
            Log.Error("Cannot make the frame of " + std::to_string(Settings.DeviceWidth) + "x" +
                      std::to_string(Settings.DeviceHeight) + " pixels: " + SDL_GetError());
            return false;
        }
        return true;
    }

    void Present() {
        // From here the caller may let go of the list, and SaveFrame refuses until the next Draw.
        LastList = nullptr;
        if (!Partial) {
            SDL_RenderPresent(Renderer);
            return;
        }
        if (ShowWhole) {
            ShowWhole = false;
            // Replaces the parts gathered by Draw, since the whole buffer contains them. ShownBox
            // has the size of the back buffer as last cleared, bars included.
            ShowParts.assign(1, SDL_Rect{0, 0, ShownBox.DrawableWidth, ShownBox.DrawableHeight});
        }
        Partial->Show(ShowParts, ShownBox.DrawableHeight);
        ShowParts.clear();
    }

    // The window was uncovered: it shows the back buffer whole at the next present.
    void Exposed() { ShowWhole = Partial != nullptr; }

    bool Target(SDL_Texture* texture) {
        if (SDL_SetRenderTarget(Renderer, texture) == 0) {
            return true;
        }
        // SaveFrame may be asked for frame after frame; the flag keeps one broken target from
        // filling the log.
        if (!TargetFailed) {
            TargetFailed = true;
            Log.Error(std::string("Cannot draw into the frame: ") + SDL_GetError());
        }
        return false;
    }

    // The desktop fullscreen mode contains this bit as well, so one test covers both kinds.
    bool IsFullscreen() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0; }

    void ToggleFullscreen() {
        const Uint32 mode = IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
        // On failure the window stays in the mode it had. The next Draw notices a changed size by
        // itself, so nothing needs resetting here.
        if (SDL_SetWindowFullscreen(Window, mode) != 0) {
            Log.Warning(
                std::string(mode != 0 ? "Cannot go fullscreen: " : "Cannot leave fullscreen: ") +
                SDL_GetError());
        }
    }

    // Asked of SDL anew at each call, so a resize or a fullscreen switch needs no event to be
    // noticed.
    Letterbox CurrentLetterbox() const {
        Letterbox box;
        box.DeviceWidth = Settings.DeviceWidth;
        box.DeviceHeight = Settings.DeviceHeight;
        SDL_GetWindowSize(Window, &box.WindowWidth, &box.WindowHeight);
        if (Renderer == nullptr ||
            SDL_GetRendererOutputSize(Renderer, &box.DrawableWidth, &box.DrawableHeight) != 0) {
            // Without a renderer, or when it cannot tell, one point counts as one pixel.
            box.DrawableWidth = box.WindowWidth;
            box.DrawableHeight = box.WindowHeight;
        }
        return box;
    }

    // Held by reference: the logger must outlive the window.
    Logger& Log;
    Options Settings;
    bool VideoStarted = false;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    // Made on the first saved frame.
    SDL_Texture* Frame = nullptr;
    std::unique_ptr<SdlCanvas> Canvas;
    // Software GL: frames drawn and shown in part; the back buffer is never swapped.
    std::unique_ptr<PartialPresent> Partial;
    // False until the first partial frame has cleared the back buffer.
    bool BackBufferKnown = false;
    // The letterbox at the last clear on the partial path; Draw compares its drawable size to
    // notice a new one.
    Letterbox ShownBox;
    // Set by a new size or by Exposed, and used up by the next Present.
    bool ShowWhole = false;
    // In drawable pixels, filled by Draw and emptied by Present.
    std::vector<SDL_Rect> ShowParts;
    // The list of the frame being drawn, until it is shown: a saved frame draws it again.
    const DrawList* LastList = nullptr;
    std::string Name;
    // A failure that would repeat every frame is told once.
    bool TargetFailed = false;
};

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, Logger& log) {
    auto impl = std::make_unique<Impl>(log);
    if (!impl->Open(options)) {
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach, hence the plain new.
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defaulted here and not in the header, because deleting the Impl needs its full definition.
SdlWindow::~SdlWindow() = default;

void SdlWindow::Draw(const DrawList& list) {
    _impl->Draw(list);
}

bool SdlWindow::SaveFrame(const std::filesystem::path& file) {
    return _impl->SaveFrame(file);
}

void SdlWindow::Present() {
    _impl->Present();
}

void SdlWindow::Exposed() {
    _impl->Exposed();
}

void SdlWindow::Prefetch(const PictureForecast& pictures) {
    // Open hands out a window only with its canvas made, so there is no null to check.
    _impl->Canvas->Prefetch(pictures);
}

void SdlWindow::ToggleFullscreen() {
    _impl->ToggleFullscreen();
}

bool SdlWindow::IsFullscreen() const {
    return _impl->IsFullscreen();
}

Letterbox SdlWindow::CurrentLetterbox() const {
    return _impl->CurrentLetterbox();
}

uint32_t SdlWindow::WindowId() const {
    // SDL's window events carry the same id, which lets a caller match them to this window.
    return SDL_GetWindowID(_impl->Window);
}

std::string SdlWindow::RendererName() const {
    return _impl->Name;
}

// SdlOffscreen ------------------------------------------------------------------------------

struct SdlOffscreen::Impl {
    explicit Impl(Logger& log) : Log(log) {}

    // The renderer draws into the surface, so the surface must go last: as a member it is freed
    // after this body.
    ~Impl() {
        Canvas.reset();
        if (Renderer != nullptr) {
            SDL_DestroyRenderer(Renderer);
        }
    }

    bool Create(int width, int height) {
        if (width <= 0 || height <= 0) {
            Log.Error("Cannot draw frames of " + std::to_string(width) + "x" +
                      std::to_string(height) + " pixels");
            return false;
        }
        Surface = MakeFrameSurface(width, height);
        if (!Surface) {
            Log.Error("Cannot make a frame of " + std::to_string(width) + "x" +
                      std::to_string(height) + " pixels: " + SDL_GetError());
            return false;
        }
        Renderer = SDL_CreateSoftwareRenderer(Surface.get());
        if (Renderer == nullptr) {
            Log.Error(std::string("Cannot make a software renderer: ") + SDL_GetError());
            return false;
        }
        Canvas = std::make_unique<SdlCanvas>(Renderer, Log);
        // Opaque black, so reading or saving before the first Draw gives a defined picture.
        SDL_FillRect(Surface.get(), nullptr, SDL_MapRGBA(Surface->format, 0, 0, 0, 255));
        return true;
    }

    void Draw(const DrawList& list) {
        Canvas->Draw(list);
        // The renderer may batch; the surface must hold the frame before anyone reads it.
        SDL_RenderFlush(Renderer);
    }

    uint32_t PixelAt(int x, int y) const {
        // Outside the frame the answer is 0, the same as for a fully transparent black pixel.
        if (x < 0 || y < 0 || x >= Surface->w || y >= Surface->h) {
            return 0;
        }
        // The pitch is in bytes, and a pixel takes 4. In a frame 320 wide with a pitch of 1280,
        // pixel (3, 2) starts at byte 2 * 1280 + 3 * 4 = 2572.
        const auto* row = static_cast<const Uint8*>(Surface->pixels) + y * Surface->pitch;
        const Uint8* pixel = row + x * 4;
        // Widened before shifting, since a byte of 128 or more shifted by 24 would not fit a
        // signed int. Bytes 255, 128, 0, 255 give 0xFF8000FF.
        return (uint32_t{pixel[0]} << 24) | (uint32_t{pixel[1]} << 16) | (uint32_t{pixel[2]} << 8) |
               uint32_t{pixel[3]};
    }

    Logger& Log;
    SurfacePtr Surface;
    SDL_Renderer* Renderer = nullptr;
    std::unique_ptr<SdlCanvas> Canvas;
};

std::unique_ptr<SdlOffscreen> SdlOffscreen::Create(int width, int height, Logger& log) {
    auto impl = std::make_unique<Impl>(log);
    if (!impl->Create(width, height)) {
        return nullptr;
    }
    return std::unique_ptr<SdlOffscreen>(new SdlOffscreen(std::move(impl)));
}

SdlOffscreen::SdlOffscreen(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
SdlOffscreen::~SdlOffscreen() = default;

void SdlOffscreen::Draw(const DrawList& list) {
    _impl->Draw(list);
}

bool SdlOffscreen::SaveFrame(const std::filesystem::path& file) {
    // The surface is the frame itself, so nothing is drawn again or read back as in the window's
    // SaveFrame; the flush in Draw has already put the pixels there.
    return SavePng(_impl->Surface.get(), file, _impl->Log);
}

uint32_t SdlOffscreen::PixelAt(int x, int y) const {
    return _impl->PixelAt(x, y);
}

}  // namespace Engine
