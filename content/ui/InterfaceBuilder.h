#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content::ui {

// Builds screens, popups, HUD parts and templates from interface data (JSON files under
// content/data/ui, described in content/ui/README.md): elements with anchors, texts, images,
// buttons and other widgets, lists of rows, focus order, the game's components with their
// fields, and the operations buttons call, named in the data and bound by name through the
// UiRegistry.
//
// Everything a build finds wrong (unknown keys, kinds, fields or operations, bad values) is
// reported with the element's path, and the build goes on with the rest; tests require the
// game's files to build without a single report.
class InterfaceBuilder {
public:
    struct Result {
        engine::GameObject* root = nullptr;
        std::vector<std::string> errors;
        bool ok() const { return root && errors.empty(); }
    };

    // The data of a file: {"templates": {...}, "root": element}, or an element alone.
    static std::optional<nlohmann::json> ReadFile(const std::string& path, std::string* error = nullptr);
    // The path of a file of the game's interface data (content/data/ui/<file>).
    static std::string DataPath(const std::string& file);

    // Builds the data's root element below `parent` (a root object of the scene without one),
    // after registering its templates. Errors are logged as well as returned.
    static Result Build(const nlohmann::json& data, engine::Transform* parent, const std::string& source = "");
    static Result BuildFile(const std::string& path, engine::Transform* parent);
    // Builds an element onto an object that exists already (what a template does to its root).
    static std::vector<std::string> BuildOnto(const nlohmann::json& element, engine::GameObject& object,
                                              const std::string& source = "");
    // Registers the data's "templates" as engine templates (Prefabs) of the same names.
    static std::vector<std::string> RegisterTemplates(const nlohmann::json& data, const std::string& source = "");

    // The object of that name nearest to `from`: in its own branch first, then in the branches
    // of its parents, one level up at a time, then anywhere in the scene (inactive ones
    // included). "@Name" in data means this.
    static engine::GameObject* FindNear(engine::GameObject& from, std::string_view name);
};

}  // namespace content::ui
