#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"

namespace content::ui {

// The component kinds that interface data may name, with the fields it may set, the events it
// may listen to and the operations its buttons may call, each by name:
//
//   UiRegistry::Kind<MainMenuManager>("MainMenuManager")
//       .Field("PlayerGoldText", &MainMenuManager::PlayerGoldText)
//       .Field("coinsAnimationTime", &MainMenuManager::coinsAnimationTime)
//       .Operation("StartMenuDrive", &MainMenuManager::StartMenuDrive)
//       .Operation("ChangeController", &MainMenuManager::ChangeController);
//
// Registering a kind again replaces it; whoever owns a screen registers its kinds before the
// screen is built (see content/ui/README.md).
class UiRegistry {
public:
    // What the data gives a field: a value, and the element named by "@Name" (or the element
    // that binds itself to the field) when there is one.
    struct Input {
        const nlohmann::json& value;
        engine::GameObject* element = nullptr;
        engine::Component* component = nullptr;  // a component named by its "id" in the data
    };
    // Sets a field; returns "" or what was wrong.
    using Setter = std::function<std::string(engine::Component&, const Input&)>;
    // Calls an operation with its argument (null when it takes none).
    using Call = std::function<void(engine::Component&, const nlohmann::json& argument)>;
    // Listens to an event; the listener receives the event's value as JSON (null for none).
    using Listen = std::function<void(engine::Component&, std::function<void(const nlohmann::json&)>)>;

    struct KindInfo {
        std::string name;
        std::function<engine::Component*(engine::GameObject&)> add;
        // The component of this kind on the object itself, or nullptr.
        std::function<engine::Component*(engine::GameObject&)> on;
        // On the object or above it, else the first in the scene (active ones first).
        std::function<engine::Component*(engine::GameObject&)> near;
        std::map<std::string, Setter> fields;
        std::map<std::string, Call> operations;
        std::map<std::string, Listen> events;
    };

    template <class C>
    class KindBuilder {
    public:
        explicit KindBuilder(KindInfo& info) : info_(info) {}

        // Members of the kind or of a base class of it.
        template <class F, class B>
        KindBuilder& Field(const std::string& name, F B::*member) {
            static_assert(std::is_base_of_v<B, C>);
            info_.fields[name] = [member](engine::Component& c, const Input& in) {
                return assign(static_cast<C&>(c).*member, in);
            };
            return *this;
        }
        // A field set through the component's own code (a setter method, a lookup).
        KindBuilder& Property(const std::string& name, std::function<std::string(C&, const Input&)> set) {
            info_.fields[name] = [set](engine::Component& c, const Input& in) { return set(static_cast<C&>(c), in); };
            return *this;
        }
        // An operation of no arguments, or of one taken from the data's "arg" (a number, a
        // flag, a text; enumerations take their number).
        template <class R, class B>
        KindBuilder& Operation(const std::string& name, R (B::*method)()) {
            static_assert(std::is_base_of_v<B, C>);
            info_.operations[name] = [method](engine::Component& c, const nlohmann::json&) { (static_cast<C&>(c).*method)(); };
            return *this;
        }
        template <class R, class B, class A>
        KindBuilder& Operation(const std::string& name, R (B::*method)(A)) {
            static_assert(std::is_base_of_v<B, C>);
            using Arg = std::remove_cvref_t<A>;
            info_.operations[name] = [method](engine::Component& c, const nlohmann::json& arg) {
                (static_cast<C&>(c).*method)(argument<Arg>(arg));
            };
            return *this;
        }
        KindBuilder& Operation(const std::string& name, std::function<void(C&, const nlohmann::json&)> fn) {
            info_.operations[name] = [fn](engine::Component& c, const nlohmann::json& arg) { fn(static_cast<C&>(c), arg); };
            return *this;
        }
        template <class B, class... Args>
        KindBuilder& Event(const std::string& name, engine::Event<Args...> B::*member) {
            static_assert(std::is_base_of_v<B, C>);
            static_assert(sizeof...(Args) <= 1, "events of the data carry at most one value");
            info_.events[name] = [member](engine::Component& c, std::function<void(const nlohmann::json&)> listener) {
                (static_cast<C&>(c).*member).Subscribe([listener](Args... value) {
                    if constexpr (sizeof...(Args) == 0)
                        listener(nullptr);
                    else
                        listener(nlohmann::json(std::forward<Args>(value)...));
                });
            };
            return *this;
        }

    private:
        KindInfo& info_;
    };

    // Registers (or replaces) a kind by name.
    template <class C>
    static KindBuilder<C> Kind(const std::string& name) {
        KindInfo& info = put(name);
        info.add = [](engine::GameObject& o) -> engine::Component* { return o.AddComponent<C>(); };
        info.on = [](engine::GameObject& o) -> engine::Component* { return o.GetComponent<C>(); };
        info.near = [](engine::GameObject& o) -> engine::Component* {
            if (C* c = o.GetComponentInParent<C>()) return c;
            if (C* c = o.scene().FindObjectOfType<C>()) return c;
            return o.scene().FindObjectOfType<C>(true);
        };
        return KindBuilder<C>(info);
    }

