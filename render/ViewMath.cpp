/*
 * Builds the matrices a frame is drawn with, computed from the arguments alone and with no state
 * kept between calls. Objects go through WorldMatrix, which multiplies local matrices up the
 * parent chain; cameras go through FromCamera into FromPose, which limits the lens, builds the
 * view and takes its projection from Perspective. glm indexes columns first, so m[3] is the column
 * that holds a translation.
 */
#include "render/ViewMath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"

namespace render {

using engine::Vector3;

glm::mat4 ViewMath::Rotation(const engine::Quaternion& q) {
    // Columns are where the engine's own rotation takes the axes, so both agree on handedness.
    Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    glm::mat4 m(1);
    m[0] = glm::vec4(x.x, x.y, x.z, 0);
    m[1] = glm::vec4(y.x, y.y, y.z, 0);
    m[2] = glm::vec4(z.x, z.y, z.z, 0);
    return m;
}

glm::mat4 ViewMath::Translation(const Vector3& p) {
    glm::mat4 m(1);
    m[3] = glm::vec4(p.x, p.y, p.z, 1);
    return m;
}

glm::mat4 ViewMath::Scale(const Vector3& s) {
    glm::mat4 m(1);
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
    return m;
}

glm::mat4 ViewMath::WorldMatrix(const engine::Transform& t) {
    // The rightmost factor acts first: scale, then rotation, then position. With scale 2, no
    // rotation and position x = 5, a local point at x = 1 lands at 2 + 5 = 7.
    glm::mat4 local = Translation(t.localPosition()) * Rotation(t.localRotation()) * Scale(t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

glm::mat3 ViewMath::NormalMatrix(const glm::mat4& m) {
    glm::mat3 upper(m);
    float det = glm::determinant(upper);
    if (std::fabs(det) < 1e-12f) return upper;  // flattened: any direction will do
    // A scale of (2, 1, 1) turns into (0.5, 1, 1), so the result may change a normal's length as
    // well as its direction.
    return glm::transpose(glm::inverse(upper));
}

glm::mat4 ViewMath::Perspective(float fovDeg, float aspect, float n, float f) {
    float t = std::tan(fovDeg * 0.5f * 3.14159265f / 180.0f);
    glm::mat4 p(0);
    p[0][0] = 1 / (t * aspect);
    p[1][1] = 1 / t;
    // These two terms put near at -1 and far at +1 after the divide by w: at z = n the sum is -n,
    // at z = f it is f.
    p[2][2] = (f + n) / (f - n);
    p[3][2] = -2 * f * n / (f - n);
    p[2][3] = 1;  // w is the distance ahead
    return p;
}

CameraView ViewMath::FromPose(const Vector3& position, const engine::Quaternion& rotation, float fov, float aspect,
                              float nearClip, float farClip) {
    CameraView v;
    // Near is settled before far, because far is measured from it: 0 and 0 become 0.01 and 0.02.
    // This keeps Perspective from dividing by f - n = 0, and the angle limits keep its tangent
    // positive and finite. The aspect is used as given and must not be zero.
    nearClip = std::max(nearClip, 0.01f);
    farClip = std::max(farClip, nearClip + 0.01f);
    fov = std::clamp(fov, 1.0f, 179.0f);
    v.position = position;
    v.right = rotation * Vector3::right();
    v.up = rotation * Vector3::up();
    v.forward = rotation * Vector3::forward();
    glm::mat4 view(1);
    // Rows are the camera's axes: world to camera is the transpose of its rotation.
    for (int c = 0; c < 3; ++c) {
        view[c][0] = (&v.right.x)[c];
        view[c][1] = (&v.up.x)[c];
        view[c][2] = (&v.forward.x)[c];
    }
    // The camera's own position has to map to the origin. A camera at (0, 0, -10) looking along +z
    // gets 10 here, so the world's origin lies 10 ahead of it.
    view[3][0] = -Vector3::Dot(v.right, position);
    view[3][1] = -Vector3::Dot(v.up, position);
    view[3][2] = -Vector3::Dot(v.forward, position);
    v.view = view;
    v.projection = Perspective(fov, aspect, nearClip, farClip);
    v.viewProjection = v.projection * v.view;
    v.tanHalfFov = std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    v.aspect = aspect;
    v.nearClip = nearClip;
    v.farClip = farClip;
    return v;
}

CameraView ViewMath::FromCamera(const engine::Camera& camera, float aspect) {
    const engine::Transform& t = camera.transform();
    return FromPose(t.position(), t.rotation(), camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
}

}  // namespace render
