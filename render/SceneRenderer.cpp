#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "render/GlHeaders.h"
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

}  // namespace

bool SceneRenderer::Init(const Options& options, std::string* error) {
    options_ = options;
    if (!meshShader_.Build(SceneShaders::kMeshVertex, SceneShaders::kMeshFragment, error)) return false;
    if (!depthShader_.Build(SceneShaders::kDepthVertex, SceneShaders::kDepthFragment, error)) return false;
    if (!skyShader_.Build(SceneShaders::kSkyVertex, SceneShaders::kSkyFragment, error)) return false;
    if (!particleShader_.Build(SceneShaders::kParticleVertex, SceneShaders::kParticleFragment, error)) return false;
    glGenVertexArrays(1, &emptyVao_);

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

void SceneRenderer::collect(const CameraView& view) {
    opaque_.clear();
    transparent_.clear();
    const engine::RenderSettings* air = engine::RenderSettings::active();
    if (!air) air = &engine::RenderSettings::defaults();
    const float fog = air->fog ? air->fogDensity : 0;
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
        if (!visible(view, centre, radius, fog)) continue;
        Item item{r, d.gpu, model, centre, radius, glm::length(centre - eye)};
        (r->material.transparent ? transparent_ : opaque_).push_back(item);
    }
    // Near first: hidden fragments are then skipped by the depth test.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void SceneRenderer::Render(const CameraView& view, int width, int height) {
    drawCalls_ = 0;
    Frame frame;
    frame.air = engine::RenderSettings::active();
    if (!frame.air) frame.air = &engine::RenderSettings::defaults();
    frame.fogDensity = frame.air->fog ? std::max(frame.air->fogDensity, 0.0f) : 0;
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

    collect(view);
    drawnRenderers_ = static_cast<int>(opaque_.size() + transparent_.size());

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    if (shadowsReady_) drawShadows(frame, view, width, height);

    const engine::Camera* cam = engine::Camera::main();
    bool solid = cam && cam->clearFlags == engine::Camera::ClearFlags::SolidColor;
    Color clear = solid ? cam->backgroundColor : frame.air->skyHorizonColor;
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    meshShader_.Use();
    setFrameUniforms(frame, view);
    glDisable(GL_BLEND);
    drawItems(opaque_);
    if (!solid) drawSky(frame, view);

    // See-through surfaces over the solid world, far ones first, without hiding each other.
    meshShader_.Use();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    drawItems(transparent_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawParticles(frame, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::drawShadows(const Frame& frame, const CameraView& view, int width, int height) {
    // The square the camera mostly looks at: a little ahead of it, on level ground.
    Vector3 ahead{view.forward.x, 0, view.forward.z};
    Vector3 focus = view.position + ahead.normalized() * (options_.shadowRadius * 0.6f);
    shadowMap_.Aim(focus, frame.towardsSun, options_.shadowRadius);
    shadowMap_.Begin();
    depthShader_.Use();
    depthShader_.SetMatrix4("uLightViewProj", glm::value_ptr(shadowMap_.lightViewProjection()));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    const glm::vec3 middle = ViewMath::ToGlm(shadowMap_.focus());
    const float reach = options_.shadowRadius * 1.8f;
    for (const Item& item : opaque_) {
        if (item.renderer->material.unlit) continue;  // glowing things cast no shadow
        if (glm::length(item.centre - middle) > reach + item.radius) continue;
        depthShader_.SetMatrix4("uModel", glm::value_ptr(item.model));
        item.mesh->Draw();
        ++drawCalls_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMap_.End(width, height);
}

void SceneRenderer::setFrameUniforms(const Frame& frame, const CameraView& view) {
    const engine::RenderSettings& air = *frame.air;
    ShaderProgram& s = meshShader_;
    s.SetMatrix4("uViewProj", glm::value_ptr(view.viewProjection));
    glm::mat4 shadow = shadowsReady_ ? shadowMap_.textureMatrix() : glm::mat4(1);
    s.SetMatrix4("uShadowMatrix", glm::value_ptr(shadow));
    s.Set("uShadows", shadowsReady_ ? 1 : 0);
    s.Set("uSunDir", frame.towardsSun.x, frame.towardsSun.y, frame.towardsSun.z);
    s.Set("uSunColor", frame.sunColor.x, frame.sunColor.y, frame.sunColor.z);
    s.Set("uAmbient", air.ambientLight.r, air.ambientLight.g, air.ambientLight.b);
    s.Set("uSkyColor", air.skyTopColor.r, air.skyTopColor.g, air.skyTopColor.b);
    s.Set("uGroundColor", air.groundColor.r, air.groundColor.g, air.groundColor.b);
    s.Set("uCameraPos", view.position.x, view.position.y, view.position.z);
    s.Set("uFogColor", air.fogColor.r, air.fogColor.g, air.fogColor.b);
    s.Set("uFogDensity", frame.fogDensity);
    s.Set("uPointCount", frame.pointCount);
    if (frame.pointCount > 0) {
        glUniform4fv(s.Uniform("uPointPos"), frame.pointCount, glm::value_ptr(frame.pointPos[0]));
        glUniform3fv(s.Uniform("uPointColor"), frame.pointCount, glm::value_ptr(frame.pointColor[0]));
    }
    s.Set("uTexture", 0);
    s.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsReady_ ? shadowMap_.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawItems(const std::vector<Item>& items) {
    ShaderProgram& s = meshShader_;
    for (const Item& item : items) {
        const engine::Material& m = item.renderer->material;
        s.SetMatrix4("uModel", glm::value_ptr(item.model));
        glm::mat3 normal = ViewMath::NormalMatrix(item.model);
        s.SetMatrix3("uNormalMatrix", glm::value_ptr(normal));
        s.Set("uColor", m.color.r, m.color.g, m.color.b, m.color.a);
        s.Set("uEmission", m.emission.r, m.emission.g, m.emission.b);
        s.Set("uLit", m.unlit ? 0 : 1);
        s.Set("uTexScale", m.textureScale.x, m.textureScale.y);
        glBindTexture(GL_TEXTURE_2D, textures_.For(m.texture));
        // Closed solids show only their outside; meshes and see-through surfaces both sides.
        bool closed = !item.renderer->mesh && item.renderer->primitive != engine::PrimitiveType::Plane && !m.transparent;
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
    }
}

void SceneRenderer::drawSky(const Frame& frame, const CameraView& view) {
    const engine::RenderSettings& air = *frame.air;
    skyShader_.Use();
    skyShader_.Set("uRight", view.right.x, view.right.y, view.right.z);
    skyShader_.Set("uUp", view.up.x, view.up.y, view.up.z);
    skyShader_.Set("uForward", view.forward.x, view.forward.y, view.forward.z);
    skyShader_.Set("uTan", view.tanHalfFov * view.aspect, view.tanHalfFov);
    skyShader_.Set("uTop", air.skyTopColor.r, air.skyTopColor.g, air.skyTopColor.b);
    skyShader_.Set("uHorizon", air.skyHorizonColor.r, air.skyHorizonColor.g, air.skyHorizonColor.b);
    skyShader_.Set("uGround", air.groundColor.r, air.groundColor.g, air.groundColor.b);
    skyShader_.Set("uSunDir", frame.towardsSun.x, frame.towardsSun.y, frame.towardsSun.z);
    skyShader_.Set("uSunColor", frame.sunColor.x, frame.sunColor.y, frame.sunColor.z);
    skyShader_.Set("uFogColor", air.fogColor.r, air.fogColor.g, air.fogColor.b);
    skyShader_.Set("uFogAmount", frame.fogDensity > 0 ? std::min(1.0f, 0.4f + frame.fogDensity * 60) : 0.0f);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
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
