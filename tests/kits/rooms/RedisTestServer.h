#pragma once
// A private redis-server for one test, on a free loopback port, without saving anything.
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>

#include "tests/kits/rooms/ChildProcess.h"

namespace rooms::testing {

class RedisTestServer {
public:
    // False when redis-server cannot be started (scripts/setup.sh installs it).
    bool Start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreePort();
            process_ = std::make_unique<ChildProcess>();
            if (!process_->Start({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                                  "--appendonly", "no"}))
                return false;
            if (!process_->WaitForLine("Ready to accept connections", 5.0).empty()) return true;
            process_.reset();  // the port was taken meanwhile, or it failed: try again
        }
        return false;
    }
    std::uint16_t port() const { return port_; }

private:
    static std::uint16_t FreePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        close(s);
        return ntohs(a.sin_port);
    }

    std::unique_ptr<ChildProcess> process_;
    std::uint16_t port_ = 0;
};

}  // namespace rooms::testing
