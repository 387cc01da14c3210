#pragma once
#include <glm/glm.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
}

namespace render {

// How the scene is seen this frame: the camera's pose and lens as matrices for the shaders.
// Camera space keeps the engine's axes (x right, y up, z forward); the projection maps
// forward distances between the clip planes to OpenGL's depth range.
struct CameraView {
    glm::mat4 view{1}, projection{1}, viewProjection{1};
    engine::Vector3 position, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float tanHalfFov = 0.577f, aspect = 16.0f / 9.0f;
    float nearClip = 0.3f, farClip = 1000;
};

class ViewMath {
public:
    static glm::vec3 ToGlm(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
    static glm::mat4 Rotation(const engine::Quaternion& q);
    static glm::mat4 Translation(const engine::Vector3& p);
    static glm::mat4 Scale(const engine::Vector3& s);
    // The object's local-to-world matrix, through every parent (skew of rotated, unevenly
    // scaled parents included).
    static glm::mat4 WorldMatrix(const engine::Transform& t);
    // The inverse-transpose that carries normals through a matrix.
    static glm::mat3 NormalMatrix(const glm::mat4& m);
    // A perspective lens looking along +z.
    static glm::mat4 Perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
    static CameraView FromCamera(const engine::Camera& camera, float aspect);
    // A view from a pose and lens (no camera in the scene: a look over the origin).
    static CameraView FromPose(const engine::Vector3& position, const engine::Quaternion& rotation,
                               float verticalFovDegrees, float aspect, float nearClip, float farClip);
};

}  // namespace render
