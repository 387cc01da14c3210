#pragma once
#include <functional>
#include <string>

namespace ads {

// The second advert network: placements by name, each ready or not, shown with a result. Its
// placements are "video" (the default: a full-screen advert that can be closed after a couple
// of seconds) and "rewardedVideo". Once initialised it loads every placement, and loads a
// placement again after each show; a placement that got nothing tries again a while later.
class SecondNetwork {
public:
    enum class ShowResult { Failed, Skipped, Finished };
    struct ShowOptions {
        std::function<void(ShowResult)> resultCallback;
    };

    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    // Seconds before a placement that got nothing asks again.
    static constexpr float kRetrySeconds = 10;

    static bool isSupported();
    static bool isInitialized();
    // Starts the network for a game. An empty identifier is refused (logged; not initialised).
    // In test mode its adverts are marked as test adverts.
    static void Initialize(const std::string& gameId, bool testMode);

    static bool IsReady();
    static bool IsReady(const std::string& placementId);

    // Shows the default placement (nothing happens when it is not ready).
    static void Show();
    // Shows a placement; the result arrives once it has ended: Finished when watched (or, for
    // the default placement, closed), Skipped when skipped, Failed when nothing could be
    // shown (not ready, an unknown placement, another advert on screen, or a failing network).
    static void Show(const std::string& placementId, ShowOptions options = {});

    static void ResetForTests();
};

}  // namespace ads
