// Drives the program's windows from outside, as a person would, for the
// front end's test: finds them by class, fills and presses their controls
// through window messages, reads what they show and takes pictures of them.
//
//   drive_windows SCRIPT
//
// SCRIPT holds one step a line, its fields separated by "|"; a line starting
// with "#" is a remark. A window is named by its class ("QuorvoForm2"), or
// "box" for the message box of caption "Quorvo", or "summary" for the summary
// window (its caption ends with " - Résumé"); a control by its number.
//   wait WINDOW                      until the window shows (60 s at most)
//   gone WINDOW                      until it is gone (60 s at most)
//   set WINDOW ID TEXT               puts TEXT (UTF-8) into a control
//   click WINDOW ID                  presses a button
//   check WINDOW ID 0|1              ticks or unticks a check box
//   focus WINDOW ID                  clicks into a control until it has the focus
//   key WINDOW ID KEY                presses a key (return, escape, back, tab,
//                                    up, down)
//   type WINDOW ID TEXT              types the characters of TEXT into a control
//   hover WINDOW ID LINE TEXT        moves the pointer over a control until
//                                    the control LINE holds TEXT (10 s)
//   choose WINDOW ID TEXT            selects the entry of a drop-down list
//                                    that starts with TEXT
//   open WINDOW ID TEXT              double-clicks the entry of a list that
//                                    reads TEXT, less its leading blanks
//   expect WINDOW ID TEXT            until the control shows TEXT (10 s)
//   has WINDOW ID TEXT               until the control's text holds TEXT (10 s)
//   enabled WINDOW ID 0|1            until the control is (not) enabled (10 s)
//   focused WINDOW ID                until the control has the keyboard's focus
//                                    (10 s)
//   listed WINDOW ID TEXT            until a list has the entry TEXT (less its
//                                    leading blanks; 10 s)
//   selected WINDOW ID TEXT          until the entry TEXT of a list (less its
//                                    leading blanks) is the one selected (10 s)
//   scrolls WINDOW ID                until a list scrolls sideways: its widest
//                                    entry is wider than the list (10 s)
//   items WINDOW ID                  prints the entries of a list, one a line
//   print WINDOW ID                  prints what a control shows
//   shot WINDOW FILE                 a picture of the window, as PNG
//   shows WINDOW TEXT                until a control of the window, at any
//                                    depth, holds TEXT (60 s)
//   press WINDOW TEXT                presses the button, at any depth, whose
//                                    caption (less its "&") starts with TEXT,
//                                    once it is there and enabled (60 s)
// A control number of 0 is the window itself (its caption); the message
// box's text is control 65535. The window "setup" is the installer's.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring Wide(const std::string& utf8) {
  std::wstring out(utf8.size() + 1, L'\0');
  out.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), static_cast<int>(utf8.size()),
                                                       out.data(), static_cast<int>(out.size()))));
  return out;
}

std::string Utf8(const std::wstring& wide) {
  std::string out(wide.size() * 3 + 1, '\0');
  out.resize(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()),
                                                       out.data(), static_cast<int>(out.size()), nullptr, nullptr)));
  return out;
}

HWND FindBox() {
  HWND box = nullptr;
  while ((box = ::FindWindowExW(nullptr, box, L"#32770", L"Quorvo")) != nullptr) {
    if (::IsWindowVisible(box)) return box;
  }
  return nullptr;
}

HWND FindSummary() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        wchar_t caption[256] = {};
        ::GetClassNameW(w, name, 16);
        ::GetWindowTextW(w, caption, 256);
        const std::wstring_view text(caption);
        if (std::wstring_view(name) == L"#32770" && ::IsWindowVisible(w) && text.ends_with(L" - R\u00e9sum\u00e9")) {
          *reinterpret_cast<HWND*>(out) = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The installer's window: a dialog whose caption names Quorvo, not a
// message box's.
HWND FindSetup() {
  HWND w = nullptr;
  while ((w = ::FindWindowExW(nullptr, w, L"#32770", nullptr)) != nullptr) {
    wchar_t caption[256] = {};
    ::GetWindowTextW(w, caption, 256);
    const std::wstring text = caption;
    if (::IsWindowVisible(w) && text != L"Quorvo" && text.find(L"Quorvo") != std::wstring::npos) return w;
  }
  return nullptr;
}

HWND FindTop(const std::string& name) {
  if (name == "box") return FindBox();
  if (name == "summary") return FindSummary();
  if (name == "setup") return FindSetup();
  HWND w = ::FindWindowW(Wide(name).c_str(), nullptr);
  return w != nullptr && ::IsWindowVisible(w) ? w : nullptr;
}

template <typename Check>
bool WaitFor(Check check, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!check()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::wstring TextOf(HWND w) {
  wchar_t buffer[4096] = {};
  // WM_GETTEXT reaches a window of another process; GetWindowText would not
  // for its controls.
  ::SendMessageW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// PNG: the picture as 8-bit RGB rows, stored (not compressed) in zlib's form.
uint32_t Crc(const std::string& data) {
  static uint32_t table[256];
  if (table[1] == 0) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Put32(std::string* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<char>((v >> s) & 0xFF));
}

void Chunk(std::string* png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type) + data;
  png->append(typed);
  Put32(png, Crc(typed));
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& bgra) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &bgra[(static_cast<size_t>(y) * width + x) * 4];
      raw.push_back(static_cast<char>(p[2]));
      raw.push_back(static_cast<char>(p[1]));
      raw.push_back(static_cast<char>(p[0]));
    }
  }
  std::string z = "\x78\x01";
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? '\1' : '\0');
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z.append(raw, at, n);
    if (raw.empty()) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(&z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(&header, static_cast<uint32_t>(width));
  Put32(&header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);
  Chunk(&png, "IHDR", header);
  Chunk(&png, "IDAT", z);
  Chunk(&png, "IEND", "");
  std::ofstream out(path, std::ios::binary);
  out << png;
  return static_cast<bool>(out);
}

