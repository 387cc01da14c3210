#pragma once
#include <glm/glm.hpp>

#include "engine/math/Vector3.h"

namespace render {

// The sun's view of the ground around the camera, as depths: a surface is in shadow where
// something nearer to the sun was drawn first. One square map follows the camera, snapped to
// its texels so that shadow edges do not crawl as the camera moves.
class ShadowMap {
public:
    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    bool Init(int size);
    // Places the map: `focus` is the middle of the shadowed square, `radius` its half-width.
    void Aim(const engine::Vector3& focus, const engine::Vector3& towardsSun, float radius);
    // Binds the map for drawing depths into it.
    void Begin();
    void End(int viewportWidth, int viewportHeight);

    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
    // From world to the map's texture coordinates and depth (0..1).
    glm::mat4 textureMatrix() const;
    unsigned texture() const { return depthTexture_; }
    const engine::Vector3& focus() const { return focus_; }
    int size() const { return size_; }
    // The width of one texel on the ground, in metres.
    float texelSize() const { return 2 * radius_ / static_cast<float>(size_ > 0 ? size_ : 1); }
    float radius() const { return radius_; }

private:
    static constexpr float kDepthBiasMetres = 0.04f;

    unsigned framebuffer_ = 0, depthTexture_ = 0;
    int size_ = 0;
    glm::mat4 lightViewProjection_{1};
    engine::Vector3 focus_;
    float radius_ = 0;
};

}  // namespace render
