#pragma once
#include <glm/glm.hpp>

#include "engine/math/Vector3.h"

namespace render {

// The sun's view of the ground around the camera, as depths: a surface is in shadow where
// something nearer to the sun was drawn first. One square map follows the camera, snapped to
// its texels so that shadow edges do not crawl as the camera moves.
//
// The map has two layers: the still layer holds what does not move (walls, stands, trees) and
// is drawn again only when the map moves, the sun turns or that scenery changes; each frame the
// moving things (trucks) are drawn over a copy of it. The map moves in steps of many texels, and
// only once the camera has gone most of a step, so a driving camera keeps one still layer for a
// good part of a second.
class ShadowMap {
public:
    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    static constexpr int kStepTexels = 64;

    bool Init(int size);
    // Places the map for this frame: `focus` is where its middle should be, `radius` its
    // half-width. True when the map moved or the sun turned (the still layer must be drawn again).
    bool Aim(const engine::Vector3& focus, const engine::Vector3& towardsSun, float radius);
    // Binds the still layer, cleared, for drawing depths into it.
    void BeginStill();
    // Binds this frame's layer for the moving things, the still layer copied into it first.
    void BeginMoving();
    void End(int viewportWidth, int viewportHeight);

    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
    // Whether any of a sphere can lie on the map (a surface wholly off it is never shaded by it,
    // a thing wholly off it casts nothing into it).
    bool Covers(const glm::vec3& centre, float radius) const;
    // From world to the map's texture coordinates and depth (0..1).
    glm::mat4 textureMatrix() const;
    // The depths to look shadows up in this frame: with the moving things when they were drawn.
    unsigned texture() const { return movingDrawn_ ? moving_.texture : still_.texture; }
    const engine::Vector3& focus() const { return focus_; }
    int size() const { return size_; }
    // The width of one texel on the ground, in metres.
    float texelSize() const { return 2 * radius_ / static_cast<float>(size_ > 0 ? size_ : 1); }
    float radius() const { return radius_; }

private:
    static constexpr float kDepthBiasMetres = 0.04f;
    struct Layer {
        unsigned framebuffer = 0, texture = 0;
    };
    bool createLayer(Layer& layer);
    void bind(const Layer& layer);

    Layer still_, moving_;
    bool movingDrawn_ = false;
    int size_ = 0;
    glm::mat4 lightViewProjection_{1};
    engine::Vector3 focus_, sun_;
    engine::Vector3 snapped_;  // the map's middle along its right, up and forward axes
    bool placed_ = false;
    float radius_ = 0;
};

}  // namespace render
