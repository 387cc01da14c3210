/*
 * Stores log lines in one process-wide queue that drops its oldest entries beyond a set capacity.
 * The Debug functions feed it through Write, and the query functions scan what is still held.
 */
#include "engine/core/LogSink.h"

#include <cstdio>

#include "engine/core/Debug.h"

namespace engine {

namespace {
struct SinkState {
    std::deque<LogLine> lines;
    size_t capacity = 20000;
    bool echo = false;
};
SinkState& state() {
    static SinkState s;
    return s;
}
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void LogSink::Write(LogLevel level, std::string_view text) {
    auto& s = state();
    s.lines.push_back({level, std::string(text)});
    while (s.lines.size() > s.capacity) s.lines.pop_front();
    // The explicit length is needed because a string_view need not end in a null character.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

// Refers to the live queue, so later writes and Clear show through it; texts() returns copies
// instead.
const std::deque<LogLine>& LogSink::lines() { return state().lines; }

std::vector<std::string> LogSink::texts() {
    std::vector<std::string> out;
    for (auto& l : state().lines) out.push_back(l.text);
    return out;
}

bool LogSink::Contains(std::string_view fragment) { return Count(fragment) > 0; }

size_t LogSink::Count(std::string_view fragment) {
    size_t n = 0;
    // Counts matching lines, not occurrences: a line holding the fragment twice adds one.
    for (auto& l : state().lines) n += l.text.find(fragment) != std::string::npos;
    return n;
}

void LogSink::Clear() { state().lines.clear(); }
void LogSink::setEcho(bool on) { state().echo = on; }
// Zero becomes 1, so the newest line is kept. A lower limit trims the queue only at the next
// Write.
void LogSink::setCapacity(size_t maxLines) { state().capacity = maxLines ? maxLines : 1; }

void Debug::Log(std::string_view message) { LogSink::Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { LogSink::Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { LogSink::Write(LogLevel::Error, message); }

}  // namespace engine
