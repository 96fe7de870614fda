// What a run tells the owner: its counts as it goes, its summary, its log,
// and the messages that say what to fix.
#include <gtest/gtest.h>

#include "app/run.h"
#include "app/run_log.h"
#include "platform/progress.h"
#include "testing/fixtures.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

using Event = RecordingWindowSystem::Event;

// Matches bytes exactly, so an accented `part` has to come through Cp1252Literal when `text` is
// Windows-1252.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The time left is the time spent per item times the items still to do. 1000 of 61000 in 3 s is 3
// ms each, so the 60000 left take 180 s, told as 3 min 00 s; 1 of 1201 in 3 s leaves 1200 times 3
// s, told as 1 h 00 min. The cases also hold that 2 s of elapsed time give no estimate yet while 3
// s do, and that a finished count drops it even after 9 s.
TEST(ProgressTextTest, CountsInFrenchAndTheTimeLeftOnceItCanBeTold) {
  struct Case {
    const char* name;
    int64_t done, total, elapsed_ns;
    const char* text;  // UTF-8, the blank of thousands a no-break one
  } cases[] = {
      {"start", 0, 66633, 0, "Lecture des titres : 0 / 66\u00A0633"},
      {"early: no time left yet", 12345, 66633, 2'000'000'000, "Lecture des titres : 12\u00A0345 / 66\u00A0633"},
      {"seconds left", 10, 20, 4'000'000'000, "Lecture des titres : 10 / 20 ; reste environ 4 s"},
      {"minutes left", 1000, 61000, 3'000'000'000,
       "Lecture des titres : 1\u00A0000 / 61\u00A0000 ; reste environ 3 min 00 s"},
      {"hours left", 1, 1201, 3'000'000'000, "Lecture des titres : 1 / 1\u00A0201 ; reste environ 1 h 00 min"},
      {"done: nothing left to tell", 20, 20, 9'000'000'000, "Lecture des titres : 20 / 20"},
      {"millions", 1234567, 1234567, 0, "Lecture des titres : 1\u00A0234\u00A0567 / 1\u00A0234\u00A0567"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText("Lecture des titres", c.done, c.total, c.elapsed_ns), Cp1252Literal(c.text)) << c.name;
  }
}

// A site of three pages, dated the day before the clock's 2024-03-06, with complete settings and
// the search script in place, so that a run completes unless a test spoils one of these. Tests
// change the settings by adding the file again with its whole content.
class FeedbackRunTest : public HostTest {
 protected:
  void SetUp() override {
    fs_.AddFile("C:\\prog\\meta_r.txt", "script();");
    fs_.AddFile("C:\\prog\\quorvo.INI",
                "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
    for (const char* page : {"C:\\site\\a.htm", "C:\\site\\b.htm", "C:\\site\\c.htm"}) {
      fs_.AddFile(page, "<title>T</title>", {2024, 3, 5});
    }
  }
  std::vector<std::string> Messages() const { return ui_.Texts(Event::kMessage); }
  // The last summary shown, or "" when the run showed none: a check on its content then fails as
  // an ordinary expectation, where back() on an empty list would be undefined.
  std::string Summary() const {
    const auto summaries = ui_.Texts(Event::kSummary);
    return summaries.empty() ? "" : summaries.back();
  }

  // Shared by the runs of one test, so what a test sets here, such as check_only, still holds for
  // its next run.
  RunState state_;
};

TEST_F(FeedbackRunTest, TheStatusLineCountsThePagesAsTheyAreRead) {
  clock_.set_steady_step(200'000'000);  // each look at the clock a fifth of a second on
  ASSERT_EQ(RunSequence(host_, state_), kRunCompleted);
  const auto status = ui_.Texts(Event::kStatus);
  for (const char* count : {"Lecture des titres : 0 / 3", "Lecture des titres : 1 / 3", "Lecture des titres : 2 / 3",
                            "Lecture des titres : 3 / 3"}) {
    // std::find compares whole strings, so a count with a time left after it would not match. The
    // run has to stay short on the stepped clock for the bare counts to be found.
    EXPECT_NE(std::find(status.begin(), status.end(), count), status.end()) << count;
  }
  // The summary offers the recent page just written.
  EXPECT_EQ(ui_.recent_page(), "C:\\site\\recent.htm");
}

TEST_F(FeedbackRunTest, AStopAskedWhileTitlesAreReadIsHeardAtTheNextPageWithThePagesAsTheyWere) {
  fs_.AddFile("C:\\site\\recent.htm", "old recent page");
  clock_.set_steady_step(200'000'000);
  // The stop is asked when this exact status text is shown, after one page of three. It ends the
  // run as kPageFailed, with no all.htm made, the reason in the summary and no recent page
  // offered.
  ui_.StopAtStatus("Lecture des titres : 1 / 3");
  EXPECT_EQ(RunSequence(host_, state_), kPageFailed);
  EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "old recent page");
  EXPECT_FALSE(fs_.Exists("C:\\site\\all.htm"));
  EXPECT_TRUE(Has(Summary(), Cp1252Literal("(arrêt demandé)")));
  EXPECT_EQ(ui_.recent_page(), "");
}

// A site of today has every page read once for its frames: counted on the
// status line too, and a stop asked there is heard at the next page.
TEST_F(FeedbackRunTest, TheFramesReadingIsCountedAndAStopIsHeardThere) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n"
              "ACTUEL=1\r\n");
  fs_.AddFile("C:\\site\\recent.htm", "old recent page");
  clock_.set_steady_step(200'000'000);
  // The total is 4 because the recent.htm added above stands in the folder beside the fixture's a,
  // b and c.
  ui_.StopAtStatus("Lecture des cadres : 1 / 4");
  EXPECT_EQ(RunSequence(host_, state_), kPageFailed);
  const auto status = ui_.Texts(Event::kStatus);
  EXPECT_NE(std::find(status.begin(), status.end(), "Lecture des cadres : 0 / 4"), status.end());
  // The stop came at 1 / 4, so a count of 2 would mean that another page was read before the stop
  // was heard.
  EXPECT_EQ(std::find(status.begin(), status.end(), "Lecture des cadres : 2 / 4"), status.end());
  EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "old recent page");
  EXPECT_TRUE(Has(Summary(), Cp1252Literal("(arrêt demandé)")));
}

// A missing script costs the search page alone: the other two are written, and the old search page
// is kept because it still works. The status is kPageFailed all the same, so that an unattended
// caller learns that a page is out of date.
TEST_F(FeedbackRunTest, WithoutTheSearchScriptTheSearchPageStaysAndTheOthersAreWritten) {
  fs_.RemoveFile("C:\\prog\\meta_r.txt", nullptr);
  fs_.AddFile("C:\\site\\search.htm", "the working search page");
  EXPECT_EQ(RunSequence(host_, state_), kPageFailed);
  EXPECT_EQ(fs_.Content("C:\\site\\search.htm"), "the working search page");
  EXPECT_TRUE(fs_.Exists("C:\\site\\recent.htm"));
  EXPECT_TRUE(fs_.Exists("C:\\site\\all.htm"));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Has(Messages()[0], ShownPath("C:\\prog\\meta_r.txt"))) << Messages()[0];
  EXPECT_TRUE(Has(Messages()[0], Cp1252Literal("Réinstallez le programme"))) << Messages()[0];
  EXPECT_TRUE(Has(Summary(), Cp1252Literal("non écrite, script de recherche introuvable ; l'ancienne reste en place")));
}

