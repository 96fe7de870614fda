// The folder chooser (Form3): a volume list and a directory list over the
// rules of settings/folder_chooser.h.
#ifndef QUORVO_GUI_FOLDER_CHOOSER_FORM_H_
#define QUORVO_GUI_FOLDER_CHOOSER_FORM_H_

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include "platform/window_system.h"
#include "settings/folder_chooser.h"

namespace quorvo {

class FolderChooserForm : public QDialog {
 public:
  FolderChooserForm(FolderChooser& chooser, WindowSystem& ui, QWidget* parent = nullptr);

  // The path "Ok" confirmed; empty when the chooser was left.
  const std::string& result() const { return result_; }

 private:
  void Fill();

  FolderChooser& chooser_;
  WindowSystem& ui_;
  std::string result_;
  QComboBox* ld_;
  QListWidget* lr_;
  QPushButton* ok_;
};

}  // namespace quorvo

#endif  // QUORVO_GUI_FOLDER_CHOOSER_FORM_H_
