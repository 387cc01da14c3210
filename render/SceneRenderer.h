#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "render/GpuMesh.h"
#include "render/MeshCache.h"
#include "render/ParticleSimulator.h"
#include "render/ShaderProgram.h"
#include "render/ShadowMap.h"
#include "render/ViewMath.h"
#include "render/WorkCounter.h"

namespace engine {
class MeshRenderer;
class RenderSettings;
}

namespace render {

class TextureCache;

// Draws the 3-D scene as a camera sees it: every active MeshRenderer lit by the scene's sun
// (with its shadows) and point lights, the sky behind them, see-through surfaces (tyre marks)
// and particles over them, all fading into the fog with distance.
class SceneRenderer {
public:
    struct Options {
        bool shadows = true;
        int shadowMapSize = 1024;
        float shadowRadius = 45;  // metres around the point the camera looks at
        bool timePasses = false;  // wait for the card after each pass and time it (benchmarks)
    };
    // Milliseconds of each pass of the last frame, when timed.
    struct PassTimes {
        double shadows = 0, clear = 0, opaque = 0, sky = 0, overlays = 0;
        // What the card was given: the shadow map's depths and the picture's (when timed).
        WorkCounter::Counts shadowWork, pictureWork;
    };

    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    bool Init(const Options& options, std::string* error);

    // Moves the particles on by the frame's game time (once a frame).
    void Advance(float gameDeltaTime);
    // Works out what the next Render draws (the lights, what is in sight and in what order)
    // without touching the picture, so it can be done while the last frame is still being drawn.
    void Prepare(const CameraView& view, int heightPx);
    // Clears the picture and draws the scene into it; prepares it first unless Prepare was
    // called since the last Render.
    void Render(const CameraView& view, int width, int height);

    int lastDrawCalls() const { return drawCalls_; }
    // The shadow map's work in the last frame: whether its still layer was drawn again, and how
    // many moving things were drawn over it.
    bool lastShadowStillRedrawn() const { return stillRedrawn_; }
    int lastShadowMovers() const { return shadowMovers_; }
    const PassTimes& lastPassTimes() const { return times_; }
    int lastDrawnRenderers() const { return drawnRenderers_; }
    MeshCache& meshes() { return meshes_; }
    const ParticleSimulator& particles() const { return particles_; }

private:
    struct Item {
        const engine::MeshRenderer* renderer;
        const GpuMesh* mesh;
        glm::mat4 model;
        glm::vec3 centre;
        float radius;
        float distance;
        unsigned variant;
        bool facesDoubled;  // a mesh with each face there both ways round
        bool still = false; // casts its shadow from the shadow map's still layer
    };
    // Where a shadow caster was and what it showed, to tell still scenery from moving things.
    struct Pose {
        const GpuMesh* mesh = nullptr;
        unsigned version = 0;
        glm::mat4 model{1};
        bool operator==(const Pose&) const = default;
    };
    struct Motion {
        Pose pose;
        unsigned stillSince = 0, seen = 0;
    };
    struct Frame;  // the lights and air of this frame
    // The mesh shader's variants: only what a surface uses is worked out for each pixel.
    enum Variant : unsigned { kTexture = 1, kShadows = 2, kPointLights = 4, kUnlit = 8, kFog = 16, kVariants = 32 };
    unsigned variantOf(const Item& item, const Frame& frame) const;
    ShaderProgram* meshShader(unsigned variant, const Frame& frame, const CameraView& view);
    void markPass(double& slot);

    void collect(const CameraView& view, int heightPx);
    void aimShadows(const Frame& frame, const CameraView& view);
    static Pose poseOf(const Item& item);
    void markStillCasters();
    bool stillLayerOutdated() const;
    void drawCasters(bool still);
    void drawShadows(int width, int height);
    void setFrameUniforms(ShaderProgram& s, const Frame& frame, const CameraView& view);
    // `inParts`: the solid world, handed to the raster threads in growing parts.
    void drawItems(const std::vector<Item>& items, const Frame& frame, const CameraView& view, bool inParts);
    float skyFloor(const CameraView& view) const;
    void drawSky(const Frame& frame, const CameraView& view);
    void drawParticles(const Frame& frame, const CameraView& view);

    TextureCache& textures_;
    Options options_;
    MeshCache meshes_;
    ParticleSimulator particles_;
    ShadowMap shadowMap_;
    bool shadowsReady_ = false;
    bool shadowMapMoved_ = true, stillRedrawn_ = false;
    int shadowMovers_ = 0;
    std::vector<Item> casters_;  // everything that casts into the shadow map this frame
    std::unordered_map<const engine::MeshRenderer*, Motion> motion_;
    std::unordered_map<const engine::MeshRenderer*, Pose> stillLayer_;  // what the still layer holds
    std::unique_ptr<Frame> frame_;  // the prepared frame's lights and air
    bool prepared_ = false;
    // This frame's quality: the lowest level leaves out shadows and fog.
    bool lowQuality_ = false;
    bool shadowsOn_ = false;
    std::unique_ptr<ShaderProgram> meshShaders_[kVariants];
    unsigned shaderFrame_[kVariants] = {};  // the frame each variant last got its frame uniforms
    unsigned frameNumber_ = 0;
    ShaderProgram depthShader_, skyShader_, sunShader_, particleShader_;
    GpuMesh skyDome_;
    unsigned emptyVao_ = 0;
    // Takes the nearest pixel of the nearest smaller copy: the lowest level draws the pictures
    // that allow it so, with a quarter of the look-ups of blending four.
    unsigned pointSampler_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    std::vector<Item> opaque_, transparent_;
    std::vector<float> particleVertices_;
    int drawCalls_ = 0, drawnRenderers_ = 0;
    PassTimes times_;
    WorkCounter shadowCounter_, pictureCounter_;
    double passStart_ = 0;
};

}  // namespace render
