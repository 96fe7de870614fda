// The Windows form: the program's path from the system, the user's folders
// from the environment (%APPDATA% for the settings, %LOCALAPPDATA% for the
// cache), the settings beside the program whenever its folder is writable,
// unless the installer put it there (it leaves BASE.installed beside it).
#include <windows.h>

#include <cstdlib>
#include <string_view>

#include "platform/program_info.h"
#include "platform/real_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// An environment variable as system text; empty when unset.
std::string Variable(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(::GetEnvironmentVariableW(name, value.data(), size));
  return SystemTextOfWide(value).value_or("");
}

}  // namespace

ProgramInfo CurrentProgramInfo(const std::string&) {
  ProgramInfo info;
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  std::string path = SystemTextOfWide(exe).value_or("quorvo.exe");
  if (path.rfind("\\\\?\\", 0) == 0) path = path.substr(4);
  const size_t sep = path.find_last_of("\\/");
  const std::string file = sep == std::string::npos ? path : path.substr(sep + 1);
  info.directory = sep == std::string::npos ? "." : path.substr(0, sep);
  const size_t dot = file.find_last_of('.');
  info.base_name = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  info.home = Variable(L"USERPROFILE");
  info.config_home = Variable(L"APPDATA");
  if (info.config_home.empty()) info.config_home = info.home.empty() ? info.directory : info.home;
  info.cache_home = Variable(L"LOCALAPPDATA");
  info.state_home = info.cache_home;
  // An installed copy keeps its settings in %APPDATA%\Quorvo, and its folder
  // (%LOCALAPPDATA%\Programs\Quorvo) is no site's: the base folder starts at
  // the user's home. A portable copy keeps both beside itself.
  const size_t wide_sep = exe.find_last_of(L"\\/");
  std::wstring stem = wide_sep == std::wstring::npos ? exe : exe.substr(wide_sep + 1);
  if (const size_t dot = stem.find_last_of(L'.'); dot != std::wstring::npos && dot != 0) stem.resize(dot);
  const std::wstring marker =
      (wide_sep == std::wstring::npos ? std::wstring() : exe.substr(0, wide_sep + 1)) + stem + L".installed";
  const bool installed = ::GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
  info.settings_beside_when_writable = !installed;
  info.base_defaults_to_directory = !installed || info.home.empty();
  info.share_beside_bin = false;
  info.own_folder = "Quorvo";
  SetBuildVersion(&info);
  return info;
}

std::string ReinstallAdvice() {
  return Cp1252Literal(
      "Réinstallez le programme : relancez son installateur, ou décompressez de nouveau son archive zip au même "
      "endroit.");
}

}  // namespace quorvo
