/*
 * Turns JSON descriptions of screens into game objects with layout, widgets and components. Build
 * and BuildOnto each use one Construction, which walks the element tree and creates objects at
 * once, but queues whatever may refer to elements not built yet; Finish then runs that queue. For
 * one element, Onto checks the keys, lays out the rectangle, adds the widget, builds the children
 * and then attaches components, bindings and focus. Mistakes found in the data are collected with
 * the element's path, logged and returned, while the rest of the tree is still built. Operations
 * are checked against UiRegistry during the build, but their target is looked up when the event
 * fires.
 */
#include "content/ui/InterfaceBuilder.h"

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "content/ui/UiBuilder.h"
#include "content/ui/UiRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content::ui {

namespace {

using json = nlohmann::json;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Given to the objects created here, the inner parts of widgets included, and to the object that
// BuildOnto receives.
constexpr int kUiLayer = 5;
// The default looks: dark widgets with white captions, light fields with dark text.
const Color kWidgetBack{0.12f, 0.13f, 0.16f, 0.92f};
const Color kFieldBack{0.92f, 0.92f, 0.92f, 1};
const Color kFieldInk{0.12f, 0.12f, 0.14f, 1};

// Together with typeKeys this decides which keys are reported as unknown. A new key has to be
// added to one of the two sets as well as read by the code, or its use is reported as an error
// even though it works.
const std::set<std::string>& commonKeys() {
    static const std::set<std::string> k = {"type",  "name",       "anchor",    "pos",  "size",  "pivot", "stretch",
                                            "active", "children", "component", "components", "bind", "focus", "scale"};
    return k;
}

// The keys each type of element takes besides the common ones.
const std::set<std::string>* typeKeys(const std::string& type) {
    // "group" has an empty set on purpose: it is a known type without keys of its own, which
    // differs from a type that is not in the table.
    static const std::map<std::string, std::set<std::string>> k = {
        {"group", {}},
        {"canvas", {"sortingOrder"}},
        {"panel", {"color", "raycast"}},
        {"image", {"sprite", "color", "preserveAspect", "fill", "raycast"}},
        {"text", {"text", "fontSize", "color", "align", "bold", "italic", "richText", "lineSpacing", "raycast"}},
        {"button", {"color", "sprite", "caption", "captionSize", "captionColor", "onClick", "arg", "interactable"}},
        {"toggle", {"color", "isOn", "caption", "captionSize", "captionColor", "onChanged", "arg", "interactable"}},
        {"dropdown", {"color", "options", "fontSize", "textColor", "visibleRows", "itemHeight", "onChanged", "arg",
                      "interactable"}},
        {"input", {"color", "text", "placeholder", "fontSize", "textColor", "characterLimit", "onEndEdit", "arg",
                   "interactable"}},
        {"list", {"direction", "spacing", "columns", "cell", "padding", "repeat", "item"}},
    };
    auto it = k.find(type);
    // Null tells Onto that the type is unknown. The pointer stays valid after the return because
    // the map is static.
    return it == k.end() ? nullptr : &it->second;
}

// An empty result lets layout report the name and fall back to the centre.
std::optional<Vector2> namedAnchor(const std::string& name) {
    static const std::map<std::string, Vector2> a = {
        {"top-left", kTopLeft}, {"top", kTop},       {"top-right", kTopRight},       {"left", kLeft},
        {"center", kCentre},    {"right", kRight},   {"bottom-left", kBottomLeft},   {"bottom", kBottom},
        {"bottom-right", kBottomRight}};
    auto it = a.find(name);
    if (it == a.end()) return std::nullopt;
    return it->second;
}

// The same nine words as for anchors, but here they place the text inside its own rectangle:
// "left" means the middle of the left side, "top-left" the upper corner.
std::optional<engine::TextAnchor> namedAlignment(const std::string& name) {
    using A = engine::TextAnchor;
    static const std::map<std::string, A> a = {
        {"top-left", A::UpperLeft}, {"top", A::UpperCenter},       {"top-right", A::UpperRight},
        {"left", A::MiddleLeft},    {"center", A::MiddleCenter},   {"right", A::MiddleRight},
        {"bottom-left", A::LowerLeft}, {"bottom", A::LowerCenter}, {"bottom-right", A::LowerRight}};
    auto it = a.find(name);
    if (it == a.end()) return std::nullopt;
    return it->second;
}

// An unknown name gives an empty result, and image() then reports it and leaves the fill method as
// it was.
std::optional<engine::FillMethod> namedFill(const std::string& name) {
    using F = engine::FillMethod;
    static const std::map<std::string, F> f = {{"horizontal", F::Horizontal}, {"vertical", F::Vertical},
                                               {"radial90", F::Radial90},     {"radial180", F::Radial180},
                                               {"radial360", F::Radial360}};
    auto it = f.find(name);
    if (it == f.end()) return std::nullopt;
    return it->second;
}

// Puts the number of a repeated item into every text of its data: "{n}" counts from 1, "{i}"
// from 0; a text that is only the placeholder becomes the number itself.
json numbered(const json& item, int index) {
    // A text that is nothing but the placeholder turns into a JSON number, so in the third copy
    // (index 2) "arg": "{n}" passes the number 3, not the text "3".
    if (item.is_string()) {
        const std::string& s = item.get_ref<const std::string&>();
        if (s == "{n}") return index + 1;
        if (s == "{i}") return index;
        // In longer texts the number is written into the string: with index 2, "Car {n}, slot {i}"
        // becomes "Car 3, slot 2".
        std::string out = s;
        for (auto [key, value] : {std::pair{"{n}", index + 1}, std::pair{"{i}", index}}) {
            std::string k = key;
            // The search goes on from the place just replaced. The digits put there contain no
            // brace, so they cannot match again and the loop ends.
            for (size_t at = out.find(k); at != std::string::npos; at = out.find(k, at))
                out.replace(at, k.size(), std::to_string(value));
        }
        return out;
    }
    if (item.is_array()) {
        json out = json::array();
        for (const auto& e : item) out.push_back(numbered(e, index));
        return out;
    }
    // Values are numbered at any depth, keys are kept as they are.
    if (item.is_object()) {
        json out = json::object();
        for (const auto& [k, v] : item.items()) out[k] = numbered(v, index);
        return out;
    }
    // Numbers, booleans and null hold no text and pass through unchanged.
    return item;
}

// One build: objects first, then what needs the whole tree (references, bindings, listeners).
class Construction {
public:
    // The source is put in front of error messages, usually a file name; with an empty one the
    // message starts with the element's path.
    explicit Construction(std::string source) : source_(std::move(source)) {}

