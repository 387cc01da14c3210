#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Writes save files off the main thread, for saves that come every frame (the menu's
// count-up): a frame hands its record over and goes on, and a record handed over while another
// is being written replaces any that still waits, so the disk never falls more than one write
// behind and the last record handed over is always the one the file ends with. Every write is
// the crash-safe write of a normal save (SaveFile::WriteAtomically): whatever moment the game
// stops, the file holds a whole record. The process-wide writer finishes its work when the
// process ends.
class BackgroundSave {
public:
    static BackgroundSave& Shared();

    BackgroundSave() = default;
    BackgroundSave(const BackgroundSave&) = delete;
    BackgroundSave& operator=(const BackgroundSave&) = delete;
    ~BackgroundSave();  // writes what was handed over, then stops

    void Submit(std::string path, std::vector<std::uint8_t> bytes);
    // Returns once nothing waits and nothing is being written.
    void Flush();
    // What went wrong in writes since the last call (for the main thread's log).
    std::vector<std::string> TakeErrors();
    // Records written, and records dropped because a newer one came first.
    std::uint64_t written() const;
    std::uint64_t superseded() const;

private:
    struct Job {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<std::string> errors_;
    std::uint64_t written_ = 0, superseded_ = 0;
    std::thread thread_;
};
