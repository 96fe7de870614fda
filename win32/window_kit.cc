/*
 * Builds windows from layouts measured in twips, runs their message loops, converts text between
 * the program's encoding and Windows' UTF-16, and draws the program's icon. A form goes through
 * Create, which makes the window and records its controls, then Layout, which gives them size and
 * font; Layout runs again when the DPI changes. The class procedure finds the Form through the
 * window's user data and hands messages to Dispatch, then to the virtual Handle. The list of
 * controls filled by Add serves layout, lookup by number and help by pointer position or focus.
 * Loops end through a flag that the message handlers set.
 */
#include "win32/window_kit.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/real_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// The open list of a drop-down list, in twips.
constexpr int kOpenListTwips = 2400;

// The per-monitor DPI functions came with Windows 10; older systems (and
// some wine versions) lack them, and the system DPI stands in.
using DpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// Looked up at run time, since a direct import of a function the system lacks would keep the
// program from starting. Null means the function is absent, and callers must test for it.
void* User32Function(const char* name) {
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  return user32 == nullptr ? nullptr : reinterpret_cast<void*>(::GetProcAddress(user32, name));
}

// The vertical DPI of the screen, or 96, the unscaled value, when no screen context or no positive
// figure can be had.
int SystemDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// Grows a client area to the outer rectangle of a window without a menu. The frame extends left of
// and above the origin, so left and top usually come out negative: the outer size is right minus
// left and bottom minus top, not right and bottom.
RECT WindowRectFor(int client_width, int client_height, DWORD style, int dpi) {
  RECT rect{0, 0, client_width, client_height};
  static const auto adjust = reinterpret_cast<AdjustForDpiFunction>(User32Function("AdjustWindowRectExForDpi"));
  if (adjust != nullptr) {
    adjust(&rect, style, FALSE, 0, static_cast<UINT>(dpi));
  } else {
    ::AdjustWindowRectEx(&rect, style, FALSE, 0);
  }
  return rect;
}

// The dialog font of the system (Tahoma on every Windows since 2000, and in
// wine) at `dpi`: 7.5 points, the width of the classic 8-point font for which
// the layouts were made.
HFONT DialogFont(int dpi, bool bold) {
  // The negative height asks for the size of the characters, without the internal leading. 7.5
  // points is 7.5/72 of an inch, or 15/144: 10 pixels at 96 DPI, 15 at 144.
  return ::CreateFontW(-::MulDiv(15, dpi, 144), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                       L"MS Shell Dlg 2");
}

}  // namespace

std::wstring ShownText(std::string_view system_text) { return WideText(system_text); }

// Gives the window's text in the system encoding, or an empty text when the conversion fails, so a
// caller cannot tell a failure from an empty box.
std::string TypedText(HWND control) {
  const int length = ::GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The length told beforehand may exceed what is really copied; cutting to the count returned
  // also drops the terminating null, for which one more character was reserved.
  text.resize(static_cast<size_t>(::GetWindowTextW(control, text.data(), length + 1)));
  // Half a surrogate pair cannot be typed; were it there, it is dropped.
  std::wstring whole;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
    const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The increment here and the loop's own step together pass both halves of the pair.
      whole += text.substr(i++, 2);
    } else if (!high && !low) {
      whole += text[i];
    }
  }
  return SystemTextOfWide(whole).value_or("");
}

void SetShownText(HWND window, std::string_view system_text) {
  ::SetWindowTextW(window, ShownText(system_text).c_str());
}

// A twip is 1/1440 of an inch: at 96 DPI 15 twips make a pixel, so 2400 twips give 160 pixels; at
// 144 DPI they give 240.
int Scaled(int twips, int dpi) { return ::MulDiv(twips, dpi, 1440); }

