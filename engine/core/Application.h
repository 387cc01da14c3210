#pragma once
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The device and process: data directory, outside links, quitting, reachability, and desktop
// stand-ins for the phone-only calls (they log what they would do).
class Application {
public:
    // XDG data dir + product name, unless a directory was set (the --data-dir option).
    static std::string persistentDataPath();
    static void setPersistentDataPath(const std::string& dir);
    static void setProductName(const std::string& name);
    static const std::string& productName();

    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    static void Quit();
    static bool quitRequested();

    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);

    // Share sheet with a subject and text (a phone's send intent).
    static void ShareText(const std::string& subject, const std::string& text);
    // A stable identifier of this device (the phone's secure id).
    static std::string deviceUniqueIdentifier();

    static void ResetForTests();
};

}  // namespace engine
