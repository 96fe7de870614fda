// The parameters dialog (Form2) as a Win32 window over the rules of
// settings/parameters_dialog.h.
#ifndef QUORVO_WIN32_PARAMETERS_FORM_H_
#define QUORVO_WIN32_PARAMETERS_FORM_H_

#include <functional>
#include <string>

#include "platform/window_system.h"
#include "settings/parameters_dialog.h"
#include "win32/window_kit.h"

namespace quorvo {

class ParametersForm : public Form {
 public:
  enum class Ending { kQuit, kRun };

  // `choose_folder` runs the folder chooser over the dialog from the folder
  // typed (system text, as the box holds it) and gives the chosen path, or an
  // empty text when the user left it.
  using ChooseFolder = std::function<std::string(HWND owner, const std::string& typed)>;
  ParametersForm(ParametersDialog& dialog, WindowSystem& ui, ChooseFolder choose_folder)
      : dialog_(dialog), ui_(ui), choose_folder_(std::move(choose_folder)) {}

  // Makes the dialog with the settings in its controls; false when no window
  // can be made.
  bool Open();
  // Shows the dialog and runs it until the user leaves it, or "OK" passed
  // its checks (the settings are saved then, and the run is to start).
  Ending Run();

  // What the controls hold.
  DialogFields Fields() const;

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void SetFields(const DialogFields& fields);
  void Command(int id, int code, HWND control);
  void Ok();
  void Apply();
  // The cancel button, Escape or the close box: leaves, asking first about
  // edits not saved.
  void Leave();
  void Focus(DialogFocus focus);
  // Gives `control` the focus as the keyboard does.
  void FocusOn(HWND control);
  // "Options…": the options' window over the dialog.
  void Options();
  bool Checked(int id) const;

  ParametersDialog& dialog_;
  WindowSystem& ui_;
  ChooseFolder choose_folder_;
  Message load_message_;
  DialogFields options_;  // the options as loaded, or as their window took them
  Ending ending_ = Ending::kQuit;
  bool done_ = false;
};

}  // namespace quorvo

#endif  // QUORVO_WIN32_PARAMETERS_FORM_H_
