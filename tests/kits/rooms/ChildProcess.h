#pragma once
// Programs a test starts and stops itself (a private redis-server, a room server to kill):
// started with fork/exec, their standard output read through a pipe, stopped by their PID.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace rooms::testing {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(SIGTERM); }

    // False when it cannot be started (the program missing shows as an early exit).
    bool Start(const std::vector<std::string>& argv) {
        int out[2];
        if (pipe(out) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(out[1]);
        output_ = out[0];
        fcntl(output_, F_SETFL, O_NONBLOCK);
        return true;
    }

    // Reads its output until a line contains `text` or the time is up; the whole line.
    std::string WaitForLine(const std::string& text, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto end = buffer_.find('\n'); end != std::string::npos; end = buffer_.find('\n')) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (line.find(text) != std::string::npos) return line;
            }
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char chunk[4096];
                ssize_t n = read(output_, chunk, sizeof chunk);
                if (n > 0) buffer_.append(chunk, static_cast<std::size_t>(n));
                if (n == 0) return {};  // it exited
            }
        }
        return {};
    }

    // Signals it and waits for it to end.
    void Stop(int signal) {
        if (pid_ > 0) {
            kill(pid_, signal);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        if (output_ >= 0) close(output_);
        output_ = -1;
    }
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
};

}  // namespace rooms::testing
