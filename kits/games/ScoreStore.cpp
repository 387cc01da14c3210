/*
 * Keeps each leaderboard's player, best score, latest score and report count in one JSON file.
 * Nothing is cached: Find() and Record() both read the whole file through ReadAll(), and Record()
 * then changes one entry and writes everything back. Number() and Text() turn missing or mistyped
 * fields into 0 or an empty string, so a damaged entry does not stop either of them.
 */
#include "kits/games/ScoreStore.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/resources/DurableFile.h"
#include "kits/games/GamesSettings.h"

namespace games {

namespace {

constexpr std::size_t kMaxFileBytes = 1u << 20;

// The scores kept so far: none when there is no file; a file that cannot be read is moved
// aside (so it can be looked at) and the scores start again.
nlohmann::json ReadAll() {
    const std::string file = ScoreStore::path();
    engine::DurableFile::ReadResult read = engine::DurableFile::Read(file, kMaxFileBytes);
    if (read.status == engine::DurableFile::ReadStatus::Missing) return nlohmann::json::object();
    // Stays null unless the read succeeded. Parsing runs with exceptions off, so broken JSON gives
    // a discarded value that fails the object test below and the file is moved aside. A file
    // without "leaderboards" passes, because the default is an empty object.
    nlohmann::json data;
    if (read.status == engine::DurableFile::ReadStatus::Read)
        data = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (read.status == engine::DurableFile::ReadStatus::Read && data.is_object() &&
        data.value("leaderboards", nlohmann::json::object()).is_object())
        return data;
    std::string error;
    const std::string aside = engine::DurableFile::MoveAside(file, error);
    engine::Debug::LogWarning("games: the scores file cannot be read" + (aside.empty() ? ": " + error : ", moved to " + aside));
    return nlohmann::json::object();
}

std::int64_t Number(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    // Only whole numbers count: 12.5 or "12" in the file is read as 0.
    return it != entry.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

std::string Text(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::string ScoreStore::path() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / GamesSettings::current().fileName).string();
}

std::optional<LeaderboardEntry> ScoreStore::Find(const std::string& leaderboardId) {
    const nlohmann::json all = ReadAll();
    const nlohmann::json boards = all.value("leaderboards", nlohmann::json::object());
    const auto it = boards.find(leaderboardId);
    // An entry of the wrong type is treated as no entry; the rest of the file stays in use.
    if (it == boards.end() || !it->is_object()) return std::nullopt;
    LeaderboardEntry entry;
    entry.player = Text(*it, "player");
    entry.best = Number(*it, "best");
    entry.latest = Number(*it, "latest");
    entry.reports = Number(*it, "reports");
    return entry;
}

bool ScoreStore::Record(const std::string& leaderboardId, const std::string& player, std::int64_t score,
                        std::string& error) {
    nlohmann::json all = ReadAll();
    // Indexing creates what is missing, as null, which the next line turns into an object.
    // ReadAll() has made sure that "leaderboards" is an object or absent, as indexing another type
    // by name would throw.
    nlohmann::json& entry = all["leaderboards"][leaderboardId];
    if (!entry.is_object()) entry = nlohmann::json::object();
    // Told by the report count, because a missing best reads as 0: a first score of -5 would
    // otherwise lose to that 0 and never be stored as the best.
    const bool first = Number(entry, "reports") == 0;
    entry["player"] = player;
    entry["best"] = first ? score : std::max(score, Number(entry, "best"));
    entry["latest"] = score;
    entry["reports"] = Number(entry, "reports") + 1;
    return engine::DurableFile::WriteAtomically(path(), all.dump(2) + "\n", error);
}

}  // namespace games
