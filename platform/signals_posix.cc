#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/signals.h"

namespace quorvo {
namespace {

// A run writes one page at a time; a few slots leave room for the settings.
constexpr int kSlots = 4;
constexpr size_t kPathMax = 4096;

struct Slot {
  volatile sig_atomic_t used = 0;
  char path[kPathMax];
};
Slot slots[kSlots];

void OnSignal(int number) {
  for (Slot& slot : slots) {
    if (slot.used) ::unlink(slot.path);
  }
  ::signal(number, SIG_DFL);
  ::raise(number);
}

}  // namespace

void RemoveReplacementsOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigemptyset(&action.sa_mask);
  constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int number : kSignals) ::sigaddset(&action.sa_mask, number);
  for (int number : kSignals) ::sigaction(number, &action, nullptr);
}

void WatchOnSignal(std::string_view host_path, bool watch) {
  if (host_path.size() >= kPathMax) return;
  for (Slot& slot : slots) {
    if (watch && !slot.used) {
      std::memcpy(slot.path, host_path.data(), host_path.size());
      slot.path[host_path.size()] = '\0';
      slot.used = 1;  // set last: the handler sees a whole path or none
      return;
    }
    if (!watch && slot.used && host_path == slot.path) {
      slot.used = 0;
      return;
    }
  }
}

}  // namespace quorvo
