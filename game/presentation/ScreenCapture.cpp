/*
 * Holds one process-wide capturer and forwards screenshot requests to it; while it is empty, a
 * request fails without calling anything.
 */
#include "game/presentation/ScreenCapture.h"

#include <utility>

namespace {
ScreenCapture::Capturer& capturer() {
    static ScreenCapture::Capturer c;
    return c;
}
}  // namespace

void ScreenCapture::setCapturer(Capturer c) { capturer() = std::move(c); }

bool ScreenCapture::hasCapturer() { return static_cast<bool>(capturer()); }

bool ScreenCapture::CaptureScreenshot(const std::string& pngPath) {
    auto c = capturer();
    return c && c(pngPath);
}
