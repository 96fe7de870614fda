/*
 * Runs a program with posix_spawnp and keeps what it prints, up to a bound. The environment and
 * argument lists are built first, then a pipe, then the child with its three standard streams
 * redirected. The parent reads to the end of the output or past the bound, and only then waits for
 * the child's status.
 */
#include "platform/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>

#include "platform/error_text.h"

extern char** environ;

namespace quorvo {

ProgramResult RealPrograms::Run(const std::string& program, const std::vector<std::string>& arguments,
                                const std::vector<std::string>& cleared_prefixes, size_t bound, std::string* err) {
  ProgramResult result;
  std::vector<std::string> env_text;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool cleared = false;
    for (const std::string& prefix : cleared_prefixes) cleared = cleared || entry.starts_with(prefix);
    if (!cleared) env_text.emplace_back(entry);
  }
  // These pointers lead into env_text's strings, so they are taken once that vector has stopped
  // growing; the null ends the list.
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipe_ends[2];
  // O_CLOEXEC keeps both ends out of the started program; the copy dup2 makes on descriptor 1 does
  // not carry the flag.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    *err = ErrorReason(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this writing end, read would never report the end of the output.
  close(pipe_ends[1]);
  if (spawned != 0) {
    close(pipe_ends[0]);
    *err = ErrorReason(spawned);
    result.missing = spawned == ENOENT;
    return result;
  }
  result.started = true;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Never wraps, as the output never exceeds the bound: with a bound of 10 and 8 held, reading 5
    // keeps 2 and cuts, reading 2 does not.
    const size_t room = bound - result.output.size();
    result.output.append(buffer, std::min(room, static_cast<size_t>(n)));
    if (static_cast<size_t>(n) > room) {
      // More than the caller can use: the program is ended, not waited out.
      result.cut = true;
      kill(pid, SIGTERM);
      break;
    }
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // posix_spawnp runs the child before it finds the program missing on some
  // systems: the child then exits with 127.
  if (result.exit_code == 127 && result.output.empty()) {
    result.started = false;
    result.missing = true;
    *err = ErrorReason(ENOENT);
  }
  return result;
}

}  // namespace quorvo
