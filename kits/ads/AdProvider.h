#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kits/ads/AdTypes.h"

namespace ads {

struct NetworkBehaviour;

// The local provider behind both advert networks on this machine: it "loads" adverts of our
// own games after the network's loading time, fails or has nothing as the settings say, and
// shows them. With AdSettings::onScreen adverts are drawn over the game (AdOverlay) and the
// player watches, skips or closes them; otherwise they complete at the next frame as the
// settings say (finished, or skipped) and are logged:
//   ads: second network rewarded video "Frostpass Rally": finished
// Everything runs on the main thread; results arrive at a frame start.
class AdProvider {
public:
    // An advert for `network`: after its loading time `done` receives the game to show, or no
    // game and why ("No fill", "Network error").
    using LoadDone = std::function<void(const HouseAd* ad, const std::string& error)>;
    // `after` adds to the loading time (a network trying again a while after a failure).
    static void Load(Network network, AdKind kind, LoadDone done, float after = 0);
    // Runs `action` at the next frame start (results that must not arrive inside the call
    // that asked for them).
    static void Later(std::function<void()> action);

    // Shows a full-screen advert. False (nothing shown) while another one is up.
    static bool Present(Presentation presentation);
    // A full-screen advert is up.
    static bool presenting();

    // Banners by the id of their owner: a strip at the top of the screen while shown.
    static void ShowBanner(int id, const HouseAd& ad, bool testAd, std::function<void()> clicked);
    static void HideBanner(int id);
    static bool bannerShown(int id);
    static int NewBannerId();

    // What was shown so far, oldest first.
    static const std::vector<ShowRecord>& history();

    // The overlay reports the end of what it showed.
    static void Ended(const Presentation& presentation, AdEnd end);

    static const NetworkBehaviour& behaviourOf(Network network);

    // The whole kit back to its start: pending loads, shown adverts, the record, the second
    // network's state, the shared rewarded video and the rotation of games. (Resetting the
    // engine does this too; the settings stay as they are.)
    static void ResetForTests();
};

}  // namespace ads
