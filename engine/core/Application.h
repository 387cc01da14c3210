#pragma once
#include <functional>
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

    // Opens a link: it is recorded and logged, and where the system's browser is switched on (a
    // desktop game, not tests) it goes to the browser; with no browser there, that is logged.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void setOpensSystemBrowser(bool on);

    static void Quit();
    static bool quitRequested();

    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);

    // Share sheet with a subject and text (a phone's send intent of plain text, logged here). On a
    // desktop that gave a clipboard (the window does), subject and text go to the clipboard
    // instead, the subject on the first line; returns whether they did.
    static bool ShareText(const std::string& subject, const std::string& text);
    static void setClipboardWriter(std::function<bool(const std::string& text)> writer);
    // A stable identifier of this device (the phone's secure id).
    static std::string deviceUniqueIdentifier();

    static void ResetForTests();
};

}  // namespace engine
