#include "terminal/terminal_dialog.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testing/fixtures.h"

namespace quorvo {
namespace {

class TerminalDialogTest : public SettingsTest {
 protected:
  TerminalDialogResult Run(const std::string& input) {
    std::istringstream in(input);
    StreamLineInput lines(in, out_);
    return RunTerminalDialog(dialog_, "quorvo v1.0.0", lines, out_);
  }

  std::ostringstream out_;
};

TEST_F(TerminalDialogTest, OkSavesWhatTheWindowWouldSave) {
  EXPECT_EQ(Run("1\n/srv/site/\n2\nnouveautés.htm\n7\no\n"), TerminalDialogResult::kRun);
  EXPECT_NE(Ini().find("REPERTOIRE=/srv/site\\\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("NEWS=nouveaut\xE9s.htm\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("FRAME=1\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("ACTIF=0\r\n"), std::string::npos);
  EXPECT_NE(out_.str().find("Nouveautés : recent.htm"), std::string::npos);
}

TEST_F(TerminalDialogTest, RefusalsApplyAndLeaving) {
  EXPECT_EQ(Run("11\n10\n11\n<vide>\no\na\n1\n/nowhere\n10\na\na\no\nq\n"), TerminalDialogResult::kQuit);
  const std::string out = out_.str();
  EXPECT_NE(out.find("Ce champ est inactif"), std::string::npos);
  EXPECT_NE(out.find("Quorvo : Vous devez donner un nom de répertoire\n"), std::string::npos);
  EXPECT_NE(out.find("Quorvo : Vous devez donner un nom de répertoire !\n(champ 11)"), std::string::npos);
  EXPECT_NE(out.find("Enregistré."), std::string::npos);
  EXPECT_NE(out.find("q pour Fermer"), std::string::npos);
  EXPECT_NE(out.find("n'est pas juste; veuillez le corriger...\n(champ 1)"), std::string::npos);
  EXPECT_NE(Ini().find("REPERTOIRE=/nowhere\\\r\n"), std::string::npos);  // saved by Appliquer
}

TEST_F(TerminalDialogTest, ASaveThatFailsIsNeverCalledSaved) {
  Loaded();  // the skeleton file
  fs_.FailOn(MemoryFileSystem::Op::kCreate, "/opt/quorvo\\.quorvo.INI.000001.tmp");
  EXPECT_EQ(Run("1\n/srv/site\na\no\nq\n"), TerminalDialogResult::kQuit);
  const std::string out = out_.str();
  EXPECT_EQ(out.find("Enregistré."), std::string::npos);
  EXPECT_NE(out.find("Quorvo : Je ne peux pas enregistrer les paramètres dans le fichier: /opt/quorvo/quorvo.INI"),
            std::string::npos);
}

TEST(WithoutControlsTest, NoEscapeCodeEndsUpInAValue) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  } cases[] = {{"arrows", "tuot\x1B[D\x1B[De.htm", "tuote.htm"},
               {"keypad form", "a\x1BOHb", "ab"},
               {"parameters", "x\x1B[1;5Cy", "xy"},
               {"lone escape and controls", "a\x1B\x01\tb\x7F", "ab"},
               {"accents kept", "nouveaut\xC3\xA9s.htm", "nouveaut\xC3\xA9s.htm"}};
  for (const Case& c : cases) EXPECT_EQ(WithoutControls(c.in), c.out) << c.name;
}

TEST_F(TerminalDialogTest, HelpOnRequestAndEndOfInput) {
  EXPECT_EQ(Run("?2\n?6\n"), TerminalDialogResult::kQuit);
  EXPECT_NE(out_.str().find("4 derniers jours"), std::string::npos);
  EXPECT_NE(out_.str().find("Pas d'aide pour ce champ."), std::string::npos);
}

}  // namespace
}  // namespace quorvo
