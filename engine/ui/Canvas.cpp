/*
 * Maps canvas units to pixels and keeps the list of live canvases. OnEnable and OnDisable maintain
 * a shared list, from which ActiveCanvases hands out a filtered copy sorted by creation.
 * ScaleFactor feeds the current screen size to ScaleFactorFor, and CanvasRect divides the screen
 * by that factor to get its size in units.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

std::vector<Ref<Canvas>>& active() {
    // Allocated once and not deleted, so a canvas disabled during static destruction still finds
    // the list.
    static auto* list = new std::vector<Ref<Canvas>>();
    return *list;
}

}  // namespace

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (!isScreenSpace()) return 1;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Written as !(x > 0) so that NaN is caught along with zero and negatives; the logarithms
    // below need positive ratios.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || screenWidth <= 0 || screenHeight <= 0) return 1;
    // Blend in log space, so that halving one side and doubling the other cancel out.
    float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // With reference 1280x720 and blend 0.5, a 640x1440 screen gives logs -1 and 1, so the scale
    // is 1; 2560x720 gives 1 and 0, so it is 2^0.5, about 1.41.
    float blend = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
    return std::exp2(blend);
}

float Canvas::ScaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

Rect Canvas::CanvasRect() const {
    if (isScreenSpace()) {
        float k = ScaleFactor();
        return {0, 0, static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
    }
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    Vector2 size = rt ? rt->sizeDelta : Vector2{100, 100};
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    // Puts the pivot at the origin: size 100x100 with pivot 0.5, 0.5 gives -50, -50, 100, 100.
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

bool Canvas::isRootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas() == this; }

Canvas* Canvas::rootCanvas() {
    // Each enabled canvas found further up replaces the last, so the top-most wins. When none is
    // enabled, the canvas counts as its own root.
    Canvas* root = enabled() ? this : nullptr;
    for (Transform* t = transform().parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root ? root : this;
}

void Canvas::OnEnable() { active().emplace_back(this); }

void Canvas::OnDisable() {
    // Also sweeps out references whose canvas is gone.
    std::erase_if(active(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (const auto& r : active())
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Re-enabling a canvas appends it at the end of the list, so list order is not creation order
    // and the ids have to restore it.
    auto created = [](const Canvas* a, const Canvas* b) { return a->instanceId() < b->instanceId(); };
    std::sort(out.begin(), out.end(), created);
    return out;
}

}  // namespace engine
