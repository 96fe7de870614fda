#include "win32/status_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <thread>

#include "platform/real_file_system.h"
#include "settings/controls.h"
#include "util/encoding.h"
#include "util/text.h"
#include "win32/controls.h"

namespace quorvo {
namespace {

// The seconds left to the message box being counted down: there is one at a
// time, on the thread of the run that shows it.
thread_local int* counting = nullptr;

// The message that tells the windows' thread the run is over.
constexpr UINT kRunOver = WM_APP + 46;

// The open message box of this thread: a dialog with the caption "Quorvo".
HWND OpenMessageBox() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        wchar_t caption[16] = {};
        ::GetClassNameW(hwnd, name, 16);
        ::GetWindowTextW(hwnd, caption, 16);
        if (std::wstring_view(name) == L"#32770" && std::wstring_view(caption) == L"Quorvo" &&
            ::IsWindowVisible(hwnd)) {
          *reinterpret_cast<HWND*>(out) = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void ShowCountdown(HWND box, int left) {
  HWND ok = ::GetDlgItem(box, IDOK);
  if (ok == nullptr) ok = ::FindWindowExW(box, nullptr, L"Button", nullptr);
  if (ok != nullptr) ::SetWindowTextW(ok, (L"OK (" + std::to_wstring(left) + L")").c_str());
}

void CALLBACK CountDown(HWND, UINT, UINT_PTR, DWORD) {
  if (counting == nullptr) return;
  HWND box = OpenMessageBox();
  if (box == nullptr) return;
  if (--*counting <= 0) {
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  } else {
    ShowCountdown(box, *counting);
  }
}

}  // namespace

bool StatusWindow::Open(const std::string& caption) {
  if (!Create(controls::kStatusClass, caption, -1, -1, 6705, 810, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, nullptr)) {
    return false;
  }
  Add(controls::kStatusLine, status_control::kStatusLine, L"STATIC", " ", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 120, 120,
      6375, 615);
  // The window's design has four buttons, the first "Execute", one per stage
  // of the run (settings/controls.h), never shown; they stay so that the
  // window holds the controls of its design under their names.
  for (int i = 0; i < 4; ++i) {
    Add(controls::kStage1 + i, status_control::kStageButtons[i], L"BUTTON", i == 0 ? "Execute" : "", BS_PUSHBUTTON, 0,
        0, 0, 0);
  }
  Layout();
  return true;
}

LRESULT StatusWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      closed_by_user_ = true;
      ::ShowWindow(hwnd(), SW_HIDE);
      return 0;
    case WM_SETCURSOR:
      if (busy_ && LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
  }
  return Form::Handle(message, wparam, lparam);
}

void Win32WindowSystem::ShowStatusWindow() {
  ::ShowWindow(window_.hwnd(), SW_SHOWNORMAL);
  ::UpdateWindow(window_.hwnd());
}

void Win32WindowSystem::SetCaption(std::string_view caption) { SetShownText(window_.hwnd(), caption); }

void Win32WindowSystem::SetStatusText(std::string_view text) {
  SetShownText(window_.Item(controls::kStatusLine), text);
}

void Win32WindowSystem::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  window_.set_busy(busy);
  ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void Win32WindowSystem::ShowMessage(std::string_view text) {
  // Over the window the user is looking at: the dialog when it asked, else
  // the status window. Every message tells of something that went wrong or
  // was refused: the warning icon.
  HWND owner = ::GetActiveWindow();
  if (owner == nullptr && ::IsWindowVisible(window_.hwnd())) owner = window_.hwnd();
  int left = box_seconds_;
  UINT_PTR timer = 0;
  if (unattended_) {
    // Nobody may be there: the box closes by itself, OK counting down.
    counting = &left;
    timer = ::SetTimer(nullptr, 0, 1000, CountDown);
  }
  const UINT style = MB_OK | MB_ICONWARNING | MB_SETFOREGROUND;
  const bool was_busy = busy_;
  if (was_busy) SetBusy(false);
  if (unattended_) {
    // The box shows its count from the start: a timer of no delay gives it
    // as soon as the box is there.
    ::SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(nullptr, id);
      if (counting == nullptr) return;
      if (HWND box = OpenMessageBox()) ShowCountdown(box, *counting);
    });
  }
  ::MessageBoxW(owner, ShownText(text).c_str(), L"Quorvo", style);
  if (was_busy) SetBusy(true);
  if (timer != 0) ::KillTimer(nullptr, timer);
  counting = nullptr;
}