// The DPI of the window where the system can tell it; a null window, a missing function or an
// answer of 0 falls back to the system's DPI.
int DpiOf(HWND window) {
  static const auto for_window = reinterpret_cast<DpiForWindowFunction>(User32Function("GetDpiForWindow"));
  if (for_window != nullptr && window != nullptr) {
    const UINT dpi = for_window(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

// Can be called before every window: a class already registered by this module counts as success.
// Windows of the class must be created with a Form pointer as their creation parameter, since the
// procedure casts it without a check.
bool RegisterFormClass(const wchar_t* name) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A few messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE has stored the form,
    // and others after the link was cut: they get the default handling.
    if (form == nullptr) return ::DefWindowProcW(hwnd, message, wparam, lparam);
    return Form::Dispatch(form, hwnd, message, wparam, lparam);
  };
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  // Drawn once, for every class.
  static HICON big = ProgramIcon(32), small = ProgramIcon(16);
  wc.hIcon = big;
  wc.hIconSm = small;
  return ::RegisterClassExW(&wc) != 0;
}

// The link to the form is cut before the window is destroyed, so that the messages of destruction
// do not reach a virtual Handle on an object half gone. The fonts go last, once no control uses
// them.
Form::~Form() {
  if (hwnd_ != nullptr) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) ::DeleteObject(font_);
  if (bold_font_ != nullptr) ::DeleteObject(bold_font_);
}

LRESULT Form::Dispatch(Form* form, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages arrive while CreateWindowExW is still running, before Create has its result; Handle
  // needs the window's handle already.
  if (form->hwnd_ == nullptr) form->hwnd_ = hwnd;
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // After this the destructor finds nothing to destroy, which is what lets RunOver destroy the
    // window itself.
    form->hwnd_ = nullptr;
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return form->Handle(message, wparam, lparam);
}

