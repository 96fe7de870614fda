// The Win32 status window of a run: alive and counting while the disk keeps
// the run waiting, its close box heard (under wine, on a virtual screen).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/run.h"
#include "testing/fixed_clock.h"
#include "testing/gated_file_system.h"
#include "util/encoding.h"
#include "win32/controls.h"
#include "win32/status_window.h"

namespace quorvo {
namespace {

// What the test's timer sees and does, on the windows' thread.
struct Script {
  GatedFileSystem* fs;
  StatusWindow* window;
  int step = 0;
  int ticks = 0;
  int ticks_held = 0;
  bool alive_while_held = false;
  bool counted = false;
  std::wstring Label() const {
    wchar_t text[256] = {};
    ::GetWindowTextW(window->Item(controls::kStatusLine), text, 256);
    return text;
  }
};
Script* script = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = *script;
  ++s.ticks;
  const std::wstring label = s.Label();
  if (s.step == 0 && s.fs->Waiting() && label == L"Lecture des titres : 0 / 4") {
    s.ticks_held = s.ticks;
    s.step = 1;
  } else if (s.step == 1 && s.ticks >= s.ticks_held + 10) {
    s.alive_while_held = s.fs->Waiting();  // still held: the window went on regardless
    s.fs->Let(2);
    s.step = 2;
  } else if (s.step == 2 && label == L"Lecture des titres : 2 / 4" && s.fs->Waiting()) {
    s.counted = true;
    // For a picture of the window mid-run: held until the file named by
    // QUORVO_HOLD_FOR_SHOT exists.
    const char* hold = std::getenv("QUORVO_HOLD_FOR_SHOT");
    if (hold != nullptr && ::GetFileAttributesA(hold) == INVALID_FILE_ATTRIBUTES && s.ticks < 5000) return;
    ::SendMessageW(s.window->hwnd(), WM_CLOSE, 0, 0);  // the close box, the third page still waited for
    s.fs->Let(1000);
    s.step = 3;
  } else if (s.ticks > 6000 && s.step < 3) {
    // A safeguard, never a measure: a run that never gets there is let go.
    ::SendMessageW(s.window->hwnd(), WM_CLOSE, 0, 0);
    s.fs->Let(1000);
  }
}

TEST(Win32RunWindowTest, TheStatusWindowCountsWhileTheDiskWaitsAndItsCloseBoxIsHeard) {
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
  StatusWindow window;
  ASSERT_TRUE(window.Open("quorvo v1.0.0 - Indexation en cours"));
  Win32WindowSystem ui(window, false, 120);
  ui.ShowStatusWindow();
  Script s{&fs, &window};
  script = &s;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, Tick);
  RunState state;
  const Host host{fs, clock, ui, program};
  const int status = RunBesideTheWindows([&] { return RunSequence(host, state); });
  ::KillTimer(nullptr, timer);
  script = nullptr;
  EXPECT_TRUE(s.alive_while_held);
  EXPECT_TRUE(s.counted);
  EXPECT_EQ(status, kPageFailed);
  EXPECT_FALSE(fs.Exists("C:\\site\\recent.htm"));  // stopped while the titles were read
  const RunEnd end = ui.run_end();
  EXPECT_TRUE(end.ended);
  EXPECT_NE(end.summary.find(Cp1252Literal("(arrêt demandé)")), std::string::npos) << end.summary;
}

// Closes the window once the run waits on the disk, which never answers.
struct CloseScript {
  GatedFileSystem* fs;
  StatusWindow* window;
  bool closed = false;
  int ticks = 0;
};
CloseScript* close_script = nullptr;

void CALLBACK CloseTick(HWND, UINT, UINT_PTR, DWORD) {
  CloseScript& s = *close_script;
  ++s.ticks;
  if (!s.closed && s.fs->Waiting()) {
    ::SendMessageW(s.window->hwnd(), WM_CLOSE, 0, 0);
    s.closed = true;
  } else if (s.ticks > 6000) {
    s.fs->Let(1000);  // a safeguard, never a measure: a run never ended is let go
  }
}

TEST(Win32RunWindowTest, AClosedWindowEndsTheProgramWhenTheDiskNeverAnswers) {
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
  StatusWindow window;
  ASSERT_TRUE(window.Open("quorvo v1.0.0 - Indexation en cours"));
  Win32WindowSystem ui(window, false, 120);
  ui.ShowStatusWindow();
  CloseScript s{&fs, &window};
  close_script = &s;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, CloseTick);
  bool end_asked = false, held_when_asked = false;
  RunState state;
  const Host host{fs, clock, ui, program};
  RunBesideTheWindows([&] { return RunSequence(host, state); }, &window,
                      [&] {
                        end_asked = true;
                        held_when_asked = fs.Waiting();
                        fs.Let(1000);
                      });
  ::KillTimer(nullptr, timer);
  close_script = nullptr;
  EXPECT_TRUE(end_asked);
  EXPECT_TRUE(held_when_asked);
  EXPECT_EQ(fs.Content("C:\\site\\recent.htm"), "before");
}

}  // namespace
}  // namespace quorvo
