/*
 * Runs the engine in a window: it checks for a display, opens the window, starts the renderer and,
 * if it can, the sound, then loops over events and engine ticks. Window size changes are passed on
 * to engine::Screen before the next tick. The screenshot and the statistics are taken after the
 * loop, while the window is still open. A WindowRun object unplugs the hooks and the render system
 * on each way out after its creation.
 */
#include "render/WindowedRunner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/presentation/ScreenCapture.h"
#include "render/AudioMixer.h"
#include "render/InputBridge.h"
#include "render/RenderSystem.h"
#include "render/Window.h"

namespace render {

namespace {

// Undoes what a run plugged into the engine, however it ends.
struct WindowRun {
    std::shared_ptr<RenderSystem> system;
    // The capturer holds a plain pointer to the render system, so it is cleared before this run
    // lets go of that system.
    ~WindowRun() {
        engine::Application::setClipboardWriter(nullptr);
        ScreenCapture::setCapturer(nullptr);
        if (system) engine::Engine::get().RemoveSystem(system.get());
    }
};

}  // namespace

bool DisplayAvailable(std::string* why) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing; one non-empty variable of the two is
    // enough to go on.
    if (!(x11 && *x11) && !(wayland && *wayland)) {
        if (why) *why = "no display found";
        return false;
    }
    // On success the video subsystem is left running, so Window::Open finds it started and does
    // not start it again.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("the display cannot be used: ") + SDL_GetError();
        return false;
    }
    return true;
}

int RunWindowed(const WindowOptions& options, WindowedStats* stats) {
    std::string why;
    if (!DisplayAvailable(&why)) {
        std::fprintf(stderr, "gravelmaw: %s\n", why.c_str());
        return kNoWindow;
    }
    Window window;
    Window::Settings settings;
    settings.title = options.title;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.vsync = options.vsync;
    settings.hidden = options.hidden;
    if (!window.Open(settings, &why)) {
        std::fprintf(stderr, "gravelmaw: %s\n", why.c_str());
        return kNoWindow;
    }
    // Open has already read the drawable size, so it is passed on here without waiting for a
    // resize event.
    engine::Screen::SetResolution(window.drawableWidth(), window.drawableHeight());
    engine::UISystem::Install();

    // Declared after the window, so it is destroyed first: the render system is unplugged while
    // the window and its context still exist. Keep this order.
    WindowRun run;
    run.system = std::make_shared<RenderSystem>(window);
    RenderSystem::Options renderOptions;
    renderOptions.shadows = options.shadows;
    renderOptions.timePasses = options.timePasses;
    if (!run.system->Init(renderOptions, &why)) {
        std::fprintf(stderr, "gravelmaw: cannot draw: %s\n", why.c_str());
        // A renderer that fails to start gives the same result as a missing display, so the caller
        // sees one code for both; the printed message tells them apart.
        return kNoWindow;
    }
    AudioMixer mixer;
    if (options.sound) {
        // Failing to open the sound does not end the run: the renderer simply gets no mixer.
        if (mixer.Open(&why)) {
            run.system->setMixer(&mixer);
        } else {
            std::fprintf(stderr, "gravelmaw: %s; playing without sound\n", why.c_str());
            engine::Debug::LogWarning(why);
        }
    }
    engine::Engine& eng = engine::Engine::get();
    eng.AddSystem(run.system);
    RenderSystem* system = run.system.get();
    ScreenCapture::setCapturer([system](const std::string& path) { return system->Capture(path); });
    // the desktop's clipboard takes what the game shares
    engine::Application::setClipboardWriter([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });

    InputBridge input;
    input.Start();
    eng.useRealClock(options.realClock);

    auto start = std::chrono::steady_clock::now();
    long long frame = 0;
    bool closed = false;
    // A negative frame limit means no limit, while 0 skips the loop entirely. A quit request made
    // during a tick is noticed here, before another frame starts.
    while (!closed && !engine::Application::quitRequested() && (options.frames < 0 || frame < options.frames)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closed = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window.RefreshSize())
                engine::Screen::SetResolution(window.drawableWidth(), window.drawableHeight());
            bool altReturn = e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                             (e.key.keysym.mod & KMOD_ALT);
            // Key repeats are ignored, or holding the key down would flip the mode back and forth.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_F11 || altReturn)) {
                window.ToggleFullscreen();
                // Set without asking RefreshSize: ToggleFullscreen has already stored the new
                // size, so another call would normally report no change and the engine would keep
                // the old resolution.
                engine::Screen::SetResolution(window.drawableWidth(), window.drawableHeight());
            }
            input.Feed(e, window);
        }
        // Leaves before the tick, so the frame in which the window was closed is neither run nor
        // counted.
        if (closed) break;
        // Without a window manager a change to or from full screen may come with no size
        // event: the drawable size is checked every frame, so picture and HUD always fit.
        if (window.RefreshSize()) engine::Screen::SetResolution(window.drawableWidth(), window.drawableHeight());
        eng.Tick();
        ++frame;
        // The count has already gone up, so the first call gets 1.
        if (options.afterFrame) options.afterFrame(frame);
    }
    // Taken before the screenshot, so writing the picture does not lower the frame rate. Time
    // spent on events and in afterFrame is included.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    int result = kWindowedOk;
    bool written = false;
    if (!options.screenshot.empty()) {
        written = system->Capture(options.screenshot);
        if (!written) {
            std::fprintf(stderr, "gravelmaw: cannot write the screenshot %s\n", options.screenshot.c_str());
            result = kScreenshotFailed;
        }
    }
    if (stats) {
        stats->frames = frame;
        stats->seconds = seconds;
        // For example, 120 frames in 2 seconds give 60; the check avoids dividing by zero.
        stats->framesPerSecond = seconds > 0 ? static_cast<double>(frame) / seconds : 0;
        stats->renderer = window.rendererName();
        stats->screenshotWritten = written;
    }
    mixer.Close();
    return result;
}

}  // namespace render
