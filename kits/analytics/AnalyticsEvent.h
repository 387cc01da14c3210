#pragma once
#include <map>
#include <string>

namespace analytics {

// One custom event as it was sent: its name, its string parameters and when (UTC, ISO 8601
// with milliseconds, e.g. "2024-05-06T07:08:09.250Z").
struct AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> parameters;
    std::string timestamp;
};

}  // namespace analytics