bool Win32WindowSystem::Ask(std::string_view question) {
  HWND owner = ::GetActiveWindow();
  if (owner == nullptr && ::IsWindowVisible(window_.hwnd())) owner = window_.hwnd();
  const bool was_busy = busy_;
  if (was_busy) SetBusy(false);
  // Yes and No in the system's language (Oui and Non on a French system);
  // Enter keeps the page: replacing one is never the default.
  const int answer = ::MessageBoxW(owner, ShownText(question).c_str(), L"Quorvo",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND);
  if (was_busy) SetBusy(true);
  return answer == IDYES;
}

// Warnings and the summary go to the log (LoggedWindowSystem) as they come;
// the status window shows neither, the summary window both, at the end.
void Win32WindowSystem::Warn(std::string_view text) {
  std::lock_guard<std::mutex> hold(mutex_);
  end_.warnings.emplace_back(text);
}

void Win32WindowSystem::ShowSummary(std::string_view text, std::string_view recent_page) {
  std::lock_guard<std::mutex> hold(mutex_);
  end_.ended = true;
  end_.summary = text;
  end_.recent_page = recent_page;
}

RunEnd Win32WindowSystem::run_end() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return end_;
}

void EndTheProgramNow() { ::ExitProcess(1); }

int RunBesideTheWindows(const std::function<int()>& run, const StatusWindow* window,
                        const std::function<void()>& end_program) {
  const DWORD windows_thread = ::GetCurrentThreadId();
  int status = 0;
  std::exception_ptr thrown;
  // The queue of this thread exists before the run can post to it.
  MSG msg;
  ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  std::thread worker([&] {
    try {
      status = run();
    } catch (...) {
      thrown = std::current_exception();
    }
    ::PostThreadMessageW(windows_thread, kRunOver, 0, 0);
  });
  // The close box heard: the run has a second to stop at its next page or
  // folder; past it, the program ends without it.
  const UINT_PTR watch = window != nullptr ? ::SetTimer(nullptr, 0, 50, nullptr) : 0;
  ULONGLONG closed_at = 0;
  bool end_asked = false;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == nullptr && msg.message == kRunOver) break;
    if (msg.hwnd == nullptr && msg.message == WM_TIMER && watch != 0 && msg.wParam == watch) {
      if (!end_asked && window->closed_by_user()) {
        const ULONGLONG now = ::GetTickCount64();
        if (closed_at == 0) closed_at = now;
        if (now - closed_at >= 1000) {
          end_asked = true;
          end_program();
        }
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (watch != 0) ::KillTimer(nullptr, watch);
  worker.join();
  if (thrown) std::rethrow_exception(thrown);
  return status;
}

void ShowSummaryWindow(HWND owner, const RunEnd& end, const std::string& caption) {
  std::string text = end.summary;
  if (!end.warnings.empty()) {
    text += LineBreaks(2) + Cp1252Literal("Avertissements :");
    for (const std::string& w : end.warnings) text += LineBreaks() + "  " + w;
  }
  const std::wstring title = ShownText(caption);
  const std::wstring content = ShownText(text);
  const std::wstring open_caption = ShownText(Cp1252Literal("&Ouvrir la page récente"));
  const std::wstring page = ShownText(end.recent_page);
  constexpr int kOpen = 101;
  TASKDIALOG_BUTTON buttons[] = {{kOpen, open_caption.c_str()}, {IDCLOSE, L"&Fermer"}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_SIZE_TO_CONTENT;
  config.pszWindowTitle = title.c_str();
  config.pszContent = content.c_str();
  config.pButtons = buttons;
  config.cButtons = 2;
  config.nDefaultButton = IDCLOSE;
  config.lpCallbackData = reinterpret_cast<LONG_PTR>(&page);
  // The page opens and the window stays, until Fermer.
  config.pfCallback = [](HWND dialog, UINT notification, WPARAM wparam, LPARAM, LONG_PTR data) -> HRESULT {
    const auto* path = reinterpret_cast<const std::wstring*>(data);
    if (notification == TDN_CREATED && path->empty()) {
      ::SendMessageW(dialog, TDM_ENABLE_BUTTON, kOpen, FALSE);
    }
    if (notification == TDN_BUTTON_CLICKED && wparam == kOpen) {
      ::ShellExecuteW(dialog, L"open", path->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return S_FALSE;
    }
    return S_OK;
  };
  ::TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

void Win32WindowSystem::Yield() {
  // The run's own thread has no windows to serve: the windows' thread
  // handles their messages all along.
  if (::GetCurrentThreadId() != windows_thread_) return;
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace quorvo
