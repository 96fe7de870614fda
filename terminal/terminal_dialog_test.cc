/*
 * Feeds the terminal dialog scripted lines and checks its result, what it writes and the settings
 * file left in the in-memory file system. A script gives a field's number, then its new value on
 * the next line; a tick box takes no value, "?" and a number asks for help, and "a", "o" and "q"
 * apply, accept and leave. Output gathers in one stream per test, so tests that run the dialog
 * repeatedly clear it or search the sum.
 */
#include "terminal/terminal_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

class TerminalDialogTest : public SettingsTest {
 protected:
  // The input is new for each call, while dialog_ and out_ outlive it: a second Run meets the same
  // dialog object and adds to the earlier output.
  TerminalDialogResult Run(const std::string& input, int width = 80) {
    std::istringstream in(input);
    StreamLineInput lines(in, out_);
    return RunTerminalDialog(dialog_, "quorvo v1.0.0", lines, out_, width);
  }

  std::ostringstream out_;
};

TEST_F(TerminalDialogTest, OkSavesWhatTheWindowWouldSave) {
  // The closing slash of the folder is saved as a backslash, and é, typed as the UTF-8 bytes C3
  // A9, as the single Windows-1252 byte E9.
  EXPECT_EQ(Run("1\n/srv/site/\n2\nnouveautés.htm\n7\no\n"), TerminalDialogResult::kRun);
  EXPECT_NE(Ini().find("REPERTOIRE=/srv/site\\\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("NEWS=nouveaut\xE9s.htm\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("FRAME=1\r\n"), std::string::npos);
  EXPECT_NE(Ini().find("ACTIF=0\r\n"), std::string::npos);
  EXPECT_NE(out_.str().find("Nouveautés : recent.htm"), std::string::npos);
}

// The output with its line breaks made blanks: a message wrapped at the
// terminal's width reads as one line.
std::string Joined(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

TEST_F(TerminalDialogTest, RefusalsApplyAndLeaving) {
  // The first 11 is refused as inactive and takes no value, so 10 is read as a command, and 11 can
  // then be edited. Further on, "a" saves /nowhere although "o" refuses it.
  EXPECT_EQ(Run("11\n10\n11\n<vide>\no\na\n1\n/nowhere\n10\na\na\no\nq\n"), TerminalDialogResult::kQuit);
  // Every line within the terminal's width: the messages wrapped between words.
  std::istringstream lines(out_.str());
  for (std::string line; std::getline(lines, line);) {
    size_t characters = 0;
    // Continuation bytes have the top bits 10 and are skipped, so é (C3 A9) counts as one
    // character, not two.
    for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(characters, 80u) << line;
  }
  const std::string out = Joined(out_.str());
  EXPECT_NE(out.find("Ce champ est inactif"), std::string::npos);
  EXPECT_NE(out.find("Quorvo : Vous devez donner un nom de répertoire "), std::string::npos);
  EXPECT_NE(out.find("Quorvo : Vous devez donner un nom de répertoire ! (champ 11)"), std::string::npos);
  EXPECT_NE(out.find("Enregistré."), std::string::npos);
  EXPECT_NE(out.find("q pour Fermer"), std::string::npos);
  EXPECT_NE(out.find("n'est pas juste; veuillez le corriger... (champ 1)"), std::string::npos);
  EXPECT_NE(Ini().find("REPERTOIRE=/nowhere\\\r\n"), std::string::npos);  // saved by Appliquer
}

// The options, in the list under their window's title, checked by "OK" as the
// window's are, the fault's field named.
TEST_F(TerminalDialogTest, TheOptionsAreFieldsOfTheirOwn) {
  // The first "o" is refused because a feed is named while field 12, the site's address, is empty;
  // the second passes once it is filled.
  EXPECT_EQ(Run("?14\n14\nnouveautes.xml\no\n12\nhttps://www.exemple.fr\n13\no\n"), TerminalDialogResult::kRun);
  const std::string out = out_.str();
  EXPECT_NE(out.find("\nOptions\n 12  Adresse publique du site : \n 13  [x] Pages lisibles sur les téléphones\n"
                     " 14  Flux des nouveautés : \n 15  Plan du site : \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("nouveautes.xml. Vide : pas de flux."), std::string::npos) << out;  // its help
  // This output is searched unjoined, so the expected text holds the line break that wrapping puts
  // before "(champ 12)".
  EXPECT_NE(out.find("donnez l'adresse publique du site (par exemple https://www.exemple.fr/).\n(champ 12)"),
            std::string::npos)
      << out;
  EXPECT_TRUE(Ini().ends_with("ADRESSE=https://www.exemple.fr/\r\nFLUX=nouveautes.xml\r\nACTUEL=1\r\nTEXTE=1\r\n")) << Ini();
}

// The numbers of the fields that the output names as at fault: "(champ N)".
std::vector<int> FieldsAtFault(const std::string& out) {
  std::vector<int> fields;
  // "(champ " is seven characters long, so at + 7 is the first digit, and std::stoi stops at the
  // bracket: "(champ 15)" gives 15.
  for (size_t at = out.find("(champ "); at != std::string::npos; at = out.find("(champ ", at + 1)) {
    fields.push_back(std::stoi(out.substr(at + 7)));
  }
  return fields;
}

// Each refusal of "o" names the one field at fault, in the dialog or among
// the options.
TEST_F(TerminalDialogTest, EachFaultNamesItsField) {
  // Field 0 stands for a run that "o" accepts. When fields 2 and 3 get the same name, the later
  // one is at fault. For 14 the name itself is reported, although the case types no address in
  // field 12.
  const struct {
    const char* edits;  // after the base folder
    int field;
  } kCases[] = {
      {"", 0},
      {"2\nrecent.htm\n3\nrecent.htm\n", 3},
      {"4\nrecent.htm\n", 4},
      {"2\na/b.htm\n", 2},
      {"12\nexemple\n", 12},
      {"14\nrecent.htm\n", 14},
      {"12\nhttps://www.exemple.fr\n15\nall.htm\n", 15},
      {"19\ntrois\n", 19},
      {"20\n-1\n", 20},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.edits);
    // Without this, faults named in earlier cases would be counted again.
    out_.str("");
    Run(std::string("1\n/srv/site\n") + c.edits + "o\n");
    EXPECT_EQ(FieldsAtFault(out_.str()), c.field == 0 ? std::vector<int>{} : std::vector<int>{c.field}) << out_.str();
  }
  out_.str("");
  Run("1\n/nowhere\no\n");
  EXPECT_EQ(FieldsAtFault(out_.str()), std::vector<int>{1});
}

TEST_F(TerminalDialogTest, APageNameThatNamesAHandMadePageIsAskedAbout) {
  // Page names are joined to the typed folder with a backslash, so the file must be added under
  // this mixed path to be found.
  fs_.AddFile("/srv/site\\plan.htm", "<title>Plan du site</title>");
  // Enter keeps the page, and the field is named; "o" replaces it.
  EXPECT_EQ(Run("1\n/srv/site\n2\nplan.htm\no\n\no\no\n"), TerminalDialogResult::kRun);
  // The capital N marks the answer an empty line gives. "o" has two roles in the script: its last
  // four lines read as accept, no, accept, yes.
  const std::string question =
      "La page « plan.htm » existe déjà et n'est pas une page de Quorvo : la remplacer à chaque mise à jour ? (o/N) ";
  const std::string out = out_.str();
  const size_t first = out.find(question);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("(champ 2)\n", first), std::string::npos) << out;
  EXPECT_NE(out.find(question, first + question.size()), std::string::npos) << out;
  EXPECT_NE(Ini().find("NEWS=plan.htm\r\n"), std::string::npos);
}

// The feed's and the sitemap's fields (14 and 15) are asked about as the
// pages' are; a yes is kept for the runs.
TEST_F(TerminalDialogTest, AFeedOrSitemapNameThatNamesTheOwnersFileIsAskedAbout) {
  fs_.AddFile("/srv/site\\robots.txt", "User-agent: *");
  fs_.AddFile("/srv/site\\sitemap.xml", "the owner's");
  // The sitemap's question is reached after a yes for robots.txt; the second empty line then
  // refuses the sitemap and gets field 15 named.
  EXPECT_EQ(Run("1\n/srv/site\n12\nhttps://www.exemple.fr\n14\nrobots.txt\n15\nsitemap.xml\no\n\no\no\n\no\no\no\n"),
            TerminalDialogResult::kRun);
  const auto question = [](const char* name) {
    return std::string("Le fichier « ") + name +
           " » existe déjà et n'a pas été écrit par Quorvo : le remplacer à chaque mise à jour ? (o/N) ";
  };
  const std::string out = out_.str();
  const size_t feed = out.find(question("robots.txt"));
  ASSERT_NE(feed, std::string::npos) << out;
  EXPECT_NE(out.find("(champ 14)\n", feed), std::string::npos) << out;
  const size_t sitemap = out.find(question("sitemap.xml"), feed);
  ASSERT_NE(sitemap, std::string::npos) << out;
  EXPECT_NE(out.find("(champ 15)\n", sitemap), std::string::npos) << out;
  EXPECT_NE(Ini().find("REMPLACER=robots.txt|sitemap.xml\r\n"), std::string::npos) << Ini();
}

TEST_F(TerminalDialogTest, ASaveThatFailsIsNeverCalledSaved) {
  Loaded();  // the skeleton file
  // Settings go first to a temporary file beside quorvo.INI, so refusing its creation makes the
  // save fail.
  fs_.FailOn(MemoryFileSystem::Op::kCreate, "/opt/quorvo\\.quorvo.INI.000001.tmp");
  EXPECT_EQ(Run("1\n/srv/site\na\no\nq\n"), TerminalDialogResult::kQuit);
  const std::string out = Joined(out_.str());
  EXPECT_EQ(out.find("Enregistré."), std::string::npos);
  EXPECT_NE(out.find("Quorvo : Je ne peux pas enregistrer les paramètres dans le fichier: " +
                     Utf8FromCp1252(ShownPath("/opt/quorvo\\quorvo.INI"))),
            std::string::npos);
}

TEST_F(TerminalDialogTest, LeavingWithUnsavedEditsAsksFirst) {
  struct Case {
    const char* name;
    const char* input;
    bool asked;
    bool saved;
  } cases[] = {
      {"q without edits", "q\n", false, false},
      {"q, then no, then OK", "2\nneuf.htm\nq\nn\no\n", true, true},
      {"q, then yes", "2\nneuf.htm\nq\no\n", true, false},
      {"the input ends (Ctrl-D)", "2\nneuf.htm\n", true, false},
      {"edits applied, then q", "1\n/srv/site\n2\nneuf.htm\na\nq\n", false, true},
  };
  for (const Case& c : cases) {
    out_.str("");
    std::string err;
    // Removing the file keeps an earlier case's save from passing for this one's; err is ignored,
    // as there may be no file yet.
    fs_.RemoveFile("/opt/quorvo\\quorvo.INI", &err);
    Run(c.input);
    const std::string out = out_.str();
    EXPECT_EQ(out.find("Abandonner les modifications ? (o/N)") != std::string::npos, c.asked) << c.name;
    EXPECT_EQ(Ini().find("NEWS=neuf.htm") != std::string::npos, c.saved) << c.name;
  }
}

// A character Windows-1252 lacks is kept as typed: in a page name (the
// settings file is then UTF-8), as a reference under the titles (HTML). Only
// bytes that are not UTF-8 are refused.
TEST_F(TerminalDialogTest, ACharacterWindows1252LacksIsKeptAsTyped) {
  // Ō is C5 8C in UTF-8, that is 5 × 64 + 12 = 332, hence &#332; in the HTML text. The à stays C3
  // A0 because the page name has made the whole file UTF-8.
  Run("2\n\xC5\x8Csaka.htm\n5\nVoyage \xC3\xA0 \xC5\x8Csaka\na\nq\n");  // Ōsaka
  EXPECT_NE(Ini().find("\r\nNEWS=\xC5\x8Csaka.htm\r\n"), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("\r\nLIBRE=Voyage \xC3\xA0 &#332;saka\r\n"), std::string::npos) << Ini();
  EXPECT_FALSE(HoldsWide(Ini()));
  EXPECT_EQ(Ini().find("?"), std::string::npos);
  Run("2\n\xFF.htm\nq\n");
  EXPECT_NE(out_.str().find("Valeur refusée : le texte tapé n'est pas de l'UTF-8"), std::string::npos) << out_.str();
}

TEST_F(TerminalDialogTest, LongValuesAreCutAndHelpWrapsBetweenWords) {
  // The path has 5 + 100 = 105 characters and cannot fit in 70. The last "o" answers the question
  // that "q" asks about the unsaved edit.
  Run("1\n/srv/" + std::string(100, 'x') + "\n?5\nq\no\n", 70);
  std::istringstream all(out_.str());
  bool cut = false, help = false;
  for (std::string line; std::getline(all, line);) {
    size_t characters = 0;
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    // Tested before the skip below, because the help's first line follows the "> " prompt on the
    // same line: typed input is not echoed into the stream.
    help = help || line.find("> Sous le titre des pages") == 0;
    // A prompt shares its line with what follows: what was typed, or the
    // first line of an answer.
    if (line.find("Nouvelle valeur") != std::string::npos || line.rfind("> ", 0) == 0) continue;
    EXPECT_LE(characters, 70u) << line;
    // "…" takes three bytes, so "xxx…" takes six and must start six bytes before the line's end:
    // the value loses its end, not its middle.
    cut = cut || (line.find("/srv/xxx") != std::string::npos && line.find("xxx…") == line.size() - 6);
  }
  EXPECT_TRUE(cut) << out_.str();
  EXPECT_TRUE(help) << out_.str();
}

TEST(WithoutControlsTest, NoEscapeCodeEndsUpInAValue) {
  // Key codes are dropped whole, not acted on: after "tuot", two left arrows vanish and "e" still
  // lands at the end. ESC [ runs through digits and semicolons to its final letter, ESC O takes
  // one letter more, and a lone ESC goes by itself.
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
