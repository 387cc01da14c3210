#pragma once
#include <functional>
#include <string>

namespace ads {

struct HouseAd;

enum class Network { First, Second };
enum class AdKind { Banner, Interstitial, RewardedVideo };
// How a full-screen advert ended: an interstitial closed, a video watched to its end, a video skipped.
enum class AdEnd { Closed, Finished, Skipped };

const char* NameOf(Network network);  // "first network", "second network"
const char* NameOf(AdKind kind);      // "banner", "interstitial", "rewarded video"
const char* NameOf(AdEnd end);        // "closed", "finished", "skipped"

// A full-screen advert to show and whom it tells what happens: opened when it covers the
// screen, leftApplication when the player follows it to the store, rewarded when a video has
// been watched to its end, closed once with how it ended.
struct Presentation {
    Network network = Network::First;
    AdKind kind = AdKind::Interstitial;
    const HouseAd* ad = nullptr;
    bool testAd = false;
    std::function<void()> opened, leftApplication, rewarded;
    std::function<void(AdEnd)> closed;
};

// One advert that was shown, for diagnostics and tests.
struct ShowRecord {
    Network network;
    AdKind kind;
    std::string game;
    AdEnd end;
};

}  // namespace ads
