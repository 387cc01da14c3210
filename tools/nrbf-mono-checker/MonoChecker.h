#pragma once
// Runs the reference .NET binary serialiser (under mono) through the C# checker in this
// folder. The checker is compiled with mcs on first use into a directory of the caller's
// choosing; tests and benchmarks use it to compare our streams with the platform's own.

#include <string>
#include <vector>

namespace nrbf_checker {

struct CheckerRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class MonoChecker {
 public:
  // outputDir receives GravelmawData.exe (the assembly is named for the game's library).
  explicit MonoChecker(std::string outputDir);

  // Compiles the checker; false (with error()) when mono or mcs is missing or it fails.
  bool prepare();
  const std::string& error() const { return error_; }

  CheckerRun run(const std::vector<std::string>& args) const;

 private:
  std::string outputDir_;
  std::string exe_;
  std::string error_;
};

}  // namespace nrbf_checker
