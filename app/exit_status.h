// The program's exit statuses, as schedulers see them.
#ifndef QUORVO_APP_EXIT_STATUS_H_
#define QUORVO_APP_EXIT_STATUS_H_

namespace quorvo {

// Exit statuses of a run, for schedulers.
enum ExitStatus : int {
  kRunCompleted = 0,
  kPageFailed = 1,  // a page not written or partial (a folder or page unread, no script), or the run stopped
  kRunRefused = 2,
};

}  // namespace quorvo

#endif  // QUORVO_APP_EXIT_STATUS_H_
