#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/lobby/RivalCountryData.h"

// The rival-country table of the menu scene and the entry of the player's home country.
class RivalsCountryController : public engine::Component {
public:
    static inline engine::Ref<RivalsCountryController> Instance;

    std::vector<engine::Ref<RivalCountryData>> rivalCountryDataList;
    engine::Ref<RivalCountryData> countryData;

    void Awake() override { Instance = engine::Ref<RivalsCountryController>(this); }
    // On the first frame the saved country selects its entry.
    void Start() override;
    // Selects the entry of the home country and builds its rival name table.
    void SetRivalCountry(const std::string& countryCode);
};
