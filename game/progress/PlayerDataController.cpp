#include "game/progress/PlayerDataController.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/progress/BackgroundSave.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveRecordCheck.h"
#include "game/progress/SaveFile.h"

namespace {

// No time yet in the arena's time trial.
constexpr float kNoBestTime = 1500.0f;

PlayerCar carFrom(const DataContainerCar& t) {
  return {t.ID, t.UnlockPrice, t.UpgradePrice, t.UpgradeLevel, t.Speed, t.Acceleration, t.Control, t.N2O,
          t.isLocked, t.isFullyUpgraded};
}

PlayerEnvironment environmentFrom(const PlayerEnvironmentDefaultData& t) { return {t.ID, t.UnlockPrice, t.isLocked}; }

// The template as plain values. A missing template object gives PlayerData's own
// defaults and no entries, so that the game still starts.
struct TemplateValues {
  std::int32_t gold = 100;
  std::int32_t cash = 100;
  std::int32_t nitros = 0;
  std::vector<PlayerCar> cars;
  std::vector<PlayerEnvironment> environments;
};

TemplateValues readTemplate(const engine::Ref<engine::GameObject>& object) {
  TemplateValues values;
  const PlayerData* data = object ? object->GetComponent<PlayerData>() : nullptr;
  if (!data) {
    engine::Debug::LogError("PlayerDataController: no PlayerData template; starting from built-in defaults");
    return values;
  }
  values.gold = data->PlayerGold;
  values.cash = data->PlayerCash;
  values.nitros = data->NitrosCount;
  for (const auto& car : data->CarsList) {
    if (car)
      values.cars.push_back(carFrom(*car));
    else
      engine::Debug::LogWarning("PlayerDataController: a template vehicle is missing");
  }
  for (const auto& environment : data->envioronmentList) {
    if (environment)
      values.environments.push_back(environmentFrom(*environment));
    else
      engine::Debug::LogWarning("PlayerDataController: a template arena is missing");
  }
  return values;
}

// What a loaded record is checked against (no template: only the ranges of the record itself).
SaveRecordCheck::Limits limitsOf(const engine::Ref<engine::GameObject>& object, int ladderLevels) {
  SaveRecordCheck::Limits limits;
  limits.ladderLevels = ladderLevels;
  const PlayerData* data = object ? object->GetComponent<PlayerData>() : nullptr;
  if (!data) return limits;
  for (const auto& car : data->CarsList)
    if (car) limits.cars.push_back(carFrom(*car));
  for (const auto& environment : data->envioronmentList)
    if (environment) limits.arenas.push_back(environmentFrom(*environment));
  return limits;
}

}  // namespace

void PlayerDataController::Awake() {
  Instance = this;
  Load();
  engine::DontDestroyOnLoad(&gameObject());
}

std::string PlayerDataController::savePath() const { return engine::Application::persistentDataPath() + fileName; }

void PlayerDataController::SaveInBackground() {
  noteBackgroundWrites(BackgroundSave::Shared().TakeErrors());
  BackgroundSave::Shared().Submit(savePath(), PlayerDataSerializer::Serialize(playerData));
  backgroundSaved_ = true;
}

void PlayerDataController::FlushSaves() {
  BackgroundSave::Shared().Flush();
  const std::vector<std::string> errors = BackgroundSave::Shared().TakeErrors();
  noteBackgroundWrites(errors);
  // everything handed over is on disk now, unless a write said otherwise
  if (backgroundSaved_ && errors.empty()) lastSave_ = {true, true, {}};
  backgroundSaved_ = false;
}

void PlayerDataController::noteBackgroundWrites(const std::vector<std::string>& errors) {
  for (const std::string& error : errors) engine::Debug::LogError("Save failed, the previous save is kept: " + error);
  if (!errors.empty()) lastSave_ = {true, false, errors.back()};
}

const PlayerDataController::SaveOutcome& PlayerDataController::lastSave() {
  FlushSaves();
  return lastSave_;
}

void PlayerDataController::Save() {
  FlushSaves();  // a count-up's save still on its way must not land after this one
  const std::vector<std::uint8_t> bytes = PlayerDataSerializer::Serialize(playerData);
  std::string error;
  const bool written = SaveFile::WriteAtomically(savePath(), bytes, error);
  lastSave_ = {true, written, written ? std::string() : error};
  if (!written) engine::Debug::LogError("Save failed, the previous save is kept: " + error);
}

void PlayerDataController::Load() {
  const std::string path = savePath();
  SaveFile::ReadResult file = SaveFile::Read(path);
  if (file.status == SaveFile::ReadStatus::Missing) {
    LoadSaveDeafultData();
    return;
  }
  engine::Debug::Log("Path " + engine::Application::persistentDataPath() + fileName);

  std::string error = file.error;
  std::optional<PlayerDataSerializeable> record;
  if (file.status == SaveFile::ReadStatus::Read) record = PlayerDataSerializer::Deserialize(file.bytes, error);
  if (record) {
    playerData = std::move(*record);
    HandleIncreamentData();
    // Members out of range are repaired one by one; the rest of the file's values stay.
    for (const std::string& repair : SaveRecordCheck::Repair(playerData, limitsOf(defaultPlayerDataObject, ladderLevels)))
      engine::Debug::LogWarning("Save file: " + repair);
    return;
  }

  engine::Debug::LogWarning("Save file unreadable, starting from defaults: " + error);
  // Keep what was there for recovery; an empty file holds nothing worth keeping.
  if (!(file.status == SaveFile::ReadStatus::Read && file.bytes.empty())) {
    std::string moveError;
    const std::string movedTo = SaveFile::MoveAside(path, moveError);
    if (!movedTo.empty())
      engine::Debug::LogWarning("Unreadable save kept as " + movedTo);
    else
      engine::Debug::LogError(moveError);
  }
  LoadSaveDeafultData();
}

void PlayerDataController::LoadSaveDeafultData() {
  const TemplateValues t = readTemplate(defaultPlayerDataObject);
  playerData = PlayerDataSerializeable{};
  playerData.PlayerCash = t.cash;
  playerData.PlayerGold = t.gold;
  playerData.NitrosCount = t.nitros;
  playerData.CarsList = t.cars;
  for (const PlayerEnvironment& environment : t.environments) {
    playerData.envioronmentList.push_back(environment);
    playerData.BestTime.push_back(kNoBestTime);
  }
  Save();
}

void PlayerDataController::HandleIncreamentData() {
  // Entries the record has already keep their saved prices, stats and locks; entries
  // beyond the template's count stay.
  const TemplateValues t = readTemplate(defaultPlayerDataObject);
  for (std::size_t i = playerData.CarsList.size(); i < t.cars.size(); ++i) playerData.CarsList.push_back(t.cars[i]);
  for (std::size_t i = playerData.envioronmentList.size(); i < t.environments.size(); ++i) {
    playerData.envioronmentList.push_back(t.environments[i]);
    playerData.BestTime.push_back(kNoBestTime);
  }
}
