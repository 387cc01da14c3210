/*
 * Builds interface objects in code, each call creating an object, placing its rectangle and
 * returning the object or its main component. Labels, panels and buttons all go through Element,
 * so anchoring and the UI layer are handled there. The scene is reached through the parent, so a
 * parent must already belong to one, and the pointers returned are not for the caller to delete.
 */
#include "content/ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

engine::GameObject* Canvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject* o = scene.CreateGameObject(name);
    // Element and Fill set the same layer on every object they make; a child does not rely on its
    // parent for it.
    o->layer = 5;  // "UI"
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<engine::RectTransform>();
    return o;
}

engine::GameObject* Element(engine::Transform& parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* o = parent.gameObject().scene().CreateGameObject(name, &parent);
    o->layer = 5;
    o->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
    return o;
}

engine::GameObject* Fill(engine::Transform& parent, const std::string& name, float margin) {
    engine::GameObject* o = parent.gameObject().scene().CreateGameObject(name, &parent);
    o->layer = 5;
    // One margin serves all four sides: with 10, a 200 x 100 parent gets a 180 x 80 child.
    o->AddComponent<engine::RectTransform>()->Stretch(margin, margin, margin, margin);
    return o;
}

engine::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Color color, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    auto* t = Element(parent, name, anchor, position, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

engine::Image* Panel(engine::Transform& parent, const std::string& name, engine::Color color, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size) {
    auto* image = Element(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Button* ButtonWithLabel(engine::Transform& parent, const std::string& name, const std::string& caption,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    // Background and button share one object, while the caption is a child with its own rectangle.
    engine::GameObject* o = Element(parent, name, anchor, position, size);
    auto* back = o->AddComponent<engine::Image>();
    back->color = engine::Color(0.12f, 0.12f, 0.14f, 0.85f);
    auto* button = o->AddComponent<engine::Button>();
    // The background has to exist before this line, as it is the graphic the button tints.
    button->targetGraphic = engine::Ref<engine::Graphic>(back);  // shows hover and press
    // The caption has the button's full size and sits at its centre, so a 200 x 60 button gets a
    // 200 x 60 label exactly over it.
    Label(o->transform(), "Text", caption, 26, engine::Color::white(), kCentre, {0, 0}, size);
    return button;
}

}  // namespace content::ui