    // Filled both while the tree is built and during Finish, so it is complete only after Finish
    // has run.
    std::vector<std::string> errors;

    // Creates the object first and lets Onto fill it, so an entry that is no JSON object still has
    // a path to be reported under. Without a name the element is called after its type, for
    // example "panel", and "@panel" can then find it.
    GameObject* Child(const json& e, engine::Transform* parent, const std::string& parentPath) {
        std::string name = e.is_object() && e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>()
                                                                                        : typeName(e);
        // With the parent path "Garage" and the name "Buy" this gives "Garage/Buy". The path
        // serves messages only; elements are found by their names.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        engine::Scene& scene = engine::Engine::get().scene();
        GameObject* o = scene.CreateGameObject(name, parent);
        o->layer = kUiLayer;
        Onto(e, *o, path);
        return o;
    }

    // Fills an object that already exists, which lets Child and BuildOnto share it. The order of
    // the steps counts: the list needs its children to place them, and components and bindings
    // come after the widget parts they may belong to.
    void Onto(const json& e, GameObject& o, const std::string& path) {
        if (!e.is_object()) {
            error(path, "an element is an object");
            return;
        }
        std::string type = typeName(e);
        const std::set<std::string>* keys = typeKeys(type);
        // After an unknown type the object stays in the tree, but gets no rectangle, children or
        // components from the data.
        if (!keys) {
            error(path, "unknown element type \"" + type + "\"");
            return;
        }
        // An unknown key is reported and otherwise ignored; the element is still built from its
        // other keys.
        for (const auto& [key, value] : e.items())
            if (!commonKeys().count(key) && !keys->count(key)) error(path, "unknown key \"" + key + "\" for a " + type);
        // Child has given this name already. The line matters for BuildOnto, whose object comes
        // with a name of its own.
        if (e.contains("name") && e["name"].is_string()) o.name = e["name"].get<std::string>();

        // An object handed to BuildOnto may already have a rectangle, which is then used again
        // instead of adding a second one.
        auto* rect = o.GetComponent<engine::RectTransform>();
        if (!rect) rect = o.AddComponent<engine::RectTransform>();
        layout(e, *rect, path);
        // Groups and lists have no branch here: a group is nothing but its rectangle, and a list
        // is handled below once its children exist.
        if (type == "canvas") canvas(e, o);
        else if (type == "panel") panel(e, o, path);
        else if (type == "image") image(e, o, path);
        else if (type == "text") label(e, o, path);
        else if (type == "button") button(e, o, path);
        else if (type == "toggle") toggle(e, o, path);
        else if (type == "dropdown") dropdown(e, o, path);
        else if (type == "input") input(e, o, path);

        // A child is finished with its own children and components before the next sibling starts,
        // and before this element gets its components.
        if (e.contains("children")) {
            if (!e["children"].is_array()) error(path, "\"children\" is a list");
            else
                for (const auto& c : e["children"]) Child(c, &o.transform(), path);
        }
        // Runs after the children so that those written out in the data come first and the
        // repeated copies follow them.
        if (type == "list") list(e, o, path);
        components(e, o, path);
        binds(e, o, path);
        focus(e, o, path);
        // Switched off last, after the element's parts are attached. Steps it has put in the queue
        // still run, as Finish does not ask whether an element is active.
        if (e.contains("active") && e["active"].is_boolean() && !e["active"].get<bool>()) o.SetActive(false);
    }

    // References, bindings and listeners, once every element exists.
    void Finish() {
        // The queue is moved out first, so a step that queued another would not change the vector
        // being walked; the new one would wait for a further Finish. Steps run in the order they
        // were queued: a child's "bind" into its parent's component therefore comes before that
        // component's own "fields".
        auto work = std::move(later_);
        later_.clear();
        for (auto& step : work) step();
    }

private:
    // A missing type, or one that is not a text, counts as "group", so {"children": [...]} is a
    // plain container.
    static std::string typeName(const json& e) {
        if (e.is_object() && e.contains("type") && e["type"].is_string()) return e["type"].get<std::string>();
        return "group";
    }

    // Gives messages such as "garage.json: Garage/Buy: unknown alignment".
    void error(const std::string& path, const std::string& message) {
        errors.push_back((source_.empty() ? "" : source_ + ": ") + path + ": " + message);
    }

    // The result is empty both for a missing key and for a malformed value, but only the second is
    // reported. Callers can thus use value_or for their default in both cases.
    std::optional<Vector2> vec2(const json& e, const char* key, const std::string& path) {
        if (!e.contains(key)) return std::nullopt;
        const json& v = e[key];
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            return Vector2{v[0].get<float>(), v[1].get<float>()};
        error(path, std::string("\"") + key + "\" is [x, y]");
        return std::nullopt;
    }

    // A missing key is normal and gives the fallback silently; a value that is not a text or
    // cannot be parsed is reported and gives the fallback too.
    Color color(const json& e, const char* key, Color fallback, const std::string& path) {
        if (!e.contains(key)) return fallback;
        if (e[key].is_string())
            if (auto c = engine::RichText::ParseColor(e[key].get<std::string>())) return *c;
        error(path, std::string("\"") + key + "\" is a colour (\"#RRGGBB\", \"#RRGGBBAA\" or a name)");
        return fallback;
    }

