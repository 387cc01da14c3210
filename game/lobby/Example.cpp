#include "game/lobby/Example.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/CountrySelector.h"

void Example::Start() {
  if (auto* list = CountryList.get()) {
    list->ClearOptions();
    list->onValueChanged.Subscribe([this](int index) { OnCountryChanged(index); }, this);
    list->AddOptions(CountrySelector::CountryOptions());
  }
  if (auto* button = GetLocation.get()) button->onClick.Subscribe([this] { OnGetLocationPressed(); }, this);
  OnCountryChanged(0);
}

void Example::OnDestroy() {
  if (auto* list = CountryList.get()) list->onValueChanged.UnsubscribeOwner(this);
  if (auto* button = GetLocation.get()) button->onClick.UnsubscribeOwner(this);
}

void Example::OnCountryChanged(std::int32_t index) {
  const std::string code(CountriesFlags::CodeOf(index));
  if (code.empty()) return;
  Show(CountriesFlags::LoadFlag(index), code);
}

void Example::OnGetLocationPressed() {
  // The request runs on this panel, so the answer never outlives it.
  CountriesFlags::GetLocation(*this, [this](std::optional<CountriesFlags::LocationData> data, bool isNetworkError) {
    if (isNetworkError || !data) {
      engine::Debug::LogError("You must be connected to internet");
      return;
    }
    Show(CountriesFlags::LoadFlag(data->countryCode), data->countryCode);
  });
}

void Example::Show(const std::shared_ptr<engine::Sprite>& flag, const std::string& code) {
  if (auto* image = Flag.get()) image->sprite = flag;
  if (auto* cloth = _3DFlag.get()) cloth->material.texture = flag;
  // The table's name begins with its blank, so the label reads " Germany, DE". A code the
  // table lacks (an empty one from a failed lookup) gets the "United States" fallback.
  if (auto* label = CountryName.get()) label->text = CountriesFlags::GetNameOfCountry(code) + ", " + code;
}
