#include "gui/status_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "gui/icon.h"
#include "gui/qt_text.h"
#include "settings/controls.h"

namespace quorvo {

void CenterOnScreen(WindowRect* window, int screen_width, int screen_height) {
  window->left = (screen_width - window->width) / 2;
  window->top = (screen_height - window->height) / 2;
}

StatusWindow::StatusWindow(const std::string& caption) {
  setObjectName(status_control::kForm);
  setWindowIcon(ProgramIcon());
  setFont(SmallFont());
  const QRect size = Twips(0, 0, 6705, 810);
  setFixedSize(size.size());
  WindowRect rect{0, 0, size.width(), size.height()};
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    CenterOnScreen(&rect, screen->geometry().width(), screen->geometry().height());
  }
  move(rect.left, rect.top);
  setWindowTitle(ToQt(caption));
  label_ = new QLabel(" ", this);
  label_->setObjectName(status_control::kStatusLine);
  label_->setGeometry(Twips(120, 120, 6375, 615));
  label_->setWordWrap(true);
  // The window's design has four buttons, the first "Execute", one per stage
  // of the run (settings/controls.h), never shown; they stay for whatever
  // finds controls by name.
  const char* captions[] = {"Execute", "", "", ""};
  for (int i = 0; i < 4; ++i) {
    auto* command = new QPushButton(captions[i], this);
    command->setObjectName(status_control::kStageButtons[i]);
    command->setVisible(false);
  }
  hide();
}

void StatusWindow::closeEvent(QCloseEvent* event) {
  closed_by_user_ = true;
  QWidget::closeEvent(event);
}

bool QtWindowSystem::OnWindowsThread() const { return QThread::currentThread() == window_.thread(); }

void QtWindowSystem::ShowStatusWindow() {
  if (!OnWindowsThread()) {
    QMetaObject::invokeMethod(
        &window_, [this] { window_.show(); }, Qt::QueuedConnection);
    return;
  }
  window_.show();
}

void QtWindowSystem::SetCaption(std::string_view caption) {
  if (!OnWindowsThread()) {
    QMetaObject::invokeMethod(
        &window_, [this, c = ToQt(caption)] { window_.setWindowTitle(c); }, Qt::QueuedConnection);
    return;
  }
  window_.setWindowTitle(ToQt(caption));
}

void QtWindowSystem::SetStatusText(std::string_view text) {
  if (OnWindowsThread()) {
    window_.label()->setText(ToQt(text));
    return;
  }
  // From the run's thread: the last text waits for the windows' thread,
  // which takes it when it next handles its events; one hand-over at a time.
  std::lock_guard<std::mutex> hold(mutex_);
  pending_status_ = text;
  if (status_posted_) return;
  status_posted_ = true;
  QMetaObject::invokeMethod(
      &window_,
      [this] {
        std::string shown;
        {
          std::lock_guard<std::mutex> hold(mutex_);
          shown = pending_status_;
          status_posted_ = false;
        }
        window_.label()->setText(ToQt(shown));
      },
      Qt::QueuedConnection);
}

void QtWindowSystem::SetBusy(bool busy) {
  if (!OnWindowsThread()) {
    QMetaObject::invokeMethod(
        &window_, [this, busy] { SetBusy(busy); }, Qt::QueuedConnection);
    return;
  }
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtWindowSystem::ShowMessage(std::string_view text) {
  if (!OnWindowsThread()) {
    QMetaObject::invokeMethod(
        &window_, [this, t = std::string(text)] { ShowMessage(t); }, Qt::BlockingQueuedConnection);
    return;
  }
  if (hook_) {
    hook_(std::string(text));
    return;
  }
  // Centred on the window the user is looking at: the dialog when it asked,
  // else the status window. Every message tells of something that went
  // wrong or was refused: the warning icon.
  QWidget* over = QApplication::activeWindow();
  if (over == nullptr && window_.isVisible()) over = &window_;
  QMessageBox box(QMessageBox::Warning, "Quorvo", ToQt(text), QMessageBox::Ok, over);
  box.setWindowIcon(ProgramIcon());
  QTimer countdown;
  int left = box_seconds_;  // lives as long as the box: the timer counts it down
  if (unattended_) {
    // Nobody may be there: the box closes by itself, OK counting down.
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QString("OK (%1)").arg(left));
    QObject::connect(&countdown, &QTimer::timeout, &box, [&box, ok, &left] {
      if (--left <= 0) {
        box.accept();
      } else {
        ok->setText(QString("OK (%1)").arg(left));
      }
    });
    countdown.start(1000);
  }
  if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy_) QApplication::restoreOverrideCursor();
}

bool QtWindowSystem::Ask(std::string_view question) {
  if (!OnWindowsThread()) {
    bool yes = false;
    QMetaObject::invokeMethod(
        &window_, [this, &yes, q = std::string(question)] { yes = Ask(q); }, Qt::BlockingQueuedConnection);
    return yes;
  }
  if (question_hook_) return question_hook_(std::string(question));
  QWidget* over = QApplication::activeWindow();
  if (over == nullptr && window_.isVisible()) over = &window_;
  QMessageBox box(QMessageBox::Question, "Quorvo", ToQt(question), QMessageBox::Yes | QMessageBox::No, over);
  box.setWindowIcon(ProgramIcon());
  box.button(QMessageBox::Yes)->setText("Oui");
  box.button(QMessageBox::No)->setText("Non");
  // Enter keeps the page: replacing one is never the default.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const bool yes = box.exec() == QMessageBox::Yes;
  if (busy_) QApplication::restoreOverrideCursor();
  return yes;
}

// Warnings and the summary go to the log (LoggedWindowSystem) as they come;
// the status window shows neither, the summary window both, at the end.
void QtWindowSystem::Warn(std::string_view text) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (end_.ended) end_ = RunEnd{};
  end_.warnings.emplace_back(text);
}

void QtWindowSystem::ShowSummary(std::string_view text, std::string_view recent_page) {
  std::lock_guard<std::mutex> hold(mutex_);
  end_.ended = true;
  end_.summary = text;
  end_.recent_page = recent_page;
}

RunEnd QtWindowSystem::run_end() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return end_;
}

// On the run's own thread there is nothing to yield to: the windows' thread
// handles its events all along.
void QtWindowSystem::Yield() {
  if (OnWindowsThread()) QCoreApplication::processEvents();
}

void EndTheProgramNow() {
  std::fputs(
      "Quorvo : la fermeture n'a pas pu attendre la fin de la lecture du disque ; les pages restent "
      "celles d'avant.\n",
      stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

int RunBesideTheWindows(const std::function<int()>& run, const StatusWindow* window,
                        const std::function<void()>& end_program) {
  int status = 0;
  std::exception_ptr thrown;
  QEventLoop loop;
  // The close box heard: the run has a second to stop at its next page or
  // folder; past it, the program ends without it. Both timers go with the
  // loop, once the run has returned.
  QTimer watch;
  bool close_seen = false;
  if (window != nullptr) {
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
      if (close_seen || !window->closed_by_user()) return;
      close_seen = true;
      QTimer::singleShot(1000, &loop, [&] { end_program(); });
    });
    watch.start(50);
  }
  std::thread worker([&] {
    try {
      status = run();
    } catch (...) {
      thrown = std::current_exception();
    }
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  if (thrown) std::rethrow_exception(thrown);
  return status;
}

}  // namespace quorvo
