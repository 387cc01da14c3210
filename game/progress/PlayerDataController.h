#pragma once
// Owns the save record for the whole run: loads it from "GameState.Gd" in the persistent
// data directory when created (or builds it from the template), and writes it whenever a
// part of the game asks. Everything else reads and changes PlayerDataController::Instance
// ->playerData directly and calls Save() when a change must last.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/progress/PlayerDataSerializeable.h"

class PlayerDataController : public engine::Component {
 public:
  static inline engine::Ref<PlayerDataController> Instance;

  // The live record. It is replaced in place, so references to it stay valid.
  PlayerDataSerializeable playerData;
  // The scene object carrying the PlayerData template and its entries.
  engine::Ref<engine::GameObject> defaultPlayerDataObject;
  // Appended directly to the data directory: its leading slash is the separator.
  std::string fileName = "/GameState.Gd";
  // Levels in the ladder (from the scene; 0: not known). A loaded record open beyond them is
  // brought back to "every level cleared".
  int ladderLevels = 0;

  void Awake() override;
  void OnDestroy() override { FlushSaves(); }

  // Writes the whole record. A failed write is logged and leaves the previous file whole;
  // the record in memory keeps its changes either way.
  void Save();
  // The same save for every frame of a run of saves (the count-up): the record is taken now
  // and written off the main thread, the newest one winning (BackgroundSave). A later Save()
  // waits for it first, so saves never land out of order.
  void SaveInBackground();
  // Returns once every save handed over has reached the file.
  void FlushSaves();
  // Reads the file into playerData, tops it up from the template and repairs members out of
  // range (logged); a missing file, or one that cannot be read (moved aside first), gives a
  // fresh record from the template.
  void Load();
  // Replaces playerData with a record built from the template, and saves it.
  void LoadSaveDeafultData();
  // Appends the template's vehicles and arenas beyond the record's counts.
  void HandleIncreamentData();

  std::string savePath() const;

  // How the latest save went, a save in the background included (waited for first).
  struct SaveOutcome {
    bool attempted = false;  // a save has run at least once
    bool written = false;    // the latest one replaced the file
    std::string error;       // why it did not, when it did not
  };
  const SaveOutcome& lastSave();

 private:
  void noteBackgroundWrites(const std::vector<std::string>& errors);

  SaveOutcome lastSave_;
  bool backgroundSaved_ = false;  // records went to the background writer since the last look
};
