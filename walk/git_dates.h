// The pages' dates as git keeps them: for a site kept in a git work tree,
// a fresh copy gives every file the time it was made, not the time its
// page last changed.
#ifndef QUORVO_WALK_GIT_DATES_H_
#define QUORVO_WALK_GIT_DATES_H_

#include <cstdint>
#include <string>

#include "platform/programs.h"
#include "walk/walk.h"

namespace quorvo {

// What the dating did: how many pages took a commit's time, how many were
// changed since their last commit and kept their file's date; `warning`,
// when git could not date the site, says why (the files' dates stay).
struct GitDating {
  bool used = false;
  int64_t dated = 0;
  int64_t changed = 0;
  std::string warning;
  bool not_a_work_tree = false;  // git is there, the folder is kept in no work tree (no warning)
};

// The most git prints for a site; beyond, the files' dates stay.
inline constexpr size_t kGitOutputBound = 256u << 20;

// Gives each page of `record` under `host_folder` (the base folder as the
// host names it) the time of the last commit that changed it, unless the
// file differs from that commit (or was never committed): then it keeps
// its file's date. Two runs of git for the whole tree (the log, the
// changes not committed), never through a shell, the folder given after -C and the environment's GIT_ variables
// left out, so that the tree read is the folder's own. Without git, or when
// the folder is not in a work tree, nothing changes: `warning` says why
// git is missing or failed; a folder outside any work tree is
// `not_a_work_tree`, no fault.
GitDating DateFromGit(Programs& programs, const std::string& host_folder, SiteRecord* record);

}  // namespace quorvo

#endif  // QUORVO_WALK_GIT_DATES_H_
