// Owning handles for SDL objects, and the one-time start of SDL_ttf.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace wexo::sdl {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// An SDL call that failed, with SDL's own message.
class SdlError : public std::runtime_error {
  public:
    explicit SdlError(const std::string& what) : std::runtime_error(what + ": " + SDL_GetError()) {}
};

// Appends a whole number to a cache key as raw bytes (keys are built on every draw, so no
// formatting).
inline void appendKey(std::string& key, std::int64_t v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Starts SDL_ttf once for the process (it needs no video); false when FreeType can't start.
bool ensureTtf();

}  // namespace wexo::sdl
