/*
 * Plays a range of seeds by spawning the game as child processes and turns each exit into a result
 * or a reason for failure. Run is a single-threaded loop: it fills free slots through start, polls
 * for exited children, passes them to collect and kills those over the time limit. A seed's
 * directory links the steps, as start prepares it, the child writes its record there and collect
 * reads it back.
 */
#include "tools/gravelmaw-sim/SimBatch.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that the children
// inherit the environment.
extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

std::string RunDir(const std::string& work, unsigned seed) { return work + "/seed-" + std::to_string(seed); }

// Sets why only when it returns nothing. Parse errors and exceptions from FromJson become text
// here, so one bad record does not end the batch.
std::optional<MatchRecord> ReadRecord(const std::string& path, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "wrote no match record";
        return std::nullopt;
    }
    try {
        return MatchRecord::FromJson(nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        why = std::string("wrote an unreadable match record (") + e.what() + ")";
        return std::nullopt;
    }
}
}  // namespace

struct SimBatch::Running {
    pid_t pid = 0;
    unsigned seed = 0;
    Clock::time_point started;
    // Tells a run stopped for its time limit from one that died by a signal of its own.
    bool killed = false;
};

SimBatch::SimBatch(SimOptions options, std::string workDir, std::vector<std::uint8_t> startingSave)
    : options_(std::move(options)), work_(std::move(workDir)), save_(std::move(startingSave)) {}

std::string SimBatch::ReplayCommand(unsigned seed) const {
    std::string command = "gravelmaw --headless";
    for (const std::string& a : options_.matchArgs) command += " " + a;
    command += " --seed " + std::to_string(seed);
    if (options_.changesSave()) command += " --data-dir " + RunDir(work_, seed);
    return command;
}

bool SimBatch::start(unsigned seed, Running& slot) {
    const std::string dir = RunDir(work_, seed);
    // Clears what an earlier batch left under the same seed; otherwise an old record.json could
    // pass for this run's result.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!save_.empty()) {
        std::ofstream save(dir + "/GameState.Gd", std::ios::binary);
        save.write(reinterpret_cast<const char*>(save_.data()), static_cast<std::streamsize>(save_.size()));
    }
    std::vector<std::string> args = {options_.game, "--headless"};
    args.insert(args.end(), options_.matchArgs.begin(), options_.matchArgs.end());
    args.insert(args.end(), {"--seed", std::to_string(seed), "--data-dir", dir, "--record", dir + "/record.json"});
    // argv points into the strings of args, so args must be complete before this and outlive the
    // spawn: a later insert could move the strings.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string output = dir + "/output.txt";
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after stdout is opened, so both streams share one open file and one write position.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // Returns the error number itself, and takes argv[0] as a path without searching PATH.
    int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    slot = Running{error == 0 ? pid : 0, seed, Clock::now(), false};
    return error == 0;
}

SimRun SimBatch::collect(const Running& slot, int status) const {
    SimRun run;
    run.seed = slot.seed;
    run.seconds = std::chrono::duration<double>(Clock::now() - slot.started).count();
    const std::string dir = RunDir(work_, slot.seed);
    // Tested first because a run killed for its time also counts as signaled and would be reported
    // as a crash.
    if (slot.killed) {
        run.failure = "took longer than " + std::to_string(static_cast<int>(options_.timeout)) + " s";
    } else if (WIFSIGNALED(status)) {
        run.failure = std::string("crashed (") + strsignal(WTERMSIG(status)) + ")";
    } else if (WEXITSTATUS(status) != 0) {
        run.failure = "ended with exit status " + std::to_string(WEXITSTATUS(status)) + " before the results";
    }
    if (!run.failure.empty()) return run;
    std::string why;
    std::optional<MatchRecord> record = ReadRecord(dir + "/record.json", why);
    if (!record)
        run.failure = why;
    else if (!record->complete)
        run.failure = "never reached the results";
    else
        run.record = std::move(record);
    return run;
}

std::vector<SimRun> SimBatch::Run() {
    std::vector<SimRun> runs;
    std::vector<Running> running;
    unsigned next = options_.firstSeed;
    int failed = 0;
    // At least one, since with no slots the loop below would start nothing and not end.
    const size_t jobs = static_cast<size_t>(std::max(options_.jobs, 1));
    auto done = [&](SimRun run) {
        failed += run.failure.empty() ? 0 : 1;
        runs.push_back(std::move(run));
        if (progress) progress(static_cast<int>(runs.size()), failed);
    };
    while (next <= options_.lastSeed || !running.empty()) {
        while (running.size() < jobs && next <= options_.lastSeed) {
            Running slot;
            if (start(next, slot)) {
                running.push_back(slot);
            } else {
                // A failed start takes no slot but still gets an entry, so the seed is not lost
                // from the results.
                SimRun run;
                run.seed = next;
                run.failure = "could not be started (" + options_.game + ")";
                done(std::move(run));
            }
            ++next;
        }
        int status = 0;
        // Returns at once, with 0 when no child has exited. Asking for -1 reaps any child of this
        // process, so the pid is matched against running.
        pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            for (size_t i = 0; i < running.size(); ++i)
                if (running[i].pid == pid) {
                    done(collect(running[i], status));
                    running.erase(running.begin() + static_cast<long>(i));
                    break;
                }
            // Goes straight back to refill the slot and pick up further exits before checking
            // times or sleeping.
            continue;
        }
        for (Running& r : running)
            if (!r.killed && std::chrono::duration<double>(Clock::now() - r.started).count() > options_.timeout) {
                // The child stays in running until waitpid reaps it, and until then its id cannot
                // pass to another process.
                kill(r.pid, SIGKILL);  // our own child, by its id
                r.killed = true;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Runs were added in the order they ended, which varies with timing.
    std::sort(runs.begin(), runs.end(), [](const SimRun& a, const SimRun& b) { return a.seed < b.seed; });
    return runs;
}
