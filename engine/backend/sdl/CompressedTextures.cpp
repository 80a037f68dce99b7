/*
 * Puts ready-made S3TC blocks into textures that SDL creates and draws. For checks once whether
 * the renderer and its driver can take them, ending with a real upload of one block, and only then
 * hands out an object. Create relies on those checks: it has SDL make an ordinary texture, binds
 * it and replaces its storage through GL. Both work on whichever texture SDL has bound, so each GL
 * call must stay between bind and unbind.
 */
#include "engine/backend/sdl/CompressedTextures.h"

#include "engine/render/BlockPixels.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

namespace Engine {

struct CompressedTextures::Gl {
    PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D = nullptr;
    GLenum(APIENTRY* GetError)() = nullptr;

    // Errors left by others are not this upload's.
    void ClearErrors() const {
        // GL can hold several error flags and returns one per call, so they are read until none is
        // left.
        while (GetError() != GL_NO_ERROR) {
        }
    }
};

CompressedTextures::CompressedTextures(SDL_Renderer* renderer, std::unique_ptr<Gl> gl)
    : _renderer(renderer), _gl(std::move(gl)) {}

// Defined here, where Gl is a complete type, as unique_ptr needs to delete it.
CompressedTextures::~CompressedTextures() = default;

std::unique_ptr<CompressedTextures> CompressedTextures::For(SDL_Renderer* renderer,
                                                            std::string& why) {
    SDL_RendererInfo info{};
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) {
        why = "no renderer";
        return nullptr;
    }
    if (std::strcmp(info.name, "opengl") != 0 && std::strcmp(info.name, "opengles2") != 0) {
        why = std::string("the renderer is ") + info.name + ", not OpenGL";
        return nullptr;
    }
    // A small texture of the renderer's own tells what kind its textures are; binding it also
    // makes the renderer's GL context current for the questions below.
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
    if (probe == nullptr) {
        why = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<CompressedTextures> made;
    float across = 0, down = 0;
    if (SDL_GL_BindTexture(probe, &across, &down) != 0) {
        why = SDL_GetError();
    } else {
        auto gl = std::make_unique<Gl>();
        gl->CompressedTexImage2D = reinterpret_cast<PFNGLCOMPRESSEDTEXIMAGE2DPROC>(
            SDL_GL_GetProcAddress("glCompressedTexImage2D"));
        gl->GetError = reinterpret_cast<GLenum(APIENTRY*)()>(SDL_GL_GetProcAddress("glGetError"));
        // SDL reports the texture's extent in GL coordinates: 1 by 1 for an ordinary texture, but
        // 4 by 4 for this probe if it were a rectangle texture.
        if (across != 1 || down != 1) {
            why = "its textures are addressed in pixels (rectangle textures)";
        } else if (!SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc")) {
            why = "the driver has no S3TC";
        } else if (gl->CompressedTexImage2D == nullptr || gl->GetError == nullptr) {
            why = "the driver has no glCompressedTexImage2D";
        } else {
            // Old errors are cleared first, so the one read after the trial belongs to it. The 16
            // zero bytes are exactly one 4×4 block.
            gl->ClearErrors();
            const uint8_t clear[16] = {};
            gl->CompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4, 4, 0,
                                     sizeof clear, clear);
            if (const GLenum failed = gl->GetError(); failed != GL_NO_ERROR) {
                why = "a trial upload failed (GL error " + std::to_string(failed) + ")";
            } else {
                made.reset(new CompressedTextures(renderer, std::move(gl)));
            }
        }
        // Reached after a successful bind whatever the checks found; the probe itself is destroyed
        // on every path from here.
        SDL_GL_UnbindTexture(probe);
    }
    SDL_DestroyTexture(probe);
    return made;
}

// Width and Height are the picture's true size, not rounded up to fours, while the data size
// counts whole blocks: 5×5 pixels come as 4 blocks, 64 bytes. SDL still regards the texture as
// RGBA32.
SDL_Texture* CompressedTextures::Create(const BlockPixels& pixels) const {
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, pixels.Width, pixels.Height);
    if (texture == nullptr) {
        return nullptr;
    }
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    _gl->ClearErrors();
    // Its level replaced by the blocks: the storage SDL gave it at its making is let go.
    _gl->CompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, pixels.Width,
                              pixels.Height, 0, static_cast<GLsizei>(pixels.Blocks.size()),
                              pixels.Blocks.data());
    // Read before unbinding, so that an error there is not taken for the upload's.
    const GLenum failed = _gl->GetError();
    SDL_GL_UnbindTexture(texture);
    if (failed != GL_NO_ERROR) {
        SDL_DestroyTexture(texture);
        // Set after the texture is destroyed, so the clean-up cannot overwrite the message the
        // caller reads.
        SDL_SetError("the driver refused its blocks (GL error %u)", failed);
        return nullptr;
    }
    return texture;
}

}  // namespace Engine
