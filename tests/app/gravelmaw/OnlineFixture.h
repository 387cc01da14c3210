// Online matches between real processes: a room server on a free loopback port and several
// headless games, each with its own data directory, all started and stopped by the test.
#pragma once
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace online {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline fs::path TestDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("gravelmaw-online-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A loopback UDP port that nobody uses right now.
inline int FreeUdpPort() {
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// One child process with its output in a file.
class Process {
public:
    Process(const std::vector<std::string>& argv, const fs::path& output, const std::vector<std::string>& env = {})
        : output_(output) {
        pid_ = ::fork();
        if (pid_ == 0) {
            FILE* out = std::fopen(output.c_str(), "w");
            if (out) {
                ::dup2(fileno(out), 1);
                ::dup2(fileno(out), 2);
            }
            for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
    }
    ~Process() { Kill(SIGKILL); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the exit; -1 when it had to be killed at the deadline or died of a signal.
    int Wait(std::chrono::seconds limit) {
        if (done_) return status_;
        auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            int st = 0;
            if (::waitpid(pid_, &st, WNOHANG) == pid_) {
                done_ = true;
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                return status_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Kill(SIGKILL);
        return -1;
    }
    void Kill(int signal) {
        if (done_ || pid_ <= 0) return;
        ::kill(pid_, signal);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        done_ = true;
        status_ = -1;
    }
    std::string Output() const {
        std::ifstream in(output_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Output());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }
    // Waits until the output holds `text` (false at the deadline).
    bool WaitFor(const std::string& text, std::chrono::seconds limit) const {
        auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            if (Printed(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    fs::path output_;
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -1;
};

// A short one-lap track and a short demolition clock keep a whole online match under a minute.
inline fs::path ShortTrackDir(const fs::path& dir) {
    fs::path content = dir / "content";
    fs::create_directories(content);
    // every track the online rotation and the demolition slot load, as the same short oval
    for (const char* file : {"stadium.json", "docks.json", "summit.json", "canyon.json", "demolition.json"}) {
        const bool closed = std::string(file) == "demolition.json";
        std::ofstream(content / file) << R"({
  "name": "Short", "about": "A short oval for online tests.", "closedArena": )" << (closed ? "true" : "false") << R"(,
  "offset": [600, 0, 600], "width": 26, "wallHeight": 2.4, "wallThickness": 1.0,
  "laps": 1, "waypointsPerLap": 8, "botRouteOffsets": [-5, 5],
  "centerLine": { "stadium": { "straight": 70, "radius": 28 } },
  "spawnGrid": { "rows": 2, "columns": 2, "rowGap": 12, "columnGap": 8, "behindStart": 20 },
  "botStarts": 2, "respawnPoints": 6
})";
    }
    return content;
}

class Server {
public:
    explicit Server(const fs::path& dir, const std::string& name = "roomd") : port_(FreeUdpPort()) {
        process_ = std::make_unique<Process>(
            std::vector<std::string>{GRAVELMAW_ROOMD_EXE, "--listen", address(), "--summary", "5"}, dir / (name + ".log"));
        process_->WaitFor("listening", std::chrono::seconds(10));
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    Process& process() { return *process_; }

private:
    int port_;
    std::unique_ptr<Process> process_;
};

// One player: `gravelmaw --headless --mode MODE --name NAME --server ADDRESS`.
inline std::unique_ptr<Process> StartPlayer(const fs::path& dir, const std::string& mode, const std::string& name,
                                            const std::string& server, int seed) {
    fs::path data = dir / name;
    fs::create_directories(data);
    std::vector<std::string> argv = {GRAVELMAW_EXE, "--headless", "--mode", mode, "--name", name, "--server", server,
                                     "--data-dir", data.string(), "--seed", std::to_string(seed)};
    // last man standing opens at a rank a fresh save does not have: the test spot gives it
    if (mode == "last-man") argv.push_back("--test-unlock");
    std::vector<std::string> env = {"GRAVELMAW_CONTENT_DIR=" + (dir / "content").string(),
                                    "GRAVELMAW_DEMOLITION_SECONDS=15"};
    return std::make_unique<Process>(argv, dir / (name + ".log"), env);
}

// The first player makes the room; the others follow once it is there, so that they find it
// rather than each making a room of their own in the same instant.
inline std::vector<std::unique_ptr<Process>> StartRoom(const fs::path& dir, const std::string& mode,
                                                       const std::vector<std::string>& names, const std::string& server) {
    std::vector<std::unique_ptr<Process>> players;
    for (size_t i = 0; i < names.size(); ++i) {
        players.push_back(StartPlayer(dir, mode, names[i], server, static_cast<int>(i) + 1));
        if (i == 0) players[0]->WaitFor("lobby: joined", std::chrono::seconds(10));
    }
    return players;
}

// The ranked rows after "results:".
inline std::vector<std::string> ResultRows(const Process& p) {
    std::vector<std::string> rows;
    bool in = false;
    for (const auto& l : p.Lines()) {
        if (l == "results:") {
            in = true;
            rows.clear();
        } else if (in && std::regex_match(l, std::regex(R"(^  [0-9]+\. .*)"))) {
            rows.push_back(l);
        } else {
            in = false;
        }
    }
    return rows;
}

inline std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

// The gold in a player's save file, read back through the save tool.
inline int SavedGold(const fs::path& dir, const std::string& name) {
    fs::path out = dir / (name + ".save.json");
    std::string command = std::string(GRAVELMAW_SAVE_EXE) + " dump " + (dir / name / "GameState.Gd").string() + " > " + out.string();
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    std::smatch m;
    std::string text = ss.str();
    if (!std::regex_search(text, m, std::regex(R"("PlayerGold"\s*:\s*(-?[0-9]+))"))) return -1;
    return std::stoi(m[1]);
}

}  // namespace online
