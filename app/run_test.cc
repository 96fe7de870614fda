/*
 * Carries out whole site updates on a file system held in memory, with a fixed clock and a window
 * system that records what it is shown, then checks the status returned, the files left and the
 * texts told. A run test puts the settings file and the site's pages in place first, starts
 * StartUnattended or RunSequence through a Host, and reads the outcome back from fs_, ui_ and
 * clock_. RunLockTest, RunCacheTest and RunTextCacheTest call the SetUp they inherit before adding
 * files of their own. Records pile up over the runs of one test, so a test with several runs
 * replaces the recorder, reads the last entry or counts from a remembered position.
 */
#include "app/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "pages/page_cache.h"
#include "pages/page_reading.h"
#include "testing/fixtures.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// Cuts `text` at each separator and keeps empty pieces: "a\t\tb" cut at tabs gives "a", "" and
// "b", and a text without the separator comes back as one piece. The separator must not be empty,
// or the search would never move forward.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t at = text.find(separator, from);
    // On the last piece `at` is npos, so the length asked for runs past the end and substr stops
    // at the end of the text. That is why the piece can be pushed before the test for npos.
    parts.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + separator.size();
  }
}

// GoogleTest builds a new fixture for each test, so files, records and state_ never pass from one
// test to the next; within a test they do.
class RunTest : public HostTest {
 protected:
  // Derived fixtures call this before adding their own files. A test that replaces fs_ has to call
  // it again, since the file goes with the old file system.
  void SetUp() override { fs_.AddFile("C:\\prog\\meta_r.txt", "script();"); }

  // Handed to each run by reference to the same object. Tests that run more than once with other
  // settings assign a new RunState first, so that nothing a run left in it reaches the next one.
  RunState state_;
};

// With no settings file there is nothing to tell the run which site to update. It writes a
// skeleton file, explains what to do and refuses, before listing any folder.
TEST_F(RunTest, FirstUseIsRefusedAndTouchesNoSite) {
  fs_.AddFile("C:\\site\\a.htm", "");
  EXPECT_EQ(StartUnattended(host_, state_), kRunRefused);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{" - Indexation en cours", Cp1252Literal(" - Préparation des répertoires")}));
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kMessage),
            (std::vector<std::string>{
                Cp1252Literal("Le paramètre /auto ne peut pas être utilisé à la première utilisation !\r\n"
                              "Aucun paramètre n'est enregistré dans ") +
                ShownPath("C:\\prog\\quorvo.INI") +
                Cp1252Literal(" : lancez « quorvo » une fois, sans /auto, choisissez le site et enregistrez ses "
                              "paramètres.")}));
  EXPECT_TRUE(fs_.Exists("C:\\prog\\quorvo.INI"));  // the skeleton file
  // Only the temporary name was created, yet quorvo.INI exists: the skeleton is written beside its
  // target and then renamed onto it. The exact list also shows that nothing else was created.
  EXPECT_EQ(fs_.created(), (std::vector<std::string>{"C:\\prog\\.quorvo.INI.000001.tmp"}));
  // The page above is there, but no folder was even listed on the way to the refusal.
  EXPECT_TRUE(fs_.listed().empty());
}

TEST_F(RunTest, SavedSettingsRunTheWholeChain) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\n"
              "IMAGES=1\r\nFRAME=0\r\nJAVA=1\r\nSOUND=1\r\nPERSO=cgi-bin\r\nLIBRE=\r\nACTIF=0\r\n");
  // Four pages before the run, of which one is listed: the totals checked below are 4 counted and
  // 1 listed, so mixing up the two numbers fails the test.
  fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  fs_.AddFile("C:\\site\\index.htm", "", {2024, 3, 5});
  fs_.AddFile("C:\\site\\b.html", "", {2024, 3, 5});
  fs_.AddFile("C:\\site\\all.htm", "old all page", {2024, 3, 5});
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{" - Indexation en cours", Cp1252Literal(" - Préparation des répertoires"),
                                      " - Indexation en cours: Page 1", " - Indexation en cours: Page 2",
                                      " - Indexation en cours: Page 3", Cp1252Literal(" - Indexation terminée")}));
  // Only the last status text matters here; the ones shown while the pages are made are left
  // unchecked.
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kStatus).back(), " Fermeture du programme ");
  // Every page counted, the old output and index included.
  EXPECT_NE(ui_.Texts(RecordingWindowSystem::Event::kSummary).at(0).find(Cp1252Literal("  4 pages comptées en ")),
            std::string::npos);
  // Each of the three pages states both totals. The text before each number (" de " and ">") keeps
  // a longer number such as 14 or 11 from matching.
  for (const char* page : {"recent.htm", "all.htm", "search.htm"}) {
    std::string content = fs_.Content(std::string("C:\\site\\") + page);
    EXPECT_NE(content.find(Cp1252Literal("nombre total de 4 pages !")), std::string::npos) << page;
    EXPECT_NE(content.find(">1 pages index&#233;es !"), std::string::npos) << page;
  }
  EXPECT_TRUE(ui_.Texts(RecordingWindowSystem::Event::kMessage).empty());
  // One walk, and each page opened once though the three pages list it.
  EXPECT_EQ(fs_.listed(), (std::vector<std::string>{"C:\\site", "C:\\site"}));  // leftovers, then the walk
  // The titles read for the first page serve the two others, so a.htm is opened once and not three
  // times.
  EXPECT_EQ(std::count(fs_.opened().begin(), fs_.opened().end(), "C:\\site\\a.htm"), 1);
}

// The stages go in the order NEWS, ALL, SEARCH. The recent page did not exist when the site was
// walked, yet the two pages written after it must list it.
TEST_F(RunTest, APageWrittenByAnEarlierStageIsListedByTheLaterOnes) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=nouveau.htm\r\n"
              "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
  fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  // Dates the files the run writes at the fixed clock's time, so the new page has a known date
  // when the later stages list it.
  fs_.set_write_time(clock_.Now());
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted);
  // The count comes from the walk, which ended before any page was written: a.htm alone makes 1,
  // though nouveau.htm is listed further on.
  EXPECT_NE(ui_.Texts(RecordingWindowSystem::Event::kSummary).at(0).find(Cp1252Literal("  1 page comptée en ")),
            std::string::npos);
  const std::string all = fs_.Content("C:\\site\\all.htm");
  EXPECT_NE(all.find("<TD><A HREF=\"nouveau.htm\">nouveau</A></TD>"), std::string::npos);
  EXPECT_NE(all.find("<TD>Nouvelles pages (ou modifi&#233;es)</TD>"), std::string::npos);
  // The search page holds one record a line, the path first and "~" after it. The line break in
  // the searched text makes sure that the path starts its record.
  EXPECT_NE(fs_.Content("C:\\site\\search.htm").find("\r\nnouveau.htm~"), std::string::npos);
}

// A complete site with its settings and a short wait. The waiting is done on the fixed clock,
// which adds up the milliseconds asked for, so no test really sleeps.
class RunLockTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    fs_.AddFile("C:\\prog\\quorvo.INI",
                "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\n"
                "ALL=all.htm\r\nSEARCH=search.htm\r\n");
    fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
    // Five seconds in place of the default 600; the texts checked below quote this number.
    state_.lock_wait_seconds = 5;
  }
};

// The lock is taken on the base folder, without its final backslash. With no other run there it is
// had at once, so the clock records no sleep, and it is released before RunSequence returns.
TEST_F(RunLockTest, ARunHoldsTheSiteAndLetsItGo) {
  EXPECT_EQ(RunSequence(host_, state_), kRunCompleted);
  EXPECT_FALSE(fs_.Locked("C:\\site"));
  EXPECT_EQ(clock_.slept(), 0);
}

// The lock is held for the whole test. The run tells that it is waiting, sleeps for the time
// allowed, then refuses with a message.
TEST_F(RunLockTest, ASecondRunWaitsThenGivesUpWritingNothing) {
  fs_.HoldLock("C:\\site");
  EXPECT_EQ(RunSequence(host_, state_), kRunRefused);
  // The wait is made of short sleeps. The total must reach the 5000 ms allowed and may pass it by
  // less than a second, so the bounds do not depend on the length of one sleep.
  EXPECT_GE(clock_.slept(), 5000);
  EXPECT_LT(clock_.slept(), 6000);
  auto status = ui_.Texts(RecordingWindowSystem::Event::kStatus);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status[0], Cp1252Literal("Une autre exécution met à jour ce site ; attente de sa fin (5 s au plus)..."));
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kMessage),
            (std::vector<std::string>{Cp1252Literal("Une autre exécution met encore à jour ce site après 5 s "
                                                    "d'attente ; cette exécution s'arrête sans rien écrire.\r\n") +
                                      ShownPath("C:\\site\\")}));
  // The lock comes before any listing of the site: a run that never gets it neither looks for
  // leftovers nor walks.
  EXPECT_TRUE(fs_.listed().empty());
  EXPECT_FALSE(fs_.Exists("C:\\site\\recent.htm"));
}

