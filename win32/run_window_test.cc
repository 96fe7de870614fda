// The Win32 status window of a run: alive and counting while the disk keeps
// the run waiting, its close box heard (under wine, on a virtual screen).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/run.h"
#include "testing/fixed_clock.h"
#include "testing/gated_file_system.h"
#include "testing/status_run_scenario.h"
#include "util/encoding.h"
#include "win32/controls.h"
#include "win32/status_window.h"
#include "win32/window_kit.h"

namespace quorvo {
namespace {

// The scenario's steps, taken by the test's timer on the windows' thread.
struct Script {
  StatusRunScenario* scenario;
  StatusRunScenario::Window window;
};
Script* script = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { script->scenario->Tick(script->window); }

TEST(Win32RunWindowTest, TheStatusWindowCountsWhileTheDiskWaitsAndItsCloseBoxIsHeard) {
  // At a tick every 10 ms, given up after a minute at least.
  StatusRunScenario scenario(6000);
  StatusWindow window;
  ASSERT_TRUE(window.Open("quorvo v1.0.0 - Indexation en cours"));
  Win32WindowSystem ui(window, false, 120);
  ui.ShowStatusWindow();
  Script s{&scenario,
           {
               .status_line = [&] { return TypedText(window.Item(controls::kStatusLine)); },
               .held = [] {},
               // Its timer's ticks are the window's thread handling its events.
               .alive = [] { return true; },
               // For a picture of the window mid-run: held until the file
               // named by QUORVO_HOLD_FOR_SHOT exists.
               .counted =
                   [] {
                     const char* hold = std::getenv("QUORVO_HOLD_FOR_SHOT");
                     return hold == nullptr || ::GetFileAttributesA(hold) != INVALID_FILE_ATTRIBUTES;
                   },
               .close = [&] { ::SendMessageW(window.hwnd(), WM_CLOSE, 0, 0); },
           }};
  script = &s;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, Tick);
  RunState state;
  const Host host{scenario.fs, scenario.clock, ui, scenario.program};
  const int status = RunBesideTheWindows([&] { return RunSequence(host, state); });
  ::KillTimer(nullptr, timer);
  script = nullptr;
  scenario.ExpectStoppedByTheCloseBox(status, ui.run_end());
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
  const ProgramInfo program = AddGatedProgram(fs);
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
