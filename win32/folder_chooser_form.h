// The folder chooser (Form3) as a Win32 window over the rules of
// settings/folder_chooser.h: the drive list and the directory list.
#ifndef QUORVO_WIN32_FOLDER_CHOOSER_FORM_H_
#define QUORVO_WIN32_FOLDER_CHOOSER_FORM_H_

#include <string>

#include "platform/window_system.h"
#include "settings/folder_chooser.h"
#include "win32/window_kit.h"

namespace quorvo {

class FolderChooserForm : public Form {
 public:
  FolderChooserForm(FolderChooser& chooser, WindowSystem& ui) : chooser_(chooser), ui_(ui) {}

  // Shows the chooser over `owner`, which takes no input while it is open;
  // gives the chosen path, or an empty text when the user left it (or no
  // window could be made).
  std::string Run(HWND owner);

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Fill();
  void OpenSelected();
  void Up();
  int Selected() const;
  // The highlighted row becomes the folder chosen.
  void Highlighted();
  // A letter typed in the list: the next folder starting with it.
  void GoToLetter(wchar_t letter);

  FolderChooser& chooser_;
  WindowSystem& ui_;
  std::string result_;
  bool done_ = false;
};

}  // namespace quorvo

#endif  // QUORVO_WIN32_FOLDER_CHOOSER_FORM_H_
