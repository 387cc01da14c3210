#pragma once

// A real HTTP server on 127.0.0.1 for tests, on a free port, serving on its own thread.
// Register the routes on server() first, then Start().

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace webtest {

class LocalHttpServer {
 public:
  LocalHttpServer() {
    server_.set_tcp_nodelay(true);  // without it every answer waits ~40 ms on loopback
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  }

  ~LocalHttpServer() { Stop(); }

  httplib::Server& server() { return server_; }

  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // This version of the library cannot tell when it is ready, so look until it runs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running()) {
      if (std::chrono::steady_clock::now() > giveUp) throw std::runtime_error("server did not start");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void Stop() {
    ReleaseHeldAnswers();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Called inside a handler: keeps the answer back until the test releases it or the server
  // stops, so a client can be seen to give up without the test sleeping for real.
  void HoldAnswer() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return release_; });
  }

  void ReleaseHeldAnswers() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

// A loopback port where nothing listens: the system hands out a free port to a socket that
// is closed again at once, so a connection there is refused.
inline int ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot find a free loopback port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace webtest
