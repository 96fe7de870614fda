#include "app/run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/fixtures.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

TEST(AutoSwitchTest, OnlyTheSwitchAlone) {
  for (const char* yes : {"/A", "/a", "/auto", "/AUTO", "/Auto"}) EXPECT_TRUE(IsAutoSwitch(yes)) << yes;
  for (const char* no : {"/A ", " /a", "-a", "/auto x", "", "/au", "auto"}) {
    EXPECT_FALSE(IsAutoSwitch(no)) << no;
  }
}

class RunTest : public HostTest {
 protected:
  void SetUp() override { fs_.AddFile("C:\\prog\\meta_r.txt", "script();"); }

  RunState state_;
};

TEST_F(RunTest, FirstUseIsRefusedAndTouchesNoSite) {
  fs_.AddFile("C:\\site\\a.htm", "");
  EXPECT_EQ(StartUnattended(host_, state_), kRunRefused);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{" - Indexation en cours", Cp1252Literal(" - Préparation des répertoires")}));
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kMessage),
            (std::vector<std::string>{
                Cp1252Literal("Le paramètre /auto ne peut pas être utilisé à la première utilisation !")}));
  EXPECT_TRUE(fs_.Exists("C:\\prog\\quorvo.INI"));  // the skeleton file
  EXPECT_EQ(fs_.created(), (std::vector<std::string>{"C:\\prog\\.quorvo.INI.tmp"}));
  EXPECT_TRUE(fs_.listed().empty());
}

TEST_F(RunTest, SavedSettingsRunTheWholeChain) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\n"
              "IMAGES=1\r\nFRAME=0\r\nJAVA=1\r\nSOUND=1\r\nPERSO=cgi-bin\r\nLIBRE=\r\nACTIF=0\r\n");
  fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  fs_.AddFile("C:\\site\\index.htm", "", {2024, 3, 5});
  fs_.AddFile("C:\\site\\b.html", "", {2024, 3, 5});
  fs_.AddFile("C:\\site\\all.htm", "old all page", {2024, 3, 5});
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{" - Indexation en cours", Cp1252Literal(" - Préparation des répertoires"),
                                      " - Indexation en cours: Page 1", " - Indexation en cours: Page 2",
                                      " - Indexation en cours: Page 3", Cp1252Literal(" - Indexation terminée")}));
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kStatus).back(), " Fermeture du programme ");
  EXPECT_EQ(state_.total_page_count, 4);  // every page, the old output and index included
  for (const char* page : {"recent.htm", "all.htm", "search.htm"}) {
    std::string content = fs_.Content(std::string("C:\\site\\") + page);
    EXPECT_NE(content.find(Cp1252Literal("nombre total de 4 pages !")), std::string::npos) << page;
    EXPECT_NE(content.find(">1 pages index&#233;es !"), std::string::npos) << page;
  }
  EXPECT_TRUE(ui_.Texts(RecordingWindowSystem::Event::kMessage).empty());
  // One walk, and each page opened once though the three pages list it.
  EXPECT_EQ(fs_.listed(), (std::vector<std::string>{"C:\\site", "C:\\site"}));  // leftovers, then the walk
  EXPECT_EQ(std::count(fs_.opened().begin(), fs_.opened().end(), "C:\\site\\a.htm"), 1);
}

TEST_F(RunTest, APageWrittenByAnEarlierStageIsListedByTheLaterOnes) {
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=nouveau.htm\r\n"
              "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
  fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
  fs_.set_write_time(clock_.Now());
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted);
  EXPECT_EQ(state_.total_page_count, 1);
  const std::string all = fs_.Content("C:\\site\\all.htm");
  EXPECT_NE(all.find("<TD><A HREF=\"nouveau.htm\">nouveau</A></TD>"), std::string::npos);
  EXPECT_NE(all.find("<TD>Nouvelles pages (ou modifi&#233;es)</TD>"), std::string::npos);
  EXPECT_NE(fs_.Content("C:\\site\\search.htm").find("\r\nnouveau.htm~"), std::string::npos);
}

class RunLockTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    fs_.AddFile("C:\\prog\\quorvo.INI",
                "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\n"
                "ALL=all.htm\r\nSEARCH=search.htm\r\n");
    fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
    state_.lock_wait_seconds = 5;
  }
};

TEST_F(RunLockTest, ARunHoldsTheSiteAndLetsItGo) {
  EXPECT_EQ(RunSequence(host_, state_), kRunCompleted);
  EXPECT_FALSE(fs_.Locked("C:\\site"));
  EXPECT_EQ(clock_.slept(), 0);
}