    // The type asked for decides the conversion: number<int> turns 2.7 into 2, number<float> keeps
    // it.
    template <class T>
    T number(const json& e, const char* key, T fallback, const std::string& path) {
        if (!e.contains(key)) return fallback;
        if (e[key].is_number()) return e[key].get<T>();
        error(path, std::string("\"") + key + "\" is a number");
        return fallback;
    }

    // Only JSON booleans count; 1 or "true" is reported and the fallback is used.
    bool flag(const json& e, const char* key, bool fallback, const std::string& path) {
        if (!e.contains(key)) return fallback;
        if (e[key].is_boolean()) return e[key].get<bool>();
        error(path, std::string("\"") + key + "\" is true or false");
        return fallback;
    }

    // Accepts whole numbers as well, because numbered() turns a lone "{n}" into a number before it
    // gets here.
    std::string text(const json& e, const char* key, const std::string& fallback, const std::string& path) {
        if (!e.contains(key)) return fallback;
        if (e[key].is_string()) return e[key].get<std::string>();
        if (e[key].is_number_integer()) return std::to_string(e[key].get<long long>());  // a numbered row's "{n}"
        error(path, std::string("\"") + key + "\" is a text");
        return fallback;
    }

    // Anchors: a named point or [x, y] with "pos" and "size"; "stretch" (or "anchor": "stretch")
    // fills the parent less margins. Without anchor and size the element fills its parent.
    void layout(const json& e, engine::RectTransform& rect, const std::string& path) {
        // An element with neither anchor nor size fills its parent. {"size": [200, 60]} alone is
        // therefore placed at the centre, while {"pos": [10, 0]} alone is stretched and its "pos"
        // is not read.
        bool stretch = e.contains("stretch") || (e.contains("anchor") && e["anchor"] == "stretch") ||
                       (!e.contains("anchor") && !e.contains("size"));
        if (stretch) {
            // In the order left, bottom, right, top; they stay 0 when "anchor": "stretch" stands
            // without a "stretch" key.
            float m[4] = {0, 0, 0, 0};
            if (e.contains("stretch")) {
                const json& s = e["stretch"];
                if (s.is_number()) {
                    // One number is the margin on all four sides.
                    for (float& x : m) x = s.get<float>();
                } else if (s.is_array() && s.size() == 4) {
                    // An entry that is not a number counts as a margin of 0.
                    for (size_t i = 0; i < 4; ++i) m[i] = s[i].is_number() ? s[i].get<float>() : 0;
                } else {
                    error(path, "\"stretch\" is a margin or [left, bottom, right, top]");
                }
            }
            rect.Stretch(m[0], m[1], m[2], m[3]);
            // A stretched element is finished here: "pos", "size", "pivot" and "scale" apply to
            // placed elements only.
            return;
        }
        // Stays the centre if the anchor below is unknown or malformed, so the element is still
        // placed.
        Vector2 anchor = kCentre;
        if (e.contains("anchor")) {
            if (e["anchor"].is_string()) {
                if (auto a = namedAnchor(e["anchor"].get<std::string>())) anchor = *a;
                else error(path, "unknown anchor \"" + e["anchor"].get<std::string>() + "\"");
            } else if (auto a = vec2(e, "anchor", path)) {
                anchor = *a;
            }
        }
        // Without "pos" and "size" the element sits on its anchor and measures 100 by 100. The
        // pivot is written after Place, so a value from the data has the last word.
        rect.Place(anchor, vec2(e, "pos", path).value_or(Vector2{0, 0}), vec2(e, "size", path).value_or(Vector2{100, 100}));
        if (auto p = vec2(e, "pivot", path)) rect.pivot = *p;
        if (auto s = vec2(e, "scale", path)) rect.transform().setLocalScale({s->x, s->y, 1});
    }

    // No path is passed in, so a wrong "sortingOrder" is reported under the object's name.
    void canvas(const json& e, GameObject& o) {
        auto* c = o.AddComponent<engine::Canvas>();
        c->sortingOrder = number<int>(e, "sortingOrder", 0, o.name);
    }

    // The picture beneath panels, images and widgets; it is returned so that the caller can set
    // what is special to its type. Which types may have a "sprite" is decided by typeKeys: image
    // and button.
    engine::Image* backdrop(const json& e, GameObject& o, Color fallback, const std::string& path) {
        auto* image = o.AddComponent<engine::Image>();
        image->color = color(e, "color", fallback, path);
        if (e.contains("sprite")) sprite(*image, e, path);
        return image;
    }

    // A picture that is not found is reported, and the image stays without a sprite.
    void sprite(engine::Image& image, const json& e, const std::string& path) {
        std::string name = text(e, "sprite", "", path);
        image.sprite = engine::Resources::Load<engine::Sprite>(name);
        if (!image.sprite) error(path, "no picture named \"" + name + "\"");
    }

    // Panels take pointer hits unless the data says otherwise, whereas images and labels take none
    // by default, so a picture laid over a button leaves the clicks to it.
    void panel(const json& e, GameObject& o, const std::string& path) {
        auto* image = backdrop(e, o, Color(0, 0, 0, 0.6f), path);
        image->raycastTarget = flag(e, "raycast", true, path);
    }

    void image(const json& e, GameObject& o, const std::string& path) {
        auto* image = backdrop(e, o, Color::white(), path);
        image->preserveAspect = flag(e, "preserveAspect", false, path);
        image->raycastTarget = flag(e, "raycast", false, path);
        // Without "fill" the image keeps the type it was created with.
        if (!e.contains("fill")) return;
        const json& f = e["fill"];
        if (!f.is_object()) {
            error(path, "\"fill\" is {\"method\", \"origin\", \"amount\", \"clockwise\"}");
            return;
        }
        image->type = engine::ImageType::Filled;
        // An empty "fill" object gives a horizontal fill from origin 0 with amount 1, which shows
        // the whole picture.
        if (auto m = namedFill(text(f, "method", "horizontal", path))) image->fillMethod = *m;
        else error(path, "unknown fill method");
        image->fillOrigin = number<int>(f, "origin", 0, path);
        image->fillClockwise = flag(f, "clockwise", true, path);
        image->setFillAmount(number<float>(f, "amount", 1, path));
    }

