// The parameters dialog (Form2): the widgets over the rules of
// settings/parameters_dialog.h.
#ifndef QUORVO_GUI_PARAMETERS_FORM_H_
#define QUORVO_GUI_PARAMETERS_FORM_H_

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "platform/window_system.h"
#include "settings/parameters_dialog.h"

namespace quorvo {

class ParametersForm : public QDialog {
 public:
  // `choose_folder` runs the folder chooser from the folder typed and gives
  // the chosen path, or an empty text when the user left it; `start_run` takes over after a valid
  // "OK"; `quit` ends the program.
  ParametersForm(ParametersDialog& dialog, WindowSystem& ui,
                 std::function<std::string(const std::string& typed)> choose_folder, std::function<void()> start_run,
                 std::function<void()> quit);

  // What the controls hold.
  DialogFields Fields() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override { close(); }

 private:
  void Connect();
  // Puts the values into the controls.
  void SetFields(const DialogFields& fields);
  void Ok();
  void Apply();
  void Focus(DialogFocus focus);
  // "Options…": the options' window over the dialog, which takes no input
  // while it is open.
  void Options();

  ParametersDialog& dialog_;
  WindowSystem& ui_;
  std::function<std::string(const std::string& typed)> choose_folder_;
  std::function<void()> start_run_;
  std::function<void()> quit_;
  bool running_ = false;
  DialogFields options_;  // the options as loaded, or as their window took them

  QLineEdit *news_page_, *all_page_, *search_page_, *base_folder_, *excluded_folder_;
  QPlainTextEdit* text_under_title_;
  QCheckBox *include_images_, *include_frame_, *include_java_, *include_sound_, *exclude_folder_;
  QPushButton *ok_button_, *cancel_button_, *apply_button_, *choose_folder_button_, *options_button_;
};

}  // namespace quorvo

#endif  // QUORVO_GUI_PARAMETERS_FORM_H_
