#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace minimap {

// A top-down map around a followed object. The component sits on the map's rig (where a
// renderer puts the map camera): each frame, after every update, it moves the rig above the
// target and turns it with the target's heading, as the flags say. The map shows a square of
// `size` world units around `centre`, with `heading` (a yaw in degrees) pointing up.
//
// Objects carrying a `MiniMapIcon` appear as blips; `Blips()` lists them in map coordinates
// (-1..1 on each axis, x to the right, y up; the map's centre is 0, 0).
class MiniMap : public engine::Component {
public:
    struct Blip {
        engine::Ref<engine::GameObject> object;
        std::string icon;
        engine::Color colour;
        engine::Vector2 position;  // map coordinates; on the border when outside and kept there
        float heading = 0;         // degrees clockwise from the map's up; 0 when it does not turn
        bool onMap = true;         // false for a blip held on the border
        bool isTarget = false;
    };

    bool followPosition = true;
    bool followRotation = true;
    float height = 100;  // of the rig above the target
    float size = 150;    // world units from one edge of the map to the other

    // Where a renderer draws the map: an element of the interface whose rectangle the map
    // fills while the element is active. Empty: the map is not drawn.
    engine::Ref<engine::RectTransform> screenArea;

    engine::Vector3 centre;  // world point at the middle of the map
    float heading = 0;       // yaw of the map's up direction (0: world forward is up)

    // The object the map follows; none leaves the map where it is.
    void SetTarget(engine::GameObject* target);
    void SetTarget(engine::Transform* target);
    engine::GameObject* target() const { return target_.get(); }

    // Follows the target now (also done every frame) and places the rig.
    void Refresh();

    engine::Vector2 WorldToMap(const engine::Vector3& world) const;
    // Active icons inside the map, plus those outside that keep to the border.
    std::vector<Blip> Blips() const;

    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> target_;
};

}  // namespace minimap
