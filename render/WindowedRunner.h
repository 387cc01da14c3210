#pragma once
#include <functional>
#include <string>

namespace render {

// How the game's window is run.
struct WindowOptions {
    std::string title = "Gravelmaw";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    long long frames = -1;   // stop after this many frames (-1: until the game quits or the window closes)
    std::string screenshot;  // after the last frame, write what the window shows to this PNG
    bool realClock = true;   // false: the engine's fixed 1/60 s a frame (repeatable runs, tests)
    bool sound = true;
    bool shadows = true;
    bool hidden = false;     // draw without showing the window (tests, benchmarks)
    bool timePasses = false; // time each drawing pass to the end (slower; benchmarks)
    // Called after every frame with the number of frames run so far (benchmarks, scripted tests).
    std::function<void(long long frame)> afterFrame;
};

// What a windowed run did.
struct WindowedStats {
    long long frames = 0;
    double seconds = 0;   // real time of the frames
    double framesPerSecond = 0;
    std::string renderer;  // the OpenGL renderer ("llvmpipe ...")
    bool screenshotWritten = false;
};

enum WindowedResult : int {
    kWindowedOk = 0,
    kNoWindow = 3,          // no display or no OpenGL 3.3: nothing was run, play headless instead
    kScreenshotFailed = 4,  // the run went fine but the picture could not be written
};

// Whether a window can be opened here at all (a display is set and SDL's video starts).
bool DisplayAvailable(std::string* why = nullptr);

// Opens the window and drives the engine with it until the game quits, the window is closed
// or `frames` frames have run: each frame the window's events go to the engine's input, then
// Engine::Tick() runs the frame, which draws and shows the picture in its render step. F11 or
// Alt+Return switch full screen. The game's ScreenCapture writes the window's picture while
// the window is open. Returns a WindowedResult.
int RunWindowed(const WindowOptions& options, WindowedStats* stats = nullptr);

}  // namespace render
