/*
 * Walks the children in sibling order with a running y that goes down from the parent's top edge;
 * skipped children leave no gap.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    float y = -padding;
    Transform& parent = transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject& child = parent.GetChild(i)->gameObject();
        auto* rect = child.GetComponent<RectTransform>();
        if (!rect || !child.activeSelf() || child.isPendingDestroy()) continue;
        // anchored to the top edge, pivot on its own top edge
        rect->anchorMin.y = rect->anchorMax.y = 1;
        rect->pivot.y = 1;
        rect->anchoredPosition.y = y;
        // With padding 10, spacing 5 and a first height of 20, the rows start at -10 and -35.
        y -= rect->sizeDelta.y + spacing;
    }
}

}  // namespace engine
