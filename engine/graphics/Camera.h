#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// What the scene is seen through. It looks along its object's forward (z) with a vertical field
// of view; the picture fills the screen. With clearFlags Skybox the scene's sky (RenderSettings)
// is behind everything, with SolidColor the background colour.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor };

    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;            // of several enabled cameras, the deepest is drawn last
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The enabled camera tagged "MainCamera" (the first enabled, if several), otherwise the
    // first enabled camera; nullptr when none is enabled.
    static Camera* main();
    // Every enabled camera by depth (equal depths in the order they were enabled).
    static std::vector<Camera*> allCameras();
    // The camera whose picture fills the screen: every camera draws the whole screen, so the
    // deepest enabled one covers the rest (an intro camera over the chase camera). Among equal
    // depths the main camera wins, then the one enabled last. nullptr when none is enabled.
    static Camera* shown();

    // Width over height of the screen.
    float aspect() const;
    // Screen pixels (x right, y up from the bottom-left) of a world point; z is the distance in
    // front of the camera along its forward, negative behind it.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The same as fractions of the screen (0..1).
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