TEST_F(RunLockTest, ASecondRunWaitsThenGivesUpWritingNothing) {
  fs_.HoldLock("C:\\site");
  EXPECT_EQ(RunSequence(host_, state_), kRunRefused);
  EXPECT_GE(clock_.slept(), 5000);
  EXPECT_LT(clock_.slept(), 6000);
  auto status = ui_.Texts(RecordingWindowSystem::Event::kStatus);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status[0], Cp1252Literal("Une autre exécution met à jour ce site ; attente de sa fin (5 s au plus)..."));
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kMessage),
            (std::vector<std::string>{Cp1252Literal("Une autre exécution met encore à jour ce site après 5 s "
                                                    "d'attente ; cette exécution s'arrête sans rien écrire.\r\n"
                                                    "C:/site/")}));
  EXPECT_TRUE(fs_.listed().empty());
  EXPECT_FALSE(fs_.Exists("C:\\site\\recent.htm"));
}

TEST_F(RunLockTest, ASecondRunGoesOnOnceTheFirstEnds) {
  // The other run ends after two seconds of waiting.
  class EndingClock : public FixedClock {
   public:
    EndingClock(MemoryFileSystem& fs) : FixedClock({2024, 3, 6, 15, 30, 0}), fs_(fs) {}
    void Sleep(int milliseconds) override {
      FixedClock::Sleep(milliseconds);
      if (slept() >= 2000) fs_.ReleaseLock("C:\\site");
    }
    MemoryFileSystem& fs_;
  } clock(fs_);
  Host host{fs_, clock, ui_, program_};
  fs_.HoldLock("C:\\site");
  EXPECT_EQ(RunSequence(host, state_), kRunCompleted);
  EXPECT_EQ(clock.slept(), 2000);
  EXPECT_EQ(Captions(),
            (std::vector<std::string>{Cp1252Literal(" - Préparation des répertoires"),
                                      Cp1252Literal(" - En attente d'une autre exécution"),
                                      Cp1252Literal(" - Préparation des répertoires"), " - Indexation en cours: Page 1",
                                      " - Indexation en cours: Page 2", " - Indexation en cours: Page 3",
                                      Cp1252Literal(" - Indexation terminée")}));
  EXPECT_TRUE(fs_.Exists("C:\\site\\search.htm"));
}

TEST_F(RunLockTest, ALockTheFileSystemRefusesIsToldAndGoneWithout) {
  fs_.FailOn(MemoryFileSystem::Op::kLock, "C:\\site");
  EXPECT_EQ(RunSequence(host_, state_), kRunCompleted);
  auto warnings = ui_.Texts(RecordingWindowSystem::Event::kWarning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind(Cp1252Literal("Verrou du site impossible"), 0), 0u);
  EXPECT_TRUE(fs_.Exists("C:\\site\\search.htm"));
}

TEST(LockWaitTest, WholeSecondsOrTheDefault) {
  EXPECT_EQ(LockWaitSeconds(nullptr), 600);
  EXPECT_EQ(LockWaitSeconds("2"), 2);
  EXPECT_EQ(LockWaitSeconds("0"), 0);
  for (const char* bad : {"", "x", "-1", "1.5", "99999999"}) EXPECT_EQ(LockWaitSeconds(bad), 600) << bad;
}

TEST_F(RunTest, ASettingsFileThatCannotBeReadIsNotAFirstUse) {
  fs_.AddFile("C:\\prog\\quorvo.INI", "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\n");
  fs_.FailOn(MemoryFileSystem::Op::kRead, "C:\\prog\\quorvo.INI");
  EXPECT_EQ(StartUnattended(host_, state_), kRunRefused);
  auto messages = ui_.Texts(RecordingWindowSystem::Event::kMessage);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(Cp1252Literal("Je ne peux pas lire le fichier des paramètres.\r\n\r\n"), 0), 0u);
  EXPECT_NE(messages[0].find("quorvo.INI"), std::string::npos);
}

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
  for (const std::string& path : fs_.Paths()) EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
  auto summary = ui_.Texts(RecordingWindowSystem::Event::kSummary);
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0], Cp1252Literal("Résumé (arrêt demandé) :\r\n"
                                      "  C:/site/recent.htm : 1 pages listées\r\n"
                                      "  C:/site/all.htm : non écrite, arrêt demandé ; l'ancienne reste en place\r\n"
                                      "  2 pages comptées en 0 s"));
}

TEST_F(RunTest, MissingBaseDirectoryIsRefusedBeforeAnyPage) {
  fs_.AddFile("C:\\prog\\quorvo.INI", "REPERTOIRE=C:\\gone\\\r\nACTIF=0\r\nNEWS=recent.htm\r\n");
  EXPECT_EQ(StartUnattended(host_, state_), kRunRefused);
  auto messages = ui_.Texts(RecordingWindowSystem::Event::kMessage);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("C:/gone/"), std::string::npos);
}

}  // namespace
}  // namespace quorvo