bool Shot(HWND w, const std::string& path) {
  ::SetForegroundWindow(w);
  ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  RECT r;
  ::GetWindowRect(w, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  std::vector<uint8_t> pixels(static_cast<const uint8_t*>(bits),
                              static_cast<const uint8_t*>(bits) + static_cast<size_t>(width) * height * 4);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return WritePng(path, width, height, pixels);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '|')) out.push_back(field);
  return out;
}

// The entry of a drop-down list that starts with `want`, or of a list that
// reads `want` less its leading blanks; -1 for none.
int Entry(HWND control, bool combo, const std::wstring& want) {
  const auto count = ::SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<size_t>(::SendMessageW(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0)) + 1,
                      L'\0');
    item.resize(static_cast<size_t>(
        ::SendMessageW(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    const std::wstring trimmed = item.substr(std::min(item.size(), item.find_first_not_of(L' ')));
    if (combo ? item.rfind(want, 0) == 0 : trimmed == want) return static_cast<int>(i);
  }
  return -1;
}

// The first control under `top`, at any depth, for which `match` holds.
template <typename Match>
HWND FindControl(HWND top, Match match) {
  struct Search {
    Match& match;
    HWND found = nullptr;
  } search{match};
  ::EnumChildWindows(
      top,
      [](HWND w, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!::IsWindowVisible(w) || !s->match(w)) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One step; false with a reason when it failed.
bool Step(const std::vector<std::string>& f, std::string* why) {
  const std::string& verb = f[0];
  auto need = [&](size_t n) {
    if (f.size() < n) *why = "too few fields";
    return f.size() >= n;
  };
  if (!need(2)) return false;
  if (verb == "wait") {
    if (!WaitFor([&] { return FindTop(f[1]) != nullptr; }, 60)) return *why = "no window", false;
    return true;
  }
  if (verb == "gone") {
    if (!WaitFor([&] { return FindTop(f[1]) == nullptr; }, 60)) return *why = "still there", false;
    return true;
  }
  HWND top = FindTop(f[1]);
  if (top == nullptr) return *why = "no window " + f[1], false;
  if (verb == "shot") return need(3) && (Shot(top, f[2]) || (*why = "cannot write " + f[2], false));
  if (verb == "shows") {
    if (!need(3)) return false;
    const std::wstring want = Wide(f[2]);
    auto holds = [&](HWND w) { return TextOf(w).find(want) != std::wstring::npos; };
    if (!WaitFor([&] { return FindControl(top, holds) != nullptr; }, 60)) return *why = "not shown", false;
    return true;
  }
  if (verb == "press") {
    if (!need(3)) return false;
    const std::wstring want = Wide(f[2]);
    auto button = [&](HWND w) {
      std::wstring text = TextOf(w);
      text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
      return text.rfind(want, 0) == 0 && ::IsWindowEnabled(w);
    };
    HWND found = nullptr;
    if (!WaitFor([&] { return (found = FindControl(top, button)) != nullptr; }, 60)) return *why = "no button", false;
    ::PostMessageW(found, BM_CLICK, 0, 0);
    return true;
  }
  if (!need(3)) return false;
  const int id = std::stoi(f[2]);
  HWND control = id == 0 ? top : ::GetDlgItem(top, id);
  if (control == nullptr) return *why = "no control " + f[2], false;
  if (verb == "set") {
    const std::wstring text = need(4) ? Wide(f[3]) : L"";
    ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
  }
  if (verb == "click") {
    ::PostMessageW(control, BM_CLICK, 0, 0);
    return true;
  }
  if (verb == "check") {
    if (!need(4)) return false;
    const bool on = f[3] == "1";
    if ((::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) != on) ::PostMessageW(control, BM_CLICK, 0, 0);
    return true;
  }
  if (verb == "focus") {
    RECT r;
    ::GetClientRect(control, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    const DWORD thread = ::GetWindowThreadProcessId(control, nullptr);
    auto focused = [&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      return ::GetGUIThreadInfo(thread, &info) && info.hwndFocus == control;
    };
    if (!WaitFor(
            [&] {
              ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
              ::PostMessageW(control, WM_LBUTTONUP, 0, at);
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              return focused();
            },
            10)) {
      return *why = "no focus", false;
    }
    return true;
  }
  if (verb == "key") {
    if (!need(4)) return false;
    const WPARAM key = f[3] == "return"   ? VK_RETURN
                       : f[3] == "escape" ? VK_ESCAPE
                       : f[3] == "back"   ? VK_BACK
                       : f[3] == "up"     ? VK_UP
                       : f[3] == "down"   ? VK_DOWN
                                          : VK_TAB;
    ::PostMessageW(control, WM_KEYDOWN, key, 1);
    ::PostMessageW(control, WM_KEYUP, key, 0xC0000001);
    return true;
  }
  if (verb == "type") {
    if (!need(4)) return false;
    for (wchar_t c : Wide(f[3])) ::PostMessageW(control, WM_CHAR, c, 1);
    return true;
  }
  if (verb == "hover") {
    if (!need(5)) return false;
    HWND line = ::GetDlgItem(top, std::stoi(f[3]));
    if (line == nullptr) return *why = "no control " + f[3], false;
    // The pointer is parked in the screen's corner, away from the windows,
    // and the move is sent until the program has seen it: a move of the
    // pointer's own, from where it was, may come after the first one sent.
    ::SetCursorPos(0, 0);
    RECT r;
    ::GetClientRect(control, &r);
    const std::wstring want = Wide(f[4]);
    if (!WaitFor(
            [&] {
              ::PostMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              return TextOf(line).find(want) != std::wstring::npos;
            },
            10)) {
      return *why = "shows \"" + Utf8(TextOf(line)) + "\"", false;
    }
    return true;
  }
  if (verb == "choose" || verb == "open") {
    if (!need(4)) return false;
    const bool combo = verb == "choose";
    const std::wstring want = Wide(f[3]);
    // The list may still be filling from the step before: the entry is
    // waited for.
    int index = -1;
    WaitFor([&] { return (index = Entry(control, combo, want)) >= 0; }, 10);
    if (index < 0) return *why = "no entry " + f[3], false;
    ::SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::PostMessageW(top, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(control));
    return true;
  }
  if (verb == "expect" || verb == "has") {
    const std::wstring want = need(4) ? Wide(f[3]) : L"";
    const bool whole = verb == "expect";
    if (!WaitFor(
            [&] {
              const std::wstring text = TextOf(control);
              return whole ? text == want : text.find(want) != std::wstring::npos;
            },
            10)) {
      return *why = "shows \"" + Utf8(TextOf(control)) + "\"", false;
    }
    return true;
  }
  if (verb == "enabled") {
    if (!need(4)) return false;
    const bool want = f[3] == "1";
    if (!WaitFor([&] { return (::IsWindowEnabled(control) != FALSE) == want; }, 10)) return *why = "not so", false;
    return true;
  }
  if (verb == "focused") {
    const DWORD thread = ::GetWindowThreadProcessId(control, nullptr);
    HWND seen = nullptr;
    if (!WaitFor(
            [&] {
              GUITHREADINFO info{};
              info.cbSize = sizeof info;
              seen = ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
              return seen == control;
            },
            10)) {
      return *why = "the focus is on control " + std::to_string(seen ? ::GetDlgCtrlID(seen) : -1), false;
    }
    return true;
  }
  if (verb == "scrolls") {
    RECT r;
    ::GetClientRect(control, &r);
    if (!WaitFor([&] { return ::SendMessageW(control, LB_GETHORIZONTALEXTENT, 0, 0) > r.right - r.left; }, 10)) {
      return *why = "its entries fit", false;
    }
    return true;
  }
  if (verb == "print") {
    std::printf("%s\n", Utf8(TextOf(control)).c_str());
    return true;
  }
  if (verb == "listed") {
    if (!need(4)) return false;
    if (!WaitFor([&] { return Entry(control, false, Wide(f[3])) >= 0; }, 10)) return *why = "not listed", false;
    return true;
  }
  if (verb == "selected") {
    if (!need(4)) return false;
    const std::wstring want = Wide(f[3]);
    if (!WaitFor(
            [&] {
              const int index = Entry(control, false, want);
              return index >= 0 && ::SendMessageW(control, LB_GETCURSEL, 0, 0) == index;
            },
            10)) {
      return *why = "not selected", false;
    }
    return true;
  }
  if (verb == "items") {
    const auto count = ::SendMessageW(control, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring item(static_cast<size_t>(::SendMessageW(control, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
      item.resize(static_cast<size_t>(::SendMessageW(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
      std::printf("%s\n", Utf8(item).c_str());
    }
    return true;
  }
  return *why = "unknown step", false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: drive_windows SCRIPT\n");
    return 2;
  }
  // The windows' places and sizes as they are on the screen, at any DPI.
  ::SetProcessDPIAware();
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "drive_windows: cannot read %s\n", argv[1]);
    return 2;
  }
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string why;
    if (!Step(Fields(line), &why)) {
      std::fprintf(stderr, "drive_windows: line %d: %s: %s\n", number, line.c_str(), why.c_str());
      return 1;
    }
    std::fflush(stdout);
  }
  return 0;
}
