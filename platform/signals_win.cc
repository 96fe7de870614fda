// The Windows form: Ctrl-C, Ctrl-Break, a closed console window or the end of
// the session reach the program as console events, in a thread of their own;
// the replacement being written is removed (it is shared for deleting), then
// the system ends the program as it does by default.
#include <windows.h>

#include <mutex>
#include <string>

#include "platform/signals.h"
#include "util/encoding.h"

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

std::wstring Long(std::string_view host_path) {
  const std::u16string text = Utf16FromSystemText(host_path);
  std::wstring wide(text.begin(), text.end());
  if (wide.size() > 2 && wide[0] == L'\\' && wide[1] == L'\\') return L"\\\\?\\UNC\\" + wide.substr(2);
  return L"\\\\?\\" + wide;
}

}  // namespace

void RemoveReplacementsOnSignals() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

void WatchOnSignal(std::string_view host_path, bool watch) {
  const std::wstring wide = Long(host_path);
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
