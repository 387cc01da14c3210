/*
 * Keeps a bounded history of started sounds in memory, to be read whole or counted by clip name.
 */
#include "engine/audio/AudioPlayLog.h"

#include <algorithm>

namespace engine {

namespace {

constexpr size_t kCapacity = 10000;

std::deque<AudioPlayRecord>& log() {
    // Never freed, so the log can still be used while other static objects are destroyed at exit.
    static auto* entries = new std::deque<AudioPlayRecord>();
    return *entries;
}

}  // namespace

void AudioPlayLog::Record(AudioPlayRecord record) {
    auto& l = log();
    l.push_back(std::move(record));
    while (l.size() > kCapacity) l.pop_front();
}

const std::deque<AudioPlayRecord>& AudioPlayLog::entries() { return log(); }

size_t AudioPlayLog::Count(std::string_view clipName) {
    return static_cast<size_t>(
        std::count_if(log().begin(), log().end(), [&](const AudioPlayRecord& r) { return r.clip == clipName; }));
}

void AudioPlayLog::Clear() { log().clear(); }

}  // namespace engine
