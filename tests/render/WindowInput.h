#pragma once
// What a player does to a window in the drawing tests, as SDL events the window takes on its
// next frame: the mouse (screen pixels from the bottom-left, as the interface counts) and keys;
// and the pictures kept as files when GM_KEEP_SHOTS is set, to look at.
#include <SDL.h>

#include <cstdlib>

#include "engine/math/Vector2.h"
#include "render/Screenshot.h"
#include "tests/render/Picture.h"

namespace rendertest {

inline void PushMouse(Uint32 type, engine::Vector2 at, int windowHeight = 720) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(at.x), y = windowHeight - 1 - static_cast<int>(at.y);  // the window counts from the top
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

inline void PushKey(Uint32 type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&e);
}

inline void KeepShot(const Picture& p, const char* file) {
    if (std::getenv("GM_KEEP_SHOTS")) render::Screenshot::WritePng(file, p.width, p.height, p.rgb);
}

}  // namespace rendertest
