#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// The store of named resources: sprites, audio clips, text assets, or any other type. Names are
// paths like "Flags/us"; letter case is ignored ("US" finds "us") and '\' counts as '/'. Each
// type has its own names, so a sprite and a text may share one. Resources stay registered for
// the life of the process (like templates), across scene loads and engine resets.
class Resources {
public:
    // Adds or replaces (keeping its place in LoadAll's order) the resource of that type and name.
    template <class T>
    static void Register(std::string_view name, std::shared_ptr<T> resource) {
        put(typeid(T), name, std::static_pointer_cast<void>(std::move(resource)));
    }
    // The resource, or nullptr when none of that type has the name.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::static_pointer_cast<T>(get(typeid(T), name));
    }
    template <class T>
    static bool Has(std::string_view name) {
        return get(typeid(T), name) != nullptr;
    }
    // Every resource of the type in `folder` and below it (all of them for ""), in the order
    // they were first registered.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder = {}) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : all(typeid(T), folder)) out.push_back(std::static_pointer_cast<T>(p));
        return out;
    }
    template <class T>
    static bool Unregister(std::string_view name) {
        return remove(typeid(T), name);
    }

    // Registers the files under `directory`, named by their path below it without the
    // extension, after `prefix` ("Flags" + "de.png" -> "Flags/de"): pictures (.png, .jpg,
    // .jpeg, .bmp, .tga) as sprites whose pixels are read when first needed, and .txt, .json,
    // .csv, .xml and .bytes files as text assets. Other files are left alone; unreadable ones
    // are logged and skipped. Returns how many were registered.
    static int RegisterFolder(const std::string& directory, std::string_view prefix = {});

    // Forgets every resource (tests).
    static void Clear();
    // The name as stored: lower case, '/' separators, no slash at either end.
    static std::string NormalizeName(std::string_view name);

private:
    static void put(std::type_index type, std::string_view name, std::shared_ptr<void> resource);
    static std::shared_ptr<void> get(std::type_index type, std::string_view name);
    static std::vector<std::shared_ptr<void>> all(std::type_index type, std::string_view folder);
    static bool remove(std::type_index type, std::string_view name);
};

}  // namespace engine
