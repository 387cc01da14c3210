#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named layers 0..31 with the usual built-in names; scenes define more ("Vehicles", "Powerups").
class LayerMask {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // "" when unnamed
    static int GetMask(std::initializer_list<std::string_view> names);
    static void Define(int layer, std::string name);
    static void ResetToDefaults();
    static constexpr int Everything = ~0;
};

}  // namespace engine
