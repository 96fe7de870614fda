// Holds a site's lock as a run of the Windows program holds it, for the tests:
// opens SITE\.quorvo.lock for itself alone, makes the file MARK, and lets go
// once the file MARK.go exists.
// Usage: hold_lock SITE MARK
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring site = argv[1];
  const std::wstring mark = argv[2];
  HANDLE lock = ::CreateFileW((site + L"\\.quorvo.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (lock == INVALID_HANDLE_VALUE) return 1;
  HANDLE made = ::CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (made != INVALID_HANDLE_VALUE) ::CloseHandle(made);
  while (::GetFileAttributesW((mark + L".go").c_str()) == INVALID_FILE_ATTRIBUTES) ::Sleep(20);
  ::CloseHandle(lock);
  return 0;
}
