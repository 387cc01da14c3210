#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "engine/core/Component.h"

// Developer keys: P freezes the game (time scale 0.0001), R lets it run again, S saves a
// screenshot named after the local date and time ("2024-05-06_07-08-09.png") in the
// persistent data directory and logs where it went. One key per frame, in that order.
class ScreenShotTaker : public engine::Component {
public:
    static constexpr float kFrozenTimeScale = 0.0001f;

    // The local wall-clock time used for the file names; tests set their own.
    using LocalClock = std::function<std::tm()>;
    static void setLocalClock(LocalClock clock);

    // "yyyy-MM-dd_HH-mm-ss.png" for the given local time.
    static std::string ScreenshotFileName(const std::tm& localTime);
    // Saves the screenshot now; returns the path it was given.
    static std::string TakeScreenshot();

    void Update() override;
};
