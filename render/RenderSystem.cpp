#include "render/RenderSystem.h"

#include <chrono>

#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Screen.h"
#include "render/AudioMixer.h"
#include "render/FontLibrary.h"
#include "render/GlHeaders.h"
#include "render/MinimapPass.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/TextureCache.h"
#include "render/UiRenderer.h"
#include "render/Window.h"
#include "render/WorkCounter.h"

namespace render {

RenderSystem::RenderSystem(Window& window) : window_(window) {}
RenderSystem::~RenderSystem() = default;

bool RenderSystem::Init(const Options& options, std::string* error) {
    textures_ = std::make_unique<TextureCache>();
    fonts_ = std::make_unique<FontLibrary>();
    if (!fonts_->Load(error)) return false;
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    SceneRenderer::Options sceneOptions;
    sceneOptions.shadows = options.shadows;
    sceneOptions.timePasses = timePasses_ = options.timePasses;
    if (!scene_->Init(sceneOptions, error)) return false;
    ui_ = std::make_unique<UiRenderer>(*textures_, *fonts_);
    minimap_ = std::make_unique<MinimapPass>(*textures_);
    interfaceCounter_ = std::make_unique<WorkCounter>();
    return ui_->Init(error) && minimap_->Init(error);
}

void RenderSystem::OnRender() {
    auto start = std::chrono::steady_clock::now();
    scene_->Advance(engine::Time::deltaTime());
    if (++frames_ % 120 == 0) textures_->Prune();
    const CameraView view = currentView();
    // The last frame goes to the screen only now, after this frame's game update and after
    // this frame's scene is worked out: a software renderer finishes drawing the last one on
    // its own threads meanwhile, and starts on this one straight after the swap.
    scene_->Prepare(view, window_.drawableHeight());
    const auto prepared = std::chrono::steady_clock::now();
    if (swapPending_) window_.Swap();
    swapPending_ = false;
    const auto swapped = std::chrono::steady_clock::now();
    DrawFrame(view);
    if (mixer_) mixer_->Update();
    // the frame's own work, without the wait for the last one
    stats_.milliseconds = std::chrono::duration<double, std::milli>(prepared - start + (std::chrono::steady_clock::now() - swapped)).count();
    glFlush();
    swapPending_ = true;
}

CameraView RenderSystem::currentView() const {
    const float aspect = static_cast<float>(window_.drawableWidth()) / static_cast<float>(window_.drawableHeight());
    if (const engine::Camera* cam = engine::Camera::shown()) return ViewMath::FromCamera(*cam, aspect);
    // no camera: a look over the middle of the scene, as an editor would show it
    return ViewMath::FromPose({0, 12, -24}, engine::Quaternion::Euler(25, 0, 0), 60, aspect, 0.3f, 1000);
}

void RenderSystem::DrawFrame() { DrawFrame(currentView()); }

void RenderSystem::DrawFrame(const CameraView& view) {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    scene_->Render(view, w, h);
    // A software renderer draws on its own threads once it is handed the work: the world is
    // handed over now, so it is drawn while the interface is laid out.
    glFlush();
    auto uiStart = std::chrono::steady_clock::now();
    ui_->NewFrame();
    if (timePasses_) interfaceCounter_->Begin();
    std::vector<engine::CanvasOrder::Entry> entries = engine::CanvasOrder::Layout();
    ui_->DrawWorldCanvases(entries, view);
    minimap_->Draw(w, h);
    ui_->DrawScreenCanvases(entries, w, h);
    if (timePasses_) {
        interfaceCounter_->End();
        glFinish();
        const SceneRenderer::PassTimes& t = scene_->lastPassTimes();
        stats_.shadowTriangles = t.shadowWork.triangles;
        stats_.sceneFragments = t.pictureWork.fragments;
        stats_.sceneTriangles = t.pictureWork.triangles;
        stats_.sceneKept = t.pictureWork.kept;
        stats_.interfaceFragments = interfaceCounter_->Read().fragments;
        stats_.shadows = t.shadows;
        stats_.clear = t.clear;
        stats_.opaque = t.opaque;
        stats_.sky = t.sky;
        stats_.overlays = t.overlays;
        stats_.interface = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - uiStart).count();
    }

    stats_.drawCalls = scene_->lastDrawCalls() + ui_->lastDrawCalls() + minimap_->lastDrawCalls();
    stats_.renderers = scene_->lastDrawnRenderers();
    stats_.shadowStillRedraws = scene_->lastShadowStillRedrawn() ? 1 : 0;
    stats_.shadowMovers = scene_->lastShadowMovers();
    stats_.particles = static_cast<int>(scene_->particles().billboards().size());
}

std::vector<std::uint8_t> RenderSystem::CapturePixels(int& width, int& height) {
    DrawFrame(currentView());
    width = window_.drawableWidth();
    height = window_.drawableHeight();
    return Screenshot::Read(width, height);
}

bool RenderSystem::Capture(const std::string& pngPath) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb = CapturePixels(w, h);
    return Screenshot::WritePng(pngPath, w, h, rgb);
}

}  // namespace render
