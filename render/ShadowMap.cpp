#include "render/ShadowMap.h"

#include <cmath>

#include "render/GlHeaders.h"

namespace render {

using engine::Vector3;

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthTexture_) glDeleteTextures(1, &depthTexture_);
}

bool ShadowMap::Init(int size) {
    size_ = size;
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Nearest look-ups: the mesh shader filters four of them itself, which a software
    // renderer does far faster than its own filtered depth comparison.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void ShadowMap::Aim(const Vector3& focus, const Vector3& towardsSun, float radius) {
    radius_ = radius;
    Vector3 back = towardsSun.normalized();
    Vector3 forward = -back;  // the sun's rays
    Vector3 helper = std::fabs(forward.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Vector3 right = Vector3::Cross(helper, forward).normalized();
    Vector3 up = Vector3::Cross(forward, right);

    // Snap the middle to whole texels of the map, seen from the sun, and its depth to whole
    // texels too: a camera that moves a hair (or not at all) then gives the very same map, so
    // shadow edges neither crawl nor flicker.
    const float texel = texelSize();
    float x = std::floor(Vector3::Dot(focus, right) / texel) * texel;
    float y = std::floor(Vector3::Dot(focus, up) / texel) * texel;
    float z = std::floor(Vector3::Dot(focus, forward) / texel) * texel;
    focus_ = right * x + up * y + forward * z;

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
}

glm::mat4 ShadowMap::textureMatrix() const {
    glm::mat4 bias(0.5f);
    // A few centimetres towards the sun; the mesh shader also lifts each surface off itself
    // along its normal, by more where the sun grazes it.
    bias[3] = glm::vec4(0.5f, 0.5f, 0.5f - kDepthBiasMetres / (radius_ * 4), 1);
    bias[3][3] = 1;
    return bias * lightViewProjection_;
}

void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End(int viewportWidth, int viewportHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportWidth, viewportHeight);
}

}  // namespace render