TEST_F(RunLockTest, ASecondRunGoesOnOnceTheFirstEnds) {
  // The other run ends after two seconds of waiting.
  class EndingClock : public FixedClock {
   public:
    // Starts at the same time as the fixture's clock, so the pages have the same age here as in
    // the other tests.
    EndingClock(MemoryFileSystem& fs) : FixedClock({2024, 3, 6, 15, 30, 0}), fs_(fs) {}
    // The sleep is added to the count first. The one that brings it to 2000 ms therefore releases
    // the lock itself, and the run's next try finds it free.
    void Sleep(int milliseconds) override {
      FixedClock::Sleep(milliseconds);
      if (slept() >= 2000) fs_.ReleaseLock("C:\\site");
    }
    MemoryFileSystem& fs_;
  } clock(fs_);
  // A Host of its own puts this clock in the place of clock_. It shares fs_ and ui_ with the
  // fixture, so Captions() and fs_ still show what this run did.
  Host host{fs_, clock, ui_, program_};
  fs_.HoldLock("C:\\site");
  EXPECT_EQ(RunSequence(host, state_), kRunCompleted);
  // Exactly 2000: the sleeps add up to two seconds without a remainder, and the lock is tried
  // again straight after each, with no further sleep once it is free.
  EXPECT_EQ(clock.slept(), 2000);
  // While it waits the run changes its caption, then puts the earlier one back before the pages
  // start. The list begins with the preparation because the first caption seen in the
  // StartUnattended tests is not shown by RunSequence.
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{Cp1252Literal(" - Préparation des répertoires"),
                                      Cp1252Literal(" - En attente d'une autre exécution"),
                                      Cp1252Literal(" - Préparation des répertoires"), " - Indexation en cours: Page 1",
                                      " - Indexation en cours: Page 2", " - Indexation en cours: Page 3",
                                      Cp1252Literal(" - Indexation terminée")}));
  EXPECT_TRUE(fs_.Exists("C:\\site\\search.htm"));
}

// A lock that cannot be made at all differs from one that another run holds: waiting would not
// help, so the run warns once and goes on without it.
TEST_F(RunLockTest, ALockTheFileSystemRefusesIsToldAndGoneWithout) {
  fs_.FailOn(MemoryFileSystem::Op::kLock, "C:\\site");
  EXPECT_EQ(RunSequence(host_, state_), kRunCompleted);
  auto warnings = ui_.Texts(RecordingWindowSystem::Event::kWarning);
  ASSERT_EQ(warnings.size(), 1u);
  // rfind from position 0 can match only at the start of the text, so a result of 0 means "begins
  // with". The same test is used throughout.
  EXPECT_EQ(warnings[0].rfind(Cp1252Literal("Verrou du site impossible"), 0), 0u);
  EXPECT_TRUE(fs_.Exists("C:\\site\\search.htm"));
}

// The default of 600 is the one in RunState. It stands for a missing value and for any text that
// is not a plain whole number within range; "0" is a proper value and means not waiting at all.
TEST(LockWaitTest, WholeSecondsOrTheDefault) {
  EXPECT_EQ(LockWaitSeconds(nullptr), 600);
  EXPECT_EQ(LockWaitSeconds("2"), 2);
  EXPECT_EQ(LockWaitSeconds("0"), 0);
  // An empty text, letters, a sign, a fraction and a number that is too large: each gives the
  // default, and no part of it is used (1.5 does not become 1).
  for (const char* bad : {"", "x", "-1", "1.5", "99999999"}) EXPECT_EQ(LockWaitSeconds(bad), 600) << bad;
}

// The file exists but its reading fails. That must not be taken for a first use: the message
// speaks of a file that cannot be read and names it, where the first use asks for settings to be
// saved.
TEST_F(RunTest, ASettingsFileThatCannotBeReadIsNotAFirstUse) {
  fs_.AddFile("C:\\prog\\quorvo.INI", "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
  fs_.FailOn(MemoryFileSystem::Op::kRead, "C:\\prog\\quorvo.INI");
  EXPECT_EQ(StartUnattended(host_, state_), kRunRefused);
  auto messages = ui_.Texts(RecordingWindowSystem::Event::kMessage);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(Cp1252Literal("Je ne peux pas lire le fichier des paramètres.\r\n\r\n"), 0), 0u);
  EXPECT_NE(messages[0].find("quorvo.INI"), std::string::npos);
}

// A base folder whose Windows-1252 bytes would read as UTF-8 ("CafÃ©",
// 43 61 66 C3 A9): the run walks the folder the settings name.
TEST_F(RunTest, TheSettingsAsWrittenNameTheFolderTheRunWalks) {
  // The values go by position, in the order of the settings lines of
  // SavedSettingsRunTheWholeChain: the three page names, the base folder, then IMAGES to ACTIF.
  // Leaving one out would shift all those after it.
  SiteSettings s{"search.htm", "all.htm", "recent.htm", "C:\\Caf\xC3\xA9\\", "1", "0", "1", "1", "cgi-bin", "", "0"};
  std::string err;
  // Written by WriteSettings and read back by the run, so the bytes of the folder name must come
  // through both unchanged.
  ASSERT_TRUE(WriteSettings(fs_, "C:\\prog\\quorvo.INI", s, &err)) << err;
  fs_.AddFile("C:\\Caf\xC3\xA9\\a.htm", "<title>A</title>", {2024, 3, 5});
  // Both folders exist, so a run that took the bytes for UTF-8 would not stop on a missing folder:
  // it would write into this one, which the checks below would show.
  fs_.AddDirectory("C:\\Caf\xE9");  // "Café", which the bytes would read as
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted);
  EXPECT_TRUE(fs_.Exists("C:\\Caf\xC3\xA9\\recent.htm"));
  EXPECT_FALSE(fs_.Exists("C:\\Caf\xE9\\recent.htm"));
  EXPECT_TRUE(ui_.Texts(RecordingWindowSystem::Event::kWarning).empty());
}

// Odd lines of the settings file are told, and the run goes on with what was
// taken; a value that cannot be used refuses the run, the line named.
TEST_F(RunTest, OddSettingsLinesAreToldAndUnusableValuesRefuseTheRun) {
  const std::string lines =
      "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n"
      "MOBILE=oui\r\nREPERTOIR=C:\\autre\\\r\n";
  fs_.AddFile("C:\\prog\\quorvo.INI", lines);
  fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted);
  const std::string file = ShownPath("C:\\prog\\quorvo.INI");
  // The whole list is compared, in the order of the lines, so a further warning about any other
  // line would fail as well.
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kWarning),
            (std::vector<std::string>{
                file + Cp1252Literal(", ligne 6 : valeur « oui » de « MOBILE » non reconnue (0 ou 1), prise comme 0"),
                file + Cp1252Literal(", ligne 7 : clé inconnue « REPERTOIR »")}));

  // A new state, so that the settings taken by the first run cannot stand in for those the second
  // one must refuse.
  RunState again;
  // The length is given because the value holds a NUL, at which a plain C string would end. It
  // counts 6 characters for "LIBRE=", 3 for the tag, 1 for the NUL, 4 for the closing tag and 2
  // for the line end, 16 in all.
  fs_.AddFile("C:\\prog\\quorvo.INI", lines + std::string("LIBRE=<b>\0</b>\r\n", 16));
  // The first run wrote this page. Other content in its place shows whether the refused run
  // touches it.
  fs_.AddFile("C:\\site\\recent.htm", "previous");
  EXPECT_EQ(StartUnattended(host_, again), kRunRefused);
  EXPECT_EQ(
      ui_.Texts(RecordingWindowSystem::Event::kMessage).back(),
      Cp1252Literal("Le fichier des paramètres a des valeurs inutilisables ; la mise à jour ne se fait pas :\r\n") +
          file +
          Cp1252Literal(", ligne 8 : la valeur de « LIBRE » contient un caractère nul : elle n'est pas prise ; "
                        "corrigez-la\r\nCorrigez ces lignes, ou ouvrez les paramètres et enregistrez-les."));
  EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "previous");
}

