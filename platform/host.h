// The host a run works on: its file system, clock, window system and the
// program's own information; and the exit statuses schedulers see.
#ifndef QUORVO_PLATFORM_HOST_H_
#define QUORVO_PLATFORM_HOST_H_

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_info.h"
#include "platform/window_system.h"

namespace quorvo {

struct Host {
  FileSystem& fs;
  Clock& clock;
  WindowSystem& ui;
  const ProgramInfo& program;
};

// Exit statuses of a run, for schedulers.
enum ExitStatus : int {
  kRunCompleted = 0,
  kPageFailed = 1,  // a page not written, or the search page without its script
  kRunRefused = 2,
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_HOST_H_
