// What a run works with: the host it runs on and the state it carries from
// stage to stage.
#ifndef QUORVO_APP_RUN_STATE_H_
#define QUORVO_APP_RUN_STATE_H_

#include <cstdint>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_info.h"
#include "platform/window_system.h"
#include "settings/site_settings.h"
#include "walk/page_table.h"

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
  kPageNotWritten = 1,
  kRunRefused = 2,
};

struct RunState {
  SiteSettings settings;
  PageTable table;
  int64_t total_page_count = 0;    // pages counted by the first stage
  int64_t indexed_page_count = 0;  // pages listed by the current page stage
  int exit_status = kRunCompleted;
};

}  // namespace quorvo

#endif  // QUORVO_APP_RUN_STATE_H_
