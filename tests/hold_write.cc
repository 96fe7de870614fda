// Holds a run in the middle of writing a page, so that a test can act then
// (send a signal, start a second run) however fast the run is. Preloaded
// (LD_PRELOAD), it watches the writes: at the first write into a replacement
// (a dot-name ending in ".tmp") inside the folder HOLD_IN — of the file
// HOLD_PAGE only, when that is set — it creates the file HOLD_MARK and waits
// until the file HOLD_RELEASE exists (for ever when HOLD_RELEASE is not set),
// then writes.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool held = false;

bool IsReplacementIn(int fd, const char* folder) {
  char link[64];
  char path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return false;
  const size_t folder_size = std::strlen(folder);
  const bool inside = static_cast<size_t>(slash - path) == folder_size && std::strncmp(path, folder, folder_size) == 0;
  const char* name = slash + 1;
  const size_t name_size = std::strlen(name);
  const char* page = std::getenv("HOLD_PAGE");
  const size_t page_size = page == nullptr ? 0 : std::strlen(page);
  const bool of_page =
      page == nullptr || (std::strncmp(name + 1, page, page_size) == 0 && name[1 + page_size] == '.');
  return inside && of_page && name[0] == '.' && name_size > 4 && std::strcmp(name + name_size - 4, ".tmp") == 0;
}

void Hold() {
  held = true;
  if (const char* mark = std::getenv("HOLD_MARK")) {
    const int fd = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  const char* release = std::getenv("HOLD_RELEASE");
  const timespec pause = {0, 10 * 1000 * 1000};
  while (release == nullptr || ::access(release, F_OK) != 0) ::nanosleep(&pause, nullptr);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  const char* folder = std::getenv("HOLD_IN");
  if (!held && folder != nullptr && IsReplacementIn(fd, folder)) Hold();
  return real(fd, data, size);
}
