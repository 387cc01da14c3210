/*
 * Keeps process-wide settings and requests in one static State that the static methods read and
 * change. Requests such as quitting or opening a link are recorded there, for other code to query.
 * The data directory is worked out on first use and then remembered, and the device id is stored
 * in a file inside it. ResetForTests clears the recorded requests but keeps the directory and
 * product name.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/SystemBrowser.h"

namespace engine {

namespace {
struct State {
    std::string dataPath;
    std::string product = "app";
    std::vector<std::string> urls;
    bool quit = false;
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool browser = false;
    std::function<bool(const std::string&)> clipboard;
};
State& st() {
    static State s;
    return s;
}
}  // namespace

std::string Application::persistentDataPath() {
    auto& s = st();
    // Once built the path is kept, so a product name set after the first call no longer changes
    // it. With only HOME set and the product "app" it ends in .local/share/app, and an empty
    // variable counts as unset.
    if (s.dataPath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        std::filesystem::path base = xdg && *xdg ? std::filesystem::path(xdg)
                                     : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                                     : std::filesystem::temp_directory_path();
        s.dataPath = (base / s.product).string();
    }
    std::error_code ec;
    // Run on every call, so a directory removed meanwhile is made again; the error code keeps a
    // failure from throwing.
    std::filesystem::create_directories(s.dataPath, ec);
    return s.dataPath;
}

void Application::setPersistentDataPath(const std::string& dir) { st().dataPath = dir; }
void Application::setProductName(const std::string& name) { st().product = name; }
const std::string& Application::productName() { return st().product; }

void Application::OpenURL(const std::string& url) {
    st().urls.push_back(url);
    Debug::Log("open url: " + url);
    if (!st().browser) return;
    std::string why;
    if (!SystemBrowser::Open(url, &why)) Debug::LogWarning("cannot open " + url + " in a browser: " + why);
}

void Application::setOpensSystemBrowser(bool on) { st().browser = on; }

const std::vector<std::string>& Application::openedUrls() { return st().urls; }

// Only raises a flag; whoever runs the loop has to poll quitRequested() and end it.
void Application::Quit() { st().quit = true; }
bool Application::quitRequested() { return st().quit; }

NetworkReachability Application::internetReachability() { return st().reach; }
void Application::setInternetReachability(NetworkReachability r) { st().reach = r; }

bool Application::ShareText(const std::string& subject, const std::string& text) {
    // An empty std::function throws when called, so it is tested first.
    if (st().clipboard && st().clipboard(subject + "\n" + text)) {
        Debug::Log("shared to the clipboard: " + subject);
        return true;
    }
    Debug::Log("share intent: subject \"" + subject + "\" text \"" + text + "\"");
    return false;
}

void Application::setClipboardWriter(std::function<bool(const std::string&)> writer) {
    st().clipboard = std::move(writer);
}

std::string Application::deviceUniqueIdentifier() {
    // Kept in the data directory so it stays the same across runs, like a phone's id.
    std::filesystem::path file = std::filesystem::path(persistentDataPath()) / "device-id";
    std::ifstream in(file);
    std::string id;
    // Four words of 8 hex digits make 32 characters, so a missing or cut-off file fails this check
    // and gets a new id.
    if (in >> id && id.size() == 32) return id;
    std::random_device rd;
    std::ostringstream os;
    for (int i = 0; i < 4; ++i) {
        char buf[9];
        std::snprintf(buf, sizeof buf, "%08x", rd());
        os << buf;
    }
    id = os.str();
    std::ofstream(file) << id;
    Debug::Log("device id created: " + id);
    return id;
}

void Application::ResetForTests() {
    auto& s = st();
    s.urls.clear();
    s.quit = false;
    s.reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    s.browser = false;
    s.clipboard = nullptr;
}

}  // namespace engine
