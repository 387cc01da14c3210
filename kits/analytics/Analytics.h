#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "kits/analytics/AnalyticsEvent.h"

namespace analytics {

// The analytics service. There is no server here: every custom event is kept in memory (the
// latest `recordCapacity` of them, for tests and diagnostics) and, unless switched off,
// appended as one JSON line to a file in the persistent data directory:
//   {"name":"level_start","parameters":{"level_index":"3"},"timestamp":"2024-05-06T07:08:09.250Z"}
// Sending never fails for the caller: a file that cannot be written is logged once and the
// game carries on. Main thread only.
class Analytics {
public:
    struct Settings {
        bool enabled = true;     // false: events are dropped altogether
        bool writeFile = true;   // false: events are only kept in memory
        std::string fileName = "analytics.jsonl";  // inside the persistent data directory
        std::size_t recordCapacity = 1000;
        // Where timestamps come from; empty means the system clock.
        std::function<std::chrono::system_clock::time_point()> clock;
    };

    static Settings& settings();

    static void CustomEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {});

    static const std::deque<AnalyticsEvent>& recorded();
    // How many recorded events carry this name.
    static std::size_t Count(std::string_view name);
    static const AnalyticsEvent* Last(std::string_view name);
    static void ClearRecorded();

    // The file the events go to.
    static std::string filePath();

    // Default settings and an empty record. (Resetting the engine empties the record too.)
    static void ResetForTests();

    // The JSON line written for an event (without the line end).
    static std::string ToJsonLine(const AnalyticsEvent& event);
};

}  // namespace analytics
