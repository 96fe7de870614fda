// The state a run carries from stage to stage.
#ifndef QUORVO_APP_RUN_STATE_H_
#define QUORVO_APP_RUN_STATE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "platform/host.h"
#include "settings/site_settings.h"
#include "walk/walk.h"

namespace quorvo {

struct RunState {
  SiteSettings settings;
  SiteRecord record;             // what the counting walk saw
  int64_t total_page_count = 0;  // pages counted by the first stage
  int exit_status = kRunCompleted;
  // How long a run waits for another run on the same site to end.
  int lock_wait_seconds = 600;
  // What each page stage did, for the summary: one line each.
  std::vector<std::string> page_lines;
  // Whether the titles of unchanged pages come from the site's cache.
  bool use_cache = true;
  // The steady clock (Clock::SteadyNs) when the counting walk began, and the
  // site's file system's time then, in nanoseconds since 1970: the date of a
  // page written later, less the time since; 0 until a page is written.
  int64_t walk_steady_ns = 0;
  int64_t site_walk_ns = 0;
  // The rows of the record the walk under the settings' filter finds, while
  // no row was added since they were found; empty when unknown.
  std::vector<int32_t> filtered_rows;
};

}  // namespace quorvo

#endif  // QUORVO_APP_RUN_STATE_H_
