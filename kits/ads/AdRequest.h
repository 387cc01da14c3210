#pragma once
#include <string>
#include <utility>
#include <vector>

namespace ads {

// What the first network is asked for: optionally naming test devices, for which it gives
// test adverts instead of real ones.
class AdRequest {
public:
    AdRequest& AddTestDevice(std::string deviceId) {
        testDevices_.push_back(std::move(deviceId));
        return *this;
    }
    const std::vector<std::string>& testDevices() const { return testDevices_; }

private:
    std::vector<std::string> testDevices_;
};

// The first network's banner sizes and places on the screen.
enum class AdSize { Standard };
enum class AdPosition { Top, Bottom };

// What a rewarded video pays, as the network reports it.
struct Reward {
    std::string type;
    double amount = 0;
};

}  // namespace ads
