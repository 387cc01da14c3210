#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Dropdown;
class Image;
class MeshRenderer;
class Sprite;
class Text;
}  // namespace engine

// A stand-alone country preview panel: pick a country from the list, or press GetLocation to
// find the device's country, and see its flag and "name, code".
class Example : public engine::Component {
 public:
  engine::Ref<engine::Image> Flag;
  engine::Ref<engine::MeshRenderer> _3DFlag;  // a cloth whose material shows the flag
  engine::Ref<engine::Text> CountryName;
  engine::Ref<engine::Dropdown> CountryList;
  engine::Ref<engine::Button> GetLocation;

  void Start() override;
  void OnDestroy() override;

  // The list's change handler: shows member `index`.
  void OnCountryChanged(std::int32_t index);
  // The button's handler: runs the location request and shows the country it finds.
  void OnGetLocationPressed();

 private:
  void Show(const std::shared_ptr<engine::Sprite>& flag, const std::string& code);
};
