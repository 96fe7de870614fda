#include "win32/desktop.h"

#include <algorithm>

// windows.h first: commctrl.h needs it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "app/exit_status.h"
#include "platform/volumes.h"
#include "util/encoding.h"
#include "win32/folder_chooser_form.h"
#include "win32/parameters_form.h"
#include "win32/status_window.h"

namespace quorvo {

int RunWin32Desktop(Session& session, bool unattended, WindowSystem& log) {
  // The controls of today's look, as the manifest asks.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  StatusWindow form1;
  if (!form1.Open(ApplicationTitle(session.program()) + " - Indexation en cours")) return kNoDesktop;
  // A message box of an unattended run closes by itself after two minutes.
  Win32WindowSystem shown(form1, unattended, 120);
  LoggedWindowSystem ui(shown, &log);
  // The run works on a thread of its own: the windows stay alive whatever
  // the disk does, and the close box is heard at once.
  if (unattended) return RunBesideTheWindows([&] { return session.RunUnattended(ui); }, &form1);

  auto choose_folder = [&](HWND owner, const std::string& typed) {
    // The chooser's paths have "/" for "\\", as the host's.
    std::string start = typed;
    std::replace(start.begin(), start.end(), '\\', '/');
    FolderChooser chooser(session.fs(), MountedVolumes(), CurrentDirectory(), start);
    FolderChooserForm form3(chooser, ui);
    return form3.Run(owner);
  };
  ParametersForm form2(session.dialog(), ui, choose_folder);
  if (!form2.Open()) return kNoDesktop;
  if (form2.Run() == ParametersForm::Ending::kQuit) return kRunCompleted;
  ::DestroyWindow(form2.hwnd());
  const int status = RunBesideTheWindows([&] { return session.RunAfterDialog(ui); }, &form1);
  // A run the user started ends with its summary, until the user closes it.
  const RunEnd end = shown.run_end();
  ::ShowWindow(form1.hwnd(), SW_HIDE);
  if (end.ended) ShowSummaryWindow(nullptr, end, ApplicationTitle(session.program()) + Cp1252Literal(" - Résumé"));
  return status;
}

}  // namespace quorvo
