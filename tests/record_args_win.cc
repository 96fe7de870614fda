// A stand-in for a system command, for the installer's test under wine
// (which has no task scheduler): appends its command line, UTF-8, as one line
// to C:\recorded-args.txt, and succeeds, unless C:\recorded-fails.txt
// exists: then it ends with status 1, as a command that failed.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
  const wchar_t* line = ::GetCommandLineW();
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), size, nullptr, nullptr);
  FILE* out = _wfopen(L"C:\\recorded-args.txt", L"ab");
  if (out == nullptr) return 1;
  std::fprintf(out, "%s\n", utf8.c_str());
  std::fclose(out);
  return ::GetFileAttributesW(L"C:\\recorded-fails.txt") == INVALID_FILE_ATTRIBUTES ? 0 : 1;
}
