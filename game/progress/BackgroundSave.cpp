/*
 * Writes save files on one worker thread, started by the first Submit. A single pending slot holds
 * the next job, so a newer submission replaces one not yet begun. The mutex guards the state
 * shared with the worker, and failures collect until TakeErrors empties the list.
 */
#include "game/progress/BackgroundSave.h"

#include <utility>

#include "game/progress/SaveFile.h"

BackgroundSave& BackgroundSave::Shared() {
    static BackgroundSave writer;
    return writer;
}

BackgroundSave::~BackgroundSave() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker leaves only when nothing is pending, so joining waits for a last submitted job to
    // be written.
    if (thread_.joinable()) thread_.join();
}

void BackgroundSave::Submit(std::string path, std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        if (pending_) ++superseded_;
        pending_ = Job{std::move(path), std::move(bytes)};
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void BackgroundSave::Flush() {
    std::unique_lock lock(mutex_);
    // Both tests are needed: a job being written has already left the pending slot.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::vector<std::string> BackgroundSave::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

std::uint64_t BackgroundSave::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::uint64_t BackgroundSave::superseded() const {
    std::lock_guard lock(mutex_);
    return superseded_;
}

void BackgroundSave::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return pending_ || stop_; });
        if (!pending_) return;  // stopping with nothing left to write
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        // The file is written unlocked, so Submit need not wait for the disk.
        lock.unlock();
        std::string error;
        bool ok = SaveFile::WriteAtomically(job.path, job.bytes, error);
        lock.lock();
        busy_ = false;
        if (ok)
            ++written_;
        else
            errors_.push_back(error);
        if (!pending_) idle_.notify_all();
    }
}
