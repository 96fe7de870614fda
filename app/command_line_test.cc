/*
 * Checks with GoogleTest how arguments are parsed, when a run counts as unattended, what the log
 * is given and what the help and version texts hold. The larger tests loop over tables of cases
 * and stream something of the row into each expectation, so a failure tells which row it was.
 * Expectations are the EXPECT kind, which lets the rows after a failing one still run. The paths
 * are plain strings: no file has to exist.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace quorvo {
namespace {

TEST(CommandLineTest, OptionsComeOutBeforeTheSwitchTest) {
  // Rows with an error also state settings and rest, which pins what was gathered before the
  // fault: {"/auto", "-x"} still leaves "/auto".
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string settings;
    std::vector<std::string> rest;
    // Rows are filled by position, so the three flags at their end read help, version, error; a
    // field added in between shifts them.
    bool help, version, error;
  } cases[] = {
      {"settings before /auto", {"--settings", "/srv/a.INI", "/auto"}, "/srv/a.INI", {"/auto"}, false, false, false},
      {"settings after /auto", {"/A", "--settings=b.INI"}, "b.INI", {"/A"}, false, false, false},
      {"help", {"--help"}, "", {}, true, false, false},
      {"version and more", {"--version", "x"}, "", {"x"}, false, true, false},
      {"other arguments kept", {"/auto", "x"}, "", {"/auto", "x"}, false, false, false},
      {"settings without a file", {"/auto", "--settings"}, "", {"/auto"}, false, false, true},
      {"empty settings file", {"--settings="}, "", {}, false, false, true},
      {"unknown option", {"/auto", "-x"}, "", {"/auto"}, false, false, true},
      {"unknown long option", {"--verbose"}, "", {}, false, false, true},
      {"short help", {"-h"}, "", {}, true, false, false},
      {"short version", {"-V"}, "", {}, false, true, false},
      {"after --, no option", {"--", "-q", "--help"}, "", {"-q", "--help"}, false, false, false},
      {"options before --", {"--settings=c.INI", "--", "/auto"}, "c.INI", {"/auto"}, false, false, false},
  };
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.settings_file, c.settings) << c.name;
    EXPECT_EQ(line.rest, c.rest) << c.name;
    EXPECT_EQ(line.help, c.help) << c.name;
    EXPECT_EQ(line.version, c.version) << c.name;
    // Only the presence of a message is compared, so its wording can change without touching the
    // table.
    EXPECT_EQ(!line.error.empty(), c.error) << c.name;
  }
}

TEST(AutoSwitchTest, OnlyTheSwitchAlone) {
  for (const char* yes : {"/A", "/a", "/auto", "/AUTO", "/Auto"}) EXPECT_TRUE(IsAutoSwitch(yes)) << yes;
  // The blanks before and after show that nothing is trimmed, and "/au" that no abbreviation is
  // taken.
  for (const char* no : {"/A ", " /a", "-a", "/auto x", "", "/au", "auto"}) {
    EXPECT_FALSE(IsAutoSwitch(no)) << no;
  }
}

// The run is unattended when what the options leave is the switch alone, one
// argument, wherever the options stand.
TEST(AutoSwitchTest, TheParsedLineIsUnattendedWhenTheSwitchIsAllThatIsLeft) {
  // In {"--", "/a"} the marker itself is dropped, leaving the switch alone. In {"--", "-q",
  // "/auto"} the "-q" has become an ordinary argument, so two are left and the run is attended.
  struct Case {
    std::vector<std::string> args;
    bool unattended;
  } cases[] = {
      {{"/auto"}, true},
      {{"-q", "/AUTO"}, true},
      {{"/A", "--settings=b.INI", "--no-cache"}, true},
      {{"--", "/a"}, true},
      {{}, false},
      {{"/auto", "x"}, false},
      {{"x", "/auto"}, false},
      {{"/auto", ""}, false},
      {{"/A "}, false},
      {{"--", "-q", "/auto"}, false},
  };
  for (const Case& c : cases) {
    std::string name;
    // Brackets make empty arguments visible: {"/auto", ""} is named "[/auto][]".
    for (const std::string& arg : c.args) name += "[" + arg + "]";
    EXPECT_EQ(ParseCommandLine(c.args).unattended, c.unattended) << name;
  }
}

// The program's whole argument list: its name first, then what is parsed.
TEST(CommandLineTest, TheProgramsArgumentsBeginWithItsName) {
  const CommandLine line = ParseProgramArguments({"/usr/bin/quorvo", "-q", "/auto"});
  EXPECT_EQ(line.program, "/usr/bin/quorvo");
  // Had the name stayed in the list, rest would hold two arguments and unattended would be false.
  EXPECT_EQ(line.rest, std::vector<std::string>{"/auto"});
  EXPECT_TRUE(line.quiet);
  EXPECT_TRUE(line.unattended);
  // An empty list has no name to take off, so the default one must show.
  const CommandLine none = ParseProgramArguments({});
  EXPECT_EQ(none.program, "quorvo");
  EXPECT_EQ(none.rest, std::vector<std::string>{});
  EXPECT_FALSE(none.unattended);
}

// The run log tells the arguments left, in Windows-1252, the options gone.
TEST(CommandLineTest, TheLogTellsTheArgumentsLeft) {
  // The accented row goes from five bytes to three: each "é" is C3 A9 in UTF-8 and E9 in
  // Windows-1252. The "t" ends the hex escape before it; a letter from a to f there would be read
  // as part of it.
  struct Case {
    std::vector<std::string> args;
    std::string logged;
  } cases[] = {
      {{}, ""},          {{"-q", "/auto"}, "/auto"},           {{"--settings", "s.INI", "x", "y z"}, "x y z"},
      {{"", "b"}, " b"}, {{"\xc3\xa9t\xc3\xa9"}, "\xe9t\xe9"},  // "été" in UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(LoggedArguments(ParseCommandLine(c.args)), c.logged) << c.logged;
}

TEST(CommandLineTest, HelpAndVersion) {
  // The last argument asks for the text without Windows, whatever platform the test runs on.
  const std::string help = HelpText("quorvo", "/home/ana/.config/quorvo/quorvo.INI",
                                    "/home/ana/.local/state/quorvo/quorvo.log", "/home/ana/.local/bin/quorvo", false);
  EXPECT_TRUE(ParseCommandLine({"--check"}).check);
  EXPECT_FALSE(ParseCommandLine({"--", "--check"}).check);
  EXPECT_TRUE(ParseCommandLine({"-q", "/auto"}).quiet);
  EXPECT_TRUE(ParseCommandLine({"/auto", "--quiet"}).quiet);
  EXPECT_TRUE(ParseCommandLine({"--no-cache", "/auto"}).no_cache);
  EXPECT_FALSE(ParseCommandLine({"/auto"}).no_cache);
  // Fragments are searched, not the whole text, so the sentences around them may be reworded. The
  // cron line also proves that program_path reaches the schedule.
  for (const char* part :
       {"Usage : quorvo [-q] [--no-cache] [--settings FICHIER] [/auto]", "/home/ana/.config/quorvo/quorvo.INI",
        "~/.cache/quorvo", "État de sortie", "15 3 * * * /home/ana/.local/bin/quorvo -q /auto", "quorvo.timer",
        "/home/ana/.local/state/quorvo/quorvo.log", "--check", "-h, --help", "-V, --version"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // On Windows: the Task Scheduler, the cache under %LOCALAPPDATA%, no signals.
  const std::string windows =
      HelpText("quorvo", "C:\\Quorvo\\quorvo.INI", "C:\\Users\\ana\\AppData\\Local\\Quorvo\\quorvo.log",
               "C:\\Quorvo\\quorvo.exe", true);
  for (const char* part :
       {"%LOCALAPPDATA%\\Quorvo",
        "schtasks /Create /SC DAILY /ST 03:15 /TN Quorvo /TR \"\\\"C:\\Quorvo\\quorvo.exe\\\" /auto\""}) {
    EXPECT_NE(windows.find(part), std::string::npos) << part;
  }
  // These words belong to the other variant alone. They are matched as substrings, so "cron" would
  // also be found inside a longer word.
  for (const char* part : {"crontab", "cron", "systemd", "terminal", "128+N", "~/.cache"}) {
    EXPECT_EQ(windows.find(part), std::string::npos) << part;
  }
  // Each line of the help is a sentence's or begins one: none starts with
  // a punctuation mark.
  for (const std::string& text : {help, windows}) {
    // Each turn finds a newline, steps past it and looks at the first character that is not a
    // blank. The text's very first line is not examined. An empty line gives its own newline,
    // which passes, and after the last newline there is nothing left to find.
    size_t at = 0;
    while ((at = text.find('\n', at)) != std::string::npos) {
      const size_t start = text.find_first_not_of(' ', ++at);
      if (start != std::string::npos) {
        // Of the punctuation marks, ";" is the one tested; the failure shows the whole line.
        EXPECT_NE(text[start], ';') << text.substr(at, text.find('\n', at) - at);
      }
    }
  }
  EXPECT_EQ(VersionText("quorvo", 1, 0, 0), "quorvo 1.0.0\n");
}

}  // namespace
}  // namespace quorvo
