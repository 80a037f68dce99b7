#include "engine/backend/web/WebCanvas.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/BlockPixels.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/TextLayout.h"

extern "C" {
using GlimmoPictureDone = void (*)(int texture, int width, int height, const char* error);
using GlimmoPictureHand = void (*)(int texture, const uint8_t* rgba, int width, int height);
void glimmo_web_load_picture(const char* url, int texture, double scale, int handFrom,
                             GlimmoPictureDone done, GlimmoPictureHand hand);
int glimmo_web_has_font(const char* font);
double glimmo_web_measure_text(const char* font, int size, const char* text);
double glimmo_web_line_height(const char* font, int size);
void glimmo_web_render_line(const char* font, int size, const char* text, int texture, int* width,
                            int* height);
void glimmo_web_canvas_layout(const char* selector, double* width, double* height, double* ratio);
}

namespace Engine {

namespace {

// Pictures no longer drawn this many frames after a scene switch are let go; a text line
// not drawn for this long likewise.
constexpr uint64_t SwitchHoldDraws = 30;
constexpr uint64_t TextHoldDraws = 120;
// A picture held much sharper than its first draws since it came ask (a screen's picture read
// ahead whole) is read again at their size.
constexpr uint64_t FitAfterDraws = 60;
constexpr float FitOver = 1.5f;
// As on the desktop: pictures held at this many pixels or more are kept as S3TC blocks, a
// quarter of their bytes, unless this share of their pixels is opaque (a backdrop, whose smooth
// skies the blocks' 5 and 6 bits a colour would band).
constexpr int CompressFromPixels = 512 * 512;
constexpr double BackdropCovers = 0.95;
constexpr GLenum BlocksFormat = 0x83F3;  // COMPRESSED_RGBA_S3TC_DXT5_EXT
// Every face the page may lack falls back to this one, in the same style when it has it.
constexpr std::string_view FallbackFont = "DejaVuSans";

constexpr const char* VertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aTint;
uniform vec2 uScale;
uniform vec2 uOffset;
varying vec2 vUv;
varying vec4 vTint;
void main() {
    vUv = aUv;
    vTint = aTint;
    gl_Position = vec4(aPosition * uScale + uOffset, 0.0, 1.0);
}
)";

constexpr const char* FragmentShader = R"(
precision mediump float;
uniform sampler2D uPicture;
varying vec2 vUv;
varying vec4 vTint;
void main() {
    gl_FragColor = texture2D(uPicture, vUv) * vTint;
}
)";

struct Vertex {
    float X, Y, U, V, R, G, B, A;
};

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void SetPictureSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint NewTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetPictureSampling();
    return texture;
}

}  // namespace

struct WebCanvas::Impl {
    enum class State { Reading, Ready, Failed };

    struct Picture {
        GLuint Texture = 0;
        // The file's own size, which sprites' rectangles count in.
        int Width = 0;
        int Height = 0;
        State Now = State::Reading;
        // The texture's pixels per file pixel as held, and as being read (0: no read).
        float Held = 0;
        float Asked = 0;
        // A read again failed: what is held stays, and no more reads are tried.
        bool NoMoreReads = false;
        uint64_t LastWanted = 0;
        // What the texture holds, as the GPU keeps it (0: RGBA at its held size), and what the
        // read under way uploaded itself.
        size_t HeldBytes = 0;
        size_t UploadedBytes = 0;
        // Counts the reads that arrived, so a command drawing it again draws anew.
        uint64_t Generation = 0;
        // The most it was drawn at since it came, and when it came.
        float MostDrawn = 0;
        uint64_t ArrivedAt = 0;
    };

    struct Line {
        GLuint Texture = 0;
        int Width = 0;
        int Height = 0;
        uint64_t LastDrawn = 0;
    };

    // A text laid out for one box: its lines and their widths, in rendered pixels.
    struct Layout {
        std::vector<std::string> Lines;
        std::vector<float> Widths;
        float LineHeight = 0;
        uint64_t LastDrawn = 0;
    };

