/*
 * Turns key presses into time scale changes or a screenshot. The screenshot's path joins the
 * persistent data directory with a name formatted from a replaceable local clock. ScreenCapture
 * does the writing, and the path is logged and returned even when nothing was written.
 */
#include "game/presentation/ScreenShotTaker.h"

#include <chrono>
#include <filesystem>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/presentation/ScreenCapture.h"

namespace {

std::tm SystemLocalTime() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

ScreenShotTaker::LocalClock& localClock() {
    static ScreenShotTaker::LocalClock c = SystemLocalTime;
    return c;
}

}  // namespace

// An empty clock brings the system one back, so the stored function can be called without a check.
void ScreenShotTaker::setLocalClock(LocalClock c) { localClock() = c ? std::move(c) : LocalClock(SystemLocalTime); }

std::string ScreenShotTaker::ScreenshotFileName(const std::tm& localTime) {
    char name[64];
    // strftime returns 0 when the text does not fit; with a four-digit year the name takes 19
    // characters of the 64.
    if (std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &localTime) == 0) return "screenshot.png";
    return std::string(name) + ".png";
}

std::string ScreenShotTaker::TakeScreenshot() {
    const std::string path =
        (std::filesystem::path(engine::Application::persistentDataPath()) / ScreenshotFileName(localClock()())).string();
    const bool written = ScreenCapture::CaptureScreenshot(path);
    engine::Debug::Log(path);
    if (!written) engine::Debug::LogWarning("screenshot not written: no screen to capture");
    return path;
}

void ScreenShotTaker::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::P)) {
        engine::Time::setTimeScale(kFrozenTimeScale);
    } else if (Input::GetKeyDown(KeyCode::R)) {
        engine::Time::setTimeScale(1);
    } else if (Input::GetKeyDown(KeyCode::S)) {
        TakeScreenshot();
    }
}
