/*
 * Shows a drive list and a directory list over the chooser's rules and hands back one path. The
 * chooser holds the state: opening a folder, going up or changing drive calls it and then refills
 * the list from its rows, so a list index must stay equal to the row's index in chooser_.rows().
 * Moving the highlight changes the chosen folder and the OK button without a refill. Every way out
 * raises done_, and result_ is set on OK alone, so leaving otherwise gives an empty text.
 */
#include "win32/folder_chooser_form.h"

#include <algorithm>

#include "platform/real_file_system.h"
#include "platform/volumes.h"
#include "util/encoding.h"
#include "win32/controls.h"

namespace quorvo {

using namespace controls;

std::string FolderChooserForm::Run(HWND owner) {
  if (!Create(kFolderChooserClass, FolderChooserFormDescription(), kFolderChooserNumbers,
              WS_POPUP | WS_CAPTION | WS_SYSMENU, owner)) {
    return {};
  }
  Layout();
  // Added once, in the chooser's order: the list's index goes back to SelectVolume unchanged.
  for (const std::string& volume : chooser_.volumes()) {
    ::SendMessageW(Item(kVolumes), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ShownText(VolumeCaption(volume)).c_str()));
  }
  Fill();

  // The directory list's own keys: Enter and Right open a folder, Backspace
  // and Left its parent, a letter goes to the next folder starting with it
  // (the rows' texts start with blanks, which the list's own search would
  // stop at).
  HWND list = Item(kDirectories);
  auto filter = [this, list](MSG& msg) {
    // Control characters are left alone: Enter (13) and Backspace (8) act as keys below, and 0x7F
    // is what Ctrl+Backspace types.
    if (msg.message == WM_CHAR && msg.hwnd == list && msg.wParam > L' ' && msg.wParam != 0x7F) {
      GoToLetter(static_cast<wchar_t>(msg.wParam));
      return true;
    }
    if (msg.message != WM_KEYDOWN || msg.hwnd != list) return false;
    switch (msg.wParam) {
      case VK_RETURN:
      case VK_RIGHT:
        OpenSelected();
        return true;
      case VK_BACK:
      case VK_LEFT:
        Up();
        return true;
    }
    return false;
  };
  RunOver(owner, list, filter, done_);
  return result_;
}

// LB_GETCURSEL gives LB_ERR, which is -1, when no row is selected, so callers test for a negative
// index.
int FolderChooserForm::Selected() const {
  return static_cast<int>(::SendMessageW(Item(kDirectories), LB_GETCURSEL, 0, 0));
}

void FolderChooserForm::Fill() {
  ::SendMessageW(Item(kVolumes), CB_SETCURSEL, chooser_.volume(), 0);
  HWND list = Item(kDirectories);
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  // The first row is selected when no row's path equals the chooser's directory.
  int current = 0;
  // The widest entry, in pixels: a long folder name scrolls into view rather
  // than being cut.
  HDC dc = ::GetDC(list);
  // Text is measured in the list's own font; a fresh device context has the system font, whose
  // widths would differ.
  HGDIOBJ old_font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (const FolderChooser::Row& row : chooser_.rows()) {
    // Each level two blanks further in.
    const std::wstring text = std::wstring(static_cast<size_t>(row.depth) * 2, L' ') + ShownText(row.name);
    const auto index = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (row.path == chooser_.directory()) current = static_cast<int>(index);
    SIZE size{};
    if (::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size)) {
      widest = std::max(widest, size.cx);
    }
  }
  ::SelectObject(dc, old_font);
  ::ReleaseDC(list, dc);
  ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
  ::SendMessageW(list, LB_SETCURSEL, current, 0);
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
  ::EnableWindow(Item(kOk), chooser_.ok_enabled());
}

void FolderChooserForm::OpenSelected() {
  const int index = Selected();
  if (index < 0 || static_cast<size_t>(index) >= chooser_.rows().size()) return;
  // A copy: the rows are made anew by the opening.
  const std::string path = chooser_.rows()[static_cast<size_t>(index)].path;
  Message message;
  // A failed opening is told to the user and the list is refilled all the same, so it shows the
  // state the chooser is in.
  if (!chooser_.Open(path, &message)) ui_.ShowMessage(message.text);
  Fill();
}

void FolderChooserForm::GoToLetter(wchar_t letter) {
  const std::optional<std::string> text = SystemTextOfWide(std::wstring_view(&letter, 1));
  // A letter that does not convert to exactly one byte is ignored, as the search takes a single
  // char.
  if (!text || text->size() != 1 || chooser_.rows().empty()) return;
  // With nothing selected, -1 becomes 0 and the search starts from the first row.
  const int from = std::max(Selected(), 0);
  const size_t row = chooser_.NextStartingWith(static_cast<size_t>(from), (*text)[0]);
  ::SendMessageW(Item(kDirectories), LB_SETCURSEL, row, 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the chooser must be told here or OK would still give
  // the folder highlighted before.
  Highlighted();
}

void FolderChooserForm::Highlighted() {
  const int index = Selected();
  if (index >= 0) chooser_.Highlight(static_cast<size_t>(index));
  ::EnableWindow(Item(kOk), chooser_.ok_enabled());
}

void FolderChooserForm::Up() {
  Message message;
  if (!chooser_.Up(&message)) ui_.ShowMessage(message.text);
  Fill();
}

LRESULT FolderChooserForm::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // Answered here without the default handling, which would destroy the window; the flag ends Run
  // instead.
  if (message == WM_CLOSE) {
    done_ = true;
    return 0;
  }
  if (message != WM_COMMAND) return Form::Handle(message, wparam, lparam);
  const int id = LOWORD(wparam);
  const int code = HIWORD(wparam);
  if (id == kVolumes && code == CBN_SELCHANGE) {
    const auto index = ::SendMessageW(Item(kVolumes), CB_GETCURSEL, 0, 0);
    Message text;
    // After a refusal, Fill sets the drive list back to the volume the chooser holds.
    if (index >= 0 && !chooser_.SelectVolume(static_cast<size_t>(index), &text)) ui_.ShowMessage(text.text);
    Fill();
  } else if (id == kDirectories && code == LBN_DBLCLK) {
    OpenSelected();
  } else if (id == kDirectories && code == LBN_SELCHANGE) {
    // A click or the arrows: the highlighted folder is the one chosen.
    Highlighted();
  } else if (id == kOk && (code == BN_CLICKED || code == 0)) {
    // The command can arrive without a click on the button, so the chooser is asked again.
    if (chooser_.ok_enabled()) {
      result_ = chooser_.chosen_path();
      done_ = true;
    }
  } else if (id == kCancel && (code == BN_CLICKED || code == 0)) {
    done_ = true;
  }
  return 0;
}

}  // namespace quorvo