    Impl(Options options, Logger& log) : Settings(std::move(options)), Log(log) {}

    ~Impl() {
        for (auto& [file, picture] : Pictures) {
            glDeleteTextures(1, &picture.Texture);
        }
        for (auto& [key, line] : Lines) {
            glDeleteTextures(1, &line.Texture);
        }
        glDeleteTextures(1, &White);
        glDeleteBuffers(1, &Buffer);
        glDeleteProgram(Program);
        emscripten_webgl_destroy_context(Context);
        if (Live == this) {
            Live = nullptr;
        }
    }

    bool Start(std::string& error) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        // The game covers the whole canvas: nothing of the page shows through it. The drawing
        // stays between frames, so only what changed is drawn again.
        attributes.alpha = false;
        attributes.preserveDrawingBuffer = true;
        attributes.depth = false;
        attributes.stencil = false;
        attributes.antialias = false;
        attributes.premultipliedAlpha = false;
        attributes.majorVersion = 1;
        Context = emscripten_webgl_create_context(Settings.Selector.c_str(), &attributes);
        if (Context <= 0) {
            error = "the page gives no WebGL context (" + std::to_string(Context) + ")";
            return false;
        }
        emscripten_webgl_make_context_current(Context);
        if (!MakeProgram(error)) {
            return false;
        }
        StartCompression();
        return true;
    }

    void StartCompression() {
        if (!Settings.CompressLargePictures) {
            return;
        }
        Compress = emscripten_webgl_enable_extension(Context, "WEBGL_compressed_texture_s3tc");
        Log.Info(Compress ? "Large pictures are kept compressed (S3TC)"
                          : "Large pictures are kept uncompressed: the browser has no S3TC");
    }

    bool MakeProgram(std::string& error) {
        const GLuint vertex = Compile(GL_VERTEX_SHADER, VertexShader, error);
        const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, FragmentShader, error) : 0;
        if (fragment == 0) {
            return false;
        }
        Program = glCreateProgram();
        glAttachShader(Program, vertex);
        glAttachShader(Program, fragment);
        glBindAttribLocation(Program, 0, "aPosition");
        glBindAttribLocation(Program, 1, "aUv");
        glBindAttribLocation(Program, 2, "aTint");
        glLinkProgram(Program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(Program, GL_LINK_STATUS, &linked);
        if (linked == 0) {
            error = "the drawing program does not link";
            return false;
        }
        ScaleUniform = glGetUniformLocation(Program, "uScale");
        OffsetUniform = glGetUniformLocation(Program, "uOffset");
        glGenBuffers(1, &Buffer);
        const uint32_t white = 0xffffffffu;
        White = NewTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        return true;
    }

    // Layout ------------------------------------------------------------------------------

    // True when the canvas changed size, which clears it.
    bool FitCanvas() {
        double cssWidth = 0, cssHeight = 0, ratio = 1;
        glimmo_web_canvas_layout(Settings.Selector.c_str(), &cssWidth, &cssHeight, &ratio);
        const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
        const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
        const bool resized = width != Box.DrawableWidth || height != Box.DrawableHeight;
        if (resized) {
            emscripten_set_canvas_element_size(Settings.Selector.c_str(), width, height);
        }
        Box.DeviceWidth = Settings.DeviceWidth;
        Box.DeviceHeight = Settings.DeviceHeight;
        Box.WindowWidth = std::max(1, static_cast<int>(std::lround(cssWidth)));
        Box.WindowHeight = std::max(1, static_cast<int>(std::lround(cssHeight)));
        Box.DrawableWidth = width;
        Box.DrawableHeight = height;
        return resized;
    }

    // Drawable pixels per device pixel.
    float Scale() const {
        return Box.DeviceWidth > 0 ? Box.Picture().Width / static_cast<float>(Box.DeviceWidth)
                                   : 1.0f;
    }

    // Drawing -----------------------------------------------------------------------------

    // Only what changed since the last frame is drawn again: the canvas keeps its drawing
    // between frames, and each command's drawing is compared with the last frame's
    // (FrameDamage); every command over a changed part is drawn again, clipped to it.
    void Draw(const DrawList& list) {
        emscripten_webgl_make_context_current(Context);
        ++Draws;
        if (list.Scenes != Scenes) {
            Scenes = list.Scenes;
            SwitchedAt = Draws;
        }
        const bool resized = FitCanvas();
        Record(list, Drawn);
        const FrameDamage::Result damage = resized || Shown.empty()
                                               ? FrameDamage::Result{true, {}}
                                               : FrameDamage::Between(Shown, Drawn);
        Setup();
        if (damage.Whole) {
            ClearBars();
            DrawPart(list, {0, 0, static_cast<float>(Box.DeviceWidth),
                            static_cast<float>(Box.DeviceHeight)});
        } else {
            for (const DrawRect& part : damage.Rects) {
                DrawPart(list, part);
            }
        }
        ChangedParts = damage.Whole ? -1 : static_cast<int>(damage.Rects.size());
        std::swap(Shown, Drawn);
        FitToDraws();
        LetGo();
    }

    // The screen's part in device pixels, cleared and drawn again by every command over it.
    void DrawPart(const DrawList& list, const DrawRect& part) {
        const DrawRect picture = Box.Picture();
        const float scale = Scale();
        const float left = std::max(picture.X, std::floor(picture.X + part.X * scale));
        const float top = std::max(picture.Y, std::floor(picture.Y + part.Y * scale));
        const float right = std::min(picture.X + picture.Width,
                                     std::ceil(picture.X + (part.X + part.Width) * scale));
        const float bottom = std::min(picture.Y + picture.Height,
                                      std::ceil(picture.Y + (part.Y + part.Height) * scale));
        if (right <= left || bottom <= top) {
            return;
        }
        glScissor(static_cast<GLint>(left), static_cast<GLint>(Box.DrawableHeight - bottom),
                  static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top));
        glClearColor(list.Clear.R, list.Clear.G, list.Clear.B, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const DrawRect clip{(left - picture.X) / scale, (top - picture.Y) / scale,
                            (right - left) / scale, (bottom - top) / scale};
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            // Drawn[0] is the clear.
            if (Overlap(Drawn[i + 1].Bounds, clip)) {
                DrawOne(list.Commands[i]);
            }
        }
        Flush();
    }

    void DrawOne(const DrawCommand& command) {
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

    static bool Overlap(const DrawRect& a, const DrawRect& b) {
        return a.Width > 0 && a.Height > 0 && b.Width > 0 && b.Height > 0 && a.X < b.X + b.Width &&
               b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    }

    // Changes -----------------------------------------------------------------------------

    // What the list draws, command by command after the clear (which counts as the first).
    void Record(const DrawList& list, std::vector<DrawnCommand>& into) {
        into.clear();
        Hash clear;
        for (float value : {list.Clear.R, list.Clear.G, list.Clear.B}) {
            clear.Mix(value);
        }
        into.push_back(
            {clear.Value,
             {0, 0, static_cast<float>(Box.DeviceWidth), static_cast<float>(Box.DeviceHeight)}});
        for (const DrawCommand& command : list.Commands) {
            into.push_back(Record(command));
        }
    }

    struct Hash {
        uint64_t Value = 1469598103934665603ULL;
        void Mix(uint64_t value) { Value = (Value ^ value) * 1099511628211ULL; }
        void Mix(float value) { Mix(static_cast<uint64_t>(std::hash<float>{}(value))); }
        void Mix(const std::string& text) {
            Mix(static_cast<uint64_t>(std::hash<std::string>{}(text)));
        }
    };

    DrawnCommand Record(const DrawCommand& command) {
        DrawnCommand drawn;
        if (command.Tint.A <= 0 || command.Target.Width <= 0 || command.Target.Height <= 0) {
            return drawn;  // draws nothing
        }
        Hash hash;
        hash.Mix(static_cast<uint64_t>(command.Kind));
        for (float value :
             {command.Target.X, command.Target.Y, command.Target.Width, command.Target.Height,
              command.Tint.R, command.Tint.G, command.Tint.B, command.Tint.A, command.Border}) {
            hash.Mix(value);
        }
        drawn.Bounds = Grown(command.Target);
        if (command.Kind == DrawKind::Image) {
            auto found = Pictures.find(command.ImageFile.string());
            if (found == Pictures.end() || found->second.Now != State::Ready) {
                return {};  // drawn as nothing until it comes
            }
            hash.Mix(command.ImageFile.string());
            for (float value : {command.Source.X, command.Source.Y, command.Source.Width,
                                command.Source.Height}) {
                hash.Mix(value);
            }
            hash.Mix(static_cast<uint64_t>(command.FlipX) * 2 + command.FlipY);
            // Read again at another size, it draws anew.
            hash.Mix(found->second.Generation);
        } else if (command.Kind == DrawKind::Text) {
            hash.Mix(command.Text);
            hash.Mix(command.Font);
            hash.Mix(command.FontSize);
            hash.Mix(static_cast<uint64_t>(command.Alignment));
            drawn.Bounds = TextBounds(command);
        }
        drawn.Drawing = hash.Value;
        return drawn;
    }

    // Edges are blended into the pixels beside them.
    static DrawRect Grown(const DrawRect& r) {
        constexpr float Margin = 2;
        return {r.X - Margin, r.Y - Margin, r.Width + 2 * Margin, r.Height + 2 * Margin};
    }

    void Setup() {
        glViewport(0, 0, Box.DrawableWidth, Box.DrawableHeight);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(Program);
        const DrawRect picture = Box.Picture();
        const float scale = Scale();
        const float width = static_cast<float>(Box.DrawableWidth);
        const float height = static_cast<float>(Box.DrawableHeight);
        glUniform2f(ScaleUniform, 2 * scale / width, -2 * scale / height);
        glUniform2f(OffsetUniform, 2 * picture.X / width - 1, 1 - 2 * picture.Y / height);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, Buffer);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, U)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, R)));
        glActiveTexture(GL_TEXTURE0);
        Bound = 0;
    }

    // The bars around the device's screen.
    void ClearBars() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }

    // A rectangle in device pixels with its texture's part (u0, v0 top-left; u1, v1
    // bottom-right), tinted.
    void Quad(GLuint texture, DrawRect target, float u0, float v0, float u1, float v1, Color tint) {
        if (texture != Bound) {
            Flush();
            Bound = texture;
        }
        const float x0 = target.X, y0 = target.Y;
        const float x1 = target.X + target.Width, y1 = target.Y + target.Height;
        const Vertex corners[4] = {{x0, y0, u0, v0, tint.R, tint.G, tint.B, tint.A},
                                   {x1, y0, u1, v0, tint.R, tint.G, tint.B, tint.A},
                                   {x0, y1, u0, v1, tint.R, tint.G, tint.B, tint.A},
                                   {x1, y1, u1, v1, tint.R, tint.G, tint.B, tint.A}};
        for (int index : {0, 1, 2, 2, 1, 3}) {
            Batch.push_back(corners[index]);
        }
    }

    void Flush() {
        if (Batch.empty()) {
            return;
        }
        glBindTexture(GL_TEXTURE_2D, Bound);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Batch.size() * sizeof(Vertex)),
                     Batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Batch.size()));
        Batch.clear();
    }

    void DrawFill(const DrawCommand& command) {
        const DrawRect& box = command.Target;
        if (command.Border <= 0) {
            Quad(White, box, 0, 0, 1, 1, command.Tint);
            return;
        }
        const float border = std::min({command.Border, box.Width / 2, box.Height / 2});
        const float inner = box.Height - 2 * border;
        Quad(White, {box.X, box.Y, box.Width, border}, 0, 0, 1, 1, command.Tint);
        Quad(White, {box.X, box.Y + box.Height - border, box.Width, border}, 0, 0, 1, 1,
             command.Tint);
        Quad(White, {box.X, box.Y + border, border, inner}, 0, 0, 1, 1, command.Tint);
        Quad(White, {box.X + box.Width - border, box.Y + border, border, inner}, 0, 0, 1, 1,
             command.Tint);
    }

    void DrawImage(const DrawCommand& command) {
        const float drawn = ScaleDrawn(command);
        Picture* picture = Want(command.ImageFile, drawn);
        if (picture == nullptr || picture->Now != State::Ready) {
            return;
        }
        picture->MostDrawn = std::max(picture->MostDrawn, drawn);
        const float width = static_cast<float>(picture->Width);
        const float height = static_cast<float>(picture->Height);
        DrawRect source = command.Source;
        if (source.Width <= 0 || source.Height <= 0) {
            source = {0, 0, width, height};
        }
        // Sprites count y from the file's bottom; the texture's rows run from its top.
        float u0 = source.X / width, u1 = (source.X + source.Width) / width;
        float v0 = (height - source.Y - source.Height) / height, v1 = (height - source.Y) / height;
        if (command.FlipX) {
            std::swap(u0, u1);
        }
        if (command.FlipY) {
            std::swap(v0, v1);
        }
        Quad(picture->Texture, command.Target, u0, v0, u1, v1, command.Tint);
    }

    // The canvas's pixels per file pixel the command draws at: what its picture needs held. A
    // command that names no part of its file is taken at the file's own size.
    float ScaleDrawn(const DrawCommand& command) const {
        const DrawRect& source = command.Source;
        if (source.Width <= 0 || source.Height <= 0) {
            return 1;
        }
        const float scale = Scale();
        return std::max(command.Target.Width * scale / source.Width,
                        command.Target.Height * scale / source.Height);
    }

    // Pictures ----------------------------------------------------------------------------

    // The picture as it stands, read if it was not, or read again when it is to be drawn larger
    // than it is held; none for no file.
    Picture* Want(const std::filesystem::path& file, float scale) {
        if (file.empty()) {
            return nullptr;
        }
        auto [found, added] = Pictures.try_emplace(file.string());
        Picture& picture = found->second;
        picture.LastWanted = Draws;
        if (added) {
            picture.Texture = NewTexture();
            ByTexture[picture.Texture] = found->first;
        }
        const float wanted = Held(scale);
        if (wanted > picture.Held * 1.25f && wanted > picture.Asked) {
            Read(found->first, picture, wanted);
        }
        return &picture;
    }

    // Pictures are held at the size they are drawn, in sixteenths of the file's, never above it.
    static float Held(float scale) {
        return std::clamp(std::ceil(scale * 16) / 16, 1.0f / 16, 1.0f);
    }

    void Read(const std::string& file, Picture& picture, float scale) {
        if (picture.Now == State::Failed || picture.NoMoreReads) {
            return;
        }
        picture.Asked = scale;
        const std::string url = Settings.UrlOf ? Settings.UrlOf(file) : file;
        glimmo_web_load_picture(url.c_str(), static_cast<int>(picture.Texture), scale,
                                Compress ? CompressFromPixels : 0, &Impl::PictureRead,
                                &Impl::PixelsRead);
    }

    // Pictures read ahead whole that their draws since show far smaller are read at that size.
    void FitToDraws() {
        for (auto& [file, picture] : Pictures) {
            if (picture.Now != State::Ready || picture.Asked > 0 || picture.MostDrawn <= 0 ||
                Draws - picture.ArrivedAt != FitAfterDraws) {
                continue;
            }
            const float wanted = Held(picture.MostDrawn);
            if (picture.Held > wanted * FitOver) {
                Read(file, picture, wanted);
            }
        }
    }

    static void PixelsRead(int texture, const uint8_t* rgba, int width, int height) {
        if (Live != nullptr) {
            Live->Upload(static_cast<GLuint>(texture), rgba, width, height);
        }
    }

    // A large picture's pixels: held exact when nearly all cover, else as blocks.
    void Upload(GLuint texture, const uint8_t* rgba, int width, int height) {
        auto name = ByTexture.find(texture);
        if (name == ByTexture.end()) {
            return;
        }
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        size_t opaque = 0;
        for (size_t i = 0; i < pixels; ++i) {
            opaque += rgba[i * 4 + 3] == 255 ? 1 : 0;
        }
        Picture& picture = Pictures.at(name->second);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (static_cast<double>(opaque) >= static_cast<double>(pixels) * BackdropCovers) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba);
            picture.UploadedBytes = pixels * 4;
            return;
        }
        const BlockPixels blocks =
            BlockPixels::Compress(rgba, width, height, static_cast<size_t>(width) * 4);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, BlocksFormat, width, height, 0,
                               static_cast<GLsizei>(blocks.Blocks.size()), blocks.Blocks.data());
        picture.UploadedBytes = blocks.Blocks.size();
    }

    static void PictureRead(int texture, int width, int height, const char* error) {
        if (Live != nullptr) {
            Live->Arrived(static_cast<GLuint>(texture), width, height, error);
        }
    }

    void Arrived(GLuint texture, int width, int height, const char* error) {
        auto name = ByTexture.find(texture);
        if (name == ByTexture.end()) {
            return;
        }
        Picture& picture = Pictures.at(name->second);
        if (width <= 0 || height <= 0) {
            const std::string why = error != nullptr ? error : "it is empty";
            picture.Asked = 0;
            if (picture.Now == State::Ready) {
                // Drawn as it is held, if less sharp, and not read again.
                picture.NoMoreReads = true;
                Log.Warning("The picture " + name->second + " cannot be read again: " + why);
                return;
            }
            picture.Now = State::Failed;
            Log.Error("The picture " + name->second + " cannot be read: " + why);
            return;
        }
        picture.Width = width;
        picture.Height = height;
        picture.Held = picture.Asked;
        picture.Asked = 0;
        picture.HeldBytes = picture.UploadedBytes;
        picture.UploadedBytes = 0;
        picture.MostDrawn = 0;
        picture.ArrivedAt = Draws;
        ++picture.Generation;
        picture.Now = State::Ready;
    }

    // After a scene switch, what the new scenes have not drawn or asked for is let go; texts
    // not drawn for a while likewise.
    void LetGo() {
        if (Draws - SwitchedAt == SwitchHoldDraws) {
            std::erase_if(Pictures, [&](auto& entry) {
                Picture& picture = entry.second;
                if (picture.LastWanted >= SwitchedAt || picture.Now == State::Reading) {
                    return false;
                }
                ByTexture.erase(picture.Texture);
                glDeleteTextures(1, &picture.Texture);
                return true;
            });
        }
        if (Draws % TextHoldDraws == 0) {
            std::erase_if(Lines, [&](auto& entry) {
                if (Draws - entry.second.LastDrawn < TextHoldDraws) {
                    return false;
                }
                glDeleteTextures(1, &entry.second.Texture);
                return true;
            });
            std::erase_if(Layouts, [&](auto& entry) {
                return Draws - entry.second.LastDrawn >= TextHoldDraws;
            });
        }
    }

    // Texts -------------------------------------------------------------------------------

    const std::string& FontFor(const std::string& name) {
        if (auto found = Faces.find(name); found != Faces.end()) {
            return found->second;
        }
        std::string face = name;
        if (glimmo_web_has_font(name.c_str()) == 0) {
            const size_t dash = name.rfind('-');
            const std::string sameStyle =
                std::string(FallbackFont) + (dash == std::string::npos ? "" : name.substr(dash));
            face =
                glimmo_web_has_font(sameStyle.c_str()) != 0 ? sameStyle : std::string(FallbackFont);
            if (!name.empty() && name != FallbackFont) {
                Log.Warning("Font \"" + name + "\" is not on the page; using " + face);
            }
        }
        return Faces.emplace(name, std::move(face)).first->second;
    }

    Layout& LaidOut(const std::string& font, int size, const DrawCommand& command, float scale) {
        std::string key = font + '\x1f' + std::to_string(size) + '\x1f' +
                          std::to_string(std::lround(command.Target.Width * scale)) + '\x1f' +
                          command.Text;
        auto [found, added] = Layouts.try_emplace(std::move(key));
        Layout& layout = found->second;
        layout.LastDrawn = Draws;
        if (!added) {
            return layout;
        }
        auto measure = [&](std::string_view text) {
            const std::string line(text);
            return static_cast<float>(glimmo_web_measure_text(font.c_str(), size, line.c_str()));
        };
        layout.Lines = WrapText(command.Text, command.Target.Width * scale, measure);
        for (const std::string& line : layout.Lines) {
            layout.Widths.push_back(measure(line) / scale);
        }
        layout.LineHeight = static_cast<float>(glimmo_web_line_height(font.c_str(), size)) / scale;
        return layout;
    }

    Line& Rendered(const std::string& font, int size, const std::string& text) {
        std::string key = font + '\x1f' + std::to_string(size) + '\x1f' + text;
        auto [found, added] = Lines.try_emplace(std::move(key));
        Line& line = found->second;
        line.LastDrawn = Draws;
        if (added) {
            // What is batched is drawn first: making the line binds its own texture.
            Flush();
            line.Texture = NewTexture();
            glimmo_web_render_line(font.c_str(), size, text.c_str(), static_cast<int>(line.Texture),
                                   &line.Width, &line.Height);
        }
        return line;
    }

    // A face the page has loaded stays loaded: the page is asked until it has.
    bool FaceReady(const std::string& font, int size) {
        if (ReadyFaces.contains(font)) {
            return true;
        }
        if (glimmo_web_measure_text(font.c_str(), size, "x") < 0) {
            return false;
        }
        ReadyFaces.insert(font);
        return true;
    }

    // A text laid out in its box: the face and size it is set in and where its lines go; no
    // layout while it draws nothing (empty, or its face still loading).
    struct PlacedText {
        const std::string* Font = nullptr;
        int Size = 0;
        Layout* Lines = nullptr;
        std::vector<Vector2> Corners;
    };

    PlacedText Place(const DrawCommand& command) {
        PlacedText placed;
        if (command.Text.empty()) {
            return placed;
        }
        const float scale = Scale();
        placed.Font = &FontFor(command.Font);
        placed.Size = std::max(1, static_cast<int>(std::lround(command.FontSize * scale)));
        if (!FaceReady(*placed.Font, placed.Size)) {
            return placed;
        }
        placed.Lines = &LaidOut(*placed.Font, placed.Size, command, scale);
        placed.Corners = PlaceLines(placed.Lines->Widths, placed.Lines->LineHeight, command.Target,
                                    command.Alignment);
        return placed;
    }

    // Where a text's lines fall: they may reach past its box (a word wider than it).
    DrawRect TextBounds(const DrawCommand& command) {
        const PlacedText placed = Place(command);
        if (placed.Lines == nullptr) {
            return {};
        }
        float left = command.Target.X, top = command.Target.Y;
        float right = left + command.Target.Width, bottom = top + command.Target.Height;
        for (size_t i = 0; i < placed.Corners.size(); ++i) {
            left = std::min(left, placed.Corners[i].X);
            top = std::min(top, placed.Corners[i].Y);
            right = std::max(right, placed.Corners[i].X + placed.Lines->Widths[i]);
            bottom = std::max(bottom, placed.Corners[i].Y + placed.Lines->LineHeight);
        }
        // Descenders and the texture's room to the left reach a little further.
        return Grown({left - 2, top - 2, right - left + 4, bottom - top + 4});
    }

    void DrawText(const DrawCommand& command) {
        const PlacedText placed = Place(command);
        if (placed.Lines == nullptr) {
            return;
        }
        const float scale = Scale();
        const Layout& layout = *placed.Lines;
        for (size_t i = 0; i < layout.Lines.size(); ++i) {
            if (layout.Lines[i].empty()) {
                continue;
            }
            const Line& line = Rendered(*placed.Font, placed.Size, layout.Lines[i]);
            // The line's texture holds a pixel of room to its left.
            const DrawRect target{placed.Corners[i].X - 1 / scale, placed.Corners[i].Y,
                                  line.Width / scale, line.Height / scale};
            Quad(line.Texture, target, 0, 0, 1, 1, command.Tint);
        }
    }

    // The canvas the browser's picture reads report to: there is one per page, and a read that
    // ends after it has gone finds none.
    static inline Impl* Live = nullptr;

    Options Settings;
    Logger& Log;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE Context = 0;
    GLuint Program = 0;
    GLint ScaleUniform = -1;
    GLint OffsetUniform = -1;
    GLuint Buffer = 0;
    GLuint White = 0;
    GLuint Bound = 0;
    // Large pictures go to the GPU as S3TC blocks.
    bool Compress = false;
    std::vector<Vertex> Batch;
    Letterbox Box;
    std::vector<DrawnCommand> Shown;
    std::vector<DrawnCommand> Drawn;
    // Of the last frame: parts drawn again, -1 for the whole screen.
    int ChangedParts = -1;
    uint64_t Draws = 0;
    uint64_t Scenes = 0;
    uint64_t SwitchedAt = 0;
    std::unordered_map<std::string, Picture> Pictures;
    std::unordered_map<GLuint, std::string> ByTexture;
    std::unordered_map<std::string, std::string> Faces;
    std::unordered_set<std::string> ReadyFaces;
    std::unordered_map<std::string, Layout> Layouts;
    std::unordered_map<std::string, Line> Lines;
};

