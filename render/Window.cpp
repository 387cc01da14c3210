/*
 * Owns an SDL window and the OpenGL context made for it, from Open to Close, which the destructor
 * also calls. Switching to full screen saves the window's place and size, and switching back
 * restores them. The drawable size is a stored copy that RefreshSize updates, so the getters are
 * as fresh as the last call to it.
 */
#include "render/Window.h"

#include <SDL.h>

#include "render/GlHeaders.h"

namespace render {

Window::~Window() { Close(); }

bool Window::Open(const Settings& settings, std::string* error) {
    // The message is put together before Close, whose own SDL calls could replace the error text.
    // Close copes with a half-finished Open, since it skips whatever is still null.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        Close();
        return false;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");

    // SDL applies these attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) return fail("cannot open a window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window_, context_);
    // Without vsync the loop runs as fast as it can; a driver that cannot sync just says so.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    if (settings.fullscreen) enterFullscreen();
    RefreshSize();
    return true;
}

void Window::Close() {
    // The context goes before the window it was made for, and nulling both makes a second Close
    // harmless.
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool Window::fullscreen() const { return window_ && fullscreen_; }

void Window::ToggleFullscreen() {
    if (!window_) return;
    if (fullscreen_)
        leaveFullscreen();
    else
        enterFullscreen();
    RefreshSize();
}

void Window::enterFullscreen() {
    SDL_Rect display{};
    // When the display's bounds cannot be read, the window stays as it was and fullscreen_ stays
    // false, so the next toggle tries again.
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return;
    // Saved before the border, place and size change; read any later, these would describe the
    // full-screen window.
    SDL_GetWindowPosition(window_, &restoreX_, &restoreY_);
    SDL_GetWindowSize(window_, &restoreW_, &restoreH_);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    fullscreen_ = true;
}

void Window::leaveFullscreen() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, restoreW_, restoreH_);
    SDL_SetWindowPosition(window_, restoreX_, restoreY_);
    fullscreen_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

bool Window::RefreshSize() {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    // Never below 1 x 1, even with no window, so a height taken from here can be a divisor for the
    // aspect ratio.
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    // The stored size starts at 0 x 0 and the new one is at least 1 x 1, so the first call reports
    // a change. Later calls compare with whatever call came last, including those made inside Open
    // and ToggleFullscreen.
    bool changed = w != drawableW_ || h != drawableH_;
    drawableW_ = w;
    drawableH_ = h;
    return changed;
}

std::string Window::rendererName() const {
    const GLubyte* name = context_ ? glGetString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace render
