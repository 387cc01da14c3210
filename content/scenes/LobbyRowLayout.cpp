/*
 * Stacks the active children of its object in one column every frame, counting rows apart from
 * child indexes so hidden children leave no gap.
 */
#include "content/scenes/LobbyRowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

void LobbyRowLayout::LateUpdate() {
    engine::Transform& list = transform();
    int row = 0;
    for (int i = 0; i < list.childCount(); ++i) {
        engine::GameObject& child = list.GetChild(i)->gameObject();
        if (!child.activeSelf()) continue;
        if (auto* rect = child.GetComponent<engine::RectTransform>()) {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1};
            // With rowHeight at 72, rows 0, 1 and 2 land at y 0, -72 and -144.
            rect->anchoredPosition = {0, -rowHeight * static_cast<float>(row)};
        }
        ++row;
    }
}

}  // namespace content
