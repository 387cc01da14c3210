/*
 * Records custom events in memory and, when the settings ask for it, as lines in a file.
 * CustomEvent() stamps the event with the time, passes it to Append() for the file and then to
 * Keep() for the bounded record, which recorded(), Count() and Last() read. Settings and record
 * live in one shared State, and a hook added on first use clears the record when the engine is
 * reset.
 */
#include "kits/analytics/Analytics.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace analytics {

namespace {

struct State {
    Analytics::Settings settings;
    std::deque<AnalyticsEvent> record;
    bool resetHookInstalled = false;
    bool writeFailureLogged = false;
};

State& state() {
    static State s;
    return s;
}

// Tests that reset the engine start from an empty record.
class ResetHook : public engine::EngineSystem {
public:
    void OnEngineReset() override { Analytics::ClearRecorded(); }
};

void InstallResetHook() {
    State& s = state();
    // Both CustomEvent() and recorded() come through here, so the flag keeps the hook from being
    // added to the engine more than once.
    if (s.resetHookInstalled) return;
    s.resetHookInstalled = true;
    engine::Engine::get().AddSystem(std::make_shared<ResetHook>());
}

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    int millis = static_cast<int>(ms % 1000);
    // Division rounds towards zero, so times before 1970 need a borrow from the seconds. For -250
    // ms it gives 0 s and -250 ms, which becomes -1 s and 750 ms: 1969-12-31T23:59:59.750Z.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

void Keep(AnalyticsEvent event) {
    State& s = state();
    // The newest event goes in before the oldest are dropped, so a lowered capacity takes effect
    // at the next event, and a capacity of 0 leaves the record empty.
    s.record.push_back(std::move(event));
    while (s.record.size() > s.settings.recordCapacity) s.record.pop_front();
}

void Append(const AnalyticsEvent& event) {
    State& s = state();
    // The path is worked out and the file opened anew for each event, so a changed fileName
    // applies from the next one.
    const std::filesystem::path path = Analytics::filePath();
    std::error_code ec;
    // The error code keeps this from throwing. Its value is not looked at, because a missing
    // directory shows up as a failed open below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << Analytics::ToJsonLine(event) << '\n';
    if (out) {
        s.writeFailureLogged = false;
        return;
    }
    // Once per run of failures: a full disk should not also flood the log.
    if (!s.writeFailureLogged) engine::Debug::LogWarning("analytics: cannot write " + path.string());
    s.writeFailureLogged = true;
}

}  // namespace

Analytics::Settings& Analytics::settings() { return state().settings; }

void Analytics::CustomEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    InstallResetHook();
    State& s = state();
    if (!s.settings.enabled) return;
    if (name.empty()) {
        engine::Debug::LogWarning("analytics: an event without a name was dropped");
        return;
    }
    AnalyticsEvent event{std::string(name), parameters,
                         UtcTimestamp(s.settings.clock ? s.settings.clock() : std::chrono::system_clock::now())};
    // Writing comes first because Keep() takes the event by move and leaves nothing dependable to
    // write.
    if (s.settings.writeFile) Append(event);
    Keep(std::move(event));
}

// Returns the live record, not a copy: later events appear in it and a clear empties it under the
// caller.
const std::deque<AnalyticsEvent>& Analytics::recorded() {
    InstallResetHook();
    return state().record;
}

std::size_t Analytics::Count(std::string_view name) {
    std::size_t n = 0;
    for (const auto& e : recorded()) n += e.name == name;
    return n;
}

// Searches from the newest event back. The pointer refers into the record, so it is good only
// until that event is pushed out by the capacity or the record is cleared; copy the event to keep
// it longer.
const AnalyticsEvent* Analytics::Last(std::string_view name) {
    const auto& record = recorded();
    for (auto it = record.rbegin(); it != record.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void Analytics::ClearRecorded() { state().record.clear(); }

std::string Analytics::filePath() {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / state().settings.fileName).string();
}

void Analytics::ResetForTests() {
    State& s = state();
    // resetHookInstalled is left alone, since the hook stays with the engine and a second one
    // would be added otherwise.
    s.settings = Settings{};
    s.record.clear();
    s.writeFailureLogged = false;
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["name"] = event.name;
    // Set up front so that an event without parameters still writes an empty object. Line breaks
    // inside values are escaped by the dump, which keeps one event to one line.
    line["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.parameters) line["parameters"][key] = value;
    line["timestamp"] = event.timestamp;
    // Player names and other outside text may not be valid UTF-8: such bytes are replaced
    // rather than losing the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace analytics
