#include "kits/rooms/ClockSync.h"

#include <algorithm>

namespace rooms {

void ClockSync::AddSample(double localSent, double localReceived, double serverTime) {
    double roundTrip = localReceived - localSent;
    if (roundTrip < 0) return;  // a reply to a ping from before a clock reset
    // The server read its clock about half-way through the round trip.
    samples_.push_back({roundTrip, serverTime + roundTrip / 2 - localReceived});
    if (samples_.size() > kSamplesKept) samples_.pop_front();
    Choose();
}

void ClockSync::Seed(double localReceived, double serverTime) {
    if (!samples_.empty()) return;
    offset_ = serverTime - localReceived;
    hasEstimate_ = true;
}

void ClockSync::Reset() {
    samples_.clear();
    offset_ = 0;
    bestRoundTrip_ = 0;
    hasEstimate_ = false;
}

void ClockSync::Choose() {
    auto best = std::min_element(samples_.begin(), samples_.end(),
                                 [](const Sample& a, const Sample& b) { return a.roundTrip < b.roundTrip; });
    offset_ = best->offset;
    bestRoundTrip_ = best->roundTrip;
    hasEstimate_ = true;
}

}  // namespace rooms
