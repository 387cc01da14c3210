/*
 * Holds the one table of kinds behind the registry's templates.
 */
#include "content/ui/UiRegistry.h"

namespace content::ui {

namespace {
std::map<std::string, UiRegistry::KindInfo>& kinds() {
    // Built on first use. Map entries do not move, so a KindBuilder's reference stays valid while
    // other kinds are added.
    static std::map<std::string, UiRegistry::KindInfo> k;
    return k;
}
}  // namespace

UiRegistry::KindInfo& UiRegistry::put(const std::string& name, bool fresh) {
    KindInfo& info = kinds()[name];
    // Kind starts empty; Extend passes false and keeps the entries.
    if (fresh) info = KindInfo{};
    info.name = name;
    return info;
}

const UiRegistry::KindInfo* UiRegistry::Find(const std::string& name) {
    auto it = kinds().find(name);
    return it == kinds().end() ? nullptr : &it->second;
}

std::vector<std::string> UiRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, info] : kinds()) out.push_back(name);
    return out;
}

}  // namespace content::ui
