#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "render/ShaderProgram.h"

namespace render {

// Collects the interface's flat shapes (pictures, plain rectangles, letters) and draws them
// in as few calls as the changes of texture allow, in the order they came.
class UiBatch {
public:
    UiBatch() = default;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    bool Init(std::string* error);
    // Starts drawing with this matrix (screen pixels for overlays, a world matrix for
    // interfaces standing in the scene).
    void Begin(const glm::mat4& matrix);
    // `distanceField`: the texture holds letters as distances (one grey channel).
    void SetTexture(unsigned texture, bool distanceField);
    // Flat colour, no picture.
    void SetPlain();
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const engine::Color& c,
              float slant = 0);
    void Triangle(const engine::Vector2 p[3], const engine::Vector2 uv[3], const engine::Color& c);
    void Flush();
    int drawCalls() const { return drawCalls_; }
    // A new frame: counts from nought, and the vertex buffers of the last frame (drawn by now)
    // are taken again.
    void NewFrame() {
        drawCalls_ = 0;
        nextBuffer_ = 0;
    }

private:
    void vertex(float x, float y, float u, float v, const engine::Color& c);

    enum Kind { kPlain, kPicture, kLetters, kKinds };
    ShaderProgram shaders_[kKinds];
    // One vertex buffer for each call of a frame: a software renderer that is handed new
    // vertices for a buffer an earlier call of the frame still draws from would first wait for
    // everything handed to it so far, the whole world included.
    struct Buffer {
        unsigned vao = 0, vbo = 0;
    };
    const Buffer& nextBuffer();
    std::vector<Buffer> buffers_;
    size_t nextBuffer_ = 0;
    unsigned sampler_ = 0, letterSampler_ = 0;
    unsigned texture_ = 0;
    Kind kind_ = kPlain;
    glm::mat4 matrix_{1};
    std::vector<float> vertices_;
    int drawCalls_ = 0;
};

}  // namespace render
