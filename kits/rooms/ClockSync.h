#pragma once
#include <cstddef>
#include <deque>

namespace rooms {

// Estimates the server clock from ping replies. Each sample is (local send time, local
// receive time, server time in the reply); the sample with the shortest round trip among
// the recent ones is trusted, since a quick reply bounds the error tightest.
class ClockSync {
public:
    static constexpr std::size_t kSamplesKept = 16;

    void AddSample(double localSent, double localReceived, double serverTime);
    // A first guess before any ping: the server time seen in a message just received.
    void Seed(double localReceived, double serverTime);
    void Reset();

    bool hasEstimate() const { return hasEstimate_; }
    // Server time = local time + offset().
    double offset() const { return offset_; }
    double bestRoundTrip() const { return bestRoundTrip_; }

private:
    struct Sample {
        double roundTrip;
        double offset;
    };
    void Choose();

    std::deque<Sample> samples_;
    double offset_ = 0;
    double bestRoundTrip_ = 0;
    bool hasEstimate_ = false;
};

}  // namespace rooms
