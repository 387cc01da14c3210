#pragma once
// Hostile peers for the load run: raw ENet, each on a thread of its own, from loopback
// addresses of their own (127.x.y.z), as other machines would be.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct FloodCounts {
    std::atomic<std::uint64_t> attempts{0};    // connection attempts
    std::atomic<std::uint64_t> connections{0}; // attempts the server took
    std::atomic<std::uint64_t> thrownOut{0};   // connections the server closed
    std::atomic<std::uint64_t> sent{0};        // messages queued
};

// A hostile peer's thread: Run() until Stop().
class FloodThread {
public:
    virtual ~FloodThread() = default;
    void Start() {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    const FloodCounts& counts() const { return counts_; }

protected:
    virtual void Run() = 0;
    std::atomic<bool> stop_{false};
    FloodCounts counts_;

private:
    std::thread thread_;
};

// Says hello, then sends reliable time requests as fast as it can; when thrown out, or
// when an attempt is not answered within a second, it tries again at once.
class MessageFlooder : public FloodThread {
public:
    MessageFlooder(std::string local, std::uint16_t port) : local_(std::move(local)), port_(port) {}
    ~MessageFlooder() override { Stop(); }

private:
    void Run() override;

    std::string local_;
    std::uint16_t port_;
};

// Opens up to `target` connections from `addresses` loopback addresses, says hello on
// each and then only idles; every connection the server lets go is opened again.
class SlotFlooder : public FloodThread {
public:
    SlotFlooder(std::vector<std::string> addresses, int target, std::uint16_t port)
        : addresses_(std::move(addresses)), target_(target), port_(port) {}
    ~SlotFlooder() override { Stop(); }
    int held() const { return held_.load(); }

private:
    void Run() override;

    std::vector<std::string> addresses_;
    int target_;
    std::uint16_t port_;
    std::atomic<int> held_{0};
};
