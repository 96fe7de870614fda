// quorvo: writes the recent-pages, all-pages and search pages of a static site.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/run.h"
#include "app/session.h"
#include "platform/console.h"
#include "platform/program_info.h"
#include "platform/signals.h"
#include "settings/site_settings.h"
#include "terminal/line_input.h"
#include "terminal/terminal_dialog.h"
#include "terminal/terminal_window_system.h"
#include "util/encoding.h"
#include "util/text.h"

#ifdef QUORVO_WITH_QT
#include "gui/desktop.h"
#include "platform/module.h"
#endif
#ifdef _WIN32
#include "win32/desktop.h"
#endif

namespace quorvo {
namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
constexpr const char* kProgramSuffix = ".exe";
#else
constexpr bool kWindows = false;
constexpr const char* kProgramSuffix = "";
#endif

#ifdef QUORVO_WITH_QT
// The windows, when a display is set: the module that holds them runs the
// program and gives its status, or kNoDesktop when it cannot be loaded or
// no display can be opened (the terminal takes over).
int RunWithWindows(const CommandLine& line, Session& session) {
  if (!DisplayNamed()) return kNoDesktop;
  std::string why;
  auto run =
      reinterpret_cast<DesktopEntry>(LoadModuleEntry(kDesktopModule, QUORVO_MODULE_FOLDER, kDesktopEntryName, &why));
  if (run == nullptr) {
    std::fprintf(stderr, "quorvo : fenêtres indisponibles, le programme continue sans elles (%s)\n", why.c_str());
    return kNoDesktop;
  }
  TerminalWindowSystem log(stderr, false, line.quiet);
  return run(line, session, log);
}
#endif

// The settings file named on the command line as a system path: whole, its
// last "/" made the system's separator so that its folder and name part.
std::string SettingsArgument(const std::string& typed) {
  std::string system = WholeSystemPath(typed);
  const size_t slash = system.find_last_of('/');
  if (slash != std::string::npos && slash > 0) system[slash] = '\\';
  return system;
}

int Run(const CommandLine& line, ProgramInfo program) {
  if (!line.settings_file.empty()) program.settings_file = SettingsArgument(line.settings_file);
  Session session(std::move(program));
  session.TakeCommandLine(line);
  if (line.help) {
    const ProgramInfo& p = session.program();
    const std::string log = session.LogPath().empty() ? "(aucun : dossier personnel inconnu)"
                                                      : Utf8FromCp1252(ShownPath(session.LogPath()));
    std::cout << HelpText(p.base_name, Utf8FromCp1252(ShownPath(SettingsFilePath(session.fs(), p))), log,
                          Utf8FromCp1252(ShownPath(p.directory + "\\" + p.base_name + kProgramSuffix)), kWindows);
    return kRunCompleted;
  }
  if (line.version) {
    const ProgramInfo& p = session.program();
    std::cout << VersionText(p.base_name, p.major, p.minor, p.revision);
    return kRunCompleted;
  }
  if (line.check) {
    // What a run would write, on standard output; nothing is written.
    TerminalWindowSystem out(stdout, false, false);
    return session.RunCheck(out);
  }
  const bool unattended = line.unattended;
  // What a run tells goes to standard error in every form: one line rewritten
  // on a terminal, else a log of lines (a scheduler's mail, a journal).
  const bool live = IsConsole(stderr);
#ifdef QUORVO_WITH_QT
  if (const int status = RunWithWindows(line, session); status != kNoDesktop) return status;
#endif
#ifdef _WIN32
  {
    TerminalWindowSystem log(stderr, false, line.quiet);
    const int status = RunWin32Desktop(session, unattended, log);
    if (status != kNoDesktop) return status;
  }
#endif
  // Without a display, the parameters dialog needs a terminal.
  const bool terminal = IsConsole(stdin) && IsConsole(stdout);
  if (!unattended && !terminal) {
    std::fputs(
        "quorvo : la fenêtre des paramètres a besoin d'un affichage graphique, ou d'un terminal.\n"
        "Sans l'un ni l'autre, lancez « quorvo /auto » avec des paramètres déjà enregistrés.\n",
        stderr);
    return kRunRefused;
  }
  TerminalWindowSystem ui(stderr, live, line.quiet);
  if (unattended) return session.RunUnattended(ui);
  // No display, but a terminal: the parameters dialog as a terminal form,
  // with line editing when this build has it.
  std::unique_ptr<LineInput> input = TerminalLineInput();
  StreamLineInput plain(std::cin, std::cout);
  if (RunTerminalDialog(session.dialog(), ApplicationTitle(session.program()), input ? *input : plain, std::cout,
                        ConsoleWidth(stdout)) == TerminalDialogResult::kQuit) {
    return kRunCompleted;
  }
  return session.RunAfterDialog(ui);
}

}  // namespace
}  // namespace quorvo

int main(int argc, char** argv) {
  using namespace quorvo;
  RemoveReplacementsOnSignals();
  PrepareConsole();
  // The command line, parsed once from the arguments in UTF-8 as the system
  // keeps them; the rest of the program is handed what was parsed.
  const CommandLine line = ParseProgramArguments(ProgramArguments(argc, argv));
  if (!line.error.empty()) {
    std::cerr << "quorvo : " << line.error << "\n" << UsageText("quorvo") << "(quorvo --help pour l'aide)\n";
    return kRunRefused;
  }
  return Run(line, CurrentProgramInfo(line.program));
}
