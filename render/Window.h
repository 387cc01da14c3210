#pragma once
#include <string>

struct SDL_Window;

namespace render {

// The game's window with its OpenGL 3.3 core context. Resizable; F11 (or Alt+Return) switches
// between a window and the full screen: a borderless window over the whole display, which
// every X server honours (a desktop full-screen request is left half-done where no window
// manager runs). The drawable size is what the picture and the interface are measured in.
class Window {
public:
    struct Settings {
        std::string title = "Gravelmaw";
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool vsync = true;
        bool hidden = false;  // tests and benchmarks draw without showing it
    };

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // False, with the reason in `error`, when there is no display or no OpenGL 3.3.
    bool Open(const Settings& settings, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void ToggleFullscreen();
    bool fullscreen() const;
    void Swap();

    // Pixels of the picture (may differ from the window's size on high-density screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    int windowWidth() const;
    int windowHeight() const;
    // Re-reads the drawable size after a resize; true when it changed.
    bool RefreshSize();

    SDL_Window* handle() const { return window_; }
    // The renderer's description ("llvmpipe (LLVM ...)").
    std::string rendererName() const;

private:
    void enterFullscreen();
    void leaveFullscreen();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    int restoreX_ = 0, restoreY_ = 0, restoreW_ = 0, restoreH_ = 0;  // the window before full screen
    int drawableW_ = 0, drawableH_ = 0;
};

}  // namespace render
