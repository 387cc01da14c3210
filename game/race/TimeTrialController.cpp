#include "game/race/TimeTrialController.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/SaveArithmetic.h"
#include "game/race/LevelsManager.h"
#include "game/race/RaceHooks.h"
#include "kits/analytics/Analytics.h"
#include "kits/rooms/RoomService.h"

// --- the clock formatter -------------------------------------------------------------------------

namespace {

enum class Part { Minutes, Seconds, Tenths, Hundredths, Thousandths };

// One number of a clock text and the fewest digits it is written with.
struct Field {
    Part part;
    int digits;
};

// "a:b" or "a:b.c".
struct Layout {
    Field first;
    Field second;
    std::optional<Field> fraction;
};

const std::map<std::string, Layout>& layouts() {
    using P = Part;
    static const std::map<std::string, Layout> table = {
        {"0:00.00", {{P::Minutes, 1}, {P::Seconds, 2}, Field{P::Hundredths, 2}}},
        {"0:00.0", {{P::Minutes, 1}, {P::Seconds, 2}, Field{P::Tenths, 1}}},
        {"0:00.000", {{P::Minutes, 1}, {P::Seconds, 2}, Field{P::Thousandths, 3}}},
        {"#0:00.00", {{P::Minutes, 1}, {P::Seconds, 2}, Field{P::Hundredths, 2}}},
        {"#0:00.0", {{P::Minutes, 1}, {P::Seconds, 2}, Field{P::Tenths, 1}}},
        {"#0:00.000", {{P::Minutes, 1}, {P::Seconds, 2}, Field{P::Thousandths, 3}}},
        {"#0:00", {{P::Minutes, 1}, {P::Seconds, 2}, std::nullopt}},
        {"#00:00", {{P::Minutes, 2}, {P::Seconds, 2}, std::nullopt}},
        // Without a minutes field the whole minutes are dropped and a colon, not a point,
        // stands before the fraction.
        {"00.00", {{P::Seconds, 2}, {P::Hundredths, 2}, std::nullopt}},
        {"00.000", {{P::Seconds, 2}, {P::Thousandths, 3}, std::nullopt}},
        {"00.0", {{P::Seconds, 2}, {P::Tenths, 1}, std::nullopt}},
        {"#0.0", {{P::Seconds, 1}, {P::Tenths, 1}, std::nullopt}},
        {"#00.000", {{P::Seconds, 2}, {P::Thousandths, 3}, std::nullopt}},
    };
    return table;
}

// Every part is worked out in single precision and truncated.
float partOf(float t, Part part) {
    switch (part) {
        case Part::Minutes:
            return std::floor(t / 60.0f);
        case Part::Seconds:
            return std::fmod(std::floor(t), 60.0f);
        case Part::Tenths:
            return std::floor(std::fmod(t * 10.0f, 10.0f));
        case Part::Hundredths:
            return std::floor(std::fmod(t * 100.0f, 100.0f));
        case Part::Thousandths:
        default:
            return std::floor(std::fmod(t * 1000.0f, 1000.0f));
    }
}

// A whole number with at least `digits` digits after its sign, however large it is.
std::string whole(float value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*.0f", digits, std::fabs(static_cast<double>(value)));
    return (value < 0 ? "-" : "") + std::string(buf);
}

std::string write(float t, const Field& field) { return whole(partOf(t, field.part), field.digits); }

}  // namespace

std::string TimeTrialController::FloatToTime(float toConvert, const std::string& format) {
    auto it = layouts().find(format);
    if (it == layouts().end()) return "error";
    const Layout& layout = it->second;
    std::string text = write(toConvert, layout.first) + ":" + write(toConvert, layout.second);
    if (layout.fraction) text += "." + write(toConvert, *layout.fraction);
    return text;
}

// --- the results panel -----------------------------------------------------------------------------

namespace {

constexpr float kNoBestTime = 1500;  // what the save record holds for an arena never finished
const char* const kTimeFormat = "#0:00.0";

void setText(engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void TimeTrialController::OnEnable() {
    // The order of the draws is part of the game: cash, gold, then experience.
    const int cash = engine::Random::Range(500, 1000);
    const int gold = engine::Random::Range(200, 300);
    const int experience = engine::Random::Range(300, 400);
    setText(goldRewardForTimeMode, std::to_string(gold));
    setText(cashRewardForTimeMode, std::to_string(cash));

    LevelsManager* levels = LevelsManager::instance.get();
    const float run = levels ? levels->endTime - levels->startTime : 0.0f;
    recordBestTime(run);
    setText(currenttimeForTimeMode, FloatToTime(run, kTimeFormat));

    int levelIndex = 0;
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        PlayerDataSerializeable& record = save->playerData;
        SaveArithmetic::Add(record.PlayerGold, gold);
        SaveArithmetic::Add(record.PlayerCash, cash);
        SaveArithmetic::Add(record.xpoints, experience);
        if (SaveArithmetic::RankUpDue(record)) RaceHooks::RankUp();
        save->Save();
        levelIndex = record.multiplayerLevel;
    } else {
        engine::Debug::LogWarning("TimeTrialController: no save controller; the rewards are not kept");
    }
    startLeaving();
    analytics::Analytics::CustomEvent("level_complete", {{"level_index", std::to_string(levelIndex)}});
}

void TimeTrialController::recordBestTime(float runSeconds) {
    PlayerDataController* save = PlayerDataController::Instance.get();
    if (!save) return;
    std::vector<float>& best = save->playerData.BestTime;
    const int arena = save->playerData.CurrentEnvironment - 1;
    if (arena < 0) {
        engine::Debug::LogError("TimeTrialController: no arena " + std::to_string(arena + 1) + " for a best time");
        return;
    }
    // An arena the record has no entry for yet has no best time yet.
    if (static_cast<size_t>(arena) >= best.size()) best.resize(static_cast<size_t>(arena) + 1, kNoBestTime);
    float& arenaBest = best[static_cast<size_t>(arena)];
    if (runSeconds < arenaBest) arenaBest = runSeconds;
    setText(besttimeForTimeMode, FloatToTime(arenaBest, kTimeFormat));
}

void TimeTrialController::startLeaving() {
    engine::Ref<TimeTrialController> self(this);
    auto leave = [self] {
        if (auto* panel = self.get()) panel->FinishedCountDown();
    };
    // Without the panel's countdown label the room is still left on time.
    if (!RaceHooks::StartCountDown(m_CountDown.get(), kLeaveAfterSeconds, leave))
        Invoke(&TimeTrialController::FinishedCountDown, kLeaveAfterSeconds);
}

void TimeTrialController::FinishedCountDown() { rooms::RoomService::Instance().LeaveRoom(true); }
