#include "gui/status_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "gui/icon.h"
#include "gui/qt_text.h"

namespace quorvo {

void CenterOnScreen(WindowRect* window, int screen_width, int screen_height) {
  window->left = (screen_width - window->width) / 2;
  window->top = (screen_height - window->height) / 2;
}

StatusWindow::StatusWindow(const std::string& caption) {
  setObjectName("Form1");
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
  label_->setObjectName("E");
  label_->setGeometry(Twips(120, 120, 6375, 615));
  label_->setWordWrap(true);
  // The window's design has four buttons, Command1 ("Execute") to Command4,
  // one per stage of the run; the run calls its stages itself, so they are
  // never shown. They stay so that the window holds the controls of its
  // design under their names, for whatever finds controls by name.
  const char* captions[] = {"Execute", "", "", ""};
  for (int i = 0; i < 4; ++i) {
    auto* command = new QPushButton(captions[i], this);
    command->setObjectName(QString("Command%1").arg(i + 1));
    command->setVisible(false);
  }
  hide();
}

void StatusWindow::closeEvent(QCloseEvent* event) {
  closed_by_user_ = true;
  QWidget::closeEvent(event);
}

void QtWindowSystem::ShowStatusWindow() { window_.show(); }

void QtWindowSystem::SetCaption(std::string_view caption) { window_.setWindowTitle(ToQt(caption)); }

void QtWindowSystem::SetStatusText(std::string_view text) { window_.label()->setText(ToQt(text)); }

void QtWindowSystem::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtWindowSystem::ShowMessage(std::string_view text) {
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

// Warnings and the summary are for the log (LoggedWindowSystem): the window
// shows neither.
void QtWindowSystem::Warn(std::string_view) {}

void QtWindowSystem::ShowSummary(std::string_view) {}

void QtWindowSystem::Yield() { QCoreApplication::processEvents(); }

}  // namespace quorvo