    // Adds fields, events and operations to a kind registered before (a base class's, say).
    template <class C>
    static KindBuilder<C> Extend(const std::string& name) {
        return KindBuilder<C>(put(name, false));
    }

    static const KindInfo* Find(const std::string& name);
    static std::vector<std::string> Names();

    // The value of an operation's argument.
    template <class A>
    static A argument(const nlohmann::json& arg) {
        if constexpr (std::is_enum_v<A>) {
            return static_cast<A>(arg.is_number() ? arg.get<int>() : 0);
        } else if constexpr (std::is_same_v<A, bool>) {
            return arg.is_boolean() ? arg.get<bool>() : (arg.is_number() && arg.get<double>() != 0);
        } else if constexpr (std::is_arithmetic_v<A>) {
            return arg.is_number() ? arg.get<A>() : A{};
        } else if constexpr (std::is_same_v<A, std::string>) {
            return arg.is_string() ? arg.get<std::string>() : std::string();
        } else {
            static_assert(sizeof(A) == 0, "an operation's argument is a number, a flag, a text or an enumeration");
        }
    }

private:
    static KindInfo& put(const std::string& name, bool fresh = true);

    template <class T>
    struct IsRef : std::false_type {};
    template <class T>
    struct IsRef<engine::Ref<T>> : std::true_type {
        using Target = T;
    };
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {
        using Item = T;
    };

    // The element's object or its component of the handle's type.
    template <class T>
    static std::string refTo(engine::Ref<T>& out, const Input& in) {
        if (in.component) {
            if constexpr (std::is_same_v<T, engine::GameObject>) {
                out = engine::Ref<engine::GameObject>(&in.component->gameObject());
            } else {
                T* c = dynamic_cast<T*>(in.component);
                if (!c) return "the component is not of the field's type";
                out = engine::Ref<T>(c);
            }
            return "";
        }
        if (!in.element) return "expects an element (\"@Name\")";
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            out = engine::Ref<engine::GameObject>(in.element);
        } else {
            T* c = in.element->GetComponent<T>();
            if (!c) return "element \"" + in.element->name + "\" has no component of the field's type";
            out = engine::Ref<T>(c);
        }
        return "";
    }

    template <class F>
    static std::string assign(F& field, const Input& in) {
        const nlohmann::json& v = in.value;
        if constexpr (IsRef<F>::value) {
            return refTo(field, in);
        } else if constexpr (IsVector<F>::value) {
            using Item = typename IsVector<F>::Item;
            if constexpr (IsRef<Item>::value) {
                // a list of elements grows by one for each element bound to it
                Item item;
                std::string error = refTo(item, in);
                if (error.empty()) field.push_back(item);
                return error;
            } else {
                if (!v.is_array()) return "expects a list";
                F items;
                for (const auto& e : v) {
                    Item item{};
                    Input one{e, nullptr};
                    if (std::string error = assign(item, one); !error.empty()) return error;
                    items.push_back(std::move(item));
                }
                field = std::move(items);
                return "";
            }
        } else if constexpr (std::is_same_v<F, std::shared_ptr<engine::Sprite>>) {
            if (!v.is_string()) return "expects a picture's name";
            field = engine::Resources::Load<engine::Sprite>(v.get<std::string>());
            return field ? "" : "no picture named \"" + v.get<std::string>() + "\"";
        } else if constexpr (std::is_same_v<F, std::shared_ptr<engine::AudioClip>>) {
            if (!v.is_string()) return "expects a sound's name";
            field = engine::Resources::Load<engine::AudioClip>(v.get<std::string>());
            return field ? "" : "no sound named \"" + v.get<std::string>() + "\"";
        } else if constexpr (std::is_same_v<F, engine::Vector2> || std::is_same_v<F, engine::Vector3>) {
            constexpr size_t n = std::is_same_v<F, engine::Vector2> ? 2 : 3;
            if (!v.is_array() || v.size() != n) return n == 2 ? "expects [x, y]" : "expects [x, y, z]";
            for (const auto& e : v)
                if (!e.is_number()) return "expects numbers";
            if constexpr (n == 2)
                field = F{v[0].get<float>(), v[1].get<float>()};
            else
                field = F{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            return "";
        } else if constexpr (std::is_same_v<F, bool>) {
            if (!v.is_boolean()) return "expects true or false";
            field = v.get<bool>();
            return "";
        } else if constexpr (std::is_enum_v<F>) {
            if (!v.is_number_integer()) return "expects a whole number";
            field = static_cast<F>(v.get<int>());
            return "";
        } else if constexpr (std::is_integral_v<F>) {
            if (!v.is_number_integer()) return "expects a whole number";
            field = v.get<F>();
            return "";
        } else if constexpr (std::is_floating_point_v<F>) {
            if (!v.is_number()) return "expects a number";
            field = v.get<F>();
            return "";
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (!v.is_string()) return "expects a text";
            field = v.get<std::string>();
            return "";
        } else {
            static_assert(sizeof(F) == 0, "this field type cannot be set from interface data");
        }
    }
};

}  // namespace content::ui
