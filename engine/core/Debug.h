#pragma once
#include <string>
#include <string_view>

namespace engine {

// Plain log lines, as the game writes them ("Na Guest 123"). They go to the LogSink.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

}  // namespace engine
