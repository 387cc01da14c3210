#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace render {

class AudioMixer;
struct CameraView;
class FontLibrary;
class MinimapPass;
class SceneRenderer;
class TextureCache;
class UiRenderer;
class Window;
class WorkCounter;

// The window's part of the frame: after the LateUpdates it draws the scene through the
// camera on screen (Camera::shown), the interfaces standing in it, the minimap and then the
// screen's interfaces over it, hands the audio sources to the mixer and shows the picture.
class RenderSystem : public engine::EngineSystem {
public:
    struct Options {
        bool shadows = true;
        bool timePasses = false;  // wait for the card after each pass and time it (benchmarks)
    };
    struct FrameStats {
        int drawCalls = 0;
        int renderers = 0;
        int particles = 0;
        double milliseconds = 0;  // spent drawing on this side (the card may still be busy)
        // With timePasses: each pass until the card finished it, milliseconds.
        double shadows = 0, clear = 0, opaque = 0, sky = 0, overlays = 0, interface = 0;
        // With timePasses: pixels shaded and triangles sent, which do not depend on the
        // machine's load (the shadow map's, the scene's and the interface's).
        // The shadow map: its still layer drawn again this frame (0 or 1), moving things drawn over it.
        int shadowStillRedraws = 0, shadowMovers = 0;
        long long shadowTriangles = 0, sceneFragments = 0, sceneKept = 0, sceneTriangles = 0, interfaceFragments = 0;
    };

    explicit RenderSystem(Window& window);
    ~RenderSystem() override;

    bool Init(const Options& options, std::string* error);
    void setMixer(AudioMixer* mixer) { mixer_ = mixer; }

    void OnRender() override;
    // Draws the current state of the scene into the picture being prepared (not shown).
    void DrawFrame();
    // Draws the current state and writes it as a PNG; false when the file cannot be written.
    bool Capture(const std::string& pngPath);
    // Draws the current state and returns its pixels (RGB, rows from the top).
    std::vector<std::uint8_t> CapturePixels(int& width, int& height);

    const FrameStats& lastFrame() const { return stats_; }

private:
    CameraView currentView() const;  // what the shown camera sees in this window
    void DrawFrame(const CameraView& view);

    Window& window_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<MinimapPass> minimap_;
    std::unique_ptr<WorkCounter> interfaceCounter_;
    AudioMixer* mixer_ = nullptr;
    FrameStats stats_;
    bool timePasses_ = false;
    bool swapPending_ = false;  // a drawn frame waits to go to the screen
    unsigned frames_ = 0;
};

}  // namespace render
