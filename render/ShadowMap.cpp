#include "render/ShadowMap.h"

#include <cmath>
#include <initializer_list>

#include "render/GlHeaders.h"

namespace render {

using engine::Vector3;

ShadowMap::~ShadowMap() {
    for (Layer* layer : {&still_, &moving_}) {
        if (layer->framebuffer) glDeleteFramebuffers(1, &layer->framebuffer);
        if (layer->texture) glDeleteTextures(1, &layer->texture);
    }
}

bool ShadowMap::Init(int size) {
    size_ = size;
    return createLayer(still_) && createLayer(moving_);
}

bool ShadowMap::createLayer(Layer& layer) {
    glGenTextures(1, &layer.texture);
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    // Sixteen bits are steps of about 3 mm over the map's depth, well under the shadow's bias,
    // and half the memory of 24 (in a 32-bit word) for every look-up to wade through.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Filtered comparison: one look-up compares the four texels around a point and blends the
    // answers (on the software renderer as quick as one nearest look-up, and quicker than four).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &layer.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, layer.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool ShadowMap::Aim(const Vector3& focus, const Vector3& towardsSun, float radius) {
    movingDrawn_ = false;
    Vector3 back = towardsSun.normalized();
    Vector3 forward = -back;  // the sun's rays
    Vector3 helper = std::fabs(forward.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Vector3 right = Vector3::Cross(helper, forward).normalized();
    Vector3 up = Vector3::Cross(forward, right);

    // The middle sits on whole steps of whole texels, seen from the sun, in depth too: a camera
    // that moves a hair (or not at all) then gives the very same map, so shadow edges neither
    // crawl nor flicker. It stays put until the focus is three quarters of a step away.
    const bool sameSun = placed_ && back.x == sun_.x && back.y == sun_.y && back.z == sun_.z && radius == radius_;
    radius_ = radius;
    const float step = texelSize() * static_cast<float>(kStepTexels);
    const Vector3 wanted{Vector3::Dot(focus, right), Vector3::Dot(focus, up), Vector3::Dot(focus, forward)};
    const bool near = std::fabs(wanted.x - snapped_.x) <= 0.75f * step && std::fabs(wanted.y - snapped_.y) <= 0.75f * step &&
                      std::fabs(wanted.z - snapped_.z) <= 0.75f * step;
    if (sameSun && near) return false;
    snapped_ = {std::round(wanted.x / step) * step, std::round(wanted.y / step) * step, std::round(wanted.z / step) * step};
    sun_ = back;
    placed_ = true;
    focus_ = right * snapped_.x + up * snapped_.y + forward * snapped_.z;

    const float depthRange = radius * 4;  // tall things far up-sun still cast into the square
    Vector3 eye = focus_ - forward * (depthRange * 0.5f);
    glm::mat4 view(1);
    for (int c = 0; c < 3; ++c) {
        view[c][0] = (&right.x)[c];
        view[c][1] = (&up.x)[c];
        view[c][2] = (&forward.x)[c];
    }
    view[3][0] = -Vector3::Dot(right, eye);
    view[3][1] = -Vector3::Dot(up, eye);
    view[3][2] = -Vector3::Dot(forward, eye);
    glm::mat4 ortho(1);
    ortho[0][0] = 1 / radius;
    ortho[1][1] = 1 / radius;
    ortho[2][2] = 2 / depthRange;
    ortho[3][2] = -1;
    lightViewProjection_ = ortho * view;
    return true;
}

bool ShadowMap::Covers(const glm::vec3& centre, float radius) const {
    if (radius_ <= 0) return false;
    const glm::vec4 p = lightViewProjection_ * glm::vec4(centre, 1);  // -1..1 across the map
    const float across = 1 + radius / radius_, deep = 1 + radius / (radius_ * 2);
    return std::fabs(p.x) <= across && std::fabs(p.y) <= across && std::fabs(p.z) <= deep;
}

glm::mat4 ShadowMap::textureMatrix() const {
    glm::mat4 bias(0.5f);
    // A few centimetres towards the sun; the mesh shader also lifts each surface off itself
    // along its normal, by more where the sun grazes it.
    bias[3] = glm::vec4(0.5f, 0.5f, 0.5f - kDepthBiasMetres / (radius_ * 4), 1);
    bias[3][3] = 1;
    return bias * lightViewProjection_;
}

void ShadowMap::bind(const Layer& layer) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
    glViewport(0, 0, size_, size_);
}

void ShadowMap::BeginStill() {
    bind(still_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BeginMoving() {
    glCopyImageSubData(still_.texture, GL_TEXTURE_2D, 0, 0, 0, 0, moving_.texture, GL_TEXTURE_2D, 0, 0, 0, 0, size_,
                       size_, 1);
    bind(moving_);
    movingDrawn_ = true;
}

void ShadowMap::End(int viewportWidth, int viewportHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportWidth, viewportHeight);
}

}  // namespace render
