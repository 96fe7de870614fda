/*
 * Checks the exact bytes the terminal window system writes, as a log, as a live status line and in
 * quiet mode, by pointing it at a temporary file and reading that back. One helper runs a callback
 * against it; another blocks a run inside a file opening, to watch the ticker thread redraw
 * meanwhile. The last tests cover the shortening and wrapping of lines. Texts go in as
 * Windows-1252 and are expected back as UTF-8.
 */
#include "terminal/terminal_window_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "testing/gated_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// What the window system writes, through a temporary file (binary: the
// line ends are its own).
std::string Output(bool live, void (*drive)(WindowSystem&), bool quiet = false) {
  std::FILE* out = std::tmpfile();
  {
    // The inner block destroys the window system before the file is read: its destructor joins the
    // ticker, which writes to the same file, and ends an open status line with a line break.
    TerminalWindowSystem ui(out, live, quiet);
    drive(ui);
  }
  std::rewind(out);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  return text;
}

// What a terminal gets while the run waits on one opening that the disk
// holds: with `live`, how many times the status line was redrawn in that
// time (the test waits for `wanted` redraws, or gives up after a minute).
struct HeldRun {
  int redraws_while_held = 0;
  bool still_held = false;
  std::string output;
};
HeldRun RunHeldByTheDisk(bool live, int wanted) {
  HeldRun held;
  GatedFileSystem fs;
  fs.AddFile("C:\\site\\a.htm", "<title>T</title>");
  std::FILE* out = std::tmpfile();
  {
    // At a width of 200 the caption and status fit unshortened, so they can be searched for whole.
    TerminalWindowSystem ui(out, live, false, 200);
    std::thread run([&] {
      ui.SetCaption("quorvo v1.0.0 - Indexation en cours");
      ui.SetStatusText("Lecture des titres : 0 / 1");
      std::string err;
      fs.OpenForReading("C:\\site\\a.htm", &err);
      ui.ShowSummary("3 pages", "");
    });
    while (!fs.Waiting()) std::this_thread::yield();
    // Taken once the opening is blocked, so the redraws made by SetCaption and SetStatusText are
    // not counted; what is added from here on comes from the ticker, about every 100 ms.
    const int before = ui.redraws();
    // A safeguard, never a measure: a line that is not redrawn is let go.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (live && ui.redraws() < before + wanted && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::yield();
    }
    held.redraws_while_held = ui.redraws() - before;
    // Read before Let(1), to show that the redraws counted above happened while the opening was
    // still blocked.
    held.still_held = fs.Waiting();
    fs.Let(1);
    // The thread uses ui, so it must end before the block destroys it.
    run.join();
  }
  std::rewind(out);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) held.output.append(buf, n);
  std::fclose(out);
  return held;
}

TEST(TerminalWindowSystemTest, TheStatusLineIsRedrawnWhileTheDiskHoldsTheRun) {
  const HeldRun held = RunHeldByTheDisk(true, 5);
  EXPECT_GE(held.redraws_while_held, 5);
  EXPECT_TRUE(held.still_held);
  // Redrawn in place, then the summary below, nothing after it.
  EXPECT_NE(held.output.find("\r\033[Kquorvo v1.0.0 - Indexation en cours | Lecture des titres : 0 / 1"),
            std::string::npos);
  // ShowSummary turns the live line off, so the destructor adds no second line break.
  EXPECT_TRUE(held.output.ends_with("\n3 pages\n")) << held.output;
}

TEST(TerminalWindowSystemTest, ALogGetsNoRedrawingWhileTheDiskHoldsTheRun) {
  const HeldRun held = RunHeldByTheDisk(false, 0);
  EXPECT_EQ(held.redraws_while_held, 0);
  EXPECT_EQ(held.output, "quorvo v1.0.0 - Indexation en cours\n3 pages\n");
}

void Drive(WindowSystem& ui) {
  ui.SetCaption(Cp1252Literal("quorvo v1.0.0 - Préparation des répertoires"));
  ui.SetStatusText("/srv/site\\voyages");
  ui.Warn(Cp1252Literal("Répertoire illisible"));
  ui.ShowMessage(Cp1252Literal("Terminé"));
}

TEST(TerminalWindowSystemTest, LogGetsOneLinePerCaptionWarningAndMessage) {
  // The status text is missing from the log: without a live line, SetStatusText just stores it.
  EXPECT_EQ(Output(false, Drive),
            "quorvo v1.0.0 - Pr\xC3\xA9paration des r\xC3\xA9pertoires\n"
            "Attention : R\xC3\xA9pertoire illisible\n"
            "Quorvo : Termin\xC3\xA9\n");
}

TEST(TerminalWindowSystemTest, TerminalRewritesOneStatusLine) {
  std::string out = Output(true, Drive);
  EXPECT_NE(out.find("\r\033[Kquorvo v1.0.0 - Pr\xC3\xA9paration des r\xC3\xA9pertoires | /srv/site\\voyages"),
            std::string::npos);
  EXPECT_NE(out.find("Attention : R\xC3\xA9pertoire illisible\n"), std::string::npos);
  // After the message the status line is drawn again and left open; the destructor supplies this
  // line break.
  EXPECT_EQ(out.back(), '\n');
}

