#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Keeps the most recent log lines so tests (and the headless runner) can read them back.
class LogSink {
public:
    static void Write(LogLevel level, std::string_view text);
    static const std::deque<LogLine>& lines();
    static std::vector<std::string> texts();
    static bool Contains(std::string_view fragment);
    static size_t Count(std::string_view fragment);
    static void Clear();
    // Echo each line to standard error as it is written (off by default).
    static void setEcho(bool on);
    static void setCapacity(size_t maxLines);
};

}  // namespace engine