// The captions number the pages as they are started, so "Page 2" is the all page. The stop leaves
// page 1 complete, gives up page 2 with its old content in place, and never reaches page 3.
TEST_F(RunTest, ClosingTheStatusWindowStopsAtAPageBoundary) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\n"
              "ALL=all.htm\r\nSEARCH=search.htm\r\n");
  fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  fs_.AddFile("C:\\site\\all.htm", "old all page");
  ui_.StopAtCaption("Page 2");
  EXPECT_EQ(RunSequence(host_, state_), kPageFailed);
  EXPECT_NE(fs_.Content("C:\\site\\recent.htm").find("</HTML>"), std::string::npos);  // written before
  EXPECT_EQ(fs_.Content("C:\\site\\all.htm"), "old all page");                        // being written: not replaced
  EXPECT_FALSE(fs_.Exists("C:\\site\\search.htm"));                                   // never started
  EXPECT_TRUE(ui_.Texts(RecordingWindowSystem::Event::kMessage).empty());
  // The page given up was being written under a temporary name, which has to be removed even when
  // the run stops early.
  for (const std::string& path : fs_.Paths()) EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
  auto summary = ui_.Texts(RecordingWindowSystem::Event::kSummary);
  ASSERT_EQ(summary.size(), 1u);
  // The summary names the pages that were started and leaves out search.htm. Two pages are
  // counted, a.htm and the old all.htm; only a.htm is listed. The time is 0 s because the clock
  // stands still.
  EXPECT_EQ(summary[0], Cp1252Literal("Résumé (arrêt demandé) :\r\n  ") + ShownPath("C:\\site\\recent.htm") +
                            Cp1252Literal(" : 1 page listée\r\n  ") + ShownPath("C:\\site\\all.htm") +
                            Cp1252Literal(" : non écrite, arrêt demandé ; l'ancienne reste en place\r\n"
                                          "  2 pages comptées en 0 s"));
}

// A page stopped while it was being written, where there was none before:
// nothing is said to stay in place.
TEST_F(RunTest, AStoppedPageWithoutAPreviousOneKeepsNothing) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n");
  fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  // Stopped on the very first page, so the summary has one line for it and ends with the count of
  // the walk, a.htm alone.
  ui_.StopAtCaption("Page 1");
  EXPECT_EQ(RunSequence(host_, state_), kPageFailed);
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kSummary).at(0),
            Cp1252Literal("Résumé (arrêt demandé) :\r\n  ") + ShownPath("C:\\site\\recent.htm") +
                Cp1252Literal(" : non écrite, arrêt demandé\r\n  1 page comptée en 0 s"));
}

// The settings are in order but the folder they name does not exist. The message has to show that
// path, so that the reader can see which setting to correct.
TEST_F(RunTest, MissingBaseDirectoryIsRefusedBeforeAnyPage) {
  fs_.AddFile("C:\\prog\\quorvo.INI", "REPERTOIRE=C:\\gone\\\r\nACTIF=0\r\nNEWS=recent.htm\r\n");
  EXPECT_EQ(StartUnattended(host_, state_), kRunRefused);
  auto messages = ui_.Texts(RecordingWindowSystem::Event::kMessage);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(ShownPath("C:\\gone\\")), std::string::npos);
}

// A site of two pages, one in a folder, and the settings of its base folder
// as `base` writes it.
class RunEdgeTest : public RunTest {
 protected:
  // Writes settings whose base folder is spelt as `base`; the files go to C:\site whatever the
  // spelling. An empty `names` gives the three usual page names, otherwise it replaces those lines
  // whole and may add further ones. recent.htm gets "previous" at each call, which tells a page
  // left alone from one written anew.
  void Site(const std::string& base = "C:\\site\\", const std::string& names = "") {
    fs_.AddFile("C:\\prog\\quorvo.INI",
                "REPERTOIRE=" + base + "\r\nACTIF=0\r\n" +
                    (names.empty() ? "NEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n" : names));
    fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
    fs_.AddFile("C:\\site\\voyages\\rome.htm", "<title>Rome</title>", {2024, 3, 5});
    fs_.AddFile("C:\\site\\recent.htm", "previous");
  }
  std::vector<std::string> Messages() const { return ui_.Texts(RecordingWindowSystem::Event::kMessage); }
};

// Without the base folder there is no site to describe, and pages written from an empty walk would
// wipe out the lists there were. The run is therefore refused, unlike one where only a folder
// further down fails.
TEST_F(RunEdgeTest, ABaseFolderThatCannotBeListedRefusesTheRunAndKeepsThePages) {
  // A folder that cannot be read may refuse the lock too. The second round checks that the run
  // then still gives the one message about the folder, and no warning about the lock ahead of it.
  for (bool lock_fails : {false, true}) {
    MemoryFileSystem fresh;
    // Assigning an empty file system drops the files and the failures set in the round before. The
    // object stays the same, so the fixture's host keeps working on it.
    fs_ = fresh;
    ui_ = RecordingWindowSystem();
    state_ = RunState();
    // GoogleTest calls SetUp once a test; here it has to be called again to put back the file lost
    // with the old file system.
    SetUp();
    fs_.AddDirectory("C:\\prog");
    Site();
    fs_.FailOn(MemoryFileSystem::Op::kList, "C:\\site");
    if (lock_fails) fs_.FailOn(MemoryFileSystem::Op::kLock, "C:\\site");  // as an unreadable folder does
    EXPECT_EQ(StartUnattended(host_, state_), kRunRefused) << lock_fails;
    ASSERT_EQ(Messages().size(), 1u) << lock_fails;
    EXPECT_EQ(Messages()[0].rfind(Cp1252Literal("Je ne peux pas lire le répertoire de base ; aucune page n'est "
                                                "écrite.\r\nC:\\site: cannot list"),
                                  0),
              0u)
        << Messages()[0];
    for (const std::string& w : ui_.Texts(RecordingWindowSystem::Event::kWarning)) {
      EXPECT_EQ(w.find("Verrou"), std::string::npos) << "no lock warning first: " << w;
    }
    EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "previous");
    EXPECT_FALSE(fs_.Exists("C:\\site\\all.htm"));
  }
}

// A folder below the base that cannot be listed does not stop the run. The pages are written
// without its content, and the status and the summary say that they are incomplete.
TEST_F(RunEdgeTest, AnUnreadableFolderMakesThePagesPartialAndIsNamed) {
  Site();
  fs_.FailOn(MemoryFileSystem::Op::kList, "C:\\site\\voyages");
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);
  EXPECT_EQ(fs_.Content("C:\\site\\all.htm").find("rome"), std::string::npos);
  auto summary = ui_.Texts(RecordingWindowSystem::Event::kSummary);
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_NE(summary[0].find(Cp1252Literal("répertoire illisible, ses pages manquent : C:\\site\\voyages")),
            std::string::npos)
      << summary[0];
}

// Here the page is known from the walk and only its text cannot be read. It stays in the lists,
// without a title, where the pages of an unreadable folder are missing altogether.
TEST_F(RunEdgeTest, AnUnreadablePageIsListedWithoutTitleCountedAndMakesTheRunPartial) {
  Site();
  fs_.FailOn(MemoryFileSystem::Op::kRead, "C:\\site\\voyages\\rome.htm");
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);
  EXPECT_NE(fs_.Content("C:\\site\\all.htm").find("rome"), std::string::npos);
  auto summary = ui_.Texts(RecordingWindowSystem::Event::kSummary);
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_NE(summary[0].find(Cp1252Literal("  1 page illisible, listée sans titre")), std::string::npos) << summary[0];
}

