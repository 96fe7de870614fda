// The site's options (Form4) as a Win32 window, opened by the parameters
// dialog's "Options…" button, over the rules of settings/parameters_dialog.h.
#ifndef QUORVO_WIN32_OPTIONS_FORM_H_
#define QUORVO_WIN32_OPTIONS_FORM_H_

#include "platform/window_system.h"
#include "settings/parameters_dialog.h"
#include "win32/window_kit.h"

namespace quorvo {

class OptionsForm : public Form {
 public:
  OptionsForm(const ParametersDialog& dialog, WindowSystem& ui) : dialog_(dialog), ui_(ui) {}

  // Shows the options of `fields` (the parameters dialog's as they stand)
  // over `owner`, which takes no input while it is open; true when "OK" took
  // them (fields() then holds them), false when the user left it (or no
  // window could be made).
  bool Run(HWND owner, const DialogFields& fields);
  const DialogFields& fields() const { return fields_; }

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  // "OK": the options checked, then taken, or the fault told and the focus
  // on its field.
  void Ok();

  const ParametersDialog& dialog_;
  WindowSystem& ui_;
  DialogFields fields_;
  bool taken_ = false;
  bool done_ = false;
};

}  // namespace quorvo

#endif  // QUORVO_WIN32_OPTIONS_FORM_H_
