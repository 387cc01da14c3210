/*
 * Compiles the C# checker with mcs and runs it under mono as a child process, returning its exit
 * code and both output streams. The compile and the later runs go through the same helper, which
 * sends the child's output to scratch files, waits for it to end, then reads and deletes them.
 * prepare() has to succeed before run(), unless the output directory already holds the compiled
 * program.
 */
#include "tools/nrbf-mono-checker/MonoChecker.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace nrbf_checker {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a program without a shell, its output captured in files beside the checker.
CheckerRun execute(const std::vector<std::string>& argv, const std::string& scratch) {
  CheckerRun result;
  const std::string outPath = scratch + ".out";
  const std::string errPath = scratch + ".err";
  const pid_t pid = fork();
  if (pid < 0) {
    result.err = "fork failed";
    return result;
  }
  if (pid == 0) {
    // Redirected in the child only, so the parent's own streams are untouched. _exit skips the
    // exit handlers and stdio buffers copied from the parent, which would otherwise be flushed
    // twice.
    if (!std::freopen(outPath.c_str(), "wb", stdout) || !std::freopen(errPath.c_str(), "wb", stderr))
      _exit(126);
    // The pointers borrow from argv's strings, which outlive the execv call; execv needs the
    // closing null pointer to find the end.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only if execv fails, so the parent sees a missing program as exit code 127.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait before the child ends, so it is tried again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit code and gives -1, the same value as a failed fork.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace

// exe_ is built from outputDir_, not from the moved-from parameter, so outputDir_ must stay
// declared first in the class.
MonoChecker::MonoChecker(std::string outputDir)
    : outputDir_(std::move(outputDir)), exe_(outputDir_ + "/GravelmawData.exe") {}

bool MonoChecker::prepare() {
  namespace fs = std::filesystem;
  if (!fs::exists(GM_MCS) || !fs::exists(GM_MONO)) {
    error_ = "mono and mcs are needed (Debian package mono-mcs; scripts/setup.sh installs it)";
    return false;
  }
  fs::create_directories(outputDir_);
  std::vector<std::string> argv = {GM_MCS, "-nologo", "-warnaserror+", "-out:" + exe_};
  // The source list is one string split at each bar: "a.cs|b.cs" gives two arguments.
  std::istringstream sources(GM_CHECKER_SOURCES);
  for (std::string file; std::getline(sources, file, '|');) argv.push_back(file);
  const CheckerRun built = execute(argv, outputDir_ + "/mcs");
  if (built.exitCode != 0) {
    error_ = "mcs failed: " + built.out + built.err;
    return false;
  }
  return true;
}

CheckerRun MonoChecker::run(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {GM_MONO, exe_};
  argv.insert(argv.end(), args.begin(), args.end());
  // The process id keeps processes that share the output directory from overwriting each other's
  // captured output.
  return execute(argv, outputDir_ + "/run-" + std::to_string(getpid()));
}

}  // namespace nrbf_checker
