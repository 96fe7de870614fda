// The windows of a run: the status window alive and counting while the disk
// keeps the run waiting, the close box heard, and the summary window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/run.h"
#include "gui/qt_text.h"
#include "gui/status_window.h"
#include "gui/summary_form.h"
#include "settings/controls.h"
#include "testing/fixed_clock.h"
#include "testing/gated_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/status_run_scenario.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// Counts the paintings of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Lets the event go on to the widget, which still paints itself.
    return false;
  }
};

// The run works on its own thread against the gated disk while the script timer plays the user on
// the windows' thread. The timer fires only while that thread handles events, so the scenario
// advances only if the windows stay alive.
TEST(RunWindowTest, TheStatusWindowPaintsAndCountsWhileTheDiskWaitsAndItsCloseBoxIsHeard) {
  // At a tick every 2 ms, given up after a minute at least.
  StatusRunScenario scenario(30000);
  StatusWindow window("quorvo v1.0.0 - Indexation en cours");
  QtWindowSystem ui(window);
  ui.ShowStatusWindow();
  PaintCounter counter;
  window.label()->installEventFilter(&counter);
  int paints_held = 0;
  // Saving a picture does not create its folder, so it is made first, under the working directory.
  QDir().mkpath("screenshots");
  const StatusRunScenario::Window steps{
      .status_line = [&] { return FromQt(window.label()->text()); },
      .held =
          [&] {
            // The count is noted before a repaint is requested. update() only schedules the
            // painting, so with 3 paints noted, `alive` turns true at the fourth, once the event
            // loop has delivered it.
            paints_held = counter.paints;
            window.label()->update();
          },
      .alive = [&] { return counter.paints > paints_held; },
      .counted =
          [&] {
            window.grab().save("screenshots/status-running.png");
            // True whether or not the picture was saved: it is there to be looked at, not checked.
            return true;
          },
      .close = [&] { window.close(); },
  };
  QTimer script;
  QObject::connect(&script, &QTimer::timeout, [&] { scenario.Tick(steps); });
  script.start(2);
  RunState state;
  const Host host{scenario.fs, scenario.clock, ui, scenario.program};
  // No window is passed, so no time limit is armed after the close: the run has to stop by itself
  // for this call to return.
  const int status = RunBesideTheWindows([&] { return RunSequence(host, state); });
  scenario.ExpectStoppedByTheCloseBox(status, ui.run_end());
}

// The close is noticed by a check every 50 ms, and the end callback comes one second later if the
// run has still not returned. The callback here returns, unlike EndTheProgramNow, so the test can
// look at what is left.
TEST(RunWindowTest, AClosedWindowEndsTheProgramWhenTheDiskNeverAnswers) {
  GatedFileSystem fs;
  FixedClock clock(DateTime{2024, 3, 6, 15, 30, 0});
  const ProgramInfo program = AddGatedProgram(fs);
  fs.AddFile("C:\\site\\recent.htm", "before");
  fs.AddFile("C:\\site\\a.htm", "<title>T</title>", {2024, 3, 5});
  StatusWindow window("quorvo v1.0.0 - Indexation en cours");
  QtWindowSystem ui(window);
  ui.ShowStatusWindow();
  // The close box, once the run waits on the disk; the disk never answers
  // until the program is asked to end.
  bool end_asked = false, held_when_asked = false;
  QTimer script;
  QObject::connect(&script, &QTimer::timeout, [&] {
    // The timer goes on ticking after the close; the visibility test keeps it from closing the
    // window again.
    if (fs.Waiting() && window.isVisible()) window.close();
  });
  script.start(2);
  // A safeguard, never a measure: a run that is never ended is let go.
  QTimer::singleShot(60000, [&] { fs.Let(1000); });
  RunState state;
  const Host host{fs, clock, ui, program};
  RunBesideTheWindows([&] { return RunSequence(host, state); }, &window,
                      [&] {
                        end_asked = true;
                        // Read before the gate is opened, since the run may stop waiting as soon
                        // as it is.
                        held_when_asked = fs.Waiting();
                        // Needed for the test to end: RunBesideTheWindows still joins the run's
                        // thread, which would otherwise wait on the disk until the safeguard.
                        fs.Let(1000);
                      });
  EXPECT_TRUE(end_asked);
  // Shows that the limit ran out on a run still held by the disk, not on one that was merely slow
  // to return.
  EXPECT_TRUE(held_when_asked);
  // The run let go after the close must leave the page that was there at the start.
  EXPECT_EQ(fs.Content("C:\\site\\recent.htm"), "before");
}

TEST(RunWindowTest, TheSummaryWindowTellsTheRunAndOpensTheRecentPage) {
  RunEnd end;
  end.ended = true;
  // RunEnd holds Windows-1252, so the accented literals are converted first.
  end.summary = Cp1252Literal("Résumé :\r\n  /srv/site/recent.htm : 3 pages listées\r\n  12 pages comptées en 1 s");
  end.warnings = {Cp1252Literal("Page illisible, listée sans titre : /srv/site/x.htm")};
  end.recent_page = "/srv/site\\recent.htm";
  QString opened;
  SummaryForm form(end, Cp1252Literal("quorvo v1.0.0 - Résumé"), [&](const QString& path) { opened = path; });
  form.show();
  // The window must be on screen before it is pictured and clicked.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QString text = form.findChild<QPlainTextEdit*>(summary_control::kText)->toPlainText();
  EXPECT_TRUE(text.contains(QString::fromUtf8("3 pages listées"))) << text.toStdString();
  // The box gives its line breaks as LF, so "\n" is expected here although the summary was given
  // with CR LF.
  EXPECT_TRUE(text.contains(QString::fromUtf8("Avertissements :\n  Page illisible"))) << text.toStdString();
  QDir().mkpath("screenshots");
  form.grab().save("screenshots/summary.png");
  auto* open = form.findChild<QAbstractButton*>(summary_control::kOpenRecentButton);
  ASSERT_NE(open, nullptr);
  QTest::mouseClick(open, Qt::LeftButton);
  // The path went in with a backslash before the file name and must reach the opener with a slash.
  EXPECT_EQ(opened, "/srv/site/recent.htm");
  QTest::mouseClick(form.findChild<QAbstractButton*>(summary_control::kCloseButton), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  // A run that wrote no recent page offers none.
  end.recent_page.clear();
  SummaryForm none(end, "quorvo");
  // The button is still there, only disabled.
  EXPECT_FALSE(none.findChild<QAbstractButton*>(summary_control::kOpenRecentButton)->isEnabled());
}

// Called on the windows' thread, without a run. The warning has to come before the summary: a Warn
// after ShowSummary starts a new, empty RunEnd.
TEST(RunWindowTest, TheWindowsGatherTheWarningsAndTheSummaryForTheEnd) {
  StatusWindow window("quorvo");
  QtWindowSystem ui(window);
  ui.Warn("Nom ignor\xE9");
  ui.ShowSummary("R\xE9sum\xE9 :", "/srv/site\\recent.htm");
  const RunEnd end = ui.run_end();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.warnings, std::vector<std::string>{"Nom ignor\xE9"});
  EXPECT_EQ(end.summary, "R\xE9sum\xE9 :");
  // Kept as given, backslash included; the summary window turns it into a slash when it opens the
  // page.
  EXPECT_EQ(end.recent_page, "/srv/site\\recent.htm");
}

}  // namespace
}  // namespace quorvo
