/*
 * Keeps shared resources in memory, on one shelf per type, looked up by normalised name.
 * RegisterFolder walks a directory and registerFile picks the type from each file's extension:
 * text is loaded at once, while a picture gives only its size and path. put, get, all and remove
 * work on the same shelves and normalise names in the same way, so a lookup need not match case or
 * slash style.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/resources/ImageLoader.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// 64 x 1,048,576 = 67,108,864 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxTextFileBytes = 64u << 20;

// The resources of one type, in registration order, found by normalised name.
struct Shelf {
    struct Item {
        std::string name;
        // The type is erased here; the shelf's type_index key records what it was, and shared_ptr
        // still runs the right deleter.
        std::shared_ptr<void> resource;
    };
    std::vector<Item> items;
    // Maps each name to its index in `items`, so any change to the positions must be followed by
    // rebuildIndex.
    std::unordered_map<std::string, size_t> byName;

    void rebuildIndex() {
        byName.clear();
        for (size_t i = 0; i < items.size(); ++i) byName[items[i].name] = i;
    }
};

std::map<std::type_index, Shelf>& shelves() {
    // Allocated once and not deleted, so the shelves remain usable by code that runs during static
    // destruction.
    static auto* s = new std::map<std::type_index, Shelf>();
    return *s;
}

std::string lowerExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // tolower is undefined for negative values, which a plain char above 127 may have; hence the
    // cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool isPicture(const std::string& ext) {
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".tga";
}

bool isText(const std::string& ext) {
    return ext == ".txt" || ext == ".json" || ext == ".csv" || ext == ".xml" || ext == ".bytes";
}

bool readWhole(const std::filesystem::path& p, std::string& out) {
    std::error_code ec;
    auto size = std::filesystem::file_size(p, ec);
    if (ec || size > kMaxTextFileBytes) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file sets the fail bit on `buffer`, not on `in`, so it still counts as read, with
    // empty text.
    buffer << in.rdbuf();
    out = std::move(buffer).str();
    return static_cast<bool>(in) || in.eof();
}

bool registerFile(const std::filesystem::path& file, const std::string& name) {
    std::string ext = lowerExtension(file);
    if (isPicture(ext)) {
        int w = 0, h = 0;
        // Only the header is read, so registering a large folder does not decode its pictures.
        if (!ImageLoader::ReadSize(file.string(), w, h)) {
            Debug::LogWarning("Resources: not a readable picture: " + file.filename().string());
            return false;
        }
        Resources::Register<Sprite>(name, Sprite::FromFile(file.stem().string(), file.string(), w, h));
        return true;
    }
    if (isText(ext)) {
        std::string text;
        if (!readWhole(file, text)) {
            Debug::LogWarning("Resources: cannot read " + file.filename().string());
            return false;
        }
        Resources::Register<TextAsset>(name, TextAsset::Create(file.stem().string(), std::move(text)));
        return true;
    }
    // Other extensions are passed over without a warning.
    return false;
}

}  // namespace

std::string Resources::NormalizeName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // "\UI\Hero/" becomes "/ui/hero/" here, and trimming the outer slashes below leaves "ui/hero".
    // Inner slashes stay as they are.
    for (char c : name) out += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t first = out.find_first_not_of('/');
    // The name was empty or only slashes; without this return, the substr below would start past
    // the end and throw.
    if (first == std::string::npos) return {};
    size_t last = out.find_last_not_of('/');
    return out.substr(first, last - first + 1);
}

void Resources::put(std::type_index type, std::string_view name, std::shared_ptr<void> resource) {
    // Storing null means removal, so a shelf holds no null entries and a null from get means "not
    // found".
    if (!resource) {
        remove(type, name);
        return;
    }
    Shelf& shelf = shelves()[type];
    std::string key = NormalizeName(name);
    if (auto it = shelf.byName.find(key); it != shelf.byName.end()) {
        // A repeated name swaps the resource but keeps its original place in the order. The same
        // name under another type is on another shelf and is not affected.
        shelf.items[it->second].resource = std::move(resource);
        return;
    }
    // The index is taken before the push, when size() is the new item's position, and the map
    // copies `key` before the next line moves it away.
    shelf.byName[key] = shelf.items.size();
    shelf.items.push_back({std::move(key), std::move(resource)});
}

std::shared_ptr<void> Resources::get(std::type_index type, std::string_view name) {
    auto s = shelves().find(type);
    if (s == shelves().end()) return nullptr;
    auto it = s->second.byName.find(NormalizeName(name));
    return it == s->second.byName.end() ? nullptr : s->second.items[it->second].resource;
}

std::vector<std::shared_ptr<void>> Resources::all(std::type_index type, std::string_view folder) {
    std::vector<std::shared_ptr<void>> out;
    auto s = shelves().find(type);
    if (s == shelves().end()) return out;
    std::string prefix = NormalizeName(folder);
    // The slash stops partial folder matches: "ui" finds "ui/hero" but not "uikit/hero". An empty
    // folder leaves the prefix empty, which matches every item.
    if (!prefix.empty()) prefix += '/';
    for (auto& item : s->second.items)
        if (item.name.starts_with(prefix)) out.push_back(item.resource);
    return out;
}

bool Resources::remove(std::type_index type, std::string_view name) {
    auto s = shelves().find(type);
    if (s == shelves().end()) return false;
    Shelf& shelf = s->second;
    auto it = shelf.byName.find(NormalizeName(name));
    if (it == shelf.byName.end()) return false;
    shelf.items.erase(shelf.items.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing moves later items down by one, so their stored indexes would point at the wrong item
    // or past the end.
    shelf.rebuildIndex();
    return true;
}

// Drops only the shelves' own references; a resource someone else still holds lives on.
void Resources::Clear() { shelves().clear(); }

int Resources::RegisterFolder(const std::string& directory, std::string_view prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        Debug::LogError("Resources: no folder " + directory);
        return 0;
    }
    // Sorted, so names and LoadAll's order do not depend on the file system.
    std::vector<fs::path> files;
    // With `ec` passed in, a directory error ends the walk instead of throwing, and the files
    // found so far are still registered.
    for (auto it = fs::recursive_directory_iterator(directory, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());

    std::string base = NormalizeName(prefix);
    int registered = 0;
    for (const fs::path& file : files) {
        fs::path relative = file.lexically_relative(directory);
        // Names carry no extension: "ui/Hero.png" under the prefix "Art" becomes "art/ui/Hero".
        // Thus hero.jpg and hero.png in one folder get the same name.
        relative.replace_extension();
        std::string name = base.empty() ? relative.generic_string() : base + "/" + relative.generic_string();
        // Counts files accepted, so two files that share a name both count.
        if (registerFile(file, name)) ++registered;
    }
    return registered;
}

}  // namespace engine