    engine::Text* label(const json& e, GameObject& o, const std::string& path) {
        auto* t = o.AddComponent<engine::Text>();
        t->text = text(e, "text", "", path);
        t->fontSize = number<int>(e, "fontSize", 24, path);
        t->color = color(e, "color", Color::white(), path);
        t->alignment = engine::TextAnchor::MiddleCenter;
        if (e.contains("align")) {
            // With an unknown name the centre alignment set above remains.
            if (auto a = namedAlignment(text(e, "align", "", path))) t->alignment = *a;
            else error(path, "unknown alignment");
        }
        bool bold = flag(e, "bold", false, path), italic = flag(e, "italic", false, path);
        // The case of both flags is tested first; if bold came first, a bold italic text would
        // lose its italics.
        t->fontStyle = bold && italic ? engine::FontStyle::BoldAndItalic
                       : bold         ? engine::FontStyle::Bold
                       : italic       ? engine::FontStyle::Italic
                                      : engine::FontStyle::Normal;
        t->supportRichText = flag(e, "richText", true, path);
        t->lineSpacing = number<float>(e, "lineSpacing", 1, path);
        t->raycastTarget = flag(e, "raycast", false, path);
        return t;
    }

    // A text child filling the element less side margins (captions, a field's text).
    static engine::Text* childText(GameObject& o, const char* name, float left, float right, int fontSize, Color ink,
                                   engine::TextAnchor align) {
        // Static, since it reads no JSON and so has nothing to report; callers pass in values
        // already checked.
        GameObject* c = engine::Engine::get().scene().CreateGameObject(name, &o.transform());
        c->layer = kUiLayer;
        // No margin at top and bottom: the text spans the full height and the alignment alone
        // decides where it sits.
        c->AddComponent<engine::RectTransform>()->Stretch(left, 0, right, 0);
        auto* t = c->AddComponent<engine::Text>();
        t->fontSize = fontSize;
        t->color = ink;
        t->alignment = align;
        // The pointer has to reach the widget's backdrop, not the text that lies over it.
        t->raycastTarget = false;
        return t;
    }

    // A caption child filling the widget, as buttons and toggles carry.
    engine::Text* caption(const json& e, GameObject& o, const std::string& key, engine::TextAnchor align,
                          const std::string& path) {
        // The child is named "Text" whatever key holds the words, and keeps 8 units free on the
        // left and right.
        auto* t = childText(o, "Text", 8, 8, number<int>(e, "captionSize", 26, path),
                            color(e, "captionColor", Color::white(), path), align);
        t->text = text(e, key.c_str(), "", path);
        t->fontStyle = engine::FontStyle::Bold;
        return t;
    }

    // A widget on its backdrop, which shows its hover, press and disabled looks.
    template <class W>
    W* widget(const json& e, GameObject& o, Color back, const std::string& path) {
        // The backdrop is made first because the widget needs it as its target graphic. Buttons,
        // toggles, dropdowns and input fields start this way and differ in what they add
        // afterwards.
        auto* image = backdrop(e, o, back, path);
        auto* w = o.AddComponent<W>();
        w->targetGraphic = engine::Ref<engine::Graphic>(image);
        w->interactable = flag(e, "interactable", true, path);
        return w;
    }

    void button(const json& e, GameObject& o, const std::string& path) {
        auto* b = widget<engine::Button>(e, o, kWidgetBack, path);
        if (e.contains("caption")) caption(e, o, "caption", engine::TextAnchor::MiddleCenter, path);
        // A click carries no value of its own, so the operation gets "arg" or, without one, null.
        if (e.contains("onClick")) listen(o, path, e["onClick"], e.value("arg", json()), [b](auto fn) {
            // The handler keeps its own copy of fn, as the parameter is gone once the subscription
            // is made.
            b->onClick.Subscribe([fn] { fn(nullptr); });
        });
    }

    void toggle(const json& e, GameObject& o, const std::string& path) {
        auto* t = widget<engine::Toggle>(e, o, kWidgetBack, path);
        GameObject* box = engine::Engine::get().scene().CreateGameObject("Box", &o.transform());
        box->layer = kUiLayer;
        // Box and mark have fixed sizes: the box is 34 by 34, and the mark inside leaves 6 units
        // on each side, which makes it 22 by 22.
        box->AddComponent<engine::RectTransform>()->Place(kLeft, {10, 0}, {34, 34});
        box->AddComponent<engine::Image>()->color = Color(0.9f, 0.9f, 0.9f, 1);
        GameObject* mark = engine::Engine::get().scene().CreateGameObject("Checkmark", &box->transform());
        mark->layer = kUiLayer;
        mark->AddComponent<engine::RectTransform>()->Stretch(6, 6, 6, 6);
        auto* check = mark->AddComponent<engine::Image>();
        check->color = Color(1.0f, 0.78f, 0.2f, 1);
        check->raycastTarget = false;
        // Only the mark is tied to the state, so the box stays visible when the toggle is off.
        t->graphic = engine::Ref<engine::Graphic>(check);
        // Set after the graphic so that the mark can follow the starting state, and without
        // notifying, because no player has changed anything yet.
        t->SetIsOnWithoutNotify(flag(e, "isOn", true, path));
        if (e.contains("caption")) {
            auto* label = caption(e, o, "caption", engine::TextAnchor::MiddleLeft, path);
            // Replaces the margins caption() has set, to leave room for the box: its offset of 10,
            // its width of 34 and a gap of 12 make 56.
            label->rectTransform()->Stretch(56, 0, 8, 0);
        }
        // The operation gets the new state, true or false, unless "arg" sets a fixed value.
        if (e.contains("onChanged")) listen(o, path, e["onChanged"], e.value("arg", json()), [t](auto fn) {
            t->onValueChanged.Subscribe([fn](bool on) { fn(on); });
        });
    }

