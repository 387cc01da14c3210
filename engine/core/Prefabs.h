#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// Templates: builder functions registered by name. Instantiate builds a fresh copy; the copy's
// components wake (Awake, OnEnable) once the builder has set everything up.
class Prefabs {
public:
    // The builder receives the new root object (named after the template, active) and fills it.
    // A builder may leave the root inactive to create it inactive.
    using Builder = std::function<void(GameObject& root)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Returns the new object, or nullptr (with a log line) when no template has that name.
    static GameObject* Instantiate(const std::string& name, const Vector3& position = Vector3::zero(),
                                   const Quaternion& rotation = Quaternion::identity(), Transform* parent = nullptr);
};

}  // namespace engine