std::unique_ptr<WebCanvas> WebCanvas::Open(Options options, Logger& log, std::string& whyNot) {
    auto impl = std::make_unique<Impl>(std::move(options), log);
    if (!impl->Start(whyNot)) {
        return nullptr;
    }
    Impl::Live = impl.get();
    impl->FitCanvas();
    return std::unique_ptr<WebCanvas>(new WebCanvas(std::move(impl)));
}

WebCanvas::WebCanvas(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

WebCanvas::~WebCanvas() = default;

void WebCanvas::Draw(const DrawList& list) {
    _impl->Draw(list);
}

void WebCanvas::Prefetch(const PictureForecast& forecast) {
    // What the first frame draws through the camera comes at its size; the rest (laid out only
    // once the scene opens) whole.
    std::unordered_map<std::string, float> scales;
    for (const DrawCommand& command : forecast.Drawn.Commands) {
        if (command.Kind == DrawKind::Image && !command.ImageFile.empty()) {
            float& scale = scales[command.ImageFile.string()];
            scale = std::max(scale, _impl->ScaleDrawn(command));
        }
    }
    for (const PictureForecast::Part& part : forecast.Others) {
        scales[part.File.string()] = 1;
    }
    for (const auto& [file, scale] : scales) {
        _impl->Want(file, scale);
    }
}

const Letterbox& WebCanvas::CurrentLetterbox() const {
    return _impl->Box;
}

std::string WebCanvas::RendererName() const {
    emscripten_webgl_make_context_current(_impl->Context);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "WebGL") + " (" + (renderer ? renderer : "?") + ")";
}

size_t WebCanvas::PicturesHeld() const {
    return _impl->Pictures.size();
}

size_t WebCanvas::PictureBytes() const {
    size_t bytes = 0;
    for (const auto& [file, picture] : _impl->Pictures) {
        const double held = picture.Held;
        bytes += picture.HeldBytes > 0
                     ? picture.HeldBytes
                     : static_cast<size_t>(std::lround(picture.Width * held) *
                                           std::lround(picture.Height * held) * 4);
    }
    return bytes;
}

}  // namespace Engine