    void dropdown(const json& e, GameObject& o, const std::string& path) {
        auto* d = widget<engine::Dropdown>(e, o, kFieldBack, path);
        d->visibleRows = number<int>(e, "visibleRows", 0, path);
        d->itemHeight = number<float>(e, "itemHeight", 0, path);
        d->captionText = engine::Ref<engine::Text>(childText(o, "Label", 12, 12, number<int>(e, "fontSize", 22, path),
                                                             color(e, "textColor", kFieldInk, path),
                                                             engine::TextAnchor::MiddleLeft));
        if (e.contains("options")) {
            std::vector<std::string> options;
            // An entry that is not a text is reported and left out, and those after it move up: of
            // ["A", 5, "C"], "C" gets index 1.
            for (const auto& opt : e["options"])
                if (opt.is_string()) options.push_back(opt.get<std::string>());
                else error(path, "\"options\" is a list of texts");
            d->AddOptions(options);
        }
        // Passes the index of the chosen option, not its text; a fixed "arg" takes its place.
        if (e.contains("onChanged")) listen(o, path, e["onChanged"], e.value("arg", json()), [d](auto fn) {
            d->onValueChanged.Subscribe([fn](int index) { fn(index); });
        });
    }

    void input(const json& e, GameObject& o, const std::string& path) {
        auto* field = widget<engine::InputField>(e, o, kFieldBack, path);
        field->setCharacterLimit(number<int>(e, "characterLimit", 0, path));
        // Placeholder and typed text share font size, margins and alignment, so the one appears
        // exactly where the other stood.
        auto textChild = [&](const char* name, const std::string& value, Color ink) {
            auto* t = childText(o, name, 12, 12, number<int>(e, "fontSize", 24, path), ink, engine::TextAnchor::MiddleLeft);
            t->text = value;
            return t;
        };
        Color ink = color(e, "textColor", kFieldInk, path);
        // The placeholder uses the text's own colour at 45 percent opacity, so it follows a
        // "textColor" from the data.
        auto* placeholder = textChild("Placeholder", text(e, "placeholder", "", path), Color(ink.r, ink.g, ink.b, 0.45f));
        field->placeholder = engine::Ref<engine::Graphic>(placeholder);
        field->textComponent = engine::Ref<engine::Text>(textChild("Text", "", ink));
        // The starting text goes in through the field, after both children are linked, so that the
        // field knows its content; it raises no event.
        field->SetTextWithoutNotify(text(e, "text", "", path));
        // The operation gets the entered text unless "arg" is given.
        if (e.contains("onEndEdit")) listen(o, path, e["onEndEdit"], e.value("arg", json()), [field](auto fn) {
            field->onEndEdit.Subscribe([fn](const std::string& s) { fn(s); });
        });
    }

    // Rows, columns or a grid: children placed one after another from the top-left corner,
    // each its own "size" or the list's "cell"; "repeat" adds that many copies of "item".
    void list(const json& e, GameObject& o, const std::string& path) {
        if (e.contains("repeat")) {
            // Zero or less adds no copies. In a list within a repeated item the outer copy is
            // numbered first and at any depth, so an inner "{n}" already holds the outer number
            // when the inner list repeats.
            int n = number<int>(e, "repeat", 0, path);
            if (!e.contains("item")) error(path, "\"repeat\" needs an \"item\"");
            else
                for (int i = 0; i < n; ++i) Child(numbered(e["item"], i), &o.transform(), path);
        }
        // An unknown direction is reported and then takes the grid branch below with one column,
        // so the children end up one under another.
        std::string direction = text(e, "direction", "vertical", path);
        if (direction != "vertical" && direction != "horizontal" && direction != "grid")
            error(path, "\"direction\" is vertical, horizontal or grid");
        Vector2 cell = vec2(e, "cell", path).value_or(Vector2{200, 60});
        Vector2 spacing{0, 0};
        // A single number is the gap both ways; [x, y] sets them apart.
        if (e.contains("spacing") && e["spacing"].is_number()) spacing = {e["spacing"].get<float>(), e["spacing"].get<float>()};
        else if (auto s = vec2(e, "spacing", path)) spacing = *s;
        float padding = number<float>(e, "padding", 0, path);
        int columns = direction == "grid" ? std::max(1, number<int>(e, "columns", 1, path)) : 1;

        float x = padding, y = padding, rowHeight = 0;
        int column = 0;
        for (engine::Transform* child : o.transform().children()) {
            // A child without a rectangle takes up no place. An inactive one is not skipped and
            // keeps its slot.
            auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
            if (!rect) continue;
            Vector2 size = rect->sizeDelta;
            // For a child stretched on either axis sizeDelta holds margins, not a size, so it gets
            // the cell instead. A child with neither "anchor" nor "size" is such a case and
            // becomes 200 by 60 if the list names no cell.
            if (rect->anchorMin.x != rect->anchorMax.x || rect->anchorMin.y != rect->anchorMax.y) size = cell;
            // Here y counts downwards, hence the minus sign. In a vertical list with padding 10,
            // height 60 and spacing 5 the children land at -10, -75 and -140. Their own anchor and
            // "pos" are replaced.
            rect->Place(kTopLeft, {x, -y}, size);
            if (direction == "horizontal") {
                x += size.x + spacing.x;
            } else if (direction == "vertical") {
                y += size.y + spacing.y;
            } else {
                // A grid row is as high as its tallest child: with heights 60 and 80, spacing 10
                // and no padding, the next row starts 90 down.
                rowHeight = std::max(rowHeight, size.y);
                if (++column < columns) {
                    x += size.x + spacing.x;
                } else {
                    column = 0;
                    x = padding;
                    y += rowHeight + spacing.y;
                    rowHeight = 0;
                }
            }
        }
    }

