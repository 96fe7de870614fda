// The Windows form of the console.
// windows.h first: the two below need it.
// clang-format off
#include <windows.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/real_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

std::string Utf8Of(const wchar_t* wide) { return Utf8FromCp1252(SystemTextOfWide(wide).value_or("")); }

}  // namespace

void PrepareConsole() {
  // The program is a windowed one: started from a console (cmd, PowerShell)
  // it has none of its own, and what it writes goes to that console. Output
  // sent elsewhere (a file, a pipe) stays where it was sent.
  auto missing = [](DWORD which) {
    HANDLE handle = ::GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
  };
  const bool no_output = missing(STD_OUTPUT_HANDLE), no_error = missing(STD_ERROR_HANDLE);
  if ((no_output || no_error) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (no_output) std::freopen("CONOUT$", "w", stdout);
    if (no_error) std::freopen("CONOUT$", "w", stderr);
  }
  ::SetConsoleOutputCP(CP_UTF8);
  for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
      ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
  }
}

bool IsConsole(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))), &mode) != 0;
}

bool DisplayNamed() { return true; }

int ConsoleWidth(std::FILE* stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))), &info)) {
    return info.srWindow.Right - info.srWindow.Left + 1;
  }
  const char* columns = std::getenv("COLUMNS");
  const int n = columns != nullptr ? std::atoi(columns) : 0;
  return n > 0 ? n : 80;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(Utf8Of(wide[i]));
  ::LocalFree(wide);
  return out;
}

std::string WholeSystemPath(const std::string& typed) {
  const std::string system = SystemTextFromUtf8(typed).value_or(typed);
  const std::wstring wide = WideText(system);
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return system;
  std::wstring full(size, L'\0');
  full.resize(::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
  return SystemTextOfWide(full).value_or(system);
}

}  // namespace quorvo
