/*
 * Keeps builder functions in a map by name and runs one to make a new object. Instantiate opens a
 * construction scope on the scene, creates the root, lets the builder fill it, places it and
 * closes the scope. The scope is counted, so a builder that instantiates another template does not
 * wake anything early.
 */
#include "engine/core/Prefabs.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::map<std::string, Prefabs::Builder>& registry() {
    static std::map<std::string, Prefabs::Builder> r;
    return r;
}
}  // namespace

// Registering a name again replaces its builder.
void Prefabs::Register(const std::string& name, Builder builder) { registry()[name] = std::move(builder); }

bool Prefabs::Has(const std::string& name) { return registry().count(name) > 0; }

std::vector<std::string> Prefabs::Names() {
    std::vector<std::string> out;
    for (auto& [n, b] : registry()) out.push_back(n);
    return out;
}

GameObject* Prefabs::Instantiate(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        Debug::LogError("The Object you want to instantiate is null: no template named \"" + name + "\"");
        return nullptr;
    }
    Scene& scene = Engine::get().scene();
    scene.BeginConstruction();
    GameObject* root = scene.CreateGameObject(name, parent);
    auto builder = it->second;  // copy: the builder may register templates
    builder(*root);
    // Placed after the builder, so the caller's position and rotation win over the builder's, and
    // before EndConstruction, so Awake sees them.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    scene.EndConstruction();
    return root;
}

}  // namespace engine