TEST(TerminalWindowSystemTest, TheSummaryEndsEveryFormAndQuietSaysNothingOnSuccess) {
  auto success = [](WindowSystem& ui) {
    ui.SetCaption("quorvo v1.0.0 - Indexation en cours");
    ui.SetStatusText("/srv/site");
    // The literal is split because a hex escape takes every hex digit after it: the "e" would
    // become part of \xE9.
    ui.SetCaption(
        "quorvo v1.0.0 - Indexation termin\xE9"
        "e");
    ui.ShowSummary("R\xE9sum\xE9 :\r\n  3 pages", "");
    // After the summary this is stored without being drawn, even on a terminal.
    ui.SetStatusText(" Fermeture du programme ");
  };
  auto warned = [](WindowSystem& ui) {
    ui.SetCaption("quorvo v1.0.0 - Indexation en cours");
    ui.Warn("Nom ignor\xE9");
    ui.ShowSummary("R\xE9sum\xE9 :\r\n  3 pages", "");
  };
  EXPECT_EQ(Output(false, success),
            "quorvo v1.0.0 - Indexation en cours\nquorvo v1.0.0 - Indexation termin\xC3\xA9"
            "e\n"
            "R\xC3\xA9sum\xC3\xA9 :\n  3 pages\n");
  const std::string live = Output(true, success);
  // The last 43 bytes are 22 for the end of the status line with its line break and 21 for the
  // summary, whose CR is dropped.
  EXPECT_EQ(live.substr(live.size() - 43),
            "termin\xC3\xA9"
            "e | /srv/site\nR\xC3\xA9sum\xC3\xA9 :\n  3 pages\n")
      << live;
  // Quiet also switches the live line off, so both forms stay empty on success. A warning sets
  // told_, which lets the summary through, but the caption stays out.
  EXPECT_EQ(Output(false, success, true), "");
  EXPECT_EQ(Output(true, success, true), "");
  EXPECT_EQ(Output(false, warned, true), "Attention : Nom ignor\xC3\xA9\nR\xC3\xA9sum\xC3\xA9 :\n  3 pages\n");
}

TEST(TerminalWindowSystemTest, TheSameWarningIsToldOnce) {
  EXPECT_EQ(Output(false,
                   [](WindowSystem& ui) {
                     ui.Warn("a");
                     ui.Warn("b");
                     ui.Warn("a");
                   }),
            "Attention : a\nAttention : b\n");
}

}  // namespace
}  // namespace quorvo

namespace quorvo {
namespace {

TEST(TerminalWidthTest, LinesAreShortenedInTheMiddleAndMessagesWrappedBetweenWords) {
  // At width 30, one place goes to "…", 14 to the end and 15 to the start; at 5 the split is 2 and
  // 2. Widths count characters, not bytes.
  struct Fit {
    const char* text;
    size_t width;
    const char* fitted;
  } fits[] = {
      {"short", 10, "short"},
      {"Quorvo - En attente | Une autre ex\xC3\xA9"
       "cution met \xC3\xA0 jour ce site",
       30,
       "Quorvo - En att\xE2\x80\xA6"
       "\xC3\xA0 jour ce site"},
      {"\xC3\xA9t\xC3\xA9\xC3\xA9t\xC3\xA9", 5, "\xC3\xA9t\xE2\x80\xA6t\xC3\xA9"},
  };
  for (const Fit& f : fits) EXPECT_EQ(FitLine(f.text, f.width), f.fitted) << f.text;
  // With 9, "un deux t" would fit, so the cut goes back to the last blank. With 4, "abcdefghij"
  // has no blank to use and is cut every four characters.
  struct Wrap {
    const char* text;
    size_t width;
    std::vector<std::string> lines;
  } wraps[] = {
      {"un deux trois quatre", 9, {"un deux", "trois", "quatre"}},
      {"un deux\ntrois", 20, {"un deux", "trois"}},
      {"abcdefghij klm", 4, {"abcd", "efgh", "ij", "klm"}},
      {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 4, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
  };
  for (const Wrap& w : wraps) EXPECT_EQ(WrapWords(w.text, w.width), w.lines) << w.text;
}

TEST(TerminalWidthTest, OnATerminalNoLineIsLongerThanIt) {
  std::FILE* out = std::tmpfile();
  {
    TerminalWindowSystem ui(out, true, false, 30);
    ui.SetCaption(
        "Quorvo v1.0.0 - En attente d'une autre ex\xE9"
        "cution");
    ui.SetStatusText(
        "Une autre ex\xE9"
        "cution met \xE0 jour ce site ; attente de sa fin (10 min au plus)...");
    ui.ShowMessage(
        "Le r\xE9pertoire de base doit \xEAtre accessible en \xE9"
        "criture : chaque page y est \xE9"
        "crite");
  }
  std::rewind(out);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  // Each piece between the escapes that rewrite the line and the line ends.
  std::string piece;
  auto check = [&] {
    size_t characters = 0;
    for (const char c : piece) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    // One column of the 30 is left free, hence 29.
    EXPECT_LE(characters, 29u) << piece;
    piece.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 4, "\r\033[K") == 0) {
      check();
      // The escape is four bytes long; the loop's own step skips the fourth.
      i += 3;
    } else if (text[i] == '\n') {
      check();
    } else {
      piece += text[i];
    }
  }
  EXPECT_NE(text.find("plus)..."), std::string::npos);  // the end of the status line shows
  // "Quorvo : Le répertoire de" has 25 characters; " base" would make 30, one too many.
  EXPECT_NE(text.find("Quorvo : Le r\xC3\xA9pertoire de\nbase doit"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorvo
