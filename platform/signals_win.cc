// The Windows form: Ctrl-C, Ctrl-Break, a closed console window or the end of
// the session reach the program as console events, in a thread of their own;
// the replacement being written is removed (it is shared for deleting), then
// the system ends the program as it does by default.
#include <windows.h>

#include <mutex>
#include <string>

#include "platform/real_file_system.h"
#include "platform/signals.h"

namespace quorvo {
namespace {

constexpr int kSlots = 4;

struct Watched {
  std::mutex mutex;
  std::wstring paths[kSlots];
};

Watched& Table() {
  static Watched table;
  return table;
}

BOOL WINAPI OnConsoleEvent(DWORD) {
  Watched& table = Table();
  std::lock_guard lock(table.mutex);
  for (const std::wstring& path : table.paths) {
    if (!path.empty()) ::DeleteFileW(path.c_str());
  }
  return FALSE;  // and the default: the program ends
}

}  // namespace

void RemoveReplacementsOnSignals() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void WatchOnSignal(std::string_view host_path, bool watch) {
  const std::wstring wide = WindowsPath(host_path);
  Watched& table = Table();
  std::lock_guard lock(table.mutex);
  for (std::wstring& slot : table.paths) {
    if (watch && slot.empty()) {
      slot = wide;
      return;
    }
    if (!watch && slot == wide) {
      slot.clear();
      return;
    }
  }
}

}  // namespace quorvo
