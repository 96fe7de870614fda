#include "win32/parameters_form.h"

#include <algorithm>

#include "util/encoding.h"
#include "util/text.h"
#include "win32/controls.h"
#include "win32/options_form.h"

namespace quorvo {
using namespace controls;

bool ParametersForm::Open() {
  if (!Create(kParametersClass, ParametersFormDescription(), kParametersNumbers, WS_POPUP | WS_CAPTION | WS_SYSMENU,
              nullptr)) {
    return false;
  }
  Layout();
  // A file that cannot be read is told once the dialog shows.
  DialogFields fields;
  if (dialog_.Load(&fields, &load_message_)) load_message_.text.clear();
  SetFields(fields);
  options_ = fields;
  // Edits count from what the boxes show.
  dialog_.Shown(Fields());
  return true;
}

void ParametersForm::SetFields(const DialogFields& f) {
  SetShownText(Item(kNewsPage), f.news_page);
  SetShownText(Item(kAllPage), f.all_page);
  SetShownText(Item(kSearchPage), f.search_page);
  SetShownText(Item(kBaseFolder), f.base_folder);
  SetShownText(Item(kLibre), f.text_under_title);
  SetShownText(Item(kExcluded), f.excluded_folder);
  const std::pair<int, bool> checks[] = {{kImages, f.include_images},
                                         {kFrame, f.include_frame},
                                         {kJava, f.include_java},
                                         {kSound, f.include_sound},
                                         {kExclude, f.exclude_folder}};
  for (const auto& [id, on] : checks) ::SendMessageW(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  ::EnableWindow(Item(kExcluded), f.exclude_folder);
}

bool ParametersForm::Checked(int id) const { return ::SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

DialogFields ParametersForm::Fields() const {
  DialogFields f = options_;  // the options, from their window
  f.news_page = TypedText(Item(kNewsPage));
  f.all_page = TypedText(Item(kAllPage));
  f.search_page = TypedText(Item(kSearchPage));
  f.base_folder = TypedText(Item(kBaseFolder));
  // The box's line breaks are CR LF, as the settings'.
  f.text_under_title = TypedText(Item(kLibre));
  f.excluded_folder = TypedText(Item(kExcluded));
  f.include_images = Checked(kImages);
  f.include_frame = Checked(kFrame);
  f.include_java = Checked(kJava);
  f.include_sound = Checked(kSound);
  f.exclude_folder = Checked(kExclude);
  return f;
}

ParametersForm::Ending ParametersForm::Run() {
  ::ShowWindow(hwnd(), SW_SHOWNORMAL);
  ::SetForegroundWindow(hwnd());
  ::SetFocus(Item(kBaseFolder));
  if (!load_message_.text.empty()) ui_.ShowMessage(load_message_.text);
  // The help line follows the pointer over every control, disabled ones and
  // labels too: their moves reach the dialog or the control, and the place
  // tells which control it is.
  auto filter = [this](MSG& msg) {
    FollowPointer(msg, &ParametersDialog::HelpText);
    // The multi-line box wants every key, Tab too: Tab and Shift+Tab go on
    // to the next control all the same, Ctrl+Tab types a tab (and Enter a
    // new line).
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && msg.hwnd == Item(kLibre)) {
      if (::GetKeyState(VK_CONTROL) < 0) {
        ::SendMessageW(msg.hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
      } else {
        FocusOn(::GetNextDlgTabItem(hwnd(), msg.hwnd, ::GetKeyState(VK_SHIFT) < 0));
      }
      return true;
    }
    return false;
  };
  RunMessages(hwnd(), filter, done_);
  return ending_;
}

LRESULT ParametersForm::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_CLOSE:
      Leave();
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlID != static_cast<UINT>(kPicture)) break;
      ::FillRect(item->hDC, &item->rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
      const int size = std::min(item->rcItem.right - item->rcItem.left, item->rcItem.bottom - item->rcItem.top);
      DrawProgramPicture(item->hDC, item->rcItem.left, item->rcItem.top, size);
      return TRUE;
    }
  }
  return Form::Handle(message, wparam, lparam);
}

void ParametersForm::Command(int id, int code, HWND control) {
  // The keyboard's user reads the help of the control the focus reaches.
  if (code == EN_SETFOCUS || (code == BN_SETFOCUS && control != nullptr)) {
    ShowHelpFor(ControlOf(control), &ParametersDialog::HelpText);
    return;
  }
  if (code != BN_CLICKED && code != 0) return;
  switch (id) {
    case kOk:
      Ok();
      break;
    case kCancel:  // the button, and Escape
      Leave();
      break;
    case kApply:
      Apply();
      break;
    case kOptions:
      Options();
      break;
    case kExclude:
      ::EnableWindow(Item(kExcluded), Checked(kExclude));
      break;
    case kChooseFolder: {
      std::string chosen = choose_folder_(hwnd(), TypedText(Item(kBaseFolder)));
      if (!chosen.empty()) {
        chosen = ShownPath(chosen);
        // A drive's root is written whole: "C:" alone is the current folder
        // of that drive.
        if (chosen.size() == 2 && chosen[1] == ':') chosen += '\\';
        SetShownText(Item(kBaseFolder), chosen);
      }
      break;
    }
  }
}

void ParametersForm::Focus(DialogFocus focus) {
  if (const char* control = FocusedControl(focus)) FocusOn(Item(NumberOf(kParametersNumbers, control)));
}

void ParametersForm::Ok() {
  const DialogOutcome out = dialog_.Ok(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  if (out.start_run) {
    ending_ = Ending::kRun;
    done_ = true;
  }
}

void ParametersForm::Leave() {
  // Edits not saved: the user says whether they are kept.
  const DialogOutcome out = dialog_.Leave(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  if (out.leave) done_ = true;
}

void ParametersForm::Apply() {
  const DialogOutcome out = dialog_.Apply(Fields(), [this](std::string_view question) { return ui_.Ask(question); });
  if (!out.message.text.empty()) ui_.ShowMessage(out.message.text);
  Focus(out.focus);
  SetShownText(Item(kCancel), dialog_.CancelCaption());
  HWND apply = Item(kApply);
  const bool had_focus = ::GetFocus() == apply;
  ::EnableWindow(apply, dialog_.apply_enabled());
  // A button that turns itself off would leave the keyboard with nowhere to
  // go: the focus goes on, as Tab takes it.
  if (had_focus && !dialog_.apply_enabled()) FocusOn(::GetNextDlgTabItem(hwnd(), apply, FALSE));
}

void ParametersForm::FocusOn(HWND control) {
  if (control == nullptr) return;
  ::SetFocus(control);
  // A box reached by the keyboard has its text selected, as Tab selects it.
  if (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessageW(control, EM_SETSEL, 0, -1);
}

void ParametersForm::Options() {
  OptionsForm form4(dialog_, ui_);
  if (form4.Run(hwnd(), Fields())) options_ = form4.fields();
  FocusOn(Item(kOptions));
}

}  // namespace quorvo
