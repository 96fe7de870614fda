// The folder chooser (Form3): a volume list and a directory list over the
// rules of settings/folder_chooser.h.
#ifndef QUORVO_GUI_FOLDER_CHOOSER_FORM_H_
#define QUORVO_GUI_FOLDER_CHOOSER_FORM_H_

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "platform/window_system.h"
#include "settings/folder_chooser.h"

namespace quorvo {

class FolderChooserForm : public QDialog {
 public:
  FolderChooserForm(FolderChooser& chooser, WindowSystem& ui, QWidget* parent = nullptr);

  // The path "Ok" confirmed; empty when the chooser was left.
  const std::string& result() const { return result_; }

 protected:
  // The keyboard in the directory list: Enter or Right opens the highlighted
  // folder, Backspace or Left goes up; neither closes the chooser.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  // Open and Up of the rules, a failure told in a message box.
  void Open(const std::string& path);
  void Up();

  FolderChooser& chooser_;
  WindowSystem& ui_;
  std::string result_;
  QComboBox* volume_list_;
  QListWidget* directory_list_;
  QPushButton* ok_button_;
};

}  // namespace quorvo

#endif  // QUORVO_GUI_FOLDER_CHOOSER_FORM_H_