TEST_F(FeedbackRunTest, AFolderWhereNoFileCanBeMadeIsToldOnce) {
  // Creation fails for the folder itself, which hits every page of the run. One message has to
  // cover them, as the same advice for each page would tell the owner nothing more.
  fs_.FailOn(MemoryFileSystem::Op::kCreate, "C:\\site");
  EXPECT_EQ(RunSequence(host_, state_), kPageFailed);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Has(Messages()[0], Cp1252Literal("Le répertoire de base doit être accessible en écriture")));
  EXPECT_FALSE(fs_.Exists("C:\\site\\recent.htm"));
}

TEST_F(FeedbackRunTest, AMissingBaseFolderSaysWhichAndWhereItWasRead) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=E:\\MonSite\\\r\nACTIF=0\r\n");
  // kRunRefused, not kPageFailed: without its base folder the run stops before any page is tried.
  // The one message has to carry the folder, the settings file it was read from and the reason,
  // here a drive that does not exist.
  EXPECT_EQ(RunSequence(host_, state_), kRunRefused);
  ASSERT_EQ(Messages().size(), 1u);
  const std::string m = Messages()[0];
  EXPECT_TRUE(Has(m, Cp1252Literal("Répertoire de base : ") + ShownPath("E:\\MonSite\\"))) << m;
  EXPECT_TRUE(Has(m, Cp1252Literal("lu dans le fichier des paramètres ") + ShownPath("C:\\prog\\quorvo.INI"))) << m;
  EXPECT_TRUE(Has(m, Cp1252Literal("Le lecteur E: n'existe pas"))) << m;
}

