/*
 * Edits the site's options on a copy of the dialog's fields. Run fills the controls from fields_,
 * and Ok reads them back and has the dialog's rules check them. Only an accepted set replaces
 * fields_ and raises taken_, which Run returns; Cancel and the close box raise done_ alone, so
 * fields_ stays as it was given.
 */
#include "win32/options_form.h"

#include "win32/controls.h"

namespace quorvo {

using namespace controls;

bool OptionsForm::Run(HWND owner, const DialogFields& fields) {
  fields_ = fields;
  if (!Create(kOptionsClass, OptionsFormDescription(), kOptionsNumbers, WS_POPUP | WS_CAPTION | WS_SYSMENU, owner)) {
    // A window that could not be made gives the same answer as a cancelled one.
    return false;
  }
  Layout();
  SetShownText(Item(kAddress), fields_.address);
  ::SendMessageW(Item(kMobile), BM_SETCHECK, fields_.mobile ? BST_CHECKED : BST_UNCHECKED, 0);
  ::SendMessageW(Item(kTextSearch), BM_SETCHECK, fields_.text_search ? BST_CHECKED : BST_UNCHECKED, 0);
  SetShownText(Item(kFeed), fields_.feed_file);
  SetShownText(Item(kSitemap), fields_.sitemap_file);
  ::SendMessageW(Item(kToday), BM_SETCHECK, fields_.today ? BST_CHECKED : BST_UNCHECKED, 0);
  SetShownText(Item(kSiteName), fields_.site_name);
  SetShownText(Item(kAllDays), fields_.all_days);
  SetShownText(Item(kSearchDays), fields_.search_days);

  RunOver(
      owner, Item(kAddress),
      [this](MSG& msg) {
        // The filter only watches for the help line; false leaves the message to its usual
        // handling.
        FollowPointer(msg, &ParametersDialog::OptionsHelpText);
        return false;
      },
      done_);
  return taken_;
}

void OptionsForm::Ok() {
  // Starts from the full set, so fields without a control in this window keep their values.
  DialogFields typed = fields_;
  typed.address = TypedText(Item(kAddress));
  typed.mobile = ::SendMessageW(Item(kMobile), BM_GETCHECK, 0, 0) == BST_CHECKED;
  typed.text_search = ::SendMessageW(Item(kTextSearch), BM_GETCHECK, 0, 0) == BST_CHECKED;
  typed.feed_file = TypedText(Item(kFeed));
  typed.sitemap_file = TypedText(Item(kSitemap));
  typed.today = ::SendMessageW(Item(kToday), BM_GETCHECK, 0, 0) == BST_CHECKED;
  typed.site_name = TypedText(Item(kSiteName));
  typed.all_days = TypedText(Item(kAllDays));
  typed.search_days = TypedText(Item(kSearchDays));
  const DialogOutcome out = dialog_.CheckOptions(typed);
  // An empty message means the options are accepted; otherwise the window stays open with what was
  // typed.
  if (!out.message.text.empty()) {
    ui_.ShowMessage(out.message.text);
    HWND field = nullptr;
    if (const char* control = FocusedOption(out.focus)) field = Item(NumberOf(kOptionsNumbers, control));
    // The field at fault gets the focus with its whole text selected (0 to -1), so typing replaces
    // it. Without such a field the focus is left alone.
    if (field != nullptr) {
      ::SetFocus(field);
      ::SendMessageW(field, EM_SETSEL, 0, -1);
    }
    return;
  }
  fields_ = typed;
  taken_ = true;
  done_ = true;
}

LRESULT OptionsForm::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    done_ = true;
    return 0;
  }
  if (message != WM_COMMAND) return Form::Handle(message, wparam, lparam);
  const int id = LOWORD(wparam);
  const int code = HIWORD(wparam);
  // The keyboard's user reads the help of the control the focus reaches.
  if (code == EN_SETFOCUS || (code == BN_SETFOCUS && lparam != 0)) {
    // In a control's notification lparam is the control's window handle, from which its help is
    // found.
    ShowHelpFor(ControlOf(reinterpret_cast<HWND>(lparam)), &ParametersDialog::OptionsHelpText);
  } else if (id == kOk && (code == BN_CLICKED || code == 0)) {
    Ok();
  } else if (id == kCancel && (code == BN_CLICKED || code == 0)) {
    done_ = true;
  }
  return 0;
}

}  // namespace quorvo
