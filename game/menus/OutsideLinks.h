#pragma once
#include <string>

// The maker's pages the menus link to. Settings: the values below are the defaults, and the
// environment may replace each at start-up (ReadEnvironment):
//   GRAVELMAW_STORE_ADDRESS (the app store, ending in '/'), GRAVELMAW_DEVELOPER (the maker's
//   name on the store), GRAVELMAW_VIDEO_CHANNEL, GRAVELMAW_SOCIAL_PAGE.
// The game's own store page is MConstants::RATE_US.
class OutsideLinks {
public:
    static inline std::string storeAddress = "https://play.google.com/";
    static inline std::string developerName = "Quarrowfen";
    static inline std::string videoChannel = "https://www.youtube.com/@quarrowfen";
    static inline std::string socialPage = "https://www.facebook.com/quarrowfen";

    // The store's page of the maker's games.
    static std::string DeveloperPage() { return storeAddress + "store/apps/dev?id=" + developerName; }
    // The channel with its subscribe prompt.
    static std::string ChannelSubscribePage() { return videoChannel + "?sub_confirmation=1"; }

    static void ReadEnvironment();
    static void ResetToDefaults();
};
