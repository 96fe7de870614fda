// Programs in memory for the tests: each known program prints what it was
// given, and every run is recorded.
#ifndef QUORVO_TESTING_MEMORY_PROGRAMS_H_
#define QUORVO_TESTING_MEMORY_PROGRAMS_H_

#include <map>
#include <string>
#include <vector>

#include "platform/programs.h"

namespace quorvo {

class MemoryPrograms : public Programs {
 public:
  struct Call {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> cleared_prefixes;
  };

  // The run of `program` whose arguments hold `argument` prints `output`
  // and exits with `exit_code`; a program never answered is missing.
  void Answer(const std::string& program, const std::string& argument, std::string output, int exit_code = 0) {
    answers_[program].push_back({argument, std::move(output), exit_code});
  }

  ProgramResult Run(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& cleared_prefixes, size_t bound, std::string* err) override {
    calls_.push_back({program, arguments, cleared_prefixes});
    ProgramResult result;
    const auto known = answers_.find(program);
    if (const auto refused = unstartable_.find(program); refused != unstartable_.end()) {
      *err = refused->second;
      return result;
    }
    if (known == answers_.end()) {
      *err = "Aucun fichier ou dossier de ce type";
      result.missing = true;
      return result;
    }
    result.started = true;
    for (const Answered& a : known->second) {
      for (const std::string& given : arguments) {
        if (given != a.argument) continue;
        result.exit_code = a.exit_code;
        result.output = a.output.substr(0, bound);
        result.cut = a.output.size() > bound;
        return result;
      }
    }
    result.exit_code = 1;
    return result;
  }

  // `program` is there but cannot be started, for `reason` (no file
  // descriptor left, say).
  void CannotStart(const std::string& program, std::string reason) { unstartable_[program] = std::move(reason); }

  const std::vector<Call>& calls() const { return calls_; }

 private:
  struct Answered {
    std::string argument;
    std::string output;
    int exit_code;
  };
  std::map<std::string, std::vector<Answered>> answers_;
  std::map<std::string, std::string> unstartable_;
  std::vector<Call> calls_;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_MEMORY_PROGRAMS_H_
