/*
 * Tracks the enabled cameras in one shared list, chooses which of them fills the screen and
 * projects world points onto it. OnEnable and OnDisable maintain the list; the static queries work
 * on a fresh snapshot of its live entries.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/graphics/EnabledList.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

EnabledList<Camera>& enabledCameras() {
    // Never deleted, so the list outlives static destruction and late OnDisable calls can still
    // use it.
    static auto* list = new EnabledList<Camera>();
    return *list;
}

}  // namespace

void Camera::OnEnable() { enabledCameras().Add(this); }
void Camera::OnDisable() { enabledCameras().Remove(this); }

Camera* Camera::main() {
    std::vector<Camera*> live = enabledCameras().Live();
    for (Camera* c : live)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return live.empty() ? nullptr : live.front();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> live = enabledCameras().Live();
    // The sort must be stable: shown takes the last entry as the one enabled last among equal
    // depths.
    std::stable_sort(live.begin(), live.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return live;
}

Camera* Camera::shown() {
    std::vector<Camera*> cams = allCameras();
    if (cams.empty()) return nullptr;
    const float deepest = cams.back()->depth;
    Camera* main = Camera::main();
    if (main && main->depth == deepest) return main;
    return cams.back();
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = transform().InverseTransformDirection(world - transform().position());
    // Half the picture's height at distance 1: 60 degrees gives tan(30°), about 0.577.
    float halfHeight = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    float halfWidth = halfHeight * aspect();
    // Points on the camera plane have no projection: put them far outside the picture.
    float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    float x = local.x / (z * halfWidth);
    float y = local.y / (z * halfHeight);
    // The centre maps to 0.5. Behind the camera the negative z mirrors x and y, so callers must
    // check the returned z.
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

}  // namespace engine
