#pragma once
// Sums the render system's per-frame figures over the frames a benchmark times, and prints the
// work they gave the card (pixels shaded, triangles), which does not swing with the machine's load.
#include <cstdio>

#include "render/RenderSystem.h"

inline void AddFrame(render::RenderSystem::FrameStats& sum, const render::RenderSystem::FrameStats& f) {
    sum.milliseconds += f.milliseconds;
    sum.drawCalls = f.drawCalls;  // the last frame's
    sum.shadows += f.shadows;
    sum.clear += f.clear;
    sum.opaque += f.opaque;
    sum.sky += f.sky;
    sum.overlays += f.overlays;
    sum.interface += f.interface;
    sum.shadowTriangles += f.shadowTriangles;
    sum.sceneFragments += f.sceneFragments;
    sum.sceneTriangles += f.sceneTriangles;
    sum.sceneKept += f.sceneKept;
    sum.shadowStillRedraws += f.shadowStillRedraws;
    sum.shadowMovers += f.shadowMovers;
    sum.interfaceFragments += f.interfaceFragments;
}

// `frames`: how many frames `sum` holds.
inline void PrintWork(const render::RenderSystem::FrameStats& sum, double frames) {
    std::printf("work a frame: %.0f scene pixels shaded (%.0f in front), %.0f interface pixels, %.0f scene triangles, %.0f "
                "shadow-map triangles; the shadow map's still layer drawn %d times, %.1f moving things over it a frame\n",
                static_cast<double>(sum.sceneFragments) / frames, static_cast<double>(sum.sceneKept) / frames,
                static_cast<double>(sum.interfaceFragments) / frames, static_cast<double>(sum.sceneTriangles) / frames,
                static_cast<double>(sum.shadowTriangles) / frames, sum.shadowStillRedraws,
                static_cast<double>(sum.shadowMovers) / frames);
}
