#include "game/lobby/CountrySelector.h"

#include <string>

#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/RivalsCountryController.h"
#include "game/progress/PlayerDataController.h"

namespace {

std::string SavedCountryCode() {
  auto* save = PlayerDataController::Instance.get();
  return save ? save->playerData.countryCode : std::string();
}

}  // namespace

std::vector<engine::Dropdown::OptionData> CountrySelector::CountryOptions() {
  const auto& names = CountriesFlags::countryCodes_NamesMapping();
  std::vector<engine::Dropdown::OptionData> options;
  options.reserve(CountriesFlags::kCountryCount);
  for (std::int32_t i = 0; i < CountriesFlags::kCountryCount; ++i) {
    const auto code = CountriesFlags::CodeOf(i);
    options.push_back({names.find(code)->second, CountriesFlags::LoadFlag(i)});
  }
  return options;
}

void CountrySelector::Start() {
  engine::Dropdown* list = CountryList.get();
  if (list) {
    list->ClearOptions();
    // Registered before the value is set, so a saved code that is not the first of its name
    // (KR after KP, CG after CD) is rewritten by the handler.
    list->onValueChanged.Subscribe([this](int index) { OnCountriesListChange(index); }, this);
    list->AddOptions(CountryOptions());
  }
  const std::string saved = SavedCountryCode();
  ShowFlag(CountriesFlags::LoadFlag(saved));
  // An unknown or empty code has no option (-1): the list keeps its first row shown and the
  // saved code stays as it is.
  if (list) list->setValue(CountriesFlags::GetIndexByName(list, CountriesFlags::GetNameOfCountry(saved)));
}

void CountrySelector::OnDestroy() {
  if (auto* list = CountryList.get()) list->onValueChanged.UnsubscribeOwner(this);
}

void CountrySelector::OnCountriesListChange(std::int32_t flagIndex) {
  const std::string code(CountriesFlags::CodeOf(flagIndex));
  if (code.empty()) return;  // not a country: nothing to show or keep
  ShowFlag(CountriesFlags::LoadFlag(flagIndex));
  if (auto* save = PlayerDataController::Instance.get()) save->playerData.countryCode = code;
  if (auto* rivals = RivalsCountryController::Instance.get()) rivals->SetRivalCountry(code);
}

void CountrySelector::ShowFlag(const std::shared_ptr<engine::Sprite>& flag) {
  if (auto* image = Flag.get()) image->sprite = flag;
  if (auto* renderer = flagMaterial.get()) renderer->material.texture = flag;
}
