#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "render/RenderSystem.h"
#include "render/WindowedRunner.h"
#include "tests/render/Picture.h"

namespace rendertest {

// Runs the engine in a hidden window on the fixed 1/60 s clock, so a test sees the same
// frames every time.
class WindowFixture : public ::testing::Test, public engine::EngineFixture {
protected:
    render::WindowOptions Options(long long frames, int width = 1280, int height = 720) {
        render::WindowOptions o;
        o.frames = frames;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        o.realClock = false;
        o.sound = false;
        return o;
    }
    // What the window shows now (call while the window is open, e.g. from afterFrame).
    static Picture Grab() {
        Picture p;
        auto* system = engine::Engine::get().FindSystem<render::RenderSystem>();
        if (system) p.rgb = system->CapturePixels(p.width, p.height);
        return p;
    }
    // Runs and returns the picture of the last frame.
    Picture RunAndGrab(render::WindowOptions o, std::function<void(long long)> each = {}) {
        Picture last;
        o.afterFrame = [&](long long frame) {
            if (each) each(frame);
            if (frame == o.frames) last = Grab();
        };
        int result = render::RunWindowed(o);
        EXPECT_EQ(result, render::kWindowedOk);
        return last;
    }
};

}  // namespace rendertest
