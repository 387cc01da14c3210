/*
 * Holds the process's quality level and tells listeners when it moves.
 */
#include "engine/graphics/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    int level = QualitySettings::kHighest;
    bool expensive = true;
    Event<int> changed;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

int QualitySettings::GetQualityLevel() { return st().level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    State& s = st();
    int next = std::clamp(level, kLowest, kHighest);
    s.expensive = applyExpensiveChanges;
    // The flag above is stored first, so repeating a level still updates it without raising an
    // event. Asking for 9 at level 5 clamps to 5 and stays silent.
    if (next == s.level) return;
    s.level = next;
    s.changed.Invoke(next);
}

bool QualitySettings::expensiveChangesApplied() { return st().expensive; }

Event<int>& QualitySettings::changed() { return st().changed; }

void QualitySettings::ResetForTests() {
    State& s = st();
    s.level = kHighest;
    s.expensive = true;
    s.changed.Clear();
}

}  // namespace engine