// Too many open files, no memory: a folder or a page that meets a limit of
// the process is tried again alone; if it still cannot be read, the run stops
// before any page is replaced, rather than publish pages that lack it.
TEST_F(RunEdgeTest, TheMachinesLimitsAreNeverTakenForTheSitesFaults) {
  using Op = MemoryFileSystem::Op;
  const MemoryFileSystem empty;
  fs_ = empty;
  SetUp();
  Site();
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted);
  // The result of a run that meets no limit. A run that gets past a limit must give the very same
  // page.
  const std::string all = fs_.Content("C:\\site\\all.htm");
  // clang-format off
  const struct { const char* name; Op op; const char* path; int times; bool stops; } cases[] = {
      {"a folder, once", Op::kList, "C:\\site\\voyages", 1, false},
      {"a page, once", Op::kRead, "C:\\site\\voyages\\rome.htm", 1, false},
      {"a folder, always", Op::kList, "C:\\site\\voyages", -1, true},
      {"the base folder, always", Op::kList, "C:\\site", -1, true},
      {"a page, twice", Op::kRead, "C:\\site\\a.htm", 2, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each case starts from the same files as the reference run; what an earlier case wrote would
    // otherwise change the counts and so the page compared.
    fs_ = empty;
    ui_ = RecordingWindowSystem();
    state_ = RunState();
    SetUp();
    Site();
    // The last argument is the number of attempts that meet the limit, -1 for all of them. With 1
    // the second try succeeds and the run completes; with 2 that try fails as well and the run
    // stops.
    fs_.LimitOn(c.op, c.path, c.times);
    if (!c.stops) {
      // A limit overcome at the second try leaves no trace: same status, same page, no warning.
      EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted) << c.name;
      EXPECT_EQ(fs_.Content("C:\\site\\all.htm"), all) << c.name;
      EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kWarning), std::vector<std::string>{}) << c.name;
      continue;
    }
    // Even on the base folder a limit gives kPageFailed, where a folder that cannot be listed
    // gives kRunRefused: the fault lies with the machine at that moment, not with the site or its
    // settings.
    EXPECT_EQ(StartUnattended(host_, state_), kPageFailed) << c.name;
    ASSERT_EQ(Messages().size(), 1u) << c.name;
    EXPECT_EQ(Messages()[0], Cp1252Literal("Ressources insuffisantes : ") + c.path +
                                 Cp1252Literal(": too many open files\r\nLa mise à jour s'arrête ; les pages qui "
                                               "n'ont pas été écrites gardent leur version précédente."))
        << c.name;
    // Reading ends before writing begins, so a limit met on any page or folder leaves every old
    // page as it was and creates no new one.
    EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "previous") << c.name;
    EXPECT_FALSE(fs_.Exists("C:\\site\\all.htm")) << c.name;
    EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kSummary)
                  .at(0)
                  .rfind(Cp1252Literal("Résumé (ressources insuffisantes) :"), 0),
              0u)
        << c.name;
  }
}

TEST_F(RunEdgeTest, TheBaseFolderGivesTheSamePagesHoweverItEnds) {
  Site();
  // The first run counts 3 pages: a.htm, rome.htm and recent.htm. It adds all.htm and search.htm,
  // so the second counts 5. The reference has to come from the second, as the runs of the loop
  // find all five.
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted);  // the pages exist, and are counted, from now on
  state_ = RunState();
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted);
  std::map<std::string, std::string> expected;
  for (const char* page : {"recent.htm", "all.htm", "search.htm"})
    expected[page] = fs_.Content(std::string("C:\\site\\") + page);
  // No final separator, forward slashes, and a doubled final separator: three spellings of the
  // folder written with one final backslash in the reference runs.
  for (const char* base : {"C:\\site", "C:/site/", "C:\\site\\\\"}) {
    state_ = RunState();
    Site(base);
    // Site has just put "previous" back. The page of the reference run is restored, so that each
    // spelling starts from the same site.
    fs_.AddFile("C:\\site\\recent.htm", expected["recent.htm"]);
    ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted) << base;
    for (const auto& [page, content] : expected) {
      // Compared as a truth value, so a failure prints the spelling and the name of the page
      // instead of two whole pages.
      EXPECT_TRUE(fs_.Content("C:\\site\\" + page) == content) << base << " " << page;
    }
    for (const std::string& path : fs_.Paths()) EXPECT_EQ(path.find(".tmp"), std::string::npos) << base << " " << path;
    // The path that would come of joining the base and the page name without a separator.
    EXPECT_FALSE(fs_.Exists("C:\\siterecent.htm")) << base;
  }
}

TEST_F(RunEdgeTest, PageNamesThatAreNotPlainFileNamesRefuseTheRun) {
  // In turn: a name that climbs out of the folder, one in a subfolder, two pages of the same name
  // (the second would replace the first), and one that ends in a space.
  for (const char* names : {"NEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=..\\escape\\x.htm\r\n",
                            "NEWS=sub/new.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n",
                            "NEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=all.htm\r\n",
                            "NEWS=recent.htm\r\nALL=all.htm \r\nSEARCH=search.htm\r\n"}) {
    state_ = RunState();
    Site("C:\\site\\", names);
    EXPECT_EQ(StartUnattended(host_, state_), kRunRefused) << names;
    EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "previous") << names;
  }
  // Checked after all four runs: the names are judged from the settings alone, before any folder
  // is listed.
  EXPECT_TRUE(fs_.listed().empty());
}

// The sitemap comes after the three pages and includes them, though all.htm and search.htm were
// not there at the walk. With a.htm and rome.htm that makes the 5 addresses of the summary.
TEST_F(RunEdgeTest, TheSitemapListsThePagesTheFilterTakesAndTheThreePages) {
  Site("C:\\site\\",
       "NEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n"
       "ADRESSE=https://ex.fr/site\r\nPLAN=plan.xml\r\n");
  fs_.set_write_time(clock_.Now());
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  const std::string sitemap = fs_.Content("C:\\site\\plan.xml");
  // ADRESSE has no final slash here, so one is put between it and the path; the backslash of
  // voyages\rome.htm becomes a slash.
  for (const char* address :
       {"https://ex.fr/site/a.htm", "https://ex.fr/site/voyages/rome.htm", "https://ex.fr/site/recent.htm",
        "https://ex.fr/site/all.htm", "https://ex.fr/site/search.htm"}) {
    EXPECT_NE(sitemap.find(std::string("<loc>") + address + "</loc>"), std::string::npos) << address;
  }
  EXPECT_NE(ui_.Texts(RecordingWindowSystem::Event::kSummary).at(0).find("plan.xml : 5 adresses"), std::string::npos);
}

// The feed takes pages by date and leaves out the three that the run writes itself: they are new
// after each run and would always come first.
TEST_F(RunEdgeTest, TheFeedGivesTheNewestPagesButTheThreeAndTheRecentPageNamesIt) {
  Site("C:\\site\\",
       "NEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n"
       "ADRESSE=https://ex.fr/\r\nFLUX=nouveaut\xE9s.xml\r\n");
  // Dated two days after a.htm, so it must come first in the feed although its name sorts after.
  fs_.AddFile("C:\\site\\b.htm", "<title>B &amp; C</title><meta name=\"keywords\" content=\"x, y\">", {2024, 3, 7});
  fs_.AddFile("C:\\site\\old.htm", "<title>Old</title>", {2022, 1, 1});  // outside the window
  fs_.set_write_time(clock_.Now());
  // Sixty minutes ahead of UTC: the date of b.htm, at midnight local time, must carry +01:00 in
  // the feed.
  clock_.set_utc_offset_minutes(60);
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  const std::string feed = fs_.Content("C:\\site\\nouveaut\xE9s.xml");
  const size_t b = feed.find("<id>https://ex.fr/b.htm</id>"), a = feed.find("<id>https://ex.fr/a.htm</id>");
  ASSERT_NE(b, std::string::npos) << feed;
  ASSERT_NE(a, std::string::npos) << feed;
  EXPECT_LT(b, a);  // the newest first
  // The page's title is HTML, where "&amp;" stands for one ampersand. The feed carries it as HTML
  // inside XML, so that ampersand is escaped once more and "&amp;amp;" appears.
  EXPECT_NE(feed.find("<title type=\"html\">B &amp;amp; C</title>"), std::string::npos);
  EXPECT_NE(feed.find("<summary type=\"html\">x, y</summary>"), std::string::npos);
  EXPECT_NE(feed.find("<updated>2024-03-07T00:00:00+01:00</updated>"), std::string::npos);
  // old.htm is left out for its age, the three others because the run makes them.
  for (const char* absent : {"old.htm", "recent.htm", "all.htm", "search.htm"}) {
    EXPECT_EQ(feed.find(absent), std::string::npos) << absent;
  }
  // The settings name the feed with the single byte E9. In the link this becomes the two UTF-8
  // bytes C3 A9, written with percent signs.
  EXPECT_NE(fs_.Content("C:\\site\\recent.htm")
                .find("<link rel=\"alternate\" type=\"application/atom+xml\" title=\"Nouvelles pages (ou "
                      "modifi&#233;es)\" href=\"nouveaut%C3%A9s.xml\">"),
            std::string::npos);
  // Only the recent page announces the feed.
  EXPECT_EQ(fs_.Content("C:\\site\\all.htm").find("atom+xml"), std::string::npos);
}

