// What the runs of a session share: the settings, and how a run goes about
// its work. What a run finds is its own (app/run.cc).
#ifndef QUORVO_APP_RUN_STATE_H_
#define QUORVO_APP_RUN_STATE_H_

#include "settings/site_settings.h"

namespace quorvo {

struct RunState {
  SiteSettings settings;
  // How long a run waits for another run on the same site to end.
  int lock_wait_seconds = 600;
  // Whether the titles of unchanged pages come from the site's cache.
  bool use_cache = true;
  // A check (--check): the settings read and the site walked, what a run
  // would write told, nothing written (no page, cache, lock or log).
  bool check_only = false;
};

}  // namespace quorvo

#endif  // QUORVO_APP_RUN_STATE_H_