TEST_F(FeedbackRunTest, ACheckTellsWhatARunWouldWriteAndWritesNothing) {
  fs_.AddFile("C:\\site\\all.htm", "a page of the owner's");
  state_.check_only = true;
  // A check returns the status the real run would have, so a page that could not be replaced
  // already shows as kPageFailed although nothing was tried on the disk.
  EXPECT_EQ(RunSequence(host_, state_), kPageFailed);  // all.htm would not be replaced
  EXPECT_TRUE(fs_.created().empty());
  // Looked at here, before the test itself removes all.htm below.
  EXPECT_TRUE(fs_.removed().empty());
  EXPECT_FALSE(fs_.Exists("C:\\site\\recent.htm"));
  const std::string summary = Summary();
  EXPECT_TRUE(Has(summary, Cp1252Literal("Vérification, rien n'est écrit :"))) << summary;
  // The folder holds four .htm files by now, but the owner's all.htm is not among the 3 pages
  // counted.
  EXPECT_TRUE(Has(summary, ShownPath("C:\\site\\recent.htm") + Cp1252Literal(" : 3 pages seraient listées")))
      << summary;
  EXPECT_TRUE(Has(summary, ShownPath("C:\\site\\all.htm") +
                               Cp1252Literal(" : ne serait pas remplacée, fichier qui n'est pas de Quorvo")))
      << summary;
  fs_.RemoveFile("C:\\site\\all.htm", nullptr);
  RecordingWindowSystem again;
  Host host{fs_, clock_, again, program_};
  // state_ still has check_only set, so this is a second check. With the owner's all.htm gone
  // nothing stands in the way, and the status turns to kRunCompleted while the disk still gets no
  // new file.
  EXPECT_EQ(RunSequence(host, state_), kRunCompleted);
  EXPECT_TRUE(fs_.created().empty());
}

// Before the first use, a check makes no settings file, and says to run the
// program once (it names no /auto, which was not typed); so too when a
// refused /auto left the first use's empty file.
TEST_F(FeedbackRunTest, ACheckBeforeTheFirstUseMakesNoSettingsFile) {
  fs_.RemoveFile("C:\\prog\\quorvo.INI", nullptr);
  state_.check_only = true;
  EXPECT_EQ(RunSequence(host_, state_), kRunRefused);
  EXPECT_FALSE(fs_.Exists("C:\\prog\\quorvo.INI"));
  EXPECT_TRUE(fs_.created().empty());
  // All the keys are there but empty, which must be told just like a missing file. Both refusals
  // go to the same ui_, hence the two messages counted below.
  fs_.AddFile("C:\\prog\\quorvo.INI", "SEARCH=\r\nALL=\r\nNEWS=\r\nREPERTOIRE=\r\nACTIF=\r\n");
  EXPECT_EQ(RunSequence(host_, state_), kRunRefused);
  ASSERT_EQ(Messages().size(), 2u);
  for (const std::string& m : Messages()) {
    EXPECT_TRUE(Has(m, Cp1252Literal("Aucun paramètre n'est enregistré dans ") + ShownPath("C:\\prog\\quorvo.INI")))
        << m;
    EXPECT_FALSE(Has(m, "/auto")) << m;
  }
}