TEST_F(RunEdgeTest, ASitemapWithoutAddressOrThatCannotBeWrittenIsAFailureThatKeepsTheOldOne) {
  Site("C:\\site\\", "NEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\nPLAN=plan.xml\r\n");
  // A sitemap needs full addresses, and without ADRESSE none can be made. This is found from the
  // settings, before any page is replaced, and the message shows an address as an example.
  EXPECT_EQ(StartUnattended(host_, state_), kRunRefused);
  EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "previous");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("https://www.exemple.fr/"), std::string::npos) << Messages()[0];

  state_ = RunState();
  Site("C:\\site\\",
       "NEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n"
       "ADRESSE=https://ex.fr/\r\nPLAN=plan.xml\r\n");
  // A sitemap of ours, as the version before the marker wrote it.
  const std::string old =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
      "</urlset>\r\n";
  fs_.AddFile("C:\\site\\plan.xml", old);
  // The new sitemap can be written under its temporary name; what fails is the last step, putting
  // it in the old one's place. The old file is still whole at that point.
  fs_.FailOn(MemoryFileSystem::Op::kRename, "C:\\site\\plan.xml");
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);
  EXPECT_EQ(fs_.Content("C:\\site\\plan.xml"), old);
  EXPECT_NE(fs_.Content("C:\\site\\recent.htm"), "previous");  // the pages are written
  // The recorder also holds what the refused run before it left, so the last summary is the one
  // that belongs to this run.
  EXPECT_NE(ui_.Texts(RecordingWindowSystem::Event::kSummary)
                .back()
                .find(Cp1252Literal("plan.xml : non écrit ; l'ancien reste en place")),
            std::string::npos);
}

TEST_F(RunEdgeTest, AnAllocationFailureIsToldAndKeepsTheOldPage) {
  // A file system whose reading of one page runs out of memory.
  class Exhausted : public MemoryFileSystem {
   public:
    using MemoryFileSystem::OpenForReading;
    // Throws instead of returning null with an error, so the run has to catch the exception
    // somewhere above its reading code. The using declaration keeps the other overloads of the
    // name visible, which this override would otherwise hide.
    std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override {
      if (path == "C:\\site\\a.htm") throw std::bad_alloc();
      return MemoryFileSystem::OpenForReading(path, err, limited);
    }
  } fs;
  // The host points at this file system, which has none of what SetUp put in fs_: each file the
  // run needs is added again below. The messages still go to ui_, where Messages() finds them.
  Host host{fs, clock_, ui_, program_};
  fs.AddFile("C:\\prog\\meta_r.txt", "script();");
  fs.AddFile("C:\\prog\\quorvo.INI",
             "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n");
  fs.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  fs.AddFile("C:\\site\\recent.htm", "previous");
  EXPECT_EQ(StartUnattended(host, state_), kPageFailed);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind(Cp1252Literal("Mémoire insuffisante"), 0), 0u);
  EXPECT_EQ(fs.Content("C:\\site\\recent.htm"), "previous");
  for (const std::string& path : fs.Paths()) EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
}

