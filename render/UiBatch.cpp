/*
 * Gathers triangles in one float array and sends them to the card when something they share has to
 * change. Quad and Triangle only append; SetTexture, SetPlain and Begin flush first, because the
 * waiting vertices belong to the old texture, shader or matrix. Init has to succeed before
 * anything is flushed, as Flush uses its shaders and samplers. Callers must end with a Flush while
 * the GL state they want, such as blending, is still set, since shapes are drawn then and not when
 * they are added.
 */
#include "render/UiBatch.h"

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "render/GlHeaders.h"

namespace render {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// One program for each kind of shape (plain, picture, letters) rather than a branch: a software
// renderer works out both sides of a branch for every pixel, and a plain rectangle then needs
// no texture look-up at all.
constexpr const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
#if defined(LETTERS)
    float d = texture(uTexture, vUV).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float a = smoothstep(0.5 - w, 0.5 + w, d);
    fragColor = vec4(vColor.rgb, vColor.a * a);
#elif defined(PICTURE)
    fragColor = texture(uTexture, vUV) * vColor;
#else
    fragColor = vColor;
#endif
}
)";

// Position 2, texture place 2, colour 4, in the order of the shader's locations. vertex,
// nextBuffer and the count in Flush all depend on this layout.
constexpr int kFloatsPerVertex = 8;

}  // namespace

// The GL context must still be current. A sampler is 0 if Init never got as far as making it.
UiBatch::~UiBatch() {
    for (const Buffer& b : buffers_) {
        glDeleteBuffers(1, &b.vbo);
        glDeleteVertexArrays(1, &b.vao);
    }
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (letterSampler_) glDeleteSamplers(1, &letterSampler_);
}

bool UiBatch::Init(std::string* error) {
    // In the order of the Kind enum, which indexes shaders_. The version line stands here and not
    // in kFragment because GLSL wants it ahead of the defines.
    const char* kinds[kKinds] = {"#version 330 core\n", "#version 330 core\n#define PICTURE\n",
                                 "#version 330 core\n#define LETTERS\n"};
    for (int k = 0; k < kKinds; ++k)
        if (!shaders_[k].Build(kVertex, (std::string(kinds[k]) + kFragment).c_str(), error)) return false;
    // Interface pictures end at their edges: no wrapping round to the opposite side.
    glGenSamplers(1, &sampler_);
    // A bound sampler overrides the texture's own settings, so a texture set to repeat is still
    // clamped here.
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // This filter needs the smaller copies that TextureCache makes; a texture lacking them would
    // count as incomplete.
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The letter atlas has no smaller copies: distances blend well enough as they are.
    glGenSamplers(1, &letterSampler_);
    glSamplerParameteri(letterSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(letterSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(letterSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(letterSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

// Hands out buffers in turn and makes one only when all are used, so the list grows to the most
// flushes between two NewFrame calls. The reference holds only until the next call, which may move
// the vector's contents.
const UiBatch::Buffer& UiBatch::nextBuffer() {
    if (nextBuffer_ == buffers_.size()) {
        Buffer b;
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        // The stride is 32 bytes, with position at 0, texture place at 8 and colour at 16. The
        // vertex array remembers this and its buffer, so it is set up just once.
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        glBindVertexArray(0);
        buffers_.push_back(b);
    }
    return buffers_[nextBuffer_++];
}

void UiBatch::Begin(const glm::mat4& matrix) {
    Flush();
    // Texture and kind carry over from before.
    matrix_ = matrix;
}

void UiBatch::SetTexture(unsigned texture, bool distanceField) {
    const Kind kind = distanceField ? kLetters : kPicture;
    // The kind counts too: the same texture read as letters needs another shader and sampler.
    if (texture == texture_ && kind == kind_) return;
    Flush();
    texture_ = texture;
    kind_ = kind;
}

void UiBatch::SetPlain() {
    if (kind_ == kPlain) return;
    Flush();
    texture_ = 0;
    kind_ = kPlain;
}

void UiBatch::vertex(float x, float y, float u, float v, const engine::Color& c) {
    vertices_.insert(vertices_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}

// Two triangles sharing the diagonal from lower left to upper right, 48 floats in all. The slant
// shifts just the two top corners.
void UiBatch::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   const engine::Color& c, float slant) {
    // v0 belongs to the top edge (y1): pictures are stored top row first.
    vertex(x0, y0, u0, v1, c);
    vertex(x1, y0, u1, v1, c);
    vertex(x1 + slant, y1, u1, v0, c);
    vertex(x0, y0, u0, v1, c);
    vertex(x1 + slant, y1, u1, v0, c);
    vertex(x0 + slant, y1, u0, v0, c);
}

void UiBatch::Triangle(const engine::Vector2 p[3], const engine::Vector2 uv[3], const engine::Color& c) {
    for (int i = 0; i < 3; ++i) vertex(p[i].x, p[i].y, uv[i].x, uv[i].y, c);
}

void UiBatch::Flush() {
    // An empty flush takes no buffer and counts no draw call, so flushing too often costs little.
    if (vertices_.empty()) return;
    ShaderProgram& shader = shaders_[kind_];
    shader.Use();
    shader.SetMatrix4("uMatrix", glm::value_ptr(matrix_));
    if (kind_ != kPlain) {
        shader.Set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindSampler(0, kind_ == kLetters ? letterSampler_ : sampler_);
    }
    const Buffer& buffer = nextBuffer();
    glBindVertexArray(buffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    // Lets later drawing on unit 0 go by its textures' own wrapping and filters again.
    glBindSampler(0, 0);
    vertices_.clear();
    ++drawCalls_;
}

}  // namespace render
