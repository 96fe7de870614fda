// The run that the status window's tests of both front ends watch, and the
// steps their windows' thread takes while it goes: a site of four pages
// whose every opening waits at the disk's gate. Held before the first page,
// the window is seen alive; two pages are let through and the window counts
// them; then its close box, the third page still waited for, stops the run.
#ifndef QUORVO_TESTING_STATUS_RUN_SCENARIO_H_
#define QUORVO_TESTING_STATUS_RUN_SCENARIO_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/run.h"
#include "platform/program_info.h"
#include "testing/fixed_clock.h"
#include "testing/gated_file_system.h"
#include "util/encoding.h"

namespace quorvo {

// The program "quorvo" 1.0.0 in C:\prog, its settings beside it naming the
// base folder C:\site; the site's pages are the test's.
inline ProgramInfo AddGatedProgram(GatedFileSystem& fs) {
  ProgramInfo program;
  program.directory = "C:\\prog";
  program.base_name = "quorvo";
  program.settings_beside_when_writable = true;
  program.major = 1;
  fs.AddDirectory("C:\\prog");
  fs.AddFile("C:\\prog\\meta_r.txt", "script();");
  fs.AddFile("C:\\prog\\quorvo.INI",
             "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
  return program;
}

class StatusRunScenario {
 public:
  // What the window does for the scenario, in its front end's terms.
  struct Window {
    std::function<std::string()> status_line;  // as shown, system text
    std::function<void()> held;                // the run is held: notes what will show the window alive
    std::function<bool()> alive;               // whether the window showed itself alive since
    std::function<bool()> counted;             // the count is seen: false to keep the window as it is a while
    std::function<void()> close;               // its close box
  };

  // `give_up_ticks`: a safeguard, never a measure: after that many ticks a
  // run that never got there is let go.
  explicit StatusRunScenario(int give_up_ticks) : give_up_ticks_(give_up_ticks) {
    clock.set_steady_step(200'000'000);
    for (const char* page : {"C:\\site\\a.htm", "C:\\site\\b.htm", "C:\\site\\c.htm", "C:\\site\\d.htm"}) {
      fs.AddFile(page, "<title>T</title>", {2024, 3, 5});
    }
  }

  // One turn of the windows' thread.
  void Tick(const Window& window) {
    ++ticks_;
    if (step_ < 3 && ticks_ > give_up_ticks_) {
      window.close();
      fs.Let(1000);
      step_ = 3;
      return;
    }
    const std::string line = window.status_line();
    if (step_ == 0 && fs.Waiting() && line == "Lecture des titres : 0 / 4") {
      ticks_held_ = ticks_;
      window.held();
      step_ = 1;
    } else if (step_ == 1 && ticks_ >= ticks_held_ + 10 && window.alive()) {
      alive_while_held_ = fs.Waiting();  // still held: the window went on regardless
      fs.Let(2);
      step_ = 2;
    } else if (step_ == 2 && line == "Lecture des titres : 2 / 4" && fs.Waiting()) {
      counted_ = true;
      if (!window.counted()) return;
      window.close();
      fs.Let(1000);
      step_ = 3;
    }
  }

  // After the run: the window alive and counting, the run stopped while the
  // titles were read, and no page written; `end` is the front end's RunEnd.
  template <typename RunEnd>
  void ExpectStoppedByTheCloseBox(int status, const RunEnd& end) {
    EXPECT_TRUE(alive_while_held_);
    EXPECT_TRUE(counted_);
    EXPECT_EQ(status, kPageFailed);
    EXPECT_FALSE(fs.Exists("C:\\site\\recent.htm"));
    EXPECT_TRUE(end.ended);
    EXPECT_NE(end.summary.find(Cp1252Literal("(arrêt demandé)")), std::string::npos) << end.summary;
  }

  GatedFileSystem fs;
  FixedClock clock{DateTime{2024, 3, 6, 15, 30, 0}};
  const ProgramInfo program = AddGatedProgram(fs);

 private:
  int give_up_ticks_;
  int step_ = 0;
  int ticks_ = 0;
  int ticks_held_ = 0;
  bool alive_while_held_ = false;
  bool counted_ = false;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_STATUS_RUN_SCENARIO_H_
