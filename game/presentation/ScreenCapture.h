#pragma once
#include <functional>
#include <string>

// The screen as a picture file. The game cannot see its own screen: whoever draws it (the
// windowed client's renderer) installs a capturer that writes what is on screen, at the
// screen's own resolution, as a PNG file. Headless there is none and nothing is written.
class ScreenCapture {
public:
    // Writes a PNG of the current screen to the path; returns whether a file was written.
    using Capturer = std::function<bool(const std::string& pngPath)>;

    static void setCapturer(Capturer capturer);
    static bool hasCapturer();

    // False, writing nothing, when no capturer is installed or it failed.
    static bool CaptureScreenshot(const std::string& pngPath);
};