// Runs through RunLogged with the log at C:\state\quorvo\quorvo.log.
class RunLogTest : public FeedbackRunTest {
 protected:
  // The Host is built inside the callback because the run must speak to `logged`, the window
  // system RunLogged hands over, for its words to reach the log. The disk, the clock and state_
  // are shared between calls; only `ui` changes, so each run's output can be looked at alone.
  int LoggedRun(WindowSystem& ui, bool quiet) {
    return RunLogged(fs_, clock_, kLog, "/auto", quiet, ui, [&](WindowSystem& logged) {
      return RunSequence(Host{fs_, clock_, logged, program_}, state_);
    });
  }
  static constexpr const char* kLog = "C:\\state\\quorvo\\quorvo.log";
};

TEST_F(RunLogTest, EveryRunAppendsItsStartWarningsSummaryAndStatus) {
  fs_.FailOn(MemoryFileSystem::Op::kList, "C:\\site\\sub");
  fs_.AddDirectory("C:\\site\\sub");
  RecordingWindowSystem first, second;
  EXPECT_EQ(LoggedRun(first, false), kPageFailed);
  EXPECT_EQ(LoggedRun(second, false), kPageFailed);
  const std::vector<std::string> lines = CrLfLines(fs_.Content(kLog));
  ASSERT_GE(lines.size(), 4u);
  // The literal is cut after \xA9 because a hex escape takes every hex digit that follows, and the
  // "b" of "but" is one.
  EXPECT_EQ(lines[0],
            "=== 2024-03-06 15:30:00 quorvo /auto : d\xC3\xA9"
            "but");  // UTF-8
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "=== 2024-03-06 15:30:00 fin, statut 1"), 2);
  // One warning line for each of the two runs: RunLog::Warn logs a fault once per run, even when
  // several walks meet it.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Attention : "); }), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R\xC3\xA9sum\xC3\xA9 :"), 2);
}

TEST_F(RunLogTest, QuietTellsOnlyTheWarningsTheLastRunDidNotGive) {
  fs_.FailOn(MemoryFileSystem::Op::kList, "C:\\site\\sub");
  fs_.AddDirectory("C:\\site\\sub");
  RecordingWindowSystem first, second, third;
  // No log exists yet, so no warning counts as already given, and quiet still shows this one.
  LoggedRun(first, true);
  ASSERT_EQ(first.Texts(Event::kWarning).size(), 1u);
  LoggedRun(second, true);
  EXPECT_TRUE(second.Texts(Event::kWarning).empty());  // the same folder, the same fault: logged only
  fs_.FailOn(MemoryFileSystem::Op::kList, "C:\\site\\other");
  fs_.AddDirectory("C:\\site\\other");
  LoggedRun(third, true);
  ASSERT_EQ(third.Texts(Event::kWarning).size(), 1u);  // the new one
  EXPECT_TRUE(Has(third.Texts(Event::kWarning)[0], "other")) << third.Texts(Event::kWarning)[0];
  // The log keeps them all.
  const std::string log = fs_.Content(kLog);
  size_t warnings = 0;
  for (size_t at = log.find("Attention : "); at != std::string::npos; at = log.find("Attention : ", at + 1)) ++warnings;
  // One from the first run, one from the second, which logged it without showing it, and two from
  // the third, where both folders fail: 1 + 1 + 2.
  EXPECT_EQ(warnings, 4u);
}

