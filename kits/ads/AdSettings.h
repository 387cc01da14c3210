#pragma once
#include <string>
#include <vector>

namespace ads {

// How the local advert provider behaves for one network.
struct NetworkBehaviour {
    bool fill = true;          // false: the network has no advert to give (never ready; loads fail with "No fill")
    bool fail = false;         // true: its adverts fail (first network: loads fail; second network: shows fail)
    bool skip = false;         // true: a rewarded video nobody watches (headless) is skipped, not finished
    float loadSeconds = 0.5f;  // real seconds from a request to its advert (or its failure)
};

// Settings of the advert networks on this machine. The game reads them from
// "ads-settings.json" in the persistent data directory and then from the environment
// variable GRAVELMAW_ADS, which overrides the file key by key:
//
//   {"first": {"fill": true, "fail": false, "skip": false, "loadSeconds": 0.5},
//    "second": {"fill": false}, "closableAfter": 2, "videoSeconds": 5,
//    "testDevices": ["3F2A..."]}
//   GRAVELMAW_ADS="second.fill=false,first.loadSeconds=0,second.skip=true"
struct AdSettings {
    NetworkBehaviour first, second;
    // true: adverts are drawn on screen and the player watches or closes them (a window);
    // false: they complete at once as the behaviour says, and are logged (headless).
    bool onScreen = false;
    float closableAfter = 2;  // seconds before an interstitial can be closed
    float videoSeconds = 5;   // length of a rewarded video
    // Device identifiers of test devices (they get no banners or interstitials).
    std::vector<std::string> testDevices;
    // The store page of a promoted game is this followed by its package name.
    std::string storePage = "https://play.google.com/store/apps/details?id=";

    static AdSettings& current();

    // Reads the file (when there is one) and then the environment into current(). Mistakes are
    // described in `error` (one line each) and leave the values they name unchanged; the
    // return value says whether there were none.
    static bool Load(std::string& error);
    // Applies one setting given as text ("second.fill", "false"); false with `error` when the
    // key is unknown or the value does not fit it.
    static bool Set(const std::string& key, const std::string& value, std::string& error);
    // Applies a list "key=value,key=value" (commas or spaces between the pairs).
    static bool SetAll(const std::string& list, std::string& error);

    static const char* fileName() { return "ads-settings.json"; }
    static const char* environmentVariable() { return "GRAVELMAW_ADS"; }

    // Back to the defaults.
    static void ResetForTests();
};

}  // namespace ads
