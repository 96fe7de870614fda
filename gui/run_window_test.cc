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
#include "util/encoding.h"

namespace quorvo {
namespace {

// Counts the paintings of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(RunWindowTest, TheStatusWindowPaintsAndCountsWhileTheDiskWaitsAndItsCloseBoxIsHeard) {
  GatedFileSystem fs;
  FixedClock clock(DateTime{2024, 3, 6, 15, 30, 0});
  clock.set_steady_step(200'000'000);
  ProgramInfo program;
  program.directory = "C:\\prog";
  program.base_name = "quorvo";
  program.settings_beside_when_writable = true;
  program.major = 1;
  fs.AddDirectory("C:\\prog");
  fs.AddFile("C:\\prog\\meta_r.txt", "script();");
  fs.AddFile("C:\\prog\\quorvo.INI",
             "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
  for (const char* page : {"C:\\site\\a.htm", "C:\\site\\b.htm", "C:\\site\\c.htm", "C:\\site\\d.htm"}) {
    fs.AddFile(page, "<title>T</title>", {2024, 3, 5});
  }
  StatusWindow window("quorvo v1.0.0 - Indexation en cours");
  QtWindowSystem ui(window);
  ui.ShowStatusWindow();
  PaintCounter counter;
  window.label()->installEventFilter(&counter);
  int ticks = 0;  // the windows' thread handling its events
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(5);

  // The test's steps, as the windows' thread takes them while the run waits.
  int step = 0, ticks_held = 0, paints_held = 0;
  bool alive_while_held = false, counted = false;
  const QString kStart = ToQt(Cp1252Literal("Lecture des titres : 0 / 4"));
  const QString kTwo = ToQt(Cp1252Literal("Lecture des titres : 2 / 4"));
  QTimer script;
  QObject::connect(&script, &QTimer::timeout, [&] {
    const QString label = window.label()->text();
    if (step == 0 && fs.Waiting() && label == kStart) {
      ticks_held = ticks;
      paints_held = counter.paints;
      window.label()->update();
      step = 1;
    } else if (step == 1 && ticks >= ticks_held + 10 && counter.paints > paints_held) {
      alive_while_held = fs.Waiting();  // still held: the windows went on regardless
      fs.Let(2);
      step = 2;
    } else if (step == 2 && label == kTwo && fs.Waiting()) {
      counted = true;
      window.grab().save("screenshots/status-running.png");
      window.close();  // the close box, the third page still waited for
      fs.Let(1000);
      step = 3;
    }
  });
  script.start(2);
  // A safeguard, never a measure: a run that never gets there is let go.
  QTimer::singleShot(60000, [&] {
    window.close();
    fs.Let(1000);
  });
  QDir().mkpath("screenshots");
  RunState state;
  const Host host{fs, clock, ui, program};
  const int status = RunBesideTheWindows([&] { return RunSequence(host, state); });
  EXPECT_TRUE(alive_while_held);
  EXPECT_TRUE(counted);
  EXPECT_EQ(status, kPageFailed);
  // Stopped while the titles were read: no page written.
  EXPECT_FALSE(fs.Exists("C:\\site\\recent.htm"));
  const RunEnd end = ui.run_end();
  EXPECT_TRUE(end.ended);
  EXPECT_NE(end.summary.find(Cp1252Literal("(arrêt demandé)")), std::string::npos) << end.summary;
}

TEST(RunWindowTest, AClosedWindowEndsTheProgramWhenTheDiskNeverAnswers) {
  GatedFileSystem fs;
  FixedClock clock(DateTime{2024, 3, 6, 15, 30, 0});
  ProgramInfo program;
  program.directory = "C:\\prog";
  program.base_name = "quorvo";
  program.settings_beside_when_writable = true;
  program.major = 1;
  fs.AddDirectory("C:\\prog");
  fs.AddFile("C:\\prog\\meta_r.txt", "script();");
  fs.AddFile("C:\\prog\\quorvo.INI",
             "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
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
                        held_when_asked = fs.Waiting();
                        fs.Let(1000);
                      });
  EXPECT_TRUE(end_asked);
  EXPECT_TRUE(held_when_asked);
  EXPECT_EQ(fs.Content("C:\\site\\recent.htm"), "before");
}

TEST(RunWindowTest, TheSummaryWindowTellsTheRunAndOpensTheRecentPage) {
  RunEnd end;
  end.ended = true;
  end.summary = Cp1252Literal("Résumé :\r\n  /srv/site/recent.htm : 3 pages listées\r\n  12 pages comptées en 1 s");
  end.warnings = {Cp1252Literal("Page illisible, listée sans titre : /srv/site/x.htm")};
  end.recent_page = "/srv/site\\recent.htm";
  QString opened;
  SummaryForm form(end, Cp1252Literal("quorvo v1.0.0 - Résumé"), [&](const QString& path) { opened = path; });
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QString text = form.findChild<QPlainTextEdit*>(summary_control::kText)->toPlainText();
  EXPECT_TRUE(text.contains(QString::fromUtf8("3 pages listées"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Avertissements :\n  Page illisible"))) << text.toStdString();
  QDir().mkpath("screenshots");
  form.grab().save("screenshots/summary.png");
  auto* open = form.findChild<QAbstractButton*>(summary_control::kOpenRecentButton);
  ASSERT_NE(open, nullptr);
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(opened, "/srv/site/recent.htm");
  QTest::mouseClick(form.findChild<QAbstractButton*>(summary_control::kCloseButton), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  // A run that wrote no recent page offers none.
  end.recent_page.clear();
  SummaryForm none(end, "quorvo");
  EXPECT_FALSE(none.findChild<QAbstractButton*>(summary_control::kOpenRecentButton)->isEnabled());
}

TEST(RunWindowTest, TheWindowsGatherTheWarningsAndTheSummaryForTheEnd) {
  StatusWindow window("quorvo");
  QtWindowSystem ui(window);
  ui.Warn("Nom ignor\xE9");
  ui.ShowSummary("R\xE9sum\xE9 :", "/srv/site\\recent.htm");
  const RunEnd end = ui.run_end();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.warnings, std::vector<std::string>{"Nom ignor\xE9"});
  EXPECT_EQ(end.summary, "R\xE9sum\xE9 :");
  EXPECT_EQ(end.recent_page, "/srv/site\\recent.htm");
}

}  // namespace
}  // namespace quorvo