// The site's cache of titles: a run opens only the pages that changed since
// the last one, and writes the same pages as a run that opens them all. On a
// file system that reads one file at a time, and on one that reads several
// (the cache read while the site is walked, the pages read ahead at once).
class RunCacheTest : public RunTest, public ::testing::WithParamInterface<int> {
 protected:
  // The parameter sets how many files may be read at once. cache_home has to be set before the
  // first run and must agree with the folder in CacheFile(), or the tests would look for the cache
  // elsewhere.
  void SetUp() override {
    RunTest::SetUp();
    fs_.set_concurrent_reads(GetParam());
    program_.cache_home = "C:\\cache";
    fs_.AddFile("C:\\prog\\quorvo.INI",
                "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
    for (const char* name : {"a", "b", "c"}) {
      fs_.AddFile(std::string("C:\\site\\") + name + ".htm", std::string("<title>Page ") + name + "</title>",
                  {2024, 3, 5});
    }
    fs_.set_write_time(clock_.Now());
  }
  // A run; returns its status. `opened` gets the pages it opened, in path
  // order.
  int Run(bool use_cache, std::vector<std::string>* opened = nullptr) {
    // A new state for each run, so only the files and the cache link one run to the next.
    RunState state;
    state.use_cache = use_cache;
    // opened() covers the whole life of the file system. The entries from this position on belong
    // to this run.
    const size_t before = fs_.opened().size();
    const int status = StartUnattended(host_, state);
    if (opened != nullptr) {
      opened->clear();
      for (size_t i = before; i < fs_.opened().size(); ++i) {
        const std::string& path = fs_.opened()[i];
        // Leaves out the settings, the cache and the other files that a run opens.
        if (path.ends_with(".htm")) opened->push_back(path);
      }
      // With several readers the order of opening may vary; sorted, the list can be compared with
      // a fixed one.
      std::sort(opened->begin(), opened->end());
    }
    return status;
  }
  // A copy of the three pages as they are now. The next run replaces the files, so a test that
  // compares two runs keeps this copy from the first.
  std::map<std::string, std::string> Pages() const {
    std::map<std::string, std::string> pages;
    for (const char* page : {"recent.htm", "all.htm", "search.htm"})
      pages[page] = fs_.Content(std::string("C:\\site\\") + page);
    return pages;
  }
  // The pages of a run that opens every page, the cache left alone.
  std::map<std::string, std::string> PagesWithoutCache() {
    const std::string cache = CacheFile();
    const std::string kept = fs_.Content(cache);
    EXPECT_EQ(Run(false), kRunCompleted);
    EXPECT_EQ(fs_.Content(cache), kept);
    return Pages();
  }
  // Builds the name from the cache folder and the base folder. The base is given as in the
  // settings, with its final backslash.
  std::string CacheFile() const { return CacheFilePath("C:\\cache\\quorvo", "C:\\site\\"); }
  std::vector<std::string> Warnings() const { return ui_.Texts(RecordingWindowSystem::Event::kWarning); }
};

// A first run reads all three pages and fills the cache; a second, with nothing changed, opens
// none. After that only a page whose file changed or that is new may be opened, and the result
// must equal that of a run without the cache.
TEST_P(RunCacheTest, ALaterRunOpensOnlyThePagesThatChanged) {
  std::vector<std::string> opened;
  ASSERT_EQ(Run(true, &opened), kRunCompleted);
  EXPECT_EQ(opened, (std::vector<std::string>{"C:\\site\\a.htm", "C:\\site\\b.htm", "C:\\site\\c.htm"}));
  ASSERT_TRUE(fs_.Exists(CacheFile()));
  ASSERT_EQ(Run(true, &opened), kRunCompleted);
  EXPECT_EQ(opened, std::vector<std::string>{});
  // b changes, at the same size and with the same date: its change time tells.
  fs_.AddFile("C:\\site\\b.htm", "<title>Page B</title>", {2024, 3, 5});
  // d is new; c is gone.
  fs_.AddFile("C:\\site\\d.htm", "<title>Page d</title>", {2024, 3, 5});
  std::string err;
  ASSERT_TRUE(fs_.RemoveFile("C:\\site\\c.htm", &err));
  ASSERT_EQ(Run(true, &opened), kRunCompleted);
  EXPECT_EQ(opened, (std::vector<std::string>{"C:\\site\\b.htm", "C:\\site\\d.htm"}));
  // Kept before PagesWithoutCache, which runs again and replaces the three pages.
  const auto cached = Pages();
  EXPECT_NE(cached.at("all.htm").find("Page B"), std::string::npos);
  EXPECT_EQ(cached, PagesWithoutCache());
  EXPECT_EQ(fs_.Content(CacheFile()).find("c.htm"), std::string::npos);  // a page gone leaves the cache
  // With the first page gone, the others are found further on in the cache.
  ASSERT_TRUE(fs_.RemoveFile("C:\\site\\a.htm", &err));
  ASSERT_EQ(Run(true, &opened), kRunCompleted);
  EXPECT_EQ(opened, std::vector<std::string>{});
  EXPECT_EQ(Pages(), PagesWithoutCache());
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_P(RunCacheTest, APageChangedWithinAClockTickOfTheWalkIsReadAgainOnceThenTrusted) {
  // b may change again unseen, keeping its date: dated the second the pages
  // are written, or a second before the walk of a run that takes 20 s (the
  // pages are dated 20 s after the walk began). The clock stands still: b
  // stays within the tick of every walk.
  const DateTime now = clock_.Now();
  // The dates in the table below are written out around this time. If the fixture's clock were
  // changed, the test would stop here instead of checking ages that no longer mean anything.
  ASSERT_EQ(now, (DateTime{2024, 3, 6, 15, 30, 0}));
  const struct {
    const char* name;
    DateTime b_date;
    DateTime written;
    int64_t step_ns;
  } cases[] = {
      {"a short run", now, now, 0},
      {"a long run", {2024, 3, 6, 15, 29, 59}, {2024, 3, 6, 15, 30, 20}, 20'000'000'000},
  };
  const std::vector<std::string> b_alone = {"C:\\site\\b.htm"};
  for (const auto& c : cases) {
    // Puts the first title back as well, since the case before it ended with "Page B".
    fs_.AddFile("C:\\site\\b.htm", "<title>Page b</title>", c.b_date);
    fs_.set_write_time(c.written);
    clock_.set_steady_step(c.step_ns);
    // This run reads b and caches it, but with a date so close to the walk that a later change
    // might not show. The second run reads it again, and the third finds nothing left to doubt.
    ASSERT_EQ(Run(true), kRunCompleted) << c.name;
    std::vector<std::string> opened;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(opened, b_alone) << c.name;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(opened, std::vector<std::string>{}) << c.name;
    // Changed again, within the tick: read again once more, what it then
    // says published.
    fs_.AddFile("C:\\site\\b.htm", "<title>Page B</title>", c.b_date);
    // Opened because the file changed. The doubt starts afresh with this reading, so the next run
    // opens b once more and the one after it does not.
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(opened, b_alone) << c.name;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(opened, b_alone) << c.name;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(opened, std::vector<std::string>{}) << c.name;
    EXPECT_NE(Pages().at("all.htm").find("Page B"), std::string::npos) << c.name;
    EXPECT_EQ(Pages(), PagesWithoutCache()) << c.name;
  }
}

TEST_P(RunCacheTest, ACacheThatIsNotWholeAndRightIsNotUsedAndIsRebuilt) {
  ASSERT_EQ(Run(true), kRunCompleted);
  const std::string good = fs_.Content(CacheFile());
  // The first title in the file. The cases below cut or alter the text around it, leaving the rest
  // as it was.
  const size_t title = good.find("Page a");
  // Start of the check line that closes the file. Cut off here, the cache still has each of its
  // page lines, yet it must be refused.
  const size_t end = good.rfind("END");
  // Goes back from the end of the first line to its last tab; the count is the field after it.
  const size_t count = good.rfind('\t', good.find("\r\n")) + 1;  // of the site's pages, in the header
  // clang-format off
  const struct { const char* name; std::string content; bool warned; } cases[] = {
      {"truncated", good.substr(0, end), true},
      {"cut in a line", good.substr(0, title + 3), true},
      {"a title changed", good.substr(0, title) + "Page z" + good.substr(title + 6), true},
      {"a malformed escape", good.substr(0, title) + "\\q" + good.substr(title + 2), true},
      {"not a cache", "hello\r\n", true},
      {"a header without the site's count", good.substr(0, count) + "x" + good.substr(good.find("\r\n")), true},
      {"an older format", std::string(good).replace(good.find("\t7\t"), 3, "\t6\t"), false},
      {"another version", std::string(good).replace(good.find("1.0.0"), 5, "0.9.0"), false},
      {"another site", std::string(good).replace(good.find("C:\\\\site"), 9, "C:\\\\other"), false},
  };
  // clang-format on
  for (const auto& c : cases) {
    fs_.AddFile(CacheFile(), c.content);
    // A new recorder for each case, so the warnings counted below are those of this run.
    ui_ = RecordingWindowSystem();
    std::vector<std::string> opened;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(opened.size(), 3u) << c.name;
    EXPECT_EQ(Pages().at("all.htm").find("Page z"), std::string::npos) << c.name;
    // The three cases at the end of the table are ordinary reasons to start over: a file in
    // another format, from another version or about another site. They pass without a warning; a
    // damaged file is told.
    EXPECT_EQ(Warnings().size(), c.warned ? 1u : 0u) << c.name;
    if (c.warned && !Warnings().empty()) {
      EXPECT_EQ(Warnings()[0].rfind(Cp1252Literal("Cache des titres inutilisable ("), 0), 0u) << Warnings()[0];
    }
    // Equal to the first cache byte for byte: nothing of the bad file is carried into the new one.
    EXPECT_EQ(fs_.Content(CacheFile()), good) << c.name;  // rebuilt
  }
}

// A cache whose page lines were rewritten, its check line made right again:
// texts no page could give make the whole file unusable.
TEST_P(RunCacheTest, TextsNoPageGivesRefuseTheWholeCache) {
  ASSERT_EQ(Run(true), kRunCompleted);
  const std::string good = fs_.Content(CacheFile());
  // The lines of the pages a, b and c, between the header and the check line.
  const size_t first = good.find("\r\n") + 2;
  const size_t end = good.rfind("END");
  // The last line end is left out of the text cut up (the 2 taken off), otherwise Split would add
  // an empty fourth piece.
  std::vector<std::string> lines = Split(good.substr(first, end - first - 2), "\r\n");
  ASSERT_EQ(lines.size(), 3u);
  // Gives the cache back with one page line changed: its first two fields kept, title and keywords
  // replaced, the header as it was and the check line computed anew. The check therefore passes,
  // and only the texts themselves can make the file fail.
  const auto with = [&](size_t line, const std::string& title, const std::string& keywords) {
    std::vector<std::string> changed = lines;
    std::vector<std::string> fields = Split(changed[line], "\t");
    changed[line] = fields[0] + "\t" + fields[1] + "\t" + title + "\t" + keywords;
    std::string content = good.substr(0, first);
    uint64_t sum = kFnvStart;
    for (const std::string& l : changed) {
      content += l + "\r\n";
      // Each line's hash starts from that of the lines before it, so the sum depends on their
      // content and order. The line ends are not part of it.
      sum = WordHash(l, sum);
    }
    // Sixteen hexadecimal digits and the closing NUL.
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(sum));
    return content + "END\t3\t" + check + "\r\n";
  };
  // clang-format off
  const struct { const char* name; std::string content; const char* why; } cases[] = {
      {"markup in a title", with(1, "<script>alert(1)</script>" + std::string(10000, 'x'), ""),
       "ligne 3 : titre ou mots cl\xe9s qu'aucune page ne donne"},
      {"a line break in keywords", with(2, "Page c", "un\\nrecord"), "ligne 4 : titre"},
      {"a title too long", with(0, std::string(kPageTextChars + 1, 'x'), ""), "ligne 2 : titre"},
      {"keywords too long", with(0, "Page a", std::string(kPageTextChars + 1, 'x')), "ligne 2 : titre"},
      {"a '>' in keywords", with(0, "Page a", "a>b"), "ligne 2 : titre"},
      {"a mark a page never gives", with(0, "a\x81" "00FFFE", ""), "ligne 2 : titre"},
      {"a lone mark byte", with(0, "Page a", "a\x81"), "ligne 2 : titre"},
      {"a line longer than any page gives", with(2, std::string(17 * 1024 * 1024, 'x'), ""), "ligne 4 trop longue"},
  };
  // clang-format on
  EXPECT_EQ(with(0, "Page a", ""), good);  // the lines rewritten as they were
  for (const auto& c : cases) {
    fs_.AddFile(CacheFile(), c.content);
    ui_ = RecordingWindowSystem();
    std::vector<std::string> opened;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(opened.size(), 3u) << c.name;  // not even the untouched lines are used
    ASSERT_EQ(Warnings().size(), 1u) << c.name;
    // Only the start of the reason is compared, line number included; the path after it is left
    // out.
    EXPECT_NE(Warnings()[0].find(std::string("Cache des titres inutilisable (") + c.why), std::string::npos)
        << c.name << ": " << Warnings()[0];
    EXPECT_EQ(fs_.Content(CacheFile()), good) << c.name;  // rebuilt
    const auto pages = Pages();
    EXPECT_EQ(pages, PagesWithoutCache()) << c.name;
  }
}

// A cache too large for the memory there is costs a warning, never the run.
TEST_P(RunCacheTest, ACacheThatDoesNotFitInMemoryIsOnlyWarnedOf) {
  ASSERT_EQ(Run(true), kRunCompleted);
  class Exhausting : public LineReader {
   public:
    // Takes over the real reader and passes each call on to it, so apart from the failure the run
    // sees the cache as it is.
    explicit Exhausting(std::unique_ptr<LineReader> reader) : reader_(std::move(reader)) {}
    bool ReadLine(std::string* line) override {
      // The header and one page line come through, then memory runs out: the run has already taken
      // in part of the cache when it has to give it up. Rewind does not reset the count, so the
      // failure comes only once.
      if (++lines_ == 3) throw std::bad_alloc();
      return reader_->ReadLine(line);
    }
    bool failed() const override { return reader_->failed(); }
    bool limited() const override { return reader_->limited(); }
    void Rewind() override { reader_->Rewind(); }
    void LimitTo(uint64_t bytes) override { reader_->LimitTo(bytes); }
    void LimitLinesTo(size_t bytes) override { reader_->LimitLinesTo(bytes); }

   private:
    std::unique_ptr<LineReader> reader_;
    int lines_ = 0;
  };
  class CacheOutOfMemory : public MemoryFileSystem {
   public:
    using MemoryFileSystem::OpenForReading;
    std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override {
      std::unique_ptr<LineReader> reader = MemoryFileSystem::OpenForReading(path, err, limited);
      // A null reader goes back as it is, since the wrapper calls its reader without a test. Files
      // other than the cache are read normally.
      if (!reader || !path.ends_with(".cache")) return reader;
      return std::make_unique<Exhausting>(std::move(reader));
    }
  } fs;
  // Copies the files of the first run, its cache included, into this file system. The cast picks
  // the assignment of the base class, as the derived one takes only its own type.
  static_cast<MemoryFileSystem&>(fs) = fs_;
  Host host{fs, clock_, ui_, program_};
  RunState state;
  // The list of opened files was copied too, so this run's entries begin here. Run() cannot be
  // used for this, as it works on host_ and fs_.
  const size_t before = fs.opened().size();
  EXPECT_EQ(StartUnattended(host, state), kRunCompleted);
  EXPECT_EQ(std::count_if(fs.opened().begin() + static_cast<std::ptrdiff_t>(before), fs.opened().end(),
                          [](const std::string& path) { return path.ends_with(".htm"); }),
            3);  // every page read again
  EXPECT_EQ(Warnings(), std::vector<std::string>{Cp1252Literal("Cache des titres inutilisable (mémoire insuffisante "
                                                               "pour le lire), toutes les pages sont relues : ") +
                                                 ShownPath(CacheFile())});
}

// The count in the header may serve to reserve room, but the rows come from the walk. A wrong
// count must neither lose pages nor make the cache unusable, and the next cache states the right
// one.
TEST_P(RunCacheTest, TheSitesCountInTheHeaderIsOnlyAHint) {
  ASSERT_EQ(Run(true), kRunCompleted);
  ASSERT_EQ(Run(true), kRunCompleted);  // the three pages are in the site now
  const std::string good = fs_.Content(CacheFile());
  const size_t line_end = good.find("\r\n");
  const size_t count = good.rfind('\t', line_end) + 1;
  const auto pages = Pages();
  // Room for none, for fewer rows than the walk finds, for more than can be had.
  for (const char* stated : {"0", "1", "999999999999999999"}) {
    fs_.AddFile(CacheFile(), good.substr(0, count) + stated + good.substr(line_end));
    std::vector<std::string> opened;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << stated;
    EXPECT_EQ(opened, std::vector<std::string>{}) << stated;
    EXPECT_EQ(Pages(), pages) << stated;
    EXPECT_EQ(fs_.Content(CacheFile()), good) << stated;
  }
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_P(RunCacheTest, AnUnwritableCacheFolderWarnsAndTheRunSucceeds) {
  // First the folder cannot be made, then it exists but no file can be made in it. Either way the
  // three pages are written and the run counts as completed.
  for (const bool folder_exists : {false, true}) {
    ui_ = RecordingWindowSystem();
    if (folder_exists) fs_.AddDirectory("C:\\cache\\quorvo");
    fs_.FailOn(MemoryFileSystem::Op::kCreate, "C:\\cache\\quorvo");
    std::vector<std::string> opened;
    EXPECT_EQ(Run(true, &opened), kRunCompleted) << folder_exists;
    // Three in the second round as well: the first one left no cache to start from.
    EXPECT_EQ(opened.size(), 3u) << folder_exists;
    ASSERT_EQ(Warnings().size(), 1u) << folder_exists;
    EXPECT_EQ(Warnings()[0].rfind(Cp1252Literal("Cache des titres non enregistré"), 0), 0u) << Warnings()[0];
    EXPECT_NE(Pages().at("all.htm").find("Page a"), std::string::npos);
    EXPECT_FALSE(fs_.Exists(CacheFile()));
  }
}

TEST_P(RunCacheTest, TheCachesOwnLeftoversGoWhenItIsWritten) {
  ASSERT_EQ(Run(true), kRunCompleted);
  // The file name without its folder. Temporary names are built from it: a dot, this name, a dot,
  // six characters and ".tmp".
  const std::string name = CacheFile().substr(CacheFile().rfind('\\') + 1);
  const std::string folder = "C:\\cache\\quorvo\\";
  // A run killed while it wrote the cache left its new file.
  fs_.AddFile(folder + "." + name + ".Ab3xY9.tmp", "QUORVO-CACHE half");
  // Not this site's cache's, or not of that form: kept.
  const std::vector<std::string> kept = {folder + ".other-0123456789abcdef.cache.Ab3xY9.tmp",
                                         folder + "." + name + ".Ab3xY.tmp", folder + "notes.txt"};
  // One belongs to another site's cache, one has five characters where six are expected, and one
  // is no temporary file at all. A looser match would delete them.
  for (const std::string& path : kept) fs_.AddFile(path, "kept");
  ASSERT_EQ(Run(true), kRunCompleted);
  EXPECT_FALSE(fs_.Exists(folder + "." + name + ".Ab3xY9.tmp"));
  for (const std::string& path : kept) EXPECT_TRUE(fs_.Exists(path)) << path;
  EXPECT_TRUE(fs_.Exists(CacheFile()));
}

// Titles in the cache go into the published pages, so a cache that another user may write is left
// alone entirely: the pages are read instead, and the file is not replaced.
TEST_P(RunCacheTest, ACacheOthersMayWriteIsNeitherReadNorWritten) {
  ASSERT_EQ(Run(true), kRunCompleted);
  EXPECT_TRUE(fs_.OwnerOnly("C:\\cache\\quorvo"));
  EXPECT_TRUE(fs_.OwnerOnly(CacheFile()));
  // Titles someone else put in the cache.
  std::string planted = fs_.Content(CacheFile());
  planted.replace(planted.find("Page a"), 6, "Page z");
  fs_.AddFile(CacheFile(), planted);
  // Write access to the folder is enough to put another file in place, so the folder and the file
  // are each tried alone.
  for (const std::string& shared : {std::string("C:\\cache\\quorvo"), CacheFile()}) {
    // The shared mark is set on a copy, which then trades contents with fs_. The host keeps
    // working on fs_, and the second swap brings the unshared files back for the next round.
    MemoryFileSystem fs = fs_;
    fs.Share(shared);
    std::swap(fs, fs_);
    ui_ = RecordingWindowSystem();
    std::vector<std::string> opened;
    EXPECT_EQ(Run(true, &opened), kRunCompleted) << shared;
    EXPECT_EQ(opened.size(), 3u) << shared;
    EXPECT_EQ(Pages().at("all.htm").find("Page z"), std::string::npos) << shared;
    EXPECT_EQ(fs_.Content(CacheFile()), planted) << shared;  // not written either
    EXPECT_EQ(Warnings(), std::vector<std::string>{Cp1252Literal("Cache des titres ignoré, ni lu ni écrit (") + shared +
                                                   ": another user may write it) ; toutes les pages sont relues"})
        << shared;
    std::swap(fs, fs_);
  }
}

// With use_cache off the cache is neither read nor brought up to date: all three pages are opened
// though two are unchanged, and the file keeps its old line for a.htm.
TEST_P(RunCacheTest, WithoutTheCacheEveryPageIsOpenedAndTheCacheIsLeftAlone) {
  ASSERT_EQ(Run(true), kRunCompleted);
  fs_.AddFile("C:\\site\\a.htm", "<title>Page A</title>", {2024, 3, 5});
  const std::string kept = fs_.Content(CacheFile());
  std::vector<std::string> opened;
  ASSERT_EQ(Run(false, &opened), kRunCompleted);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(fs_.Content(CacheFile()), kept);
}

// The same tests with 1 and with 8 concurrent reads; the names given here show which of the two a
// failing test ran with.
INSTANTIATE_TEST_SUITE_P(Readers, RunCacheTest, ::testing::Values(1, 8), [](const auto& info) {
  return info.param == 1 ? std::string("OneAtATime") : std::string("SeveralAtOnce");
});

// With the text index, what it keeps of each page is in the cache too: a
// later run opens only the page that changed, and writes the index that a
// run reading every page writes.
class RunTextCacheTest : public RunCacheTest {
 protected:
  // Takes the inherited site and replaces its settings, to turn the index on, and its three pages,
  // to give them a text. Titles and dates stay the same.
  void SetUp() override {
    RunCacheTest::SetUp();
    fs_.AddFile("C:\\prog\\quorvo.INI",
                "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n"
                "\r\n\r\n\r\n\r\n\r\n\r\n\r\nTEXTE=1\r\n");
    // The bytes are Windows-1252. The second text is cut in two after \xe9 because the "e" that
    // follows is a hexadecimal digit and would be read as part of the escape.
    const char* bodies[] = {"Tarte aux pommes", "Cr\xe8me br\xfbl\xe9" "e", "Soupe de l\xe9gumes"};
    for (int i = 0; i < 3; ++i) {
      const std::string name(1, static_cast<char>('a' + i));
      fs_.AddFile("C:\\site\\" + name + ".htm",
                  "<title>Page " + name + "</title><body><p>" + bodies[i] + " pour " + name + "</p></body>",
                  {2024, 3, 5});
    }
    // An old .html page: in the index only, its title never read.
    fs_.AddFile("C:\\site\\vieux.html", "<title>Vieux</title><body>Pot-au-feu d'antan</body>", {2019, 1, 2});
  }
  // The index's files, by name less the generation, index.js's generation
  // left out.
  std::map<std::string, std::string> Index() {
    std::vector<DirEntry> entries;
    std::vector<std::string> warnings;
    std::string err;
    EXPECT_TRUE(fs_.ListDirectory("C:\\site\\search-texte", &entries, &warnings, &err)) << err;
    std::map<std::string, std::string> files;
    for (const DirEntry& e : entries) {
      std::string content = fs_.Content("C:\\site\\search-texte\\" + e.name);
      const size_t g = content.find("\"g\":");
      // Takes out the value between "g": (four characters) and the next comma. It names the
      // generation, which changes from one run to the next and would make equal indexes differ.
      if (g != std::string::npos) content.erase(g + 4, content.find(',', g) - g - 4);
      // The part of the name up to the first dash is the generation: "12-w-fo.js" would be kept as
      // "w-fo.js". Without a dash find gives npos, to which adding 1 makes 0, so the whole name is
      // kept.
      files[e.name.substr(e.name.find('-') + 1)] = content;
    }
    return files;
  }
  // A run; `opened` gets the pages it opened (.htm and .html), each once.
  int Run(bool use_cache, std::vector<std::string>* opened = nullptr) {
    const size_t before = fs_.opened().size();
    const int status = RunCacheTest::Run(use_cache);
    if (opened != nullptr) {
      opened->clear();
      for (size_t i = before; i < fs_.opened().size(); ++i) {
        const std::string& path = fs_.opened()[i];
        if (path.ends_with(".htm") || path.ends_with(".html")) opened->push_back(path);
      }
      std::sort(opened->begin(), opened->end());
      // A page may be opened more than once in a run. unique drops only neighbours that are equal,
      // so the list has to be sorted first.
      opened->erase(std::unique(opened->begin(), opened->end()), opened->end());
    }
    return status;
  }
  std::vector<std::string> Opened(const std::vector<std::string>& opened) const { return opened; }
};

TEST_P(RunTextCacheTest, ALaterRunOpensOnlyThePageThatChanged) {
  std::vector<std::string> opened;
  ASSERT_EQ(Run(true, &opened), kRunCompleted);
  EXPECT_EQ(Opened(opened), (std::vector<std::string>{"C:\\site\\a.htm", "C:\\site\\b.htm", "C:\\site\\c.htm",
                                                      "C:\\site\\vieux.html"}));
  ASSERT_EQ(Run(true, &opened), kRunCompleted);
  EXPECT_EQ(opened, std::vector<std::string>{});
  // b changes at the same size and date.
  fs_.AddFile("C:\\site\\b.htm", "<title>Page b</title><body><p>Cr\xe8me fouett\xe9" "e pour b</p></body>",
              {2024, 3, 5});
  ASSERT_EQ(Run(true, &opened), kRunCompleted);
  EXPECT_EQ(Opened(opened), std::vector<std::string>{"C:\\site\\b.htm"});
  // A copy taken before the last run of the test, which reads every page and writes the index
  // again.
  const auto index = Index();
  // Words are spread over files by their first two letters and stored without accents, so
  // "fouettée" is found as "fouettee" under "fo".
  EXPECT_NE(index.at("w-fo.js").find("\"fouettee\""), std::string::npos);
  // "brulee" was the only word beginning with "br", so the file for those letters goes with it.
  EXPECT_EQ(index.count("w-br.js"), 0u);  // b's old word, gone
  EXPECT_NE(index.at("w-an.js").find("\"antan\""), std::string::npos);  // from the cache
  EXPECT_NE(index.at("d-0.js").find("Pot-au-feu d'antan"), std::string::npos);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  // A run that takes nothing from the cache must arrive at the same index as the one built mostly
  // from it.
  ASSERT_EQ(Run(false), kRunCompleted);
  EXPECT_EQ(Index(), index);
}

// On a site of today, a frame part's text is indexed under the page that
// shows it: a visitor finding the menu's words lands on the frameset, the
// same from the cache as when read.
TEST_P(RunTextCacheTest, AFramePartsTextLeadsToThePageShowingIt) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n"
              "TEXTE=1\r\nACTUEL=1\r\n");
  // The frameset shows two parts. menu.htm is reached only through it and lends it its text; a.htm
  // is also shown here but keeps an entry of its own.
  fs_.AddFile("C:\\site\\club.htm",
              "<title>Le club</title><FRAMESET><FRAME SRC=\"menu.htm\"><FRAME SRC=\"a.htm\"></FRAMESET>",
              {2024, 3, 5});
  fs_.AddFile("C:\\site\\menu.htm", "<title>Menu</title><body>Horaires et tarifs</body>", {2024, 3, 5});
  // This link is what makes a.htm a page of its own and not merely a part of the frameset.
  fs_.AddFile("C:\\site\\b.htm", "<title>Page b</title><body><A HREF=\"a.htm\">a</A></body>", {2024, 3, 5});
  // The first run fills the cache, the second builds the index from it, and the third reads every
  // page without it. All three must agree.
  for (const bool cached : {true, true, false}) {
    ASSERT_EQ(Run(cached), kRunCompleted);
    const std::string shard = Index().at("d-0.js");
    EXPECT_NE(shard.find("[\"club.htm\",\"Le club\",\"Horaires et tarifs\"]"), std::string::npos) << shard;
    EXPECT_EQ(shard.find("menu.htm"), std::string::npos) << shard;
    EXPECT_EQ(shard.find("Menu"), std::string::npos) << shard;
    // a.htm, linked from b.htm, is a page of its own.
    EXPECT_NE(shard.find("[\"a.htm\",\"Page a\""), std::string::npos) << shard;
    // The words are spread over several files, so these are joined and searched as one. The
    // singular "horaire" is looked for, although the page says "Horaires": the index keeps that
    // form.
    std::string words;
    for (const auto& [name, content] : Index()) {
      if (name.starts_with("w-")) words += content;
    }
    EXPECT_NE(words.find("\"horaire\""), std::string::npos) << words;
  }
}

// What the cache holds for the index is checked as its titles are: a line
// no run writes makes the whole cache suspect, every page read again.
TEST_P(RunTextCacheTest, AnIndexTextNoPageGivesMakesTheCacheUnusable) {
  ASSERT_EQ(Run(true), kRunCompleted);
  const std::string good = fs_.Content(CacheFile());
  const auto index = Index();
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  // Each change is small and leaves the shape of the line as it was: one more blank in a text,
  // markup in front of a word, a count of 0 for a word that is listed.
  const Case cases[] = {
      {"two blanks", "Tarte aux", "Tarte  aux"},
      {"a word with markup", "\tpage:3", "\t</script><page:3"},
      {"a count of nought", "page:3", "page:0"},
  };
  for (const Case& c : cases) {
    std::string planted = good;
    const size_t at = planted.find(c.from);
    // Stops if the text to alter is not in the cache; replacing at npos would throw and hide which
    // case failed.
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << good;
    planted.replace(at, std::strlen(c.from), c.to);
    fs_.AddFile(CacheFile(), planted);
    ui_ = RecordingWindowSystem();
    std::vector<std::string> opened;
    ASSERT_EQ(Run(true, &opened), kRunCompleted) << c.name;
    EXPECT_EQ(Opened(opened), (std::vector<std::string>{"C:\\site\\a.htm", "C:\\site\\b.htm", "C:\\site\\c.htm",
                                                        "C:\\site\\vieux.html"}))
        << c.name;
    ASSERT_EQ(Warnings().size(), 1u) << c.name;
    // The check line was not made right either, yet the warning speaks of the text: each line is
    // judged as it is read, before the check at the end of the file.
    EXPECT_NE(Warnings()[0].find(Cp1252Literal("texte pour l'index qu'aucune page ne donne")), std::string::npos)
        << Warnings()[0];
    EXPECT_EQ(Index(), index) << c.name;
  }
}

// Tests with parameters are instantiated suite by suite, so the one for RunCacheTest does not
// cover this derived suite.
INSTANTIATE_TEST_SUITE_P(Readers, RunTextCacheTest, ::testing::Values(1, 8), [](const auto& info) {
  return info.param == 1 ? std::string("OneAtATime") : std::string("SeveralAtOnce");
});

}  // namespace
}  // namespace quorvo