// Width and height are those of the client area, in twips: the status window's 6705 by 810 becomes
// 447 by 54 pixels at 96 DPI, plus the frame. The window is made first at a default place, because
// its DPI can be asked only once it exists.
bool Form::Create(const wchar_t* window_class, std::string_view caption, int left, int top, int width, int height,
                  DWORD style, HWND owner) {
  if (!RegisterFormClass(window_class)) return false;
  HWND made = ::CreateWindowExW(0, window_class, ShownText(caption).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, ::GetModuleHandleW(nullptr), this);
  if (made == nullptr) return false;
  hwnd_ = made;
  const int dpi = DpiOf(hwnd_);
  const RECT frame = WindowRectFor(Scaled(width, dpi), Scaled(height, dpi), style, dpi);
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  int x = Scaled(left, dpi);
  int y = Scaled(top, dpi);
  // A negative left centres the window both ways in the work area, which leaves out the taskbar;
  // top is then ignored. The 800 by 600 stands if the system gives no answer.
  if (left < 0) {
    RECT work{0, 0, 800, 600};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + (work.right - work.left - w) / 2;
    y = work.top + (work.bottom - work.top - h) / 2;
  }
  ::SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// Controls are made in the order of the description, which is also the order Tab follows. Their
// sizes are not applied here: Layout has to be called afterwards.
bool Form::Create(const wchar_t* window_class, const FormDescription& form,
                  std::span<const controls::NamedNumber> numbers, DWORD style, HWND owner) {
  const TwipsBox& window = form.place;
  if (!Create(window_class, Cp1252Literal(form.title), window.left, window.top, window.width, window.height, style,
              owner)) {
    return false;
  }
  for (const ControlDescription& c : form.controls) {
    const int id = controls::NumberOf(numbers, c.name);
    constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
    const wchar_t* control_class = L"BUTTON";
    // BS_NOTIFY makes a button report the focus it receives; without it the parameters dialog
    // could not show a button's help to the keyboard's user.
    DWORD control_style = kTab | BS_PUSHBUTTON | BS_NOTIFY;
    DWORD ex_style = 0;
    TwipsBox place = form.PlaceOnForm(c);
    switch (c.kind) {
      case ControlKind::kLabel:
        control_class = L"STATIC";
        control_style = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
        break;
      case ControlKind::kTextBox:
        control_class = L"EDIT";
        control_style = kTab | ES_AUTOHSCROLL;
        ex_style = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::kTextArea:
        control_class = L"EDIT";
        // ES_WANTRETURN lets Enter start a new line here instead of pressing the default button.
        control_style = kTab | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
        ex_style = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::kCheckBox:
        control_style = kTab | BS_AUTOCHECKBOX | BS_NOTIFY;
        break;
      case ControlKind::kButton:
        break;
      case ControlKind::kDefaultButton:
        control_style = kTab | BS_DEFPUSHBUTTON | BS_NOTIFY;
        break;
      case ControlKind::kGroupBox:
        control_style = WS_VISIBLE | BS_GROUPBOX;
        break;
      case ControlKind::kPicture:
        control_class = L"STATIC";
        control_style = WS_VISIBLE | SS_OWNERDRAW;
        break;
      case ControlKind::kHelpLine:
        control_class = L"STATIC";
        control_style = WS_VISIBLE | SS_CENTER | SS_NOPREFIX;
        break;
      case ControlKind::kDropDownList:
        control_class = L"COMBOBOX";
        control_style = kTab | WS_VSCROLL | CBS_DROPDOWNLIST;
        // The height of a drop-down list is that of its open list.
        place.height = kOpenListTwips;
        break;
      case ControlKind::kList:
        control_class = L"LISTBOX";
        control_style = kTab | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        ex_style = WS_EX_CLIENTEDGE;
        break;
    }
    Add(id, c.name, control_class, Cp1252Literal(c.caption), control_style, place.left, place.top, place.width,
        place.height, ex_style);
    if (c.kind == ControlKind::kHelpLine) {
      MarkBold(id);
      help_line_ = id;
    }
  }
  form_name_ = form.name;
  return true;
}

void Form::RunOver(HWND owner, HWND focus, const std::function<bool(MSG&)>& filter, const bool& done) {
  ::EnableWindow(owner, FALSE);
  ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  ::SetFocus(focus);
  // Returns when `done` is set, but also on a quit message or an error; the owner is enabled again
  // in each case.
  RunMessages(hwnd_, filter, done);
  // The owner takes input again before this window goes, so that it, and not
  // another program, becomes the active window.
  ::EnableWindow(owner, TRUE);
  ::SetActiveWindow(owner);
  ::DestroyWindow(hwnd_);
}

// A null control stands for the form itself, whose help is looked up under the form's name. When
// `help` has no text for the name, the line keeps what it shows.
void Form::ShowHelpFor(const Control* control, HelpTexts help) {
  if (std::optional<std::string> text = help(control == nullptr ? form_name_ : control->name)) {
    HWND line = Item(help_line_);
    // Moves of the mouse come in great number: the line is set only when its text changes, which
    // spares needless repainting.
    if (TypedText(line) != *text) SetShownText(line, *text);
  }
}

// The position is relative to the window that got the message, so it is mapped to the form before
// the search. A disabled control's moves arrive at the form, which is why the place decides and
// not the window.
void Form::FollowPointer(const MSG& msg, HelpTexts help) {
  if (msg.message != WM_MOUSEMOVE || (msg.hwnd != hwnd_ && !::IsChild(hwnd_, msg.hwnd))) return;
  POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ::MapWindowPoints(msg.hwnd, hwnd_, &at, 1);
  ShowHelpFor(ControlAt(at), help);
}

// The control is made without a size and its box kept in twips, so that Layout can compute pixels
// afresh for any DPI without adding up rounding errors.
HWND Form::Add(int id, const char* name, const wchar_t* control_class, std::string_view text, DWORD style, int left,
               int top, int width, int height, DWORD ex_style) {
  HWND control =
      ::CreateWindowExW(ex_style, control_class, ShownText(text).c_str(), WS_CHILD | style, 0, 0, 0, 0, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  Control c;
  c.id = id;
  c.name = name;
  c.hwnd = control;
  c.twips = RECT{left, top, left + width, top + height};
  // Button types are values, not separate flags: BS_GROUPBOX is 7 and BS_AUTOCHECKBOX 3, so
  // testing single bits would take a check box for a frame. The class is compared too, as these
  // bits mean other things elsewhere.
  c.frame = std::wstring_view(control_class) == L"BUTTON" && (style & BS_TYPEMASK) == BS_GROUPBOX;
  controls_.push_back(c);
  return control;
}

void Form::MarkBold(int id) {
  for (Control& c : controls_) {
    if (c.id == id) c.bold = true;
  }
}

HWND Form::Item(int id) const {
  for (const Control& c : controls_) {
    if (c.id == id) return c.hwnd;
  }
  return nullptr;
}

// Fonts are made anew only on the first call or when the DPI changed. Controls do not own the font
// they are given, so the form keeps both until the next change or its end.
void Form::Layout() {
  const int dpi = DpiOf(hwnd_);
  HFONT old_font = font_, old_bold = bold_font_;
  const bool new_fonts = dpi != font_dpi_ || font_ == nullptr;
  if (new_fonts) {
    font_ = DialogFont(dpi, false);
    bold_font_ = DialogFont(dpi, true);
    font_dpi_ = dpi;
  }
  for (const Control& c : controls_) {
    ::SetWindowPos(c.hwnd, nullptr, Scaled(c.twips.left, dpi), Scaled(c.twips.top, dpi),
                   Scaled(c.twips.right - c.twips.left, dpi), Scaled(c.twips.bottom - c.twips.top, dpi),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(c.bold ? bold_font_ : font_), TRUE);
  }
  // The controls hold the new fonts now: the old ones can go.
  if (new_fonts) {
    if (old_font != nullptr) ::DeleteObject(old_font);
    if (old_bold != nullptr) ::DeleteObject(old_bold);
  }
}

// Searches from the last control made to the first, so a later one wins where two overlap. A group
// box encloses other controls and is given only when nothing else lies under the point; hidden
// controls are passed over.
const Form::Control* Form::ControlAt(POINT client) const {
  const int dpi = DpiOf(hwnd_);
  const Control* frame = nullptr;
  for (auto c = controls_.rbegin(); c != controls_.rend(); ++c) {
    if (!::IsWindowVisible(c->hwnd)) continue;
    const RECT r{Scaled(c->twips.left, dpi), Scaled(c->twips.top, dpi), Scaled(c->twips.right, dpi),
                 Scaled(c->twips.bottom, dpi)};
    if (!::PtInRect(&r, client)) continue;
    if (!c->frame) return &*c;
    if (frame == nullptr) frame = &*c;
  }
  return frame;
}

// A window nested inside a control counts as that control; null when the handle belongs to none.
const Form::Control* Form::ControlOf(HWND hwnd) const {
  for (const Control& c : controls_) {
    if (c.hwnd == hwnd || ::IsChild(c.hwnd, hwnd)) return &c;
  }
  return nullptr;
}

LRESULT Form::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    // IsDialogMessageW asks this to learn which button Enter presses; a plain window has to answer
    // for itself, as only real dialogs do so by default.
    case DM_GETDEFID:
      if (Item(IDOK) != nullptr) return MAKELRESULT(IDOK, DC_HASDEFID);
      break;
    case WM_CTLCOLORSTATIC:
      // Returning a brush makes the colours set here count. It belongs to the system and must not
      // be deleted.
      if (help_line_ != 0 && reinterpret_cast<HWND>(lparam) == Item(help_line_)) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        ::SetTextColor(dc, RGB(0xFF, 0x00, 0x00));
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    // Keeps the focused control when the window is left and restores it on return. The default
    // handling would give the focus to the window itself, so it is skipped once a control has it.
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(hwnd_, focus)) last_focus_ = focus;
      } else if (last_focus_ != nullptr && ::IsWindow(last_focus_)) {
        ::SetFocus(last_focus_);
        return 0;
      }
      break;
  }
  return ::DefWindowProcW(hwnd_, message, wparam, lparam);
}

