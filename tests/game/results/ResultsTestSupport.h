#pragma once
// Shared by the results tests: a world at process start with a save controller writing into
// a scratch directory, and small builders for labels and objects.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Text.h"
#include "game/core/ProcessStart.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "game/results/ResultsServices.h"
#include "kits/analytics/Analytics.h"

namespace results_test {

// A fresh data directory per test, removed afterwards.
class TempDir : public engine::TempDirectory {
public:
    TempDir() : engine::TempDirectory("gravelmaw-results") {}
};

// Process start, a scratch data directory, nothing connected to the results screens.
class World : public engine::EngineFixture {
public:
    explicit World(unsigned seed = 1) : engine::EngineFixture(seed) {
        ProcessStart::Restore(seed);
        engine::Application::setPersistentDataPath(dir.path());
        analytics::Analytics::ResetForTests();
        analytics::Analytics::settings().writeFile = false;
        ResultsServices::Reset();
    }
    ~World() override { ResultsServices::Reset(); }

    // The save controller as the menu scene creates it (a fresh record: no save file yet).
    PlayerDataSerializeable& CreateSaveController() {
        engine::GameObject* o = Create("PlayerDataController");
        PlayerDataController* controller = o->AddComponent<PlayerDataController>();
        return controller->playerData;
    }
    PlayerDataSerializeable& record() { return PlayerDataController::Instance->playerData; }

    // What the save file holds now.
    std::optional<PlayerDataSerializeable> SavedRecord() {
        SaveFile::ReadResult file = SaveFile::Read(PlayerDataController::Instance->savePath());
        if (file.status != SaveFile::ReadStatus::Read) return std::nullopt;
        std::string error;
        return PlayerDataSerializer::Deserialize(file.bytes, error);
    }

    TempDir dir;
};

inline engine::Text* AddLabel(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* o = engine::CurrentScene().CreateGameObject(name, &parent.transform());
    return o->AddComponent<engine::Text>();
}

inline engine::GameObject* AddChild(engine::GameObject& parent, const std::string& name, bool active = true) {
    engine::GameObject* o = engine::CurrentScene().CreateGameObject(name, &parent.transform());
    o->SetActive(active);
    return o;
}

}  // namespace results_test
