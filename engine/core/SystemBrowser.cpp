/*
 * Finds the desktop's link opener on the PATH and runs it as a child process with the link as its
 * one argument. Open looks the program up through Opener on each call, then leaves the child's
 * exit to a detached thread, so it returns without waiting for the opener to finish.
 */
#include "engine/core/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

std::string SystemBrowser::Opener() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // By convention an empty PATH entry means the current directory; skipping it keeps a
        // program lying there from being picked.
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / "xdg-open";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

bool SystemBrowser::Open(const std::string& url, std::string* why) {
    std::string opener = Opener();
    if (opener.empty()) {
        if (why) *why = "no browser opener (xdg-open) on this system";
        return false;
    }
    std::vector<char*> argv = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so rc, not errno, goes to strerror.
    if (rc != 0) {
        if (why) *why = std::strerror(rc);
        return false;
    }
    // The opener may stay until the browser has started; reap it off the game's thread.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; without the retry the finished child could stay a
        // zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
