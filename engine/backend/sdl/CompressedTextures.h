#pragma once

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

struct BlockPixels;

// Makes SDL textures that hold S3TC blocks as they are, where the renderer draws with OpenGL
// (or OpenGL ES) and its driver samples those blocks itself: a large picture then takes a
// quarter of the memory, on the driver's side too. SDL makes each texture and draws
// it; only its pixels are given here, straight to GL.
class CompressedTextures {
public:
    // None when the renderer cannot take them (not GL, no S3TC, rectangle textures, a trial
    // upload refused); `why` then says why.
    static std::unique_ptr<CompressedTextures> For(SDL_Renderer* renderer, std::string& why);

    ~CompressedTextures();
    CompressedTextures(const CompressedTextures&) = delete;
    CompressedTextures& operator=(const CompressedTextures&) = delete;

    // None when it cannot be made; SDL_GetError says why.
    SDL_Texture* Create(const BlockPixels& pixels) const;

private:
    struct Gl;  // the driver's entry points used here
    CompressedTextures(SDL_Renderer* renderer, std::unique_ptr<Gl> gl);

    SDL_Renderer* _renderer;
    std::unique_ptr<Gl> _gl;
};

}  // namespace Engine