    // "Kind.Method" or {"call": "Kind.Method", "arg": value} (a list of them is listened to one
    // by one).
    bool operation(const json& spec, const json& fallbackArg, const std::string& path, std::string& kind,
                   std::string& method, json& arg, bool& hasArg) {
        // Splits one entry into kind, method and argument and checks both names during the build,
        // so a misspelling shows up with the element's path and not at the first click. On false
        // the caller subscribes nothing.
        std::string call;
        // The widget's "arg" is the default for its operations; null means there is none, and the
        // event's own value is passed instead.
        hasArg = !fallbackArg.is_null();
        arg = fallbackArg;
        if (spec.is_string()) {
            call = spec.get<std::string>();
        } else if (spec.is_object() && spec.contains("call") && spec["call"].is_string()) {
            call = spec["call"].get<std::string>();
            for (const auto& [k, v] : spec.items())
                if (k != "call" && k != "arg") error(path, "unknown key \"" + k + "\" of an operation");
            // The operation's own "arg" wins over the widget's. Even an explicit null counts as
            // given here and keeps the event's value out.
            if (spec.contains("arg")) {
                arg = spec["arg"];
                hasArg = true;
            }
        } else {
            error(path, "an operation is \"Kind.Method\" or {\"call\": \"Kind.Method\", \"arg\": ...}");
            return false;
        }
        // The first dot separates the names: "MainMenuManager.showMenu" gives the kind
        // "MainMenuManager" and the method "showMenu".
        size_t dot = call.find('.');
        if (dot == std::string::npos) {
            error(path, "operation \"" + call + "\" is not \"Kind.Method\"");
            return false;
        }
        kind = call.substr(0, dot);
        method = call.substr(dot + 1);
        const UiRegistry::KindInfo* info = UiRegistry::Find(kind);
        if (!info) {
            error(path, "unknown kind \"" + kind + "\" in \"" + call + "\"");
            return false;
        }
        if (!info->operations.count(method)) {
            error(path, kind + " has no operation \"" + method + "\"");
            return false;
        }
        return true;
    }

    // Subscribes an operation (or a list of them, called in order) to a widget's or a
    // component's event. The target is looked for when the event happens: the kind's component
    // on the element or above it, else the scene's, so a screen may call a controller created
    // after it.
    template <class Subscribe>
    void listen(GameObject& o, const std::string& path, const json& spec, const json& fallbackArg, Subscribe subscribe) {
        // Each entry is subscribed on its own with the same fallback argument, so a faulty one is
        // reported without stopping the others.
        if (spec.is_array()) {
            for (const json& each : spec) listen(o, path, each, fallbackArg, subscribe);
            return;
        }
        std::string kind, method;
        json arg;
        bool hasArg = false;
        if (!operation(spec, fallbackArg, path, kind, method, arg, hasArg)) return;
        // The element may be gone by the time the event comes, so it is held through a Ref and
        // checked then.
        engine::Ref<GameObject> from(&o);
        // Everything is captured by value and "this" is left out, because the handler outlives the
        // Construction. Errors found here therefore go to the log and not into the errors list.
        subscribe([from, kind, method, arg, hasArg, path](const json& value) {
            GameObject* source = from.get();
            const UiRegistry::KindInfo* info = UiRegistry::Find(kind);
            if (!source || !info) return;
            auto op = info->operations.find(method);
            engine::Component* target = info->near(*source);
            if (!target || op == info->operations.end()) {
                engine::Debug::LogError(path + ": no " + kind + " for its operation " + method);
                return;
            }
            // Without "arg" a toggle passes true or false; with "arg": 3 it passes 3 in both
            // states.
            op->second(*target, hasArg ? arg : value);
        });
    }

    void components(const json& e, GameObject& o, const std::string& path) {
        // The short form "component": "BackButton" is turned into {"type": "BackButton"} and added
        // ahead of the "components" list.
        if (e.contains("component")) {
            if (e["component"].is_string()) component(json{{"type", e["component"]}}, o, path);
            else error(path, "\"component\" is a kind's name");
        }
        if (!e.contains("components")) return;
        if (!e["components"].is_array()) {
            error(path, "\"components\" is a list");
            return;
        }
        // A list may mix bare names with full objects; a name is wrapped the same way.
        for (const auto& c : e["components"]) component(c.is_string() ? json{{"type", c}} : c, o, path);
    }

    void component(const json& c, GameObject& o, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            error(path, "a component is {\"type\": kind, \"fields\": {...}, \"events\": {...}}");
            return;
        }
        std::string kind = c["type"].get<std::string>();
        const UiRegistry::KindInfo* info = UiRegistry::Find(kind);
        // A kind without an add function cannot be created from data and is reported like an
        // unknown one.
        if (!info || !info->add) {
            error(path, "unknown kind \"" + kind + "\"");
            return;
        }
        for (const auto& [k, v] : c.items())
            if (k != "type" && k != "fields" && k != "events" && k != "id" && k != "enabled")
                error(path, "unknown key \"" + k + "\" of a component");
        // The component exists from here on with its default values, and its fields follow in
        // Finish. That lets components refer to one another whatever their order in the data.
        engine::Component* added = info->add(o);
        engine::Ref<engine::Component> ref(added);
        if (c.contains("id")) {
            // References are looked up after the whole tree is built, so if two components share
            // an id, the later one is what every "@id" finds.
            if (c["id"].is_string()) components_[c["id"].get<std::string>()] = ref;
            else error(path, "a component's \"id\" is a text");
        }
        if (!flag(c, "enabled", true, path)) added->setEnabled(false);
        if (c.contains("fields")) {
            for (const auto& [field, value] : c["fields"].items()) {
                auto setter = info->fields.find(field);
                if (setter == info->fields.end()) {
                    error(path, kind + " has no field \"" + field + "\"");
                    continue;
                }
                // The component is checked before use; as long as it exists, so does the object o
                // it sits on.
                later_.push_back([this, ref, &o, setter = setter->second, value, path, kind, field] {
                    if (auto* target = ref.get()) setField(*target, o, setter, value, path, kind + "." + field);
                });
            }
        }
        if (c.contains("events")) {
            for (const auto& [event, spec] : c["events"].items()) {
                auto listen_ = info->events.find(event);
                if (listen_ == info->events.end()) {
                    error(path, kind + " has no event \"" + event + "\"");
                    continue;
                }
                // Events can be attached at once, since their target is looked up when they fire.
                // The empty json() means that an argument can come only from the operation itself.
                listen(o, path, spec, json(), [added, l = listen_->second](auto fn) { l(*added, fn); });
            }
        }
    }

