#include "render/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/ui/Sprite.h"
#include "render/GlHeaders.h"
#include "render/PrimitiveShapes.h"
#include "render/SceneShaders.h"
#include "render/TextureCache.h"

namespace render {

using engine::Color;
using engine::Vector3;

struct SceneRenderer::Frame {
    Vector3 towardsSun{-0.35f, 0.8f, -0.45f};
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    const engine::RenderSettings* air = nullptr;
    float fogDensity = 0;
    int pointCount = 0;
    glm::vec4 pointPos[4];
    glm::vec3 pointColor[4];
};

namespace {

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

float maxAxisScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Whether a sphere can be seen at all: inside the lens and nearer than the fog swallows it.
bool visible(const CameraView& view, const glm::vec3& centre, float radius, float fogDensity) {
    glm::vec4 p = view.view * glm::vec4(centre, 1);
    if (p.z + radius < view.nearClip || p.z - radius > view.farClip) return false;
    if (fogDensity > 0 && p.z - radius > 2.45f / fogDensity) return false;  // < 0.25% left through the fog
    float tx = view.tanHalfFov * view.aspect, ty = view.tanHalfFov;
    if (std::fabs(p.x) - p.z * tx > radius * std::sqrt(1 + tx * tx)) return false;
    if (std::fabs(p.y) - p.z * ty > radius * std::sqrt(1 + ty * ty)) return false;
    return true;
}

// How many pixels the radius of a sphere spans on the screen, at its near side.
float pixelRadius(const CameraView& view, const glm::vec3& centre, float radius, int heightPx) {
    const float depth = std::max((view.view * glm::vec4(centre, 1)).z - radius, view.nearClip);
    return radius * (0.5f * static_cast<float>(heightPx)) / (depth * view.tanHalfFov);
}

// Things less than a pixel across are left out (their bounds are larger than they are, so
// nothing that would cover a whole pixel goes), and round solids a few pixels across are drawn
// with their coarse copies, which look the same at that size.
constexpr float kTinyPixels = 0.5f;
constexpr float kCoarsePixels = 16.0f;

bool isGroundPlane(const engine::MeshRenderer& r) { return !r.mesh && r.primitive == engine::PrimitiveType::Plane; }

// Glowing and see-through things cast no shadow, and a flat ground has nothing to shade but itself.
bool castsShadow(const engine::MeshRenderer& r) { return !r.material.unlit && !r.material.transparent && !isGroundPlane(r); }

// Frames a caster must keep still before it goes into the still layer of the shadow map.
constexpr unsigned kSettleFrames = 20;

// Solid things drawn before the first hand-over to the renderer's threads.
constexpr int kFirstHandOver = 10;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(const Options& options, std::string* error) {
    options_ = options;
    // Every variant is built now, so a shader error shows at start-up rather than mid-race.
    for (unsigned v = 0; v < kVariants; ++v) {
        std::string defines = "#version 330 core\n";
        if (v & kTexture) defines += "#define TEXTURE\n";
        if (v & kShadows) defines += "#define SHADOWS\n";
        if (v & kPointLights) defines += "#define POINT_LIGHTS\n";
        if (v & kUnlit) defines += "#define UNLIT\n";
        if (v & kFog) defines += "#define FOG\n";
        meshShaders_[v] = std::make_unique<ShaderProgram>();
        if (!meshShaders_[v]->Build((defines + SceneShaders::kMeshVertex).c_str(),
                                    (defines + SceneShaders::kMeshFragment).c_str(), error))
            return false;
    }
    if (!depthShader_.Build(SceneShaders::kDepthVertex, SceneShaders::kDepthFragment, error)) return false;
    if (!skyShader_.Build(SceneShaders::kSkyVertex, SceneShaders::kSkyFragment, error)) return false;
    if (!sunShader_.Build(SceneShaders::kSunVertex, SceneShaders::kSunFragment, error)) return false;
    if (!particleShader_.Build(SceneShaders::kParticleVertex, SceneShaders::kParticleFragment, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenSamplers(1, &pointSampler_);
    glSamplerParameteri(pointSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(pointSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(pointSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(pointSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The dome: its vertices are used as directions (the inside is what is seen).
    skyDome_.Upload(PrimitiveShapes::SkyDome());

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    shadowsReady_ = options_.shadows && shadowMap_.Init(options_.shadowMapSize);
    return true;
}

void SceneRenderer::Advance(float gameDeltaTime) {
    particles_.Step(gameDeltaTime);
    meshes_.Prune();
}

void SceneRenderer::markPass(double& slot) {
    if (!options_.timePasses) return;
    glFinish();
    double now = nowMs();
    slot = now - passStart_;
    passStart_ = now;
}

unsigned SceneRenderer::variantOf(const Item& item, const Frame& frame) const {
    const engine::Material& m = item.renderer->material;
    unsigned v = frame.fogDensity > 0 ? kFog : 0u;
    if (m.texture) v |= kTexture;
    if (m.unlit) return v | kUnlit;
    // A surface wholly off the shadow map is never shaded by it: it skips the look-ups.
    if (shadowsOn_ && shadowMap_.Covers(item.centre, item.radius)) v |= kShadows;
    if (frame.pointCount > 0) v |= kPointLights;
    return v;
}

ShaderProgram* SceneRenderer::meshShader(unsigned variant, const Frame& frame, const CameraView& view) {
    ShaderProgram* s = meshShaders_[variant].get();
    s->Use();
    if (shaderFrame_[variant] != frameNumber_) {
        setFrameUniforms(*s, frame, view);
        shaderFrame_[variant] = frameNumber_;
    }
    return s;
}

void SceneRenderer::collect(const CameraView& view, int heightPx) {
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    const engine::RenderSettings* air = engine::RenderSettings::active();
    if (!air) air = &engine::RenderSettings::defaults();
    const float fog = air->fog && !lowQuality_ ? air->fogDensity : 0;
    const glm::vec3 eye = ViewMath::ToGlm(view.position);
    for (engine::MeshRenderer* r : engine::MeshRenderer::ActiveRenderers()) {
        MeshCache::Drawable d = meshes_.For(*r);
        if (!d.gpu || d.gpu->indexCount() == 0) continue;
        glm::mat4 model = ViewMath::WorldMatrix(r->transform()) * ViewMath::Translation(r->center);
        if (d.unitScaled) {
            Vector3 s = r->size;
            if (r->primitive == engine::PrimitiveType::Plane) s.y = 1;  // flat anyway; keeps normals sound
            model = model * ViewMath::Scale(s);
        }
        glm::vec3 centre = glm::vec3(model * glm::vec4(ViewMath::ToGlm(d.boundsCentre), 1));
        float radius = d.boundsRadius * maxAxisScale(model);
        // Distance to the nearest point of the bounds, so big things (the ground) count as near.
        Item item{r, d.gpu, model, centre, radius, std::max(glm::length(centre - eye) - radius, 0.0f), 0, d.facesDoubled};
        // Things out of sight still cast shadows into it.
        if (shadowsOn_ && castsShadow(*r) && shadowMap_.Covers(centre, radius)) casters_.push_back(item);
        if (!visible(view, centre, radius, fog)) continue;
        const float pixels = pixelRadius(view, centre, radius, heightPx);
        if (pixels < kTinyPixels) continue;
        if (pixels < kCoarsePixels && !r->mesh)
            if (const GpuMesh* coarse = meshes_.For(*r, true).gpu) item.mesh = coarse;
        (r->material.transparent ? transparent_ : opaque_).push_back(item);
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance + a.radius > b.distance + b.radius; });
}

void SceneRenderer::Prepare(const CameraView& view, int heightPx) {
    ++frameNumber_;
    if (!frame_) frame_ = std::make_unique<Frame>();
    Frame& frame = *frame_;
    frame = Frame{};
    frame.air = engine::RenderSettings::active();
    if (!frame.air) frame.air = &engine::RenderSettings::defaults();
    // The lowest quality level draws without shadows and fog.
    lowQuality_ = engine::QualitySettings::GetQualityLevel() == engine::QualitySettings::kLowest;
    shadowsOn_ = shadowsReady_ && !lowQuality_;
    frame.fogDensity = frame.air->fog && !lowQuality_ ? std::max(frame.air->fogDensity, 0.0f) : 0;
    if (engine::Light* sun = engine::Light::sun()) {
        frame.towardsSun = -sun->transform().forward();
        frame.sunColor = rgb(sun->color) * sun->intensity;
    }
    frame.towardsSun = frame.towardsSun.normalized();
    std::vector<engine::Light*> points;
    for (engine::Light* l : engine::Light::ActiveLights())
        if (l->type == engine::Light::Type::Point && l->intensity > 0) points.push_back(l);
    auto nearness = [&](const engine::Light* l) { return (l->transform().position() - view.position).sqrMagnitude(); };
    std::sort(points.begin(), points.end(), [&](auto* a, auto* b) { return nearness(a) < nearness(b); });
    for (engine::Light* l : points) {
        if (frame.pointCount == 4) break;
        Vector3 p = l->transform().position();
        frame.pointPos[frame.pointCount] = glm::vec4(p.x, p.y, p.z, std::max(l->range, 0.01f));
        frame.pointColor[frame.pointCount] = rgb(l->color) * l->intensity;
        ++frame.pointCount;
    }

    if (shadowsOn_) aimShadows(frame, view);
    collect(view, heightPx);
    drawnRenderers_ = static_cast<int>(opaque_.size() + transparent_.size());
    for (Item& item : opaque_) item.variant = variantOf(item, frame);
    for (Item& item : transparent_) item.variant = variantOf(item, frame);
    // One shader after the other; near things first within each, so hidden pixels are skipped.
    // Ground planes come last of all: they lie under everything else (roads, walls, trucks),
    // which then hides most of their pixels before they are worked out.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        const bool groundA = isGroundPlane(*a.renderer), groundB = isGroundPlane(*b.renderer);
        if (groundA != groundB) return groundB;
        return a.variant != b.variant ? a.variant < b.variant : a.distance < b.distance;
    });
    prepared_ = true;
}

void SceneRenderer::Render(const CameraView& view, int width, int height) {
    if (!prepared_) Prepare(view, height);
    prepared_ = false;
    const Frame& frame = *frame_;
    drawCalls_ = 0;
    times_ = {};
    passStart_ = options_.timePasses ? nowMs() : 0;

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    if (options_.timePasses) shadowCounter_.Begin();
    stillRedrawn_ = false;
    shadowMovers_ = 0;
    if (shadowsOn_) drawShadows(width, height);
    if (options_.timePasses) shadowCounter_.End();
    markPass(times_.shadows);
    if (options_.timePasses) pictureCounter_.Begin();

    const engine::Camera* cam = engine::Camera::shown();
    bool solid = cam && cam->clearFlags == engine::Camera::ClearFlags::SolidColor;
    glViewport(0, 0, width, height);
    // Under a sky the colour would need no clearing (the sky covers every pixel nothing else
    // does), but a renderer that draws in tiles is spared reading the last picture back when it
    // is told that the whole of it starts afresh.
    const Color& background = solid ? cam->backgroundColor : frame.air->skyHorizonColor;
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    markPass(times_.clear);

    glDisable(GL_BLEND);
    drawItems(opaque_, frame, view, true);
    markPass(times_.opaque);
    if (!solid) drawSky(frame, view);
    markPass(times_.sky);

    // See-through surfaces over the solid world, far ones first, without hiding each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    drawItems(transparent_, frame, view, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawParticles(frame, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    markPass(times_.overlays);
    if (options_.timePasses) {
        pictureCounter_.End();
        times_.shadowWork = shadowCounter_.Read();
        times_.pictureWork = pictureCounter_.Read();
    }
}

void SceneRenderer::aimShadows(const Frame& frame, const CameraView& view) {
    // The square the camera mostly looks at: a little ahead of it, on level ground.
    Vector3 ahead{view.forward.x, 0, view.forward.z};
    Vector3 focus = view.position + ahead.normalized() * (options_.shadowRadius * 0.6f);
    if (shadowMap_.Aim(focus, frame.towardsSun, options_.shadowRadius)) shadowMapMoved_ = true;
}

SceneRenderer::Pose SceneRenderer::poseOf(const Item& item) {
    const auto& mesh = item.renderer->mesh;
    return {item.mesh, mesh ? mesh->version() : 0u, item.model};
}

void SceneRenderer::markStillCasters() {
    for (Item& item : casters_) {
        Motion& m = motion_[item.renderer];
        const Pose pose = poseOf(item);
        if (m.seen == 0 || !(m.pose == pose)) {
            m.pose = pose;
            m.stillSince = frameNumber_;
        }
        m.seen = frameNumber_;
        item.still = frameNumber_ - m.stillSince >= kSettleFrames;
    }
    // Renderers gone, switched off or out of the map are forgotten (their address may come back
    // as another renderer, which then starts afresh).
    std::erase_if(motion_, [this](const auto& entry) { return entry.second.seen != frameNumber_; });
}

// Whether the still layer no longer shows the still casters as they are: one of them came to
// rest, one it holds has moved or gone.
bool SceneRenderer::stillLayerOutdated() const {
    size_t held = 0;
    for (const Item& item : casters_) {
        auto it = stillLayer_.find(item.renderer);
        const bool inLayer = it != stillLayer_.end() && it->second == poseOf(item);
        if (item.still != inLayer) return true;
        if (inLayer) ++held;
    }
    return held != stillLayer_.size();
}

void SceneRenderer::drawCasters(bool still) {
    for (const Item& item : casters_) {
        if (item.still != still) continue;
        depthShader_.SetMatrix4("uModel", glm::value_ptr(item.model));
        item.mesh->Draw();
        ++drawCalls_;
        if (!still) ++shadowMovers_;
    }
}

void SceneRenderer::drawShadows(int width, int height) {
    markStillCasters();
    depthShader_.Use();
    depthShader_.SetMatrix4("uLightViewProj", glm::value_ptr(shadowMap_.lightViewProjection()));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    if (shadowMapMoved_ || stillLayerOutdated()) {
        shadowMap_.BeginStill();
        drawCasters(true);
        stillLayer_.clear();
        for (const Item& item : casters_)
            if (item.still) stillLayer_[item.renderer] = poseOf(item);
        shadowMapMoved_ = false;
        stillRedrawn_ = true;
    }
    if (std::any_of(casters_.begin(), casters_.end(), [](const Item& item) { return !item.still; })) {
        shadowMap_.BeginMoving();
        drawCasters(false);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMap_.End(width, height);
}

void SceneRenderer::setFrameUniforms(ShaderProgram& s, const Frame& frame, const CameraView& view) {
    const engine::RenderSettings& air = *frame.air;
    s.SetMatrix4("uViewProj", glm::value_ptr(view.viewProjection));
    glm::mat4 shadow = shadowsOn_ ? shadowMap_.textureMatrix() : glm::mat4(1);
    s.SetMatrix4("uShadowMatrix", glm::value_ptr(shadow));
    s.Set("uShadowTexel", shadowsReady_ ? shadowMap_.texelSize() : 0.0f);
    s.Set("uSunDir", frame.towardsSun.x, frame.towardsSun.y, frame.towardsSun.z);
    s.Set("uSunColor", frame.sunColor.x, frame.sunColor.y, frame.sunColor.z);
    s.Set("uAmbient", air.ambientLight.r, air.ambientLight.g, air.ambientLight.b);
    s.Set("uSkyColor", air.skyTopColor.r, air.skyTopColor.g, air.skyTopColor.b);
    s.Set("uGroundColor", air.groundColor.r, air.groundColor.g, air.groundColor.b);
    s.Set("uCameraPos", view.position.x, view.position.y, view.position.z);
    s.Set("uCameraForward", view.forward.x, view.forward.y, view.forward.z);
    s.Set("uFogColor", air.fogColor.r, air.fogColor.g, air.fogColor.b);
    s.Set("uFogDensity", frame.fogDensity);
    s.Set("uPointCount", frame.pointCount);
    if (frame.pointCount > 0) {
        glUniform4fv(s.Uniform("uPointPos"), frame.pointCount, glm::value_ptr(frame.pointPos[0]));
        glUniform3fv(s.Uniform("uPointColor"), frame.pointCount, glm::value_ptr(frame.pointColor[0]));
    }
    s.Set("uTexture", 0);
    s.Set("uShadowMap", 1);
}

void SceneRenderer::drawItems(const std::vector<Item>& items, const Frame& frame, const CameraView& view,
                              bool inParts) {
    if (items.empty()) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowMap_.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    ShaderProgram* s = nullptr;
    unsigned current = kVariants;
    int drawn = 0, part = kFirstHandOver, handOverAt = kFirstHandOver;
    for (const Item& item : items) {
        if (item.variant != current) {
            current = item.variant;
            s = meshShader(current, frame, view);
        }
        const engine::Material& m = item.renderer->material;
        s->SetMatrix4("uModel", glm::value_ptr(item.model));
        glm::mat3 normal = ViewMath::NormalMatrix(item.model);
        s->SetMatrix3("uNormalMatrix", glm::value_ptr(normal));
        s->Set("uColor", m.color.r, m.color.g, m.color.b, m.color.a);
        s->Set("uEmission", m.emission.r, m.emission.g, m.emission.b);
        if (current & kTexture) {
            s->Set("uTexScale", m.textureScale.x, m.textureScale.y);
            glBindTexture(GL_TEXTURE_2D, textures_.For(m.texture));
            glBindSampler(0, lowQuality_ && m.texture->allowsPointSampling() ? pointSampler_ : 0);
        }
        // Closed solids show only their outside, and so do meshes that carry each face both ways
        // round; other meshes and see-through surfaces show both sides.
        bool closed = !m.transparent && (item.renderer->mesh ? item.facesDoubled
                                                             : item.renderer->primitive != engine::PrimitiveType::Plane);
        if (closed) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // A mirrored object turns its faces the other way round.
            glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        item.mesh->Draw();
        ++drawCalls_;
        // A software renderer draws on its own threads only what it has been handed: the solid
        // world goes to it in parts, a small first one so it starts at once, then each twice the
        // last, since every part costs it a read of the picture so far.
        if (inParts && ++drawn == handOverAt) {
            glFlush();
            part *= 2;
            handOverAt += part;
        }
    }
    glBindSampler(0, 0);
}

// The lowest direction (the sine of its elevation) in which the sky can still show: below it
// a level ground plane under the camera hides the sky out to its edge (or the far clip plane).
// The sky is drawn only above it, so the pixels of the ground are not gone through twice.
float SceneRenderer::skyFloor(const CameraView& view) const {
    float floor = -1;
    const glm::vec3 eye = ViewMath::ToGlm(view.position);
    for (const Item& item : opaque_) {
        if (!isGroundPlane(*item.renderer)) continue;
        const glm::vec3 across(item.model[0]), along(item.model[2]), normal(item.model[1]);
        if (glm::length(normal) <= 0 || glm::normalize(normal).y < 0.9999f) continue;  // not level
        const glm::vec3 middle(item.model[3]);
        const float height = eye.y - middle.y;
        if (height <= view.nearClip) continue;
        // how far the ground reaches from under the camera, within the far clip plane
        const float halfAcross = 0.5f * glm::length(across), halfAlong = 0.5f * glm::length(along);
        const glm::vec3 offset = eye - middle;
        const float edge = std::min(halfAcross - std::fabs(glm::dot(offset, across) / (2 * halfAcross)),
                                    halfAlong - std::fabs(glm::dot(offset, along) / (2 * halfAlong)));
        const float reach = std::min(edge, 0.95f * std::sqrt(std::max(view.farClip * view.farClip - height * height, 0.0f)));
        if (reach <= 0) continue;
        constexpr float kMargin = 0.01f;  // about half a degree of sky drawn under the ground's edge
        floor = std::max(floor, -height / std::sqrt(height * height + reach * reach) - kMargin);
    }
    return floor;
}

void SceneRenderer::drawSky(const Frame& frame, const CameraView& view) {
    const engine::RenderSettings& air = *frame.air;
    skyShader_.Use();
    skyShader_.SetMatrix4("uViewProj", glm::value_ptr(view.viewProjection));
    skyShader_.Set("uCameraPos", view.position.x, view.position.y, view.position.z);
    skyShader_.Set("uDistance", (view.nearClip + view.farClip) * 0.5f);
    skyShader_.Set("uTop", air.skyTopColor.r, air.skyTopColor.g, air.skyTopColor.b);
    skyShader_.Set("uHorizon", air.skyHorizonColor.r, air.skyHorizonColor.g, air.skyHorizonColor.b);
    skyShader_.Set("uGround", air.groundColor.r, air.groundColor.g, air.groundColor.b);
    skyShader_.Set("uSunDir", frame.towardsSun.x, frame.towardsSun.y, frame.towardsSun.z);
    skyShader_.Set("uSunColor", frame.sunColor.x, frame.sunColor.y, frame.sunColor.z);
    skyShader_.Set("uFogColor", air.fogColor.r, air.fogColor.g, air.fogColor.b);
    skyShader_.Set("uFogAmount", frame.fogDensity > 0 ? std::min(1.0f, 0.4f + frame.fogDensity * 60) : 0.0f);
    skyShader_.Set("uFloor", skyFloor(view));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_CLIP_DISTANCE0);
    skyDome_.Draw();
    glDisable(GL_CLIP_DISTANCE0);
    ++drawCalls_;

    // The sun's disc, where the sky shows.
    const float distance = (view.nearClip + view.farClip) * 0.5f;
    Vector3 toSun = frame.towardsSun;
    if (Vector3::Dot(toSun, view.forward) > -0.2f) {
        Vector3 helper = std::fabs(toSun.y) > 0.99f ? Vector3::forward() : Vector3::up();
        Vector3 right = Vector3::Cross(helper, toSun).normalized() * (distance * 0.12f);
        Vector3 up = Vector3::Cross(toSun, right.normalized()) * (distance * 0.12f);
        Vector3 centre = view.position + toSun * distance;
        sunShader_.Use();
        sunShader_.SetMatrix4("uViewProj", glm::value_ptr(view.viewProjection));
        sunShader_.Set("uCentre", centre.x, centre.y, centre.z);
        sunShader_.Set("uRight", right.x, right.y, right.z);
        sunShader_.Set("uUp", up.x, up.y, up.z);
        sunShader_.Set("uSunColor", frame.sunColor.x, frame.sunColor.y, frame.sunColor.z);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_BLEND);
        ++drawCalls_;
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawParticles(const Frame& frame, const CameraView& view) {
    const auto& all = particles_.billboards();
    if (all.empty()) return;
    std::vector<const ParticleSimulator::Billboard*> soft, glowing;
    for (const auto& b : all) (b.additive ? glowing : soft).push_back(&b);
    auto depth = [&](const ParticleSimulator::Billboard* b) { return Vector3::Dot(b->position - view.position, view.forward); };
    std::sort(soft.begin(), soft.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });

    particleVertices_.clear();
    auto emit = [&](const ParticleSimulator::Billboard& b) {
        const float h = b.size * 0.5f;
        const Vector3 r = view.right * h, u = view.up * h;
        const Vector3 corners[4] = {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u};
        const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
        for (int k : {0, 1, 2, 0, 2, 3})
            particleVertices_.insert(particleVertices_.end(), {corners[k].x, corners[k].y, corners[k].z, cx[k], cy[k],
                                                               b.color.r, b.color.g, b.color.b, b.color.a});
    };
    for (auto* b : soft) emit(*b);
    for (auto* b : glowing) emit(*b);

    particleShader_.Use();
    particleShader_.SetMatrix4("uViewProj", glm::value_ptr(view.viewProjection));
    particleShader_.Set("uCameraPos", view.position.x, view.position.y, view.position.z);
    const engine::Color& fog = frame.air->fogColor;
    particleShader_.Set("uFogColor", fog.r, fog.g, fog.b);
    particleShader_.Set("uFogDensity", frame.fogDensity);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    const GLsizei softCount = static_cast<GLsizei>(soft.size() * 6), glowCount = static_cast<GLsizei>(glowing.size() * 6);
    if (softCount) {
        particleShader_.Set("uAdditive", 0);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, softCount);
        ++drawCalls_;
    }
    if (glowCount) {
        particleShader_.Set("uAdditive", 1);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDrawArrays(GL_TRIANGLES, softCount, glowCount);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ++drawCalls_;
    }
}

}  // namespace render