// `done` is a reference because handlers change it during dispatch; it is read between messages,
// so one already true means none is taken.
void RunMessages(HWND dialog, const std::function<bool(MSG&)>& filter, const bool& done) {
  MSG msg;
  while (!done) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Asked to quit: the quit stays for the loop outside.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    // An error is -1, not 0: going on would dispatch a message never filled in.
    if (got < 0) return;
    // The filter comes before the dialog's keyboard handling, which would otherwise take Tab; true
    // means the message is used up.
    if (filter && filter(msg)) continue;
    if (dialog != nullptr && ::IsWindow(dialog) && ::IsDialogMessageW(dialog, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void DrawProgramPicture(HDC dc, int left, int top, int size) {
  // Drawn on a grid of 32 by 32.
  auto at = [&](double x, double y) {
    // Adding a half rounds to the nearest pixel: at size 16, x = 5 gives 2.5 and lands on 3.
    return POINT{left + static_cast<int>(x * size / 32.0 + 0.5), top + static_cast<int>(y * size / 32.0 + 0.5)};
  };
  auto pen = [&](COLORREF color, double width) {
    return ::CreatePen(PS_SOLID, std::max(1, static_cast<int>(width * size / 32.0 + 0.5)), color);
  };
  HPEN grey = pen(RGB(0x55, 0x55, 0x55), 1.2);
  HPEN green = pen(RGB(0x00, 0x99, 0x00), 1.6);
  HPEN red = pen(RGB(0xAA, 0x22, 0x22), 2.4);
  HBRUSH white = ::CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
  HBRUSH fold = ::CreateSolidBrush(RGB(0xDD, 0xDD, 0xDD));
  HBRUSH glass = ::CreateSolidBrush(RGB(0xFF, 0xEE, 0xEE));
  HGDIOBJ old_pen = ::SelectObject(dc, grey);
  HGDIOBJ old_brush = ::SelectObject(dc, white);
  // The page, with its folded corner and lines of text.
  const POINT page[] = {at(5, 2), at(19, 2), at(25, 8), at(25, 29), at(5, 29)};
  ::Polygon(dc, page, 5);
  ::SelectObject(dc, fold);
  const POINT corner[] = {at(19, 2), at(19, 8), at(25, 8)};
  ::Polygon(dc, corner, 3);
  ::SelectObject(dc, green);
  for (int y = 11; y <= 23; y += 4) {
    // Lines at 11, 15, 19 and 23; the last stops at 15 instead of 21, like the end of a paragraph.
    const POINT from = at(8, y), to = at(y < 20 ? 21 : 15, y);
    ::MoveToEx(dc, from.x, from.y, nullptr);
    ::LineTo(dc, to.x, to.y);
  }
  // The magnifying glass.
  ::SelectObject(dc, red);
  const POINT handle_from = at(24, 24), handle_to = at(30, 30);
  ::MoveToEx(dc, handle_from.x, handle_from.y, nullptr);
  ::LineTo(dc, handle_to.x, handle_to.y);
  ::SelectObject(dc, glass);
  // The circle is drawn after the handle to cover its inner end: its centre is (20, 20) and its
  // radius 6, while the handle starts about 5.7 away. The red pen, still selected, draws the rim.
  const POINT top_left = at(14, 14), bottom_right = at(26, 26);
  ::Ellipse(dc, top_left.x, top_left.y, bottom_right.x, bottom_right.y);
  ::SelectObject(dc, old_pen);
  ::SelectObject(dc, old_brush);
  // Deleted only now that the caller's pen and brush are back: an object still selected into a
  // context must not be deleted.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(grey), static_cast<HGDIOBJ>(green), static_cast<HGDIOBJ>(red),
                    static_cast<HGDIOBJ>(white), static_cast<HGDIOBJ>(fold), static_cast<HGDIOBJ>(glass)}) {
    ::DeleteObject(o);
  }
}

// Makes a square icon of `size` pixels, which the caller owns; null when the system cannot make
// it.
HICON ProgramIcon(int size) {
  // Drawn on a colour no part of the picture has, which the mask then hides.
  constexpr COLORREF kKey = RGB(0xFF, 0x00, 0xFF);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // Made from the screen's context: a fresh memory context holds a one-pixel monochrome bitmap,
  // and one compatible with it would have no colours.
  HBITMAP color = ::CreateCompatibleBitmap(screen, size, size);
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
  HGDIOBJ old = ::SelectObject(dc, color);
  HBRUSH key = ::CreateSolidBrush(kKey);
  const RECT all{0, 0, size, size};
  ::FillRect(dc, &all, key);
  ::DeleteObject(key);
  DrawProgramPicture(dc, 0, 0, size);
  HDC mask_dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old_mask = ::SelectObject(mask_dc, mask);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool hidden = ::GetPixel(dc, x, y) == kKey;
      ::SetPixel(mask_dc, x, y, hidden ? RGB(255, 255, 255) : RGB(0, 0, 0));
      // White in the mask lets the background through, and the colour there must be black, since
      // it is combined with the background by XOR. The key colour is therefore read before it is
      // overwritten.
      if (hidden) ::SetPixel(dc, x, y, RGB(0, 0, 0));
    }
  }
  ::SelectObject(mask_dc, old_mask);
  ::SelectObject(dc, old);
  ::DeleteDC(mask_dc);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  // The system copies both bitmaps, so they are deleted here; they were taken out of their
  // contexts first, so that they are free to be read.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(mask);
  return icon;
}

}  // namespace quorvo