    // A value, "@Name" (a component of this build with that "id", else the nearest element of
    // that name), or a list of "@Name"s (each added to a list field).
    void setField(engine::Component& target, GameObject& from, const UiRegistry::Setter& setter, const json& value,
                  const std::string& path, const std::string& what) {
        // At most one of the two is set; with both null the reference led nowhere.
        struct Found {
            GameObject* element = nullptr;
            engine::Component* component = nullptr;
        };
        // Tells two failures apart: no result means a plain value, while an empty Found means a
        // reference whose target is missing, which has been reported already.
        auto reference = [&](const json& v) -> std::optional<Found> {
            if (!v.is_string()) return std::nullopt;
            const std::string& s = v.get_ref<const std::string&>();
            if (s.empty() || s[0] != '@') return std::nullopt;
            // An id wins over an element of the same name, provided its component still exists.
            if (auto it = components_.find(s.substr(1)); it != components_.end() && it->second)
                return Found{nullptr, it->second.get()};
            GameObject* found = InterfaceBuilder::FindNear(from, std::string_view(s).substr(1));
            if (!found) error(path, what + ": no element named \"" + s.substr(1) + "\"");
            return Found{found, nullptr};
        };
        auto set = [&](const json& v, Found f) {
            std::string problem = setter(target, UiRegistry::Input{v, f.element, f.component});
            if (!problem.empty()) error(path, what + ": " + problem);
        };
        // A missing target ends here too, so the text "@Name" itself is not written into the
        // field.
        if (auto found = reference(value)) {
            if (found->element || found->component) set(value, *found);
            return;
        }
        // A list is taken as references only if each entry starts with "@": ["@A", "@B"] makes two
        // setter calls, ["@A", 3] is passed on whole as one value. An empty list is a plain value
        // as well.
        bool allReferences = value.is_array() && !value.empty();
        for (const auto& v : value)
            if (!v.is_string() || v.get<std::string>().rfind('@', 0) != 0) allReferences = false;
        if (!allReferences) {
            set(value, Found{});
            return;
        }
        // Names not found are skipped after their report, and the others keep their order.
        for (const auto& v : value)
            if (auto found = reference(v); found && (found->element || found->component)) set(v, *found);
    }

    // "bind": "Kind.field" (or a list): this element goes into that field of the nearest
    // component of the kind.
    void binds(const json& e, GameObject& o, const std::string& path) {
        if (!e.contains("bind")) return;
        json list = e["bind"].is_array() ? e["bind"] : json::array({e["bind"]});
        for (const auto& b : list) {
            std::string spec = b.is_string() ? b.get<std::string>() : "";
            size_t dot = spec.find('.');
            // An entry that is no text or has no dot is reported in the same way as an unknown
            // kind.
            const UiRegistry::KindInfo* info = dot == std::string::npos ? nullptr : UiRegistry::Find(spec.substr(0, dot));
            if (!info) {
                error(path, "\"bind\" names \"Kind.field\" of a known kind, not \"" + spec + "\"");
                continue;
            }
            auto setter = info->fields.find(spec.substr(dot + 1));
            if (setter == info->fields.end()) {
                error(path, info->name + " has no field \"" + spec.substr(dot + 1) + "\"");
                continue;
            }
            engine::Ref<GameObject> ref(&o);
            // Queued because the component is often on a parent, and a parent gets its components
            // after its children are built.
            later_.push_back([this, ref, info, setter = setter->second, spec, path] {
                GameObject* element = ref.get();
                engine::Component* target = element ? info->near(*element) : nullptr;
                if (!target) {
                    error(path, "no " + info->name + " to bind " + spec + " to");
                    return;
                }
                // The value is null because the element itself is what goes into the field.
                std::string problem = setter(*target, UiRegistry::Input{nullptr, element});
                if (!problem.empty()) error(path, spec + ": " + problem);
            });
        }
    }

    // "focus": true (every widget below, in order) or ["Name", ...] (these, in this order).
    void focus(const json& e, GameObject& o, const std::string& path) {
        if (!e.contains("focus")) return;
        const json& f = e["focus"];
        if (f.is_boolean()) {
            // The scope's order is left empty here, unlike with a list of names; false adds no
            // scope.
            if (f.get<bool>()) o.AddComponent<engine::FocusScope>();
            return;
        }
        if (!f.is_array()) {
            error(path, "\"focus\" is true or a list of names");
            return;
        }
        auto* scope = o.AddComponent<engine::FocusScope>();
        engine::Ref<engine::FocusScope> ref(scope);
        // The scope is added at once, but its order waits for Finish, when the widgets below and
        // elsewhere exist.
        later_.push_back([this, ref, &o, f, path] {
            engine::FocusScope* s = ref.get();
            if (!s) return;
            for (const auto& name : f) {
                // The search starts in this element's own branch, so a widget of the same name on
                // another screen does not get in first. An element without a Selectable is
                // reported like a missing one.
                GameObject* found = name.is_string() ? InterfaceBuilder::FindNear(o, name.get<std::string>()) : nullptr;
                auto* widget = found ? found->GetComponent<engine::Selectable>() : nullptr;
                if (!widget) error(path, "focus: no widget named " + name.dump());
                else s->order.emplace_back(widget);
            }
        });
    }

