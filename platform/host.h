// The host a run works on: its file system, clock, window system and the
// program's own information.
#ifndef QUORVO_PLATFORM_HOST_H_
#define QUORVO_PLATFORM_HOST_H_

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_info.h"
#include "platform/programs.h"
#include "platform/window_system.h"

namespace quorvo {

struct Host {
  FileSystem& fs;
  Clock& clock;
  WindowSystem& ui;
  const ProgramInfo& program;
  // The host's other programs (git, for a site kept today); none: the
  // files' dates stay.
  Programs* programs = nullptr;
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_HOST_H_
