// A stand-in for git.exe, for the tests of running programs under wine: made
// into <tests' folder>\stand-in-git\git.exe. Its output, on its standard
// output:
// - with an argument "log": a fixed log, one commit of 1500000000 (2017)
//   changing a.htm and sub/b.htm, as git log -z --format=%x01%ct
//   --name-only prints it; with "diff": nothing (no change since);
// - with a first argument "flood": bytes without end, until its output is
//   closed;
// - else each argument as it arrived (UTF-8), then GIT_DIR's value, then
//   "stdin=empty" when its standard input ends at once, each ended by a NUL.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

bool Write(const std::string& bytes) {
  DWORD n = 0;
  return ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &n,
                     nullptr) != 0;
}

}  // namespace

int wmain() {
  int count = 0;
  wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (args == nullptr) return 2;
  std::string out;
  for (int i = 1; i < count; ++i) {
    const std::wstring arg(args[i]);
    if (arg == L"log") {
      return Write(std::string("\x01" "1500000000\0\na.htm\0sub/b.htm\0", 29)) ? 0 : 1;
    }
    if (arg == L"diff") return 0;
    if (i == 1 && arg == L"flood") {
      const std::string block(64 * 1024, 'x');
      while (Write(block)) {
      }
      return 0;
    }
    out += Utf8(args[i]) + '\0';
  }
  wchar_t value[256];
  const DWORD n = ::GetEnvironmentVariableW(L"GIT_DIR", value, 256);
  out += "GIT_DIR=" + (n > 0 && n < 256 ? Utf8(value) : std::string()) + '\0';
  char byte = 0;
  DWORD read = 0;
  const BOOL got = ::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr);
  out += std::string(got && read == 0 ? "stdin=empty" : "stdin=data") + '\0';
  return Write(out) ? 0 : 1;
}