    std::string source_;
    // The steps keep a pointer to this Construction, so it must not be copied, moved or destroyed
    // between queuing them and Finish.
    std::vector<std::function<void()>> later_;
    // Belongs to one build: two builds may use the same id without meeting, and neither can reach
    // the other's ids.
    std::map<std::string, engine::Ref<engine::Component>> components_;  // by their "id"
};

// Logs the errors and hands the same list back, so callers can return it directly.
std::vector<std::string> report(std::vector<std::string> errors) {
    for (const auto& e : errors) engine::Debug::LogError("interface: " + e);
    return errors;
}

}  // namespace

// An unreadable file and broken JSON both give an empty result; the caller may pass null for error
// if the reason does not matter.
std::optional<nlohmann::json> InterfaceBuilder::ReadFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    try {
        // Exceptions stay switched on because the text of parse_error says where the syntax broke,
        // and the handler passes it on.
        return json::parse(in, nullptr, true, true);  // comments allowed
    } catch (const json::parse_error& e) {
        if (error) *error = path + ": " + e.what();
        return std::nullopt;
    }
}

std::string InterfaceBuilder::DataPath(const std::string& file) { return std::string(GM_CONTENT_DIR) + "/ui/" + file; }

std::vector<std::string> InterfaceBuilder::RegisterTemplates(const nlohmann::json& data, const std::string& source) {
    // Data without templates is normal and gives no errors.
    if (!data.is_object() || !data.contains("templates")) return {};
    std::vector<std::string> errors;
    if (!data["templates"].is_object()) {
        errors.push_back(source + ": \"templates\" maps names to elements");
        return report(errors);
    }
    // The element is copied into the function, so the data may go away after registration.
    // Mistakes inside a template come up when a copy is built and reach the log alone, as the
    // function drops the list BuildOnto returns.
    for (const auto& [name, element] : data["templates"].items()) {
        // Each copy is built afresh from the data, as any template builds its objects.
        engine::Prefabs::Register(name, [element, source](GameObject& root) { BuildOnto(element, root, source); });
    }
    return errors;
}

std::vector<std::string> InterfaceBuilder::BuildOnto(const nlohmann::json& element, engine::GameObject& object,
                                                     const std::string& source) {
    engine::Scene& scene = engine::Engine::get().scene();
    // Finish runs before EndConstruction, so fields, references and bindings are in place when the
    // construction ends.
    scene.BeginConstruction();
    Construction build(source);
    object.layer = kUiLayer;
    // The path starts with the name the object has now, before a "name" in the data replaces it.
    build.Onto(element, object, object.name);
    build.Finish();
    scene.EndConstruction();
    return report(std::move(build.errors));
}

InterfaceBuilder::Result InterfaceBuilder::Build(const nlohmann::json& data, engine::Transform* parent,
                                                 const std::string& source) {
    Result result;
    // Registered ahead of the tree, so templates are known to whatever asks for one while it is
    // built.
    result.errors = RegisterTemplates(data, source);
    // Without "root" the data itself is the element. A file with templates therefore needs "root",
    // or "templates" is reported as an unknown key of a group.
    const json& root = data.is_object() && data.contains("root") ? data["root"] : data;
    engine::Scene& scene = engine::Engine::get().scene();
    scene.BeginConstruction();
    Construction build(source);
    result.root = build.Child(root, parent, parent ? parent->gameObject().name : "");
    build.Finish();
    scene.EndConstruction();
    // Template errors were logged by RegisterTemplates, so only those of the build go through
    // report; otherwise they would be logged twice.
    for (auto& e : report(std::move(build.errors))) result.errors.push_back(std::move(e));
    return result;
}

InterfaceBuilder::Result InterfaceBuilder::BuildFile(const std::string& path, engine::Transform* parent) {
    std::string error;
    auto data = ReadFile(path, &error);
    if (!data) {
        engine::Debug::LogError("interface: " + error);
        // A null root marks a file that could not be read, whereas mistakes within readable data
        // still give a root.
        return Result{nullptr, {error}};
    }
    // Messages show the bare file name: "data/ui/garage.json" becomes "garage.json". Without a
    // slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole text.
    return Build(*data, parent, path.substr(path.find_last_of('/') + 1));
}

engine::GameObject* InterfaceBuilder::FindNear(engine::GameObject& from, std::string_view name) {
    // Goes level by level, so of two elements with the same name in one branch the one nearer to
    // the top is found, the top itself included.
    auto searchBranch = [name](engine::GameObject& top) -> GameObject* {
        std::deque<engine::Transform*> open{&top.transform()};
        while (!open.empty()) {
            engine::Transform* t = open.front();
            open.pop_front();
            if (t->gameObject().name == name) return &t->gameObject();
            for (engine::Transform* c : t->children()) open.push_back(c);
        }
        return nullptr;
    };
    // Widens the search step by step: first the element and what is below it, then its parent's
    // whole branch, and so on to the root. Two rows with a child "Price" each thus find their own.
    for (engine::Transform* t = &from.transform(); t; t = t->parent())
        if (GameObject* found = searchBranch(t->gameObject())) return found;
    // then anywhere in the scene (a 3-D object of the scene, another canvas)
    for (GameObject* root : from.scene().RootObjects())
        if (GameObject* found = searchBranch(*root)) return found;
    // Null leaves the report to the callers, who know the path and field concerned.
    return nullptr;
}

}  // namespace content::ui
