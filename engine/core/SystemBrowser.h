#pragma once
#include <string>

namespace engine {

// The desktop's own browser: a link is handed to the system's opener ("xdg-open") as a single
// argument, never through a shell, and the opener runs on by itself.
class SystemBrowser {
public:
    // The opener program found on the PATH, or "" when the system has none.
    static std::string Opener();
    // Starts the opener for the link; false (and why) when there is none or it cannot start.
    static bool Open(const std::string& url, std::string* why = nullptr);
};

}  // namespace engine
