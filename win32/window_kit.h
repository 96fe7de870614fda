// What the three windows share: text between the system and the windows,
// layouts given in twips and scaled for the monitor's DPI, the dialog font,
// controls found by name, and the loop that runs a window's messages.
#ifndef QUORVO_WIN32_WINDOW_KIT_H_
#define QUORVO_WIN32_WINDOW_KIT_H_

#include <windows.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/form_description.h"
#include "win32/controls.h"

namespace quorvo {

// System text (Windows-1252) as the windows show it, and back: what the user
// typed, each character the code page lacks kept as a wide character.
std::wstring ShownText(std::string_view system_text);
std::string TypedText(HWND control);
void SetShownText(HWND window, std::string_view system_text);

// Twips (1,440 to the inch) as pixels at `dpi` dots per inch.
int Scaled(int twips, int dpi);

// The DPI of the monitor a window is on (96 when the system cannot tell).
int DpiOf(HWND window);

// A window with controls placed in twips. Controls are children of the
// window, each with its number and the name of the design; the layout is
// made again at the new scale when the window moves to a monitor of another
// DPI.
class Form {
 public:
  struct Control {
    int id = 0;
    const char* name = "";
    HWND hwnd = nullptr;
    RECT twips{};        // left, top, right, bottom
    bool frame = false;  // a group box: it holds the controls over it
    bool bold = false;   // drawn in the bold font
  };

  Form() = default;
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The control of a number, or nullptr.
  HWND Item(int id) const;

  // Moves and resizes every control for the window's DPI, with a font of
  // that size.
  void Layout();

 protected:
  // Makes the window, its client area `width` by `height` twips; at
  // `left`, `top` twips on the screen, or centred on the primary monitor's
  // work area when `left` is negative. False when no window can be made.
  bool Create(const wchar_t* window_class, std::string_view caption, int left, int top, int width, int height,
              DWORD style, HWND owner);
  // Makes the window of `form`, at its place with its title, then its
  // controls in their order (the Tab key's), each numbered as `numbers`
  // says. False when no window can be made.
  bool Create(const wchar_t* window_class, const FormDescription& form, std::span<const controls::NamedNumber> numbers,
              DWORD style, HWND owner);
  // Adds a control; `text` is system text.
  HWND Add(int id, const char* name, const wchar_t* control_class, std::string_view text, DWORD style, int left,
           int top, int width, int height, DWORD ex_style = 0);
  // The control under a point of the client area: the last added that holds
  // it, a group box only when no other does; nullptr for none.
  const Control* ControlAt(POINT client) const;
  const Control* ControlOf(HWND hwnd) const;
  // Draws a control in the bold font.
  void MarkBold(int id);

  // Shows the form over `owner`, which takes no input meanwhile, the focus
  // on `focus`, and runs the messages (`filter` first, as RunMessages) until
  // `done`; then gives the owner back its input and activation, and destroys
  // the form.
  void RunOver(HWND owner, HWND focus, const std::function<bool(MSG&)>& filter, const bool& done);

  // The help line (a described form's kHelpLine, drawn red): `help` gives a
  // control's text (system text) by its name, the form's name for its
  // ground; no text leaves the line as it is.
  using HelpTexts = std::optional<std::string> (*)(std::string_view control);
  // Shows the help of `control` (nullptr: the form's ground).
  void ShowHelpFor(const Control* control, HelpTexts help);
  // For the pointer over every control, disabled ones and labels too: their
  // moves reach the form or the control, and the place tells which control
  // it is. Call with each message of the form's loop.
  void FollowPointer(const MSG& msg, HelpTexts help);

  // The window's messages; the base handles the change of DPI, gives the
  // button numbered IDOK as the default one (Enter), brings the focus back
  // where it was when the window is active again, and passes the rest to the
  // system.
  virtual LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  friend bool RegisterFormClass(const wchar_t* name);
  static LRESULT Dispatch(Form* form, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
  HWND last_focus_ = nullptr;
  const char* form_name_ = "";
  int help_line_ = 0;  // its number; 0 for none
  std::vector<Control> controls_;
  HFONT font_ = nullptr;
  HFONT bold_font_ = nullptr;
  int font_dpi_ = 0;
};

// Registers a window class of the program's (once); its windows go to
// Form::Handle.
bool RegisterFormClass(const wchar_t* name);

// Runs the thread's messages until `done` turns true or the program is asked
// to quit. `filter` sees each message first and returns true when it took
// it; messages of `dialog` then go through the dialog keys (Tab, Enter,
// Escape, arrows).
void RunMessages(HWND dialog, const std::function<bool(MSG&)>& filter, const bool& done);

// The program's picture (a page and a magnifying glass), drawn in a square
// of `size` pixels at `left`, `top`; and as an icon of `size` pixels.
void DrawProgramPicture(HDC dc, int left, int top, int size);
HICON ProgramIcon(int size);

}  // namespace quorvo

#endif  // QUORVO_WIN32_WINDOW_KIT_H_
