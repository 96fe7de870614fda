// The POSIX form: the program's path from /proc/self/exe, the user's folders
// from the XDG variables and $HOME.
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/program_info.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// Host text (UTF-8) as system text; bytes that do not convert stay as they are.
std::string SystemText(std::string_view host) {
  std::optional<std::string> text = SystemTextFromUtf8(host);
  return text ? *text : std::string(host);
}

}  // namespace

ProgramInfo CurrentProgramInfo(const std::string& started_as) {
  ProgramInfo info;
  std::string exe;
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    exe.assign(buf, static_cast<size_t>(n));
  } else {
    exe = started_as;
  }
  size_t slash = exe.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  if (dir.empty()) dir = "/";
  std::string file = slash == std::string::npos ? exe : exe.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  info.directory = SystemText(dir);
  info.base_name = SystemText(dot == std::string::npos || dot == 0 ? file : file.substr(0, dot));
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Without $HOME (a service, "env -i"), the home folder the system gives
  // the user: never "/" for a user's own folders.
  if (home == nullptr || home[0] != '/') {
    const struct passwd* user = ::getpwuid(::getuid());
    home = user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
  }
  if (home != nullptr) info.home = SystemText(home);
  if (xdg != nullptr && xdg[0] == '/') {
    info.config_home = SystemText(xdg);
  } else {
    info.config_home = (home != nullptr ? SystemText(home) : std::string()) + "/.config";
  }
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    info.state_home = SystemText(state);
  } else if (!info.home.empty()) {
    info.state_home = info.home + "/.local/state";
  }
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') {
    info.cache_home = SystemText(cache);
  } else if (!info.home.empty()) {
    info.cache_home = info.home + "/.cache";
  }
  SetBuildVersion(&info);
  return info;
}

std::string ReinstallAdvice() {
  return Cp1252Literal(
      "Réinstallez le programme : « sudo apt install --reinstall quorvo » pour le paquet Debian, ou "
      "réinstallez-le comme vous l'aviez installé.");
}

}  // namespace quorvo
