#include "platform/programs.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "platform/error_text.h"
#include "platform/real_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// Closes a handle when it goes.
class Handle {
 public:
  explicit Handle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return h_; }
  HANDLE* out() { return &h_; }
  void Close() {
    if (h_ != nullptr) ::CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_;
};

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Whether the variable `entry` ("NAME=value") begins with `prefix`, letter
// case aside, as Windows reads the names.
bool Begins(std::wstring_view entry, std::string_view prefix) {
  if (entry.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(entry[i]) != Upper(static_cast<wchar_t>(static_cast<unsigned char>(prefix[i])))) return false;
  }
  return true;
}

// This process's environment, the variables named by `cleared_prefixes`
// left out, as CreateProcessW takes it: each "NAME=value" ended by a NUL,
// one more NUL at the end.
std::wstring EnvironmentWithout(const std::vector<std::string>& cleared_prefixes) {
  std::wstring block;
  wchar_t* strings = ::GetEnvironmentStringsW();
  if (strings != nullptr) {
    for (const wchar_t* e = strings; *e != L'\0'; e += std::wstring_view(e).size() + 1) {
      const std::wstring_view entry(e);
      const bool cleared = std::any_of(cleared_prefixes.begin(), cleared_prefixes.end(),
                                       [&](const std::string& prefix) { return Begins(entry, prefix); });
      if (!cleared) {
        block += entry;
        block += L'\0';
      }
    }
    ::FreeEnvironmentStringsW(strings);
  }
  if (block.empty()) block += L'\0';
  block += L'\0';
  return block;
}

// The program's file in the folders of PATH alone (not the current
// folder's, nor the program's own), ".exe" added to a name without an
// extension; empty when none holds it.
std::wstring FoundOnPath(const std::string& program) {
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return std::wstring();
  std::wstring path(size, L'\0');
  path.resize(::GetEnvironmentVariableW(L"PATH", path.data(), size));
  if (path.empty()) return std::wstring();
  const std::wstring name = WideText(program);
  std::wstring found(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::SearchPathW(path.c_str(), name.c_str(), L".exe", static_cast<DWORD>(found.size()), found.data(),
                                  nullptr);
    if (n == 0) return std::wstring();
    if (n < found.size()) {
      found.resize(n);
      return found;
    }
    found.assign(n, L'\0');
  }
}

}  // namespace

ProgramResult RealPrograms::Run(const std::string& program, const std::vector<std::string>& arguments,
                                const std::vector<std::string>& cleared_prefixes, size_t bound, std::string* err) {
  ProgramResult result;
  const std::wstring found = FoundOnPath(program);
  if (found.empty()) {
    *err = program + Cp1252Literal(" introuvable dans les dossiers du PATH");
    result.missing = true;
    return result;
  }
  // The program's own path first, quoted (a path holds no quote), then the
  // arguments by the rules its C runtime reads them with.
  std::wstring command_line = L"\"" + found + L"\"";
  if (!arguments.empty()) command_line += L" " + WideText(WindowsCommandLine(arguments));
  std::wstring environment = EnvironmentWithout(cleared_prefixes);

  SECURITY_ATTRIBUTES inherited{};
  inherited.nLength = sizeof inherited;
  inherited.bInheritHandle = TRUE;
  Handle read_end, write_end;
  if (!::CreatePipe(read_end.out(), write_end.out(), &inherited, 0) ||
      !::SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0)) {
    *err = ErrorReason(static_cast<int>(::GetLastError()));
    return result;
  }
  Handle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                             nullptr));
  Handle errors(::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                              nullptr));
  if (input.get() == nullptr || errors.get() == nullptr) {
    *err = ErrorReason(static_cast<int>(::GetLastError()));
    return result;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = write_end.get();
  startup.hStdError = errors.get();
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(found.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), nullptr, &startup,
                        &process)) {
    *err = ErrorReason(static_cast<int>(::GetLastError()));
    return result;
  }
  Handle child(process.hProcess);
  ::CloseHandle(process.hThread);
  // Only the child holds the pipe's writing end now: its end is the pipe's.
  write_end.Close();
  input.Close();
  errors.Close();
  result.started = true;
  char buffer[64 * 1024];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(read_end.get(), buffer, sizeof buffer, &n, nullptr) || n == 0) break;
    const size_t room = bound - result.output.size();
    result.output.append(buffer, std::min(room, static_cast<size_t>(n)));
    if (static_cast<size_t>(n) > room) {
      // More than the caller can use: the program is ended, not waited out.
      result.cut = true;
      ::TerminateProcess(child.get(), 1);
      break;
    }
  }
  read_end.Close();
  ::WaitForSingleObject(child.get(), INFINITE);
  DWORD code = 0;
  result.exit_code = ::GetExitCodeProcess(child.get(), &code) ? static_cast<int>(code) : -1;
  return result;
}

}  // namespace quorvo
