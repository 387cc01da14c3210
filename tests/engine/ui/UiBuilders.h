#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

// A screen-space canvas laid out for 1280 x 720.
inline Canvas* MakeCanvas(Scene& scene, const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* o = scene.CreateGameObject(name);
    o->AddComponent<RectTransform>();
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// An element of fixed size whose pivot sits at `anchor` of its parent, moved by `position`.
inline GameObject* MakeElement(Scene& scene, const std::string& name, GameObject& parent, Vector2 anchor,
                               Vector2 position, Vector2 size) {
    GameObject* o = scene.CreateGameObject(name, &parent.transform());
    o->AddComponent<RectTransform>()->Place(anchor, position, size);
    return o;
}

// A button with its image, as menus build them.
inline Button* MakeButton(Scene& scene, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                          Vector2 size) {
    GameObject* o = MakeElement(scene, name, parent, anchor, position, size);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(o->GetComponent<Image>());
    return b;
}

}  // namespace uitest
