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
  // `choose_folder` runs the folder chooser and gives the chosen path, or an
  // empty text when the user left it; `start_run` takes over after a valid
  // "OK"; `quit` ends the program.
  ParametersForm(ParametersDialog& dialog, WindowSystem& ui, std::function<std::string()> choose_folder,
                 std::function<void()> start_run, std::function<void()> quit);

  // What the controls hold.
  DialogFields Fields() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { close(); }

 private:
  // The controls, top to bottom: base folder, page names and optional text;
  // the folders to include and the one to exclude; help line and buttons.
  void AddPageNameControls();
  void AddFolderControls();
  void AddHelpAndButtons();
  void Connect();
  void Show(const DialogFields& fields);
  void Ok();
  void Apply();
  void Focus(DialogFocus focus);
  void ShowHelpAt(QPoint dialog_pos);

  ParametersDialog& dialog_;
  WindowSystem& ui_;
  std::function<std::string()> choose_folder_;
  std::function<void()> start_run_;
  std::function<void()> quit_;
  bool running_ = false;

  QLineEdit *text1_, *text2_, *text3_, *text4_, *text6_;
  QPlainTextEdit* text5_;
  QCheckBox *check1_, *check2_, *check3_, *check4_, *check5_;
  QPushButton *command1_, *command2_, *command3_, *command4_;
  QLabel* aide_;
};

}  // namespace quorvo

#endif  // QUORVO_GUI_PARAMETERS_FORM_H_