TEST_F(RunLogTest, ALogPastItsSizeIsRenamedAndANewOneBegun) {
  // 1048576 bytes and the line end make 1048578, already past kRunLogBytes, so a block of any
  // length causes the rename.
  fs_.AddFile(kLog, std::string(1 << 20, 'x') + "\r\n");
  RecordingWindowSystem ui;
  LoggedRun(ui, false);
  EXPECT_TRUE(fs_.Exists("C:\\state\\quorvo\\quorvo.log.1"));
  const std::vector<std::string> lines = CrLfLines(fs_.Content(kLog));
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].starts_with("=== ")) << lines[0];
  // A small size shows that none of the old megabyte was carried over into the new log.
  EXPECT_LT(fs_.Content(kLog).size(), 4096u);
}

// A disk where another run's log comes in just as this one writes its own.
class CrowdedFileSystem : public MemoryFileSystem {
 public:
  std::function<void()> before_write;
  // Both ways of writing a file are overridden, so the other run cuts in whether the log is
  // appended to or rewritten through a temporary file.
  std::unique_ptr<LineWriter> CreateReplacement(std::string_view path, std::string* temp_path, std::string* err,
                                                Access access) override {
    Cut();
    return MemoryFileSystem::CreateReplacement(path, temp_path, err, access);
  }
  bool Append(std::string_view path, std::string_view bytes, std::string* err) override {
    Cut();
    return MemoryFileSystem::Append(path, bytes, err);
  }

 private:
  void Cut() {
    if (!before_write) return;
    // The callback is taken out and cleared before it is called, because the other run's own
    // Append comes back here and would otherwise call it again without end. The explicit nullptr
    // is needed since a moved-from std::function has no specified content.
    std::function<void()> other = std::move(before_write);
    before_write = nullptr;
    other();
  }
};

TEST(RunLogAppendTest, TwoRunsAtOnceKeepEveryLineWithinTheBoundAndNoTemporaryFile) {
  struct Case {
    size_t already;  // the log's size before the two runs
    bool rotated;
  };
  // A block here is 113 bytes for the first run and 112 for the second, 225 a round. From empty,
  // three rounds make 675 bytes and no rename. With 300 bytes of room, round 0 fits and leaves 75;
  // round 1 then renames the log, and the new one ends at 450. One rename only, so ".1" and the
  // log together still hold every round.
  for (const Case& c : {Case{0, false}, Case{(1 << 20) - 300, true}}) {
    SCOPED_TRACE(c.already);
    CrowdedFileSystem fs;
    const std::string log = "C:\\state\\quorvo\\quorvo.log";
    fs.AddDirectory("C:\\state\\quorvo");
    if (c.already > 0) fs.AddFile(log, std::string(c.already - 2, 'x') + "\r\n");
    const DateTime at{2024, 3, 6, 15, 30, 0};
    std::string err;
    for (int round = 0; round < 3; ++round) {
      RunLog first(fs, log), second(fs, log);
      first.Warn("du premier " + std::to_string(round));
      second.Warn("du second " + std::to_string(round));
      // Runs inside first.Append, after it has looked at the log's size and just before its bytes
      // go in. It holds references to this round's objects, and Cut clears it before they go away.
      fs.before_write = [&] { EXPECT_TRUE(second.Append(at, at, "/site2", 0, &err)) << err; };
      EXPECT_TRUE(first.Append(at, at, "/site1", 1, &err)) << err;
    }
    std::string both = fs.Exists(log + ".1") ? fs.Content(log + ".1") : "";
    both += fs.Content(log);
    for (int round = 0; round < 3; ++round) {
      // The line end is part of the search, so a line cut short or mixed with the other run's
      // would not be found.
      EXPECT_NE(both.find("Attention : du premier " + std::to_string(round) + "\r\n"), std::string::npos) << round;
      EXPECT_NE(both.find("Attention : du second " + std::to_string(round) + "\r\n"), std::string::npos) << round;
    }
    EXPECT_EQ(fs.Exists(log + ".1"), c.rotated);
    EXPECT_LE(fs.Content(log).size(), 1048576u);
    // Lines are added in place, so the log is the one path ever created; a rewrite through a
    // temporary file would show up here.
    for (const std::string& made : fs.created()) EXPECT_EQ(made, log);
  }
}

}  // namespace
}  // namespace quorvo
