#include "gui/desktop.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "gui/folder_chooser_form.h"
#include "gui/parameters_form.h"
#include "gui/qt_text.h"
#include "gui/status_window.h"
#include "gui/summary_form.h"
#include "platform/console.h"
#include "platform/volumes.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// Host paths as system text; those that do not convert are left out.
std::vector<std::string> SystemVolumes() {
  std::vector<std::string> out;
  for (const std::string& v : MountedVolumes()) {
    if (std::optional<std::string> s = SystemTextFromUtf8(v)) out.push_back(*s);
  }
  return out;
}

// What Qt is given of the command line, as it takes argc and argv, alive as
// long as its application: the program's name and the arguments left.
class QtArguments {
 public:
  explicit QtArguments(const CommandLine& line) : texts_{line.program} {
    texts_.insert(texts_.end(), line.rest.begin(), line.rest.end());
    for (std::string& text : texts_) values_.push_back(text.data());
    values_.push_back(nullptr);
    count_ = static_cast<int>(texts_.size());
  }
  QtArguments(const QtArguments&) = delete;
  QtArguments& operator=(const QtArguments&) = delete;
  int& count() { return count_; }
  char** values() { return values_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> values_;
  int count_ = 0;
};

}  // namespace

bool DesktopAvailable(const CommandLine& line) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;  // Qt opens that one, or says why not
  if (!DisplayNamed()) return false;
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    QtArguments arguments(line);
    QGuiApplication trial(arguments.count(), arguments.values());
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// Qt's own remarks ("QStandardPaths: XDG_RUNTIME_DIR not set") are no news
// for the user and would fill a scheduler's mail: only its errors are told.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int RunDesktop(const CommandLine& line, Session& session, WindowSystem& log) {
  qInstallMessageHandler(QuietQtMessages);
  QtArguments arguments(line);
  QApplication app(arguments.count(), arguments.values());
  const bool unattended = line.unattended;
  app.setQuitOnLastWindowClosed(false);
  QTranslator french;
  InstallQtFrench(&french);
  StatusWindow form1(ApplicationTitle(session.program()) + " - Indexation en cours");
  QtWindowSystem shown(form1, unattended, 120);
  LoggedWindowSystem ui(shown, &log);
  // The run works on a thread of its own: the windows stay alive whatever
  // the disk does, and the close box is heard at once.
  if (unattended) return RunBesideTheWindows([&] { return session.RunUnattended(ui); }, &form1);

  ParametersForm* form2 = nullptr;
  auto choose_folder = [&](const std::string& typed) -> std::string {
    std::string current = SystemTextFromUtf8(CurrentDirectory()).value_or("/");
    FolderChooser chooser(session.fs(), SystemVolumes(), current, typed);
    FolderChooserForm form3(chooser, ui, form2);
    form3.exec();
    return form3.result();
  };
  // A run the user started ends with its summary, until the user closes it.
  auto start_run = [&] {
    const int status = RunBesideTheWindows([&] { return session.RunAfterDialog(ui); }, &form1);
    const RunEnd end = shown.run_end();
    form1.hide();
    if (end.ended) {
      SummaryForm summary(end, ApplicationTitle(session.program()) + Cp1252Literal(" - Résumé"));
      summary.exec();
    }
    QCoreApplication::exit(status);
  };
  auto quit = [&] {
    form1.close();
    QCoreApplication::exit(kRunCompleted);
  };
  ParametersForm form(session.dialog(), ui, choose_folder, start_run, quit);
  form2 = &form;
  form.show();
  return app.exec();
}

}  // namespace quorvo
