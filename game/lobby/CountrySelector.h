#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace engine {
class Image;
class MeshRenderer;
class Sprite;
}  // namespace engine

// The menu's country picker: a drop-down of every country with its flag, and the flag of the
// player's saved country beside it. Picking a country changes the save record in memory (the
// next save writes it) and the rival countries of the bots.
class CountrySelector : public engine::Component {
 public:
  engine::Ref<engine::Image> Flag;
  engine::Ref<engine::Dropdown> CountryList;
  // The menu's flag (the main menu's flagMaterial): set by the scene to the same renderer, so
  // that the picker needs nothing of the menu code above it.
  engine::Ref<engine::MeshRenderer> flagMaterial;

  void Start() override;
  void OnDestroy() override;

  // The drop-down's change handler: flagIndex is the chosen country's member value.
  void OnCountriesListChange(std::int32_t flagIndex);

  // One option per country, in member order: its table name and its flag.
  static std::vector<engine::Dropdown::OptionData> CountryOptions();

 private:
  void ShowFlag(const std::shared_ptr<engine::Sprite>& flag);
};
