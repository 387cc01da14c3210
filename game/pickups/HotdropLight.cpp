/*
 * Moves a separate object down a straight line onto this object's spot. Awake picks the tilt and
 * hands the drop time to the animator, Start turns that tilt into a fixed point in the sky, and
 * Update places the object between the two by the animator's ratio.
 */
#include "game/pickups/HotdropLight.h"

#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/pickups/DropAnimator.h"
#include "game/pickups/DestroyForAll.h"
#include "kits/rooms/RoomService.h"

using engine::Quaternion;
using engine::Vector3;

Vector3 HotdropLight::dropDirection() const {
    // With a pitch of 0 the yaw has no effect and the result is straight up, which is what the
    // fallback in chooseDirection relies on.
    return Quaternion::Euler(m_DropAnglePitch, m_DropAngleYaw, 0) * Vector3::up();
}

void HotdropLight::Awake() {
    m_MyAnimator = engine::Ref<DropAnimator>(gameObject().GetComponent<DropAnimator>());
    if (DropAnimator* animator = m_MyAnimator.get()) animator->length = m_DropTime;
    chooseDirection();
}

// Random tilts until the sky above the spot is clear along one. The search is bounded: under
// a roof no tilt is clear, and the drop then comes straight down through it.
void HotdropLight::chooseDirection() {
    const int layers = engine::LayerMask::GetMask({"Default", "Powerups"});
    const Vector3 from = transform().position();
    for (int attempt = 0; attempt < kDirectionTries; ++attempt) {
        m_DropAnglePitch = engine::Random::Range(-kMaxPitch, kMaxPitch);
        m_DropAngleYaw = engine::Random::Range(0.0f, 360.0f);
        engine::RaycastHit hit;
        // A cast that hits nothing returns with the tilt just drawn still in the two fields.
        if (!engine::Physics::SphereCast(from, kClearance, dropDirection(), hit, kClearDistance, layers)) return;
    }
    m_DropAnglePitch = 0;
    m_DropAngleYaw = 0;
    engine::Debug::LogWarning("drop-in at " + gameObject().name + ": no clear path in " +
                              std::to_string(kDirectionTries) + " tries, dropping straight down");
}

void HotdropLight::Start() { m_DropStartPosition = transform().position() + dropDirection() * m_DropHeight; }

void HotdropLight::Update() {
    DropAnimator* animator = m_MyAnimator.get();
    if (animator) m_DropRatio = animator->dropRatio();
    if (animator && !ending_ && animator->normalizedTime() >= 1 && rooms::RoomService::Instance().IsMasterClient()) {
        // Set before the request, so later frames do not ask for the destruction again.
        ending_ = true;
        DestroyForAll(gameObject());
    }
    if (engine::GameObject* drop = m_DropObject.get()) {
        // The end point is read afresh each frame while the start stays fixed; a ratio of 0.25 is
        // a quarter of the way down.
        drop->transform().setPosition(Vector3::Lerp(m_DropStartPosition, transform().position(), m_DropRatio));
        drop->transform().LookAt(m_DropStartPosition);
    }
}
